// The tracked and untracked lists and their files.
#include "tallyhour/tracking/program_list.h"

#include "platform/error.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Trace: GIMP is refused as a case-insensitive duplicate of Gimp, so the spelling added first
// stays. Áreas is expected after zsh. contains and the second add also ignore case. remove takes
// the stored spelling, and contains then fails for every spelling.
TEST(ProgramListTest, KeepsNamesSortedWithoutRegardToCaseAndEachOnce) {
    ProgramList list;
    for (const char* name : {"zsh", "Gimp", "bash", "GIMP", "gimp-2.10", "Áreas"}) {
        list.add(q(name));
    }
    EXPECT_EQ(list.names(),
              (QStringList{q("bash"), q("Gimp"), q("gimp-2.10"), q("zsh"), q("Áreas")}));
    EXPECT_TRUE(list.contains(q("gImP")));
    EXPECT_FALSE(list.contains(q("gim")));
    EXPECT_FALSE(list.add(q("ZSH")));
    list.remove(q("Gimp"));
    EXPECT_FALSE(list.contains(q("gimp")));
}

// Each test gets its own temporary folder, and path joins a file name onto it.
class ProgramListFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.path() + u'/' + q(name); }
    QTemporaryDir dir;
};

// One file case: bytes are written to AppTrack.txt as they stand, and names is the list expected
// after reload.
struct ListFile {
    const char* name;
    QByteArray bytes;
    QStringList names;
};

void PrintTo(const ListFile& c, std::ostream* os) {
    *os << c.name;
}

class ListFileReadTest : public ProgramListFileTest,
                         public testing::WithParamInterface<ListFile> {};

// The name "stale" is added before reload, so the expected list shows that reload replaces the
// list rather than merging into it.
TEST_P(ListFileReadTest, ReadsTheNamesSortedAndEachOnce) {
    support::writeFileBytes(path("AppTrack.txt"), GetParam().bytes);
    ProgramList list;
    list.add(q("stale"));
    list.reload(path("AppTrack.txt"));
    EXPECT_EQ(list.names(), GetParam().names);
}

// Cases: bare LF line ends, a blank line and a last line without an end are all read, and the
// blank line gives no name; of two spellings only the first is kept; UTF-8 and Latin-1 bytes both
// give the same name.
INSTANTIATE_TEST_SUITE_P(
    Files, ListFileReadTest,
    testing::Values(ListFile{"AsWritten", "bash\r\nkate\r\n", {q("bash"), q("kate")}},
                    ListFile{"UnsortedWithBareLineEndsAndNoLastEnd",
                             "kate\nbash\r\n\r\nvim",
                             {q("bash"), q("kate"), q("vim")}},
                    ListFile{"SameNameInTwoSpellings", "Kate\r\nkate\r\n", {q("Kate")}},
                    ListFile{"Utf8", "b\xC3\xBCro\r\n", {q("büro")}},
                    // Written by hand in a Western 8-bit code page.
                    ListFile{"Latin1", "b\xFCro\r\n", {q("büro")}}, ListFile{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file empties the list, stale name included. A folder in the file's place makes reload
// throw InOutError.
TEST_F(ProgramListFileTest, AMissingFileIsAnEmptyListAndAFolderCannotBeRead) {
    ProgramList list;
    list.add(q("stale"));
    list.reload(path("AppTrack.txt"));
    EXPECT_TRUE(list.names().isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkpath(q("AppNoTrack.txt")));
    EXPECT_THROW(list.reload(path("AppNoTrack.txt")), InOutError);
}

// save writes the list in its case-insensitive order (Bash, büro, vim), in UTF-8 with CR LF after
// each name. An empty list writes an empty file.
TEST_F(ProgramListFileTest, SavesOneNamePerLineWithCrLfInListOrder) {
    ProgramList list;
    for (const char* name : {"vim", "büro", "Bash"}) {
        list.add(q(name));
    }
    list.save(path("AppTrack.txt"));
    EXPECT_EQ(support::readFileBytes(path("AppTrack.txt")), "Bash\r\nb\xC3\xBCro\r\nvim\r\n");
    ProgramList empty;
    empty.save(path("AppTrack.txt"));
    EXPECT_EQ(support::readFileBytes(path("AppTrack.txt")), "");
}

} // namespace
