/*
 * Decodes text by its byte order mark when one leads, else by the system encoding, falling back to
 * Windows-1252 when the system decoder reports an error. The fallback maps each byte to one
 * character, so it cannot fail.
 */
#include "platform/text_encoding.h"

#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 80-9F; the five unassigned bytes map to themselves,
// as Windows does.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Example: byte 0x93 takes table entry 0x13; bytes outside 80-9F keep their value as a
        // Latin-1 character.
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString decode(QStringDecoder::Encoding encoding, const QByteArray& bytes) {
    // Stateless, so each call decodes its bytes alone, with nothing carried over.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

} // namespace

QString decodeMarkedText(const QByteArray& bytes) {
    // The mark is stripped before decoding; the three marks have distinct prefixes, so the order
    // of the tests does not matter.
    if (bytes.startsWith("\xFF\xFE")) {
        return decode(QStringDecoder::Utf16LE, bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return decode(QStringDecoder::Utf16BE, bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return decode(QStringDecoder::Utf8, bytes.mid(3));
    }
    QStringDecoder system(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    const QString text = system(bytes);
    // One bad byte anywhere sends the whole text through the fallback.
    return system.hasError() ? fromWindows1252(bytes) : text;
}
