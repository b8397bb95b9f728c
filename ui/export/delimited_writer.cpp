#include "ui/export/delimited_writer.h"

namespace {

// A value is quoted when it holds the separator, a quote or a line break; inside, quotes are
// doubled. The same rule serves the tab-separated file: spreadsheets (LibreOffice among them)
// honour quotes in tab-separated text too, so a multi-line comment comes back whole, where
// replacing its breaks by blanks would lose them.
QString field(const QString& value, QChar separator) {
    const bool quoted = value.contains(separator) || value.contains(QLatin1Char('"')) ||
                        value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!quoted) {
        return value;
    }
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray withByteOrderMark(const QString& text) {
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

QString delimitedText(const ExportSource& source, const ExportSettings& settings, QChar separator,
                      const QString& lineEnd) {
    QString text;
    for (const QStringList& row : exportRows(source, settings)) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text += separator;
            }
            text += field(row[i], separator);
        }
        text += lineEnd;
    }
    return text;
}

QByteArray csvBytes(const ExportSource& source, const ExportSettings& settings) {
    return withByteOrderMark(
        delimitedText(source, settings, QLatin1Char(','), QStringLiteral("\r\n")));
}

QByteArray tsvBytes(const ExportSource& source, const ExportSettings& settings) {
    return withByteOrderMark(
        delimitedText(source, settings, QLatin1Char('\t'), QStringLiteral("\r\n")));
}
