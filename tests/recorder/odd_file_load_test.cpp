/*
 * Runs each odd file kind from support::kOddFiles through four readers of whole files, and expects
 * each reader to throw InOutError that names the path. SetUp builds the file in the fixture's
 * folder and seeds a one-record table before each test. A refusal that cleared or half-filled the
 * table would then show as a changed list of starts.
 */
#include "tallyhour/recorder/message_table.h"
#include "tests/recorder/log_database_fixture.h"
#include "tests/support/odd_files.h"

#include <string>

namespace {

using support::OddFileCase;

// Every reader of a whole file refuses what is not one, or what ends before its size, and keeps
// what it held before.
class OddFileLoadTest : public LogDatabaseFixture, public testing::WithParamInterface<OddFileCase> {
protected:
    void SetUp() override {
        std::string whyNot;
        const auto made = support::makeOddFile(GetParam().kind, dir_.path(), whyNot);
        // A kind that cannot be made on this platform skips the case instead of failing it, and
        // whyNot carries the reason.
        if (!made)
            GTEST_SKIP() << whyNot;
        path_ = *made;
        table_ = logOf({QStringLiteral("2024-01-02 09:00:00")});
    }

    void expectTableKept() const {
        EXPECT_EQ(startsOf(table_), std::vector<std::string>{"2024-01-02 09:00:00"});
    }

    QString path_;
};

TEST_P(OddFileLoadTest, MessageTableKeepsItsLines) {
    MessageTable messages;
    support::expectRefused<InOutError>(path_, [&] { messages.loadFromFile(path_); });
    EXPECT_EQ(messages.line(0), QStringLiteral("Are you sure ?"));
}

TEST_P(OddFileLoadTest, GridTextKeepsTheTable) {
    support::expectRefused<InOutError>(path_, [&] { loadGridText(table_, path_); });
    expectTableKept();
}

TEST_P(OddFileLoadTest, LogFlaggedScrambledKeepsTheTable) {
    settings_.setDbCrypt(path_, true);
    support::expectRefused<InOutError>(path_, [&] { db_.scrambledLoad(table_, path_); });
    expectTableKept();
}

TEST_P(OddFileLoadTest, LogFlaggedPlainKeepsTheTable) {
    // The plain flag sends the same scrambledLoad call down its other path, which must refuse too.
    settings_.setDbCrypt(path_, false);
    support::expectRefused<InOutError>(path_, [&] { db_.scrambledLoad(table_, path_); });
    expectTableKept();
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddFileLoadTest, testing::ValuesIn(support::kOddFiles),
                         support::oddFileName);

} // namespace
