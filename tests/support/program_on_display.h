#pragma once

#include "tests/support/known_folder.h"
#include "tests/support/private_display.h"
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

namespace support {

// The built program, not yet started, in a program folder it has run in before and pointed at a
// private X display of its own. `Base` is testing::Test or a TestWithParam.
template <class Base = testing::Test> class ProgramOnDisplay : public Base {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.isReady()) << "Xvfb did not start";
        ASSERT_TRUE(run.isReady());
        ASSERT_TRUE(writeKnownFolderSettings(run));
        display.serve(run.environment());
    }

    PrivateDisplay display;
    ProgramRun run{QStringLiteral(TALLYHOUR_PROGRAM)};
};

} // namespace support
