#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <vector>

// Names of running programs as the process table gives them: the base name of the process's
// executable file or, when that cannot be read (another user's process), the kernel's short
// command name. Read from a proc file system; tests point it at a folder of their own.
class ProcessNames {
public:
    explicit ProcessNames(const QString& procRoot = QStringLiteral("/proc"));

    // The program of the process; empty when no such process runs or nothing names it.
    QString programOf(qint64 pid) const;
    // The programs of the user's processes whose executable can be read, one per process in the
    // order of the table. Kernel threads and zombies have no executable and are left out.
    std::vector<QString> userPrograms(uid_t uid) const;

private:
    QString executableName(const QByteArray& processFolder) const;
    QString commandName(const QByteArray& processFolder) const;

    QByteArray root_;
};
