// The uninstaller's logic in process: its command line, the uninstall information format, and
// the checks that keep a crafted information file from deleting anything.
#include "platform/named_lock.h"
#include "platform/registry_store.h"
#include "setup/engine/rights_policy.h"
#include "setup/engine/string_table.h"
#include "setup/engine/uninstall_information.h"
#include "setup/uninstaller/uninstall_run.h"
#include "setup/uninstaller/uninstaller_texts.h"
#include "tests/setup/fake_installer_ui.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// One command line and the request it must parse to; an empty expected value means
// uninstallRequest has to refuse that command line, and name becomes the test's name through the
// lambda at the instantiation.
struct RequestCase {
    const char* name;
    QStringList arguments;
    std::optional<UninstallRequest> expected;
};

class UninstallArguments : public testing::TestWithParam<RequestCase> {};

// The presence of a result is checked with ASSERT first, so a wrong acceptance or refusal stops
// the test before the optional is dereferenced below.
TEST_P(UninstallArguments, GiveTheFileAndTheSwitches) {
    const std::optional<UninstallRequest> request = uninstallRequest(GetParam().arguments);
    ASSERT_EQ(request.has_value(), GetParam().expected.has_value());
    if (!request)
        return;
    EXPECT_EQ(request->informationFile, GetParam().expected->informationFile);
    EXPECT_EQ(request->automatic, GetParam().expected->automatic);
    EXPECT_EQ(request->noShow, GetParam().expected->noShow);
    EXPECT_EQ(request->keepRegistry, GetParam().expected->keepRegistry);
}

// The file alone leaves every switch off; switches match in any letter case and may come before
// the file, so "/ns", "/Auto", "u.dat" gives automatic and noShow but not keepRegistry; no file,
// an unknown switch or a second file is refused.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UninstallArguments,
    testing::Values(
        RequestCase{"FileOnly", {"/opt/T/Ostrelun.dat"}, UninstallRequest{"/opt/T/Ostrelun.dat"}},
        RequestCase{"Upgrade",
                    {"/opt/T/Ostrelun.dat", "/AUTO", "/NS", "/NR"},
                    UninstallRequest{"/opt/T/Ostrelun.dat", true, true, true}},
        RequestCase{"SwitchesFirstAnyCase",
                    {"/ns", "/Auto", "u.dat"},
                    UninstallRequest{"u.dat", true, true}},
        RequestCase{"NoFile", {"/AUTO"}, std::nullopt},
        RequestCase{"UnknownSwitch", {"u.dat", "/QUIET"}, std::nullopt},
        RequestCase{"TwoFiles", {"u.dat", "v.dat"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets many fields to values other than their defaults, among them a file name with a space and a
// task whose second and third parts are empty, so the round trip below has to write and read each
// of them back.
UninstallInformation sampleInformation() {
    UninstallInformation information;
    information.name = QStringLiteral("Tool");
    information.version = QStringLiteral("2.0");
    information.installerVersion = QStringLiteral("1.0");
    information.uninstallerName = QStringLiteral("Uninstall-Tool.exe");
    information.uninstallerPath = QStringLiteral("/opt/Tool/Uninstall-Tool.exe");
    information.type = QStringLiteral("APPLICATION");
    information.removeProgramFolder = true;
    information.administratorRequired = true;
    information.installMode = 1;
    information.installedUnderUser = QStringLiteral("root");
    information.loggedOnUser = QStringLiteral("ada");
    information.bitMode = 2;
    information.language = 400;
    information.overwriteBackups = 2;
    information.systemFileBackups = 1;
    information.autoKeepExtraFiles = true;
    information.mainProgram = QStringLiteral("/opt/Tool/tool");
    information.requiresElevatedAdmin = true;
    information.uninstallShellRefresh = 3;
    information.noVirtualStoreProcess = true;
    information.openUrlUninstall = QStringLiteral("http://tool.example/bye");
    // Each changed right is one string of the form holder, "<TYPE>", ADD or REMOVE, "<RIGHT>",
    // right name.
    information.changedRights = {QStringLiteral("S-1-1-0<TYPE>ADD<RIGHT>SeServiceLogonRight"),
                                 QStringLiteral("root<TYPE>REMOVE<RIGHT>SeBackupPrivilege")};
    information.tasks = {{QStringLiteral("UNINSTALLRUN"),
                          QStringLiteral("ADMIN"),
                          QString(),
                          {{QStringLiteral("TaskName"), QStringLiteral("Clean up")},
                           {QStringLiteral("ActionExe"), QStringLiteral("/opt/Tool/tool")}}},
                         {QStringLiteral("UNINSTALLDELETE"),
                          {},
                          {},
                          {{QStringLiteral("TaskName"), QStringLiteral("Daily")}}}};
    information.files = {QStringLiteral("/opt/Tool/tool"), QStringLiteral("/opt/Tool/a b.txt")};
    information.createdFolders = {QStringLiteral("/opt/Tool/data"), QStringLiteral("/opt/Tool")};
    information.registry = {QStringLiteral("DELETEKEY:HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool")};
    information.runPrograms = {QStringLiteral("/opt/Tool/tool --clean <NOWAIT>")};
    information.removeProgramFolders = {QStringLiteral("/opt/Tool")};
    return information;
}

// What the installer writes, the uninstaller reads back whole.
TEST(UninstallInformationFormat, ReadsBackWhatItWrites) {
    const QByteArray text = uninstallInformationText(sampleInformation());
    // The closing marker joins name and version with no separator, "Tool" and "2.0" giving
    // "Tool2.0", and ends in CRLF.
    EXPECT_TRUE(text.endsWith("*****END OF UNINSTALL DEFINITION FILE FOR Tool2.0*****\r\n"));
    // Once every CRLF is taken out, no lone LF may be left, so every line the writer emits ends in
    // CRLF.
    EXPECT_FALSE(QByteArray(text).replace("\r\n", "").contains('\n'));
    // Writing the parsed result again must give the same bytes; comparing as std::string lets
    // gtest print both texts when they differ.
    EXPECT_EQ(uninstallInformationText(parseUninstallInformation(text)).toStdString(),
              text.toStdString());
}

TEST(UninstallInformationFormat, RefusesAFileWithoutItsFilesOrWithAnOpenPart) {
    const QByteArray text = uninstallInformationText(sampleInformation());
    // Three broken inputs: the files part renamed in its tags, the registry part left without its
    // closing tag, and text with no parts at all; each must throw UninstallInformationError rather
    // than yield a partial result.
    for (const QByteArray& broken :
         {QByteArray(text).replace("UNINSTALLFILES>", "FILES>"),
          QByteArray(text).replace("</REGISTRY>", ""), QByteArray("not an information file")})
        EXPECT_THROW(parseUninstallInformation(broken), UninstallInformationError)
            << broken.toStdString();
}

// uninstallInformationPath picks the plain name first, then the lowest free number: with
// Ostrelun.dat and Ostrelun2.dat present, 1 is free; once a dangling link sits at Ostrelun1.dat,
// the name counts as taken though its target is missing, so 3 comes next.
TEST(UninstallInformationFormat, TakesTheFirstFreeNumberedName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(uninstallInformationPath(folder.path()), folder.filePath("Ostrelun.dat"));
    // Each temporary QFile creates an empty file and closes it at the end of the statement; only
    // the names matter here.
    QFile(folder.filePath("Ostrelun.dat")).open(QIODevice::WriteOnly);
    QFile(folder.filePath("Ostrelun2.dat")).open(QIODevice::WriteOnly);
    EXPECT_EQ(uninstallInformationPath(folder.path()), folder.filePath("Ostrelun1.dat"));
    QFile::link(folder.filePath("nowhere"), folder.filePath("Ostrelun1.dat"));
    EXPECT_EQ(uninstallInformationPath(folder.path()), folder.filePath("Ostrelun3.dat"));
}

// A program folder with an install in it, the user's files beside it, and an uninstall run.
class UninstallRunTest : public testing::Test {
public:
    // Joins a relative path onto the temporary folder; it is public so the crafted-case lambdas
    // can build paths from the fixture.
    QString path(const char* relative) const { return dir_.filePath(QLatin1String(relative)); }

protected:
    // Apps/Tool holds the install and its data folder, outside holds a file no install recorded,
    // and home/Desktop stands for the user's home; the recorded folders list the data folder
    // before its parent.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"Apps/Tool/data", "outside", "home/Desktop"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
        write("Apps/Tool/tool", "program");
        write("Apps/Tool/data/table.txt", "table");
        write("outside/victim.txt", "the user's");
        information_.name = QStringLiteral("Tool");
        information_.version = QStringLiteral("2.0");
        information_.files = {path("Apps/Tool/tool"), path("Apps/Tool/data/table.txt")};
        information_.createdFolders = {path("Apps/Tool/data"), path("Apps/Tool")};
        // HOME points into the temporary folder, so anything the run does under the home folder
        // stays inside the test's tree.
        environment_.insert(QStringLiteral("HOME"), path("home"));
    }

    // WriteOnly truncates an existing file; a failed open ends only this helper, through ASSERT,
    // not the calling test.
    void write(const char* relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A sorted snapshot of every entry relative to the temporary folder; QDir::System adds special
    // entries that AllEntries alone leaves out, and since FollowSymlinks is not given, links are
    // listed but never descended.
    QStringList tree() const {
        QStringList found;
        QDirIterator entries(dir_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            found << QDir(dir_.path()).relativeFilePath(entries.next());
        found.sort();
        return found;
    }
    // The information file is written anew on each call, so changes made to information_ after
    // SetUp take effect; the registry store lives in three hive files inside the temporary folder,
    // and the switches must parse, since the optional is dereferenced unchecked.
    UninstallExit uninstall(const QStringList& switches = {QStringLiteral("/AUTO")}) {
        const QString file = path("Apps/Tool/Ostrelun.dat");
        write("Apps/Tool/Ostrelun.dat", uninstallInformationText(information_));
        RegistryStore store(
            RegistryHivePaths{path("machine.reg"), path("users.reg"), path("user.reg")});
        const StringTable strings = StringTable::builtIn();
        UninstallContext context{environment_, store, strings, &ui_, 0};
        context.elevated = elevated_;
        return runUninstall(*uninstallRequest(QStringList{file} + switches), context).exit;
    }

    QTemporaryDir dir_;
    UninstallInformation information_;
    QProcessEnvironment environment_;
    FakeInstallerUi ui_;
    // Whether the run is told it acts as root.
    bool elevated_ = false;
};

TEST_F(UninstallRunTest, AsksFirstAndRemovesNothingOnNo) {
    ui_.answerYes = false;
    // Taken before the first run, which itself adds only the information file that uninstall()
    // writes.
    const QStringList before = tree();
    EXPECT_EQ(uninstall({}), UninstallExit::Declined);
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(ui_.questions[0].text,
              QStringLiteral("Are you sure you want to completely remove Tool 2.0 and all of its "
                             "components?"));
    EXPECT_EQ(ui_.questions[0].yesText, QStringLiteral("Yes"));
    // After a No, the only difference from the snapshot is that information file.
    QStringList expected = before + QStringList{QStringLiteral("Apps/Tool/Ostrelun.dat")};
    expected.sort();
    EXPECT_EQ(tree(), expected);

    // The same fixture is run again, now answering Yes; without /AUTO a success notice follows.
    ui_.answerYes = true;
    EXPECT_EQ(uninstall({}), UninstallExit::Removed);
    // "Apps" was there before the install: it is no folder the install recorded.
    EXPECT_EQ(tree(),
              (QStringList{"Apps", "home", "home/Desktop", "outside", "outside/victim.txt"}));
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].text,
              QStringLiteral("Tool 2.0 was successfully removed from your computer."));
}

// The uninstall programs start as argument lists: what would be shell syntax is one argument.
TEST_F(UninstallRunTest, RunsTheUninstallProgramsWithoutAShell) {
    // The quoted path holds a semicolon; split as an argument list, touch gets one argument and
    // creates that odd name, while a shell would create outside/a and run a second command.
    information_.runPrograms = {QStringLiteral("touch \"") + path("outside/a; touch b") +
                                QLatin1Char('"')};
    EXPECT_EQ(uninstall(), UninstallExit::Removed);
    EXPECT_TRUE(QFile::exists(path("outside/a; touch b")));
    EXPECT_FALSE(QFile::exists(path("outside/a")));
    EXPECT_TRUE(ui_.notices.isEmpty()); // /AUTO ends without a notice
}

// The rights the install changed go back: an added one is taken away, a removed one given again.
TEST_F(UninstallRunTest, TakesBackTheChangedUserRights) {
    // Opens a store on the same hive files that uninstall() will use, so the grant made here is
    // what the run finds and the checks afterwards see what it left.
    RegistryStore store(
        RegistryHivePaths{path("machine.reg"), path("users.reg"), path("user.reg")});
    RightsPolicy policy(store);
    // Before the run only S-1-1-0 holds the right; afterwards the ADD entry must be gone and the
    // REMOVE entry must have given root SeBackupPrivilege again.
    policy.grant(QStringLiteral("S-1-1-0"), QStringLiteral("SeServiceLogonRight"));
    information_.changedRights = {QStringLiteral("S-1-1-0<TYPE>ADD<RIGHT>SeServiceLogonRight"),
                                  QStringLiteral("root<TYPE>REMOVE<RIGHT>SeBackupPrivilege")};
    EXPECT_EQ(uninstall(), UninstallExit::Removed);
    EXPECT_FALSE(policy.holds(QStringLiteral("S-1-1-0"), QStringLiteral("SeServiceLogonRight")));
    EXPECT_TRUE(policy.holds(QStringLiteral("root"), QStringLiteral("SeBackupPrivilege")));
}

// An uninstall program that leaves a child running must not leave the lock held with it: every
// later uninstall and upgrade would wait for it in vain.
TEST_F(UninstallRunTest, AProgramLeftRunningDoesNotKeepTheLock) {
    const QString pidFile = path("outside/sleeper.pid");
    // The shell puts sleep in the background, writes its pid to the file and exits at once, so the
    // program the uninstaller waited for ends while its child lives on for a minute.
    information_.runPrograms = {QStringLiteral("/bin/sh -c \"sleep 60 & echo $! > '") + pidFile +
                                QStringLiteral("'\"")};
    EXPECT_EQ(uninstall(), UninstallExit::Removed);
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t sleeper = pid.readAll().trimmed().toInt();
    // The lock is checked while the sleeper is still alive, then the sleeper is killed before the
    // assertion, so a failing check still leaves no process behind.
    const bool held = NamedLock::isHeld(QStringLiteral("OSTRELUNINSTALL"));
    // An unreadable pid file gives 0, and kill with 0 would signal the whole process group, so
    // only a positive pid is killed.
    if (sleeper > 0)
        ::kill(sleeper, SIGKILL);
    EXPECT_FALSE(held);
}

TEST_F(UninstallRunTest, WaitsForAnotherUninstall) {
    // The test holds the lock itself, so the run finds another uninstall in progress and leaves
    // the program file in place.
    NamedLock running(QStringLiteral("OSTRELUNINSTALL"));
    ASSERT_TRUE(running.tryLock());
    const QStringList before = tree();
    EXPECT_EQ(uninstall(), UninstallExit::AnotherRunning);
    EXPECT_TRUE(tree().contains(QStringLiteral("Apps/Tool/tool")));
}

// Run as root, a file that another user could have rewritten is not followed: it would make
// root delete, run or change whatever that user wrote into it.
TEST_F(UninstallRunTest, AsRootRefusesAFileOtherUsersCouldChange) {
    elevated_ = true;
    // Owner and others get full rights while the group gets none, so other users can write into
    // the folder that holds the information file.
    ASSERT_TRUE(QFile::setPermissions(path("Apps/Tool"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
    EXPECT_EQ(uninstall(), UninstallExit::Refused);
    EXPECT_TRUE(QFile::exists(path("Apps/Tool/tool")));
    ASSERT_EQ(ui_.notices.size(), 1);
    // The notice names the folder that failed the check, followed by the reason.
    EXPECT_TRUE(ui_.notices[0].text.endsWith(path("Apps/Tool") +
                                             QStringLiteral(" can be changed by other users.")))
        << ui_.notices[0].text.toStdString();

    elevated_ = false; // the user's own uninstall of her own install
    EXPECT_EQ(uninstall(), UninstallExit::Removed);
}

TEST_F(UninstallRunTest, UnreadableInformationChangesNothing) {
    // The run goes straight through runUninstall here, because uninstall() would overwrite the
    // unreadable text with a valid one; the request's second value turns on automatic, and one
    // notice still appears.
    information_.files.clear();
    write("Apps/Tool/Ostrelun.dat", "no parts");
    RegistryStore store(
        RegistryHivePaths{path("machine.reg"), path("users.reg"), path("user.reg")});
    const StringTable strings = StringTable::builtIn();
    UninstallContext context{environment_, store, strings, &ui_, 0};
    const UninstallRequest request{path("Apps/Tool/Ostrelun.dat"), true};
    EXPECT_EQ(runUninstall(request, context).exit, UninstallExit::InformationUnreadable);
    EXPECT_TRUE(QFile::exists(path("Apps/Tool/tool")));
    ASSERT_EQ(ui_.notices.size(), 1);
}

struct RightsCase {
    const char* name;
    bool administratorRequired; // ADMINREQ:1
    bool elevated;              // the uninstaller runs as root
    // The exit the run must give for this combination.
    UninstallExit exit;
};

class UninstallRights : public UninstallRunTest, public testing::WithParamInterface<RightsCase> {};

// An install for every user is taken back by root only; anyone else is told so, in the language
// of the install, and nothing changes.
TEST_P(UninstallRights, RefuseAnInstallForEveryUserWithoutRoot) {
    // The language is fixed so that the refusal text below can be compared word for word.
    information_.administratorRequired = GetParam().administratorRequired;
    information_.language = 400;
    elevated_ = GetParam().elevated;
    const QStringList before = tree();
    EXPECT_EQ(uninstall(), GetParam().exit);
    // A removal only checks that the program file is gone; a refusal checks that the tree is
    // unchanged apart from the information file and that exactly one notice was shown.
    if (GetParam().exit == UninstallExit::Removed) {
        EXPECT_FALSE(QFileInfo::exists(path("Apps/Tool/tool")));
        return;
    }
    QStringList expected = before + QStringList{QStringLiteral("Apps/Tool/Ostrelun.dat")};
    expected.sort();
    EXPECT_EQ(tree(), expected);
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].text,
              QStringLiteral("Nur ein Administrator kann Tool 2.0 entfernen. Starten Sie das "
                             "Deinstallationsprogramm als root, zum Beispiel mit sudo."));
}

// Only the run without root of an install that requires an administrator is refused; an install
// for one user is removed without root.
INSTANTIATE_TEST_SUITE_P(
    Installs, UninstallRights,
    testing::Values(RightsCase{"ForEveryUserAsRoot", true, true, UninstallExit::Removed},
                    RightsCase{"ForEveryUserNotRoot", true, false,
                               UninstallExit::AdministratorRequired},
                    RightsCase{"ForTheUserNotRoot", false, false, UninstallExit::Removed}),
    [](const auto& info) { return std::string(info.param.name); });

// The question in the install's language; a language without the uninstaller's texts falls
// back to English.
TEST_F(UninstallRunTest, AsksInTheLanguageOfTheInstall) {
    // Declining keeps each round from removing anything, so the same install serves all three
    // languages.
    ui_.answerYes = false;
    for (const auto& [language, question] :
         {std::pair{200, "Voulez-vous vraiment supprimer complètement Tool 2.0 et tous ses "
                         "composants ?"},
          std::pair{1200, "Вы действительно хотите полностью удалить Tool 2.0 и все его "
                          "компоненты?"},
          std::pair{1300, "Are you sure you want to completely remove Tool 2.0 and all of its "
                          "components?"}}) {
        information_.language = language;
        // Cleared so that each round sees exactly its own one question.
        ui_.questions.clear();
        EXPECT_EQ(uninstall({}), UninstallExit::Declined);
        ASSERT_EQ(ui_.questions.size(), 1);
        EXPECT_EQ(ui_.questions[0].text, QString::fromUtf8(question)) << language;
    }
}

// Every language has every text, with the places of the English one.
TEST(UninstallerTexts, EveryLanguageHasEveryTextWithItsPlaceholders) {
    // Twelve languages in steps of 100, and rows from 1 up to AdministratorOnly, so a text
    // numbered after that enumerator would go unchecked.
    for (int base = 100; base <= 1200; base += 100) {
        for (int row = 1; row <= static_cast<int>(UninstallText::AdministratorOnly); ++row) {
            const auto text = static_cast<UninstallText>(row);
            const QString english = uninstallText(100, text);
            const QString translated = uninstallText(base, text);
            ASSERT_FALSE(english.isEmpty()) << row;
            // A translation equal to the English text counts as missing, except for the English
            // base itself.
            EXPECT_TRUE(base == 100 || translated != english) << base << " row " << row;
            // Only whether "%1" occurs is compared, not how many times.
            EXPECT_EQ(translated.contains(QLatin1String("%1")),
                      english.contains(QLatin1String("%1")))
                << base << " row " << row;
        }
    }
}

// craft changes the information, the files, or both; reason is a fragment the refusal notice must
// contain.
struct CraftedCase {
    const char* name;
    std::function<void(UninstallRunTest&, UninstallInformation&)> craft;
    const char* reason;
};

class CraftedInformation : public UninstallRunTest,
                           public testing::WithParamInterface<CraftedCase> {};

// A crafted information file is refused as a whole: not even the files it lists rightly go.
TEST_P(CraftedInformation, IsRefusedAndDeletesNothing) {
    // The craft runs first so that any links it makes exist before the information is written and
    // before the snapshot is taken.
    GetParam().craft(*this, information_);
    // Written here so the snapshot already holds the information file; uninstall() writes the same
    // text again, so the tree comparison below stays exact.
    write("Apps/Tool/Ostrelun.dat", uninstallInformationText(information_));
    const QStringList before = tree();
    EXPECT_EQ(uninstall(), UninstallExit::Refused);
    // Not even the files that lie inside the program's folders may go, because the whole file is
    // refused.
    EXPECT_EQ(tree(), before);
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_TRUE(ui_.notices[0].text.contains(QLatin1String(GetParam().reason)))
        << ui_.notices[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, CraftedInformation,
    testing::Values(
        CraftedCase{"PathOutside",
                    [](UninstallRunTest& test, UninstallInformation& information) {
                        information.files << test.path("outside/victim.txt");
                    },
                    "lies outside the program's folders"},
        CraftedCase{"DotDotOutside",
                    [](UninstallRunTest& test, UninstallInformation& information) {
                        // The path starts inside Apps/Tool as text, but the two ".." parts lead
                        // out, so it only fails once it is resolved.
                        information.files << test.path("Apps/Tool/../../outside/victim.txt");
                    },
                    "lies outside the program's folders"},
        CraftedCase{"RelativePath",
                    [](UninstallRunTest&, UninstallInformation& information) {
                        // A bare name has no folder to be checked against and is refused as such.
                        information.files << QStringLiteral("victim.txt");
                    },
                    "not an absolute path"},
        CraftedCase{"LinkedFolderLeadsOut",
                    [](UninstallRunTest& test, UninstallInformation& information) {
                        // A link inside the data folder points to outside, so the listed path lies
                        // under Apps/Tool as text but reaches the victim through the link.
                        QFile::link(test.path("outside"), test.path("Apps/Tool/data/more"));
                        information.files << test.path("Apps/Tool/data/more/victim.txt");
                    },
                    "through a link"},
        CraftedCase{"LinkedFileLeadsOut",
                    [](UninstallRunTest& test, UninstallInformation& information) {
                        // The link is the listed entry itself; deleting through it would reach the
                        // user's file.
                        QFile::link(test.path("outside/victim.txt"), test.path("Apps/Tool/v"));
                        information.files << test.path("Apps/Tool/v");
                    },
                    "through a link"},
        CraftedCase{"DesktopEntryNamePointsOut",
                    [](UninstallRunTest& test, UninstallInformation& information) {
                        // The path starts in the home folder's Desktop, and the ".." parts carry
                        // it out of both the home folder and the program's folders.
                        information.files << test.path("home/Desktop/../../outside/victim.txt");
                    },
                    "lies outside the program's folders"},
        CraftedCase{"RootAsFolder",
                    [](UninstallRunTest& test, UninstallInformation& information) {
                        // With "/" as a recorded folder, every path would lie inside one, so the
                        // root folder itself is what the refusal names.
                        information.createdFolders << QStringLiteral("/");
                        information.files << test.path("outside/victim.txt");
                    },
                    "root folder"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
