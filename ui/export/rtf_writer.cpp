#include "ui/export/rtf_writer.h"

namespace {

constexpr int cellWidthTwips = 1400;

// Colour table indexes, see the header: 1 the grid, 2 the table, 3 the odd rows, 4 the field names.
constexpr int tableColour = 2;
constexpr int oddRowColour = 3;
constexpr int headerColour = 4;

const char* const documentStart =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red207\\green255\\blue255;\\red255\\green255\\blue255;"
    "\\red153\\green102\\blue51;}\r\n"
    "\\margt101\\margb101\\margl461\\margr562\r\n";

// Text as RTF: control characters escaped, everything beyond ASCII as \uN? with N the signed
// UTF-16 unit (a pair for letters beyond the basic plane) and "?" for readers without Unicode.
QByteArray rtf(const QString& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            out += "\\line ";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + '?';
        }
    }
    return out;
}

QByteArray paragraph(const QString& text) {
    return text.isEmpty() ? QByteArray() : "\\pard\\plain\\f0\\fs16 " + rtf(text) + "\\par\r\n";
}

QByteArray row(const QStringList& values, int colour, bool bold) {
    QByteArray out = "\\trowd\\trgaph60\\trleft0";
    if (bold) {
        out += "\\trhdr";
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        out += "\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrl\\brdrs\\brdrw10\\brdrcf1"
               "\\clbrdrb\\brdrs\\brdrw10\\brdrcf1\\clbrdrr\\brdrs\\brdrw10\\brdrcf1";
        out += "\\clcbpat" + QByteArray::number(colour);
        out += "\\cellx" + QByteArray::number(cellWidthTwips * (i + 1));
    }
    out += "\r\n";
    for (const QString& value : values) {
        out += "\\pard\\plain\\intbl\\f0\\fs16 ";
        out += bold ? "{\\b " + rtf(value) + "}" : rtf(value);
        out += "\\cell\r\n";
    }
    out += "\\row\r\n";
    return out;
}

} // namespace

QByteArray rtfBytes(const ExportSource& source, const ExportSettings& settings) {
    QByteArray document = documentStart;
    if (!settings.title.isEmpty()) {
        document += "\\pard\\plain\\f0\\fs24\\b " + rtf(settings.title) + "\\par\r\n";
    }
    document += paragraph(settings.headerLine);
    const QList<QStringList> rows = exportRows(source, settings);
    int recordNumber = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r == 0 && settings.showHeader) {
            document += row(rows[r], headerColour, true);
        } else {
            ++recordNumber;
            document += row(rows[r], recordNumber % 2 == 1 ? oddRowColour : tableColour, false);
        }
    }
    // A paragraph after the table ends it, so that the lines below are not taken into its last row.
    document += "\\pard\\plain\\f0\\fs16\\par\r\n";
    document += paragraph(settings.footerLine);
    document += paragraph(exportDateLine(settings));
    document += "}\r\n";
    return document;
}
