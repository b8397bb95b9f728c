/*
 * Builds a DIF file from the rows that exportRows gives. The file starts with TABLE, VECTORS and
 * TUPLES headers; each header is the topic, then 0,count, then a quoted string. After that come
 * DATA and each row, opened by -1,0 and BOT and followed by a string cell per value. The file
 * closes with -1,0 and EOD.
 */
#include "ui/export/dif_writer.h"

namespace {

// The count line is "0,<count>", and the text is UTF-8 with its quotes doubled, so a title such as
// Say "hi" is written as "Say ""hi""".
QByteArray header(const char* topic, int count, const QString& text) {
    QByteArray quoted = text.toUtf8();
    quoted.replace('"', "\"\"");
    return QByteArray(topic) + "\r\n0," + QByteArray::number(count) + "\r\n\"" + quoted + "\"\r\n";
}

// A string cell: the kind 1,0 on one line, the quoted value on the next.
QByteArray stringCell(QString value) {
    // CR LF is replaced before the lone CR and LF, so a Windows line break becomes one blank and
    // not two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray quoted = value.toUtf8();
    quoted.replace('"', "\"\"");
    return "1,0\r\n\"" + quoted + "\"\r\n";
}

} // namespace

QByteArray difBytes(const ExportSource& source, const ExportSettings& settings) {
    const QList<QStringList> rows = exportRows(source, settings);
    QByteArray file = header("TABLE", 1, settings.title);
    file += header("VECTORS", source.fieldCount(), QString());
    // The row count includes the field-name row when settings.showHeader puts one first.
    file += header("TUPLES", static_cast<int>(rows.size()), QString());
    file += "DATA\r\n0,0\r\n\"\"\r\n";
    for (const QStringList& row : rows) {
        file += "-1,0\r\nBOT\r\n";
        for (const QString& value : row) {
            file += stringCell(value);
        }
    }
    file += "-1,0\r\nEOD\r\n";
    return file;
}
