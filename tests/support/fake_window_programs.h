#pragma once

#include "platform/window_programs.h"

#include <QString>

#include <vector>

namespace support {

// The desktop's windows as a test sets them: one program name per window.
class FakeWindowPrograms final : public WindowPrograms {
public:
    std::vector<QString> names() override { return windows; }
    std::vector<QString> windows;
};

} // namespace support
