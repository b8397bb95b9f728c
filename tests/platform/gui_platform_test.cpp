/*
 * Tests findGuiPlatform, which picks the Qt platform. FakeProbes stands in for the display, socket
 * and plugin checks, so each PlatformCase decides which X displays open, which Wayland sockets
 * answer and which plugins exist. The test builds a QProcessEnvironment from the case's variables,
 * runs the search once, and compares the chosen platform string and the problem text. The tests
 * after the cases check the real DisplayProbes against a live Unix socket, the installed plugins
 * and an X display with no server behind it.
 */
#include "platform/gui_platform.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The outside facts of one machine: which X displays open, which Wayland sockets answer and
// which Qt platform plugins exist.
class FakeProbes final : public DisplayProbes {
public:
    // Records the display it was asked about, then answers by membership in x11. The bytes are
    // read in the local 8-bit encoding, so a display such as ":0" matches the QString entries of a
    // case.
    bool x11Opens(const QByteArray& display) override {
        asked << QString::fromLocal8Bit(display);
        return x11.contains(QString::fromLocal8Bit(display));
    }
    // Answers only for socket paths listed in wayland, so a path is accepted only if the search
    // resolved WAYLAND_DISPLAY to exactly that string.
    bool waylandAccepts(const QString& socketPath) override {
        asked << socketPath;
        return wayland.contains(socketPath);
    }
    bool qtHasPlatform(const QString& key) override { return plugins.contains(key); }

    QSet<QString> x11;
    QSet<QString> wayland;
    // Defaults to all three plugins, but the parameterized test overwrites it with each case's own
    // set.
    QSet<QString> plugins{QStringLiteral("xcb"), QStringLiteral("wayland"),
                          QStringLiteral("offscreen")};
    // Every display and socket path probed, in the order they were asked.
    QStringList asked;
};

// One machine and the result expected on it. problemMentions are substrings that the problem text
// must each contain; they are not the whole text.
struct PlatformCase {
    const char* name;
    QList<std::pair<QString, QString>> environment;
    QSet<QString> x11;
    QSet<QString> wayland;
    QSet<QString> plugins;
    QByteArray platform; // empty: none
    QStringList problemMentions;
};

// Lets googletest name a failing case by its name instead of dumping its bytes.
void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << c.name;
}

const QSet<QString> kAllPlugins{QStringLiteral("xcb"), QStringLiteral("wayland"),
                                QStringLiteral("offscreen")};
const QString kRuntime = QStringLiteral("/run/user/1000");
// The path that a relative WAYLAND_DISPLAY of "wayland-0" resolves to under kRuntime, as the
// Wayland cases expect.
const QString kSocket = QStringLiteral("/run/user/1000/wayland-0");

// Builds one environment entry: the name is read as Latin-1, the value as UTF-8.
std::pair<QString, QString> var(const char* name, const char* value) {
    return {QString::fromLatin1(name), QString::fromUtf8(value)};
}

class GuiPlatformTest : public testing::TestWithParam<PlatformCase> {};

TEST_P(GuiPlatformTest, FindsAPlatformThatConnects) {
    const PlatformCase& c = GetParam();
    QProcessEnvironment environment;
    for (const auto& [name, value] : c.environment)
        environment.insert(name, value);
    FakeProbes probes;
    probes.x11 = c.x11;
    probes.wayland = c.wayland;
    probes.plugins = c.plugins;

    const GuiPlatform found = findGuiPlatform(environment, probes);
    EXPECT_EQ(found.qtPlatform, c.platform);
    // available() must agree with a non-empty platform, and there must be a problem text exactly
    // when no platform is available.
    EXPECT_EQ(found.available(), !c.platform.isEmpty());
    EXPECT_EQ(found.problem.isEmpty(), found.available());
    // Each mention is checked on its own, and the full problem text is printed when one is absent.
    for (const QString& mention : c.problemMentions)
        EXPECT_TRUE(found.problem.contains(mention)) << found.problem.toStdString();
}

// The cases fix the search order. A QT_QPA_PLATFORM list is tried entry by entry and passed on
// with its arguments. Without it, X11 comes before Wayland unless XDG_SESSION_TYPE is wayland, and
// a display whose plugin is missing is passed over. Example: "xcb;offscreen" with DISPLAY ":7",
// which does not open, rejects xcb and takes offscreen. Another: wayland-1 resolves to
// /run/user/1000/wayland-1, which does not answer, so the problem names that path.
INSTANTIATE_TEST_SUITE_P(
    Machines, GuiPlatformTest,
    testing::Values(
        PlatformCase{
            "nothing_set",
            {},
            {},
            {},
            kAllPlugins,
            {},
            {QStringLiteral("DISPLAY is not set"), QStringLiteral("WAYLAND_DISPLAY is not set")}},
        PlatformCase{"x11", {var("DISPLAY", ":0")}, {":0"}, {}, kAllPlugins, "xcb", {}},
        PlatformCase{"x11_that_cannot_be_opened",
                     {var("DISPLAY", ":7")},
                     {":0"},
                     {},
                     kAllPlugins,
                     {},
                     {QStringLiteral("\":7\" cannot be opened")}},
        PlatformCase{
            "wayland_in_the_runtime_folder",
            {var("WAYLAND_DISPLAY", "wayland-0"), var("XDG_RUNTIME_DIR", "/run/user/1000")},
            {},
            {kSocket},
            kAllPlugins,
            "wayland",
            {}},
        PlatformCase{"wayland_by_absolute_path",
                     {var("WAYLAND_DISPLAY", "/srv/wl/sock")},
                     {},
                     {"/srv/wl/sock"},
                     kAllPlugins,
                     "wayland",
                     {}},
        PlatformCase{
            "wayland_that_does_not_answer",
            {var("WAYLAND_DISPLAY", "wayland-1"), var("XDG_RUNTIME_DIR", "/run/user/1000")},
            {},
            {kSocket},
            kAllPlugins,
            {},
            {QStringLiteral("/run/user/1000/wayland-1")}},
        PlatformCase{"x11_before_wayland_outside_a_wayland_session",
                     {var("DISPLAY", ":0"), var("WAYLAND_DISPLAY", "wayland-0"),
                      var("XDG_RUNTIME_DIR", "/run/user/1000")},
                     {":0"},
                     {kSocket},
                     kAllPlugins,
                     "xcb",
                     {}},
        PlatformCase{"wayland_first_in_a_wayland_session",
                     {var("DISPLAY", ":0"), var("WAYLAND_DISPLAY", "wayland-0"),
                      var("XDG_RUNTIME_DIR", "/run/user/1000"), var("XDG_SESSION_TYPE", "wayland")},
                     {":0"},
                     {kSocket},
                     kAllPlugins,
                     "wayland",
                     {}},
        PlatformCase{"wayland_without_its_plugin_falls_back_to_x11",
                     {var("DISPLAY", ":0"), var("WAYLAND_DISPLAY", "wayland-0"),
                      var("XDG_RUNTIME_DIR", "/run/user/1000"), var("XDG_SESSION_TYPE", "wayland")},
                     {":0"},
                     {kSocket},
                     {QStringLiteral("xcb")},
                     "xcb",
                     {}},
        PlatformCase{
            "wayland_without_its_plugin",
            {var("WAYLAND_DISPLAY", "wayland-0"), var("XDG_RUNTIME_DIR", "/run/user/1000")},
            {},
            {kSocket},
            {QStringLiteral("xcb")},
            {},
            {QStringLiteral("wayland: Qt has no plugin")}},
        PlatformCase{"asked_platform_without_display",
                     {var("QT_QPA_PLATFORM", "offscreen")},
                     {},
                     {},
                     kAllPlugins,
                     "offscreen",
                     {}},
        PlatformCase{"asked_platform_with_arguments",
                     {var("QT_QPA_PLATFORM", "offscreen:fontengine=freetype")},
                     {},
                     {},
                     kAllPlugins,
                     "offscreen:fontengine=freetype",
                     {}},
        PlatformCase{"asked_list_takes_the_first_that_connects",
                     {var("QT_QPA_PLATFORM", "xcb;offscreen"), var("DISPLAY", ":7")},
                     {},
                     {},
                     kAllPlugins,
                     "offscreen",
                     {}},
        PlatformCase{"asked_x11_without_display",
                     {var("QT_QPA_PLATFORM", "xcb")},
                     {},
                     {},
                     kAllPlugins,
                     {},
                     {QStringLiteral("xcb: DISPLAY is not set")}},
        PlatformCase{"asked_platform_without_plugin",
                     {var("QT_QPA_PLATFORM", "eglfs"), var("DISPLAY", ":0")},
                     {":0"},
                     {},
                     kAllPlugins,
                     {},
                     {QStringLiteral("eglfs: Qt has no plugin")}}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.name); });

// ---- the real checks ----

// A Unix socket that listens like a compositor's until it is closed.
class ListeningSocket {
public:
    // The && chain stops at the first failing step, so listening_ stays false if the socket cannot
    // be made, bound or listened on. SOCK_CLOEXEC keeps the descriptor out of any child process.
    explicit ListeningSocket(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening_ =
            fd_ >= 0 &&
            ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 4) == 0;
    }
    ~ListeningSocket() { close(); }
    // Setting fd_ to -1 makes a second call, such as the one from the destructor, do nothing.
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// The probe must connect, not merely find a file: after close the socket file is still on disk,
// but nothing accepts on it.
TEST(DisplayProbesTest, WaylandSocketAnswersOnlyWhileSomeoneListens) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("wayland-0"));
    DisplayProbes probes;
    EXPECT_FALSE(probes.waylandAccepts(path)) << "no socket";
    ListeningSocket socket(path);
    ASSERT_TRUE(socket.listening());
    EXPECT_TRUE(probes.waylandAccepts(path));
    socket.close();
    EXPECT_FALSE(probes.waylandAccepts(path)) << "a socket file nobody listens on";
}

TEST(DisplayProbesTest, KnowsTheInstalledPlatformPlugins) {
    DisplayProbes probes;
    // The tests themselves run on the offscreen platform.
    EXPECT_TRUE(probes.qtHasPlatform(QStringLiteral("offscreen")));
    // An unknown key must be refused rather than treated as a plugin.
    EXPECT_FALSE(probes.qtHasPlatform(QStringLiteral("no-such-platform")));
}

TEST(DisplayProbesTest, X11DisplayWithoutServerDoesNotOpen) {
    DisplayProbes probes;
    // The empty display name must fail as well, not fall back to some default display.
    EXPECT_FALSE(probes.x11Opens("unix:4711"));
    EXPECT_FALSE(probes.x11Opens(""));
}

} // namespace
