/*
 * Builds a complete HTML page in one string and returns it encoded as UTF-8, which matches the
 * page's own charset declaration. The head holds the escaped title and a fixed style sheet. The
 * body holds the title heading, the header paragraph, the table built from exportRows, and then
 * the footer and date paragraphs. Every piece of text passes through html(), and paragraph()
 * leaves out empty lines entirely.
 */
#include "ui/export/html_writer.h"

namespace {

// Escaped text; line breaks inside a value become <br> so that a multi-line comment keeps them.
QString html(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('&')) {
            escaped += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('<')) {
            escaped += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            escaped += QStringLiteral("&gt;");
        } else if (c == QLatin1Char('"')) {
            escaped += QStringLiteral("&quot;");
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CRLF pair counts as one break, so "a\r\nb" becomes "a<br>b" and not "a<br><br>b".
            // A lone CR or LF also becomes <br>.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            escaped += QStringLiteral("<br>");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString paragraph(const QString& text) {
    // An empty header line, footer line or hidden export date (exportDateLine gives empty) leaves
    // no empty <p> in the page.
    return text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>\n").arg(html(text));
}

// Odd record rows are painted white over the table's cyan background, so records alternate between
// the two colours. The field-name row uses th and gets its own brown, bold look.
const char* const style = R"(<style>
body { background-color: #FFFFFF; color: #000000; font-family: Arial,Helvetica; }
table { background-color: #CFFFFF; border-collapse: collapse; }
th, td { border: 1px solid #000000; padding: 2px 4px; vertical-align: top; }
th { background-color: #996633; color: #FFFFFF; font-weight: bold; }
tr.odd { background-color: #FFFFFF; }
</style>
)";

} // namespace

QByteArray htmlBytes(const ExportSource& source, const ExportSettings& settings) {
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    page += QStringLiteral("<title>%1</title>\n").arg(html(settings.title));
    page += QLatin1String(style);
    page += QStringLiteral("</head>\n<body>\n");
    if (!settings.title.isEmpty()) {
        page += QStringLiteral("<h1>%1</h1>\n").arg(html(settings.title));
    }
    page += paragraph(settings.headerLine);
    page += QStringLiteral("<table>\n");
    const QList<QStringList> rows = exportRows(source, settings);
    int recordNumber = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Only row 0 can be the names row, and only when the header is shown; with showHeader
        // false, row 0 is an ordinary record.
        const bool names = r == 0 && settings.showHeader;
        const QString cell = names ? QStringLiteral("th") : QStringLiteral("td");
        if (names) {
            page += QStringLiteral("<tr>");
        } else {
            // Records are counted from 1 and the names row is skipped, so the header never shifts
            // the pattern: header, record 1 odd, record 2 plain, record 3 odd.
            ++recordNumber;
            page += recordNumber % 2 == 1 ? QStringLiteral("<tr class=\"odd\">")
                                          : QStringLiteral("<tr>");
        }
        for (const QString& value : rows[r]) {
            // The two-argument arg() fills %1 and %2 in one pass, so a value that itself contains
            // "%1" is not substituted again.
            page += QStringLiteral("<%1>%2</%1>").arg(cell, html(value));
        }
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</table>\n");
    page += paragraph(settings.footerLine);
    page += paragraph(exportDateLine(settings));
    page += QStringLiteral("</body>\n</html>\n");
    return page.toUtf8();
}
