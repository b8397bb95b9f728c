#pragma once

#include "platform/error.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// A unit could not be written, removed or handed to systemd.
TALLYHOUR_ERROR_CLASS(SystemdError);

// Whether systemd manages this system: the folder /run/systemd/system exists (under the root
// prefix, see system_root.h), the test systemd itself documents for sd_booted().
bool systemdRuns();

// Where unit files of ours go: the system's <root>/etc/systemd/system, or the user's
// $XDG_CONFIG_HOME/systemd/user (~/.config/systemd/user; empty without a home).
QString systemUnitFolder();
QString userUnitFolder(const QProcessEnvironment& environment);

// The unit files of one systemd manager - the system's, or a user's - and the systemctl calls
// that make it take them up. Tests give a folder of their own and a fake systemctl, so that
// nothing reaches the real systemd.
class SystemdUnits {
public:
    // Runs systemctl with the arguments, waits, and gives its exit code; none when it could not
    // run.
    using Systemctl = std::function<std::optional<int>(const QStringList& arguments)>;

    // For a user's manager, `user` names that user when it is not the one running (an elevated
    // install acting for her); empty for the caller's own manager.
    SystemdUnits(QString unitFolder, bool userManager, QString user, Systemctl systemctl);

    // The real systemctl.
    static Systemctl systemctl();

    // Root writing a user's units gives her the files and the folders it makes, so that they
    // stay hers to change.
    void setOwner(unsigned uid, unsigned gid) { owner_ = {uid, gid}; }

    // Whether "<name>.service" or "<name>.timer" is in the folder.
    bool has(const QString& name) const;
    // Writes "<name>.service" and "<name>.timer" (atomically, replacing older ones), reloads the
    // manager and enables and starts the timer.
    void install(const QString& name, const QString& service, const QString& timer);
    // Stops and disables the timer, removes both files and reloads the manager; false when there
    // was no such task.
    bool remove(const QString& name);
    // Starts the service once now, without waiting for it to end.
    void start(const QString& name);

private:
    void call(const QStringList& arguments);
    void makeFolder();
    void handOver(const QString& path) const;

    QString folder_;
    bool userManager_;
    QString user_;
    Systemctl systemctl_;
    std::optional<std::pair<unsigned, unsigned>> owner_;
};
