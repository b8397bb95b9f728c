/*
 * Tests how the log database treats files whose first bytes disagree with the scrambled flag kept
 * for their path in the settings, or with the user's answer when there is no flag. Such a file is
 * refused with a StoredFormError of fixed wording and is never written to. The current file, its
 * rows and the flags stay as they were. Files without the mark load by their flag. The last test
 * follows which file is current through choices that succeed and choices that fail.
 */
#include "tests/recorder/log_database_fixture.h"

#include <string>
#include <vector>

namespace {

const std::vector<QString> kLog = {QStringLiteral("2024-03-04 08:00:00")};
const std::vector<std::string> kLogStarts = {"2024-03-04 08:00:00"};
const std::vector<QString> kCurrent = {QStringLiteral("2024-01-02 09:00:00")};
const std::vector<std::string> kCurrentStarts = {"2024-01-02 09:00:00"};
const std::vector<QString> kNew = {QStringLiteral("2024-03-06 07:55:00")};

// None leaves the path with no flag at all, which makes opening ask the user.
enum class Flag { Scrambled, Plain, None };

void flag(Settings& settings, const QString& path, Flag flag) {
    // Writes a flag only for Scrambled or Plain; None leaves the settings untouched.
    if (flag != Flag::None)
        settings.setDbCrypt(path, flag == Flag::Scrambled);
}

// Expects the refusal of a file whose first bytes disagree with how it is read.
template <typename Action>
void expectStoredFormError(const QString& path, const std::string& problem, Action action) {
    try {
        action();
        // Reached only if the action returns normally, which counts as a failure.
        ADD_FAILURE() << "no StoredFormError";
    } catch (const StoredFormError& error) {
        // The whole message must match: the quoted path, the problem, and the closing note that
        // the file is kept.
        EXPECT_EQ(std::string(error.what()), "The log file \"" + path.toStdString() + "\" " +
                                                 problem + "; it is left as it is");
    }
}

// A log whose flag disagrees with its first bytes, chosen at start.
struct StartCase {
    const char* name;
    bool storedScrambled;
    Flag flag;
    const char* problem;
};

class MismatchAtStartTest : public LogDatabaseFixture,
                            public testing::WithParamInterface<StartCase> {};

TEST_P(MismatchAtStartTest, IsRefusedAndNeverSavedOver) {
    const StartCase& c = GetParam();
    const QString path = folder_ + QStringLiteral("default.tly");
    // In every case, the stored form and the flag are set to disagree.
    const QByteArray bytes = c.storedScrambled ? scrambledLog(kLog) : plainLog(kLog);
    writeFile(path, bytes);
    flag(settings_, path, c.flag);

    expectStoredFormError(path, c.problem, [&] { db_.selectAtStart(table_); });
    // The refused path stays current even though its rows were not read.
    EXPECT_EQ(db_.currentPath(), path);
    try {
        Table records = logOf(kNew);
        // Saving to a file that could not be read is refused with an InOutError that names the
        // path and tells the user to choose another file.
        db_.saveCurrent(records);
        ADD_FAILURE() << "saved over a log that was not read";
    } catch (const InOutError& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(u'"' + path + u'"')) << error.what();
        EXPECT_TRUE(text.contains(QLatin1String("could not be read at start"))) << error.what();
        EXPECT_TRUE(text.contains(QLatin1String("open or create another log file")))
            << error.what();
    }
    EXPECT_EQ(readFile(path), bytes);
    // No other file, such as a copy, is left beside the settings.
    EXPECT_EQ(entriesBesideSettings(), std::vector<std::string>{"default.tly"});

    // Another file opened afterwards takes the records.
    const QString other = folder_ + QStringLiteral("other.tly");
    writeFile(other, scrambledLog(kCurrent));
    settings_.setDbCrypt(other, true);
    // Opening a matching scrambled file succeeds and returns its path. Saving then goes there,
    // while the refused file keeps its bytes.
    EXPECT_EQ(db_.openFile(table_, other), other);
    Table records = logOf(kNew);
    db_.saveCurrent(records);
    EXPECT_EQ(readFile(other), scrambledLog(kNew));
    EXPECT_EQ(readFile(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(Mismatches, MismatchAtStartTest,
                         testing::Values(StartCase{"PlainFlaggedScrambled", false, Flag::Scrambled,
                                                   "is flagged scrambled but is stored plain"},
                                         StartCase{"ScrambledFlaggedPlain", true, Flag::Plain,
                                                   "is flagged plain but is stored scrambled"},
                                         StartCase{
                                             "ScrambledWithoutFlag", true, Flag::None,
                                             "has no scrambled flag but is stored scrambled"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Open file" refuses a file that disagrees with its flag or with the user's answer, and keeps
// the current file, its rows and the flag.
struct OpenCase {
    const char* name;
    bool storedScrambled;
    Flag flag;
    std::vector<bool> answers; // to the question whether the file is scrambled
    const char* problem;
};

class MismatchOnOpenTest : public LogDatabaseFixture,
                           public testing::WithParamInterface<OpenCase> {};

TEST_P(MismatchOnOpenTest, KeepsTheCurrentFile) {
    const OpenCase& c = GetParam();
    // On the empty folder, the start picks its default file, which becomes current. Its rows are
    // then replaced by kCurrent.
    const QString current = db_.selectAtStart(table_);
    table_ = logOf(kCurrent);
    const QString path = folder_ + QStringLiteral("other.tly");
    const QByteArray bytes = c.storedScrambled ? scrambledLog(kLog) : plainLog(kLog);
    writeFile(path, bytes);
    flag(settings_, path, c.flag);
    // The answers are used only when the file has no flag, as replies to whether it is scrambled.
    prompts_.answers.assign(c.answers.begin(), c.answers.end());

    expectStoredFormError(path, c.problem, [&] { db_.openFile(table_, path); });

    // The table's rows, the current path, the Database key and the flag all stay as they were
    // before the open.
    EXPECT_EQ(startsOf(table_), kCurrentStarts);
    EXPECT_EQ(db_.currentPath(), current);
    EXPECT_FALSE(settings_.exists(QStringLiteral("Database")));
    EXPECT_EQ(settings_.hasDbCrypt(path), c.flag != Flag::None);
    EXPECT_EQ(readFile(path), bytes);
    db_.saveCurrent(table_);
    // The kept current file still takes saves and is written scrambled.
    EXPECT_EQ(readFile(current), scrambledLog(kCurrent));
}

INSTANTIATE_TEST_SUITE_P(Mismatches, MismatchOnOpenTest,
                         testing::Values(OpenCase{"PlainFlaggedScrambled",
                                                  false,
                                                  Flag::Scrambled,
                                                  {},
                                                  "is flagged scrambled but is stored plain"},
                                         OpenCase{"ScrambledFlaggedPlain",
                                                  true,
                                                  Flag::Plain,
                                                  {},
                                                  "is flagged plain but is stored scrambled"},
                                         OpenCase{"PlainSaidScrambled",
                                                  false,
                                                  Flag::None,
                                                  {true},
                                                  "was said to be scrambled but is stored plain"},
                                         OpenCase{"ScrambledSaidPlain",
                                                  true,
                                                  Flag::None,
                                                  {false},
                                                  "was said to be plain but is stored scrambled"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files without our mark tell nothing by their first bytes and load by their flag as before.
struct OtherBytesCase {
    const char* name;
    QByteArray bytes;
    Flag flag;
    std::vector<std::string> starts;
};

class OtherFirstBytesTest : public LogDatabaseFixture,
                            public testing::WithParamInterface<OtherBytesCase> {};

TEST_P(OtherFirstBytesTest, LoadAsBefore) {
    const OtherBytesCase& c = GetParam();
    const QString path = folder_ + QStringLiteral("elsewhere.tly");
    writeFile(path, c.bytes);
    flag(settings_, path, c.flag);
    table_ = logOf(kCurrent);
    // The table starts with the kCurrent rows, so the check shows that the file's contents replace
    // them.
    db_.scrambledLoad(table_, path);
    EXPECT_EQ(startsOf(table_), c.starts);
    EXPECT_EQ(readFile(path), c.bytes);
}

// Scrambles a copy, since scramble changes its argument in place.
QByteArray scrambled(QByteArray bytes) {
    scramble(bytes);
    return bytes;
}

// Empty files load no rows, whatever their flag. An unmarked plain line loads with no flag, and
// the same line scrambled loads when it is flagged.
INSTANTIATE_TEST_SUITE_P(
    Files, OtherFirstBytesTest,
    testing::Values(OtherBytesCase{"EmptyFlaggedScrambled", QByteArray(), Flag::Scrambled, {}},
                    OtherBytesCase{"EmptyFlaggedPlain", QByteArray(), Flag::Plain, {}},
                    OtherBytesCase{"AnsiWithoutFlag",
                                   "2024-05-06 07:00:00,x\r\n",
                                   Flag::None,
                                   {"2024-05-06 07:00:00"}},
                    OtherBytesCase{"AnsiScrambled",
                                   scrambled("2024-05-06 07:00:00,x\r\n"),
                                   Flag::Scrambled,
                                   {"2024-05-06 07:00:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The current file changes only when a choice succeeds; before the first there is none.
TEST_F(LogDatabaseFixture, CurrentFileFollowsOnlyChoicesThatSucceed) {
    // Before any choice there is no current file, and saving fails without writing anything.
    EXPECT_EQ(db_.currentPath(), QString());
    EXPECT_THROW(db_.saveCurrent(table_), InOutError);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{});

    const QString start = db_.selectAtStart(table_);
    EXPECT_EQ(db_.currentPath(), start);
    EXPECT_THROW(db_.newFile(table_, folder_ + QStringLiteral("no/such/folder/x")), InOutError);
    prompts_.answers = {true};
    // Yes to the question about the missing file. The open still fails and the current file stays.
    EXPECT_THROW(db_.openFile(table_, folder_ + QStringLiteral("missing.tly")), InOutError);
    EXPECT_EQ(db_.currentPath(), start);
    Table records = logOf(kLog);
    db_.saveCurrent(records);
    EXPECT_EQ(readFile(start), scrambledLog(kLog));

    // A new file in an existing folder becomes current at the returned path. Reopening the start
    // file loads the record saved into it earlier.
    const auto created = db_.newFile(table_, folder_ + QStringLiteral("fresh"));
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(db_.currentPath(), *created);
    EXPECT_EQ(db_.openFile(table_, start), start);
    EXPECT_EQ(db_.currentPath(), start);
    EXPECT_EQ(startsOf(table_), kLogStarts);
}

} // namespace
