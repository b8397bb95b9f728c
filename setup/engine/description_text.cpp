#include "setup/engine/description_text.h"

#include <QFile>
#include <QStringDecoder>

namespace {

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
    for (qsizetype feed = bytes.indexOf('\n'); feed >= 0; feed = bytes.indexOf('\n', start)) {
        qsizetype end = feed;
        if (end > start && bytes.at(end - 1) == '\r')
            --end;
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DescriptionUnreadable("cannot open " + path.toStdString() + ": " +
                                    file.errorString().toStdString());
    checkTotal(file.size());
    QList<QByteArray> lines;
    qsizetype total = 0;
    while (!file.atEnd()) {
        // Room for the longest line, its CR LF and one byte that tells a longer line.
        QByteArray line = file.readLine(kMaxDescriptionLineBytes + 3);
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            throw DescriptionUnreadable("cannot read " + path.toStdString() + ": " +
                                        file.errorString().toStdString());
        if (line.endsWith('\n'))
            line.chop(line.endsWith("\r\n") ? 2 : 1);
        else if (!file.atEnd())
            line.append('\n'); // cut by the size limit: let the check below refuse it
        if (lines.isEmpty() && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        checkLine(line, lines.size() + 1);
        total += line.size();
        checkTotal(total);
        lines.append(line);
    }
    return lines;
}

QString decodeDescriptionLine(QByteArrayView line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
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
