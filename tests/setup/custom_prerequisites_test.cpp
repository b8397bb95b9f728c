/*
 * Tests how custom prerequisite blocks are judged and logged, and how a failing block stops the
 * setup run. PrerequisiteFixture extends SetupRunTest with a machine that has a library file,
 * registry keys and values, and checking programs with fixed verdicts. context() bundles these
 * with token folders, the source folder, a work folder and a version lookup for checkPrerequisite.
 * The table test runs one block per row and compares its pass flag and its whole log, from the
 * mode line to the verdict. The remaining tests cover version ordering, how checking programs are
 * started, and checkCustomPrerequisites on a session: exit codes, skipped blocks, a damaged hive
 * and real processes.
 */
#include "setup/engine/custom_prerequisites.h"

#include "platform/version_info.h"
#include "setup/engine/prerequisite_checks.h"
#include "setup/engine/setup_steps.h"
#include "tests/setup/fake_program_runner.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <functional>

namespace {

// These mode lines open each block's log. CheckTableTest expects the OR line when modeToUse is 1
// and the AND line otherwise.
const QString kAndMode =
    QStringLiteral("All checks must be successful for this prerequisite to pass (AND mode).");
const QString kOrMode =
    QStringLiteral("At least 1 check must be successful for this prerequisite to pass (OR mode).");

// A machine with a runtime in three versions: its library file, its registry key with values,
// version keys under SOFTWARE\Runtime, and checking programs with each kind of verdict.
class PrerequisiteFixture : public SetupRunTest {
protected:
    void SetUp() override {
        SetupRunTest::SetUp();
        library_ = makeFile(QStringLiteral("rt.dll"));
        plain_ = makeFile(QStringLiteral("plain.txt"));
        versions_[library_] = QStringLiteral("2.5.0.1");
        const auto hklm = RegistryRoot::LocalMachine;
        registry_.setValue(hklm, QStringLiteral("SOFTWARE\\Rt"), QStringLiteral("Version"),
                           RegistryValue::string(QStringLiteral("2.5")));
        registry_.setValue(hklm, QStringLiteral("SOFTWARE\\Rt"), QStringLiteral("Build"),
                           RegistryValue::dword(1200));
        // The key named other sits among the version keys, so the [ORGREATER] rows run with a
        // candidate that has no version number.
        for (const char* version : {"v2.0", "v3.5", "v4.0", "other"})
            registry_.createKey(hklm, QStringLiteral("SOFTWARE\\Runtime\\") + version);
        registry_.setValue(hklm, QStringLiteral("SOFTWARE\\Runtime\\v4.0"),
                           QStringLiteral("Install"), RegistryValue::dword(1));
        // Verdicts are keyed by program name; check-mute's empty text is what the table logs as
        // writing no verdict.
        programs_.verdicts = {{QStringLiteral("check-yes"), QStringLiteral("1\n")},
                              {QStringLiteral("check-no"), QStringLiteral("0\n")},
                              {QStringLiteral("check-mute"), QString()}};
        // This is the private work folder in which checking programs run; one test plants an old
        // verdict file here.
        work_ = folder_.filePath(QStringLiteral("work"));
        QDir().mkdir(work_);
    }

    // Built fresh on each call. RTDIR maps to the sandbox so that <%RTDIR%> paths resolve, and the
    // source folder is the sandbox. The work folder and file versions come through lambdas that
    // read the fixture, so later changes to work_ or versions_ are seen.
    PrerequisiteContext context() {
        TokenFolders folders;
        folders.user.insert(QStringLiteral("RTDIR"), folder_.path());
        return {folders,
                registry_,
                programs_,
                folder_.path(),
                [this] { return work_; },
                [this](const QString& path) { return versions_.value(path); }};
    }

    QString library_;
    QString plain_;
    QString work_;
    QHash<QString, QString> versions_;
    FakeProgramRunner programs_;
};

// One table row: block fills in a fresh CustomPrerequisite, passed is the expected result, and
// lines are the expected check lines between the mode line and the verdict line.
struct BlockCase {
    const char* name;
    std::function<void(CustomPrerequisite&)> block;
    bool passed;
    // The check lines, "%1" standing for the sandbox folder.
    QStringList lines;
};

// Builds a RegistryCheck from key, value name, type and condition; with the empty defaults it
// checks for the key alone.
RegistryCheck registryCheck(const char* key, const char* value = "", const char* type = "",
                            const char* condition = "") {
    return {QString::fromUtf8(key), QString::fromUtf8(value), QString::fromUtf8(type),
            QString::fromUtf8(condition)};
}

class CheckTableTest : public PrerequisiteFixture, public testing::WithParamInterface<BlockCase> {};

// The expected log is the mode line, then each row line with %1 replaced by the sandbox path, then
// the passed or failed line, so the order of the check lines counts too.
TEST_P(CheckTableTest, DecidesAndLogsEveryCheck) {
    const BlockCase& test = GetParam();
    CustomPrerequisite block;
    test.block(block);
    const PrerequisiteOutcome outcome = checkPrerequisite(block, context());
    QStringList expected{block.modeToUse == 1 ? kOrMode : kAndMode};
    for (const QString& line : test.lines)
        expected << QString(line).replace(QStringLiteral("%1"), folder_.path());
    expected << (test.passed ? QStringLiteral("Prerequisite passed.")
                             : QStringLiteral("Prerequisite failed."));
    EXPECT_EQ(outcome.passed, test.passed);
    EXPECT_EQ(outcome.log, expected);
}

// Shared by the rows that find rt.dll by plain name and through the RTDIR token, showing that both
// resolve to the same path.
const QString kLibraryFound = QStringLiteral("Success on file: '%1/rt.dll'. The file does exist.");

// The rows show that file paths resolve against the source folder with backslashes turned into
// slashes. An unknown token becomes <FOLDERNOTFOUND>, so the file is not found. Version operators
// work with or without blanks, =< included, and a file without a version fails even >= 0. A check
// program is logged by its path alone, without arguments such as --quiet, and one that cannot
// start fails with its own message.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckTableTest,
    testing::Values(
        BlockCase{"FilePresent",
                  [](CustomPrerequisite& b) { b.files << "rt.dll"; },
                  true,
                  {kLibraryFound}},
        BlockCase{"FileMissing",
                  [](CustomPrerequisite& b) { b.files << "gone.dll"; },
                  false,
                  {"Failed file check on '%1/gone.dll'. The file does not exist."}},
        BlockCase{"FileByTokenWithBackslashes",
                  [](CustomPrerequisite& b) { b.files << "<%RTDIR%>\\rt.dll"; },
                  true,
                  {kLibraryFound}},
        BlockCase{"UnknownTokenIsNoFile",
                  [](CustomPrerequisite& b) { b.files << "<%NOSUCH%>\\rt.dll"; },
                  false,
                  {"Failed file check on '%1/<FOLDERNOTFOUND>/rt.dll'. The file does not "
                   "exist."}},
        BlockCase{"VersionAtLeast",
                  [](CustomPrerequisite& b) { b.files << "rt.dll >= 2.5"; },
                  true,
                  {"Success on file: '%1/rt.dll'. Its reported version was '2.5.0.1' and "
                   "needed to have a version of at least '2.5'."}},
        // Part by part as numbers: 5 is below 10, though "2.5" sorts after "2.10" as text.
        BlockCase{"VersionComparedPartByPart",
                  [](CustomPrerequisite& b) { b.files << "rt.dll >= 2.10"; },
                  false,
                  {"Failed file check on '%1/rt.dll'. Its reported version was '2.5.0.1' but "
                   "needed to have a version of at least '2.10'."}},
        BlockCase{"ReversedOperatorWithoutBlanks",
                  [](CustomPrerequisite& b) { b.files << "rt.dll=<2.5.0.1"; },
                  true,
                  {"Success on file: '%1/rt.dll'. Its reported version was '2.5.0.1' and "
                   "needed to have a version of at most '2.5.0.1'."}},
        BlockCase{"NotEqual",
                  [](CustomPrerequisite& b) { b.files << "rt.dll != 2.5.0.1"; },
                  false,
                  {"Failed file check on '%1/rt.dll'. Its reported version was '2.5.0.1' but "
                   "needed to have a version of other than '2.5.0.1'."}},
        BlockCase{"FileWithoutVersionFailsEveryComparison",
                  [](CustomPrerequisite& b) { b.files << "plain.txt >= 0"; },
                  false,
                  {"Failed file check on '%1/plain.txt'. Its reported version was '' but needed "
                   "to have a version of at least '0'."}},
        BlockCase{"RegistryKeyPresent",
                  [](CustomPrerequisite& b) {
                      // The full hive name HKEY_LOCAL_MACHINE is accepted as well as HKLM, and the
                      // log repeats the key as written.
                      b.registryChecks << registryCheck("HKEY_LOCAL_MACHINE\\SOFTWARE\\Rt");
                  },
                  true,
                  {"Success on registry key: 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Rt'. The key does "
                   "exist."}},
        BlockCase{"RegistryKeyMissing",
                  [](CustomPrerequisite& b) {
                      b.registryChecks << registryCheck("HKLM\\SOFTWARE\\Nothing");
                  },
                  false,
                  {"Failed registry key check on 'HKLM\\SOFTWARE\\Nothing'. The key does not "
                   "exist."}},
        BlockCase{"RegistryValueMissing",
                  [](CustomPrerequisite& b) {
                      b.registryChecks << registryCheck("HKLM\\SOFTWARE\\Rt", "Edition");
                  },
                  false,
                  {"Failed registry value check on 'HKLM\\SOFTWARE\\Rt\\Edition'. The value "
                   "does not exist."}},
        BlockCase{"RegistryTextAtLeast",
                  [](CustomPrerequisite& b) {
                      // As text, 2.5 is at least 2, so this STRING comparison passes.
                      b.registryChecks
                          << registryCheck("HKLM\\SOFTWARE\\Rt", "Version", "STRING", ">= 2");
                  },
                  true,
                  {"Success on registry value: 'HKLM\\SOFTWARE\\Rt\\Version'. Its data was "
                   "'2.5' and needed to be at least '2'."}},
        BlockCase{"RegistryNumberComparedAsNumber",
                  [](CustomPrerequisite& b) {
                      // As DWORD the data compare as numbers: 1200 is at least 999.
                      b.registryChecks
                          << registryCheck("HKLM\\SOFTWARE\\Rt", "Build", "DWORD", ">= 999");
                  },
                  true,
                  {"Success on registry value: 'HKLM\\SOFTWARE\\Rt\\Build'. Its data was '1200' "
                   "and needed to be at least '999'."}},
        BlockCase{"RegistryNumberComparedAsText",
                  [](CustomPrerequisite& b) {
                      // Read as STRING, the same data compare as text: "1200" sorts before "999"
                      // because '1' comes before '9', so the check fails.
                      b.registryChecks
                          << registryCheck("HKLM\\SOFTWARE\\Rt", "Build", "STRING", ">= 999");
                  },
                  false,
                  {"Failed registry value check on 'HKLM\\SOFTWARE\\Rt\\Build'. Its data was "
                   "'1200' but needed to be at least '999'."}},
        BlockCase{"OrGreaterTakesAHigherVersionKey",
                  [](CustomPrerequisite& b) {
                      // [ORGREATER] accepts a version key at or above v3.6. v4.0 is found, and the
                      // log names that key instead of the one asked for.
                      b.registryChecks << registryCheck("HKLM\\SOFTWARE\\Runtime\\v3.6[ORGREATER]");
                  },
                  true,
                  {"Success on registry key: 'HKLM\\SOFTWARE\\Runtime\\v4.0'. The key does "
                   "exist."}},
        BlockCase{"OrGreaterWithoutAHighEnoughKey",
                  [](CustomPrerequisite& b) {
                      // No key is v4.1 or higher, so the log names the requested key and gives the
                      // no-greater-version message.
                      b.registryChecks << registryCheck("HKLM\\SOFTWARE\\Runtime\\v4.1[ORGREATER]");
                  },
                  false,
                  {"Failed registry key check on 'HKLM\\SOFTWARE\\Runtime\\v4.1'. No key of this "
                   "or a greater version exists."}},
        BlockCase{"OrGreaterFindsTheKeyWithTheValue",
                  [](CustomPrerequisite& b) {
                      // Starting from v2.0, the value check lands on v4.0, the only version key
                      // that holds Install, and the log shows the path v4.0\Install.
                      b.registryChecks << registryCheck("HKLM\\SOFTWARE\\Runtime\\v2.0[ORGREATER]",
                                                        "Install", "DWORD", "= 1");
                  },
                  true,
                  {"Success on registry value: 'HKLM\\SOFTWARE\\Runtime\\v4.0\\Install'. Its "
                   "data was '1' and needed to be exactly '1'."}},
        BlockCase{"CheckProgramFindsTheComponent",
                  [](CustomPrerequisite& b) { b.runCheckPrograms << "check-yes --quiet"; },
                  true,
                  {"Success on check program: '%1/check-yes'. It reported that the component "
                   "does exist."}},
        BlockCase{"CheckProgramMissesTheComponent",
                  [](CustomPrerequisite& b) { b.runCheckPrograms << "check-no"; },
                  false,
                  {"Failed check program '%1/check-no'. It reported that the component does not "
                   "exist."}},
        BlockCase{"CheckProgramWithoutVerdict",
                  [](CustomPrerequisite& b) { b.runCheckPrograms << "check-mute"; },
                  false,
                  {"Failed check program '%1/check-mute'. It wrote no verdict."}},
        BlockCase{"CheckProgramThatCannotRun",
                  [](CustomPrerequisite& b) { b.runCheckPrograms << "sub\\absent"; },
                  false,
                  {"Failed check program '%1/sub/absent'. It could not be run."}},
        BlockCase{"AndModeNeedsEveryCheck",
                  [](CustomPrerequisite& b) {
                      // In AND mode every check still runs and is logged after gone.dll fails,
                      // including the check program that follows it.
                      b.files << "rt.dll"
                              << "gone.dll";
                      b.runCheckPrograms << "check-yes";
                  },
                  false,
                  {kLibraryFound, "Failed file check on '%1/gone.dll'. The file does not exist.",
                   "Success on check program: '%1/check-yes'. It reported that the component "
                   "does exist."}},
        BlockCase{"OrModeNeedsOneCheck",
                  [](CustomPrerequisite& b) {
                      // modeToUse 1 selects OR mode: the failing file check is logged, then the
                      // registry key check passes the block.
                      b.modeToUse = 1;
                      b.files << "gone.dll";
                      b.registryChecks << registryCheck("HKLM\\SOFTWARE\\Rt");
                  },
                  true,
                  {"Failed file check on '%1/gone.dll'. The file does not exist.",
                   "Success on registry key: 'HKLM\\SOFTWARE\\Rt'. The key does exist."}},
        BlockCase{"OrModeFailsWithoutAPassingCheck",
                  [](CustomPrerequisite& b) {
                      // With its single check failing, the OR block has nothing that passes.
                      b.modeToUse = 1;
                      b.runCheckPrograms << "check-no";
                  },
                  false,
                  {"Failed check program '%1/check-no'. It reported that the component does not "
                   "exist."}}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(VersionOrderTest, ComparesPartByPartWithMissingPartsAsZero) {
    struct Order {
        const char* a;
        const char* b;
        int sign;
    };
    for (const Order& order : {Order{"2.0", "2", 0}, Order{"2.0.0.1", "2", 1},
                               Order{"1.9", "1.10", -1}, Order{"10", "9.99", 1}}) {
        const int result =
            compareVersions(QString::fromLatin1(order.a), QString::fromLatin1(order.b));
        // (result > 0) - (result < 0) reduces any magnitude to -1, 0 or 1; for a result of 5 it
        // gives 1 - 0 = 1.
        EXPECT_EQ((result > 0) - (result < 0), order.sign) << order.a << " vs " << order.b;
    }
}

// The checking program runs from the source folder with its arguments as given, never through a
// shell, in the run's private folder; an old verdict there does not count.
TEST_F(PrerequisiteFixture, CheckProgramsRunAsArgumentListsInTheWorkFolder) {
    // Plants a verdict of 1 in the work folder before the run; check-mute writes none, so a pass
    // would mean the old file had been read.
    QFile planted(QDir(work_).filePath(QLatin1String(kCheckVerdictFile)));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("1\n");
    planted.close();
    CustomPrerequisite block;
    // The program path uses a backslash, the quoted a b is meant to stay one argument, and $(id)
    // and ;c must arrive as literal text.
    block.runCheckPrograms << QStringLiteral("tools\\check-mute \"a b\" $(id) ;c");
    EXPECT_FALSE(checkPrerequisite(block, context()).passed);
    // Exactly one call must be recorded: the backslash becomes a slash under the source folder,
    // the arguments arrive unchanged, and the working folder is work_.
    ASSERT_EQ(programs_.calls.size(), 1);
    EXPECT_EQ(programs_.calls[0].program, folder_.filePath(QStringLiteral("tools/check-mute")));
    EXPECT_EQ(programs_.calls[0].arguments,
              QStringList({QStringLiteral("a b"), QStringLiteral("$(id)"), QStringLiteral(";c")}));
    EXPECT_EQ(programs_.calls[0].workingFolder, work_);
}

using CustomPrerequisitesTest = PrerequisiteFixture;

// Appends a block named by name that requires the given files, optionally limited to the listed OS
// conditions, to the description's custom prerequisites.
void addBlock(SetupDescription& description, const QString& name, const QStringList& files,
              const QStringList& conditions = {}) {
    CustomPrerequisite block;
    block.requires_ = name;
    block.files = files;
    block.osConditions = conditions;
    description.prerequisites.custom << block;
}

// A missing component ends a passive or silent run with 17; the log keeps every check.
TEST_F(CustomPrerequisitesTest, AMissingComponentEndsTheRun) {
    makeSilent();
    addBlock(session_.description, QStringLiteral("Runtime 2"), {QStringLiteral("rt.dll")});
    addBlock(session_.description, QStringLiteral("Codec 5"), {QStringLiteral("codec.dll")});
    // Runtime 2 passes and Codec 5 fails, and the stop message names the failing block by its
    // requires_ text.
    try {
        checkCustomPrerequisites(session_, programs_);
        FAIL() << "the missing codec passed";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::ComponentMissing);
        EXPECT_EQ(stop.message(),
                  QStringLiteral("A required component, Codec 5, does not exist on the machine. "
                                 "Therefore program installation cannot proceed and will now "
                                 "end."));
    }
    // In the session log each block starts with "Checking for" and its name, followed by its own
    // mode, check and verdict lines, so the passed block stays in the log ahead of the failed one.
    const QString source = folder_.path();
    EXPECT_EQ(session_.system.prerequisiteLog,
              QStringList(
                  {QStringLiteral("Checking for Runtime 2:"), kAndMode,
                   QStringLiteral("Success on file: '%1/rt.dll'. The file does exist.").arg(source),
                   QStringLiteral("Prerequisite passed."), QStringLiteral("Checking for Codec 5:"),
                   kAndMode,
                   QStringLiteral("Failed file check on '%1/codec.dll'. The file does "
                                  "not exist.")
                       .arg(source),
                   QStringLiteral("Prerequisite failed.")}));
}

// Blocks for other systems and "/BYPASSCHECKS" check nothing.
TEST_F(CustomPrerequisitesTest, SkippedBlocksCheckNothing) {
    // The XP and 2003 conditions exclude the block here, so it is logged as not checked and
    // check-no never decides the run.
    CustomPrerequisite block;
    block.requires_ = QStringLiteral("XP runtime");
    block.osConditions = {QStringLiteral("XP"), QStringLiteral("2003")};
    block.runCheckPrograms << QStringLiteral("check-no");
    session_.description.prerequisites.custom << block;
    EXPECT_NO_THROW(checkCustomPrerequisites(session_, programs_));
    EXPECT_EQ(session_.system.prerequisiteLog,
              QStringList({QStringLiteral("Checking for XP runtime:"),
                           QStringLiteral("Not checked: this prerequisite applies only on OS-XP, "
                                          "OS-2003.")}));

    // Clears the log, swaps the OS condition and sets /bypasschecks in lower case. The log must
    // then hold only the bypass line, with no block header, and no program may run.
    session_.system.prerequisiteLog.clear();
    session_.description.prerequisites.custom[0].osConditions = {QStringLiteral("ALL64BIT")};
    session_.mode.switches = Switches(QStringLiteral("/bypasschecks"));
    EXPECT_NO_THROW(checkCustomPrerequisites(session_, programs_));
    EXPECT_TRUE(programs_.calls.isEmpty());
    EXPECT_EQ(session_.system.prerequisiteLog,
              QStringList({QStringLiteral("Custom prerequisites not checked (/BYPASSCHECKS).")}));
}

// A damaged registry hive is no missing component: the run ends with 16 and the error number.
TEST_F(CustomPrerequisitesTest, AnUnreadableRegistryEndsWith16) {
    // Overwrites the machine hive file with text that is not a registry file, so reading HKLM
    // fails outright instead of finding no key.
    QFile hive(registry_.paths().machine);
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly));
    hive.write("not a registry file\n");
    hive.close();
    CustomPrerequisite block;
    block.registryChecks << registryCheck("HKLM\\SOFTWARE\\Rt");
    session_.description.prerequisites.custom << block;
    try {
        checkCustomPrerequisites(session_, programs_);
        FAIL() << "the damaged hive passed";
    } catch (const InstallerStop& stop) {
        // The stop carries CustomCheckFailed rather than ComponentMissing, and the message ends
        // with error number 1.
        EXPECT_EQ(stop.code(), ExitCode::CustomCheckFailed);
        EXPECT_EQ(stop.message(),
                  QStringLiteral("An unknown error occurred while processing custom "
                                 "prerequisites. The program cannot be installed. Error #1"));
    }
}

// Our executables carry their version; a real checking program runs and its folder is gone
// afterwards.
TEST_F(CustomPrerequisitesTest, RealVersionsAndRealCheckingPrograms) {
    // Writes a shell script that stores its first argument in ostrelsetup-ret1.dat in the folder
    // it runs in, giving a real verdict of 1 or 0.
    const QString script = folder_.filePath(QStringLiteral("check.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"$1\" > ostrelsetup-ret1.dat\n");
    file.close();
    // Owner execute permission lets ProcessRunner start the script directly.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program named by SETUP_PROGRAM must report a version; the file check then asks for
    // exactly that version with =.
    const QString version = readFileVersion(QStringLiteral(SETUP_PROGRAM));
    ASSERT_FALSE(version.isEmpty());
    CustomPrerequisite block;
    block.requires_ = QStringLiteral("Setup");
    block.files << QStringLiteral(SETUP_PROGRAM " = ") + version;
    block.runCheckPrograms << QStringLiteral("check.sh 1");
    session_.description.prerequisites.custom << block;
    ProcessRunner runner;
    EXPECT_NO_THROW(checkCustomPrerequisites(session_, runner));
    EXPECT_TRUE(session_.system.prerequisiteLog.contains(QStringLiteral("Prerequisite passed.")))
        << session_.system.prerequisiteLog.join(u'\n').toStdString();
    // Nothing matching ostrelsetup-* may remain in the source folder once the run is over.
    EXPECT_TRUE(QDir(folder_.path())
                    .entryList({QStringLiteral("ostrelsetup-*")}, QDir::AllEntries)
                    .isEmpty());

    // With argument 0 the script writes a 0 verdict, so the same block now fails and the run
    // stops.
    session_.description.prerequisites.custom[0].runCheckPrograms = {QStringLiteral("check.sh 0")};
    EXPECT_THROW(checkCustomPrerequisites(session_, runner), InstallerStop);
}

// The checks come before the install window.
TEST_F(CustomPrerequisitesTest, TheSetupRunEndsBeforeTheInstallWindow) {
    // The description holds one custom prerequisite whose FILE does not exist, inside the
    // PREREQUISITES section.
    writeDescription("NAME:Tallyhour\nVERSION:1.3",
                     "<PREREQUISITES>\nCUSTOMPREREQUISITE: rt\nREQUIRES: Runtime 9\n"
                     "FILE: nothing.dll\n/CUSTOMPREREQUISITE\n</PREREQUISITES>\n");
    makeSilent();
    // runSetup must return ComponentMissing without opening any install window, and the silent
    // file must hold the stop message.
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::ComponentMissing);
    EXPECT_EQ(ui_.installWindows, 0);
    EXPECT_TRUE(readSilentFile().startsWith(QStringLiteral("A required component, Runtime 9,")));
}

} // namespace
