/*
 * Tests the requirement checks that run before installing: the OS version and exclusions, the
 * architecture, administrator rights, memory, processors, display and disk space. Each
 * parameterised Check adjusts the fixture's FakeHostFacts and setup description, sets the
 * command-line switches, and then expects one of two outcomes: checkRequirements returns normally,
 * or it throws an InstallerStop with a given exit code, message and silent message. Because the
 * checks run in a fixed order and the first failure ends the run, some cases make two checks fail
 * to show which one wins. The other tests run whole setups through runSetup and setupSteps,
 * checking the windows, notices, silent-file output and install-log lines that result. They also
 * call checkDiskSpace directly, which returns to the folder choice in a normal run and throws in
 * any other UI mode.
 */
#include "setup/engine/requirement_checks.h"

#include "setup/engine/setup_steps.h"
#include "tests/setup/setup_run_fixture.h"

#include <functional>

namespace {

// Builds an OS record for a Windows family with the given version numbers. The architecture is
// always "x86" and the product type defaults to a workstation, so a case only states what it
// needs.
OsRecord windows(OsFamily family, int major, int minor,
                 ProductType type = ProductType::Workstation) {
    OsRecord os;
    os.family = family;
    os.major = major;
    os.minor = minor;
    os.productType = type;
    os.architecture = QStringLiteral("x86");
    return os;
}

// Version 6.1 of the NT family. The cases below treat it as the Windows that XP-era administrators
// must elevate on and that the code "7" excludes.
OsRecord windows7() {
    return windows(OsFamily::WindowsNt, 6, 1);
}

// One parameterised case. name becomes the gtest name, arrange changes the host and description
// before the checks run, and switches is parsed exactly as a command line would be. When row is
// non-zero it takes the place of message. silent is the expected short text for silent runs and is
// empty unless a case sets it.
struct Check {
    const char* name;
    std::function<void(FakeHostFacts&, SetupDescription&)> arrange;
    const char* switches;
    std::optional<ExitCode> code; // none: every check passes
    QString message;              // empty with a code: the given row of the string table
    int row = 0;
    QString silent = {};
};

const QString kTooNew = QStringLiteral("Your Operating System is not supported by this installer "
                                       "version. Please check with the provider of this program "
                                       "for an update.");

class RequirementChecksTest : public SetupRunTest, public testing::WithParamInterface<Check> {};

// Runs checkRequirements once per case. A case with no code must not throw. Any other case must
// throw an InstallerStop whose code, message and silent message all match.
TEST_P(RequirementChecksTest, EndsWithTheMessageAndExitCodeOfTheFirstFailingCheck) {
    const Check& check = GetParam();
    // The fixture's defaults form a passing host, so each arrange only needs to break, or relax,
    // the one check it targets.
    check.arrange(host_, session_.description);
    session_.mode.switches = Switches(QString::fromLatin1(check.switches));
    if (!check.code) {
        EXPECT_NO_THROW(checkRequirements(session_));
        return;
    }
    // Only InstallerStop is caught; any other exception escapes and fails the case as an error.
    try {
        checkRequirements(session_);
        // This line is reached only if no check failed, so a case that expects a code but passes
        // everything is reported here.
        FAIL() << "every check passed";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), *check.code);
        // A non-zero row is looked up in the fixture's string table under language 100; a row of 0
        // falls back to the literal message in the case.
        const QString expected = check.row ? strings_.text(100, check.row) : check.message;
        EXPECT_EQ(stop.message(), expected);
        EXPECT_EQ(stop.silentMessage(), check.silent);
    }
}

// The third argument turns each case's name into its test name, so a failure names the scenario
// and not an index.
INSTANTIATE_TEST_SUITE_P(
    Checks, RequirementChecksTest,
    testing::Values(
        Check{"AnyLinuxKernelPasses",
              [](FakeHostFacts& host, SetupDescription&) { host.osRecord.major = 7; },
              "",
              std::nullopt,
              {}},
        Check{"WindowsNt351IsTooOld",
              [](FakeHostFacts& host, SetupDescription&) {
                  // NT version 3.51 is below the supported range and fails with string-table row
                  // 53 rather than the literal too-new text.
                  host.osRecord = windows(OsFamily::WindowsNt, 3, 51);
              },
              "",
              ExitCode::SystemNotSupported,
              {},
              53},
        Check{"WindowsBeyond69IsUnknown",
              [](FakeHostFacts& host, SetupDescription&) {
                  // NT 10.0 is above the known range and gets the literal kTooNew text, unlike the
                  // too-old case.
                  host.osRecord = windows(OsFamily::WindowsNt, 10, 0);
              },
              "", ExitCode::SystemNotSupported, kTooNew},
        Check{"NoLimitOsAcceptsAnUnknownWindows",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // Setting noLimitOs in the description lifts the upper version limit that the
                  // previous case hit.
                  host.osRecord = windows(OsFamily::WindowsNt, 10, 0);
                  description.prerequisites.noLimitOs = true;
              },
              "",
              std::nullopt,
              {}},
        Check{"BypassChecksAcceptsAnUnknownWindows",
              [](FakeHostFacts& host, SetupDescription&) {
                  // The /bypasschecks switch, given here in lower case, has the same effect as
                  // noLimitOs.
                  host.osRecord = windows(OsFamily::WindowsNt, 10, 0);
              },
              "/bypasschecks",
              std::nullopt,
              {}},
        Check{
            "Windows7ExcludedBy7",
            [](FakeHostFacts& host, SetupDescription& description) {
                // The exclusion list holds "XP" and "7"; the "7" entry matches this 6.1 host.
                host.osRecord = windows7();
                description.prerequisites.noInstallOs = {QStringLiteral("XP"), QStringLiteral("7")};
            },
            "",
            ExitCode::SystemNotSupported,
            {},
            53},
        Check{"BypassChecksInstallsOnAnExcludedWindows7",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // /BYPASSCHECKS overrides a noInstallOs exclusion as well as the version limit.
                  host.osRecord = windows7();
                  description.prerequisites.noInstallOs = {QStringLiteral("7")};
              },
              "/BYPASSCHECKS",
              std::nullopt,
              {}},
        Check{"WindowsCodesNeverExcludeLinux",
              [](FakeHostFacts&, SetupDescription& description) {
                  // The fixture's default host is Linux. None of these Windows codes match it, not
                  // even ALL32BIT, because the default host is 64-bit.
                  description.prerequisites.noInstallOs = {
                      QStringLiteral("9XME"),   QStringLiteral("XP"),   QStringLiteral("7"),
                      QStringLiteral("2012"),   QStringLiteral("NT4"),  QStringLiteral("VISTA"),
                      QStringLiteral("XPORIG"), QStringLiteral("8SP1"), QStringLiteral("ALL32BIT")};
              },
              "",
              std::nullopt,
              {}},
        Check{"All64BitExcludesA64BitLinux",
              [](FakeHostFacts&, SetupDescription& description) {
                  // ALL64BIT, unlike the Windows-only codes above, does match the default 64-bit
                  // Linux host.
                  description.prerequisites.noInstallOs = {QStringLiteral("ALL64BIT")};
              },
              "",
              ExitCode::SystemNotSupported,
              {},
              53},
        Check{"InstallAs64BitExcludesA32BitLinux",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // A 32-bit host, given by the i686 architecture and is64Bit false, cannot take a
                  // program marked installAs64Bit.
                  host.osRecord.architecture = QStringLiteral("i686");
                  host.osRecord.is64Bit = false;
                  description.program.installAs64Bit = true;
              },
              "",
              ExitCode::SystemNotSupported,
              {},
              53},
        Check{"ItaniumFailsEvenWithBypassChecks",
              [](FakeHostFacts& host, SetupDescription&) {
                  // The ia64 architecture is rejected even under /BYPASSCHECKS, so that switch
                  // does not cover the architecture check.
                  host.osRecord.architecture = QStringLiteral("ia64");
              },
              "/BYPASSCHECKS",
              ExitCode::SystemNotSupported,
              {},
              53},
        Check{"TestXp64IsExcludedByXp",
              [](FakeHostFacts&, SetupDescription& description) {
                  // The /TESTXP64 switch makes the checks treat the host as 64-bit XP, so the XP
                  // exclusion code applies to it.
                  description.prerequisites.noInstallOs = {QStringLiteral("XP")};
              },
              "/TESTXP64",
              ExitCode::SystemNotSupported,
              {},
              53},
        Check{"TestXp64HasServicePack2",
              [](FakeHostFacts&, SetupDescription& description) {
                  // Under /TESTXP64, the XPSP3, XPORIG and ALL32BIT codes do not match: the
                  // simulated XP is 64-bit and has service pack 2.
                  description.prerequisites.noInstallOs = {QStringLiteral("XPSP3"),
                                                           QStringLiteral("XPORIG"),
                                                           QStringLiteral("ALL32BIT")};
              },
              "/TESTXP64",
              std::nullopt,
              {}},
        Check{"TestXp64ExcludedByItsServicePack",
              [](FakeHostFacts&, SetupDescription& description) {
                  // The XPSP2 code does match the simulated system, which shows that its service
                  // pack is 2.
                  description.prerequisites.noInstallOs = {QStringLiteral("XPSP2")};
              },
              "/TESTXP64",
              ExitCode::SystemNotSupported,
              {},
              53},
        Check{"BypassAdminCheckWithAllowNonAdminIsAnError",
              [](FakeHostFacts&, SetupDescription& description) {
                  // Setting both admin options at once is a mistake in the description itself, so
                  // the run ends with DescriptionInvalid and a literal explanation.
                  description.prerequisites.bypassAdminCheck = true;
                  description.prerequisites.allowNonAdmin = 1;
              },
              "", ExitCode::DescriptionInvalid,
              QStringLiteral("OSTRELSET.DAT ERROR: You cannot use the BYPASSADMINCHECK:1 setting "
                             "if you also use the ALLOWNONADMIN:1 setting.  If you want to allow a "
                             "non-admin to install, just use the ALLOWNONADMIN:1 setting and "
                             "remove the BYPASSADMINCHECK:1 setting.")},
        Check{"StandardUserNeedsAdministrator",
              [](FakeHostFacts& host, SetupDescription&) { host.makeStandardUser(); },
              "",
              ExitCode::AdministratorRequired,
              {},
              64},
        Check{"AdministratorsMemberWhoDidNotElevate",
              [](FakeHostFacts& host, SetupDescription&) {
                  // Membership in the administrators group is not enough on the default host; the
                  // process must actually hold administrator rights.
                  host.makeStandardUser();
                  host.userFacts.administratorsMember = true;
              },
              "",
              ExitCode::AdministratorRequired,
              {},
              64},
        Check{"StandardUserAllowed",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // allowNonAdmin set to 1 lets a standard user install.
                  host.makeStandardUser();
                  description.prerequisites.allowNonAdmin = 1;
              },
              "",
              std::nullopt,
              {}},
        Check{"StandardUserWithBypassAdminCheckSwitch",
              [](FakeHostFacts& host, SetupDescription&) { host.makeStandardUser(); },
              "/BYPASSADMINCHECK",
              std::nullopt,
              {}},
        Check{"StandardUserWithBypassAdminCheckSetting",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // The bypassAdminCheck setting in the description and the /BYPASSADMINCHECK
                  // switch in the previous case each pass a standard user.
                  host.makeStandardUser();
                  description.prerequisites.bypassAdminCheck = true;
              },
              "",
              std::nullopt,
              {}},
        Check{"XpAdministratorNeedsNoElevation",
              [](FakeHostFacts& host, SetupDescription&) {
                  // On NT 5.1, group membership alone counts as administrator, whereas the 6.1
                  // case below requires elevation.
                  host.osRecord = windows(OsFamily::WindowsNt, 5, 1);
                  host.makeStandardUser();
                  host.userFacts.administratorsMember = true;
              },
              "",
              std::nullopt,
              {}},
        Check{"Windows7AdministratorMustBeElevated",
              [](FakeHostFacts& host, SetupDescription&) {
                  host.osRecord = windows7();
                  host.makeStandardUser();
                  host.userFacts.administratorsMember = true;
              },
              "",
              ExitCode::AdministratorRequired,
              {},
              64},
        Check{"Windows98UserIsAdministrator",
              [](FakeHostFacts& host, SetupDescription&) {
                  // A 9x-family host passes the administrator check even for a standard user.
                  host.osRecord = windows(OsFamily::Windows9x, 4, 10);
                  host.makeStandardUser();
              },
              "",
              std::nullopt,
              {}},
        Check{"NotEnoughMemory",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // 256 << 20 bytes is 256 MiB, against 512M required. The long message reports
                  // both figures in MB, and the short text is set as the silent message.
                  host.memoryBytes = 256ULL << 20;
                  description.prerequisites.memory = HardwareAmount{QStringLiteral("512"), 'M'};
              },
              "", ExitCode::NotEnoughMemory,
              QStringLiteral("Error: To install this program, your computer must have 512MB of "
                             "memory (RAM). Your computer only has 256MB of memory."),
              0,
              QStringLiteral("Not enough memory (RAM). Your computer must have 512MB RAM "
                             "(memory).")},
        Check{"JustEnoughMemory",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // 2 << 30 bytes is exactly the 2G required, so equal memory passes: the check
                  // fails only when there is less.
                  host.memoryBytes = 2ULL << 30;
                  description.prerequisites.memory = HardwareAmount{QStringLiteral("2"), 'G'};
              },
              "",
              std::nullopt,
              {}},
        Check{"UnknownMemoryCannotFail",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // When the host cannot report its memory, the requirement is skipped rather than
                  // failed.
                  host.memoryBytes = std::nullopt;
                  description.prerequisites.memory = HardwareAmount{QStringLiteral("2"), 'G'};
              },
              "",
              std::nullopt,
              {}},
        Check{"ProcessorsTooSlowTogether",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // The expected message reports the host's speed as 2.4G, below the 3G required.
                  host.processorFacts = {2, 2400};
                  description.prerequisites.cpuSpeed = HardwareAmount{QStringLiteral("3"), 'G'};
              },
              "", ExitCode::ProcessorTooSlow,
              QStringLiteral("Error: To install this program, your computer's CPU speed (total of "
                             "all processors/cores) must be at least 3G. Your computer's CPU "
                             "speed is 2.4G.")},
        Check{"TooFewProcessors",
              [](FakeHostFacts&, SetupDescription& description) {
                  // The expected message shows that the fixture's default host reports 4
                  // processors.
                  description.prerequisites.cpuCount = 8;
              },
              "", ExitCode::ProcessorTooSlow,
              QStringLiteral("Error: To install this program, you must have at least 8 CPU "
                             "cores/processors. You only have 4.")},
        Check{"DisplayTooSmall",
              [](FakeHostFacts&, SetupDescription& description) {
                  // The expected message shows that the default display is 1920x1080, short of the
                  // 1200 rows required.
                  description.prerequisites.videoResolution = VideoResolution{1920, 1200};
              },
              "", ExitCode::DisplayTooSmall,
              QStringLiteral("Error: To install this program, your computer must have a display "
                             "resolution of at least 1920x1200. Your computer's display "
                             "resolution is 1920x1080.")},
        Check{"ColourDepthTooLow",
              [](FakeHostFacts&, SetupDescription& description) {
                  // The expected message shows that the default display has 24 bits, below the 32
                  // required.
                  description.prerequisites.videoBits = 32;
              },
              "", ExitCode::ColourDepthTooLow,
              QStringLiteral("Error: To install this program, your computer must have a display "
                             "resolution with at least 32 bits. Your computer's display "
                             "resolution only has 24 bits.")},
        Check{"NoDisplayCannotFailTheDisplayChecks",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // When there is no display, both display checks are skipped, even for demands
                  // that no display could meet.
                  host.displayFacts = {std::nullopt, QStringLiteral("no X display")};
                  description.prerequisites.videoResolution = VideoResolution{8000, 8000};
                  description.prerequisites.videoBits = 48;
              },
              "",
              std::nullopt,
              {}},
        Check{"VersionBeforeAdministrator",
              [](FakeHostFacts& host, SetupDescription&) {
                  // The host fails both the version check and the administrator check; the version
                  // check runs first, so its message is the one thrown.
                  host.osRecord = windows(OsFamily::WindowsNt, 10, 0);
                  host.makeStandardUser();
              },
              "", ExitCode::SystemNotSupported, kTooNew},
        Check{"AdministratorBeforeMemory",
              [](FakeHostFacts& host, SetupDescription& description) {
                  // One byte of memory against 1K required would fail, but the administrator check
                  // runs first and ends the run.
                  host.makeStandardUser();
                  host.memoryBytes = 1;
                  description.prerequisites.memory = HardwareAmount{QStringLiteral("1"), 'K'};
              },
              "",
              ExitCode::AdministratorRequired,
              {},
              64}),
    [](const testing::TestParamInfo<Check>& info) { return std::string(info.param.name); });

using RequirementRunTest = SetupRunTest;

// The checks end a run before any window of the install shows; a silent run gets the short form.
TEST_F(RequirementRunTest, AFailedCheckEndsTheRunBeforeTheInstallWindow) {
    // The second argument to writeDescription adds a PREREQUISITES section; RAM:512M there becomes
    // the memory requirement.
    writeDescription("NAME:Tallyhour\nVERSION:1.3",
                     "<PREREQUISITES>\nRAM:512M\n</PREREQUISITES>\n");
    host_.memoryBytes = 256ULL << 20;
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::NotEnoughMemory);
    // No install window opened, and one notice carries the long message.
    EXPECT_EQ(ui_.installWindows, 0);
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_TRUE(ui_.notices[0].text.contains(QLatin1String("only has 256MB")));

    // After switching to silent mode, the same failure writes only the short form, with a trailing
    // newline, to the silent file.
    makeSilent();
    ui_.notices.clear();
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::NotEnoughMemory);
    EXPECT_EQ(readSilentFile(),
              QStringLiteral("Not enough memory (RAM). Your computer must have 512MB RAM "
                             "(memory).\n"));
}

TEST_F(RequirementRunTest, TheUnknownWindowsMessageHasTheTitleError) {
    // NT 7.0 is also outside the known range and gets the same kTooNew text as 10.0.
    host_.osRecord = windows(OsFamily::WindowsNt, 7, 0);
    writeDescription("NAME:Tallyhour\nVERSION:1.3");
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::SystemNotSupported);
    ASSERT_EQ(ui_.notices.size(), 1);
    // The notice is titled "Error".
    EXPECT_EQ(ui_.notices[0].title, QStringLiteral("Error"));
    EXPECT_EQ(ui_.notices[0].text, kTooNew);
}

// What the checks learnt is kept for the install log: the system, the install mode, and why a
// check could not be made.
TEST_F(RequirementRunTest, TheChecksLeaveLinesForTheInstallLog) {
    // The display is missing with a stated reason, and a 16-bit requirement is set so that the
    // display checks have something to skip.
    host_.displayFacts = {std::nullopt,
                          QStringLiteral("no X display is named (DISPLAY is not set)")};
    session_.description.prerequisites.videoBits = 16;
    checkRequirements(session_);
    // The log holds three lines in order: the system line, the install-mode line, and the reason
    // the display checks were skipped.
    EXPECT_EQ(session_.system.log,
              QStringList({QStringLiteral("OS: Test Linux 1 (Linux 6.12.0-test, x86_64)"),
                           QStringLiteral("Install mode: Admin/Normal install"),
                           QStringLiteral("Display checks skipped: no X display is named "
                                          "(DISPLAY is not set)")}));
    // The default user is an administrator, so the mode recorded for the rest of the run is
    // Administrator.
    EXPECT_EQ(session_.system.admin.mode, InstallMode::Administrator);
}

// One disk-space case. ui is the run's UI mode and language selects the message language. goesOn
// is what checkDiskSpace should return in normal mode, and told is the expected notice or stop
// message.
struct DiskCase {
    const char* name;
    UiMode ui;
    int language;
    bool goesOn;
    QString told;
};

class DiskSpaceTest : public SetupRunTest, public testing::WithParamInterface<DiskCase> {};

// Every case has too little space. A normal run shows a notice and returns false so the user can
// pick another folder; silent and passive runs throw instead.
TEST_P(DiskSpaceTest, TooLittleSpaceReturnsToTheFolderOrEnds14) {
    const DiskCase& c = GetParam();
    session_.mode.ui = c.ui;
    session_.language.base = c.language;
    session_.description.prerequisites.diskSpace = HardwareAmount{QStringLiteral("2"), 'G'};
    // (1 << 30) + (1 << 29) bytes is 1.5 GiB. The messages call it 1GB, so the free space is
    // reported in whole GB, rounded down.
    host_.freeBytes = (1ULL << 30) + (1ULL << 29);
    if (c.ui == UiMode::Normal) {
        EXPECT_EQ(checkDiskSpace(session_, folder_.path()), c.goesOn);
        ASSERT_EQ(ui_.notices.size(), 1);
        EXPECT_EQ(ui_.notices[0].text, c.told);
        return;
    }
    try {
        checkDiskSpace(session_, folder_.path());
        FAIL() << "the run went on";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::NotEnoughDiskSpace);
        EXPECT_EQ(stop.message(), c.told);
        // The short silent text refers to the "default drive", while the long message refers to
        // the drive the user selected.
        EXPECT_EQ(stop.silentMessage(),
                  QStringLiteral("Not enough disk space to install. 2GB of space is required, but "
                                 "your default drive only has 1GB of space."));
    }
}

// The long English message. It has a double space after "2GB of space."; the test expects the text
// exactly, so that spacing is part of the expected output.
const QString kEnglishDisk = QStringLiteral(
    "Error: The drive you selected does not have enough disk space to install this program. This "
    "program requires 2GB of space.  The drive you selected has 1GB of space. Please select a "
    "different drive.");

// The German case builds its expected text from the built-in table (language 400, row 66) followed
// by the literal size suffix.
INSTANTIATE_TEST_SUITE_P(
    Disk, DiskSpaceTest,
    testing::Values(DiskCase{"NormalEnglish", UiMode::Normal, 100, false, kEnglishDisk},
                    DiskCase{"NormalGerman", UiMode::Normal, 400, false,
                             StringTable::builtIn().text(400, 66) +
                                 QStringLiteral(" 2GB HD disk space.")},
                    DiskCase{"Silent", UiMode::Silent, 100, false, kEnglishDisk},
                    DiskCase{"Passive", UiMode::Passive, 100, false, kEnglishDisk}),
    [](const testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

// Exactly 2 << 30 free bytes meets a 2G requirement, and unknown free space passes. Neither case
// shows a notice.
TEST_F(RequirementRunTest, EnoughOrUnknownDiskSpaceGoesOn) {
    session_.description.prerequisites.diskSpace = HardwareAmount{QStringLiteral("2"), 'G'};
    host_.freeBytes = 2ULL << 30;
    EXPECT_TRUE(checkDiskSpace(session_, folder_.path()));
    host_.freeBytes = std::nullopt;
    EXPECT_TRUE(checkDiskSpace(session_, folder_.path()));
    EXPECT_TRUE(ui_.notices.isEmpty());
}

} // namespace

namespace {

// The install starts only with the space HD: asks for on the chosen folder's file system.
TEST_F(RequirementRunTest, ASilentRunWithoutTheDiskSpaceEnds14) {
    // HD:3G against 1 GiB free: a silent run ends with NotEnoughDiskSpace and writes the short
    // message, with a trailing newline, to the silent file.
    writeDescription("NAME:Tallyhour\nVERSION:1.3", "<PREREQUISITES>\nHD:3G\n</PREREQUISITES>\n");
    makeSilent();
    host_.freeBytes = 1ULL << 30;
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::NotEnoughDiskSpace);
    EXPECT_EQ(readSilentFile(), QStringLiteral("Not enough disk space to install. 3GB of space is "
                                               "required, but your default drive only has 1GB of "
                                               "space.\n"));
}

} // namespace
