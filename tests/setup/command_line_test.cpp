/*
 * Checks the setup program's command-line handling through three parameterized tables and a few
 * single tests. Switches reads the UI mode, the help request, the default folder and the
 * diagnostic flag from one switch text. joinArguments rebuilds one text from an argument list,
 * adding quotes where needed, and splitCommandLine separates the description file's folder from
 * the switches. One test parses joinArguments output with Switches to show that a folder value
 * holding switch words survives. The split table resolves relative folders against the current
 * folder, which its fixture moves into a temporary folder for each case and restores afterwards.
 */
#include "setup/engine/command_line.h"
#include "setup/engine/switches.h"
#include "tests/setup/qt_printers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// One row of the switch table: name becomes the test name, text is parsed whole, and mode, help
// and folder are the expected readings; an empty optional means no default folder is expected.
struct SwitchCase {
    const char* name;
    const char* text;
    UiMode mode;
    bool help;
    std::optional<QString> folder;
};

// Prints a row as its name alone, so failure output names the case instead of its fields.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitchTest : public testing::TestWithParam<SwitchCase> {};

// Builds Switches from the row text and checks all three readings, so each row pins the mode, the
// help flag and the folder together.
TEST_P(SwitchTest, ReadsModeHelpAndFolder) {
    const SwitchCase& c = GetParam();
    const Switches switches(QString::fromUtf8(c.text));
    EXPECT_EQ(switches.uiMode(), c.mode);
    EXPECT_EQ(switches.helpRequested(), c.help);
    EXPECT_EQ(switches.defaultFolder(), c.folder);
}

// The rows fix these rules: case never matters, and silent-style switches win over an earlier
// /PASSIVE. Switches count even when glued to other text. Text inside a /D= value is not read as a
// switch. An unquoted folder stops before the next switch and is trimmed, a missing closing quote
// takes the rest of the text, and an empty value gives no folder. The final lambda turns each
// row's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    testing::Values(
        SwitchCase{"empty", "", UiMode::Normal, false, std::nullopt},
        SwitchCase{"unknown_ignored", "/FOO /BAR=1 -x", UiMode::Normal, false, std::nullopt},
        SwitchCase{"passive_lower_case", "/passive", UiMode::Passive, false, std::nullopt},
        SwitchCase{"silent_over_passive", "/PASSIVE /SILENT", UiMode::Silent, false, std::nullopt},
        SwitchCase{"silent_lower_case", "/silent", UiMode::Silent, false, std::nullopt},
        SwitchCase{"verysilent", "/VERYSILENT", UiMode::Silent, false, std::nullopt},
        SwitchCase{"quiet_mixed_case_over_passive", "/Passive /qUiEt", UiMode::Silent, false,
                   std::nullopt},
        SwitchCase{"glued_to_other_text", "x/SILENT/NORESTART", UiMode::Silent, false,
                   std::nullopt},
        SwitchCase{"help_question_mark", "/?", UiMode::Normal, true, std::nullopt},
        SwitchCase{"help_word_any_case", "/SILENT /Help", UiMode::Silent, true, std::nullopt},
        SwitchCase{"folder_quoted_with_blanks", "/SILENT /D=\"/opt/My Apps/Tally\" /NORESTART",
                   UiMode::Silent, false, QStringLiteral("/opt/My Apps/Tally")},
        SwitchCase{"folder_switch_lower_case", "/d=\"x y\"", UiMode::Normal, false,
                   QStringLiteral("x y")},
        SwitchCase{"folder_unquoted_ends_at_slash_trimmed", "/D= C:\\My Apps\\Tally  /PASSIVE",
                   UiMode::Passive, false, QStringLiteral("C:\\My Apps\\Tally")},
        SwitchCase{"folder_without_closing_quote", "/D=\"/opt/a b", UiMode::Normal, false,
                   QStringLiteral("/opt/a b")},
        SwitchCase{"folder_empty", "/D= /SILENT", UiMode::Silent, false, std::nullopt},
        SwitchCase{"folder_value_is_no_switch", "/D=\"/home/ann/silent/passive\"", UiMode::Normal,
                   false, QStringLiteral("/home/ann/silent/passive")},
        SwitchCase{"help_inside_folder_value_ignored", "/D=\"/srv/help\" /PASSIVE", UiMode::Passive,
                   false, QStringLiteral("/srv/help")}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// has() finds a switch anywhere in the text and in any case, even where two switches have no blank
// between them, as in /silent/norestart.
TEST(SwitchTest, FindsSwitchesAnywhereInAnyCase) {
    const Switches switches(QStringLiteral("/silent/norestart /ShowLog"));
    EXPECT_TRUE(switches.has(u"/NORESTART"));
    EXPECT_TRUE(switches.has(u"/SHOWLOG"));
    EXPECT_FALSE(switches.has(u"/CLEAR"));
}

// diagnosticOnly is true only when /DIAG, after surrounding blanks are trimmed, is the entire
// text. With another switch beside it the run is not diagnostic-only, though has() still sees
// /DIAG.
TEST(SwitchTest, DiagnosticRunOnlyWhenDiagIsTheWholeText) {
    EXPECT_TRUE(Switches(QStringLiteral("/DIAG")).diagnosticOnly());
    EXPECT_TRUE(Switches(QStringLiteral(" /diag ")).diagnosticOnly());
    EXPECT_FALSE(Switches(QStringLiteral("/DIAG /SILENT")).diagnosticOnly());
    EXPECT_TRUE(Switches(QStringLiteral("/DIAG /SILENT")).has(u"/DIAG"));
}

// One join row: the arguments as the program received them and the single text joinArguments must
// rebuild from them.
struct JoinCase {
    const char* name;
    QStringList arguments;
    const char* joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class JoinTest : public testing::TestWithParam<JoinCase> {};

// Compares the rebuilt text exactly, so both blank separation and quote placement matter.
TEST_P(JoinTest, RestoresQuoting) {
    EXPECT_EQ(joinArguments(GetParam().arguments), QString::fromUtf8(GetParam().joined));
}

// In the shown rows a /D= value gets quotes after the equals sign whether or not it holds a blank,
// unless it already carries them. Other arguments are quoted only when they hold a blank, and an
// empty list gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Arguments, JoinTest,
    testing::Values(
        JoinCase{"plain", {"/SILENT", "/NORESTART"}, "/SILENT /NORESTART"},
        JoinCase{"folder_with_blank", {"/SILENT", "/D=/opt/My App"}, "/SILENT /D=\"/opt/My App\""},
        JoinCase{"folder_with_slashes", {"/d=/opt/tally"}, "/d=\"/opt/tally\""},
        JoinCase{"folder_already_quoted", {"/D=\"/opt/x\""}, "/D=\"/opt/x\""},
        JoinCase{"path_with_blank",
                 {"/media/My Disk/Ostrelset.dat", "/SILENT"},
                 "\"/media/My Disk/Ostrelset.dat\" /SILENT"},
        JoinCase{"none", {}, ""}),
    [](const testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

// Joins arguments whose folder holds the word silent and ends in a slash, then parses the result.
// The folder comes back whole, the inner silent leaves the mode at Passive, and /NORESTART after
// the folder is still found.
TEST(JoinTest, FolderArgumentSurvivesTheSwitchRules) {
    const Switches switches(
        joinArguments({"/PASSIVE", "/D=/home/ann/My silent apps/", "/NORESTART"}));
    EXPECT_EQ(switches.defaultFolder(), QStringLiteral("/home/ann/My silent apps/"));
    EXPECT_EQ(switches.uiMode(), UiMode::Passive);
    EXPECT_TRUE(switches.has(u"/NORESTART"));
}

// One split row: the full command line, the expected source folder and the switch text expected to
// remain.
struct SplitCase {
    const char* name;
    const char* commandLine;
    const char* folder; // relative to the current folder when it does not start with '/'
    const char* switches;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

// Relative source folders are resolved against the current folder: a private one.
class SplitTest : public testing::TestWithParam<SplitCase> {
protected:
    // Moves the current folder into a fresh temporary folder so that relative rows resolve to a
    // path owned by this test; the test stops if that folder cannot be made or entered.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    }
    // Restores the earlier current folder; otherwise later tests would run inside the temporary
    // folder after it is removed.
    void TearDown() override { QDir::setCurrent(previous_); }

    QTemporaryDir folder_;
    QString previous_;
};

TEST_P(SplitTest, SeparatesSourceFolderAndSwitches) {
    const SplitCase& c = GetParam();
    // The second argument is the folder used when the line names no description file, as the
    // no_description_name row shows with /opt/setup giving /opt/setup.
    const CommandLine line =
        splitCommandLine(QString::fromUtf8(c.commandLine), QStringLiteral("/opt/setup/"));
    QString expected = QString::fromUtf8(c.folder);
    // Relative expectations are made absolute against the temporary current folder and cleaned, so
    // "." becomes that folder itself and "disk1" becomes a child of it.
    if (!expected.startsWith(QLatin1Char('/')))
        expected = QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + expected);
    EXPECT_EQ(line.sourceFolder, expected);
    EXPECT_EQ(line.switches, QString::fromUtf8(c.switches));
}

// The rows show the description file name matched in any case, a quoted path kept whole through
// its blanks, a doubled slash collapsed, and the trailing slash of the fallback folder dropped.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitTest,
    testing::Values(
        SplitCase{"folder_then_switches", "/media/cd/Ostrelset.dat /SILENT", "/media/cd",
                  "/SILENT"},
        SplitCase{"upper_case_name_only", "/media/cd/OSTRELSET.DAT", "/media/cd", ""},
        SplitCase{"quoted_folder_with_blanks", "\"/media/My Disk/Ostrelset.dat\" /SILENT",
                  "/media/My Disk", "/SILENT"},
        SplitCase{"doubled_slash", "/media/cd//ostrelset.dat /q", "/media/cd", "/q"},
        SplitCase{"no_description_name", "/SILENT /NORESTART", "/opt/setup", "/SILENT /NORESTART"},
        SplitCase{"name_alone_means_current_folder", "Ostrelset.dat /PASSIVE", ".", "/PASSIVE"},
        SplitCase{"relative_folder", "disk1/Ostrelset.dat", "disk1", ""}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

} // namespace
