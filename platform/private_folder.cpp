#include "platform/private_folder.h"

#include "platform/error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool isPrivateFolder(const QString& path) {
    return isPrivateFolder(path, ::geteuid());
}

bool isPrivateFolder(const QString& path, unsigned owner) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == owner &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

void createPrivateFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0)
        throw InOutError("cannot create the folder " + path.toStdString() + ": " +
                         std::strerror(errno));
    // The umask may have taken bits away, never added any; a folder made by someone else between
    // the calls is refused by the check.
    if (!isPrivateFolder(path))
        throw InOutError("the folder " + path.toStdString() + " is not private");
}
