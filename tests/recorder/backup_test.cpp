/*
 * Tests backup::makeBackup on a temporary program folder that holds a settings file, a log and a
 * backup folder. MakeBackup and OverWriteBackup in the Settings section choose between no copy, a
 * single backup.tly and one backup_<year>_<month>_<day>.tly per day. An existing backup of that
 * name is kept, even on a second run after the log has grown. CopySteps makes one step of the
 * copy's atomic write fail, or lets another run take the name just before the move. After a
 * failure the backup folder must hold no partial copy. A log that ends before its stated size must
 * likewise give no backup.
 */
#include "platform/error.h"
#include "tallyhour/recorder/backup.h"
#include "tests/support/odd_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

// With this date the dated name is backup_2009_3_7.tly: month and day carry no leading zero.
const QDate kToday(2009, 3, 7);
// 22 bytes with an explicit size; the backup is compared against them byte for byte.
const QByteArray kLog("\x3C\x1F scrambled log bytes", 22);

using Entries = std::map<std::string, QByteArray>;

// A program folder with its settings, its log and the backup folder.
class BackupFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder_));
        // The backup folder has to exist before a case places an existing backup under backup/
        // with put.
        backup::ensureFolder(folder_);
        put(QStringLiteral("default.tly"), kLog);
    }

    void put(const QString& name, const QByteArray& bytes) const {
        QFile file(folder_ + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Every entry of the backup folder, hidden ones included, with its content.
    Entries backups() const {
        Entries entries;
        const QDir backupFolder(folder_ + QStringLiteral("backup"));
        // Listing hidden and system entries lets a temporary file left by a failed copy count
        // against the expected set.
        for (const QString& name : backupFolder.entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot)) {
            QFile file(backupFolder.filePath(name));
            entries[name.toStdString()] = file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
        }
        return entries;
    }

    QTemporaryDir dir_;
    // Members are initialised in declaration order: dir_ exists before folder_ is built from it,
    // and folder_, which ends in '/', exists before settings_ and log_ append names to it.
    QString folder_ = dir_.filePath(QStringLiteral("program")) + u'/';
    Settings settings_{folder_ + QStringLiteral("tallyhour.ini"),
                       RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"))};
    QString log_ = folder_ + QStringLiteral("default.tly");
};

struct CopyCase {
    const char* name;
    const char* settings; // lines of the section "Settings"
    std::optional<std::pair<std::string, QByteArray>> existing;
    Entries expected;
};

class BackupCopyTest : public BackupFixture, public testing::WithParamInterface<CopyCase> {};

TEST_P(BackupCopyTest, CopiesTheLogOnlyWhereNoBackupIs) {
    const CopyCase& c = GetParam();
    // The settings hold only the case's lines, so a case without OverWriteBackup exercises its
    // default.
    put(QStringLiteral("tallyhour.ini"), QByteArray("[Settings]\n") + c.settings);
    if (c.existing)
        put(QStringLiteral("backup/") + QString::fromStdString(c.existing->first),
            c.existing->second);

    backup::makeBackup(settings_, folder_, log_, kToday);
    EXPECT_EQ(backups(), c.expected);

    // A later start, with more records in the log, keeps the backup there is.
    put(QStringLiteral("default.tly"), kLog + "and a record more");
    // The second run must leave the entries exactly as the first did; in the Single case too, with
    // OverWriteBackup=1, the grown log does not replace backup.tly.
    backup::makeBackup(settings_, folder_, log_, kToday);
    EXPECT_EQ(backups(), c.expected);
}

// OtherDayDatedAdded keeps the backup from 6 March and adds today's beside it; Off expects an
// empty backup folder.
INSTANTIATE_TEST_SUITE_P(
    Settings, BackupCopyTest,
    testing::Values(
        CopyCase{"Single", "MakeBackup=1\nOverWriteBackup=1\n", {}, {{"backup.tly", kLog}}},
        CopyCase{"SingleByDefault", "MakeBackup=1\n", {}, {{"backup.tly", kLog}}},
        CopyCase{"Dated", "MakeBackup=1\nOverWriteBackup=0\n", {}, {{"backup_2009_3_7.tly", kLog}}},
        CopyCase{"ExistingSingleKept",
                 "MakeBackup=1\n",
                 {{"backup.tly", "an older backup"}},
                 {{"backup.tly", "an older backup"}}},
        CopyCase{"ExistingDatedKept",
                 "MakeBackup=1\nOverWriteBackup=0\n",
                 {{"backup_2009_3_7.tly", "this morning's"}},
                 {{"backup_2009_3_7.tly", "this morning's"}}},
        CopyCase{"OtherDayDatedAdded",
                 "MakeBackup=1\nOverWriteBackup=0\n",
                 {{"backup_2009_3_6.tly", "yesterday's"}},
                 {{"backup_2009_3_6.tly", "yesterday's"}, {"backup_2009_3_7.tly", kLog}}},
        CopyCase{"Off", "MakeBackup=0\nOverWriteBackup=1\n", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps of the copy's write that fail where the test says; or a backup that another run made
// meanwhile, just before the copy moves into place.
class CopySteps : public AtomicWriteSteps {
public:
    enum class Fault { Write, Sync, Move, TakenMeanwhile };
    CopySteps(Fault fault, QString target) : fault_(fault), target_(std::move(target)) {}

    // If the caller writes the remainder after each short write, a 22-byte copy sends 11, then 5
    // of the 11 left, 3 of 6, 1 of 3 and 1 of 2, and the last byte fails with ENOSPC.
    ssize_t write(int fd, const char* data, size_t size) override {
        if (fault_ != Fault::Write)
            return AtomicWriteSteps::write(fd, data, size);
        if (size > 1) // half the bytes go out first, as on a disk that fills up
            return AtomicWriteSteps::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    }
    int syncFile(int fd) override {
        if (fault_ != Fault::Sync)
            return AtomicWriteSteps::syncFile(fd);
        errno = EIO;
        return -1;
    }
    int renameNoReplace(const QByteArray& from, const QByteArray& to) override {
        if (fault_ == Fault::Move) {
            errno = EIO;
            return -1;
        }
        // NewOnly creates the target only if it does not exist yet; this runs just before the real
        // renameNoReplace, which must then leave the other run's file in place.
        if (fault_ == Fault::TakenMeanwhile) {
            QFile other(target_);
            if (other.open(QIODevice::NewOnly))
                other.write("another run's backup");
        }
        return AtomicWriteSteps::renameNoReplace(from, to);
    }

private:
    Fault fault_;
    QString target_;
};

struct FaultCase {
    const char* name;
    CopySteps::Fault fault;
    Entries expected;
};

class BackupFaultTest : public BackupFixture, public testing::WithParamInterface<FaultCase> {};

// A failed copy raises the error and leaves no backup: a partial one would be kept for good.
TEST_P(BackupFaultTest, LeavesNoPartialBackup) {
    put(QStringLiteral("tallyhour.ini"), "[Settings]\nMakeBackup=1\n");
    const QString target = folder_ + QStringLiteral("backup/backup.tly");
    CopySteps steps(GetParam().fault, target);
    // An empty expected set means the copy must throw an InOutError naming the target.
    // TakenMeanwhile expects no error, and the other run's backup is left as the only entry.
    if (GetParam().expected.empty()) {
        try {
            backup::makeBackup(settings_, folder_, log_, kToday, steps);
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(target)) << error.what();
        }
    } else {
        backup::makeBackup(settings_, folder_, log_, kToday, steps);
    }
    EXPECT_EQ(backups(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, BackupFaultTest,
                         testing::Values(FaultCase{"Write", CopySteps::Fault::Write, {}},
                                         FaultCase{"Sync", CopySteps::Fault::Sync, {}},
                                         FaultCase{"Move", CopySteps::Fault::Move, {}},
                                         FaultCase{"TakenMeanwhile",
                                                   CopySteps::Fault::TakenMeanwhile,
                                                   {{"backup.tly", "another run's backup"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A log that ends before its size gives no backup: a short copy would be kept for good.
TEST_F(BackupFixture, ALogReadShortGivesNoBackup) {
    // This system may offer no such file; the case is skipped then.
    const auto shortFile = support::fileEndingBeforeItsSize();
    if (!shortFile)
        GTEST_SKIP() << "this system shows no file whose size promises more than it holds";
    put(QStringLiteral("tallyhour.ini"), "[Settings]\nMakeBackup=1\n");
    support::expectRefused<InOutError>(
        *shortFile, [&] { backup::makeBackup(settings_, folder_, *shortFile, kToday); });
    EXPECT_EQ(backups(), Entries{});
}

} // namespace
