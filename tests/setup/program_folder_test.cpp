/*
 * Tests how decideProgramFolder settles the folder an install goes into and creates its missing
 * levels. It takes the chosen path, a ProgramFolderBase (Program Files, base and folder name),
 * whether the default folder passed a load-time test, and a callback asked before creating
 * folders. The decision says whether the folder was accepted, which folder it is, and which levels
 * were made, deepest first. A level that cannot be made throws ProgramFolderError and removes the
 * levels made before it. folderCanBeCreated and deepestExistingFolder are checked separately, and
 * neither leaves folders behind.
 */
#include "setup/engine/program_folder.h"
#include "tests/setup/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Folders relative to a sandbox root: "opt" is the Program Files folder, "opt/Maker" the base
// (INITIALBASEPATH) and "Tallyhour 1.3" the folder name, so the default folder is
// "opt/Maker/Tallyhour 1.3". "home" already exists.
struct FolderCase {
    const char* name;
    const char* chosen;
    bool defaultCreatable;
    bool answer;   // to the CreateDir question
    int questions; // how often it was asked
    bool accepted;
    const char* folder;               // the decided folder
    std::vector<const char*> created; // deepest first
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramFolderTest : public testing::TestWithParam<FolderCase> {
protected:
    // Each test starts with opt/Maker and home in place; the default folder does not exist yet.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("opt/Maker")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("home")));
        base_ = {at("opt"), at("opt/Maker"), QStringLiteral("Tallyhour 1.3")};
    }
    // Joins and cleans the path, so a trailing slash or doubled separator drops out and expected
    // paths compare as text with the decision's.
    QString at(const char* relative) const {
        return QDir::cleanPath(root_.path() + QLatin1Char('/') + QLatin1String(relative));
    }

    QTemporaryDir root_;
    ProgramFolderBase base_;
};

TEST_P(ProgramFolderTest, DecidesAndCreatesTheFolder) {
    const FolderCase& c = GetParam();
    // Counts how often the callback asks, and answers with the case's answer.
    int questions = 0;
    const ProgramFolderDecision decision =
        decideProgramFolder(at(c.chosen), base_, c.defaultCreatable, [&] {
            ++questions;
            return c.answer;
        });
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(decision.accepted, c.accepted);
    EXPECT_EQ(decision.folder, at(c.folder));
    QStringList created;
    for (const char* level : c.created)
        created << at(level);
    EXPECT_EQ(decision.createdFolders, created);
    // Every reported level must exist as a folder after the call.
    for (const QString& level : std::as_const(created))
        EXPECT_TRUE(QFileInfo(level).isDir()) << level.toStdString();
    // A refused folder is not created.
    if (!c.accepted) {
        EXPECT_FALSE(QFileInfo::exists(at(c.folder)));
    }
}

// The default folder, the base and Program Files are all taken without asking. Program Files alone
// gets the folder name appended, giving opt/Tallyhour 1.3 rather than a path under the base. The
// existing home is taken as is with nothing made. home/apps/tally/bin asks once; on yes it makes
// three levels, bin first, and on no nothing is made.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolderTest,
    testing::Values(
        FolderCase{"DefaultFolder",
                   "opt/Maker/Tallyhour 1.3",
                   true,
                   false,
                   0,
                   true,
                   "opt/Maker/Tallyhour 1.3",
                   {"opt/Maker/Tallyhour 1.3"}},
        FolderCase{"DefaultFolderWithTrailingSlash",
                   "opt/Maker/Tallyhour 1.3/",
                   true,
                   false,
                   0,
                   true,
                   "opt/Maker/Tallyhour 1.3",
                   {"opt/Maker/Tallyhour 1.3"}},
        // The load-time test failed, yet the default folder is never questioned.
        FolderCase{"DefaultFolderNotTestedIsStillNotAsked",
                   "opt/Maker/Tallyhour 1.3",
                   false,
                   false,
                   0,
                   true,
                   "opt/Maker/Tallyhour 1.3",
                   {"opt/Maker/Tallyhour 1.3"}},
        FolderCase{"BaseFolderItselfTakesTheDefault",
                   "opt/Maker",
                   true,
                   false,
                   0,
                   true,
                   "opt/Maker/Tallyhour 1.3",
                   {"opt/Maker/Tallyhour 1.3"}},
        FolderCase{"ProgramFilesItselfGetsTheFolderName",
                   "opt",
                   true,
                   false,
                   0,
                   true,
                   "opt/Tallyhour 1.3",
                   {"opt/Tallyhour 1.3"}},
        FolderCase{"ExistingFolderIsTakenAsItIs", "home", true, false, 0, true, "home", {}},
        FolderCase{"MissingLevelsOnYes",
                   "home/apps/tally/bin",
                   true,
                   true,
                   1,
                   true,
                   "home/apps/tally/bin",
                   {"home/apps/tally/bin", "home/apps/tally", "home/apps"}},
        FolderCase{
            "MissingLevelsOnNo", "home/apps/tally", true, false, 1, false, "home/apps/tally", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramFolderTest, LevelThatCannotBeMadeLeavesNothingBehind) {
    QFile file(at("home/plain-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The 300-character name is longer than the 255-byte limit of common file systems, so it fails
    // after home/new was already made.
    const QString tooLong = at("home/new") + QLatin1Char('/') + QString(300, QLatin1Char('n'));
    EXPECT_THROW(decideProgramFolder(tooLong, base_, true, [] { return true; }),
                 ProgramFolderError);
    // "home/new" was made on the way; it is gone again.
    EXPECT_FALSE(QFileInfo::exists(at("home/new")));
    // A path that runs through an existing plain file cannot become a folder.
    EXPECT_THROW(decideProgramFolder(at("home/plain-file/x"), base_, true, [] { return true; }),
                 ProgramFolderError);
}

TEST_F(ProgramFolderTest, CreatableTestLeavesNoFolder) {
    // The check holds two levels deep, and the next lines show it leaves nothing behind. An
    // existing folder counts as not creatable. deepestExistingFolder returns the nearest existing
    // level, or the path itself when it exists.
    EXPECT_TRUE(folderCanBeCreated(at("opt/Maker/Tallyhour 1.3")));
    EXPECT_TRUE(folderCanBeCreated(at("home/a/b")));
    EXPECT_FALSE(QFileInfo::exists(at("opt/Maker/Tallyhour 1.3")));
    EXPECT_FALSE(QFileInfo::exists(at("home/a")));
    EXPECT_FALSE(folderCanBeCreated(at("home")));
    EXPECT_EQ(deepestExistingFolder(at("home/a/b")), at("home"));
    EXPECT_EQ(deepestExistingFolder(at("opt/Maker")), at("opt/Maker"));
}

} // namespace
