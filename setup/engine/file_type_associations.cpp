#include "setup/engine/file_type_associations.h"

#include "platform/atomic_file.h"
#include "platform/desktop_entry.h"
#include "platform/error.h"
#include "platform/file_owner.h"
#include "platform/mime_apps_list.h"
#include "platform/mime_database.h"
#include "setup/engine/file_copy.h"
#include "setup/engine/file_list.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

TALLYHOUR_ERROR_CLASS(AssociationError);

// The extension as written (".tly", "*.tly" or "tly") without its lead; empty when it holds
// anything but letters, digits and "_+-.", which a file-name pattern would read otherwise.
QString plainExtension(const QString& written) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+.-]+$"));
    QString extension = written.trimmed();
    while (extension.startsWith(QLatin1Char('*')) || extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return plain.match(extension).hasMatch() ? extension : QString();
}

// Lower case, with every character a MIME type or file name may not hold as "-".
QString token(const QString& text) {
    static const QRegularExpression other(QStringLiteral("[^a-z0-9.+-]"));
    return text.toLower().replace(other, QStringLiteral("-"));
}

QString makeFolder(const QString& folder, InstallRecord& record) {
    if (!createFolder(folder, record))
        throw AssociationError("cannot create the folder " + folder.toStdString());
    return folder;
}

// One association; the files written are recorded in `record`, and their paths added to `made`.
// False when it was skipped.
// A package or entry that exists and is not of this run is another install's: the association
// is skipped rather than take it over, and the uninstall of one remove the other's.
bool associate(const InstallSession& session, const FileTypeAssociation& association,
               const MimePlace& place, const TokenFolders& folders, InstallRecord& record,
               QStringList& made, InstallLog& log) {
    const QString extension = plainExtension(association.extension);
    if (extension.isEmpty())
        throw AssociationError("not a file extension: " + association.extension.toStdString());
    const QString product = token(session.description.fileSafeName());
    const QString name = product + QLatin1Char('-') + token(extension);
    const QString type = QStringLiteral("application/x-") + name;
    const QString desktopId = name + QStringLiteral(".desktop");
    const QString package =
        place.packagesFolder() + QLatin1Char('/') + name + QStringLiteral(".xml");
    const QString entryFile = place.applicationsFolder + QLatin1Char('/') + desktopId;
    for (const QString& file : {package, entryFile}) {
        const QFileInfo info(file);
        if ((info.exists() || info.isSymLink()) && !made.contains(file)) {
            log.note(QStringLiteral("File type association skipped: ") + file +
                     QStringLiteral(" exists already and was not made by this install"));
            return false;
        }
    }

    makeFolder(place.packagesFolder(), record);
    writeFileAtomically(package, mimePackageText(type,
                                                 session.product.name + QStringLiteral(" file (.") +
                                                     extension + QLatin1Char(')'),
                                                 extension));
    record.installedFiles << package;
    made << package;

    DesktopEntry entry;
    entry.name = session.product.name;
    entry.program = installPath(association.program, folders);
    // "file,index": a desktop takes the icon file alone.
    const QString icon = association.icon.section(QLatin1Char(','), 0, 0).trimmed();
    if (!icon.isEmpty())
        entry.icon = installPath(icon, folders);
    entry.mimeTypes = {type};
    entry.noDisplay = true;
    makeFolder(place.applicationsFolder, record);
    writeDesktopEntry(entryFile, entry);
    record.installedFiles << entryFile;
    made << entryFile;

    // Its folder is recorded, so that the uninstall can take it away with the list.
    makeFolder(QFileInfo(place.defaultsList).path(), record);
    setDefaultApplication(place.defaultsList, type, desktopId);
    log.note(QStringLiteral("File type associated: .") + extension + QStringLiteral(" as ") + type +
             QStringLiteral(" with ") + entry.program);
    return true;
}

} // namespace

void associateFileTypes(InstallSession& session, InstallRecord& record, InstallLog& log) {
    const QList<FileTypeAssociation>& associations = session.description.misc.fileTypes;
    if (associations.isEmpty())
        return;
    log.begin(QStringLiteral("processing file type associations"));
    const TokenFolders folders = tokenFolders(session);
    const MimePlace place = session.system.admin.mode == InstallMode::Administrator
                                ? systemMimePlace()
                                : userMimePlace(userEnvironment(session));
    bool associated = false;
    QStringList made;
    const qsizetype foldersBefore = record.createdFolders.size();
    for (const FileTypeAssociation& association : associations) {
        // Without undo, nothing of it is recorded: neither the uninstall nor a rollback touch it.
        InstallRecord kept;
        InstallRecord& written = association.noUninstall ? kept : record;
        try {
            if (place.mimeFolder.isEmpty())
                throw AssociationError("the user's data folder is not known");
            associated |= associate(session, association, place, folders, written, made, log);
        } catch (const Error& error) {
            log.note(QStringLiteral("File type association failed: ") +
                     QString::fromStdString(error.what()));
        }
    }
    if (associated) {
        if (!refreshMimeDatabase(place.mimeFolder))
            log.note(QStringLiteral("The MIME database could not be rebuilt: ") + place.mimeFolder);
        if (!refreshDesktopDatabase(place.applicationsFolder))
            log.note(QStringLiteral("The application entries' cache could not be rebuilt: ") +
                     place.applicationsFolder);
        // Root acting for the user at the desktop: what it wrote in her home stays hers.
        if (const std::optional<Account>& user = session.system.admin.actingFor) {
            QStringList written = record.createdFolders.mid(foldersBefore) + made;
            for (const QString& file :
                 QStringList{place.defaultsList,
                             place.applicationsFolder + QStringLiteral("/mimeinfo.cache")} +
                     mimeDatabaseFiles(place.mimeFolder))
                if (QFileInfo::exists(file))
                    written << file;
            if (!handOverInHome(written, *user))
                log.note(QStringLiteral("The file type files could not be given to ") + user->name);
        }
    }
    log.end(QStringLiteral("processing file type associations"));
}
