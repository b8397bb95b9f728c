/*
 * Lays out the records as fixed-width columns joined by one blank and ends every line with LF,
 * encoding the result as UTF-8. Column widths come from fieldLength, with negative lengths clamped
 * to 0. The names row is followed by a dashed rule in the same widths. The header, footer and date
 * lines are set apart from the table by blank lines.
 */
#include "ui/export/text_writer.h"

#include <algorithm>

namespace {

// The value in exactly `width` characters: padded with blanks, or cut and ended with the mark.
QString column(QString value, int width, const QString& mark) {
    // CRLF is replaced first so that the pair becomes one blank and not two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (value.size() <= width) {
        return value.leftJustified(width);
    }
    // Example: width 10 with mark "..." keeps 7 characters plus "...". With width 2, kept is 0 and
    // only ".." of the mark fits. Sizes here are counted in UTF-16 units.
    const qsizetype kept = std::max<qsizetype>(width - mark.size(), 0);
    qsizetype cut = kept;
    // Never split a surrogate pair: the half left over would not be a character.
    if (cut > 0 && value[cut - 1].isHighSurrogate()) {
        --cut;
    }
    // When cut was moved back past a high surrogate, the result is one unit short, and
    // leftJustified pads it back to width.
    return (value.left(cut) + mark.left(width - cut)).leftJustified(width);
}

} // namespace

QByteArray textBytes(const ExportSource& source, const ExportSettings& settings) {
    QStringList lines;
    if (!settings.headerLine.isEmpty()) {
        lines << settings.headerLine << QString();
    }
    QList<int> widths;
    for (int field = 0; field < source.fieldCount(); ++field) {
        widths.append(std::max(source.fieldLength(field), 0));
    }
    const QList<QStringList> rows = exportRows(source, settings);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList columns;
        // Values beyond the number of fields have no width and are dropped.
        for (qsizetype i = 0; i < rows[r].size() && i < widths.size(); ++i) {
            columns.append(column(rows[r][i], widths[i], settings.truncationMark));
        }
        lines.append(columns.join(QLatin1Char(' ')));
        if (r == 0 && settings.showHeader) {
            QStringList rules;
            for (int width : widths) {
                rules.append(QString(width, QLatin1Char('-')));
            }
            lines.append(rules.join(QLatin1Char(' ')));
        }
    }
    if (!settings.footerLine.isEmpty()) {
        lines << QString() << settings.footerLine;
    }
    const QString date = exportDateLine(settings);
    if (!date.isEmpty()) {
        lines << QString() << date;
    }
    QString text;
    for (const QString& line : lines) {
        text += line + QLatin1Char('\n');
    }
    return text.toUtf8();
}
