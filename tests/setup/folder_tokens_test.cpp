/*
 * Tests the token expansion and the choice of the default program base folder, both read from a
 * session that SetUp fills as a standard user "ann" whose HOME, Desktop and two registry values
 * lie inside the run's folder. resolve() rebuilds the token table from the session on every call,
 * so a test may change session_ or host_ after SetUp and still see the change.
 * DefaultBaseFolderTest reuses that fixture. For each case it sets the install mode, the program
 * files folder's writability and the description's initial base. It then expects either a folder
 * or an InstallerStop.
 */
#include "setup/engine/folder_tokens.h"

#include "platform/registry_store.h"
#include "platform/system_root.h"
#include "setup/engine/default_base_folder.h"
#include "setup/engine/installer_stop.h"
#include "tests/setup/setup_run_fixture.h"

namespace {

// A run by ann with her home in the run's folder, a program folder decided and one registry
// value.
class FolderTokensTest : public SetupRunTest {
protected:
    // The base SetUp must run first, because folder_, host_, session_ and registry_ are used
    // below; the Desktop is made because the desktop token finds only an existing folder.
    void SetUp() override {
        SetupRunTest::SetUp();
        home_ = folder_.filePath(QStringLiteral("home/ann"));
        ASSERT_TRUE(QDir().mkpath(home_ + QStringLiteral("/Desktop")));
        host_.makeStandardUser();
        host_.variables.insert(QStringLiteral("HOME"), home_);
        // An environment variable of the run's own, read back through the "<%NAME%>" token.
        host_.variables.insert(QStringLiteral("LANGUAGE_OF_TEST"), QStringLiteral("de"));
        // The space and the version in the path check that the folder is put into text unchanged,
        // with no quoting.
        session_.program.path = QStringLiteral("/opt/Tallyhour 1.3");
        // One string value under the machine hive and one number under the user hive, so that both
        // the long and the short hive names and both value kinds are read.
        registry_.setValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Maker\\Tool"),
                           QStringLiteral("Path"),
                           RegistryValue::string(QStringLiteral("/srv/tool")));
        registry_.setValue(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Maker"),
                           QStringLiteral("Count"), RegistryValue::dword(7));
    }
    // The folders are taken again from session_ on each call, so the changes made by later tests
    // are seen.
    QString resolve(const QString& text) const {
        return resolveFolderTokens(text, tokenFolders(session_));
    }
    // Maps an absolute path below the system root, which is where the system folder tokens must
    // point.
    QString root(const char* path) const { return underSystemRoot(QString::fromLatin1(path)); }

    QString home_;
};

// Token names and hex numbers match in any letter case. Text after a token is kept as it was,
// backslashes too, so "<PROGRAMFOLDER>\bin" gives "/opt/Tallyhour 1.3\bin". In "<REGVAL:...>" the
// last segment is the value name and the number 7 comes back as "7". A missing value, an unknown
// hive, an unset variable or an unknown or non-hex number each give "<FOLDERNOTFOUND>".
TEST_F(FolderTokensTest, EveryTokenResolves) {
    const struct {
        const char* token;
        QString expected;
    } cases[] = {
        {"<PROGRAMFOLDER>\\bin", QStringLiteral("/opt/Tallyhour 1.3\\bin")},
        {"<programfolder>", QStringLiteral("/opt/Tallyhour 1.3")},
        {"<WINDOWSFOLDER>", root("/etc")},
        {"<SYSTEMFOLDER>", root("/usr/local/lib")},
        {"<SYSTEMFOLDER32BIT>", root("/usr/local/lib")},
        {"<SYSTEMFOLDER64BIT>", root("/usr/local/lib")},
        {"<CURRENTUSER>", QStringLiteral("ann")},
        {"<ROOTDRIVE>", systemRoot()},
        {"<REGVAL:HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool\\Path>", QStringLiteral("/srv/tool")},
        {"<REGVAL:HKCU\\SOFTWARE\\Maker\\Count>", QStringLiteral("7")},
        {"<REGVAL:HKLM\\SOFTWARE\\Maker\\Tool\\Missing>", QStringLiteral("<FOLDERNOTFOUND>")},
        {"<REGVAL:NOHIVE\\SOFTWARE\\Maker\\Tool\\Path>", QStringLiteral("<FOLDERNOTFOUND>")},
        {"<%LANGUAGE_OF_TEST%>", QStringLiteral("de")},
        {"<%NOT_SET_IN_TEST%>", QStringLiteral("<FOLDERNOTFOUND>")},
        {"<&H26>", root("/opt")},
        {"<&H2B>", root("/usr/local/share")},
        {"<&h1a>\\Maker", home_ + QStringLiteral("/.local/share\\Maker")},
        {"<&H10>", home_ + QStringLiteral("/Desktop")},
        {"<&H5>", home_ + QStringLiteral("/Documents")},
        {"<&H7>", home_ + QStringLiteral("/.config/autostart")},
        {"<&H2>", home_ + QStringLiteral("/.local/share/applications")},
        {"<&H17>", root("/usr/local/share/applications")},
        {"<&H18>", root("/etc/xdg/autostart")},
        {"<&H28>", home_},
        {"<&H19>", QStringLiteral("<FOLDERNOTFOUND>")},
        {"<&HZZ>", QStringLiteral("<FOLDERNOTFOUND>")},
        {"app.exe <TO> <PROGRAMFOLDER>", QStringLiteral("app.exe <TO> /opt/Tallyhour 1.3")},
        {"no tokens", QStringLiteral("no tokens")},
    };
    // Naming the token makes a failure point to its case.
    for (const auto& c : cases)
        EXPECT_EQ(resolve(QString::fromLatin1(c.token)), c.expected) << c.token;
}

// A desktop folder is the user's to make: without one the token finds nothing.
TEST_F(FolderTokensTest, AMissingDesktopIsNotFound) {
    // Removing the folder SetUp made leaves no desktop; the token then gives the not-found marker
    // rather than a path to make.
    ASSERT_TRUE(QDir(home_ + QStringLiteral("/Desktop")).removeRecursively());
    EXPECT_EQ(resolve(QStringLiteral("<&H0>")), QStringLiteral("<FOLDERNOTFOUND>"));
}

// An install by root for the user at the desktop puts her things in her home, under her name.
TEST_F(FolderTokensTest, AnInstallActingForTheLoggedOnUserUsesHerFolders) {
    // The host's own HOME and XDG_DATA_HOME point at root's home. With actingFor set, the user
    // name, her data folder and even "<%HOME%>" must still come from ann's account.
    host_.variables.insert(QStringLiteral("HOME"), QStringLiteral("/root"));
    host_.variables.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/root/.local/share"));
    session_.system.admin.mode = InstallMode::Administrator;
    session_.system.admin.actingFor = Account{QStringLiteral("ann"), 1000, 1000, home_};
    EXPECT_EQ(resolve(QStringLiteral("<CURRENTUSER>")), QStringLiteral("ann"));
    EXPECT_EQ(resolve(QStringLiteral("<&H1A>")), home_ + QStringLiteral("/.local/share"));
    EXPECT_EQ(resolve(QStringLiteral("<%HOME%>")), home_);
}

// A case of decideDefaultBase; the name is also the test's suffix.
struct BaseCase {
    const char* name;
    InstallMode mode;
    bool programFilesWritable;
    const char* initialBasePath; // relative to the run's folder when it starts with "@"
    const char* expected;        // "opt", "appdata" or a folder of the run
    // True when the run must stop with AdministratorRequired instead of returning a folder.
    bool insufficientRights;
};

class DefaultBaseFolderTest : public FolderTokensTest,
                              public testing::WithParamInterface<BaseCase> {};

TEST_P(DefaultBaseFolderTest, ChoosesTheBaseOfTheDefaultProgramFolder) {
    const BaseCase& c = GetParam();
    session_.system.admin.mode = c.mode;
    // Root may write anywhere: an unwritable folder is one whose path runs through a file.
    if (!c.programFilesWritable) {
        // The program files folder is replaced by a file at "opt" in the run's folder, so nothing
        // below it can be made, even by root.
        ASSERT_TRUE(QDir(session_.places.programFilesFolder).removeRecursively());
        makeFile(QStringLiteral("opt"));
    }
    QString initial = QString::fromLatin1(c.initialBasePath);
    // "@Tools" becomes the run's folder joined with "Tools" in backslash form, as a description
    // would write it; the expected folder is the same path with slashes.
    if (initial.startsWith(QLatin1Char('@')))
        initial = QString(folder_.path() + QLatin1Char('/') + initial.mid(1))
                      .replace(QLatin1Char('/'), QLatin1Char('\\'));
    session_.description.program.initialBasePath = initial;
    // "opt" stands for the session's program files folder, "appdata" for ann's .local/share, and
    // any other text for a folder in the run.
    const QString expected = QString::fromLatin1(c.expected) == QLatin1String("opt")
                                 ? session_.places.programFilesFolder
                             : QString::fromLatin1(c.expected) == QLatin1String("appdata")
                                 ? home_ + QStringLiteral("/.local/share")
                                 : folder_.filePath(QString::fromLatin1(c.expected));
    // decideDefaultBase either returns a folder or throws; each branch checks that the case
    // expected that outcome.
    try {
        EXPECT_EQ(decideDefaultBase(session_), expected);
        EXPECT_FALSE(c.insufficientRights);
    } catch (const InstallerStop& stop) {
        EXPECT_TRUE(c.insufficientRights);
        EXPECT_EQ(stop.code(), ExitCode::AdministratorRequired);
        EXPECT_EQ(stop.message(), QStringLiteral("Error: Insufficient user rights.  This program "
                                                 "can only be installed through an "
                                                 "Administrator account."));
    }
    // Deciding must leave nothing of this name behind in the program files folder.
    EXPECT_FALSE(
        QFileInfo::exists(session_.places.programFilesFolder + QStringLiteral("/1928283Test")));
}

// The initial base, when it resolves, wins over the program files folder. An unresolved one is
// ignored, and a standard user who cannot write the program files folder falls back to her data
// folder. A standard user who cannot write the initial base is stopped.
INSTANTIATE_TEST_SUITE_P(
    Bases, DefaultBaseFolderTest,
    testing::Values(
        BaseCase{"AdministratorProgramFiles", InstallMode::Administrator, true, "", "opt", false},
        BaseCase{"StandardUserWhoCanWriteProgramFiles", InstallMode::StandardUser, true, "", "opt",
                 false},
        BaseCase{"StandardUserFallsBackToAppData", InstallMode::StandardUser, false, "", "appdata",
                 false},
        BaseCase{"InitialBasePathWins", InstallMode::Administrator, true, "@Tools", "Tools", false},
        BaseCase{"InitialBasePathWithAToken", InstallMode::StandardUser, false, "<&H1A>\\Tools",
                 "home/ann/.local/share/Tools", false},
        BaseCase{"StandardUserCannotWriteTheInitialBase", InstallMode::StandardUser, false,
                 "@opt\\Tools", "", true},
        BaseCase{"UnresolvedInitialBaseIsIgnored", InstallMode::Administrator, true,
                 "<%NOT_SET_IN_TEST%>\\Tools", "opt", false}),
    [](const testing::TestParamInfo<BaseCase>& info) { return std::string(info.param.name); });

} // namespace
