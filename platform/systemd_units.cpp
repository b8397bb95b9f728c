/*
 * Finds the systemd unit folders under the root prefix and manages one pair of <name>.service and
 * <name>.timer files in a folder. SystemdUnits writes or deletes the files, hands them and any
 * folders it made to the owner set by setOwner(), then runs systemctl through the injected
 * function, with --user and, for another user, a --machine argument. Each failing step throws
 * SystemdError, so a half-done install or removal surfaces as an exception.
 */
#include "platform/systemd_units.h"

#include "platform/atomic_file.h"
#include "platform/system_root.h"
#include "platform/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

bool systemdRuns() {
    // The test is only whether that folder exists.
    return QFileInfo(underSystemRoot(QStringLiteral("/run/systemd/system"))).isDir();
}

QString systemUnitFolder() {
    return underSystemRoot(QStringLiteral("/etc/systemd/system"));
}

QString userUnitFolder(const QProcessEnvironment& environment) {
    const QString base =
        xdgBaseFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
    // An empty base gives an empty folder rather than "/systemd/user".
    return base.isEmpty() ? QString() : base + QStringLiteral("/systemd/user");
}

SystemdUnits::SystemdUnits(QString unitFolder, bool userManager, QString user, Systemctl systemctl)
    : folder_(std::move(unitFolder)), userManager_(userManager), user_(std::move(user)),
      systemctl_(std::move(systemctl)) {}

SystemdUnits::Systemctl SystemdUnits::systemctl() {
    return [](const QStringList& arguments) -> std::optional<int> {
        QProcess process;
        process.start(QStringLiteral("systemctl"), arguments);
        // A process that cannot start, runs past 60 seconds or crashes gives no exit code; only a
        // normal exit reports one.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return process.exitCode();
    };
}

void SystemdUnits::call(const QStringList& arguments) {
    QStringList full;
    // Example: a user manager for user u turns "daemon-reload" into "--user --machine=u@.host
    // daemon-reload"; the system manager gets the arguments alone.
    if (userManager_) {
        full << QStringLiteral("--user");
        if (!user_.isEmpty()) // the user's manager, from root's process
            full << QStringLiteral("--machine=") + user_ + QStringLiteral("@.host");
    }
    full << arguments;
    const std::optional<int> code = systemctl_(full);
    if (!code)
        throw SystemdError("systemctl could not be run");
    // The message carries the full command line and exit code.
    if (*code != 0)
        throw SystemdError("systemctl " + full.join(u' ').toStdString() + " ended with " +
                           std::to_string(*code));
}

void SystemdUnits::handOver(const QString& path) const {
    // Without setOwner() nothing changes; with it, the path gets its uid and gid.
    if (owner_ && ::chown(QFile::encodeName(path).constData(), owner_->first, owner_->second) != 0)
        throw SystemdError("cannot hand " + path.toStdString() + " to its user");
}

void SystemdUnits::makeFolder() {
    // Walks up from the unit folder collecting each level that does not yet exist, so only folders
    // this call creates are handed over. Example: with just ~/.config present,
    // ~/.config/systemd/user and ~/.config/systemd are collected.
    QStringList missing; // deepest first
    for (QString folder = folder_; !folder.isEmpty() && !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path())
        missing << folder;
    if (!QDir().mkpath(folder_))
        throw SystemdError("cannot make the folder " + folder_.toStdString());
    for (const QString& folder : std::as_const(missing))
        handOver(folder);
}

bool SystemdUnits::has(const QString& name) const {
    const QDir folder(folder_);
    return QFileInfo::exists(folder.filePath(name + QStringLiteral(".service"))) ||
           QFileInfo::exists(folder.filePath(name + QStringLiteral(".timer")));
}

void SystemdUnits::install(const QString& name, const QString& service, const QString& timer) {
    makeFolder();
    // The service is written before the timer, and each file is handed over right after it is
    // written.
    for (const auto& [suffix, text] : {std::pair{QStringLiteral(".service"), service},
                                       std::pair{QStringLiteral(".timer"), timer}}) {
        const QString file = QDir(folder_).filePath(name + suffix);
        writeFileAtomically(file, text.toUtf8());
        handOver(file);
    }
    // The reload comes first, so the manager knows the new files when enable --now enables and
    // starts the timer.
    call({QStringLiteral("daemon-reload")});
    call({QStringLiteral("enable"), QStringLiteral("--now"), name + QStringLiteral(".timer")});
}

bool SystemdUnits::remove(const QString& name) {
    const QString timer = QDir(folder_).filePath(name + QStringLiteral(".timer"));
    const QString service = QDir(folder_).filePath(name + QStringLiteral(".service"));
    // Neither file present: returns false without calling systemctl.
    if (!QFile::exists(timer) && !QFile::exists(service))
        return false;
    // The timer is stopped and disabled before its files go; a missing file is skipped, and a
    // failed removal throws before the reload.
    call({QStringLiteral("disable"), QStringLiteral("--now"), name + QStringLiteral(".timer")});
    for (const QString& file : {timer, service}) {
        if (QFile::exists(file) && !QFile::remove(file))
            throw SystemdError("cannot remove " + file.toStdString());
    }
    call({QStringLiteral("daemon-reload")});
    return true;
}

void SystemdUnits::start(const QString& name) {
    // --no-block returns once the start is queued.
    call(
        {QStringLiteral("start"), QStringLiteral("--no-block"), name + QStringLiteral(".service")});
}
