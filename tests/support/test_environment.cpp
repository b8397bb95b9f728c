// Every test program runs in UTC, the C locale, without a display and with a private HOME,
// whatever the machine has; nothing a test does reaches the real home folder.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

std::string privateHome;

void removePrivateHome() {
    std::error_code ignored;
    std::filesystem::remove_all(privateHome, ignored);
}

const bool environmentSet = [] {
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    tzset();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallyhour-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        privateHome = pattern;
        setenv("HOME", privateHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (privateHome + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (privateHome + "/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (privateHome + "/.cache").c_str(), 1);
        std::atexit(removePrivateHome);
    }
    return true;
}();

} // namespace
