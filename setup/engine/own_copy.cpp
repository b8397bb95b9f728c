/*
 * Gathers copy entries for the installer's own executables, all aimed at one file in the program
 * folder. The source folder is scanned with the longer name list. The folder of the running
 * program file is scanned too, with the shorter list, but only when it differs after path
 * cleaning.
 */
#include "setup/engine/own_copy.h"

#include "setup/engine/install_session.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Smaller files of these names are no installer: a stub or a placeholder.
constexpr qint64 kSmallestInstaller = 100 * 1024;

const QStringList kSourceNames{QStringLiteral("Setup.exe"), QStringLiteral("ZSet1.exe"),
                               QStringLiteral("ZSet2.exe"), QStringLiteral("SetupProgram.exe"),
                               QStringLiteral("setup")};
const QStringList kOwnFolderNames{QStringLiteral("Setup.exe"), QStringLiteral("setup")};

void addInstallers(const QString& folder, const QStringList& names, const QString& target,
                   QList<CopyEntry>& entries) {
    for (const QString& name : names) {
        const QFileInfo file(QDir(folder).filePath(name));
        // The size must exceed 102400 bytes; a file of exactly that size is skipped.
        if (file.isFile() && file.size() > kSmallestInstaller)
            entries.append({file.absoluteFilePath(), target});
    }
}

} // namespace

QList<CopyEntry> ownCopyEntries(const InstallSession& session) {
    if (session.description.program.type == InstallType::Patch)
        return {};
    const QString target = session.program.path + QStringLiteral("/ostrelexec.dat");
    QList<CopyEntry> entries;
    // Source-folder files come first in the list, in kSourceNames order.
    addInstallers(session.places.sourceFolder, kSourceNames, target, entries);
    const QString ownFolder = QFileInfo(session.places.programFile).absolutePath();
    if (QDir::cleanPath(ownFolder) != QDir::cleanPath(session.places.sourceFolder))
        addInstallers(ownFolder, kOwnFolderNames, target, entries);
    return entries;
}
