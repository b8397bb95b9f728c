#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A running process and the program file it runs.
struct RunningProcess {
    qint64 pid = 0;
    QString executable; // absolute path
};

// The processes of a proc file system. Tests point it at a folder of their own.
class ProcessTable {
public:
    explicit ProcessTable(const QString& procRoot = QStringLiteral("/proc"));

    // Every process whose executable can be read, in the order of the table. Kernel threads and
    // zombies have none, and another user's processes cannot be read without privileges.
    std::vector<RunningProcess> processes() const;
    // This process and its parents, up to the first process: they are never to be ended.
    std::vector<qint64> ownLineage() const;
    // The process has ended: it is gone from the table or only waits to be reaped.
    bool hasEnded(qint64 pid) const;
    // Every process of the process group has ended.
    bool groupHasEnded(qint64 group) const;

private:
    QByteArray root_;
};

// The processes whose executable lies in one of the folders or beneath it.
std::vector<RunningProcess> processesInside(const std::vector<RunningProcess>& processes,
                                            const QStringList& folders);
