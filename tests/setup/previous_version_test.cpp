/*
 * Tests how setup finds an earlier version through the UninstallString of its uninstall entry, and
 * how that result shapes a run. OldInstall writes such an entry, plus the folder and files it
 * names, into a RegistryStore backed by hive files in a temporary folder. findPreviousVersion then
 * gets an ordered list of upgrade targets and whether the install is for the machine. The run
 * tests call runSetup with a description whose TYPE and UPGRADETHIS lines select the upgrade. They
 * check the exit code, the chosen folder, the log, the install window's texts and the notice when
 * the old folder is refused.
 */
#include "platform/registry_store.h"
#include "setup/engine/install_form.h"
#include "setup/engine/previous_version.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/uninstall_entry.h"
#include "tests/setup/old_version_files.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Registers an earlier version as its install left it: its uninstall entry in a hive, and in
// its program folder the uninstaller and the uninstall information file.
struct OldInstall {
    RegistryRoot root = RegistryRoot::CurrentUser;
    QString title = QStringLiteral("Tallyhour 1.2");
    QString folder;
    QString informationName = QStringLiteral("Ostrelun.dat");
    bool makeFolder = true;
    bool makeInformation = true;

    // The registry value is written even when no folder is made, so the missing-folder cases see
    // an entry that points at nothing. The value is a command line: the uninstaller path, then the
    // information file path.
    void registerIn(RegistryStore& registry) const {
        if (makeFolder) {
            QDir().mkpath(folder);
            if (makeInformation)
                writeOldVersionFiles(folder, informationName);
        }
        registry.setValue(
            root, uninstallEntryKey(title), QStringLiteral("UninstallString"),
            RegistryValue::string(commandLineText({folder + QStringLiteral("/Uninstall Tallyhour"),
                                                   folder + QLatin1Char('/') + informationName})));
    }
};

// One lookup: which hive holds the entry, what exists on disk, what the information file is
// called, and whether a version must be found.
struct LookupCase {
    const char* name;
    bool machineInstall;
    RegistryRoot root;
    bool makeFolder;
    bool makeInformation;
    const char* informationName;
    bool found;
};

// Makes gtest print the case's name rather than the struct's bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviousVersionLookupTest : public testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString oldFolder(const char* name = "opt/Tallyhour 1.2") const {
        return folder_.filePath(QString::fromLatin1(name));
    }

    QTemporaryDir folder_;
    // folder_ is declared first, so it exists before these three hive paths are taken from it.
    // Members are built in declaration order.
    RegistryStore registry_{RegistryHivePaths{folder_.filePath(QStringLiteral("machine.reg")),
                                              folder_.filePath(QStringLiteral("users.reg")),
                                              folder_.filePath(QStringLiteral("user.reg"))}};
    // Order matters here. 1.1 comes first with no upgrade program, and 1.2 carries "up", which a
    // found 1.2 reports as upgradeProgram.
    const QList<UpgradeSource> targets_{{QStringLiteral("Tallyhour 1.1"), {}},
                                        {QStringLiteral("Tallyhour 1.2"), QStringLiteral("up")}};
};

TEST_P(PreviousVersionLookupTest, FindsAnEntryWhoseFolderAndInformationFileExist) {
    const LookupCase& c = GetParam();
    OldInstall old;
    old.root = c.root;
    old.folder = oldFolder();
    old.makeFolder = c.makeFolder;
    old.makeInformation = c.makeInformation;
    old.informationName = QString::fromLatin1(c.informationName);
    old.registerIn(registry_);

    const std::optional<PreviousVersion> found =
        findPreviousVersion(registry_, targets_, c.machineInstall);
    // ASSERT stops the test on a mismatch, so an absent result is never dereferenced below.
    ASSERT_EQ(found.has_value(), c.found);
    if (!found)
        return;
    EXPECT_EQ(found->title, QStringLiteral("Tallyhour 1.2"));
    EXPECT_EQ(found->root, c.root);
    EXPECT_EQ(found->folder, oldFolder());
    // uninstaller keeps only the file name and folder holds its directory. The information path
    // stays whole.
    EXPECT_EQ(found->uninstaller, QStringLiteral("Uninstall Tallyhour"));
    EXPECT_EQ(found->uninstallInformation, oldFolder() + QLatin1Char('/') + old.informationName);
    EXPECT_EQ(found->upgradeProgram, QStringLiteral("up"));
}

constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

// A user install looks only in the user hive; a machine install finds entries in either hive. The
// information file matches in other case and with a number ("ostrelUN3.dat"), but "uninstall.dat"
// is not taken. A missing folder or information file loses the entry.
INSTANTIATE_TEST_SUITE_P(
    Entries, PreviousVersionLookupTest,
    testing::Values(
        LookupCase{"UserInstallInUserHive", false, kUser, true, true, "Ostrelun.dat", true},
        LookupCase{"MachineInstallInMachineHive", true, kMachine, true, true, "Ostrelun.dat", true},
        LookupCase{"MachineInstallInUserHive", true, kUser, true, true, "Ostrelun.dat", true},
        LookupCase{"UserInstallIgnoresMachineHive", false, kMachine, true, true, "Ostrelun.dat",
                   false},
        LookupCase{"NumberedInformationFileInAnyCase", false, kUser, true, true, "ostrelUN3.dat",
                   true},
        LookupCase{"FolderMissing", false, kUser, false, false, "Ostrelun.dat", false},
        LookupCase{"InformationFileMissing", false, kUser, true, false, "Ostrelun.dat", false},
        LookupCase{"NoInformationFileNamed", false, kUser, true, true, "uninstall.dat", false}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// With no entry anywhere nothing is found, even for a machine install.
TEST_F(PreviousVersionLookupTest, NoEntryNoVersion) {
    EXPECT_FALSE(findPreviousVersion(registry_, targets_, true).has_value());
}

// Three entries exist: 1.2 and 1.1 for the user, and 1.1 for the machine. The machine install gets
// 1.1 because it is first in targets_, and the machine hive's copy of it. 1.1 has no upgrade
// program, so upgradeProgram is empty.
TEST_F(PreviousVersionLookupTest, FirstTargetInListWinsAndMachineHiveBeforeUsers) {
    OldInstall newer{kUser, QStringLiteral("Tallyhour 1.2"), oldFolder("home/Tallyhour 1.2")};
    newer.registerIn(registry_);
    OldInstall olderForUser{kUser, QStringLiteral("Tallyhour 1.1"), oldFolder("home/Tallyhour")};
    olderForUser.registerIn(registry_);
    OldInstall olderForMachine{kMachine, QStringLiteral("Tallyhour 1.1"), oldFolder("opt/Tally")};
    olderForMachine.registerIn(registry_);

    const std::optional<PreviousVersion> found = findPreviousVersion(registry_, targets_, true);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->title, QStringLiteral("Tallyhour 1.1"));
    EXPECT_EQ(found->folder, oldFolder("opt/Tally"));
    EXPECT_EQ(found->upgradeProgram, QString());
}

// An entry that does not name an absolute uninstaller, or whose value is not text, is no
// install of ours.
TEST_F(PreviousVersionLookupTest, EntryWithoutUsableUninstallStringIsSkipped) {
    OldInstall old{kUser, QStringLiteral("Tallyhour 1.2"), oldFolder()};
    old.registerIn(registry_);
    const QString key = uninstallEntryKey(old.title);
    const QString information = oldFolder() + QStringLiteral("/Ostrelun.dat");
    // Each value replaces the previous one in the same entry while the folder and files stay, so
    // only the value decides. The three values are a relative uninstaller, the information path
    // alone, and a number instead of text.
    for (const RegistryValue& value :
         {RegistryValue::string(commandLineText({QStringLiteral("Uninstall"), information})),
          RegistryValue::string(information), RegistryValue::dword(1)}) {
        registry_.setValue(kUser, key, QStringLiteral("UninstallString"), value);
        EXPECT_FALSE(findPreviousVersion(registry_, targets_, false).has_value())
            << value.text.toStdString();
    }
}

// The type of a run once the previous version was looked for, through the whole start-up.
class UpgradeRunTest : public SetupRunTest {
protected:
    // The old version lives under old/ and the 1.3 default under opt/. An upgrade run is expected
    // in the first, a plain install in the second.
    QString oldFolder() const { return folder_.filePath(QStringLiteral("old/Tallyhour 1.2")); }
    QString defaultFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour 1.3")); }
    void installOld() {
        OldInstall old{RegistryRoot::LocalMachine, QStringLiteral("Tallyhour 1.2"), oldFolder()};
        old.registerIn(registry_);
    }
    void writeUpgrade(const QByteArray& type, const QByteArray& programInfo = {},
                      const QByteArray& sections = {}) {
        // UPGRADETHIS names 1.2 as the version to upgrade. programInfo lines follow it, and
        // sections are passed to writeDescription separately.
        writeDescription("NAME:Tallyhour\nVERSION:1.3\nTYPE:" + type +
                             "\nUPGRADETHIS:Tallyhour 1.2\n" + programInfo,
                         sections);
    }
    // Reads the first file in folder_ matching "Install Log-*". The text is empty when that file
    // cannot be opened.
    QString logText() const {
        const QStringList logs =
            QDir(folder_.path()).entryList({QStringLiteral("Install Log-*")}, QDir::Files);
        QFile log(folder_.filePath(logs.value(0)));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

// exit is the expected exit code; upgrade says whether the run must have become an upgrade.
struct TypeCase {
    const char* name;
    const char* type;
    const char* switches;
    bool oldInstalled;
    ExitCode exit;
    bool upgrade;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

class TypeResolutionTest : public UpgradeRunTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(TypeResolutionTest, RunBecomesUpgradePlainInstallOrEnds) {
    const TypeCase& c = GetParam();
    session_.mode = {UiMode::Silent, Switches(QString::fromLatin1(c.switches))};
    if (c.oldInstalled)
        installOld();
    // KEEPLOGFILE:1 keeps the install log, so logText can still read it after the run.
    writeUpgrade(c.type, {}, "<MISCELLANEOUS>\nKEEPLOGFILE:1\n</MISCELLANEOUS>\n");
    EXPECT_EQ(runSetup(session_, setupSteps()), c.exit) << readSilentFile().toStdString();
    EXPECT_EQ(isUpgrade(session_), c.upgrade);
    // Ending for lack of a previous version writes row 52 and a newline to the silent file. No
    // folder or log is checked then.
    if (c.exit == ExitCode::NoPreviousVersion) {
        EXPECT_EQ(readSilentFile(), session_.text(52) + QLatin1Char('\n'));
        return;
    }
    // An upgrade goes into the old version's folder, proposed with UPGRADEFOLDERMODE 1.
    EXPECT_EQ(session_.program.path, c.upgrade ? oldFolder() : defaultFolder());
    EXPECT_TRUE(logText().contains(
        c.upgrade ? QStringLiteral(" - Upgrading: Tallyhour 1.2 in ") + oldFolder()
                  : QStringLiteral(" - NO VERSIONS FOUND FOR UPGRADING")))
        << logText().toStdString();
}

// APPWITHUPGRADE upgrades when an old version is found and otherwise installs plainly. UPGRADEONLY
// ends with NoPreviousVersion when none is found. The lower-case switches "/silent /uo" make
// APPWITHUPGRADE act as UPGRADEONLY.
INSTANTIATE_TEST_SUITE_P(
    Types, TypeResolutionTest,
    testing::Values(
        TypeCase{"WithUpgradeFound", "APPWITHUPGRADE", "/SILENT", true, ExitCode::Success, true},
        TypeCase{"WithUpgradeNoneFound", "APPWITHUPGRADE", "/SILENT", false, ExitCode::Success,
                 false},
        TypeCase{"UpgradeOnlyFound", "UPGRADEONLY", "/SILENT", true, ExitCode::Success, true},
        TypeCase{"UpgradeOnlyNoneFound", "UPGRADEONLY", "/SILENT", false,
                 ExitCode::NoPreviousVersion, false},
        TypeCase{"WithUpgradeAsUpgradeOnly", "APPWITHUPGRADE", "/silent /uo", false,
                 ExitCode::NoPreviousVersion, false}),
    [](const testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

// The window callback only reads the form, and the run is expected to end as Cancelled. The wizard
// and the classic window carry the same sentence, and the proposed folder is the old one.
TEST_F(UpgradeRunTest, WizardAndClassicWindowSayWhatTheyUpgrade) {
    installOld();
    writeUpgrade("APPWITHUPGRADE");
    InstallFormTexts texts;
    QString folder;
    ui_.onInstallWindow = [&](InstallForm& form) {
        texts = form.texts();
        folder = form.choices().folder;
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    const QString sentence = QStringLiteral(
        "This wizard found Tallyhour 1.2 on your computer in the following folder. It will be "
        "upgraded.");
    EXPECT_EQ(texts.instruction, sentence);
    EXPECT_EQ(texts.classicInstruction, sentence);
    EXPECT_EQ(folder, oldFolder());
}

// A folder given on the command line is the caller's choice, also where the old one is proposed.
TEST_F(UpgradeRunTest, FolderOnTheCommandLineWinsOverTheOldFolder) {
    installOld();
    writeUpgrade("APPWITHUPGRADE");
    const QString given = folder_.filePath(QStringLiteral("opt/Elsewhere"));
    // /D= followed by the quoted path sets the folder on the command line.
    session_.mode.switches = Switches(QStringLiteral("/D=\"") + given + u'"');
    QString folder;
    ui_.onInstallWindow = [&](InstallForm& form) { folder = form.choices().folder; };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    EXPECT_EQ(folder, given);
}

TEST_F(UpgradeRunTest, OtherLanguagesSayItWithTheirRows) {
    installOld();
    // UPGRADEFOLDERMODE:0 with German. The sentence is rows 48 and 50 around the title, and its
    // German start shows the rows come from that language.
    writeUpgrade("APPWITHUPGRADE", "UPGRADEFOLDERMODE:0", "<GUI>\nUSELANGUAGE:GERMAN\n</GUI>\n");
    InstallFormTexts texts;
    QString folder;
    ui_.onInstallWindow = [&](InstallForm& form) {
        texts = form.texts();
        folder = form.choices().folder;
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    EXPECT_EQ(texts.instruction,
              session_.text(48) + QStringLiteral(" Tallyhour 1.2. ") + session_.text(50));
    EXPECT_TRUE(texts.instruction.startsWith(QStringLiteral("Dieser Assistent")));
    // Another folder mode proposes the default folder.
    EXPECT_EQ(folder, defaultFolder());
}

struct KeptFolderCase {
    const char* name;
    UiMode mode;
    int folderMode;
    bool rowText; // row 51, else the English ERROR text
};

void PrintTo(const KeptFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptVersionFolderTest : public UpgradeRunTest,
                              public testing::WithParamInterface<KeptFolderCase> {};

// The old version stays (UPGRADELEAVEOLD): its folder is refused, and a normal run goes back to
// its first screen, where another folder is accepted.
TEST_P(KeptVersionFolderTest, OldFolderIsRefused) {
    const KeptFolderCase& c = GetParam();
    session_.mode.ui = c.mode;
    installOld();
    writeUpgrade("APPWITHUPGRADE",
                 "UPGRADELEAVEOLD:1\nUPGRADEFOLDERMODE:" + QByteArray::number(c.folderMode));
    // Folder mode 1 expects row 51 of the session's texts. Folder mode 0 expects this fixed
    // English text.
    const QString expected =
        c.rowText ? session_.text(51)
                  : QStringLiteral("ERROR: A version already resides in this folder location and "
                                   "is not set to be removed.  You must either allow the folder "
                                   "to be changed via the UPGRADEFOLDERMODE setting or allow the "
                                   "old version to be removed via the UPGRADELEAVEOLD setting.");
    // Passive and silent runs get the old folder through /D= and end with VersionInChosenFolder.
    // Silent reports to the silent file with a trailing newline, passive as the first notice.
    // Neither writes app into the old folder.
    if (c.mode != UiMode::Normal) {
        session_.mode.switches = Switches(QStringLiteral("/D=\"") + oldFolder() + u'"');
        EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::VersionInChosenFolder);
        EXPECT_EQ(c.mode == UiMode::Silent ? readSilentFile() : ui_.notices.value(0).text,
                  c.mode == UiMode::Silent ? expected + QLatin1Char('\n') : expected);
        EXPECT_FALSE(QFileInfo::exists(oldFolder() + QStringLiteral("/app")));
        return;
    }
    WizardScreen screen = WizardScreen::Install;
    // Tries the old folder first: install is refused, and screen records that the wizard went back
    // to its folder screen. The default folder is then chosen and installed.
    ui_.onInstallWindow = [&](InstallForm& form) {
        form.choices().folder = oldFolder();
        form.next();
        form.install();
        screen = form.screen();
        form.choices().folder = defaultFolder();
        form.next();
        form.install();
    };
    // Closed in the finish state: the install stands.
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    ASSERT_FALSE(ui_.notices.isEmpty());
    EXPECT_EQ(ui_.notices[0].text, expected);
    EXPECT_EQ(screen, WizardScreen::Folder);
    EXPECT_FALSE(QFileInfo::exists(oldFolder() + QStringLiteral("/app")));
    EXPECT_TRUE(QFileInfo::exists(defaultFolder() + QStringLiteral("/app")));
}

// Passive runs with folder mode 1 and silent with mode 0, so the two non-normal modes check
// different texts.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeptVersionFolderTest,
    testing::Values(KeptFolderCase{"NormalProposed", UiMode::Normal, 1, true},
                    KeptFolderCase{"NormalOtherMode", UiMode::Normal, 0, false},
                    KeptFolderCase{"PassiveProposed", UiMode::Passive, 1, true},
                    KeptFolderCase{"SilentOtherMode", UiMode::Silent, 0, false}),
    [](const testing::TestParamInfo<KeptFolderCase>& info) { return info.param.name; });

} // namespace
