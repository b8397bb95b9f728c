// The update check against a real HTTP server on the loopback, and the start of the update
// module with a server from "servers.txt".
#include "tallyhour/assistants/update_check.h"
#include "tallyhour/recorder/message_table.h"

#include "tests/support/http_server.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Variant = UpdateCheck::Variant;
using namespace std::chrono_literals;

// Passed as the running program's version. A served first line counts as the same only when it
// matches this text exactly.
const QString kVersion = QStringLiteral("1.2.3.4");
// A line of the program's built-in message table (the update check's lines are 6 to 12), read
// when used: the table comes from a resource that is not loaded yet at static initialisation.
QString message(int k) {
    // Given to the check as its message source, so the check's texts and the texts NoServerTest
    // expects come from the same table.
    return MessageTable().line(k);
}

class UpdateCheckTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body runs, so no test runs without a temporary
    // folder and a listening server.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.running());
    }

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString path(const char* name) const { return folder() + QString::fromLatin1(name); }
    void writeFile(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs one check to completion with every outside effect routed through the fixture. The first
    // address is the version file and the second is the page handed to openPage. Prompts record
    // each question, notice and error instead of showing it.
    void check(Variant variant, const QString& versionInfo) {
        UpdateCheck({.programFolder = folder(),
                     .dataFolder = folder(),
                     .version = kVersion,
                     .addresses = {versionInfo, QStringLiteral("https://product.test/page")},
                     .message = message,
                     .prompts = prompts,
                     .openPage = [this](const QString& url) { opened.append(url); },
                     .pick = pick,
                     .startModule = startModule})
            .run(variant);
    }

    QTemporaryDir dir;
    support::HttpServer server;
    support::ScriptedPrompts prompts;
    QStringList opened;
    // Gets the number of server lines and returns the index of the chosen line. In
    // SeveralLinesInteractiveTakesThePickedLine it gets 3 and returns 1, which chooses the second
    // line.
    std::function<int(int)> pick;
    // Empty: the module really starts.
    std::function<void(const QString&, const QStringList&)> startModule;
};

struct VersionCase {
    const char* name;
    QByteArray served;
    Variant variant;
    // Queued only when a question is expected, so a case that expects no question scripts no
    // answer.
    bool answer;
    // The question's text, or nothing when none must be asked.
    const char* question;
    // The notice, or nothing.
    const char* notice;
    bool pageOpened;
    // Whether down.txt is left in the data folder after the check. When it is, it must hold the
    // served bytes unchanged.
    bool downTxtKept;
};

class VersionCompareTest : public UpdateCheckTest,
                           public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCompareTest, AsksOrTellsAndCleansUp) {
    const VersionCase& c = GetParam();
    // The file is put under a subpath so the address in check is a nested URL on the loopback
    // server.
    server.put(QStringLiteral("info/version.txt"), c.served);
    if (c.question != nullptr) {
        prompts.answers.push_back(c.answer);
    }

    check(c.variant, server.url(QStringLiteral("info/version.txt")));

    // All errors are joined into the failure message, so an unexpected error box shows its text.
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(prompts.questions,
              c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList{});
    EXPECT_EQ(prompts.notices, c.notice ? QStringList{QString::fromUtf8(c.notice)} : QStringList{});
    EXPECT_EQ(opened, c.pageOpened ? QStringList{QStringLiteral("https://product.test/page")}
                                   : QStringList{});
    EXPECT_EQ(QFileInfo::exists(path("down.txt")), c.downTxtKept);
    if (c.downTxtKept) {
        QFile kept(path("down.txt"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.served);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionCompareTest,
    ::testing::Values(
        VersionCase{"SameVersionInteractive", "1.2.3.4\r\nrelease notes\r\n", Variant::Interactive,
                    false, nullptr, "Your version is up-to-date !", false, false},
        VersionCase{"SameVersionSilent", "1.2.3.4\n", Variant::Silent, false, nullptr, nullptr,
                    false, false},
        VersionCase{"NewerInteractiveYesOpensThePage", "1.4.0.1\n", Variant::Interactive, true,
                    "New version found : 1.4.0.1 Would you like to check this new release on "
                    "the web?",
                    nullptr, true, false},
        VersionCase{"NewerSilentKeepsDownTxt", "1.4.0.1\r\n", Variant::Silent, false,
                    "New version found : 1.4.0.1 Would you like to check this new release on "
                    "the web?",
                    nullptr, false, true},
        VersionCase{"OlderCountsAsNew", "1.0.0.0", Variant::Interactive, false,
                    "New version found : 1.0.0.0 Would you like to check this new release on "
                    "the web?",
                    nullptr, false, false},
        VersionCase{"TrailingBlankCountsAsNew", "1.2.3.4 \n", Variant::Interactive, false,
                    "New version found : 1.2.3.4  Would you like to check this new release on "
                    "the web?",
                    nullptr, false, false},
        VersionCase{"LetterCaseCounts", "1.2.3.4a\n", Variant::Silent, false,
                    "New version found : 1.2.3.4a Would you like to check this new release on "
                    "the web?",
                    nullptr, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// serverUp picks a live server lacking the file or an address with nothing behind it. error is the
// one expected error text.
struct FailureCase {
    const char* name;
    Variant variant;
    bool serverUp;
    const char* error;
};

class CheckFailureTest : public UpdateCheckTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CheckFailureTest, ShowsOneErrorBoxAndNothingElse) {
    const FailureCase& c = GetParam();
    // Only other.txt is served, so version.txt on the live server is missing and gives the
    // reference error, not the connection error.
    server.put(QStringLiteral("other.txt"), "1.2.3.4\n");
    const QString address = c.serverUp
                                ? server.url(QStringLiteral("version.txt"))
                                : support::HttpServer::deadUrl(QStringLiteral("version.txt"));

    check(c.variant, address);

    EXPECT_EQ(prompts.errors, QStringList{QString::fromUtf8(c.error)});
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.notices.isEmpty());
    // A failed check leaves no down.txt behind, whichever failure it met.
    EXPECT_FALSE(QFileInfo::exists(path("down.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFailureTest,
    ::testing::Values(
        FailureCase{"ServerDownInteractive", Variant::Interactive, false,
                    "Exception: Unable to connect to the Internet, make sure you are connected!"},
        FailureCase{"ServerDownSilent", Variant::Silent, false,
                    "Exception: Unable to connect to the Internet, make sure you are connected!"},
        FailureCase{"FileMissing", Variant::Interactive, true,
                    "Exception: Reference file can not be found!"}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that takes the connection but never answers: the check ends in its timeout with
// the connection error instead of holding the window.
TEST_F(UpdateCheckTest, AServerThatNeverAnswersEndsInTheTimeout) {
    // The listener takes connections but never writes a reply, so only the check's own timeout can
    // end the request.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    check(Variant::Interactive,
          QStringLiteral("http://127.0.0.1:%1/version.txt").arg(silent.serverPort()));
    EXPECT_EQ(prompts.errors,
              QStringList{QStringLiteral(
                  "Exception: Unable to connect to the Internet, make sure you are connected!")});
}

// The silent check keeps "down.txt" after offering a new release; a later check whose download
// brings nothing must not read that old copy as the answer.
struct StaleCopyCase {
    const char* name;
    QByteArray kept;
    Variant variant;
};

class StaleCopyTest : public UpdateCheckTest,
                      public ::testing::WithParamInterface<StaleCopyCase> {};

TEST_P(StaleCopyTest, AMissingFileIsNoReferenceEvenWithAnOldCopy) {
    // A copy from an earlier check is written first. The missing file must still give the
    // reference error, and the copy must be gone afterwards.
    writeFile("down.txt", GetParam().kept);

    check(GetParam().variant, server.url(QStringLiteral("gone/version.txt")));

    EXPECT_EQ(prompts.errors,
              QStringList{QStringLiteral("Exception: Reference file can not be found!")});
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("down.txt")));
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleCopyTest,
                         ::testing::Values(StaleCopyCase{"OldNewerReleaseSilent", "1.4.0.1\r\n",
                                                         Variant::Silent},
                                           StaleCopyCase{"OldSameVersionInteractive", "1.2.3.4\n",
                                                         Variant::Interactive}),
                         [](const auto& info) { return std::string(info.param.name); });

// A version file is a few lines; a server sending far more fails the download, and nothing of
// it is written.
TEST_F(UpdateCheckTest, AVersionFileOverItsLimitFailsTheDownload) {
    // 8 bytes of version line plus 65536 filler bytes give 65544 bytes. This ends in the
    // connection error, not the reference error, and nothing of it is written.
    server.put(QStringLiteral("version.txt"), "1.4.0.1\n" + QByteArray(64 * 1024, 'x'));
    check(Variant::Interactive, server.url(QStringLiteral("version.txt")));
    EXPECT_EQ(prompts.errors,
              QStringList{QStringLiteral(
                  "Exception: Unable to connect to the Internet, make sure you are connected!")});
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("down.txt")));
}

TEST_F(UpdateCheckTest, AnEmptyVersionFileIsNoReference) {
    // An empty body counts as no reference file, as a 404 does.
    server.put(QStringLiteral("version.txt"), "");
    check(Variant::Interactive, server.url(QStringLiteral("version.txt")));
    EXPECT_EQ(prompts.errors,
              QStringList{QStringLiteral("Exception: Reference file can not be found!")});
    EXPECT_TRUE(prompts.questions.isEmpty());
}

// A stand-in module that writes the arguments it was started with, one per line.
class ModuleStartTest : public UpdateCheckTest {
protected:
    void SetUp() override {
        UpdateCheckTest::SetUp();
        // The script writes its arguments to args.part and then renames that file to args.txt, so
        // the waiting test never reads a half-written file.
        writeFile("OstrelInternetUpdater.exe",
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.part\"\n"
                  "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args.txt\"\n");
        // Owner-only read, write and execute, so the check can start the script directly.
        QFile::setPermissions(path("OstrelInternetUpdater.exe"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The module's arguments once it ran, or nothing when it did not within the time.
    QStringList moduleArguments() {
        // Polls for at most 10 s. An empty list means the module never ran, and it compares
        // unequal to every expected argument list.
        if (!support::waitUntil([this] { return QFileInfo::exists(path("args.txt")); }, 10s)) {
            return {};
        }
        QFile file(path("args.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // printf ends every argument with a newline, so split leaves one empty string after the
        // last line, and this drops it.
        lines.removeLast();
        return lines;
    }
};

TEST_F(ModuleStartTest, OneServerLineSilent) {
    // The CR LF is cut from the line. The URL argument is the line with tallyhour.dat appended,
    // followed by /CHECK, and /SILENT for the silent variant.
    writeFile("servers.txt", "http://updates.test/tallyhour/\r\n");
    // The module takes the job: the version file is never fetched.
    check(Variant::Silent, server.url(QStringLiteral("version.txt")));

    EXPECT_EQ(moduleArguments(), (QStringList{"/URL:http://updates.test/tallyhour/tallyhour.dat",
                                              "/CHECK", "/SILENT"}));
    EXPECT_TRUE(prompts.errors.isEmpty());
    // The module replaces the download, so no down.txt appears.
    EXPECT_FALSE(QFileInfo::exists(path("down.txt")));
}

TEST_F(ModuleStartTest, SeveralLinesInteractiveTakesThePickedLine) {
    writeFile("servers.txt", "http://one.test/\nhttp://two.test/a b/\nhttp://three.test/\n");
    int offered = 0;
    pick = [&offered](int count) {
        offered = count;
        return 1;
    };
    check(Variant::Interactive, server.url(QStringLiteral("version.txt")));

    EXPECT_EQ(offered, 3);
    // A blank in the line stays inside the one argument.
    EXPECT_EQ(moduleArguments(), (QStringList{"/URL:http://two.test/a b/tallyhour.dat", "/CHECK"}));
}

TEST_F(ModuleStartTest, RandomChoiceStaysWithinTheLines) {
    writeFile("servers.txt", "http://one.test/\nhttp://two.test/\n");
    // No pick is set. The silent start must still pass exactly URL, /CHECK and /SILENT, and the
    // URL must come from one of the two lines.
    check(Variant::Silent, server.url(QStringLiteral("version.txt")));
    const QStringList arguments = moduleArguments();
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_TRUE(arguments[0] == "/URL:http://one.test/tallyhour.dat" ||
                arguments[0] == "/URL:http://two.test/tallyhour.dat")
        << arguments[0].toStdString();
}

// The module's start goes through the environment: the program and arguments it is given are
// the module beside the program and the chosen line, and nothing else is started.
TEST_F(ModuleStartTest, TheStartGoesThroughTheEnvironment) {
    writeFile("servers.txt", "http://one.test/\n");
    QStringList started;
    // Records the program and arguments instead of starting anything, which is why args.txt must
    // stay absent.
    startModule = [&started](const QString& program, const QStringList& arguments) {
        started = QStringList{program} + arguments;
    };
    check(Variant::Interactive, server.url(QStringLiteral("version.txt")));

    // The program is the module file in the program folder, given by its full path.
    EXPECT_EQ(started, (QStringList{path("OstrelInternetUpdater.exe"),
                                    "/URL:http://one.test/tallyhour.dat", "/CHECK"}));
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("args.txt")));
}

struct NoServerCase {
    const char* name;
    // nullptr means servers.txt is not written at all.
    const char* servers; // nullptr: no file
    int messageLine;     // of the error box
};

class NoServerTest : public ModuleStartTest, public ::testing::WithParamInterface<NoServerCase> {};

TEST_P(NoServerTest, SaysSoAndStartsNothing) {
    const NoServerCase& c = GetParam();
    if (c.servers != nullptr) {
        writeFile("servers.txt", c.servers);
    }
    check(Variant::Silent, server.url(QStringLiteral("version.txt")));

    EXPECT_EQ(prompts.errors, QStringList{message(c.messageLine)});
    EXPECT_FALSE(QFileInfo::exists(path("args.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("down.txt")));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoServerTest,
                         ::testing::Values(NoServerCase{"EmptyFile", "", 6},
                                           NoServerCase{"BlankLinesOnly", "\r\n  \r\n", 6},
                                           NoServerCase{"NoFile", nullptr, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
