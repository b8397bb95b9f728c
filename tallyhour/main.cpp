#include "platform/identity.h"
#include "platform/regional_format.h"
#include "platform/session_end.h"
#include "platform/version_info.h"
#include "tallyhour/windows/main_window.h"
#include "tallyhour/windows/program_environment.h"
#include "tallyhour/windows/program_windows.h"
#include "tallyhour/windows/splash_screen.h"
#include "ui/message_box_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSessionManager>
#include <QThread>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    TSplashScreen splash;
    splash.show();
    app.processEvents();
    QThread::msleep(1500);

    SystemClock clock;
    MessageBoxPrompts prompts;
    const QString executable = currentExecutablePath();
    ProgramEnvironment environment{clock,
                                   prompts,
                                   QFileInfo(executable).absolutePath() + QLatin1Char('/'),
                                   RegionalFormat::fromEnvironment(),
                                   executable,
                                   currentUserName,
                                   isAdministrator};

    ProgramWindows windows;
    try {
        windows.create(environment);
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

    // The desktop session may end by a signal or by the session manager; either way the running
    // session is stored first, as early as the desktop tells us.
    SessionEndSignals endSignals;
    QObject::connect(&endSignals, &SessionEndSignals::sessionEnding, &mainfrm,
                     [&mainfrm](int) { mainfrm.sessionEnding(); });
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &mainfrm,
        [&mainfrm](QSessionManager&) { mainfrm.sessionEnding(); }, Qt::DirectConnection);
    return app.exec();
}
