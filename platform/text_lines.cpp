#include "platform/text_lines.h"

QStringList textLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}
