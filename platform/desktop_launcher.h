#pragma once

#include "platform/logged_on_user.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Starts programs and opens files and web addresses the way the desktop does. An interface, so
// that a test sees what a run would start without starting anything.
class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // Starts the program detached, in the working folder, with the arguments as they are: no
    // shell sees them. False when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) = 0;
    // Opens the file or web address with the desktop's opener (xdg-open). False when there is
    // no opener or it could not be started.
    virtual bool open(const QUrl& target) = 0;
};

// How a program is started: as it is, or - from a root process started through sudo or pkexec
// for the user at the desktop - through runuser as her, with her environment, so that what root
// installed for her runs as her and keeps its files in her home, not in root's.
struct LaunchCommand {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};
LaunchCommand launchCommand(const QString& program, const QStringList& arguments,
                            const std::optional<Account>& user,
                            const QProcessEnvironment& environment);

// This desktop's launcher: starts and opens as the user at the desktop (loggedOnUser()).
class SystemLauncher final : public DesktopLauncher {
public:
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override;
    bool open(const QUrl& target) override;
};
