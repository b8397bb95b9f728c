/*
 * Locates and maintains the freedesktop file-type data of one scope. MimePlace names the three
 * paths, mimePackageText builds a package source, and the refresh functions run the external tools
 * on a folder. The has, list and delete functions let a caller see whether generated data still
 * has sources and remove it when it has none. kDatabaseFiles is the one list of generated names
 * that listing and deleting share.
 */
#include "platform/mime_database.h"

#include "platform/system_root.h"
#include "platform/user_folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace {

// The files update-mime-database writes beside "packages/" and the media-type folders.
const char* const kDatabaseFiles[] = {"XMLnamespaces", "aliases",   "generic-icons", "globs",
                                      "globs2",        "icons",     "magic",         "mime.cache",
                                      "subclasses",    "treemagic", "types",         "version"};

// A tool that is not installed counts as success, so a system without it still works.
bool runTool(const QString& name, const QString& folder) {
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty()) {
        return true;
    }
    QProcess process;
    // Its notes about the search path are of no use here.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Started with an argument list, so no shell is involved. waitForFinished(-1) has no timeout
    // and returns false when the start itself failed, which also gives false.
    process.start(tool, {folder});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

MimePlace userMimePlace(const QProcessEnvironment& environment) {
    const QString data =
        xdgBaseFolder(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share"));
    const QString config =
        xdgBaseFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
    // Either base folder is empty when HOME is not absolute, and then all three paths are empty.
    if (data.isEmpty() || config.isEmpty()) {
        return {};
    }
    return {data + QStringLiteral("/mime"), data + QStringLiteral("/applications"),
            config + QStringLiteral("/mimeapps.list")};
}

MimePlace systemMimePlace() {
    return {underSystemRoot(QStringLiteral("/usr/local/share/mime")),
            underSystemRoot(QStringLiteral("/usr/local/share/applications")),
            underSystemRoot(QStringLiteral("/etc/xdg/mimeapps.list"))};
}

// For type "text/x-sample", comment "Sample file" and extension "sample", this writes one
// mime-type element with that comment and a glob of "*.sample".
QByteArray mimePackageText(const QString& type, const QString& comment, const QString& extension) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(
        QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeStartElement(QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), type);
    xml.writeTextElement(QStringLiteral("comment"), comment);
    // The empty element stays open for attributes until the next write, so the pattern attribute
    // lands on glob. The two writeEndElement calls then close mime-type and mime-info.
    xml.writeEmptyElement(QStringLiteral("glob"));
    xml.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + extension);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

bool refreshMimeDatabase(const QString& mimeFolder) {
    return runTool(QStringLiteral("update-mime-database"), mimeFolder);
}

bool refreshDesktopDatabase(const QString& applicationsFolder) {
    return runTool(QStringLiteral("update-desktop-database"), applicationsFolder);
}

bool hasMimePackages(const QString& mimeFolder) {
    return !QDir(mimeFolder + QStringLiteral("/packages"))
                .entryList({QStringLiteral("*.xml")}, QDir::Files)
                .isEmpty();
}

bool hasApplicationEntries(const QString& applicationsFolder) {
    QDirIterator entries(applicationsFolder, {QStringLiteral("*.desktop")}, QDir::Files,
                         QDirIterator::Subdirectories);
    // True as soon as one .desktop file exists at any depth.
    return entries.hasNext();
}

QStringList mimeDatabaseFiles(const QString& mimeFolder) {
    const QDir folder(mimeFolder);
    QStringList files;
    for (const char* name : kDatabaseFiles) {
        if (folder.exists(QLatin1String(name)))
            files << folder.filePath(QLatin1String(name));
    }
    // Each subfolder except "packages" counts as a media-type folder. Only the files directly
    // inside it are listed.
    for (const QString& media : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (media == QLatin1String("packages"))
            continue;
        files << folder.filePath(media);
        for (const QString& type : QDir(folder.filePath(media)).entryList(QDir::Files))
            files << folder.filePath(media + QLatin1Char('/') + type);
    }
    return files;
}

void deleteMimeDatabase(const QString& mimeFolder) {
    QDir folder(mimeFolder);
    for (const char* name : kDatabaseFiles) {
        // Names that do not exist make remove return false, which is ignored.
        folder.remove(QLatin1String(name));
    }
    for (const QString& media : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (media != QLatin1String("packages")) {
            // rmdir succeeds only on an empty folder, so a media-type folder that still holds
            // files stays.
            folder.rmdir(media);
        }
    }
}

void deleteDesktopDatabase(const QString& applicationsFolder) {
    // The result is ignored, so a missing cache is not an error.
    QFile::remove(applicationsFolder + QStringLiteral("/mimeinfo.cache"));
}
