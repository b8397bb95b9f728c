/*
 * Checks isRegularFile against one entry named "entry", built fresh in a temporary folder for each
 * case: a plain file, links, a missing name, a FIFO, a link to a device, a dangling link and a
 * folder. Each KindCase carries a builder and the expected answer. The cases expect links to be
 * followed, so a link counts as regular only when it ends at a regular file.
 */
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One case: name is also the gtest test name, and regular is what isRegularFile must return for
// the built entry.
struct KindCase {
    const char* name;
    // Puts something named "entry" into the folder.
    void (*make)(const QString& folder);
    bool regular;
};

// Makes gtest print the case name rather than the raw bytes of a struct that holds a function
// pointer.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// Opening write-only creates an empty file, closed when file leaves scope. A failed ASSERT here
// returns only from this helper, but the test is still marked failed.
void writeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// encodeName gives the path in the local file-name encoding that mkfifo expects; 0600 is owner
// read and write.
void makeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

class RegularFileTest : public testing::TestWithParam<KindCase> {};

TEST_P(RegularFileTest, TellsFilesFromWhatSharesTheirNames) {
    // A fresh folder for every case, removed with its contents when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GetParam().make(folder.path());
    EXPECT_EQ(isRegularFile(folder.filePath(QStringLiteral("entry"))), GetParam().regular);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileTest,
    testing::Values(
        KindCase{"file", [](const QString& f) { writeFile(f + QStringLiteral("/entry")); }, true},
        KindCase{"link_to_a_file",
                 [](const QString& f) {
                     // The target is written first so the link below is not dangling.
                     writeFile(f + QStringLiteral("/file"));
                     ASSERT_TRUE(
                         QFile::link(f + QStringLiteral("/file"), f + QStringLiteral("/entry")));
                 },
                 true},
        KindCase{"missing", [](const QString&) {}, false},
        KindCase{"fifo", [](const QString& f) { makeFifo(f + QStringLiteral("/entry")); }, false},
        KindCase{"link_to_a_fifo",
                 [](const QString& f) {
                     // The link target is itself a FIFO, so following the link must still answer
                     // false.
                     makeFifo(f + QStringLiteral("/pipe"));
                     ASSERT_TRUE(
                         QFile::link(f + QStringLiteral("/pipe"), f + QStringLiteral("/entry")));
                 },
                 false},
        KindCase{"link_to_a_device",
                 [](const QString& f) {
                     // /dev/null lies outside the folder and is a device, not a regular file.
                     ASSERT_TRUE(
                         QFile::link(QStringLiteral("/dev/null"), f + QStringLiteral("/entry")));
                 },
                 false},
        KindCase{"dangling_link",
                 [](const QString& f) {
                     // Nothing named "gone" is ever made, so the link points nowhere.
                     ASSERT_TRUE(
                         QFile::link(f + QStringLiteral("/gone"), f + QStringLiteral("/entry")));
                 },
                 false},
        KindCase{"folder",
                 [](const QString& f) { ASSERT_TRUE(QDir(f).mkdir(QStringLiteral("entry"))); },
                 false}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

} // namespace
