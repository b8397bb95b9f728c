// Another writer adds a record to the log while the built program counts: both records stay.
#include "tallyhour/recorder/scrambler.h"
#include "tests/support/known_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/stored_log.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// This record has the same fifteen fields as the program's own records. Its field 8, counted from
// 0, is "False", so the automatic record the program adds, with "True" there, can be told apart
// from it.
const QString kTheirRecord =
    QStringLiteral("2026-01-05 08:00:00,2026-01-05 16:00:00,08:00:00,0,bob,from another copy,"
                   "True,False,False,0,00:00:00,,OK,False,False");

TEST(OtherWriter, ARecordAddedWhileCountingSurvivesTheSessionEnd) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    ASSERT_TRUE(run.isReady());
    ASSERT_TRUE(support::writeKnownFolderSettings(run));
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(support::waitUntil(
        [&] { return run.readFile(QStringLiteral("log.ini")).contains("logs.third.save"); }, 30s))
        << run.output().toStdString();
    // Until the program handles SIGTERM, the signal sent at the end could end it without storing
    // the session.
    ASSERT_TRUE(support::waitUntil([&] { return run.catchesSignal(SIGTERM); }, 30s));

    // The other writer: the empty log the program made, with one record more.
    QByteArray bytes = run.readFile(QStringLiteral("default.tly"));
    // The stored bytes are scrambled. Unscrambled, the empty log the program made holds just these
    // two bytes and no record.
    scramble(bytes);
    ASSERT_EQ(bytes, QByteArray("\xFF\xFE", 2));
    const QString line = kTheirRecord + QStringLiteral("\r\n");
    // Each UTF-16 unit takes two bytes, so the trailing "\r\n" alone adds four.
    bytes.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    // The edited bytes are scrambled again before writing, so the file has the same form as the
    // one read.
    scramble(bytes);
    ASSERT_TRUE(run.writeFile(QStringLiteral("default.tly"), bytes));

    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(30s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
    const QStringList records = support::storedLogLines(run);
    ASSERT_EQ(records.size(), 2) << records.join(u'\n').toStdString();
    EXPECT_EQ(records[0], kTheirRecord);
    // On a short record, value(8) gives an empty string, so the check fails instead of indexing
    // past the list.
    EXPECT_EQ(records[1].split(u',').value(8), "True") << "our automatic record comes after theirs";
}

} // namespace
