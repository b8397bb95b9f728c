/*
 * Reads and writes a payload stored at the end of a file: entry data first, then an index of
 * fixed-size records, then a trailer that ends with a magic string. writePayload produces this
 * layout. PayloadIndex::read locates it from the file's end, checks it, and keeps absolute entry
 * offsets. PayloadFile keeps a file open together with its index, so entries can be read by id. A
 * file without the magic gives an empty index whose start is the file's size.
 */
#include "setup/engine/payload_format.h"

#include <QIODevice>
#include <QSet>
#include <QtEndian>
#include <algorithm>

namespace {

// The trailer's last bytes; read decides from these alone whether a payload is present.
const QByteArray kMagic = QByteArrayLiteral("SETUP-PL");

// An id holds one to kPayloadIdSize upper-case letters and digits; records pad it with NULs.
bool isWellFormedId(const QByteArray& id) {
    if (id.isEmpty() || id.size() > kPayloadIdSize)
        return false;
    for (const char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A single read after the seek; a short read throws instead of returning partial bytes.
QByteArray readExactly(QIODevice& device, qint64 position, qint64 size) {
    if (!device.seek(position))
        throw PayloadError("cannot seek to byte " + std::to_string(position) + " of the payload");
    QByteArray bytes = device.read(size);
    if (bytes.size() != size)
        throw PayloadError("the payload ends early: " + std::to_string(bytes.size()) + " of " +
                           std::to_string(size) + " bytes read");
    return bytes;
}

template <typename T> T readLittleEndian(const char* at) {
    return qFromLittleEndian<T>(at);
}

// Writes the exact width of T in little-endian order on any host.
template <typename T> void appendLittleEndian(QByteArray& bytes, T value) {
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

// A short write throws.
void writeAll(QIODevice& device, const QByteArray& bytes) {
    if (device.write(bytes) != bytes.size())
        throw PayloadError("cannot write the payload: " + device.errorString().toStdString());
}

} // namespace

PayloadIndex PayloadIndex::read(QIODevice& device) {
    const qint64 fileSize = device.size();
    PayloadIndex index;
    // A start at the file's size means no payload: the file is shorter than the trailer or lacks
    // the magic.
    index.start_ = fileSize;
    if (fileSize < kPayloadTrailerSize)
        return index;
    const QByteArray trailer =
        readExactly(device, fileSize - kPayloadTrailerSize, kPayloadTrailerSize);
    if (trailer.right(kMagic.size()) != kMagic)
        return index;

    // The trailer holds the count at offset 0, the version at 4 and the payload size at 8, in the
    // order writePayload appends them.
    const auto count = readLittleEndian<quint32>(trailer.constData());
    const auto version = readLittleEndian<quint32>(trailer.constData() + 4);
    const auto payloadSize = readLittleEndian<quint64>(trailer.constData() + 8);
    if (version != kPayloadFormatVersion)
        throw PayloadError("the payload has the unknown format version " + std::to_string(version));
    // The count is bounded before the multiplication, so indexSize cannot overflow.
    if (count > kMaxPayloadEntries)
        throw PayloadError("the payload index claims " + std::to_string(count) + " entries");
    const qint64 indexSize = qint64(count) * kPayloadRecordSize + kPayloadTrailerSize;
    // The payload size spans data, records and trailer. It must cover at least the index and fit
    // within the file; otherwise start_ would be negative or the data size below zero.
    if (payloadSize < quint64(indexSize) || payloadSize > quint64(fileSize))
        throw PayloadError("the payload size " + std::to_string(payloadSize) +
                           " does not fit the file");

    index.start_ = fileSize - qint64(payloadSize);
    // The data runs from start_ up to the records, which follow it directly.
    const qint64 dataSize = qint64(payloadSize) - indexSize;
    const QByteArray records =
        readExactly(device, index.start_ + dataSize, qint64(count) * kPayloadRecordSize);
    QSet<QByteArray> seen;
    for (quint32 i = 0; i < count; ++i) {
        const char* record = records.constData() + qsizetype(i) * kPayloadRecordSize;
        const QByteArray rawId(record, kPayloadIdSize);
        const qsizetype nul = rawId.indexOf('\0');
        const QByteArray id = nul < 0 ? rawId : rawId.left(nul);
        // The id must be well formed, and every byte after it must be NUL, so "AB\0C" is rejected.
        if (!isWellFormedId(id) || rawId.mid(id.size()).count('\0') != kPayloadIdSize - id.size())
            throw PayloadError("payload entry " + std::to_string(i) + " has a malformed id");
        if (seen.contains(id))
            throw PayloadError("the payload holds entry " + id.toStdString() + " twice");
        seen.insert(id);
        const auto offset = readLittleEndian<quint64>(record + kPayloadIdSize);
        const auto length = readLittleEndian<quint64>(record + kPayloadIdSize + 8);
        // The length is compared with dataSize minus offset only after the offset is bounded, so
        // offset plus length cannot overflow.
        if (offset > quint64(dataSize) || length > quint64(dataSize) - offset)
            throw PayloadError("payload entry " + id.toStdString() + " lies outside the payload");
        // Stored as absolute file positions: start_ plus the offset relative to the data.
        index.records_.append({id, index.start_ + qint64(offset), qint64(length)});
    }
    return index;
}

bool PayloadIndex::contains(const QByteArray& id) const {
    // Ids are compared as exact bytes, so letter case matters.
    return std::any_of(records_.cbegin(), records_.cend(),
                       [&](const Record& record) { return record.id == id; });
}

QByteArray PayloadIndex::readEntry(QIODevice& device, const QByteArray& id) const {
    for (const Record& record : records_) {
        // Ids are unique after read, so the first match is the only one.
        if (record.id == id)
            return readExactly(device, record.offset, record.length);
    }
    throw PayloadError("the payload has no entry " + id.toStdString());
}

void writePayload(QIODevice& device, const QList<PayloadEntry>& entries) {
    // The limit is checked before any byte is written.
    if (entries.size() > qsizetype(kMaxPayloadEntries))
        throw PayloadError("a payload holds at most " + std::to_string(kMaxPayloadEntries) +
                           " entries");
    QSet<QByteArray> seen;
    QByteArray index;
    // Offsets are relative to the start of the data, as read expects.
    quint64 offset = 0;
    for (const PayloadEntry& entry : entries) {
        if (!isWellFormedId(entry.id))
            throw PayloadError("malformed payload entry id \"" + entry.id.toStdString() + "\"");
        if (seen.contains(entry.id))
            throw PayloadError("payload entry " + entry.id.toStdString() + " given twice");
        seen.insert(entry.id);
        index.append(entry.id.leftJustified(kPayloadIdSize, '\0'));
        appendLittleEndian<quint64>(index, offset);
        appendLittleEndian<quint64>(index, quint64(entry.data.size()));
        offset += quint64(entry.data.size());
    }
    // The data is written only after every id has passed, so a bad id throws before any output.
    for (const PayloadEntry& entry : entries)
        writeAll(device, entry.data);
    appendLittleEndian<quint32>(index, quint32(entries.size()));
    appendLittleEndian<quint32>(index, kPayloadFormatVersion);
    // index.size() already counts the records and the two 4-byte fields; the 8 is this size field
    // itself. The value therefore spans data through magic, and read subtracts it from the file's
    // size to find start_.
    appendLittleEndian<quint64>(index, offset + quint64(index.size()) + 8 + kMagic.size());
    index.append(kMagic);
    writeAll(device, index);
}

// Throws when the file cannot be opened. The file stays open so that readEntry can seek in it.
PayloadFile::PayloadFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        throw PayloadError("cannot open " + path.toStdString() + ": " +
                           file_.errorString().toStdString());
    index_ = PayloadIndex::read(file_);
}

// Not const, because reading moves the file position.
QByteArray PayloadFile::readEntry(const QByteArray& id) {
    return index_.readEntry(file_, id);
}
