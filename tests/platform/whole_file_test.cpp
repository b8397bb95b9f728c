/*
 * Tests how whole-file reads and writes treat unusual files and failing reads. Each
 * support::kOddFiles kind is made in a temporary folder; if it cannot be made, the case is skipped
 * with the reason given. readWholeFile, a RegistryStore lookup and a ProfileFile write must each
 * then raise their own error type. A scripted FileReadSteps feeds readWholeFile reads that come in
 * 5-byte pieces, are interrupted, end early or fail. The result must be the whole file or an
 * InOutError naming the path and the cause.
 */
#include "platform/error.h"
#include "platform/profile_file.h"
#include "platform/registry_store.h"
#include "platform/whole_file.h"
#include "tests/support/odd_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

using support::OddFileCase;

class OddFileTest : public testing::TestWithParam<OddFileCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        std::string whyNot;
        const auto made = support::makeOddFile(GetParam().kind, dir_.path(), whyNot);
        // A kind that this system cannot produce skips the case instead of failing it.
        if (!made)
            GTEST_SKIP() << whyNot;
        path_ = *made;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_P(OddFileTest, WholeFileReadRefusesIt) {
    support::expectRefused<InOutError>(path_, [this] { readWholeFile(path_); });
}

TEST_P(OddFileTest, RegistryHiveIsRefused) {
    // The odd file is the first of the three hive paths, and the LocalMachine lookup must end in
    // RegistryError.
    const RegistryStore store({path_, dir_.filePath(QStringLiteral("users.reg")),
                               dir_.filePath(QStringLiteral("user.reg"))});
    support::expectRefused<RegistryError>(path_, [&] {
        store.value(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE"), QStringLiteral("Name"));
    });
}

// A settings file read short would be written back short: the write is refused instead.
TEST_P(OddFileTest, ProfileFileIsNeverWrittenOver) {
    // makeOddFile may return a path outside the temporary folder; only files inside it are ever
    // handed to the write.
    if (!path_.startsWith(dir_.path()))
        GTEST_SKIP() << "a test never writes to a file of the system";
    struct stat before {};
    // lstat does not follow a link, so inode and mode describe the entry itself. An unchanged
    // inode shows the file was not replaced by a new one, and an unchanged mode shows its type and
    // permissions stayed the same.
    ASSERT_EQ(::lstat(QFile::encodeName(path_).constData(), &before), 0);
    ProfileFile profile(path_);
    support::expectRefused<InOutError>(path_, [&] {
        profile.writeStringOrThrow(QStringLiteral("Settings"), QStringLiteral("Key"),
                                   QStringLiteral("value"));
    });
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(path_).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddFileTest, testing::ValuesIn(support::kOddFiles),
                         support::oddFileName);

// Reads that the file system hands out in pieces, interrupts, or ends or fails partway.
struct ReadCase {
    const char* name;
    enum { InPieces, EndsEarly, Fails } behaviour;
    const char* error; // part of the error text; nullptr: the file reads whole
};

class ScriptedReads : public FileReadSteps {
public:
    explicit ScriptedReads(const ReadCase& c) : case_(c) {}

    // InPieces fails every even call with EINTR and passes at most 5 bytes on every odd call, so
    // the 34-byte file takes seven reads of data with interruptions between them. The other
    // behaviours return 5 bytes on the first call, then either end of file or EIO.
    ssize_t read(int fd, char* data, size_t size) override {
        ++calls_;
        if (case_.behaviour == ReadCase::InPieces && calls_ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        if (case_.behaviour != ReadCase::InPieces && calls_ > 1) {
            if (case_.behaviour == ReadCase::EndsEarly)
                return 0;
            errno = EIO;
            return -1;
        }
        return FileReadSteps::read(fd, data, std::min<size_t>(size, 5));
    }

private:
    ReadCase case_;
    int calls_ = 0;
};

class ReadStepsTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadStepsTest, GiveTheWholeFileOrAnError) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("English.mes"));
    // 34 bytes: 14 + 2 for the first line and 16 + 2 for the second, the total that the EndsEarly
    // message quotes.
    const QByteArray content("Are you sure ?\r\nWork started at \r\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    ScriptedReads steps(GetParam());
    if (GetParam().error == nullptr) {
        EXPECT_EQ(readWholeFile(path, steps), content);
        return;
    }
    // The message must name both the file and the cause: strerror's text for EIO, or the byte
    // counts for a file that ends early.
    try {
        readWholeFile(path, steps);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(path)) << error.what();
        EXPECT_TRUE(text.contains(QLatin1String(GetParam().error))) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadStepsTest,
                         testing::Values(ReadCase{"InterruptedPieces", ReadCase::InPieces, nullptr},
                                         ReadCase{"EndsEarly", ReadCase::EndsEarly,
                                                  "the file ended after 5 of its 34 bytes"},
                                         ReadCase{"FailsPartway", ReadCase::Fails,
                                                  "Input/output error"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
