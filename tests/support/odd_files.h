#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

// Paths that a whole-file read must refuse with an error rather than wait on them or go on with
// less than the file held.
enum class OddFile { Fifo, CharacterDevice, Folder, Unreadable, EndsBeforeItsSize };

struct OddFileCase {
    const char* name;
    OddFile kind;
};

inline const OddFileCase kOddFiles[] = {
    {"Fifo", OddFile::Fifo},
    {"CharacterDevice", OddFile::CharacterDevice},
    {"Folder", OddFile::Folder},
    {"Unreadable", OddFile::Unreadable},
    {"EndsBeforeItsSize", OddFile::EndsBeforeItsSize},
};

inline std::string oddFileName(const testing::TestParamInfo<OddFileCase>& info) {
    return info.param.name;
}

// A file of the kernel's whose size promises more than a read gives: a real short read.
inline std::optional<QString> fileEndingBeforeItsSize() {
    for (const char* candidate : {"/sys/kernel/mm/transparent_hugepage/enabled",
                                  "/sys/devices/system/cpu/online", "/sys/power/state"}) {
        struct stat info {};
        if (::stat(candidate, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
            continue;
        QFile file(QString::fromLatin1(candidate));
        if (file.open(QIODevice::ReadOnly) && file.readAll().size() < info.st_size)
            return file.fileName();
    }
    return std::nullopt;
}

// Makes such a path in the folder (or names one of the system's); nothing, with the reason in
// `whyNot`, when this machine cannot give one.
inline std::optional<QString> makeOddFile(OddFile kind, const QString& folder,
                                          std::string& whyNot) {
    const QString path = folder + QStringLiteral("/odd.file");
    switch (kind) {
    case OddFile::Fifo:
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            return path;
        whyNot = "no FIFO can be made here";
        return std::nullopt;
    case OddFile::CharacterDevice:
        return QStringLiteral("/dev/null");
    case OddFile::Folder:
        if (QDir().mkpath(path))
            return path;
        whyNot = "no folder can be made here";
        return std::nullopt;
    case OddFile::Unreadable: {
        if (::geteuid() == 0) {
            whyNot = "root reads files whatever their permissions";
            return std::nullopt;
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write("REGEDIT4\n") > 0 &&
            file.setPermissions(QFileDevice::WriteOwner))
            return path;
        whyNot = "no unreadable file can be made here";
        return std::nullopt;
    }
    case OddFile::EndsBeforeItsSize:
        if (auto sysFile = fileEndingBeforeItsSize())
            return sysFile;
        whyNot = "this system shows no file whose size promises more than it holds";
        return std::nullopt;
    }
    return std::nullopt;
}

// Runs `read` on the path and expects it to throw `Error` naming the path. A read that waits on
// a FIFO is released at the deadline (a writer opens and closes it) and counted as a failure, so
// the test fails instead of hanging.
template <typename Error>
void expectRefused(const QString& path, const std::function<void()>& read) {
    auto outcome = std::async(std::launch::async, [&]() -> std::string {
        try {
            read();
            return "no error";
        } catch (const Error& error) {
            if (!QString::fromUtf8(error.what()).contains(path))
                return std::string("an error that does not name the file: ") + error.what();
            return {};
        } catch (const std::exception& error) {
            return std::string("another error: ") + error.what();
        }
    });
    if (outcome.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read still waits on " << path.toStdString();
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    EXPECT_EQ(outcome.get(), "") << path.toStdString();
}

} // namespace support
