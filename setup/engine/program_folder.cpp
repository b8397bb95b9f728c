/*
 * Turns the folder the user chose into the program folder, creates every missing level and
 * remembers which levels it made so they can be removed later. missingLevels walks up to the first
 * existing ancestor. createLevels makes the missing levels from the shallowest down and undoes its
 * own work when a step fails. decideProgramFolder maps a choice of the base or the Program Files
 * folder to the default folder name inside it. folderCanBeCreated probes by creating the levels
 * and removing them at once.
 */
#include "setup/engine/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A one-character path such as "/" is kept as it is. Otherwise cleanPath drops a trailing slash:
// "/opt/App/" becomes "/opt/App".
QString withoutTrailingSlash(const QString& folder) {
    return folder.size() > 1 ? QDir::cleanPath(folder) : folder;
}

// The levels of the folder that do not exist, shallowest first.
QStringList missingLevels(const QString& folder) {
    QStringList missing;
    // Stops at the first level that exists, or at a root whose parent is itself. For example, for
    // /a/b/c where only /a exists, this gives /a/b, then /a/b/c.
    for (QString level = folder; !QFileInfo::exists(level);) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            break;
        level = parent;
    }
    return missing;
}

void removeLevels(const QStringList& deepestFirst) {
    for (const QString& level : deepestFirst)
        QDir().rmdir(level);
}

// Creates the missing levels; returns them deepest first.
QStringList createLevels(const QString& folder) {
    QStringList created;
    for (const QString& level : missingLevels(folder)) {
        // On a failed mkdir, the levels made so far are removed, deepest first, before the error
        // is thrown.
        if (!QDir().mkdir(level)) {
            removeLevels(created);
            throw ProgramFolderError(
                QStringLiteral("the folder %1 cannot be created").arg(level).toStdString());
        }
        // Prepending keeps the list deepest first, the order in which rmdir can remove the levels.
        created.prepend(level);
    }
    // Catches a path that exists but is not a folder. Nothing is missing in that case, so nothing
    // was created, and the path is rejected here.
    if (!QFileInfo(folder).isDir()) {
        removeLevels(created);
        throw ProgramFolderError(QStringLiteral("%1 is not a folder").arg(folder).toStdString());
    }
    return created;
}

ProgramFolderDecision created(const QString& folder) {
    return {true, folder, createLevels(folder)};
}

} // namespace

QString ProgramFolderBase::defaultFolder() const {
    return withoutTrailingSlash(base + QLatin1Char('/') + folderName);
}

ProgramFolderDecision decideProgramFolder(const QString& chosen, const ProgramFolderBase& base,
                                          bool defaultCreatable,
                                          const std::function<bool()>& askCreate) {
    const QString folder = withoutTrailingSlash(chosen);
    const QString defaultFolder = base.defaultFolder();
    // The default folder skips the question only when defaultCreatable. Otherwise it falls through
    // to the tests below.
    if (folder == defaultFolder && defaultCreatable)
        return created(folder);
    if (folder == withoutTrailingSlash(base.base))
        return created(defaultFolder);
    if (folder == withoutTrailingSlash(base.programFiles))
        return created(withoutTrailingSlash(folder + QLatin1Char('/') + base.folderName));
    // An existing folder is taken with no created levels, so the uninstall removes none.
    if (QFileInfo(folder).isDir())
        return {true, folder, {}};
    // The question is never asked for the default folder itself.
    if (folder != defaultFolder && !askCreate())
        return {false, folder, {}};
    return created(folder);
}

bool folderCanBeCreated(const QString& folder) {
    if (QFileInfo::exists(folder))
        return false;
    try {
        // The levels made by the probe are removed again, so nothing is left behind.
        removeLevels(createLevels(folder));
        return true;
    } catch (const ProgramFolderError&) {
        return false;
    }
}

QString deepestExistingFolder(const QString& folder) {
    QString level = folder;
    // Walks up until a level is a folder, or until the root, which is returned even if it is not a
    // folder.
    while (!QFileInfo(level).isDir()) {
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            break;
        level = parent;
    }
    return level;
}
