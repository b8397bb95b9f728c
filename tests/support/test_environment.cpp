// Every test program runs in UTC, the C locale and without a display, whatever the machine has.
#include <cstdlib>
#include <ctime>

namespace {
const bool environmentSet = [] {
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    tzset();
    return true;
}();
} // namespace
