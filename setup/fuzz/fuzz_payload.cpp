// Any bytes as the end of a setup program: reading the payload index and every entry must
// either succeed within the bytes or fail with PayloadError.
#include "setup/engine/payload_format.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        const PayloadIndex index = PayloadIndex::read(device);
        for (const PayloadIndex::Record& record : index.records()) {
            const QByteArray entry = index.readEntry(device, record.id);
            if (entry.size() != record.length || record.offset + record.length > bytes.size())
                __builtin_trap();
        }
    } catch (const PayloadError&) {
    }
    return 0;
}
