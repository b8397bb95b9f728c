/*
 * Drives the setup program's real Qt windows through install runs and checks what they show and
 * how each run ends. Some tests run the whole setupSteps() over a session built by windowSession()
 * with a real WindowUi. Others build a session with startUp() and drive an InstallForm or
 * PatchForm directly through WizardWindow, ClassicWindow or PatchWindow. Modal windows that a
 * click opens are handled by whenShown(), whose polling timer keeps firing inside the modal loop.
 * CheckingWaiter turns each pause of the install into a check, so progress can be inspected while
 * the run is going.
 */
#include "setup/engine/install_form.h"
#include "setup/engine/install_start.h"
#include "setup/engine/patch_form.h"
#include "setup/engine/setup_steps.h"
#include "setup/windows/classic_window.h"
#include "setup/windows/patch_window.h"
#include "setup/windows/welcome_window.h"
#include "setup/windows/window_ui.h"
#include "setup/windows/wizard_window.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the action on the first visible window of the given name once it shows, and closes every
// window after a while so that a test never hangs on a modal window.
void whenShown(const QString& name, std::function<void(QWidget*)> action) {
    // The timer has no parent, because it must outlive the caller. It deletes itself with
    // deleteLater() once it finds a match.
    auto* poll = new QTimer;
    poll->setInterval(20);
    // The timer also fires inside the event loop of a modal exec(), so this check still runs while
    // the click that opened the window has not yet returned.
    QObject::connect(poll, &QTimer::timeout, [poll, name, action] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == name) {
                // Stopping before the action runs keeps a slow or modal action from being started
                // a second time by the next tick.
                poll->stop();
                poll->deleteLater();
                action(window);
                return;
            }
        }
    });
    poll->start();
    // This guard is never cancelled, so it closes every top-level window ten seconds after each
    // call, whether or not the action ran.
    QTimer::singleShot(10000, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    });
}

// Looks a child up by its object name. A missing child is a non-fatal failure that carries the
// name, and nullptr comes back, so callers that must go on use ASSERT_TRUE on the result.
template <typename T> T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs the check at each wait: the install's progress is in sight then.
class CheckingWaiter final : public Waiter {
public:
    // The check runs on the install's own thread at the moment it would pause, so whatever window
    // the install has up at that point can be read.
    explicit CheckingWaiter(std::function<void()> check) : check_(std::move(check)) {}
    // The requested duration is ignored: nothing sleeps, and the run goes on as soon as the check
    // returns.
    void wait(std::chrono::milliseconds) override { check_(); }

private:
    std::function<void()> check_;
};

// This is the same search as in whenShown(), but done once and immediately; it gives nullptr when
// no visible window has that name.
QWidget* visibleWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == name)
            return window;
    }
    return nullptr;
}

class InstallWindowsTest : public SetupRunTest {
protected:
    // The session as the start-up steps leave it, for a product with a licence text.
    void startUp(const QByteArray& more = {}) {
        // The `more` sections are appended to a description that has only a name and version, so
        // each test adds just the sections it exercises.
        writeDescription("NAME:Tallyhour\nVERSION:1.3", more);
        // The start-up steps must succeed before any form is built, because the forms read what
        // they left in session_.
        ASSERT_EQ(runSetup(session_, startupSteps()), ExitCode::Success);
        loadProgramPlace(session_);
    }
    // This is the folder the forms offer and the install uses when the user picks none:
    // "Tallyhour" and "1.3" from the description, under opt.
    QString defaultFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour 1.3")); }
    // A session over the real windows, with the test's machine, clock, launcher and waiter.
    std::unique_ptr<InstallSession> windowSession(WindowUi& windows, Waiter& waiter) {
        auto session = std::make_unique<InstallSession>(strings_, registry_, restart_,
                                                        session_.places, &windows);
        session->setHost(host_);
        session->setLauncher(launcher_);
        session->setClock(clock_);
        // Passing a CheckingWaiter here makes each pause of the install a moment where the test
        // can look at the windows.
        session->setWaiter(waiter);
        return session;
    }
};

TEST_F(InstallWindowsTest, PassiveRunShowsOnlyItsMessageWhileInstalling) {
    writeDescription("NAME:Tallyhour\nVERSION:1.3");
    WindowUi windows;
    QStringList shown;
    // Each wait with the message up adds two entries, title then label text. The expected list of
    // exactly two therefore means the message was visible at exactly one wait.
    CheckingWaiter waiter([&shown] {
        if (QWidget* message = visibleWindow(QStringLiteral("InstallMSG")))
            shown << message->windowTitle() << child<QLabel>(message, "lblInstallMsg")->text();
    });
    const std::unique_ptr<InstallSession> session = windowSession(windows, waiter);
    // Passive mode shows no wizard, so the run needs no clicks. The InstallMSG window is the only
    // thing on screen.
    session->mode = {UiMode::Passive, Switches(QStringLiteral("/PASSIVE"))};
    EXPECT_EQ(runSetup(*session, setupSteps()), ExitCode::Success);
    EXPECT_EQ(shown, QStringList({QStringLiteral("Tallyhour 1.3"),
                                  QStringLiteral("Installing Tallyhour 1.3.  Please wait...")}));
    // After the run returns, the message window must be gone, not just hidden behind another
    // window.
    EXPECT_EQ(visibleWindow(QStringLiteral("InstallMSG")), nullptr);
    EXPECT_TRUE(QFileInfo::exists(defaultFolder() + QStringLiteral("/app")));
}

TEST_F(InstallWindowsTest, WizardFillsItsProgressBarBeforeTheFinishState) {
    writeDescription("NAME:Tallyhour\nVERSION:1.3");
    WindowUi windows;
    int value = -1;
    int maximum = -1;
    // This check runs at every wait of the install, so value and maximum end up holding the bar as
    // it was at the last wait.
    CheckingWaiter waiter([&] {
        QWidget* wizard = visibleWindow(QStringLiteral("frmWizard1"));
        // Because this is inside a lambda, ASSERT_TRUE only leaves the check. The failure is still
        // recorded.
        ASSERT_TRUE(wizard);
        auto* bar = child<QProgressBar>(wizard, "ProgressBar1");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->isVisible());
        value = bar->value();
        maximum = bar->maximum();
        // OK once the finish state shows.
        QTimer::singleShot(0, wizard,
                           [wizard] { child<QPushButton>(wizard, "cmdFinish2")->click(); });
    });
    const std::unique_ptr<InstallSession> session = windowSession(windows, waiter);
    // The wizard opens on its first screen and waits. Clicking Next from the poller starts the
    // install, which then reaches the waiter above.
    whenShown(QStringLiteral("frmWizard1"),
              [](QWidget* wizard) { child<QPushButton>(wizard, "cmdGoNext2")->click(); });
    EXPECT_EQ(runSetup(*session, setupSteps()), ExitCode::Success);
    // Both are 1: the bar is full, at its maximum, by the last pause before the finish state.
    EXPECT_EQ(maximum, 1);
    EXPECT_EQ(value, 1);
}

TEST_F(InstallWindowsTest, WizardGoesForwardAndBackAndLocksNextUntilAgreement) {
    // The disclaimer adds the agreement screen between welcome and install. OPENPROGRAM makes the
    // finish state offer chkOpenProgram and gives the launcher something to start.
    startUp("<DISCLAIMER>\nUse at your own risk.\n</DISCLAIMER>\n<MISCELLANEOUS>\nOPENPROGRAM:"
            "<PROGRAMFOLDER>\\app\n</MISCELLANEOUS>\n");
    InstallForm form(session_);
    WizardWindow window(form);
    window.show();
    // The wizard's screens are the pages of its single QStackedWidget, so currentIndex shows which
    // step is up: 0 welcome, 1 agreement, 2 install.
    auto* screens = window.findChild<QStackedWidget*>();
    auto* next = child<QPushButton>(&window, "cmdGoNext2");
    auto* back = child<QPushButton>(&window, "cmdGoBack2");
    auto* agree = child<QRadioButton>(&window, "optAgree");
    auto* disagree = child<QRadioButton>(&window, "optDisagree");
    ASSERT_TRUE(screens && next && back && agree && disagree);

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tallyhour 1.3 Install"));
    EXPECT_EQ(child<QLabel>(&window, "lblTitle")->text(),
              QStringLiteral("Welcome to the install wizard for Tallyhour 1.3"));
    EXPECT_EQ(child<QLabel>(&window, "lblInstallPath")->text(), defaultFolder());
    EXPECT_EQ(child<QLabel>(&window, "lblReady")->text(),
              QStringLiteral("When you are ready to install, click the 'Next' button"));
    // Only chkPrograms shows by default. The start-menu and all-users boxes stay hidden unless the
    // GUI section turns them on, as in ShortcutBoxesAreTheChoices.
    EXPECT_FALSE(child<QCheckBox>(&window, "chkPrograms")->isHidden());
    EXPECT_TRUE(child<QCheckBox>(&window, "chkStartMenu")->isHidden());
    EXPECT_TRUE(child<QCheckBox>(&window, "chkAllUsers")->isHidden());
    EXPECT_TRUE(child<QPushButton>(&window, "cmdAbout")->isHidden());
    EXPECT_EQ(screens->currentIndex(), 0);
    EXPECT_TRUE(back->isHidden());

    next->click();
    EXPECT_EQ(screens->currentIndex(), 1);
    // The agreement screen starts on Disagree, so Next is locked until the user picks Agree.
    EXPECT_TRUE(disagree->isChecked());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(back->isHidden());
    agree->click();
    EXPECT_TRUE(next->isEnabled());
    disagree->click();
    EXPECT_FALSE(next->isEnabled());
    // Going back to the welcome screen unlocks Next again, because the lock applies only on the
    // agreement screen.
    back->click();
    EXPECT_EQ(screens->currentIndex(), 0);
    EXPECT_TRUE(next->isEnabled());

    next->click();
    agree->click();
    next->click();
    EXPECT_EQ(screens->currentIndex(), 2);
    // Next stays disabled on the install screen while the install runs on its own.
    EXPECT_FALSE(next->isEnabled());
    // The install runs once the install screen is on show; then the finish state shows, with OK
    // in place of Cancel.
    ASSERT_TRUE(support::waitUntil([&form] { return form.finished(); }, std::chrono::seconds(10)));
    auto* finish = child<QPushButton>(&window, "cmdFinish2");
    ASSERT_TRUE(finish);
    EXPECT_TRUE(finish->isVisible());
    EXPECT_EQ(finish->text(), QStringLiteral("OK"));
    EXPECT_FALSE(child<QPushButton>(&window, "cmdGoEnd2")->isVisible());
    EXPECT_FALSE(next->isVisible());
    EXPECT_EQ(child<QLabel>(&window, "lblFinishTitle")->text(),
              QStringLiteral("Tallyhour 1.3 has been successfully installed on your computer!"));
    auto* openProgram = child<QCheckBox>(&window, "chkOpenProgram");
    ASSERT_TRUE(openProgram);
    EXPECT_TRUE(openProgram->isVisible());
    // The open-program box starts checked, so the OK click below launches the program exactly
    // once.
    EXPECT_TRUE(openProgram->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&window, "chkReadme")->isVisible());
    finish->click();
    // Clicking OK ends the form with the install's success code and hides the window.
    ASSERT_TRUE(form.ended());
    EXPECT_EQ(form.end().code(), ExitCode::Success);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(launcher_.started.size(), 1);
    EXPECT_EQ(launcher_.started[0].program, defaultFolder() + QStringLiteral("/app"));
}

// A required restart: the restart text and its box instead of the program's box.
TEST_F(InstallWindowsTest, ClassicSuccessWindowRestartsUnlessPutOff) {
    // REBOOT:1 makes the success window show the restart text and the put-off box instead of the
    // program box. So even with OPENPROGRAM nothing is launched.
    startUp("<GUI>\nGUITYPE:CLASSIC\n</GUI>\n<MISCELLANEOUS>\nREBOOT:1\nOPENPROGRAM:"
            "<PROGRAMFOLDER>\\app\n</MISCELLANEOUS>\n");
    InstallForm form(session_);
    ClassicWindow window(form);
    window.show();
    QStringList shown;
    // The success window opens modally from inside the Command1 click, so it must be handled from
    // the poller. The click only returns after OK closes it.
    whenShown(QStringLiteral("InstSuccess"), [&shown](QWidget* success) {
        shown << success->windowTitle() << child<QLabel>(success, "lblInstallSuccess")->text()
              << child<QLabel>(success, "lblRestartTitle")->text();
        EXPECT_FALSE(child<QCheckBox>(success, "chkOpenProgram")->isVisible());
        auto* putOff = child<QCheckBox>(success, "chkRestartNo");
        EXPECT_TRUE(putOff->isVisible());
        // The put-off box starts unchecked, so OK goes ahead with the restart: restart_.requests
        // becomes 1.
        EXPECT_FALSE(putOff->isChecked());
        child<QPushButton>(success, "cmdOK")->click();
    });
    child<QPushButton>(&window, "Command1")->click();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("Install Successful"));
    EXPECT_EQ(shown[1],
              QStringLiteral("Tallyhour 1.3 has been successfully installed on your computer!"));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Your computer must be restarted")));
    ASSERT_TRUE(form.ended());
    EXPECT_EQ(form.end().code(), ExitCode::Success);
    EXPECT_EQ(restart_.requests, 1);
    EXPECT_TRUE(launcher_.started.isEmpty());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(InstallWindowsTest, ShortcutBoxesAreTheChoices) {
    // STARTMENUCHECKVISIBLE:1 and SHOWLINKCHANGEOPTION:1 reveal the start-menu and all-users
    // boxes. DESKTOPCHECKVALUE:0 starts the desktop box unchecked.
    startUp(
        "<GUI>\nSTARTMENUCHECKVISIBLE:1\nDESKTOPCHECKVALUE:0\nSHOWLINKCHANGEOPTION:1\n</GUI>\n");
    InstallForm form(session_);
    // The window is never shown. QAbstractButton::click() still toggles hidden boxes, and that is
    // enough to see that form.choices() follows them.
    WizardWindow window(form);
    auto* desktop = child<QCheckBox>(&window, "chkDesktop");
    auto* startMenu = child<QCheckBox>(&window, "chkStartMenu");
    auto* allUsers = child<QCheckBox>(&window, "chkAllUsers");
    ASSERT_TRUE(desktop && startMenu && allUsers);
    EXPECT_FALSE(startMenu->isHidden());
    EXPECT_FALSE(allUsers->isHidden());
    EXPECT_FALSE(desktop->isChecked());
    desktop->click();
    allUsers->click();
    EXPECT_TRUE(form.choices().desktop.checked);
    // One click leaves all-users unchecked, so it started checked.
    EXPECT_FALSE(form.choices().allUsers.checked);
}

// Cancel on the first screen of a real run: exit code 22, and no install log anywhere.
TEST_F(InstallWindowsTest, CancelOnTheFirstScreenEnds22WithoutALog) {
    writeDescription("NAME:Tallyhour\nVERSION:1.3");
    WindowUi windows;
    // This session has no launcher, clock or waiter from the test, because cancelling on the first
    // screen ends the run before any of them is used.
    InstallSession session(strings_, registry_, restart_, session_.places, &windows);
    session.setHost(host_);
    whenShown(QStringLiteral("frmWizard1"),
              [](QWidget* wizard) { child<QPushButton>(wizard, "cmdGoEnd2")->click(); });
    EXPECT_EQ(runSetup(session, setupSteps()), ExitCode::Cancelled);
    // The whole sandbox is searched recursively, case-insensitively, so a log under any folder and
    // in any letter case counts.
    QDirIterator entries(folder_.path(), QDirIterator::Subdirectories);
    while (entries.hasNext())
        EXPECT_FALSE(entries.next().contains(QStringLiteral("Install Log"), Qt::CaseInsensitive));
    // Cancelling before the install starts must not create the default folder either.
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
}

TEST_F(InstallWindowsTest, ClassicWindowShowsTheDisclaimerBeforeInstalling) {
    startUp("<GUI>\nGUITYPE:CLASSIC\n</GUI>\n<DISCLAIMER>\nUse at your own risk.\n</DISCLAIMER>\n");
    InstallForm form(session_);
    ASSERT_EQ(form.guiType(), GuiType::Classic);
    ClassicWindow window(form);
    window.show();
    // The classic window's title ends in "Setup Program", while the wizard's ends in "Install".
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tallyhour 1.3 Setup Program"));
    EXPECT_EQ(child<QLabel>(&window, "lblInstructions")->text(),
              QStringLiteral("Select the folder in which you wish to install this program.  When "
                             "you are ready, click the 'Install Now' button and Tallyhour 1.3 "
                             "will be installed."));
    auto* folder = child<QLineEdit>(&window, "Text1");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->text(), defaultFolder());

    QString disclaimerText;
    // Command1 opens the disclaimer modally, so it is read and cancelled from the poller. Cancel
    // ends the whole form with ExitCode::Cancelled.
    whenShown(QStringLiteral("Disclaimer"), [&disclaimerText](QWidget* disclaimer) {
        disclaimerText = child<QLabel>(disclaimer, "lblDisclaimer")->text();
        child<QPushButton>(disclaimer, "cmdCancel")->click();
    });
    child<QPushButton>(&window, "Command1")->click();
    // The description's text was written with "\n", but the disclaimer comes back ending in
    // "\r\n".
    EXPECT_EQ(disclaimerText, QStringLiteral("Use at your own risk.\r\n"));
    ASSERT_TRUE(form.ended());
    EXPECT_EQ(form.end().code(), ExitCode::Cancelled);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(InstallWindowsTest, ClassicInstallTakesTheTypedFolder) {
    startUp("<GUI>\nGUITYPE:CLASSIC\n</GUI>\n");
    InstallForm form(session_);
    ClassicWindow window(form);
    window.show();
    auto* folder = child<QLineEdit>(&window, "Text1");
    ASSERT_TRUE(folder);
    // selectAll() makes the typed text replace the default folder instead of being added to it.
    folder->selectAll();
    // Typed, as the user would: the window takes edits, not text set from outside.
    QKeyEvent typing(QEvent::KeyPress, 0, Qt::NoModifier, folder_.filePath(QStringLiteral("home")));
    QApplication::sendEvent(folder, &typing);
    // The typed folder does not exist yet, so the window asks whether to create it. answerYes lets
    // the install go on into it.
    ui_.answerYes = true;
    // Closing the success window ends the run as the install left it.
    whenShown(QStringLiteral("InstSuccess"), [](QWidget* success) { success->close(); });
    child<QPushButton>(&window, "Command1")->click();
    ASSERT_TRUE(form.ended());
    EXPECT_EQ(form.end().code(), ExitCode::Success);
    // The typed folder, not the default, becomes the program's path.
    EXPECT_EQ(session_.program.path, folder_.filePath(QStringLiteral("home")));
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(ui_.questions[0].text,
              QStringLiteral("The folder you selected does not exist.  Would you like to create "
                             "this folder and install to it?"));
}

// The install windows and the patch window answer the same hidden keys.
TEST_F(InstallWindowsTest, HiddenKeysKeepTheLogAndAnswerForRestorePoints) {
    startUp();
    InstallForm installForm(session_);
    PatchForm patchForm(session_);
    WizardWindow wizard(installForm);
    PatchWindow patch(patchForm);
    // Both windows go through the same steps. The static_cast gives the initializer list a single
    // element type.
    for (QDialog* window : {static_cast<QDialog*>(&wizard), static_cast<QDialog*>(&patch)}) {
        // The trace names the window in any failure below, so a key that works in only one window
        // shows which.
        SCOPED_TRACE(window->objectName().toStdString());
        // These are reset on each pass so the checks below see only what this window's keys did.
        session_.files.showLogAtEnd = false;
        ui_.notices.clear();
        window->show();
        // Alt+F12 sets the log to be kept and shown at the end.
        QKeyEvent altF12(QEvent::KeyPress, Qt::Key_F12, Qt::AltModifier);
        QApplication::sendEvent(window, &altF12);
        EXPECT_TRUE(session_.files.showLogAtEnd);
        QKeyEvent plainF11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        QApplication::sendEvent(window, &plainF11);
        QKeyEvent altF11(QEvent::KeyPress, Qt::Key_F11, Qt::AltModifier);
        QApplication::sendEvent(window, &altF11);
        // Between them, plain F11 and Alt+F11 leave exactly two notices. The last one says System
        // Restore is not supported here.
        ASSERT_EQ(ui_.notices.size(), 2);
        EXPECT_EQ(ui_.notices[0].title, QStringLiteral("Information"));
        EXPECT_EQ(ui_.notices[1].text,
                  QStringLiteral("This system does not support System Restore."));
        window->hide();
    }
    // None of the hidden keys ends either form.
    EXPECT_FALSE(installForm.ended());
    EXPECT_FALSE(patchForm.ended());
}

TEST(WelcomeWindowTest, FadesThenClosesByItself) {
    // The splash holds the top line, the product line and the point size of the product label.
    WelcomeSplash splash{QStringLiteral("Welcome to"), QStringLiteral("Tallyhour 1.3"), 16};
    WelcomeWindow window(splash);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              QStringLiteral("Welcome to"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1"))->font().pointSize(), 16);
    // This guard only matters if the window never closes itself. Then exec() returns Rejected and
    // the test fails instead of hanging.
    QTimer::singleShot(10000, &window, &QDialog::reject);
    // Accepted means the window closed itself after the fade, and the guard above never fired.
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(window.fade().finished());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(96, 158, 237));
}

} // namespace
