#pragma once

#include "tests/support/program_run.h"

namespace support {

// Settings of a Tallyhour that has run in this program folder before and ends without asking:
// no location warning or exit question waits for an answer that no one gives.
inline bool writeKnownFolderSettings(const ProgramRun& run) {
    return run.writeFile(QStringLiteral("tallyhour.ini"),
                         "[Settings]\nAppDir=" + run.folder().toUtf8() + "\nConfirmExit=0\n");
}

} // namespace support
