#include "platform/desktop_launcher.h"

#include <QProcess>

bool SystemLauncher::startProgram(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder) {
    return QProcess::startDetached(program, arguments, workingFolder);
}

// xdg-open is the desktop's opener (QDesktopServices uses it too, but needs a GUI application,
// which silent runs do not have). The target is one argument, never a command line.
bool SystemLauncher::open(const QUrl& target) {
    return QProcess::startDetached(
        QStringLiteral("xdg-open"),
        {target.isLocalFile() ? target.toLocalFile() : target.toString(QUrl::FullyEncoded)});
}
