#include "platform/temp_folder.h"

#include "platform/system_root.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

QString temporaryFolder(const QProcessEnvironment& environment) {
    const QString tmpdir = environment.value(QStringLiteral("TMPDIR"));
    if (tmpdir.startsWith(QLatin1Char('/')) &&
        ::access(QFile::encodeName(tmpdir + QLatin1String("/.")).constData(), W_OK | X_OK) == 0)
        return QDir::cleanPath(tmpdir);
    return underSystemRoot(QStringLiteral("/tmp"));
}
