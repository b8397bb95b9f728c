#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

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

// This desktop's launcher.
class SystemLauncher final : public DesktopLauncher {
public:
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override;
    bool open(const QUrl& target) override;
};
