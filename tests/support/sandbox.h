#pragma once

#include <QString>

namespace support {

// The private folder every test program runs in (set up before main by test_environment.cpp):
//   <sandbox>/home   HOME, with the XDG_*_HOME folders below it
//   <sandbox>/root   TALLYHOUR_ROOT, the system root; XDG_CONFIG_DIRS and XDG_DATA_DIRS below it
//   <sandbox>/tmp    TMPDIR, so temporary folders of tests and of their child processes stay inside
// Child processes inherit these variables. The whole folder is removed when the program exits.
QString sandbox();

} // namespace support
