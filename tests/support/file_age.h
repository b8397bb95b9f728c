#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ctime>
#include <sys/time.h>

namespace support {

// Makes a file or folder look as if nothing touched it for `ageSeconds` (QFile cannot set a
// folder's times).
inline void setModifiedAgo(const QString& path, qint64 ageSeconds) {
    const time_t then = ::time(nullptr) - ageSeconds;
    const timeval times[2] = {{then, 0}, {then, 0}};
    EXPECT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

} // namespace support
