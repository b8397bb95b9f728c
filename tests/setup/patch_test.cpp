// Patches inside one process: the states of the patch window (Patch1) and the endings of
// unattended runs, the line that ties a patch's uninstall to the patched program's, the record of
// installed patches, and an unattended run that ends before it installs.
#include "platform/registry_store.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_run.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/patch_form.h"
#include "setup/engine/patch_record.h"
#include "setup/engine/patch_uninstall_link.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/uninstall_entry.h"
#include "tests/setup/fake_program_runner.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Title of the installed program that the patch names in its PATCHTHIS line; its uninstall entry
// key is the one installPatched writes and the state loop deletes.
const QString kPatched = QStringLiteral("Tallyhour 1.3");
// The patch's NAME and VERSION joined by a space: the key of the entry a patch run registers, and
// the caption the patch window must show.
const QString kPatchTitle = QStringLiteral("Tallyhour Patch 1");

// Fixture for patches run inside one process: it fakes an installed program under folder_/opt,
// with its information file and uninstall entry, and writes patch descriptions that target it.
class PatchWindowTest : public SetupRunTest {
protected:
    QString patchedFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour 1.3")); }
    QString information() const { return patchedFolder() + QStringLiteral("/Ostrelun.dat"); }

    // Stands in for a real install of the program to patch. It writes kInformation as its
    // information file and sets an UninstallString in CurrentUser that names the program's
    // uninstaller and that file, so setup can find the folder to patch.
    void installPatched() {
        ASSERT_TRUE(QDir().mkpath(patchedFolder()));
        QFile file(information());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kInformation);
        file.close();
        registry_.setValue(
            RegistryRoot::CurrentUser, uninstallEntryKey(kPatched),
            QStringLiteral("UninstallString"),
            RegistryValue::string(commandLineText(
                {patchedFolder() + QStringLiteral("/Uninstall-Tallyhour.exe"), information()})));
    }
    // The first argument is appended to the PROGRAMINFO lines, so a case can add a key such as
    // UNINSTALLSUPPORT:0. The second argument holds whole sections that come after it. These lines
    // end in "\n" alone, unlike the program's file.
    void writePatch(const QByteArray& more = {}, const QByteArray& sections = {}) {
        writeDescription("NAME:Tallyhour Patch\nVERSION:1\nTYPE:PATCH\nPATCHTHIS:Tallyhour 1.3\n"
                         "PATCHINFO:Fixes the report totals.\n" +
                             more,
                         sections);
    }
    // Returns "<missing>" when the file cannot be opened, so one comparison can tell an untouched
    // file from one that is gone.
    QByteArray informationNow() const {
        QFile file(information());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The smallest information file that ends with the END line. Tests compare it byte for byte,
    // so any change a run makes shows.
    static inline const QByteArray kInformation =
        "<PROGRAMINFO>\r\nNAME:Tallyhour\r\n</PROGRAMINFO>\r\n\r\n<UNINSTALLFILES>\r\n"
        "</UNINSTALLFILES>\r\n\r\n*****END OF UNINSTALL DEFINITION FILE FOR Tallyhour 1.3*****\r\n";
};

// What the window offers in each state, and how an unattended run ends in it.
TEST_F(PatchWindowTest, StatesOfTheWindowAndOfUnattendedRuns) {
    // The two trailing spaces are part of the expected text; the case's second sentence follows
    // them directly.
    const QString ready = QStringLiteral("Click 'Next' to apply this patch to Tallyhour 1.3.  ");
    // Each case sets whether the program and the patch are installed, adds extra PROGRAMINFO
    // lines, and gives the window texts expected in Normal mode and the exit code an unattended
    // run must end with.
    const struct {
        const char* name;
        bool patchedInstalled;
        bool patchInstalled;
        QByteArray more;
        QString heading;
        QString instruction;
        bool next;
        ExitCode unattended;
    } cases[] = {
        {"nothing to patch",
         false,
         false,
         {},
         QStringLiteral("Nothing found to update/patch."),
         {},
         false,
         ExitCode::NothingToPatch},
        {"already installed",
         true,
         true,
         {},
         QStringLiteral("This update patch appears to already be installed."),
         {},
         false,
         ExitCode::PatchAlreadyInstalled},
        {"removable",
         true,
         false,
         {},
         QStringLiteral("Description"),
         ready + QStringLiteral("This patch can be removed later if you so choose."),
         true,
         ExitCode::Success},
        {"not removable", true, false, "UNINSTALLSUPPORT:0\n", QStringLiteral("Description"),
         ready + QStringLiteral("Once applied, this patch cannot be removed."), true,
         ExitCode::Success},
    };
    // Every case runs in each UI mode, so the window states and the unattended endings are checked
    // against the same setup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const UiMode mode : {UiMode::Normal, UiMode::Passive, UiMode::Silent}) {
            SCOPED_TRACE(int(mode));
            // Clears the folder and both registry roots before each run, so a program or entry
            // from the last iteration cannot change this one's state.
            QDir(folder_.filePath(QStringLiteral("opt"))).removeRecursively();
            QDir().mkpath(folder_.filePath(QStringLiteral("opt")));
            for (const RegistryRoot root :
                 {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
                registry_.deleteKey(root, uninstallEntryKey(kPatched));
                registry_.deleteKey(root, uninstallEntryKey(kPatchTitle));
            }
            if (c.patchedInstalled)
                installPatched();
            if (c.patchInstalled)
                registry_.createKey(RegistryRoot::CurrentUser, uninstallEntryKey(kPatchTitle));
            writePatch(c.more);
            // Clears what the fake UI recorded, so the size check below sees this run's window
            // only.
            ui_ = {};
            session_.mode.ui = mode;
            // The session keeps the previous version it found between runs, so it is reset to make
            // each run look up the program again.
            session_.previousVersion.reset();

            const ExitCode code = runSetup(session_, setupSteps());
            // In Normal mode the fake closes the patch window without pressing Next. The run ends
            // Cancelled and the information file must be as installPatched left it, or missing
            // when nothing was installed.
            if (mode == UiMode::Normal) {
                EXPECT_EQ(code, ExitCode::Cancelled); // the fake closes the window
                ASSERT_EQ(ui_.patchTexts.size(), 1);
                const PatchFormTexts& texts = ui_.patchTexts[0];
                EXPECT_EQ(texts.caption, kPatchTitle);
                EXPECT_EQ(texts.heading, c.heading);
                EXPECT_EQ(texts.instruction, c.instruction);
                EXPECT_EQ(texts.description,
                          c.next ? QStringLiteral("Fixes the report totals.") : QString());
                EXPECT_EQ(texts.next, QStringLiteral("Next"));
                EXPECT_EQ(ui_.patchNextShown[0], c.next);
                EXPECT_EQ(informationNow(), c.patchedInstalled ? kInformation : "<missing>");
            } else {
                // Passive and Silent runs show no patch window and end with the case's unattended
                // code, for example NothingToPatch when no program matches.
                EXPECT_EQ(code, c.unattended);
                EXPECT_TRUE(ui_.patchTexts.isEmpty());
            }
        }
    }
}

// Next installs into the patched program's folder and ties the patch's uninstall to the
// program's; the patch's entry names both.
TEST_F(PatchWindowTest, NextInstallsIntoThePatchedFolder) {
    installPatched();
    writePatch();
    // Pressing Next from the window hook is what lets the install go on past the patch window.
    ui_.onPatchWindow = [](PatchForm& form) { form.next(); };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    EXPECT_TRUE(QFileInfo::exists(patchedFolder() + QStringLiteral("/app")));
    ASSERT_FALSE(ui_.notices.isEmpty());
    EXPECT_EQ(ui_.notices.last().text,
              QStringLiteral("The update patch was installed successfully."));
    ASSERT_FALSE(ui_.progress.isEmpty());
    // The first progress window is passive even though the run is in Normal mode.
    EXPECT_TRUE(ui_.progress[0].passive); // the InstallMSG window
    // The first patch gets Ostrelun1.dat as its information file. The program's file gains one
    // line that runs the shared uninstaller on it with /AUTO, and no other byte changes.
    EXPECT_EQ(informationNow(),
              withRunProgramLine(
                  kInformation,
                  commandLineText({patchedFolder() + QStringLiteral("/Uninstall-Tallyhour.exe"),
                                   patchedFolder() + QStringLiteral("/Ostrelun1.dat")})
                          .toUtf8() +
                      " /AUTO"));
    // untemp.dat is the working copy that replaces Ostrelun.dat; it must not stay behind after the
    // replace.
    EXPECT_FALSE(QFileInfo::exists(patchedFolder() + QStringLiteral("/untemp.dat")));
    // The patch's entry goes under LocalMachine for an administrator install and under CurrentUser
    // otherwise.
    EXPECT_EQ(registry_
                  .value(session_.system.admin.mode == InstallMode::Administrator
                             ? RegistryRoot::LocalMachine
                             : RegistryRoot::CurrentUser,
                         uninstallEntryKey(kPatchTitle), QStringLiteral("DisplayName"))
                  .value_or(RegistryValue())
                  .text,
              QStringLiteral("Tallyhour 1.3 - Update: Tallyhour Patch 1"));
}

// A patch that needs a restart: the success notice asks with its restart box, and the run ends
// with 3010 only while the restart is still pending.
TEST_F(PatchWindowTest, ARestartEndsThePendingRestart) {
    // Cases: the restart goes through, giving Success with one request; the system refuses it,
    // giving RestartRequired with one request; or "restart later" is checked, giving
    // RestartRequired and no request.
    const struct {
        const char* name;
        bool laterChecked;
        bool restartFails;
        ExitCode code;
        int requests;
    } cases[] = {
        {"restarted", false, false, ExitCode::Success, 1},
        {"restart refused by the system", false, true, ExitCode::RestartRequired, 1},
        {"restart later", true, false, ExitCode::RestartRequired, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder_.filePath(QStringLiteral("opt"))).removeRecursively();
        for (const RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
            registry_.deleteKey(root, uninstallEntryKey(kPatchTitle));
        installPatched();
        // REBOOT:1 makes the success notice offer its restart box.
        writePatch({}, "<MISCELLANEOUS>\nREBOOT:1\n</MISCELLANEOUS>\n");
        ui_ = {};
        ui_.onPatchWindow = [](PatchForm& form) { form.next(); };
        ui_.noticeAnswer.noRestartChecked = c.laterChecked;
        // Resets the fake's request count and its failure flag, so each case counts only its own
        // requests.
        restart_ = {};
        restart_.fails = c.restartFails;
        session_.previousVersion.reset();

        EXPECT_EQ(runSetup(session_, setupSteps()), c.code);
        ASSERT_FALSE(ui_.notices.isEmpty());
        EXPECT_TRUE(ui_.notices.last().boxes.noRestart);
        EXPECT_EQ(restart_.requests, c.requests);
    }
}

// Cancel clicked while the patch's end programs run, once its uninstall information exists: the
// patch is taken back and the run ends as cancelled, not as a success.
TEST_F(PatchWindowTest, ACancelDuringTheEndProgramsTakesThePatchBack) {
    installPatched();
    // The program listed in RUNPROGRAMS must be executable by its owner for the run to start it.
    const QString fixer = makeFile(QStringLiteral("fixer"));
    ASSERT_TRUE(QFile::setPermissions(fixer, QFile::permissions(fixer) | QFileDevice::ExeOwner));
    writeDescription("NAME:Tallyhour Patch\nVERSION:1\nTYPE:PATCH\nPATCHTHIS:Tallyhour 1.3",
                     "<RUNPROGRAMS>\n" + fixer.toUtf8() + "\n</RUNPROGRAMS>\n");
    FakeProgramRunner programs;
    // Requests cancel from inside the end program and still returns 0, so the cancel arrives after
    // the files and the uninstall information are in place.
    programs.actions[QStringLiteral("fixer")] = [this](const FakeProgramRunner::Call&) {
        session_.requestCancel();
        return 0;
    };
    session_.setPrograms(programs);
    ui_.onPatchWindow = [](PatchForm& form) { form.next(); };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    // Taking the patch back removes its copied file and leaves the program's information file
    // without the line.
    EXPECT_FALSE(QFileInfo::exists(patchedFolder() + QStringLiteral("/app")));
    EXPECT_EQ(informationNow(), kInformation);
}

// The line goes first in an existing RUNPROGRAMS part, and the tags are matched in any letter
// case. Without a part, a new part is added just before the END line, or at the very end when that
// line is missing. A last line without an ending first gets "\r\n". Other bytes are copied through
// unchanged.
TEST(PatchUninstallLine, GoesIntoTheRunProgramsPartAndNothingElseChanges) {
    const QByteArray end = "*****END OF UNINSTALL DEFINITION FILE FOR Tallyhour 1.3*****\r\n";
    const QByteArray files = "<UNINSTALLFILES>\r\n/opt/a\r\n</UNINSTALLFILES>\r\n\r\n";
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        // First: the program's uninstall takes the newest patch back first.
        {"part present", files + "<RUNPROGRAMS>\r\n/opt/x <NOWAIT>\r\n</RUNPROGRAMS>\r\n\r\n" + end,
         files + "<RUNPROGRAMS>\r\nLINE\r\n/opt/x <NOWAIT>\r\n</RUNPROGRAMS>\r\n\r\n" + end},
        {"part in other letter case", files + "<RunPrograms>\r\n</runprograms>\r\n" + end,
         files + "<RunPrograms>\r\nLINE\r\n</runprograms>\r\n" + end},
        {"part missing", files + end,
         files + "<RUNPROGRAMS>\r\nLINE\r\n</RUNPROGRAMS>\r\n\r\n" + end},
        {"end line missing", files, files + "<RUNPROGRAMS>\r\nLINE\r\n</RUNPROGRAMS>\r\n\r\n"},
        {"last line without its end", "<UNINSTALLFILES>\r\n</UNINSTALLFILES>",
         "<UNINSTALLFILES>\r\n</UNINSTALLFILES>\r\n<RUNPROGRAMS>\r\nLINE\r\n</"
         "RUNPROGRAMS>\r\n\r\n"},
        // 8-bit text other than ASCII passes through untouched.
        {"bytes kept", files + "\xE9\xFF\r\n" + end,
         files + "\xE9\xFF\r\n<RUNPROGRAMS>\r\nLINE\r\n</RUNPROGRAMS>\r\n\r\n" + end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRunProgramLine(c.before, "LINE"), c.after);
    }
}

// A patch's uninstall takes out exactly the lines that run it, however its path is written.
TEST(PatchUninstallLine, ComesOutAgainAndNothingElseChanges) {
    const QByteArray end = "*****END OF UNINSTALL DEFINITION FILE FOR Tallyhour 1.3*****\r\n";
    const QByteArray ours = "/opt/App/Uninstall /opt/App/Ostrelun1.dat /AUTO\r\n";
    const QByteArray newer = "/opt/App/Uninstall /opt/App/Ostrelun2.dat /AUTO\r\n";
    const QByteArray others = "/opt/App/Uninstall /opt/App/Ostrelun1.dat\r\n"
                              "/opt/App/Uninstall /opt/App/Ostrelun11.dat /AUTO\r\n"
                              "/opt/App/Uninstall Ostrelun1.dat /AUTO\r\n"
                              "/opt/App/cleanup <NOWAIT>\r\n";
    const QByteArray files = "<UNINSTALLFILES>\r\n" + ours + "</UNINSTALLFILES>\r\n\r\n";
    // Builds a RUNPROGRAMS part in the layout withRunProgramLine writes, blank line included.
    const auto part = [](const QByteArray& lines) {
        return "<RUNPROGRAMS>\r\n" + lines + "</RUNPROGRAMS>\r\n\r\n";
    };
    // Paths are compared after quotes and "./" are dropped, and /AUTO matches in any case. If the
    // removal empties a part, the whole part goes with it, but a part that was empty to begin with
    // stays.
    const struct {
        const char* name;
        QString patch;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"among other lines", QStringLiteral("/opt/App/Ostrelun1.dat"),
         files + part(newer + ours + others) + end, files + part(newer + others) + end},
        // The part the patch added goes with it; one that was empty stays.
        {"written twice", QStringLiteral("/opt/App/Ostrelun1.dat"), files + part(ours + ours) + end,
         files + end},
        {"empty part", QStringLiteral("/opt/App/Ostrelun1.dat"), part({}) + end, part({}) + end},
        {"quoted, other letter case", QStringLiteral("/opt/My App/Ostrelun1.dat"),
         "<RunPrograms>\r\n\"/opt/My App/Uninstall\" \"/opt/My App/Ostrelun1.dat\" /auto\r\n"
         "</runprograms>\r\n",
         ""},
        {"path not clean", QStringLiteral("/opt/App/Ostrelun1.dat"),
         part("/opt/App/Uninstall /opt/App/./Ostrelun1.dat /AUTO\r\n") + end, end},
        {"no part", QStringLiteral("/opt/App/Ostrelun1.dat"), files + end, files + end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withoutPatchLines(c.before, c.patch), c.after);
    }
}

// patchCodesToAdd gets the recorded codes, the SETINSTALLEDPATCH value and the IFEXIST value.
// Codes separated by commas that are already recorded, in any letter case, are skipped. An IFEXIST
// code is added only when every code after "<IF>" is recorded, and never when the line has no
// "<IF>".
TEST(InstalledPatchRecord, CodesToAdd) {
    const struct {
        const char* name;
        QStringList recorded;
        QString set;
        QString ifExist;
        QStringList added;
    } cases[] = {
        {"one code", {}, QStringLiteral("SP1"), {}, {QStringLiteral("SP1")}},
        {"several, one there already",
         {QStringLiteral("sp1")},
         QStringLiteral("SP1, SP2"),
         {},
         {QStringLiteral("SP2")}},
        {"condition met",
         {QStringLiteral("SP1"), QStringLiteral("SP2")},
         {},
         QStringLiteral("SP3 <IF> SP1,sp2"),
         {QStringLiteral("SP3")}},
        {"condition not met", {QStringLiteral("SP1")}, {}, QStringLiteral("SP3 <IF> SP1,SP2"), {}},
        // The reader hands the IFEXIST line to SETINSTALLEDPATCH too: it adds nothing there.
        {"IFEXIST line read as both keys",
         {},
         QStringLiteral("SP3 <IF> SP1"),
         QStringLiteral("SP3 <IF> SP1"),
         {}},
        {"no condition given", {}, {}, QStringLiteral("SP3"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(patchCodesToAdd(c.recorded, c.set, c.ifExist), c.added);
    }
}

// An unattended upgrade whose blocking program cannot be ended stops before it installs: the
// program folder it made for the install goes again.
class UnendedProgramTest : public SetupRunTest {
protected:
    // The old folder holds the program the fake process runs from; the new folder is where the
    // upgrade would install.
    QString oldFolder() const { return folder_.filePath(QStringLiteral("old/App")); }
    QString newFolder() const { return folder_.filePath(QStringLiteral("opt/New/App")); }
};

// Builds a fake proc folder. One entry's exe link points at the old program and its stat line
// names it, so the process table reports a running program that can never be ended.
TEST_F(UnendedProgramTest, ExitSevenRemovesTheFoldersTheRunMade) {
    // Beyond any pid_max: no process of that number exists, yet the table keeps showing it.
    const QString process = folder_.filePath(QStringLiteral("proc/99999999"));
    ASSERT_TRUE(QDir().mkpath(process));
    ASSERT_TRUE(
        QFile::link(oldFolder() + QStringLiteral("/app"), process + QStringLiteral("/exe")));
    QFile stat(process + QStringLiteral("/stat"));
    ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
    stat.write("99999999 (app) S 1 0 0\n");
    stat.close();
    session_.setProcesses(ProcessTable(folder_.filePath(QStringLiteral("proc"))));

    // The startup steps run first so the session reads this APPWITHUPGRADE description before the
    // install begins.
    writeDescription("NAME:Tallyhour\nVERSION:1.3\nTYPE:APPWITHUPGRADE\n");
    ASSERT_EQ(runSetup(session_, startupSteps()), ExitCode::Success);
    // Points the previous version at the old folder, which ties the blocking process to the
    // program being upgraded.
    session_.previousVersion = PreviousVersion{QStringLiteral("Tallyhour 1.2"),
                                               RegistryRoot::CurrentUser,
                                               oldFolder(),
                                               QStringLiteral("Uninstall"),
                                               oldFolder() + QStringLiteral("/Ostrelun.dat"),
                                               {}};
    // Unattended, so the blocked program leads to a stop instead of a question to the user.
    makeSilent();
    ASSERT_TRUE(QDir().mkpath(newFolder()));
    session_.program.path = newFolder();
    // Both the new folder and its parent opt/New were made by this run, so both must go; opt
    // existed before the run and must stay.
    session_.program.createdFolders = {newFolder(), QFileInfo(newFolder()).path()};
    session_.program.made = true;
    InstallLog log(clock_);
    InstallRecord record;
    // runInstall reports the stop by throwing InstallerStop, so returning normally counts as a
    // failure here.
    try {
        runInstall(session_, log, record);
        ADD_FAILURE() << "the install went on";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::ProgramsNotClosed);
    }
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath(QStringLiteral("opt/New"))));
    EXPECT_TRUE(QFileInfo::exists(folder_.filePath(QStringLiteral("opt"))));
}

} // namespace
