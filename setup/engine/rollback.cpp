#include "setup/engine/rollback.h"

#include "platform/durable_copy.h"

#include "setup/engine/file_type_cleanup.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/hive_folders.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/patch_uninstall_link.h"
#include "setup/engine/registry_statements.h"
#include "setup/engine/rights_changes.h"
#include "setup/engine/rights_policy.h"
#include "setup/engine/scheduled_tasks.h"
#include "setup/engine/section_parsers.h"
#include "setup/engine/security_permissions.h"
#include "setup/engine/upgrade_processing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// Puts the replaced files back from their backups, last first, and removes the backup folder's
// index and the folder once empty.
void restore(const QList<FileBackup>& backups, InstallLog& log) {
    if (backups.isEmpty())
        return;
    for (auto backup = backups.crbegin(); backup != backups.crend(); ++backup) {
        // The backups lie in the program folder, which may be on another file system.
        if (!moveFileDurably(backup->copy, backup->original))
            log.note(QStringLiteral("ERROR: could not restore ") + backup->original +
                     QStringLiteral(" from ") + backup->copy);
        else
            log.note(QStringLiteral("Restored ") + backup->original);
    }
    const QString folder = QFileInfo(backups.first().copy).path();
    QFile::remove(folder + QStringLiteral("/ovindex.dat"));
    QDir().rmdir(folder);
}

void noteFailures(const QString& what, const QStringList& failed, InstallLog& log) {
    for (const QString& failure : failed)
        log.note(QStringLiteral("ERROR: could not ") + what + QStringLiteral(": ") + failure);
}

} // namespace

void rollBack(const InstallSession& session, const InstallRecord& record, InstallLog& log) {
    unlinkPatchUninstall(record, log);
    // The system changes go back last made first, as the uninstaller would take them back.
    noteFailures(QStringLiteral("set permissions back"),
                 applyPermissionLines(record.permissionLines), log);
    for (const QString& line : deleteCreatedTasks(session, record.createdTasks))
        log.note(line);
    RightsPolicy policy(session.registry());
    noteFailures(QStringLiteral("take back the user right"),
                 reverseRecordedRights(record.changedRights, policy), log);
    // The uninstall entry goes with what it would uninstall.
    if (!record.uninstallRegistry.isEmpty())
        applyRegistryStatements(parseRegistryStatements(record.uninstallRegistry),
                                session.registry(), tokenFolders(session),
                                session.places.sourceFolder, log);
    // The copies go before the backups: a restored file lies where a copy was.
    for (auto file = record.installedFiles.crbegin(); file != record.installedFiles.crend();
         ++file) {
        if (QFile::exists(*file) && !QFile::remove(*file))
            log.note(QStringLiteral("ERROR: could not delete ") + *file);
    }
    noteFailures(QStringLiteral("take back the file types"),
                 cleanUpFileTypes(record.installedFiles, record.createdFolders,
                                  userEnvironment(session), session.system.admin.actingFor),
                 log);
    restore(record.systemFileBackups, log);
    restore(record.overwriteBackups, log);
    deleteEmptiedHives(session.registry().paths(), record.createdFolders);
    // A level lies deeper than every folder whose path is shorter.
    QStringList folders = record.createdFolders;
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(folders))
        QDir().rmdir(folder);
    // Last: the carried data may go where a copy of the install lay.
    putBackUpgradeData(record, log);
}
