#include "ui/export/sylk_writer.h"

namespace {

// A string value: semicolons doubled, as a lone one would end the record; line breaks as the
// escape that stands for a line feed inside a cell.
QByteArray sylkString(QString value) {
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray bytes = value.toUtf8();
    bytes.replace(';', ";;");
    bytes.replace('\n', "\x1B :");
    return bytes;
}

} // namespace

QByteArray sylkBytes(const ExportSource& source, const ExportSettings& settings) {
    const QList<QStringList> rows = exportRows(source, settings);
    QByteArray file = "ID;PTALLYHOUR;N;E\r\n";
    file += "B;Y" + QByteArray::number(rows.size()) + ";X" +
            QByteArray::number(source.fieldCount()) + "\r\n";
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].isEmpty()) {
                continue;
            }
            file += "C;Y" + QByteArray::number(r + 1) + ";X" + QByteArray::number(c + 1) + ";K\"" +
                    sylkString(rows[r][c]) + "\"\r\n";
        }
    }
    file += "E\r\n";
    return file;
}
