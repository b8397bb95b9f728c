/*
 * Turns setup-description paths into absolute Linux paths, and one <INSTALL> line into CopyEntry
 * pairs of source and target files. installPath either replaces a leading program-folder token or
 * resolves every folder token, then turns backslashes into slashes, cleans the path and rejects
 * one that still holds "<" or is relative. copyEntries resolves the target, then returns a single
 * entry for a plain file. For a wildcard source it lists the matching files of the source folder,
 * and with recursion those of every subfolder, each mapped to the same relative place under the
 * target's folder.
 */
#include "setup/engine/file_list.h"

#include "setup/engine/folder_tokens.h"
#include "setup/engine/setup_description.h"

#include <QDir>
#include <QDirIterator>

namespace {

// Matched only at the start of a target, in any letter case.
const QString kProgramFolderToken = QStringLiteral("<PROGRAMFOLDER>");

// Takes its argument by value so that replace changes only the copy; "a\b/c" becomes "a/b/c".
QString linuxPath(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

QString installPath(const QString& target, const QString& programFolder) {
    QString path = target;
    // Example: "<PROGRAMFOLDER>\bin\app" with "/opt/x" gives "/opt/x\bin\app", which becomes
    // "/opt/x/bin/app" below.
    if (path.startsWith(kProgramFolderToken, Qt::CaseInsensitive))
        path = programFolder + path.mid(kProgramFolderToken.size());
    path = QDir::cleanPath(linuxPath(path));
    // A "<" that is still there comes from a token this overload does not resolve.
    if (path.contains(QLatin1Char('<')) || !QDir::isAbsolutePath(path))
        throw FileListError("the target folder of this file cannot be found here: " +
                            target.toStdString());
    return path;
}

QString installPath(const QString& path, const TokenFolders& folders) {
    // A token whose folder cannot be found turns into "<FOLDERNOTFOUND>", so its "<" fails the
    // check below.
    const QString resolved = QDir::cleanPath(linuxPath(resolveFolderTokens(path, folders)));
    if (resolved.contains(QLatin1Char('<')) || !QDir::isAbsolutePath(resolved))
        throw FileListError("the target folder of this file cannot be found here: " +
                            path.toStdString());
    return resolved;
}

namespace {

// "*.*" matches every name, with or without a point, as it did where the descriptions come from.
QString namePattern(const QString& pattern) {
    // Only the exact text "*.*" changes; "*.png" is passed on as it is.
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

} // namespace

bool targets64BitSystemFolder(const InstallFile& file) {
    // Leading blanks are ignored by trimmed(), and the token may be in any letter case.
    return file.target.trimmed().startsWith(QLatin1String("<SYSTEMFOLDER64BIT>"),
                                            Qt::CaseInsensitive);
}

QList<CopyEntry> copyEntries(const InstallFile& file, const QString& sourceFolder,
                             const TokenFolders& tokens) {
    const QString source = linuxPath(file.source.mid(1)); // without the leading backslash
    const QString target = installPath(file.target, tokens);
    // systemFile needs a "/" after the cleaned system folder: with "/usr/lib", "/usr/lib/x.so"
    // counts but "/usr/libx/y" does not. An empty system folder never marks an entry.
    const auto entry = [&file, &tokens](const QString& from, const QString& to) {
        const bool systemFile = !tokens.systemFolder.isEmpty() &&
                                to.startsWith(QDir::cleanPath(tokens.systemFolder) + u'/');
        return CopyEntry{from, to, file.errorMode, file.overwriteMode, systemFile};
    };
    // A plain file keeps its resolved target unchanged, and uninstaller stays false.
    if (!file.multiFile)
        return {entry(QDir(sourceFolder).filePath(source), target)};

    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    const QString folder = QDir(sourceFolder).filePath(slash < 0 ? QString() : source.left(slash));
    const QString pattern = namePattern(source.mid(slash + 1));
    const QString targetFolder = target.left(target.lastIndexOf(QLatin1Char('/')));

    // The start folder comes first, followed by its subfolders in the iterator's order, hidden
    // ones included.
    QStringList folders{folder};
    if (file.recursive) {
        QDirIterator below(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (below.hasNext()) {
            folders << below.next();
            // size() - 1 counts only the subfolders, so the error comes with the first subfolder
            // beyond kMaxRecursiveFolders.
            if (folders.size() - 1 > kMaxRecursiveFolders)
                throw FileListError(
                    QStringLiteral("CRITICAL ERROR: More than 32,760 subfolders were found in %1. "
                                   "This is more than Ostrel Setup can handle.")
                        .arg(QDir::toNativeSeparators(folder))
                        .toStdString());
        }
    }
    QList<CopyEntry> entries;
    const QDir base(folder);
    for (const QString& each : std::as_const(folders)) {
        // Lists files only, hidden ones too, sorted by name without regard to case.
        QDir dir(each, pattern, QDir::Name | QDir::IgnoreCase, QDir::Files | QDir::Hidden);
        // The filter is set again as a one-element list, so the pattern counts as a single filter.
        dir.setNameFilters({pattern});
        const QStringList names = dir.entryList();
        for (const QString& name : names) {
            const QString from = dir.filePath(name);
            // The path is relative to the start folder: "sub/a.png" found under it goes to
            // targetFolder + "/sub/a.png".
            entries << entry(from, targetFolder + QLatin1Char('/') + base.relativeFilePath(from));
        }
    }
    return entries;
}
