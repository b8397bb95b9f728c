// Every test program runs in UTC, the C locale, without a display and inside a private sandbox
// (sandbox.h): HOME, the XDG folders, the system root and the temporary folder all point into
// it before main, so nothing a test or its child processes do reaches the real home folder, the
// machine's registry hive or the system folders. Without a sandbox the program stops at once
// rather than run against the real machine.
#include "tests/support/sandbox.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

std::string sandboxFolder;

void removeSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(sandboxFolder, ignored);
}

[[noreturn]] void stop(const std::string& why) {
    std::fprintf(stderr, "test environment: %s\n", why.c_str());
    std::_Exit(2);
}

std::string makeFolder(const std::string& path, mode_t mode = 0755) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || chmod(path.c_str(), mode) != 0) {
        stop("cannot create " + path);
    }
    return path;
}

void set(const char* name, const std::string& value) {
    if (setenv(name, value.c_str(), 1) != 0) {
        stop(std::string("cannot set ") + name);
    }
}

const bool environmentSet = [] {
    set("TZ", "UTC");
    set("LC_ALL", "C");
    set("LANG", "C");
    set("QT_QPA_PLATFORM", "offscreen");
    tzset();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "tallyhour-test-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) {
        stop("cannot create the sandbox " + pattern);
    }
    sandboxFolder = std::filesystem::canonical(pattern, error).string();
    if (error || sandboxFolder.empty() || sandboxFolder == "/") {
        stop("no usable sandbox at " + pattern);
    }
    std::atexit(removeSandbox);

    const std::string home = makeFolder(sandboxFolder + "/home");
    set("HOME", home);
    set("XDG_CONFIG_HOME", makeFolder(home + "/.config"));
    set("XDG_DATA_HOME", makeFolder(home + "/.local/share"));
    set("XDG_STATE_HOME", makeFolder(home + "/.local/state"));
    set("XDG_CACHE_HOME", makeFolder(home + "/.cache"));
    set("XDG_RUNTIME_DIR", makeFolder(sandboxFolder + "/runtime", 0700));

    const std::string root = makeFolder(sandboxFolder + "/root");
    set("TALLYHOUR_ROOT", root);
    set("XDG_CONFIG_DIRS", makeFolder(root + "/etc/xdg"));
    set("XDG_DATA_DIRS",
        makeFolder(root + "/usr/local/share") + ":" + makeFolder(root + "/usr/share"));

    set("TMPDIR", makeFolder(sandboxFolder + "/tmp"));
    return true;
}();

} // namespace

QString support::sandbox() {
    return QString::fromStdString(sandboxFolder);
}
