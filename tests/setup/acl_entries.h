#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// The ACL tools the permission tests need (package acl).
inline bool aclToolsPresent() {
    return !QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("getfacl")).isEmpty();
}

// The ACL entries of a file, as getfacl gives them, joined by commas.
inline QString aclOf(const QString& path) {
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"),
                  {QStringLiteral("-c"), QStringLiteral("-p"), QStringLiteral("-E"), path});
    getfacl.waitForFinished();
    return QString::fromLocal8Bit(getfacl.readAllStandardOutput())
        .split(u'\n', Qt::SkipEmptyParts)
        .join(u',');
}
