/*
 * Reads TALLYHOUR_ROOT anew on each call.
 */
#include "platform/system_root.h"

#include <QDir>

QString systemRoot() {
    const QString root = qEnvironmentVariable("TALLYHOUR_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(root);
}

QString underSystemRoot(const QString& absolutePath) {
    // Joining with '/' and cleaning folds the doubled slash: root "/" and "/var/lib" give
    // "/var/lib".
    return QDir::cleanPath(systemRoot() + QLatin1Char('/') + absolutePath);
}
