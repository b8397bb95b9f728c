/*
 * Builds a minimal docx package: the content types, the package relationship and word/document.xml
 * are zipped together by zipArchive. The document holds, in order, the title, the header line, a
 * bordered fixed-layout table of the export rows, the footer line and the export date line, on a
 * landscape page. Every text goes through runContents and escaped, which turn breaks and tabs into
 * elements and make the text valid XML.
 */
#include "ui/export/docx_writer.h"

#include "ui/export/zip_archive.h"

#include <QStringList>

namespace {

// Landscape A4 with half-inch margins, in twentieths of a point: fifteen fields need the width.
constexpr int pageWidth = 16838;
// A4 is 16838 by 11906 twentieths of a point; putting the larger value in w:w together with
// orient="landscape" lays the page on its side.
constexpr int pageHeight = 11906;
constexpr int pageMargin = 720;
// 16838 - 2 × 720 = 15398 twentieths of a point is left for the table between the margins.
constexpr int tableWidth = pageWidth - 2 * pageMargin;
// Half-points: the table's 8 points, the title's 14.
constexpr int tableTextSize = 16;
constexpr int titleTextSize = 28;

const char* const contentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";

const char* const packageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Whether XML 1.0 allows the character at all; other control characters are dropped.
bool isXmlCharacter(char32_t c) {
    // This checks XML 1.0's Char production; surrogates, U+FFFE, U+FFFF and controls other than
    // tab, LF and CR fail it.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text is walked as UCS-4, so a character outside the BMP is one code point and passes
// isXmlCharacter whole rather than as two surrogates. Characters that fail the check are dropped
// silently.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            if (isXmlCharacter(c))
                out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

// A run's contents: the text, with a line break (CR LF, CR or LF) as <w:br/> and a tab as
// <w:tab/>, which a <w:t> would collapse.
QString runContents(QString text) {
    // Every break form is brought to LF first, so "a\r\nb" gives one <w:br/> and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line > 0)
            out += QLatin1String("<w:br/>");
        const QStringList pieces = lines[line].split(QLatin1Char('\t'));
        for (qsizetype piece = 0; piece < pieces.size(); ++piece) {
            if (piece > 0)
                out += QLatin1String("<w:tab/>");
            // Empty pieces get no <w:t>, so "\tx" is written as <w:tab/> followed by one text
            // element.
            if (!pieces[piece].isEmpty())
                out += QLatin1String(R"(<w:t xml:space="preserve">)") + escaped(pieces[piece]) +
                       QLatin1String("</w:t>");
        }
    }
    return out;
}

struct RunStyle {
    bool bold = false;
    int size = 0; // half-points; 0 for the default
};

// Each paragraph holds a single run; the rPr block is written only when bold or a size is set,
// because an empty rPr adds nothing.
QString paragraph(const QString& text, RunStyle style = {}) {
    QString properties;
    if (style.bold)
        properties += QLatin1String("<w:b/>");
    if (style.size > 0)
        properties += QStringLiteral(R"(<w:sz w:val="%1"/>)").arg(style.size);
    if (!properties.isEmpty())
        properties = QLatin1String("<w:rPr>") + properties + QLatin1String("</w:rPr>");
    return QLatin1String("<w:p><w:r>") + properties + runContents(text) +
           QLatin1String("</w:r></w:p>");
}

// Left out when empty, as an empty paragraph would still take a line.
QString paragraphIfAny(const QString& text, RunStyle style = {}) {
    return text.isEmpty() ? QString() : paragraph(text, style);
}

QString tableRow(const QStringList& values, int fieldCount, bool header) {
    // Integer division spreads the table width evenly; with fifteen fields each cell is 15398 / 15
    // = 1026, and the 8 left over go unused. The caller table() has already refused zero fields.
    const int cellWidth = tableWidth / fieldCount;
    QString row = QLatin1String("<w:tr>");
    if (header)
        row += QLatin1String("<w:trPr><w:tblHeader/></w:trPr>"); // repeated on every page
    for (int field = 0; field < fieldCount; ++field) {
        row += QStringLiteral(R"(<w:tc><w:tcPr><w:tcW w:w="%1" w:type="dxa"/></w:tcPr>)")
                   .arg(cellWidth);
        row +=
            paragraph(field < values.size() ? values[field] : QString(), {header, tableTextSize});
        row += QLatin1String("</w:tc>");
    }
    return row + QLatin1String("</w:tr>");
}

QString table(const ExportSource& source, const ExportSettings& settings) {
    const int fieldCount = source.fieldCount();
    // A table needs a column and a row to be valid.
    if (fieldCount == 0 || (!settings.showHeader && source.recordCount() == 0))
        return {};
    // An auto table width with fixed layout makes Word keep the gridCol and tcW widths instead of
    // sizing the columns to their contents.
    QString out =
        QLatin1String(R"(<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>)"
                      R"(<w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/>)"
                      R"(<w:left w:val="single" w:sz="4" w:space="0" w:color="000000"/>)"
                      R"(<w:bottom w:val="single" w:sz="4" w:space="0" w:color="000000"/>)"
                      R"(<w:right w:val="single" w:sz="4" w:space="0" w:color="000000"/>)"
                      R"(<w:insideH w:val="single" w:sz="4" w:space="0" w:color="000000"/>)"
                      R"(<w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/>)"
                      R"(</w:tblBorders><w:tblLayout w:type="fixed"/></w:tblPr><w:tblGrid>)");
    // The grid has to list one column per field, with the same width tableRow gives each cell.
    for (int field = 0; field < fieldCount; ++field)
        out += QStringLiteral(R"(<w:gridCol w:w="%1"/>)").arg(tableWidth / fieldCount);
    out += QLatin1String("</w:tblGrid>");
    const QList<QStringList> rows = exportRows(source, settings);
    for (qsizetype row = 0; row < rows.size(); ++row)
        out += tableRow(rows[row], fieldCount, settings.showHeader && row == 0);
    return out + QLatin1String("</w:tbl>");
}

// The body follows the order title, header line, table, footer line, export date. Empty texts are
// left out, so only the closing empty paragraph and sectPr are always there.
QByteArray document(const ExportSource& source, const ExportSettings& settings) {
    QString body;
    body += paragraphIfAny(settings.title, {true, titleTextSize});
    body += paragraphIfAny(settings.headerLine);
    body += table(source, settings);
    body += paragraphIfAny(settings.footerLine);
    body += paragraphIfAny(exportDateLine(settings));
    // Word wants a paragraph after a table that would end the body.
    body += QLatin1String("<w:p/>");
    // The sectPr has to be the last child of the body; it carries the page size and the same
    // margin on every side, header and footer included.
    body += QStringLiteral(R"(<w:sectPr><w:pgSz w:w="%1" w:h="%2" w:orient="landscape"/>)"
                           R"(<w:pgMar w:top="%3" w:right="%3" w:bottom="%3" w:left="%3")"
                           R"( w:header="%3" w:footer="%3" w:gutter="0"/></w:sectPr>)")
                .arg(pageWidth)
                .arg(pageHeight)
                .arg(pageMargin);
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             R"(<w:document xmlns:w="http://schemas.openxmlformats.org/)"
                             R"(wordprocessingml/2006/main"><w:body>)") +
           body.toUtf8() + QByteArrayLiteral("</w:body></w:document>");
}

} // namespace

// The three parts are the least a word processor needs to find the main document: the content
// types, the root relationship to word/document.xml, and the document itself.
QByteArray docxBytes(const ExportSource& source, const ExportSettings& settings) {
    return zipArchive({
        {QStringLiteral("[Content_Types].xml"), QByteArray(contentTypes)},
        {QStringLiteral("_rels/.rels"), QByteArray(packageRelationships)},
        {QStringLiteral("word/document.xml"), document(source, settings)},
    });
}
