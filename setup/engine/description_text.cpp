/*
 * Turns description bytes into lines in two forms: the payload form is split from memory and
 * joined back, and the file form is read whole from disk. The total size is checked before any
 * splitting or allocation, and each line is checked as it is appended. The byte lines are then
 * decoded one by one into text.
 */
#include "setup/engine/description_text.h"

#include "platform/whole_file.h"

#include <QStringDecoder>

namespace {

// The count is the 1-based number of the line about to be added. With 32767 lines already kept,
// the next has count 32768 and throws; a line of exactly 65536 bytes passes.
void checkLine(const QByteArray& line, qsizetype count) {
    if (line.size() > kMaxDescriptionLineBytes)
        throw DescriptionUnreadable("line " + std::to_string(count) + " is longer than " +
                                    std::to_string(kMaxDescriptionLineBytes) + " bytes");
    if (count > kMaxDescriptionLines)
        throw DescriptionUnreadable("the description has more than " +
                                    std::to_string(kMaxDescriptionLines) + " lines");
}

void checkTotal(qsizetype bytes) {
    if (bytes > kMaxDescriptionBytes)
        throw DescriptionUnreadable("the description is longer than " +
                                    std::to_string(kMaxDescriptionBytes) + " bytes");
}

} // namespace

QList<QByteArray> splitEmbeddedLines(QByteArrayView bytes) {
    checkTotal(bytes.size());
    QList<QByteArray> lines;
    qsizetype start = 0;
    // The loop stops once no further line feed exists, so "a\r\nb" yields only "a".
    for (qsizetype feed = bytes.indexOf('\n'); feed >= 0; feed = bytes.indexOf('\n', start)) {
        qsizetype end = feed;
        // The end > start guard keeps an empty line from reading before its own start.
        if (end > start && bytes.at(end - 1) == '\r')
            --end;
        // The slice is copied out of the view, so the lines outlive the caller's bytes.
        const QByteArray line = bytes.sliced(start, end - start).toByteArray();
        checkLine(line, lines.size() + 1);
        lines.append(line);
        start = feed + 1;
    }
    return lines;
}

QByteArray joinEmbeddedLines(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

QList<QByteArray> readDescriptionFile(const QString& path) {
    QByteArray bytes;
    try {
        WholeFileReader file(path);
        // The size is checked before resize, so an oversized file is never allocated.
        checkTotal(file.size());
        bytes.resize(file.size());
        file.read(bytes.data(), file.size());
    } catch (const InOutError& error) {
        throw DescriptionUnreadable(error.what());
    }
    // The mark goes before splitting, so it never becomes part of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lines;
    // Looping until the end keeps a last line without a feed: "a\nb" gives "a" and "b", "a\n"
    // gives just "a", and an empty file gives no lines.
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype feed = bytes.indexOf('\n', start);
        qsizetype end = feed < 0 ? bytes.size() : feed;
        // The carriage return is dropped only before a found feed, so a final "x\r" keeps it.
        if (feed >= 0 && end > start && bytes.at(end - 1) == '\r')
            --end;
        const QByteArray line = bytes.sliced(start, end - start);
        checkLine(line, lines.size() + 1);
        lines.append(line);
        start = feed < 0 ? bytes.size() : feed + 1;
    }
    return lines;
}

QString decodeDescriptionLine(QByteArrayView line) {
    // The decoder is stateless, so nothing carries over between lines.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    // One invalid sequence turns the whole line to Latin-1, not just the bad bytes.
    if (utf8.hasError())
        return QString::fromLatin1(line);
    return text;
}

QStringList decodeDescriptionLines(const QList<QByteArray>& lines) {
    QStringList texts;
    texts.reserve(lines.size());
    for (const QByteArray& line : lines)
        texts.append(decodeDescriptionLine(line));
    return texts;
}
