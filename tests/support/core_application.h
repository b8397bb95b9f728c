#pragma once

#include <QCoreApplication>

namespace support {

// An application object for tests whose code delivers through the event loop (platform tests
// run without one); made at the first call, it lives as long as the tests.
inline void ensureCoreApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

} // namespace support
