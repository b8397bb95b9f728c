// The About window, its update button, the tray's way to it and the update check at start, with
// the version-information file on a real HTTP server on the loopback.
#include "tests/windows/window_fixture.h"

#include "tallyhour/windows/aboutfrm.h"
#include "tests/support/http_server.h"
#include "tests/support/wait.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// The version built into the program; the label and the up-to-date case are compared against it.
const QString kVersion = QStringLiteral(EMBEDDED_FILE_VERSION);

class AboutTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(server.running());
        // Points the version-information address at the loopback server's version.txt, which each
        // test either serves or leaves missing.
        windows.updateAddresses = {server.url(QStringLiteral("version.txt")),
                                   QStringLiteral("https://product.test/")};
    }
    template <class T> T* aboutControl(const char* name) const {
        return &controlOf<T>(*windows.aboutfrm, name);
    }
    // Runs `act` while the About window is shown modally, then closes it with OK; false when it
    // never showed.
    bool whileShown(const std::function<void()>& open, const std::function<void()>& act) {
        // open() blocks in the modal loop, so the zero-delay timer fires inside it: it checks that
        // the window is visible, runs `act` and presses OK. If the window never shows, `shown`
        // stays false and `act` is skipped.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = windows.aboutfrm->isVisible();
            if (shown) {
                act();
                aboutControl<QPushButton>("okbtn")->click();
            }
        });
        // A guard, so that a window that does not close fails the test instead of hanging it.
        QTimer guard;
        guard.setSingleShot(true);
        // After 20 seconds the window is rejected, which ends a modal loop that OK did not close.
        QObject::connect(&guard, &QTimer::timeout, [this] { windows.aboutfrm->reject(); });
        guard.start(20s);
        open();
        return shown;
    }

    support::HttpServer server;
};

TEST_F(AboutTest, TrayAboutShowsTheVersionAndOkCloses) {
    create();
    QString firstLine;
    const bool shown = whileShown([this] { control<QAction>("About1")->trigger(); },
                                  [&] { firstLine = aboutControl<QLabel>("versionlbl")->text(); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(firstLine, QStringLiteral("Tallyhour v") + kVersion);
    EXPECT_EQ(windows.aboutfrm->windowTitle(), "About");
    EXPECT_FALSE(windows.aboutfrm->isVisible());
}

// One press of the update button: the served file or none, and the one question, notice and error
// expected, each null for none.
struct ButtonCase {
    const char* name;
    QByteArray served; // empty: no file on the server
    const char* question;
    const char* notice;
    const char* error;
};

class CheckButtonTest : public AboutTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CheckButtonTest, ChecksInteractivelyAndLeavesNoDownTxt) {
    const ButtonCase& c = GetParam();
    if (!c.served.isEmpty()) {
        // "$VERSION" becomes the built version, so the up-to-date case serves exactly the running
        // version.
        server.put(QStringLiteral("version.txt"),
                   QByteArray(c.served).replace("$VERSION", kVersion.toUtf8()));
    }
    create();
    const bool shown =
        whileShown([this] { windows.aboutfrm->exec(); },
                   [this] { aboutControl<QPushButton>("checkforupdatebtn")->click(); });
    ASSERT_TRUE(shown);

    auto one = [](const char* text) {
        return text ? QStringList{QString::fromUtf8(text)} : QStringList{};
    };
    EXPECT_EQ(prompts.questions, one(c.question));
    EXPECT_EQ(prompts.notices, one(c.notice));
    EXPECT_EQ(prompts.errors, one(c.error));
    // An interactive check leaves no down.txt and no busy cursor behind, whatever the outcome.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("down.txt"))));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckButtonTest,
    ::testing::Values(
        ButtonCase{"UpToDate", "$VERSION\r\n", nullptr, "Your version is up-to-date !", nullptr},
        ButtonCase{"Newer", "99.0.0.1\r\n",
                   "New version found : 99.0.0.1 Would you like to check this new release on the "
                   "web?",
                   nullptr, nullptr},
        ButtonCase{"Missing", "", nullptr, nullptr, "Exception: Reference file can not be found!"}),
    [](const auto& info) { return std::string(info.param.name); });

// With CheckForUpdates=1 the start step checks for updates, and after offering a newer release it
// keeps down.txt, unlike the button.
TEST_F(AboutTest, StartChecksSilentlyWhenAskedAndKeepsDownTxtAfterTheOffer) {
    server.put(QStringLiteral("version.txt"), "99.0.0.1\n");
    writeFile(QStringLiteral("tallyhour.ini"), "[Settings]\nCheckForUpdates=1\n");
    Tmainfrm& w = create();
    w.starterTimer();

    EXPECT_EQ(prompts.questions,
              QStringList{"New version found : 99.0.0.1 Would you like to check this new release "
                          "on the web?"});
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("down.txt"))));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// The setting is absent here, so the start step must not fetch anything.
TEST_F(AboutTest, StartChecksNothingWhenNotAsked) {
    server.put(QStringLiteral("version.txt"), "99.0.0.1\n");
    // With a server that does not answer, a check would show the connection error.
    windows.updateAddresses.versionInfo = support::HttpServer::deadUrl();
    Tmainfrm& w = create();
    w.starterTimer();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// The dead address makes the check fail. The error is shown once, and the start step still goes on
// to arm the backup timer.
TEST_F(AboutTest, StartWithoutConnectionShowsTheErrorAndGoesOn) {
    windows.updateAddresses.versionInfo = support::HttpServer::deadUrl();
    writeFile(QStringLiteral("tallyhour.ini"), "[Settings]\nCheckForUpdates=1\n");
    Tmainfrm& w = create();
    w.starterTimer();
    EXPECT_EQ(prompts.errors,
              QStringList{"Exception: Unable to connect to the Internet, make sure you are "
                          "connected!"});
    // The backup step was still armed after the check.
    EXPECT_TRUE(
        core->startLog().lines().join(u'\n').contains(QStringLiteral("backuptimer.start --> ")));
}

} // namespace
