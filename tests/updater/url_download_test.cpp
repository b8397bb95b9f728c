// Downloads as the update module and the update check make them: the size limit, whether or not
// the server announces the length, and the schemes a redirect may lead to.
#include "platform/url_download.h"

#include "tests/support/http_server.h"
#include "tests/updater/odd_http_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr qint64 kLimit = 64 * 1024;

class UrlDownloadTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(files.running());
        ASSERT_TRUE(odd.running());
    }

    support::HttpServer files;
    support::OddHttpServer odd;
};

struct SizeCase {
    const char* name;
    qint64 size;
    bool announced; // with a Content-Length
    DownloadOutcome outcome;
};

class SizeLimitTest : public UrlDownloadTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeLimitTest, ABodyPastTheLimitFailsWithoutBeingKept) {
    const SizeCase& c = GetParam();
    if (c.announced) {
        files.put(QStringLiteral("body"), QByteArray(c.size, 'x'));
    }
    const QString address = c.announced ? files.url(QStringLiteral("body")) : odd.unsized(c.size);

    const Download download = fetchUrl(address, 10s, kLimit);

    EXPECT_EQ(download.outcome, c.outcome) << download.error.toStdString();
    if (c.outcome == DownloadOutcome::Saved) {
        EXPECT_EQ(download.body.size(), c.size);
        EXPECT_TRUE(download.error.isEmpty());
    } else {
        EXPECT_TRUE(download.body.isEmpty());
        EXPECT_EQ(download.error, QStringLiteral("the file is larger than 65536 bytes"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeLimitTest,
    ::testing::Values(
        SizeCase{"AtTheLimit", kLimit, true, DownloadOutcome::Saved},
        SizeCase{"AtTheLimitUnannounced", kLimit, false, DownloadOutcome::Saved},
        SizeCase{"OneByteOver", kLimit + 1, true, DownloadOutcome::Failed},
        SizeCase{"OneByteOverUnannounced", kLimit + 1, false, DownloadOutcome::Failed},
        // Stopped while it comes, not read to its end first.
        SizeCase{"FarOverUnannounced", qint64{1} << 30, false, DownloadOutcome::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UrlDownloadTest, AFileBeyondTheLimitIsNotWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("down.txt"));
    EXPECT_EQ(downloadToFile(odd.unsized(kLimit + 1), target, 10s, kLimit),
              DownloadOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(target));
}

struct RedirectCase {
    const char* name;
    // Where the redirect leads; "FILES/" stands for the file server.
    const char* to;
    DownloadOutcome outcome;
};

class RedirectTest : public UrlDownloadTest, public ::testing::WithParamInterface<RedirectCase> {};

// A redirect may only lead to http or https. That a start on https stays on https cannot be
// shown here, since no local https server is trusted; the same option that refuses ftp and file
// below is what is narrowed to https for such a start.
TEST_P(RedirectTest, LeadsOnlyWhereTheSchemesAllow) {
    files.put(QStringLiteral("target.txt"), "arrived");
    QString to = QString::fromUtf8(GetParam().to);
    to.replace(QStringLiteral("FILES/"), files.url());

    const Download download = fetchUrl(odd.redirectTo(to), 10s, kLimit);

    EXPECT_EQ(download.outcome, GetParam().outcome) << download.error.toStdString();
    EXPECT_EQ(download.body, GetParam().outcome == DownloadOutcome::Saved ? "arrived" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedirectTest,
    ::testing::Values(RedirectCase{"HttpToHttp", "FILES/target.txt", DownloadOutcome::Saved},
                      RedirectCase{"HttpToFile", "file:///etc/hostname", DownloadOutcome::Failed},
                      RedirectCase{"HttpToFtp", "ftp://127.0.0.1:1/target.txt",
                                   DownloadOutcome::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
