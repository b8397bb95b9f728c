/*
 * Asks stat, which follows symbolic links, whether the path names a regular file.
 */
#include "platform/regular_file.h"

#include <QFile>

#include <sys/stat.h>

bool isRegularFile(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}
