// The payload appended to the setup program: what the builder writes, setup reads back, and a
// damaged payload fails cleanly instead of reading outside the file.
#include "setup/engine/payload_format.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Every package starts with these 23 bytes: one escaped byte plus 22 characters, so the length is
// given explicitly. The tests check that the payload starts right after them and leaves them
// unchanged.
const QByteArray kStub = QByteArray("\x7F"
                                    "ELF stub program bytes",
                                    23);

// Append puts the write position after the stub. Without it, writing would begin at position 0
// over the stub.
QByteArray package(const QList<PayloadEntry>& entries) {
    QByteArray bytes = kStub;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    writePayload(buffer, entries);
    return bytes;
}

// The array is non-const because QBuffer works on a QByteArray pointer. Here the buffer is only
// read.
PayloadIndex indexOf(QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PayloadIndex::read(buffer);
}

// Reads the index and then one entry through the same open buffer. The damage tests expect this
// path to throw.
QByteArray entryOf(QByteArray& bytes, const QByteArray& id) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PayloadIndex::read(buffer).readEntry(buffer, id);
}

TEST(Payload, EntriesReadBackWhole) {
    QByteArray binary;
    // 1000 bytes of i*7, cut to char, run through many byte values, zero among them.
    for (int i = 0; i < 1000; ++i)
        binary.append(static_cast<char>(i * 7));
    QByteArray bytes = package({{payload_id::description, "line 1\r\nline 2\r\n"},
                                {payload_id::uninstaller, binary},
                                {payload_id::updateModule, {}},
                                {payload_id::permissionTool, "helper"}});
    const PayloadIndex index = indexOf(bytes);
    EXPECT_EQ(index.start(), kStub.size());
    EXPECT_EQ(index.records().size(), 4);
    EXPECT_EQ(entryOf(bytes, payload_id::description), QByteArray("line 1\r\nline 2\r\n"));
    EXPECT_EQ(entryOf(bytes, payload_id::uninstaller), binary);
    // An entry with no bytes still reads back, as an empty array. An id that was never written
    // ("99") throws instead.
    EXPECT_EQ(entryOf(bytes, payload_id::updateModule), QByteArray());
    EXPECT_EQ(entryOf(bytes, payload_id::permissionTool), QByteArray("helper"));
    EXPECT_THROW(entryOf(bytes, "99"), PayloadError);
    EXPECT_EQ(bytes.left(kStub.size()), kStub);
}

TEST(Payload, PlainProgramHasNone) {
    QByteArray bytes = kStub;
    const PayloadIndex index = indexOf(bytes);
    EXPECT_TRUE(index.isEmpty());
    EXPECT_FALSE(index.contains(payload_id::description));
    // Without a payload the index is empty and its start is the end of the file, 23 here.
    EXPECT_EQ(index.start(), kStub.size());
    QByteArray empty;
    EXPECT_TRUE(indexOf(empty).isEmpty());
}

// Cutting the file anywhere in the payload loses the trailer: the program then carries none.
TEST(Payload, TruncatedPackageCarriesNoPayload) {
    const QByteArray whole = package({{payload_id::description, QByteArray(100, 'x')}});
    // cut stops one short of the payload size. Each shortened copy keeps the whole stub and at
    // least one payload byte.
    for (qsizetype cut = 1; cut < whole.size() - kStub.size(); ++cut) {
        QByteArray bytes = whole.chopped(cut);
        EXPECT_TRUE(indexOf(bytes).isEmpty()) << "cut " << cut;
    }
}

TEST(Payload, WriterRefusesBadIds) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Refused in turn: an empty id, lower case, 18 characters, and the same id twice.
    EXPECT_THROW(writePayload(buffer, {{"", "x"}}), PayloadError);
    EXPECT_THROW(writePayload(buffer, {{"lower", "x"}}), PayloadError);
    EXPECT_THROW(writePayload(buffer, {{"MORE-THAN-16-CHARS", "x"}}), PayloadError);
    EXPECT_THROW(writePayload(buffer, {{"17", "a"}, {"17", "b"}}), PayloadError);
}

// Offsets of the fields of a one-entry package, counted from its end.
constexpr int kTrailerCount = 24, kTrailerVersion = 20, kTrailerSize = 16;
// These put one 32-byte record just before a 24-byte trailer. The record holds a 16-byte id, an
// 8-byte offset and an 8-byte length. The trailer starts with a 4-byte count, a 4-byte version and
// an 8-byte size.
constexpr int kRecordId = 24 + 32, kRecordOffset = 24 + 16, kRecordLength = 24 + 8;

struct DamageCase {
    const char* name;
    int fromEnd; // where the field starts, counted back from the end
    int width;   // 4 or 8 bytes, or 0 to write raw bytes
    quint64 value;
    QByteArray raw = {};
};

class DamagedPayload : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPayload, FailsWithPayloadError) {
    const DamageCase& damage = GetParam();
    QByteArray bytes = package({{payload_id::description, QByteArray(40, 'd')}});
    // Widths 4 and 8 write little-endian integers at field. Width 0 copies raw bytes over the
    // start of the field and leaves the rest as written.
    char* field = bytes.data() + bytes.size() - damage.fromEnd;
    if (damage.width == 4)
        qToLittleEndian(quint32(damage.value), field);
    else if (damage.width == 8)
        qToLittleEndian(damage.value, field);
    else
        std::copy(damage.raw.cbegin(), damage.raw.cend(), field);
    EXPECT_THROW(entryOf(bytes, payload_id::description), PayloadError);
}

// The package has one 40-byte entry. The count 3 exceeds its one record, and size 30 is below the
// 56 bytes of record and trailer. Offset 2^64-6 plus length 40 wraps to 34. "17\0X" puts a byte
// after the id's terminating zero.
INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedPayload,
    testing::Values(DamageCase{"UnknownVersion", kTrailerVersion, 4, 2},
                    DamageCase{"TooManyEntries", kTrailerCount, 4, 65},
                    DamageCase{"MoreEntriesThanTheIndexHolds", kTrailerCount, 4, 3},
                    DamageCase{"SizeBeyondTheFile", kTrailerSize, 8, 1u << 20},
                    DamageCase{"SizeBelowTheIndex", kTrailerSize, 8, 30},
                    DamageCase{"LengthBeyondTheData", kRecordLength, 8, 41},
                    DamageCase{"HugeLength", kRecordLength, 8, ~quint64(0)},
                    DamageCase{"OffsetBeyondTheData", kRecordOffset, 8, 41},
                    DamageCase{"HugeOffset", kRecordOffset, 8, ~quint64(0) - 5},
                    DamageCase{"LowerCaseId", kRecordId, 0, 0, "ab"},
                    DamageCase{"IdWithTextAfterItsEnd", kRecordId, 0, 0, QByteArray("17\0X", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
