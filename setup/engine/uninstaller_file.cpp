/*
 * Names the uninstaller and stages its program in the temp folder as a copy entry for the program
 * folder. The bytes come from "OstrelUninstaller.exe" in the source folder when that file exists,
 * else from the setup program's payload. A patch that has a previous version takes that version's
 * uninstaller name, and without an uninstaller of its own it gets no entry. The staged copy joins
 * the session's temporary files only after it is written, and the entry is marked as the
 * uninstaller.
 */
#include "setup/engine/uninstaller_file.h"

#include "platform/atomic_file.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/payload_format.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Nothing when the package carries none.
std::optional<QByteArray> uninstallerProgram(InstallSession& session, InstallLog& log) {
    // The test copy wins even when the payload carries an uninstaller.
    const QString testCopy = session.places.sourceFolder + QStringLiteral("/OstrelUninstaller.exe");
    if (QFileInfo(testCopy).isFile()) {
        log.note(QStringLiteral("Uninstaller TEST mode - using OstrelUninstaller.exe in current "
                                "path instead of extracting from resource"));
        QFile file(testCopy);
        if (!file.open(QIODevice::ReadOnly))
            throw InOutError("cannot read " + testCopy.toStdString());
        return file.readAll();
    }
    PayloadFile payload(session.places.programFile);
    // A missing payload entry gives nothing; a read that fails throws instead.
    if (!payload.index().contains(payload_id::uninstaller))
        return std::nullopt;
    return payload.readEntry(payload_id::uninstaller);
}

} // namespace

QString uninstallerName(const SetupDescription& description) {
    return QStringLiteral("Uninstall-") + description.fileSafeName() + QStringLiteral(".exe");
}

QString installedUninstallerName(const InstallSession& session) {
    // A patch writes under the patched program's uninstaller name, so it lands on the same file.
    if (session.description.program.type == InstallType::Patch && session.previousVersion)
        return session.previousVersion->uninstaller;
    return uninstallerName(session.description);
}

std::optional<CopyEntry> uninstallerEntry(InstallSession& session, InstallLog& log) {
    const QString name = installedUninstallerName(session);
    const QString temporary = session.places.tempFolder + QStringLiteral("/S-") + name;
    try {
        const std::optional<QByteArray> program = uninstallerProgram(session, log);
        if (!program) {
            // A patch without one of its own keeps the patched program's, already in place.
            if (session.description.program.type == InstallType::Patch && session.previousVersion)
                return std::nullopt;
            throw PayloadError("the setup program carries no uninstaller");
        }
        writeProgramAtomically(temporary, *program);
    } catch (const Error& error) {
        log.note(QStringLiteral("ERROR: the uninstaller cannot be installed: ") +
                 QString::fromStdString(error.what()));
        return std::nullopt;
    }
    // Registered only after a successful write, so a failed run leaves nothing listed.
    session.files.temporary << temporary;
    CopyEntry entry{temporary, session.program.path + QLatin1Char('/') + name};
    entry.uninstaller = true;
    return entry;
}
