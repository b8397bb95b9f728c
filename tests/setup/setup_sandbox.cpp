/*
 * Builds a throwaway folder tree for running the built setup programs, and runs them there. The
 * constructor makes the subfolders under a QTemporaryDir and records whether every step worked.
 * path() resolves names inside that folder, and environment() points HOME, the XDG folders, TMPDIR
 * and TALLYHOUR_ROOT into it while dropping the display variables. buildPackage writes a
 * description into work/, runs the builder through run() and deletes the description again. run()
 * starts one process with a time limit and gathers its exit state and output, while write() and
 * read() move bytes to and from sandbox-relative files.
 */
#include "tests/setup/setup_sandbox.h"

#include "platform/logged_on_user.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace {

// Generous for a loaded machine; a run that takes longer hangs.
constexpr int kRunDeadlineMs = 60000;

} // namespace

SetupSandbox::SetupSandbox() {
    valid_ = dir_.isValid();
    // valid_ starts from the temporary folder's own state and each mkpath is ANDed in, so the
    // first failure sticks and short-circuits the remaining calls.
    for (const char* folder :
         {"root/tmp", "root/run", "home/.config", "state", "tmp", "source", "work"})
        valid_ = valid_ && QDir(dir_.path()).mkpath(QLatin1String(folder));
    // This comes after the fixed folders because for root it lies under root/ plus the account's
    // home, which the list above cannot name. For other users it is state/, which already exists,
    // so mkpath simply succeeds.
    valid_ = valid_ && QDir().mkpath(stateFolder());
}

QString SetupSandbox::path(const QString& relative) const {
    // QTemporaryDir::filePath joins the name onto the sandbox folder; it does not check that the
    // result exists.
    return dir_.filePath(relative);
}

QProcessEnvironment SetupSandbox::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these leaves a started program with no display to connect to.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XAUTHORITY"})
        environment.remove(QLatin1String(name));
    // Every place is an absolute path inside the sandbox, so a folder renamed here must also be
    // renamed in the constructor's list.
    environment.insert(QStringLiteral("TALLYHOUR_ROOT"), path(QStringLiteral("root")));
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    return environment;
}

QProcessEnvironment SetupSandbox::installEnvironment() const {
    QProcessEnvironment variables = environment();
    // environment() leaves XDG_DATA_HOME as the test's own, so only this variant redirects it; the
    // constructor does not create home/.local/share.
    variables.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/.local/share")));
    return variables;
}

RegistryHivePaths SetupSandbox::registryHives() const {
    // The machine and users hives lie under the system root and the user hive under home/.config,
    // the same places environment() hands to runs.
    return RegistryHivePaths{path(QStringLiteral("root/var/lib/tallyhour/registry/machine.reg")),
                             path(QStringLiteral("root/var/lib/tallyhour/registry/users.reg")),
                             path(QStringLiteral("home/.config/tallyhour/registry/user.reg"))};
}

QString SetupSandbox::stateFolder() const {
    // The choice follows the effective user of the test process itself, not of the programs it
    // starts.
    if (::geteuid() != 0)
        return path(QStringLiteral("state"));
    const std::optional<Account> root = accountById(0);
    // If root's home were /root, this gives root/root/.local/state. If the account lookup fails,
    // the home part is empty and the result is root/.local/state.
    return path(QStringLiteral("root")) + (root ? root->home : QString()) +
           QStringLiteral("/.local/state");
}

SetupSandbox::Run SetupSandbox::buildPackage(const QByteArray& description,
                                             bool withUninstaller) const {
    // write() fails silently, in which case the builder is handed a path to a file that is
    // missing.
    write(QStringLiteral("work/plain.dat"), description);
    QStringList arguments{QStringLiteral("--description"),
                          path(QStringLiteral("work/plain.dat")),
                          QStringLiteral("--stub"),
                          QStringLiteral(SETUP_PROGRAM),
                          QStringLiteral("--output"),
                          path(QStringLiteral("source/Setup")),
                          QStringLiteral("--permission-tool"),
                          QStringLiteral(PERMISSION_TOOL_PROGRAM)};
    // The uninstaller flag and its program are appended only on request, after the fixed
    // arguments.
    if (withUninstaller)
        arguments << QStringLiteral("--uninstaller") << QStringLiteral(UNINSTALLER_PROGRAM);
    // The builder runs with work/ as its working folder and the plain environment().
    const Run built =
        run(QStringLiteral(SETUP_BUILDER_PROGRAM), arguments, path(QStringLiteral("work")));
    // The description is removed whatever the builder's outcome, so the next build starts without
    // the old file.
    QFile::remove(path(QStringLiteral("work/plain.dat")));
    return built;
}

SetupSandbox::Run SetupSandbox::run(const QString& program, const QStringList& arguments,
                                    const QString& folder) const {
    // This overload uses environment(), not installEnvironment().
    return run(program, arguments, folder, environment());
}

SetupSandbox::Run SetupSandbox::run(const QString& program, const QStringList& arguments,
                                    const QString& folder,
                                    const QProcessEnvironment& environment) const {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    // finished is also false when the program could not be started, because waitForFinished then
    // returns false.
    result.finished = process.waitForFinished(kRunDeadlineMs);
    if (!result.finished) {
        // Killing and then waiting again lets the output be read and keeps the QProcess from being
        // destroyed while its child is still running.
        process.kill();
        process.waitForFinished(kRunDeadlineMs);
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    // exitCode stays -1 unless the program ended normally within the deadline.
    if (result.finished && !result.crashed)
        result.exitCode = process.exitCode();
    // Both streams are read only after the process has ended and are decoded with the local 8-bit
    // encoding.
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

void SetupSandbox::write(const QString& relative, const QByteArray& bytes) const {
    QFile file(path(relative));
    // If the file cannot be opened, for example because its folder is missing, nothing is written
    // and no error is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray SetupSandbox::read(const QString& relative) const {
    QFile file(path(relative));
    // The sentinel lets comparisons fail readably instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// This works on any folder, not only the sandbox's.
QString silentErrorLine(const QString& folder) {
    QFile file(QDir(folder).filePath(QStringLiteral("ostrelreturnerror.dat")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    // Only the first line is kept. readLine keeps the newline, which is chopped here, so for a
    // CRLF ending the \r stays in the result.
    QString line = QString::fromUtf8(file.readLine());
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line;
}
