// Any bytes as a plain setup description: parsing must give a description or end with exit
// code 2 (InstallerStop), never crash or hang.
#include "setup/engine/description_parser.h"
#include "setup/engine/description_text.h"
#include "setup/engine/installer_stop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QStringList lines = decodeDescriptionLines(splitEmbeddedLines(bytes + "\n"));
        const SetupDescription description = parseSetupDescription(lines);
        parseSetupDescriptionAgain(lines, description);
    } catch (const DescriptionUnreadable&) {
    } catch (const InstallerStop& stop) {
        if (stop.code() != ExitCode::DescriptionInvalid)
            __builtin_trap();
    }
    return 0;
}
