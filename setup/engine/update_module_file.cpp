/*
 * Stages the internet update module in the temp folder and offers it as a copy entry for the
 * program folder. writeUpdateModuleCopy must run first: it writes "OstrelIU.exe" from the payload,
 * or from the module file beside the source, and only on success adds it to the session's
 * temporary files. updateModuleEntry offers the entry only when that path is listed, with the
 * target under the module's full name. Both do nothing when the description does not ask for the
 * module or the /PS switch is given.
 */
#include "setup/engine/update_module_file.h"

#include "platform/atomic_file.h"
#include "platform/whole_file.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/payload_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kModuleName = QStringLiteral("OstrelInternetUpdater.exe");

QString temporaryCopy(const InstallSession& session) {
    return QDir(session.places.tempFolder).filePath(QStringLiteral("OstrelIU.exe"));
}

bool installsModule(const InstallSession& session) {
    return session.description.misc.installIu && !session.mode.switches.has(u"/PS");
}

// The module from the payload, else from the source folder; nothing when neither has it.
std::optional<QByteArray> moduleProgram(const InstallSession& session, const QString& copy) {
    PayloadFile payload(session.places.programFile);
    if (payload.index().contains(payload_id::updateModule))
        return payload.readEntry(payload_id::updateModule);
    // Without a payload entry, any copy already at the temp path is deleted before the source
    // folder is tried, so an old file is never reused.
    QFile::remove(copy);
    const QString beside = QDir(session.places.sourceFolder).filePath(kModuleName);
    if (!QFileInfo(beside).isFile())
        return std::nullopt;
    return readWholeFile(beside);
}

} // namespace

void writeUpdateModuleCopy(InstallSession& session) {
    if (!installsModule(session))
        return;
    const QString copy = temporaryCopy(session);
    try {
        const std::optional<QByteArray> program = moduleProgram(session, copy);
        if (!program)
            return;
        writeProgramAtomically(copy, *program);
    } catch (const Error& error) {
        // A partial copy is removed and the path is not registered, so updateModuleEntry then
        // gives nothing.
        QFile::remove(copy);
        qCWarning(setupEngine).noquote()
            << "The update module cannot be prepared:" << QString::fromStdString(error.what());
        return;
    }
    session.files.temporary << copy;
}

std::optional<CopyEntry> updateModuleEntry(const InstallSession& session, InstallLog& log) {
    const QString copy = temporaryCopy(session);
    // The temporary-files check ties this to a successful writeUpdateModuleCopy.
    if (!installsModule(session) || !session.files.temporary.contains(copy))
        return std::nullopt;
    log.note(QStringLiteral("Internet Update Module was detected and has been added to be "
                            "installed"));
    return CopyEntry{copy, session.program.path + QLatin1Char('/') + kModuleName};
}
