/*
 * Checks the atomic write functions in a temporary folder that SetUp seeds with log.tly holding
 * "old content". The tests cover several behaviours: a replacement keeps or sets the file mode, a
 * new file follows the umask, a symlink at the path is replaced rather than followed, old
 * leftovers of the same target are removed, and creating never overwrites. Two AtomicWriteSteps
 * subclasses are handed to writeFileAtomically. Each changes a few system steps and forwards the
 * rest to the base steps. This lets the tests inject failures, short writes, interruptions and
 * taken names. After any failure, the folder must hold only the untouched old file.
 */
#include "platform/atomic_file.h"
#include "platform/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

class AtomicFileTest : public testing::Test {
protected:
    // Every test starts from log.tly holding "old content", so a test can tell a replacement from
    // an untouched file. A fatal assertion here makes gtest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QFile file(target());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
    }

    QString target() const { return folder_.filePath("log.tly"); }

    // Returns a marker instead of an empty array when the file cannot be opened, so a missing file
    // never equals expected empty content.
    QByteArray content(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Hidden and system entries are listed too, so a dot-prefixed temporary file left behind would
    // show up. The expectations rely on the QDir default sort by name.
    QStringList folderEntries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits. For example, a regular file with st_mode 0100600 gives 0600. A failed stat records a
    // non-fatal failure and returns 0 from the zeroed struct.
    static mode_t permissions(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        return info.st_mode & 07777;
    }

    // Removed with its content when the fixture is destroyed, so each test gets a fresh folder.
    QTemporaryDir folder_;
};

TEST_F(AtomicFileTest, ReplacesTheContentAndKeepsThePermissions) {
    // The old file is narrowed to 0600 first, so the check below shows that the replacement copied
    // this mode rather than taking a umask default.
    ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0600), 0);
    writeFileAtomically(target(), "new content");
    EXPECT_EQ(content(target()), "new content");
    EXPECT_EQ(permissions(target()), 0600u);
    // Only the target remains, with no temporary file beside it.
    EXPECT_EQ(folderEntries(), QStringList{"log.tly"});
}

// Files in shared folders get their own mode whatever the file they replace allowed.
TEST_F(AtomicFileTest, PrivateWritesSetTheirModeOverTheOldOne) {
    // Pairs each writer with the mode it must give, regardless of what the replaced file allowed.
    const struct {
        void (*write)(const QString&, const QByteArray&);
        mode_t mode;
    } cases[] = {{writePrivateFileAtomically, 0600},
                 {writePrivateProgramAtomically, 0700},
                 {writeProgramAtomically, 0755}};
    for (const auto& c : cases) {
        // The old file is widened to 0666 before each writer, so a writer that kept the old mode
        // fails the check.
        ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0666), 0);
        c.write(target(), "private");
        EXPECT_EQ(content(target()), "private");
        EXPECT_EQ(permissions(target()), c.mode);
    }
}

TEST_F(AtomicFileTest, ANewFileFollowsTheUmask) {
    // umask 027 clears group write and every bit for others. The expected 0640 equals 0666 & ~027.
    const mode_t previous = ::umask(027);
    writeFileAtomically(folder_.filePath("new.ini"), "");
    ::umask(previous);
    EXPECT_EQ(content(folder_.filePath("new.ini")), "");
    EXPECT_EQ(permissions(folder_.filePath("new.ini")), 0640u);
}

TEST_F(AtomicFileTest, ALinkAtThePathIsReplacedNotFollowed) {
    const QString link = folder_.filePath("link.ini");
    ASSERT_TRUE(QFile::link(target(), link));
    // Writing to the link path must replace the link itself with a regular file, while the file it
    // pointed at keeps "old content".
    writeFileAtomically(link, "through the link");
    EXPECT_EQ(content(target()), "old content");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(content(link), "through the link");
}

TEST_F(AtomicFileTest, LeftoversOfKilledWritesGoOnceTheyAreOld) {
    // Creates a file named like a temporary file from an earlier write, and backdates its
    // modification time by ageSeconds so the cleanup can tell old leftovers from fresh ones.
    const auto leave = [this](const char* name, qint64 ageSeconds) {
        QFile file(folder_.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a log");
        // Flushes before setting the time, so buffered bytes written at close cannot move the
        // modification time again.
        file.flush();
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                         QFileDevice::FileModificationTime);
    };
    leave(".log.tly.abcd1234.tmp", 3600);   // a write killed an hour ago
    leave(".log.tly.wxyz9876.tmp", 0);      // a write that may still be running
    leave(".other.tly.abcd1234.tmp", 3600); // another file's
    leave(".log.tly.keep.tmp", 3600);       // not a name our writes use

    writeFileAtomically(target(), "new content");

    EXPECT_EQ(content(target()), "new content");
    // Only the hour-old leftover of this target with a tag shaped like the ones writes use is
    // expected to go. The fresh one, the other target's one and the differently tagged one all
    // stay.
    EXPECT_EQ(folderEntries(), QStringList({".log.tly.keep.tmp", ".log.tly.wxyz9876.tmp",
                                            ".other.tly.abcd1234.tmp", "log.tly"}));
}

TEST_F(AtomicFileTest, AMissingFolderNamesThePath) {
    const QString path = folder_.filePath("missing/log.tly");
    try {
        writeFileAtomically(path, "x");
        FAIL() << "no error";
    } catch (const InOutError& error) {
        // The message must carry the full path. className confirms that the thrown type reports
        // itself as InOutError.
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(path)) << error.what();
        EXPECT_STREQ(error.className(), "InOutError");
    }
}

// A new file is created whole or not at all, and whatever is at the path stays: a file, or a
// link, even one that leads nowhere.
TEST_F(AtomicFileTest, CreatingNeverReplacesWhatIsThere) {
    // An occupied path makes createFileAtomically return false rather than throw.
    EXPECT_FALSE(createFileAtomically(target(), "new content"));
    EXPECT_EQ(content(target()), "old content");

    const QString dangling = folder_.filePath("dangling.tly");
    // The link leads to a name that does not exist. Creation must treat the link as occupying the
    // path rather than create its target.
    ASSERT_TRUE(QFile::link(folder_.filePath("nowhere"), dangling));
    EXPECT_FALSE(createFileAtomically(dangling, "new content"));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());

    const QString fresh = folder_.filePath("fresh.tly");
    EXPECT_TRUE(createFileAtomically(fresh, "new content"));
    EXPECT_EQ(content(fresh), "new content");
    // No temporary file is left, and nothing was created at "nowhere" through the link.
    EXPECT_EQ(folderEntries(), QStringList({"dangling.tly", "fresh.tly", "log.tly"}));
}

// Steps that fail where the test says, as a full disk or a failing device would.
class FailingSteps : public AtomicWriteSteps {
public:
    // Names the single step that fails. ShortWriteThenFail lets the first write store one byte and
    // fails every later write, so a partly written temporary file must still be removed.
    enum class Step { Create, SetMode, Write, ShortWriteThenFail, Sync, Close, Rename };
    explicit FailingSteps(Step failing) : failing_(failing) {}

    int createExclusive(const QByteArray& path, mode_t mode) override {
        // Each override either fails with errno set as the real call would, or forwards to the
        // base step, so only the chosen step behaves differently from a normal write.
        return failing_ == Step::Create ? fail(ENOSPC)
                                        : AtomicWriteSteps::createExclusive(path, mode);
    }
    int setMode(int fd, mode_t mode) override {
        return failing_ == Step::SetMode ? fail(EPERM) : AtomicWriteSteps::setMode(fd, mode);
    }
    ssize_t write(int fd, const char* data, size_t size) override {
        if (failing_ == Step::Write || (failing_ == Step::ShortWriteThenFail && wrote_)) {
            return fail(ENOSPC);
        }
        wrote_ = true;
        // Returning 1 of many bytes makes the writer call again for the rest, and that second call
        // then fails with ENOSPC.
        return AtomicWriteSteps::write(fd, data, failing_ == Step::ShortWriteThenFail ? 1 : size);
    }
    int syncFile(int fd) override {
        return failing_ == Step::Sync ? fail(EIO) : AtomicWriteSteps::syncFile(fd);
    }
    int close(int fd) override {
        // The descriptor is closed for real before failure is reported, so the temporary file
        // still exists and the test can check that the writer removes it.
        const int result = AtomicWriteSteps::close(fd);
        return failing_ == Step::Close ? fail(EIO) : result;
    }
    int rename(const QByteArray& from, const QByteArray& to) override {
        return failing_ == Step::Rename ? fail(EXDEV) : AtomicWriteSteps::rename(from, to);
    }

private:
    // Sets errno and returns -1, the failure convention of the POSIX calls these steps wrap, so
    // the writer reads the reason from errno.
    static int fail(int error) {
        errno = error;
        return -1;
    }
    Step failing_;
    // Set after the first write call, so ShortWriteThenFail fails only from the second call on.
    bool wrote_ = false;
};

struct FailureCase {
    const char* name;
    FailingSteps::Step step;
    const char* message; // begins the error text
};

// gtest calls PrintTo to show a parameter in its output, and only the case name is printed.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StepFailures : public AtomicFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(StepFailures, LeaveTheOldFileWholeAndNoTemporaryFile) {
    FailingSteps steps(GetParam().step);
    try {
        // The new text is longer than the old one, so any bytes written in place would show in the
        // content check below.
        writeFileAtomically(target(), "new content that is longer", steps);
        FAIL() << "no error";
    } catch (const InOutError& error) {
        const QString text = QString::fromStdString(error.what());
        EXPECT_TRUE(text.startsWith(GetParam().message)) << error.what();
        // The path must appear inside double quotes in the message.
        EXPECT_TRUE(text.contains('"' + target() + '"')) << error.what();
    }
    EXPECT_EQ(content(target()), "old content");
    EXPECT_EQ(folderEntries(), QStringList{"log.tly"});
}

// The name generator gives each instance its case name, e.g.
// EachStep/StepFailures.LeaveTheOldFileWholeAndNoTemporaryFile/Close.
INSTANTIATE_TEST_SUITE_P(
    EachStep, StepFailures,
    testing::Values(
        FailureCase{"Create", FailingSteps::Step::Create, "Cannot create a temporary file beside"},
        FailureCase{"SetMode", FailingSteps::Step::SetMode, "Cannot keep the permissions of"},
        FailureCase{"Write", FailingSteps::Step::Write, "Cannot write"},
        FailureCase{"ShortWriteThenFail", FailingSteps::Step::ShortWriteThenFail, "Cannot write"},
        FailureCase{"Sync", FailingSteps::Step::Sync, "Cannot flush"},
        FailureCase{"Close", FailingSteps::Step::Close, "Cannot write"},
        FailureCase{"Rename", FailingSteps::Step::Rename, "Cannot replace"}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps that hand out the bytes a few at a time, are interrupted, and meet taken names.
class UnevenSteps : public AtomicWriteSteps {
public:
    // The first two exclusive creations fail with EEXIST, as if the chosen names were taken, so
    // the writer must retry before a creation succeeds.
    int createExclusive(const QByteArray& path, mode_t mode) override {
        if (takenNames_ > 0) {
            --takenNames_;
            errno = EEXIST;
            return -1;
        }
        return AtomicWriteSteps::createExclusive(path, mode);
    }
    // Calls alternate: one writes at most three bytes, the next fails with EINTR. The writer must
    // therefore both continue after short writes and retry after interruptions.
    ssize_t write(int fd, const char* data, size_t size) override {
        if (interrupt_) {
            interrupt_ = false;
            errno = EINTR;
            return -1;
        }
        interrupt_ = true;
        return AtomicWriteSteps::write(fd, data, std::min<size_t>(size, 3));
    }
    // Every folder sync fails, and the test expects the write to complete and leave the right
    // content anyway.
    int syncFolder(const QByteArray&) override {
        errno = EINVAL;
        return -1;
    }

private:
    int takenNames_ = 2;
    bool interrupt_ = false;
};

TEST_F(AtomicFileTest, CopesWithShortWritesInterruptionsTakenNamesAndAnUnflushableFolder) {
    UnevenSteps steps;
    // QByteArrayLiteral keeps the embedded zero byte, so the check shows the writer follows the
    // array's length rather than stopping at a terminator.
    const QByteArray bytes =
        QByteArrayLiteral("a longer text than three bytes, \0 with a zero byte");
    writeFileAtomically(target(), bytes, steps);
    EXPECT_EQ(content(target()), bytes);
    EXPECT_EQ(folderEntries(), QStringList{"log.tly"});
}

} // namespace
