#include "platform/data_folder.h"
#include "platform/gui_platform.h"
#include "platform/identity.h"
#include "platform/locale_environment.h"
#include "platform/regional_format.h"
#include "platform/session_end.h"
#include "platform/single_instance.h"
#include "platform/version_info.h"
#include "tallyhour/commands/command_line.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/main_window.h"
#include "tallyhour/windows/program_windows.h"
#include "tallyhour/windows/splash_screen.h"
#include "ui/message_box_prompts.h"
#include "ui/open_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSessionManager>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <optional>

namespace {

// The signals that end the desktop session, delivered from the first moment of the program: one
// that comes before the session exists waits for it.
std::unique_ptr<SessionEndSignals> watchSessionEnd() {
    try {
        return std::make_unique<SessionEndSignals>();
    } catch (const std::exception& error) {
        // The program still counts; only a logout would not store the session.
        QTextStream(stderr) << "tallyhour: " << error.what() << Qt::endl;
        return nullptr;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // A command runs before anything touches the display, the single-instance lock or a file.
    {
        QStringList arguments;
        for (int i = 1; i < argc; ++i) {
            arguments.append(QString::fromLocal8Bit(argv[i]));
        }
        const QString executable = currentExecutablePath();
        const QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        QTextStream out(stdout);
        QTextStream err(stderr);
        out.setEncoding(QStringConverter::Utf8);
        const std::optional<int> status = runCommandLine(
            arguments, out, err,
            CommandEnvironment{.programFolder =
                                   QFileInfo(executable).absolutePath() + QLatin1Char('/'),
                               .executablePath = executable,
                               .variables = variables,
                               .format = RegionalFormat::fromEnvironment(),
                               .decimalPoint = decimalPointFromEnvironment(variables),
                               .now = QDateTime::currentDateTime()});
        if (status) {
            return *status;
        }
    }

    // The desktop may end its session at any moment, also before the event loop can deliver
    // signals; the handlers are in place from here on.
    try {
        SessionEndSignals::catchEarly();
    } catch (const std::exception& error) {
        QTextStream(stderr) << "tallyhour: " << error.what() << Qt::endl;
    }

    // Qt ends the process with a fatal error when it cannot connect to a display; say why
    // instead, and start Qt on the platform that connects.
    const GuiPlatform gui = findGuiPlatform(QProcessEnvironment::systemEnvironment());
    if (!gui.available()) {
        QTextStream(stderr) << "tallyhour: " << gui.problem << Qt::endl;
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", gui.qtPlatform);

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // The task bar shows the window's own title on Linux desktops; a display name would be
    // appended to every window title, so the program's name is set as its application name.
    QApplication::setApplicationName(QStringLiteral("Tallyhour"));
    const QString executable = currentExecutablePath();
    const QString programFolder = QFileInfo(executable).absolutePath() + QLatin1Char('/');
    const QString data = dataFolder(programFolder, QProcessEnvironment::systemEnvironment());

    // One running instance per data folder: two would each store the same session.
    SingleInstance instance(data);
    if (instance.anotherRuns()) {
        QTextStream(stderr) << "tallyhour: already running on " << data << "; its window is shown"
                            << Qt::endl;
        return 0;
    }

    SystemClock clock;
    MessageBoxPrompts prompts;
    ProgramCore core(ProgramEnvironment{
        .clock = clock,
        .prompts = prompts,
        .programFolder = programFolder,
        .dataFolder = data,
        .format = RegionalFormat::fromEnvironment(),
        .executablePath = executable,
        .userName = currentUserName,
        .isAdministrator = isAdministrator,
        .decimalPoint = decimalPointFromEnvironment(QProcessEnvironment::systemEnvironment())});
    ProgramWindows windows;
    bool endRequested = false;
    const std::unique_ptr<SessionEndSignals> endSignals = watchSessionEnd();
    if (endSignals) {
        // A signal ends the desktop session for good. Error boxes of the start run their own
        // event loops, so one may come while the windows are being made.
        QObject::connect(endSignals.get(), &SessionEndSignals::sessionEnding, &app,
                         [&windows, &endRequested](int) {
                             if (windows.mainfrm) {
                                 windows.mainfrm->sessionEnding();
                             } else {
                                 // The session is stored once the window exists.
                                 endRequested = true;
                                 closeOpenBox();
                             }
                         });
    }

    TSplashScreen splash;
    splash.show();
    app.processEvents();
    QThread::msleep(1500);

    try {
        windows.create(core);
    } catch (const std::exception& error) {
        splash.hide();
        prompts.errorBox(QString::fromUtf8(error.what()));
        if (!windows.mainfrm) {
            return 1;
        }
    }
    splash.hide();

    Tmainfrm& mainfrm = *windows.mainfrm;
    QObject::connect(&instance, &SingleInstance::raiseRequested, &mainfrm,
                     &Tmainfrm::restoreFromTray);
    if (endRequested) {
        mainfrm.sessionEnding();
    }
    if (!mainfrm.ending()) {
        if (const QScreen* screen = mainfrm.screen()) {
            mainfrm.move(screen->availableGeometry().center() - mainfrm.rect().center());
        }
        mainfrm.show();
    }
    // The session manager's commit-data request comes for save points and for logouts the user
    // may still cancel, so it only marks the session unfinished; the real end reaches the main
    // window as a quit request. Restoring the program at the next login is left to the autostart
    // entry: a second copy would count the same time twice.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &mainfrm,
        [&mainfrm](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
            mainfrm.sessionCheckpoint();
        },
        Qt::DirectConnection);
    return mainfrm.ending() ? 0 : app.exec();
}
