#include "setup/uninstaller/uninstall_run.h"

#include "platform/clock.h"
#include "platform/durable_copy.h"
#include "platform/file_owner.h"
#include "platform/identity.h"
#include "platform/logged_on_user.h"
#include "platform/named_lock.h"
#include "platform/registry_store.h"
#include "platform/system_root.h"
#include "setup/engine/file_type_cleanup.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/hive_folders.h"
#include "setup/engine/install_log.h"
#include "setup/engine/installer_ui.h"
#include "setup/engine/patch_uninstall_link.h"
#include "setup/engine/registry_statements.h"
#include "setup/engine/rights_changes.h"
#include "setup/engine/rights_policy.h"
#include "setup/engine/scheduled_tasks.h"
#include "setup/engine/section_parsers.h"
#include "setup/engine/security_permissions.h"
#include "setup/engine/setup_description.h"
#include "setup/engine/shell_folders.h"
#include "setup/engine/string_table.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/uninstall_information.h"
#include "setup/uninstaller/newer_patches.h"
#include "setup/uninstaller/uninstall_plan.h"
#include "setup/uninstaller/uninstaller_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kNoticeTitleRow = 22;
constexpr int kOkRow = 23;
constexpr int kYesRow = 18;
constexpr int kNoRow = 19;

// The notices and the question of one run, in the language the install used.
class UninstallMessages {
public:
    UninstallMessages(const UninstallRequest& request, const UninstallContext& context)
        : request_(request), context_(context) {}

    void setLanguage(int base) { language_ = base; }
    void setTitle(const QString& title) { title_ = title; }
    QString text(UninstallText text) const { return uninstallText(language_, text); }

    void tell(const QString& text) const {
        if (request_.noShow || context_.ui == nullptr) {
            QTextStream(stderr) << text << Qt::endl;
            return;
        }
        NoticeContent notice;
        notice.title =
            title_.isEmpty() ? context_.strings.text(language_, kNoticeTitleRow) : title_;
        notice.text = text;
        notice.silentText = text;
        notice.okText = context_.strings.text(language_, kOkRow);
        context_.ui->showNotice(notice);
    }
    // Without windows the question takes Yes: the person at the command line asked for it.
    bool ask(const QString& text) const {
        if (request_.noShow || context_.ui == nullptr)
            return true;
        return context_.ui->ask({QuestionKind::InstallQuestion, title_, text,
                                 context_.strings.text(language_, kYesRow),
                                 context_.strings.text(language_, kNoRow), true});
    }

private:
    const UninstallRequest& request_;
    const UninstallContext& context_;
    int language_ = 100;
    QString title_;
};

bool isThisProgram(const QString& path) {
    const QString program = QFileInfo(path).canonicalFilePath();
    return !program.isEmpty() &&
           program == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

UninstallInformation readInformation(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw UninstallInformationError("cannot read " + path.toStdString());
    return parseUninstallInformation(file.readAll());
}

// A waited program that is this uninstaller (a patch's uninstall, run through the line the patch
// put into the patched program's information) takes this run's lock over instead of waiting for
// this run to end. No other program gets it: one that left a child running would keep the lock
// held after this run, and every later uninstall and upgrade would wait for it in vain.
// Returns the lines of such uninstalls that failed: what they should have removed is still
// there. Other programs are the install's own business; how they end changes nothing.
QStringList runPrograms(const QStringList& lines, const QString& programFolder,
                        const NamedLock& lock) {
    QStringList failed;
    for (QString line : lines) {
        const bool noWait = line.trimmed().endsWith(QLatin1String("<NOWAIT>"), Qt::CaseInsensitive);
        if (noWait)
            line = line.trimmed().chopped(8);
        QStringList arguments = QProcess::splitCommand(line);
        if (arguments.isEmpty())
            continue;
        const QString program = arguments.takeFirst();
        if (noWait) {
            QProcess::startDetached(program, arguments, programFolder);
            continue;
        }
        QProcess process;
        process.setWorkingDirectory(programFolder);
        const bool uninstall = isThisProgram(QDir(programFolder).absoluteFilePath(program));
        if (uninstall)
            lock.handTo(process);
        process.start(program, arguments);
        const bool ended = process.waitForStarted() && process.waitForFinished(-1);
        if (uninstall &&
            (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
            failed << line.trimmed();
    }
    return failed;
}

void applyRegistry(const QStringList& lines, RegistryStore& store, const QString& programFolder) {
    const SystemClock clock;
    InstallLog unopened(clock); // the uninstaller keeps no log; failures change nothing
    const TokenFolders folders{programFolder,  windowsFolder(),
                               systemFolder(), currentUserName(),
                               systemRoot(),   QProcessEnvironment::systemEnvironment(),
                               &store};
    applyRegistryStatements(parseRegistryStatements(lines), store, folders, QString(), unopened);
}

// The uninstall task blocks, on the systemd manager the install's tasks went to; failures are
// told.
void applyTasks(const UninstallInformation& information, const QProcessEnvironment& environment,
                const UninstallMessages& messages) {
    if (information.tasks.isEmpty())
        return;
    const bool administrator = information.installMode == 1;
    std::optional<SystemdUnits> units = taskUnits(
        administrator, environment, administrator ? std::nullopt : loggedOnUser(environment));
    QStringList failed;
    for (const QString& line : applyUninstallTasks(
             information.tasks,
             {administrator, information.loggedOnUser, fileSafeName(information.name)},
             units ? &*units : nullptr)) {
        if (line.startsWith(QLatin1String("ERROR:")))
            failed << line;
    }
    if (!failed.isEmpty())
        messages.tell(failed.join(QLatin1Char('\n')));
}

// The user rights the install changed go back as they were; what cannot is told.
void restoreRights(const QStringList& lines, RegistryStore& store,
                   const UninstallMessages& messages) {
    RightsPolicy policy(store);
    const QStringList failed = reverseRecordedRights(lines, policy);
    if (!failed.isEmpty())
        messages.tell(QStringLiteral("These user rights could not be restored:\n") +
                      failed.join(QLatin1Char('\n')));
}

// The "ACLCUSTOMLINE:" lines in order; what fails is told.
void restorePermissions(const QStringList& lines, const UninstallMessages& messages) {
    const QStringList failed = applyPermissionLines(lines);
    if (!failed.isEmpty())
        messages.tell(QStringLiteral("These permissions could not be set:\n") +
                      failed.join(QLatin1Char('\n')));
}

// The install's own entry, unless another install of the same title has taken it over since.
void removeOwnEntry(const UninstallInformation& information, const UninstallPlan& plan,
                    RegistryStore& store) {
    ProgramInfo program;
    program.version = information.version;
    const QString key = uninstallEntryKey(information.name + program.displayVersion());
    const RegistryRoot root =
        information.installMode == 1 ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
    const std::optional<RegistryValue> command =
        store.value(root, key, QStringLiteral("UninstallString"));
    if (!command)
        return;
    const QStringList parts = QProcess::splitCommand(command->text);
    if (parts.size() >= 2 && QFileInfo(parts[1]).absoluteFilePath() == plan.informationFile)
        store.deleteKey(root, key);
}

// Deletes the listed files and puts the replaced ones back, and the hives the uninstall emptied
// in folders the install made; the paths that failed.
QStringList changeFiles(const UninstallPlan& plan, const QProcessEnvironment& environment,
                        const RegistryStore& registry) {
    QStringList failed;
    for (const QString& file : plan.files) {
        if (!QFileInfo(file).isSymLink() && !QFileInfo::exists(file))
            continue;
        if (!plan.allows(file) || !QFile::remove(file))
            failed << file;
    }
    for (const QString& problem :
         cleanUpFileTypes(plan.files, plan.folders, environment, loggedOnUser(environment)))
        QTextStream(stderr) << "Not rebuilt: " << problem << Qt::endl;
    for (const FileBackup& backup : plan.restores) {
        // The backups lie in the program folder, which may be on another file system.
        if (!moveFileDurably(backup.copy, backup.original))
            failed << backup.original;
    }
    // A backup that could not go back stays, with its index.
    for (const QString& folder : failed.isEmpty() ? plan.backupFolders : QStringList()) {
        QFile::remove(folder + QStringLiteral("/ovindex.dat"));
        QDir().rmdir(folder);
    }
    QFile::remove(plan.informationFile);
    deleteEmptiedHives(registry.paths(), plan.folders);
    // A folder that still holds something (the user's own files) stays.
    for (const QString& folder : plan.folders)
        QDir().rmdir(folder);
    return failed;
}

} // namespace

std::optional<UninstallRequest> uninstallRequest(const QStringList& arguments) {
    UninstallRequest request;
    for (const QString& argument : arguments) {
        const QString upper = argument.toUpper();
        if (upper == QLatin1String("/AUTO"))
            request.automatic = true;
        else if (upper == QLatin1String("/NS"))
            request.noShow = true;
        else if (upper == QLatin1String("/NR"))
            request.keepRegistry = true;
        else if (request.informationFile.isEmpty() && !argument.isEmpty())
            request.informationFile = argument;
        else
            return std::nullopt;
    }
    if (request.informationFile.isEmpty())
        return std::nullopt;
    return request;
}

UninstallOutcome runUninstall(const UninstallRequest& request, UninstallContext& context) {
    UninstallMessages messages(request, context);
    NamedLock lock(QStringLiteral("OSTRELUNINSTALL"));
    if (!lock.lock(context.lockTimeoutMs)) {
        messages.tell(messages.text(UninstallText::AnotherRunning));
        return {UninstallExit::AnotherRunning, {}};
    }
    // Run as root, the file decides what root deletes, runs and changes: another user who could
    // change it could make root do anything.
    if (context.elevated) {
        if (const QString open = changeableByOthers(request.informationFile); !open.isEmpty()) {
            messages.tell(messages.text(UninstallText::Refused).arg(request.informationFile) +
                          QLatin1Char('\n') + open +
                          QStringLiteral(" can be changed by other users."));
            return {UninstallExit::Refused, {}};
        }
    }
    UninstallInformation information;
    try {
        information = readInformation(request.informationFile);
    } catch (const Error& error) {
        messages.tell(
            messages.text(UninstallText::Unreadable).arg(QString::fromUtf8(error.what())));
        return {UninstallExit::InformationUnreadable, {}};
    }
    ProgramInfo program;
    program.version = information.version;
    const QString title = information.name + program.displayVersion();
    messages.setLanguage(information.language);
    messages.setTitle(title);
    if (information.administratorRequired && !context.elevated) {
        messages.tell(messages.text(UninstallText::AdministratorOnly).arg(title));
        return {UninstallExit::AdministratorRequired, {}};
    }

    UninstallPlan plan;
    try {
        plan = planUninstall(information, request.informationFile, context.environment);
    } catch (const UnsafeUninstallError& error) {
        messages.tell(messages.text(UninstallText::Refused).arg(request.informationFile) +
                      QLatin1Char('\n') + QString::fromStdString(error.what()));
        return {UninstallExit::Refused, {}};
    }
    if (!request.automatic && !messages.ask(messages.text(UninstallText::Question).arg(title)))
        return {UninstallExit::Declined, {}};

    const bool patch = information.isPatch();
    QStringList failed = runPrograms(information.runPrograms, plan.programFolder, lock);
    applyTasks(information, context.environment, messages);
    restoreRights(information.changedRights, context.registry, messages);
    restorePermissions(information.permissionLines, messages);
    try {
        if (!request.keepRegistry)
            applyRegistry(information.registry, context.registry, plan.programFolder);
        removeOwnEntry(information, plan, context.registry);
    } catch (const Error& error) {
        messages.tell(
            messages.text(UninstallText::RegistryUnchanged).arg(QString::fromUtf8(error.what())));
    }
    if (patch)
        failed << handOverToNewerPatches(plan, newerPatches(plan.informationFile));
    failed << changeFiles(plan, context.environment, context.registry);
    // Also when run through that very line: the program's uninstaller has read its file already.
    if (patch)
        failed << takeOutPatchLines(plan.informationFile);
    if (!failed.isEmpty()) {
        messages.tell(messages.text(UninstallText::PartlyRemoved) + QLatin1Char('\n') +
                      failed.join(QLatin1Char('\n')));
        return {UninstallExit::PartlyRemoved, information.openUrlUninstall};
    }
    if (!request.automatic)
        messages.tell(messages.text(UninstallText::Removed).arg(title));
    return {UninstallExit::Removed, information.openUrlUninstall};
}
