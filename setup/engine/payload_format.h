#pragma once

// Payload of the setup program: the data that a Windows installer would keep in its resources
// (the setup description, the uninstaller, the update module, the permission tool) is appended to
// the `setup` executable by setup-builder and read back by setup at run time.
//
// Byte layout (all integers little-endian, offsets in bytes):
//
//   0                 the setup program itself (ELF); untouched
//   P                 payload start: entry data, back to back, in index order
//   P + D             index: one 32-byte record per entry
//                       0  id      16  ASCII letters and digits, NUL-padded:
//                                      "17" description, "5" uninstaller, "16" update module,
//                                      "SETACL" the permission tool
//                      16  offset   8  u64, start of the entry's data counted from P
//                      24  length   8  u64, number of data bytes
//   end - 24          trailer
//                       0  count    4  u32, number of index records (at most kMaxPayloadEntries)
//                       4  version  4  u32, kPayloadFormatVersion
//                       8  size     8  u64, payload size: from P to the end of the file
//                      16  magic    8  "SETUP-PL"
//
// A file that does not end with the magic carries no payload (a plain stub). A file that ends
// with the magic but whose trailer or index does not fit the file is damaged: every entry must
// lie inside the data area, ids are unique and well-formed. Readers never trust a length before
// checking it against the file size, so a truncated or forged payload fails cleanly.

#include "platform/error.h"

#include <QByteArray>
#include <QFile>
#include <QList>

class QIODevice;

TALLYHOUR_ERROR_CLASS(PayloadError);

namespace payload_id {
inline const QByteArray description = QByteArrayLiteral("17");
inline const QByteArray uninstaller = QByteArrayLiteral("5");
inline const QByteArray updateModule = QByteArrayLiteral("16");
inline const QByteArray permissionTool = QByteArrayLiteral("SETACL");
} // namespace payload_id

inline constexpr quint32 kPayloadFormatVersion = 1;
inline constexpr quint32 kMaxPayloadEntries = 64;
inline constexpr int kPayloadIdSize = 16;
inline constexpr int kPayloadRecordSize = 32;
inline constexpr int kPayloadTrailerSize = 24;

struct PayloadEntry {
    QByteArray id;
    QByteArray data;
};

// The index of a payload, as found at the end of a random-access device.
class PayloadIndex {
public:
    struct Record {
        QByteArray id;
        qint64 offset = 0; // from the start of the device
        qint64 length = 0;
    };

    // Reads the trailer and the index. No magic: an empty index whose start is the device size.
    // Throws PayloadError when the payload is damaged or the device cannot be read.
    static PayloadIndex read(QIODevice& device);

    bool isEmpty() const { return records_.isEmpty(); }
    bool contains(const QByteArray& id) const;
    const QList<Record>& records() const { return records_; }
    // Where the payload begins: the size of the program in front of it.
    qint64 start() const { return start_; }

    // The data of one entry; throws PayloadError when it is absent or cannot be read whole.
    QByteArray readEntry(QIODevice& device, const QByteArray& id) const;

private:
    QList<Record> records_;
    qint64 start_ = 0;
};

// Appends the entries and their index at the device's current position, which becomes the
// payload start. Throws PayloadError on a malformed id, a duplicate id or a failed write.
void writePayload(QIODevice& device, const QList<PayloadEntry>& entries);

// The payload of a file, usually the running setup program; the file stays open while the
// object lives. Throws PayloadError when the file cannot be opened or its payload is damaged.
class PayloadFile {
public:
    explicit PayloadFile(const QString& path);

    const PayloadIndex& index() const { return index_; }
    QByteArray readEntry(const QByteArray& id);

private:
    QFile file_;
    PayloadIndex index_;
};
