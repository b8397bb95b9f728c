// The built program's command line: help, version, usage errors and the summary report, run
// without a display and leaving every file as it was.
#include "platform/version_info.h"
#include "tallyhour/recorder/scrambler.h"
#include "tests/support/program_run.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// exitCode starts at -1 so a value the process never set is not mistaken for success.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program of a fresh program folder, run as a command with no display to reach.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run_.isReady()); }

    // Runs the built program once in its folder, without the display variables, and waits up to 60
    // s. It returns the exit code and both streams decoded as UTF-8.
    Result command(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = run_.environment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Qt's offscreen platform of the tests would let a window start without a display.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(run_.folder());
        process.start(run_.program(), arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // A plain log: UTF-16LE with its mark, "," between fields, CR LF after each record.
    static QByteArray logBytes(const QStringList& records) {
        QString text;
        for (const QString& record : records) {
            text += record + QStringLiteral("\r\n");
        }
        // Two bytes per UTF-16 code unit follow the mark. For example, a one-letter record gives
        // the 2 mark bytes plus 6 bytes for the letter, CR and LF.
        return QByteArrayLiteral("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }

    // Every file below the folder with its bytes.
    static QMap<QString, QByteArray> snapshot(const QString& folder) {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    }

    // TALLYHOUR_PROGRAM is the built program's path. googletest builds a new fixture for each
    // test, so each test gets its own folder.
    support::ProgramRun run_{QStringLiteral(TALLYHOUR_PROGRAM)};
};

// One record of an 8-hour day, from 08:00 to 16:00, for the user named in kTwoWeeks. The day is
// padded to two digits, so 1 becomes "01".
QString worked(int day) {
    const QString date = QStringLiteral("2026-06-%1").arg(day, 2, 10, QLatin1Char('0'));
    return date + QStringLiteral(" 08:00:00,") + date +
           QStringLiteral(" 16:00:00,08:00:00,0,ann,,True,False,True,,00:00:00,,08:00:00,False,"
                          "False");
}

// Mondays 1 and 8 June 2026 to Friday 12 June: nine worked days and a vacation on 3 June.
QStringList twoWeeks() {
    QStringList records;
    for (int day : {1, 2, 4, 5, 8, 9, 10, 11, 12}) {
        records << worked(day);
    }
    // A record with zero duration, "n/a" and True in its last field. The report counts it as paid
    // holiday.
    records << QStringLiteral("2026-06-03 12:00:00,2026-06-03 12:00:00,00:00:00,0,ann,,True,"
                              "False,True,0,00:00:00,,n/a,False,True");
    return records;
}

// A report over the two weeks of twoWeeks for the one user the records hold.
const QStringList kTwoWeeks{QStringLiteral("report"),     QStringLiteral("--from"),
                            QStringLiteral("2026-06-01"), QStringLiteral("--to"),
                            QStringLiteral("2026-06-14"), QStringLiteral("--user"),
                            QStringLiteral("ann")};

struct UsageCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* out; // held by the standard output; nothing there when null
    const char* err; // held by the standard error; nothing there when null
};

class CommandUsage : public CommandLine, public ::testing::WithParamInterface<UsageCase> {};

// Checks three things for each case: the exit code, either a substring of each stream or that the
// stream is empty, and that the folder is unchanged.
TEST_P(CommandUsage, AnswersWithoutDisplayAndWritesNothing) {
    const UsageCase& c = GetParam();
    const auto before = snapshot(run_.folder());
    const Result result = command(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    if (c.out) {
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(c.out))) << result.out.toStdString();
    } else {
        EXPECT_EQ(result.out, QString());
    }
    if (c.err) {
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.err))) << result.err.toStdString();
    } else {
        EXPECT_EQ(result.err, QString());
    }
    EXPECT_EQ(snapshot(run_.folder()), before);
}

// Help exits 0, usage errors exit 2, and the lone shortcut argument exits 1 because it tries to
// start the window with no display.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandUsage,
    ::testing::Values(
        UsageCase{"Help", {QStringLiteral("--help")}, 0, "  export ", nullptr},
        UsageCase{"ReportHelp",
                  {QStringLiteral("report"), QStringLiteral("--help")},
                  0,
                  "--from YYYY-MM-DD",
                  nullptr},
        UsageCase{"UnknownOption",
                  {QStringLiteral("--frobnicate")},
                  2,
                  nullptr,
                  "tallyhour: unrecognized option '--frobnicate'\nTry 'tallyhour --help'"},
        // The argument of the program's own shortcuts starts the window, which needs a display.
        UsageCase{"ShortcutArgumentStartsTheWindow",
                  {QStringLiteral("Create_Shortcut")},
                  1,
                  nullptr,
                  "DISPLAY is not set"},
        UsageCase{"ShortcutArgumentWithMore",
                  {QStringLiteral("Create_Shortcut"), QStringLiteral("report")},
                  2,
                  nullptr,
                  "unknown command 'Create_Shortcut'"},
        UsageCase{"UnknownCommand",
                  {QStringLiteral("frobnicate")},
                  2,
                  nullptr,
                  "unknown command 'frobnicate'"},
        UsageCase{"UnknownReportOption",
                  {QStringLiteral("report"), QStringLiteral("--color")},
                  2,
                  nullptr,
                  "Try 'tallyhour report --help'"},
        UsageCase{"BadDate",
                  {QStringLiteral("report"), QStringLiteral("--from=2026-02-30")},
                  2,
                  nullptr,
                  "invalid date '2026-02-30'"},
        UsageCase{"BadWork",
                  {QStringLiteral("report"), QStringLiteral("--work"), QStringLiteral("maybe")},
                  2,
                  nullptr,
                  "invalid value 'maybe' for '--work'"},
        UsageCase{"MissingValue",
                  {QStringLiteral("report"), QStringLiteral("--to")},
                  2,
                  nullptr,
                  "option '--to' requires an argument"},
        UsageCase{
            "BadDays",
            {QStringLiteral("report"), QStringLiteral("--working-days"), QStringLiteral("ten")},
            2,
            nullptr,
            "invalid number 'ten'"},
        UsageCase{"ExportHelp",
                  {QStringLiteral("export"), QStringLiteral("--help")},
                  0,
                  "--format FORMAT",
                  nullptr},
        UsageCase{"ExportBadFormat",
                  {QStringLiteral("export"), QStringLiteral("--format=pdf"),
                   QStringLiteral("--output=x.pdf")},
                  2,
                  nullptr,
                  "invalid format 'pdf'"},
        UsageCase{"ExportWithoutOutput",
                  {QStringLiteral("export"), QStringLiteral("--format=csv")},
                  2,
                  nullptr,
                  "missing option '--output'"},
        UsageCase{"BadSection",
                  {QStringLiteral("report"), QStringLiteral("--sections=daily,chart")},
                  2,
                  nullptr,
                  "invalid section 'chart'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLine, VersionIsTheEmbeddedFileVersion) {
    // The version is read from the binary itself, so --version must print exactly "tallyhour ",
    // that text and a newline.
    const QString version = readFileVersion(run_.program());
    ASSERT_FALSE(version.isEmpty());
    const Result result = command({QStringLiteral("--version")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, QStringLiteral("tallyhour ") + version + QLatin1Char('\n'));
}

TEST_F(CommandLine, ReportOverTheCurrentLogCountsExpectedAndPaidDays) {
    ASSERT_TRUE(run_.writeFile(QStringLiteral("default.tly"), logBytes(twoWeeks())));
    const auto before = snapshot(run_.folder());
    const Result result = command(kTwoWeeks);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(u'\n');
    // 9 worked days × 8 h = 72 h, and the one holiday adds 8 h, for 80 h in all.
    for (const char* line :
         {"Working days - without paid holidays (day) : 9",
          "Working hours - without paid holidays  (hour) : 72.0000", "Paid holiday (hour) : 8.0000",
          "Total expected working hours (hour) : 80"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n"
                                                             << result.out.toStdString();
    }
    EXPECT_EQ(snapshot(run_.folder()), before);
}

TEST_F(CommandLine, OutputFileHoldsTheSameLinesAsTheReportFile) {
    ASSERT_TRUE(run_.writeFile(QStringLiteral("default.tly"), logBytes(twoWeeks())));
    const Result printed = command(kTwoWeeks);
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // With --output the report goes to the file only, so standard output stays empty.
    const Result saved =
        command(kTwoWeeks + QStringList{QStringLiteral("--output"), QStringLiteral("saved.txt")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(saved.out, QString());
    const QByteArray bytes = run_.readFile(QStringLiteral("saved.txt"));
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the 2 mark bytes and reads (size − 2) / 2 UTF-16 code units.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The two runs may fall in different seconds: the line that names the moment of the run is
    // compared apart.
    const auto withoutMoment = [](QStringList lines) {
        const qsizetype at =
            lines.indexOf(QRegularExpression(QStringLiteral("^Report was made .*")));
        EXPECT_GE(at, 0);
        if (at >= 0) {
            lines[at] = QStringLiteral("Report was made ...");
        }
        return lines;
    };
    // The file is split on CR LF and the printed text on LF. A final line end gives an empty last
    // item on both sides, so the lists line up.
    EXPECT_EQ(withoutMoment(text.split(QStringLiteral("\r\n"))),
              withoutMoment(printed.out.split(u'\n')));
}

TEST_F(CommandLine, DamagedLogFailsAndStaysAsItWas) {
    // A worked record with seven extra fields. Reading it must fail with exit 1 and a GridError,
    // and leave the log untouched.
    const QByteArray damaged =
        logBytes({worked(1) + QStringLiteral(",one,field,too,many,and,more")});
    ASSERT_TRUE(run_.writeFile(QStringLiteral("default.tly"), damaged));
    const auto before = snapshot(run_.folder());
    const Result result = command(kTwoWeeks);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("GridError: "))) << result.err.toStdString();
    EXPECT_EQ(snapshot(run_.folder()), before);
}

// --log reads another file by its scrambled flag in the settings, plain without one.
struct LogCase {
    const char* name;
    bool scrambled;
    const char* flag; // value of the file's flag; none when null
    int exitCode;
};

class OtherLog : public CommandLine, public ::testing::WithParamInterface<LogCase> {};

TEST_P(OtherLog, IsReadByItsFlag) {
    const LogCase& c = GetParam();
    // Passed to --log as a relative path, which resolves against the working directory set in
    // command.
    const QString other = run_.folder() + QStringLiteral("elsewhere/other.tly");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).absolutePath()));
    QByteArray bytes = logBytes(twoWeeks());
    if (c.scrambled) {
        scramble(bytes);
    }
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    if (c.flag) {
        // The DbCrypt section is keyed by the other file's absolute path, and its value is the
        // flag.
        ASSERT_TRUE(run_.writeFile(QStringLiteral("tallyhour.ini"),
                                   "[DbCrypt]\n" + other.toUtf8() + "=" + c.flag + "\n"));
    }
    const auto before = snapshot(run_.folder());
    const Result result = command(
        kTwoWeeks + QStringList{QStringLiteral("--log"), QStringLiteral("elsewhere/other.tly")});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    // Success shows the day count of 9. Failure, which only the scrambled-without-flag case
    // expects, reports a StoredFormError.
    if (c.exitCode == 0) {
        EXPECT_TRUE(result.out.contains(QStringLiteral("(day) : 9\n"))) << result.out.toStdString();
    } else {
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("StoredFormError: ")))
            << result.err.toStdString();
    }
    EXPECT_EQ(snapshot(run_.folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherLog,
                         ::testing::Values(LogCase{"PlainWithoutFlag", false, nullptr, 0},
                                           LogCase{"PlainFlaggedPlain", false, "0", 0},
                                           LogCase{"ScrambledFlagged", true, "1", 0},
                                           LogCase{"ScrambledWithoutFlag", true, nullptr, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each format's file, written beside the program folder so that the folder itself stays as it
// was; what is inside is for the writers' own tests and the office round trips.
struct ExportCase {
    const char* format;
    QByteArray start; // the file's first bytes
};

class ExportCommand : public CommandLine, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportCommand, WritesTheFileAndNothingElse) {
    ASSERT_TRUE(run_.writeFile(QStringLiteral("default.tly"), logBytes(twoWeeks())));
    const auto before = snapshot(run_.folder());
    // Written through "../" into the parent of the program folder, so the folder's snapshot stays
    // the same.
    const QString output = run_.folder() + QStringLiteral("../export.") + GetParam().format;
    const Result result =
        command({QStringLiteral("export"), QStringLiteral("--format"),
                 QString::fromLatin1(GetParam().format), QStringLiteral("--output"), output});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QString());
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(GetParam().start)) << bytes.left(40).toStdString();
    EXPECT_EQ(snapshot(run_.folder()), before);
}

// Each format is checked only by its first bytes. txt expects an empty start, which any content
// matches. xlsx and docx are zip archives, which start with "PK".
INSTANTIATE_TEST_SUITE_P(Formats, ExportCommand,
                         ::testing::Values(ExportCase{"html", "<"}, ExportCase{"xlsx", "PK"},
                                           ExportCase{"docx", "PK"}, ExportCase{"txt", ""},
                                           ExportCase{"csv", "\xEF\xBB\xBFStart,End"},
                                           ExportCase{"tsv", "\xEF\xBB\xBFStart\tEnd"},
                                           ExportCase{"rtf", "{\\rtf"}, ExportCase{"dif", "TABLE"},
                                           ExportCase{"sylk", "ID;"}),
                         [](const auto& info) { return std::string(info.param.format); });

TEST_F(CommandLine, ExportOfAMissingLogFailsAndWritesNoFile) {
    const QString output = run_.folder() + QStringLiteral("../missing.csv");
    // The log path names no file. The export must fail with exit 1 and an InOutError before any
    // output file exists.
    const Result result = command({QStringLiteral("export"), QStringLiteral("--format=csv"),
                                   QStringLiteral("--output"), output, QStringLiteral("--log"),
                                   run_.folder() + QStringLiteral("nowhere.tly")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("InOutError: "))) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

} // namespace
