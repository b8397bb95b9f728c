/*
 * Tests how LogDatabase picks, creates and opens the log file, using the fixture's folder,
 * settings, table and scripted prompts. Each case first fills the table with kCurrent's two rows,
 * so the result shows whether the file's rows replaced them or they were kept. selectAtStart
 * chooses among the Database setting, the DatabaseFileName in the program folder and a new
 * default.tly. newFile and openFile change the current file only on success. The per-file DbCrypt
 * flag records whether a file is stored scrambled, and the user is asked where no flag exists.
 */
#include "tests/recorder/log_database_fixture.h"

#include <QFileInfo>

#include <functional>

namespace {

// The one record that the log files written here contain; kLogStarts is the start the table must
// show after loading such a file.
const std::vector<QString> kLog = {QStringLiteral("2024-03-04 08:00:00")};
const std::vector<std::string> kLogStarts = {"2024-03-04 08:00:00"};
// The rows the table holds before each call; kCurrentStarts is how they read back when they are
// kept.
const std::vector<QString> kCurrent = {QStringLiteral("2024-01-02 09:00:00"),
                                       QStringLiteral("2024-01-03 09:00:00")};
const std::vector<std::string> kCurrentStarts = {"2024-01-02 09:00:00", "2024-01-03 09:00:00"};

struct StartCase {
    const char* name;
    // arrange writes the case's files and settings into the program folder. chosenFile is the name
    // expected back, starts are the rows it must load, and flaggedScrambled is its DbCrypt flag
    // afterwards.
    std::function<void(const QString& folder, Settings&)> arrange;
    const char* chosenFile; // in the program folder
    std::vector<std::string> starts;
    bool flaggedScrambled;
};

const StartCase kStartCases[] = {
    {"ChosenDatabase",
     [](const QString& folder, Settings& settings) {
         // The Database path exists, so it wins over DatabaseFileName even though last.tly exists
         // too.
         settings.setText(QStringLiteral("Database"), folder + QStringLiteral("chosen.tly"));
         settings.setText(QStringLiteral("DatabaseFileName"), QStringLiteral("last.tly"));
         LogDatabaseFixture::writeFile(folder + QStringLiteral("chosen.tly"),
                                       LogDatabaseFixture::scrambledLog(kLog));
         LogDatabaseFixture::writeFile(folder + QStringLiteral("last.tly"), QByteArray());
         settings.setDbCrypt(folder + QStringLiteral("chosen.tly"), true);
     },
     "chosen.tly", kLogStarts, true},
    // The program folder moved: the flag recorded under the old folder still tells.
    {"LastFileNameInMovedFolder",
     [](const QString& folder, Settings& settings) {
         // Database names a file that is not there, so DatabaseFileName is used in the current
         // folder. The flag sits under the old AppDir path, yet the file must still be read as
         // scrambled.
         settings.setText(QStringLiteral("Database"), folder + QStringLiteral("gone.tly"));
         settings.setText(QStringLiteral("DatabaseFileName"), QStringLiteral("last.tly"));
         settings.setText(QStringLiteral("AppDir"), QStringLiteral("/old/place/"));
         settings.setDbCrypt(QStringLiteral("/old/place/last.tly"), true);
         LogDatabaseFixture::writeFile(folder + QStringLiteral("last.tly"),
                                       LogDatabaseFixture::scrambledLog(kLog));
     },
     "last.tly", kLogStarts, true},
    {"ExistingDefaultWithoutFlagIsPlain",
     [](const QString& folder, Settings&) {
         // An existing default.tly without a flag is read as plain text and flagged false; with
         // nothing at all, FirstStartCreatesDefault expects a new, empty default.tly flagged
         // scrambled.
         LogDatabaseFixture::writeFile(folder + QStringLiteral("default.tly"),
                                       LogDatabaseFixture::plainLog(kLog));
     },
     "default.tly", kLogStarts, false},
    {"FirstStartCreatesDefault", [](const QString&, Settings&) {}, "default.tly", {}, true},
};

class StartSelectionTest : public LogDatabaseFixture,
                           public testing::WithParamInterface<StartCase> {};

TEST_P(StartSelectionTest, ChoosesAndLoads) {
    const StartCase& c = GetParam();
    c.arrange(folder_, settings_);
    const QString databaseBefore = settings_.text(QStringLiteral("Database"));
    table_ = logOf(kCurrent);

    // Besides returning the path, selectAtStart must replace the table's rows with the chosen
    // file's, store the chosen name in DatabaseFileName and leave Database as it was.
    const QString path = db_.selectAtStart(table_);

    EXPECT_EQ(path, folder_ + QString::fromLatin1(c.chosenFile));
    EXPECT_EQ(startsOf(table_), c.starts);
    EXPECT_EQ(settings_.text(QStringLiteral("DatabaseFileName")),
              QString::fromLatin1(c.chosenFile));
    EXPECT_EQ(settings_.text(QStringLiteral("Database")), databaseBefore);
    EXPECT_EQ(settings_.dbCrypt(path), c.flaggedScrambled);
}

INSTANTIATE_TEST_SUITE_P(Branches, StartSelectionTest, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A new log holds two stored bytes that differ from FF FE but become FF FE when scrambled; the
// folder must hold no other file besides the settings.
TEST_F(LogDatabaseFixture, FirstStartWritesTwoScrambledBytes) {
    const QString path = db_.selectAtStart(table_);
    const QByteArray bytes = readFile(path);
    ASSERT_EQ(bytes.size(), 2);
    EXPECT_NE(bytes, QByteArray("\xFF\xFE"));
    QByteArray plain = bytes;
    scramble(plain);
    EXPECT_EQ(plain, QByteArray("\xFF\xFE"));
    EXPECT_TRUE(settings_.dbCrypt(path));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"default.tly", "tallyhour.ini"}));
}

struct ExtensionCase {
    const char* name;
    const char* chosen;
    const char* used;
};

class TlyExtensionTest : public testing::TestWithParam<ExtensionCase> {};

// Only a name ending in lowercase tly is kept: worktly, without a dot, stays as it is, while
// work.TLY and work.tLy become work.TLY.tly and work.tLy.tly.
TEST_P(TlyExtensionTest, AppendsUnlessTheNameEndsInTly) {
    EXPECT_EQ(LogDatabase::withTlyExtension(QString::fromLatin1(GetParam().chosen)),
              QString::fromLatin1(GetParam().used));
}

INSTANTIATE_TEST_SUITE_P(
    Names, TlyExtensionTest,
    testing::Values(ExtensionCase{"NoExtension", "/logs/work", "/logs/work.tly"},
                    ExtensionCase{"Tly", "/logs/work.tly", "/logs/work.tly"},
                    ExtensionCase{"EndsInTlyWithoutDot", "/logs/worktly", "/logs/worktly"},
                    ExtensionCase{"UpperCase", "/logs/work.TLY", "/logs/work.TLY.tly"},
                    ExtensionCase{"MixedCase", "/logs/work.tLy", "/logs/work.tLy.tly"},
                    ExtensionCase{"OtherExtension", "/logs/work.txt", "/logs/work.txt.tly"}),
    [](const auto& info) { return std::string(info.param.name); });

using NewFileTest = LogDatabaseFixture;

TEST_F(NewFileTest, CreatesAnEmptyScrambledFileAndMakesItCurrent) {
    table_ = logOf(kCurrent);
    // "fresh" becomes fresh.tly. The new file is flagged scrambled, becomes both Database and
    // DatabaseFileName, and empties the table. No question is asked, since no file was there.
    const auto path = db_.newFile(table_, folder_ + QStringLiteral("fresh"));

    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, folder_ + QStringLiteral("fresh.tly"));
    EXPECT_EQ(readFile(*path).size(), 2);
    EXPECT_TRUE(settings_.dbCrypt(*path));
    EXPECT_EQ(table_.rowCount(), 0);
    EXPECT_EQ(settings_.text(QStringLiteral("Database")), *path);
    EXPECT_EQ(settings_.text(QStringLiteral("DatabaseFileName")), QStringLiteral("fresh.tly"));
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(NewFileTest, ExistingFileIsOverwrittenOnlyOnYes) {
    const QString path = folder_ + QStringLiteral("taken.tly");
    writeFile(path, scrambledLog(kLog));
    table_ = logOf(kCurrent);

    // Answering no gives no path and leaves the file, the rows and the settings untouched.
    prompts_.answers = {false};
    EXPECT_FALSE(db_.newFile(table_, path).has_value());
    EXPECT_EQ(readFile(path), scrambledLog(kLog));
    EXPECT_EQ(startsOf(table_), kCurrentStarts);
    EXPECT_FALSE(settings_.exists(QStringLiteral("Database")));

    prompts_.answers = {true};
    EXPECT_EQ(db_.newFile(table_, path), path);
    EXPECT_EQ(readFile(path).size(), 2);
    EXPECT_EQ(table_.rowCount(), 0);
    // The overwrite question is asked once on each of the two calls.
    EXPECT_EQ(prompts_.questions, QStringList(2, QStringLiteral("message line 2")));
}

// When the new file cannot be written, the current file and its rows stay in use.
TEST_F(NewFileTest, FailureKeepsTheCurrentRows) {
    settings_.setText(QStringLiteral("Database"), folder_ + QStringLiteral("current.tly"));
    table_ = logOf(kCurrent);
    // The folder does not exist, so the write fails; the rows, the Database setting and the
    // folder's contents stay as they were.
    EXPECT_THROW(db_.newFile(table_, folder_ + QStringLiteral("no/such/folder/x")), InOutError);
    EXPECT_EQ(startsOf(table_), kCurrentStarts);
    EXPECT_EQ(settings_.text(QStringLiteral("Database")), folder_ + QStringLiteral("current.tly"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"tallyhour.ini"}));
}

struct OpenCase {
    const char* name;
    bool storedScrambled;
    enum { FlagTrue, FlagFalse, NoFlag } flag;
    // answers scripts the replies to the question asked when no flag is stored; its length is also
    // the number of questions expected.
    std::vector<bool> answers;
};

class OpenFileTest : public LogDatabaseFixture, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFileTest, LoadsByFlagOrAnswer) {
    const OpenCase& c = GetParam();
    const QString path = folder_ + QStringLiteral("other.tly");
    writeFile(path, c.storedScrambled ? scrambledLog(kLog) : plainLog(kLog));
    // NoFlag leaves the path without a DbCrypt entry, so openFile has to ask.
    if (c.flag != OpenCase::NoFlag)
        settings_.setDbCrypt(path, c.flag == OpenCase::FlagTrue);
    prompts_.answers.assign(c.answers.begin(), c.answers.end());
    table_ = logOf(kCurrent);

    // After loading, the flag is recorded to match how the file is stored and the file is not
    // rewritten; the first row's comment, with its line break and quotes, loads intact.
    EXPECT_EQ(db_.openFile(table_, path), path);

    EXPECT_EQ(startsOf(table_), kLogStarts);
    EXPECT_EQ(table_.cell(FieldComment, 0), QStringLiteral("review, then\r\n\"fix\""));
    EXPECT_TRUE(settings_.hasDbCrypt(path));
    EXPECT_EQ(settings_.dbCrypt(path), c.storedScrambled);
    EXPECT_EQ(settings_.text(QStringLiteral("Database")), path);
    EXPECT_EQ(settings_.text(QStringLiteral("DatabaseFileName")), QStringLiteral("other.tly"));
    EXPECT_EQ(prompts_.questions,
              QStringList(qsizetype(c.answers.size()), QStringLiteral("message line 59")));
    EXPECT_EQ(readFile(path), c.storedScrambled ? scrambledLog(kLog) : plainLog(kLog));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"other.tly", "tallyhour.ini"}));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, OpenFileTest,
    testing::Values(OpenCase{"FlaggedScrambled", true, OpenCase::FlagTrue, {}},
                    OpenCase{"FlaggedPlain", false, OpenCase::FlagFalse, {}},
                    OpenCase{"UnknownAnsweredScrambled", true, OpenCase::NoFlag, {true}},
                    OpenCase{"UnknownAnsweredPlain", false, OpenCase::NoFlag, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that fails to load must not mix into the current rows: the next save would write them
// over the current file.
TEST_F(LogDatabaseFixture, OpenFileFailureKeepsTheCurrentFileAndRows) {
    const QString current = folder_ + QStringLiteral("current.tly");
    settings_.setText(QStringLiteral("Database"), current);
    const QString bad = folder_ + QStringLiteral("bad.tly");
    // A plain log followed by a line of 16 commas, which loading must refuse with GridError.
    const QByteArray badBytes = plainLog(kLog) + utf16Lines(QStringLiteral(",,,,,,,,,,,,,,,,\r\n"));
    writeFile(bad, badBytes);
    settings_.setDbCrypt(bad, false);
    table_ = logOf(kCurrent);

    EXPECT_THROW(db_.openFile(table_, bad), GridError);
    // A yes is scripted in case the missing file's unknown flag prompts a question; the open must
    // still fail with InOutError.
    prompts_.answers = {true};
    EXPECT_THROW(db_.openFile(table_, folder_ + QStringLiteral("missing.tly")), InOutError);

    EXPECT_EQ(startsOf(table_), kCurrentStarts);
    EXPECT_EQ(settings_.text(QStringLiteral("Database")), current);
    EXPECT_EQ(readFile(bad), badBytes);
}

// The "DbCrypt" flag is the only record of how a file is stored; a name the settings file cannot
// hold as a key would lose it, and the next start would read the scrambled log as plain text.
TEST_F(LogDatabaseFixture, FilesWhoseFlagCannotBeRecordedAreRefused) {
    // One name holds '=' and the other a line break, and either would break the key of its DbCrypt
    // entry.
    for (const QString& name : {QStringLiteral("pay=day.tly"), QStringLiteral("two\nlines.tly")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder_ + name;
        table_ = logOf(kCurrent);
        EXPECT_THROW(db_.newFile(table_, path), InOutError);
        EXPECT_FALSE(QFileInfo::exists(path));

        // The same name, now existing and scrambled, must also be refused by openFile even with a
        // yes scripted, leaving the rows, the settings and the file untouched.
        writeFile(path, scrambledLog(kLog));
        prompts_.answers = {true};
        EXPECT_THROW(db_.openFile(table_, path), InOutError);

        EXPECT_EQ(startsOf(table_), kCurrentStarts);
        EXPECT_FALSE(settings_.exists(QStringLiteral("Database")));
        EXPECT_EQ(readFile(path), scrambledLog(kLog));
    }
}

} // namespace
