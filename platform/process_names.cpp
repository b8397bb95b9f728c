/*
 * Names running processes by reading a proc-style folder. programOf looks in the process's own
 * folder under the root: first the base name of its "exe" link, then the "comm" file when that
 * link cannot be read. userPrograms walks the root's entries, keeps the all-digit ones whose
 * folder belongs to the given uid, and uses only the link name, so processes without a readable
 * executable drop out.
 */
#include "platform/process_names.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string_view>

namespace {
// What the kernel appends to the link of an executable that was replaced on disk (an update)
// while the process runs: still the same program.
constexpr char kDeletedMark[] = " (deleted)";

// Only non-empty, all-digit names are process folders, so other entries of the table are skipped.
bool isProcessNumber(const char* name) {
    if (*name == '\0') {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return true;
}
} // namespace

ProcessNames::ProcessNames(const QString& procRoot) : root_(QFile::encodeName(procRoot)) {
    // The trailing slash lets callers append a pid directly: "/proc" becomes "/proc/", then
    // "/proc/42/".
    if (!root_.endsWith('/')) {
        root_ += '/';
    }
}

QString ProcessNames::executableName(const QByteArray& processFolder) const {
    char target[PATH_MAX];
    const ssize_t length =
        ::readlink((processFolder + "exe").constData(), target, sizeof target - 1);
    // A failing readlink, such as on another user's process, gives empty, so programOf falls back
    // to "comm".
    if (length <= 0) {
        return {};
    }
    std::string_view path(target, static_cast<size_t>(length));
    // Example: "/usr/bin/app (deleted)" loses its mark, and the base name step below turns it into
    // "app".
    if (path.ends_with(kDeletedMark)) {
        path.remove_suffix(sizeof kDeletedMark - 1);
    }
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

QString ProcessNames::commandName(const QByteArray& processFolder) const {
    const int fd = ::open((processFolder + "comm").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    // The kernel keeps at most 15 bytes and a line end.
    char text[64];
    const ssize_t length = ::read(fd, text, sizeof text);
    ::close(fd);
    if (length <= 0) {
        return {};
    }
    QByteArray name(text, length);
    if (name.endsWith('\n')) {
        name.chop(1);
    }
    return QFile::decodeName(name);
}

QString ProcessNames::programOf(qint64 pid) const {
    if (pid <= 0) {
        return {};
    }
    const QByteArray folder = root_ + QByteArray::number(pid) + '/';
    QString name = executableName(folder);
    if (name.isEmpty()) {
        name = commandName(folder);
    }
    return name;
}

std::vector<QString> ProcessNames::userPrograms(uid_t uid) const {
    std::vector<QString> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> table(::opendir(root_.constData()), ::closedir);
    if (!table) {
        return names;
    }
    const int tableFd = ::dirfd(table.get());
    while (const dirent* entry = ::readdir(table.get())) {
        if (!isProcessNumber(entry->d_name)) {
            continue;
        }
        struct stat owner {};
        // The owner of the process folder, looked up relative to the open table, is taken as the
        // process's user.
        if (::fstatat(tableFd, entry->d_name, &owner, 0) != 0 || owner.st_uid != uid) {
            continue;
        }
        QString name = executableName(root_ + entry->d_name + '/');
        if (!name.isEmpty()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}
