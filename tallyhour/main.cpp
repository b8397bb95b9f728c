#include "platform/identity.h"
#include "platform/regional_format.h"
#include "platform/session_end.h"
#include "platform/version_info.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/main_window.h"
#include "tallyhour/windows/program_windows.h"
#include "tallyhour/windows/splash_screen.h"
#include "ui/message_box_prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSessionManager>
#include <QThread>

int main(int argc, char* argv[]) {
    // The desktop may end its session at any moment of the start; a signal that comes before
    // the session exists waits until it does.
    SessionEndSignals::catchEarly();

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // The task bar shows the window's own title on Linux desktops; a display name would be
    // appended to every window title, so the program's name is set as its application name.
    QApplication::setApplicationName(QStringLiteral("Tallyhour"));

    TSplashScreen splash;
    splash.show();
    app.processEvents();
    QThread::msleep(1500);

    SystemClock clock;
    MessageBoxPrompts prompts;
    const QString executable = currentExecutablePath();
    ProgramCore core(ProgramEnvironment{
        clock, prompts, QFileInfo(executable).absolutePath() + QLatin1Char('/'),
        RegionalFormat::fromEnvironment(), executable, currentUserName, isAdministrator});

    ProgramWindows windows;
    try {
        windows.create(core);
    } catch (const std::exception& error) {
        splash.hide();
        prompts.errorBox(QString::fromUtf8(error.what()));
        return 1;
    }
    splash.hide();

    Tmainfrm& mainfrm = *windows.mainfrm;
    if (const QScreen* screen = mainfrm.screen()) {
        mainfrm.move(screen->availableGeometry().center() - mainfrm.rect().center());
    }
    mainfrm.show();

    // A signal ends the desktop session for good. The session manager's commit-data request
    // comes for save points and for logouts the user may still cancel, so it only marks the
    // session unfinished; its real end reaches the main window as a quit request.
    SessionEndSignals endSignals;
    QObject::connect(&endSignals, &SessionEndSignals::sessionEnding, &mainfrm,
                     [&mainfrm](int) { mainfrm.sessionEnding(false); });
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &mainfrm,
        [&mainfrm](QSessionManager&) { mainfrm.sessionCheckpoint(); }, Qt::DirectConnection);
    return app.exec();
}
