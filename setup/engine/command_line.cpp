/*
 * Rebuilds the one command text from the argument vector, putting back the quoting the shell
 * removed. It then splits that text at the description file name into the source folder and the
 * switches text.
 */
#include "setup/engine/command_line.h"

#include <QDir>

namespace {

const QString kDescriptionFileName = QStringLiteral("OSTRELSET.DAT");

bool isFolderSwitch(const QString& argument) {
    return argument.startsWith(QLatin1String("/D="), Qt::CaseInsensitive);
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString withoutTrailingSlash(QString folder) {
    // The size check keeps a lone "/" so the root stays a folder.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString joinArguments(const QStringList& arguments) {
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString& argument : arguments) {
        if (isFolderSwitch(argument)) {
            const QString value = argument.mid(3);
            // Only the value is quoted and the switch keeps its own case: "/d=/opt/My App" becomes
            // /d="/opt/My App". An empty or already quoted value is kept as it is.
            if (value.isEmpty() || value.startsWith(QLatin1Char('"')))
                parts << argument;
            else
                parts << argument.left(3) + quoted(value);
        } else if (argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('\t'))) {
            parts << quoted(argument);
        } else {
            parts << argument;
        }
    }
    return parts.join(QLatin1Char(' '));
}

CommandLine splitCommandLine(const QString& commandLine, const QString& programFolder) {
    const qsizetype at = commandLine.indexOf(kDescriptionFileName, 0, Qt::CaseInsensitive);
    // Without the file name, the program folder is only cleaned and the whole text, trimmed, holds
    // the switches.
    if (at < 0)
        return {withoutTrailingSlash(QDir::cleanPath(programFolder)), commandLine.trimmed()};

    QString folder = commandLine.left(at).trimmed();
    // For example, from "/media/My Disk/Ostrelset.dat" /SILENT the folder part is "/media/My Disk/
    // (with its opening quote) and the switches part is " /SILENT. After the quotes are removed
    // and the parts cleaned, this gives /media/My Disk and /SILENT.
    QString switches = commandLine.mid(at + kDescriptionFileName.size());
    // A path with blanks arrives quoted as a whole ("/media/My Disk/Ostrelset.dat"): the
    // opening quote stands before the folder and the closing one starts the switches.
    if (folder.startsWith(QLatin1Char('"'))) {
        folder = folder.mid(1).trimmed();
        if (switches.startsWith(QLatin1Char('"')))
            switches.remove(0, 1);
    }
    folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    return {withoutTrailingSlash(folder), switches.trimmed()};
}
