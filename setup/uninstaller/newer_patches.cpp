/*
 * Finds the patches installed after this one and, before this patch's uninstall changes any files,
 * hands its restores and deletes over to the nearest newer patch that backed up the same file.
 * newerPatches reads the ordered patch list from another information file beside this one.
 * handOverToNewerPatches loads each newer patch's overwrite backup index once into NewerBackups.
 * It then rewrites plan.restores and plan.files, and writes an index back only when an entry
 * leaves it.
 */
#include "setup/uninstaller/newer_patches.h"

#include "platform/durable_copy.h"
#include "platform/error.h"
#include "platform/whole_file.h"
#include "setup/engine/backup_folders.h"
#include "setup/engine/patch_uninstall_link.h"
#include "setup/engine/uninstall_information.h"
#include "setup/uninstaller/uninstall_plan.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A newer patch's backups, read once, written back when one was taken out.
struct NewerBackups {
    QString folder;
    QList<FileBackup> backups;
};

// The nearest newer patch's backup of the file; -1 when none replaced it.
std::pair<NewerBackups*, qsizetype> newerBackupOf(QList<NewerBackups>& newer, const QString& file) {
    // Patches are searched in the order given, so with the nearest-first list from newerPatches
    // the first match is the nearest newer patch.
    for (NewerBackups& patch : newer) {
        for (qsizetype each = 0; each < patch.backups.size(); ++each) {
            if (patch.backups[each].original == file)
                return {&patch, each};
        }
    }
    return {nullptr, -1};
}

} // namespace

QStringList newerPatches(const QString& patchInformation) {
    const QString own = QFileInfo(patchInformation).canonicalFilePath();
    for (const QString& file : otherInformationFiles(patchInformation)) {
        QStringList linked;
        try {
            // A file that cannot be read or parsed is skipped, and the next information file is
            // tried.
            linked = linkedPatches(readWholeFile(file));
        } catch (const Error&) {
            continue;
        }
        const qsizetype at = linked.indexOf(own);
        if (at < 0)
            continue;
        QStringList nearestFirst;
        // Entries before this patch's own are newer, so walking back from at - 1 puts the nearest
        // first: linked [C, B, A] with own A gives [B, C].
        for (qsizetype each = at - 1; each >= 0; --each)
            nearestFirst << linked[each];
        return nearestFirst;
    }
    return {};
}

QStringList handOverToNewerPatches(UninstallPlan& plan, const QStringList& newer) {
    QList<NewerBackups> patches;
    for (const QString& patch : newer) {
        const QString folder = patchBackupFolders(patch).overwrite;
        patches.append({folder, backupIndex(folder)});
    }
    QStringList failed;
    QList<FileBackup> restores;
    for (const FileBackup& restore : std::as_const(plan.restores)) {
        auto [patch, at] = newerBackupOf(patches, restore.original);
        if (!patch) {
            restores << restore;
            continue;
        }
        // This patch's backup replaces the newer patch's copy of this patch's version, so the
        // newer patch's uninstall puts back the file as it was before this patch; the restore then
        // leaves the plan.
        if (moveFileDurably(restore.copy, patch->backups[at].copy))
            continue;
        failed << restore.original + QStringLiteral(": its backup cannot go to ") +
                      patch->backups[at].copy;
        restores << restore;
    }
    plan.restores = restores;
    QStringList files;
    for (const QString& file : std::as_const(plan.files)) {
        auto [patch, at] = newerBackupOf(patches, file);
        if (!patch) {
            files << file;
            continue;
        }
        QList<FileBackup> kept = patch->backups;
        const QString copy = kept.takeAt(at).copy;
        try {
            // The index is written before the in-memory list changes or the copy is removed, so a
            // failed write leaves both as they were and the file stays in the plan to delete.
            writeBackupIndex(patch->folder, kept);
            patch->backups = kept;
            QFile::remove(copy);
        } catch (const Error& error) {
            failed << file + QStringLiteral(": ") + QString::fromUtf8(error.what());
            files << file;
        }
    }
    plan.files = files;
    return failed;
}
