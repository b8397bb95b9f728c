/*
 * Reads a proc file system laid out like Linux's /proc: each numbered entry is a process, its exe
 * link names the program and its stat file gives state, parent and group. ProcessTable keeps the
 * encoded root with a trailing slash, so every per-process path is root + number + '/' + file
 * name. processes() and groupHasEnded() list the table afresh on each call, while ownLineage() and
 * hasEnded() read single stat files. processesInside() then filters a list from processes() by
 * folder.
 */
#include "platform/running_processes.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

// What the kernel appends to the link of an executable that was replaced on disk while the
// process runs: still the same program file.
constexpr char kDeletedMark[] = " (deleted)";

// An empty name is rejected first; any non-digit, as in "." or "self", fails the loop, so "123"
// passes and "12a" does not.
bool isProcessNumber(const char* name) {
    if (*name == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

QString executableOf(const QByteArray& processFolder) {
    char target[PATH_MAX];
    // readlink does not end the buffer with a zero; the returned length bounds the QByteArray
    // instead. A failed or empty read, as for kernel threads or unreadable links, gives an empty
    // path, which processes() skips.
    const ssize_t length =
        ::readlink((processFolder + "exe").constData(), target, sizeof target - 1);
    if (length <= 0)
        return {};
    QByteArray path(target, length);
    // Example: "/usr/bin/app (deleted)" becomes "/usr/bin/app"; sizeof counts the terminating
    // zero, hence the minus one.
    if (path.endsWith(kDeletedMark))
        path.chop(sizeof kDeletedMark - 1);
    return QFile::decodeName(path);
}

// The state letter, the parent and the process group of /proc/<pid>/stat:
// "pid (name) S ppid pgrp ...". The name may hold blanks and parentheses; the last ')' ends it.
struct ProcessStat {
    char state = '\0';
    qint64 parent = 0;
    qint64 group = 0;

    bool ended() const { return state == 'Z' || state == 'X'; }
};

std::optional<ProcessStat> statOf(const QByteArray& processFolder) {
    QFile file(QFile::decodeName(processFolder + "stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    // The last ')' is taken, so a process name like "a) b" cannot end the name early; everything
    // after it starts with the state letter.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // simplified() folds blank runs and the final newline, so " S 1 42 ..." splits into "S", "1",
    // "42" as fields 0, 1 and 2.
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    if (fields.size() < 3 || fields[0].isEmpty())
        return std::nullopt;
    // A field that is not a number gives 0 from toLongLong, which ends the walk in ownLineage().
    return ProcessStat{fields[0].at(0), fields[1].toLongLong(), fields[2].toLongLong()};
}

// The process numbers of the table (the numbered entries of the proc folder), each once.
std::vector<QByteArray> processNumbers(const QByteArray& root) {
    std::vector<QByteArray> numbers;
    // closedir runs when the pointer leaves scope, on every return path.
    const std::unique_ptr<DIR, int (*)(DIR*)> table(::opendir(root.constData()), ::closedir);
    if (!table)
        return numbers;
    while (const dirent* entry = ::readdir(table.get())) {
        if (isProcessNumber(entry->d_name))
            numbers.emplace_back(entry->d_name);
    }
    return numbers;
}

// A root folder holds every path; any other folder needs a following '/', so "/opt/app" does not
// take in "/opt/application", and a path equal to the folder itself is not inside it.
bool isInside(const QString& path, const QString& folder) {
    const QString cleanFolder = QDir::cleanPath(folder);
    if (cleanFolder.isEmpty())
        return false;
    if (cleanFolder == QLatin1String("/"))
        return true;
    return QDir::cleanPath(path).startsWith(cleanFolder + QLatin1Char('/'));
}

} // namespace

// A trailing slash is added, so "/proc" and "/proc/" build the same paths.
ProcessTable::ProcessTable(const QString& procRoot) : root_(QFile::encodeName(procRoot)) {
    if (!root_.endsWith('/'))
        root_ += '/';
}

std::vector<RunningProcess> ProcessTable::processes() const {
    std::vector<RunningProcess> found;
    for (const QByteArray& number : processNumbers(root_)) {
        const QString executable = executableOf(root_ + number + '/');
        if (!executable.isEmpty())
            found.push_back({number.toLongLong(), executable});
    }
    return found;
}

std::vector<qint64> ProcessTable::ownLineage() const {
    std::vector<qint64> lineage;
    qint64 pid = ::getpid();
    // Each pid is added before its stat is read, so the walk ends after the first process, whose
    // parent is 0, or at an unreadable stat file; the 4096 cap bounds the loop whatever the parent
    // fields hold.
    while (pid > 0 && lineage.size() < 4096) {
        lineage.push_back(pid);
        const std::optional<ProcessStat> stat = statOf(root_ + QByteArray::number(pid) + '/');
        if (!stat)
            break;
        pid = stat->parent;
    }
    return lineage;
}

bool ProcessTable::hasEnded(qint64 pid) const {
    const std::optional<ProcessStat> stat = statOf(root_ + QByteArray::number(pid) + '/');
    // An unreadable stat file counts as ended, as does state Z or X.
    return !stat || stat->ended();
}

bool ProcessTable::groupHasEnded(qint64 group) const {
    for (const QByteArray& number : processNumbers(root_)) {
        const std::optional<ProcessStat> stat = statOf(root_ + number + '/');
        // One live member keeps the group running; an empty or wholly unreadable table reports the
        // group ended.
        if (stat && stat->group == group && !stat->ended())
            return false;
    }
    return true;
}

// Each process appears at most once, in input order, even when several folders hold it.
std::vector<RunningProcess> processesInside(const std::vector<RunningProcess>& processes,
                                            const QStringList& folders) {
    std::vector<RunningProcess> inside;
    for (const RunningProcess& process : processes) {
        for (const QString& folder : folders) {
            if (isInside(process.executable, folder)) {
                inside.push_back(process);
                break;
            }
        }
    }
    return inside;
}
