/*
 * Keeps the list of installed patch codes in a patched program's folder. installedPatchCodes reads
 * the list, and patchCodesToAdd works out which codes the two settings contribute.
 * recordInstalledPatch writes the recorded codes plus the new ones back atomically.
 * patchRecordToList decides whether the patch's uninstall information should list the file, and
 * otherPatchesInstalled looks for another patch's information file beside this one.
 */
#include "setup/engine/patch_record.h"

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/uninstall_information.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The marker is matched without letter case in both settings.
const QString kIf = QStringLiteral("<IF>");

// Splits on commas, trims each item and drops empty ones. Example: " SP1, ,sp2," gives SP1 and
// sp2.
QStringList codeList(const QString& text) {
    QStringList codes;
    for (const QString& code : text.split(QLatin1Char(','))) {
        if (!code.trimmed().isEmpty())
            codes << code.trimmed();
    }
    return codes;
}

// Skips codes already recorded or already added, both compared without letter case, so a code
// repeated in the settings is added once, in its first spelling.
void addNew(QStringList& added, const QStringList& recorded, const QStringList& codes) {
    for (const QString& code : codes) {
        if (!recorded.contains(code, Qt::CaseInsensitive) &&
            !added.contains(code, Qt::CaseInsensitive))
            added << code;
    }
}

} // namespace

QStringList installedPatchCodes(const QString& folder) {
    QFile file(patchRecordFile(folder));
    // A missing or unreadable file gives an empty list, read the same as no patches recorded.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList codes;
    // Lines are split on LF alone and then trimmed, which also drops a trailing CR, so CR LF files
    // give the same codes.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString code = QString::fromUtf8(line).trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

QStringList patchCodesToAdd(const QStringList& recorded, const QString& setInstalledPatch,
                            const QString& setInstalledPatchIfExist) {
    QStringList added;
    // A plain value that holds the marker is skipped, since the conditional line's value also
    // arrives here.
    if (!setInstalledPatch.contains(kIf, Qt::CaseInsensitive))
        addNew(added, recorded, codeList(setInstalledPatch));
    // Example: with SP1 recorded and "SP2 <IF> SP1", the required list is SP1, which is present,
    // so SP2 is added. With nothing recorded, only the plain setting's codes come back.
    const qsizetype condition = setInstalledPatchIfExist.indexOf(kIf, 0, Qt::CaseInsensitive);
    if (condition < 0)
        return added;
    // When nothing follows the marker, the required list is empty, the loop passes, and the codes
    // before it are added.
    const QStringList required = codeList(setInstalledPatchIfExist.mid(condition + kIf.size()));
    for (const QString& code : required) {
        if (!recorded.contains(code, Qt::CaseInsensitive))
            return added;
    }
    addNew(added, recorded, codeList(setInstalledPatchIfExist.left(condition)));
    return added;
}

QString patchRecordFile(const QString& folder) {
    return folder + QStringLiteral("/ostrelpatch.dat");
}

std::optional<QString> patchRecordToList(const InstallSession& session) {
    const Miscellaneous& misc = session.description.misc;
    const QString& folder = session.program.path;
    if (session.description.program.type != InstallType::Patch)
        return std::nullopt;
    const QString file = patchRecordFile(folder);
    // Checks against an empty recorded list, so any code the settings would add lists the file,
    // even when the file does not exist yet.
    if (!QFileInfo::exists(file) &&
        patchCodesToAdd({}, misc.setInstalledPatch, misc.setInstalledPatchIfExist).isEmpty())
        return std::nullopt;
    return file;
}

bool otherPatchesInstalled(const QString& patchInformation) {
    for (const QString& file : otherInformationFiles(patchInformation)) {
        QFile information(file);
        if (!information.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : information.readAll().split('\n')) {
            // Each line is trimmed and upper-cased first, so "type:patch" with surrounding spaces
            // or a CR also counts.
            if (line.trimmed().toUpper() == "TYPE:PATCH")
                return true;
        }
    }
    return false;
}

void recordInstalledPatch(const InstallSession& session, InstallLog& log) {
    const Miscellaneous& misc = session.description.misc;
    const QString& folder = session.program.path;
    const QStringList recorded = installedPatchCodes(folder);
    const QStringList added =
        patchCodesToAdd(recorded, misc.setInstalledPatch, misc.setInstalledPatchIfExist);
    // With nothing new, the file is neither rewritten nor created.
    if (added.isEmpty())
        return;
    QByteArray text;
    // Recorded codes come first in their old order, then the new ones; every code ends with LF.
    for (const QString& code : recorded + added)
        text += code.toUtf8() + '\n';
    // A write failure is only logged, and the function returns normally.
    try {
        writeFileAtomically(patchRecordFile(folder), text);
        log.note(QStringLiteral("Installed patch recorded: ") + added.join(QLatin1Char(',')));
    } catch (const Error& error) {
        log.note(QStringLiteral("ERROR: the installed patch could not be recorded: ") +
                 QString::fromStdString(error.what()));
    }
}
