/*
 * Holds the message lines looked up by index, built in from a resource file and replaceable by a
 * language's message file.
 */
#include "tallyhour/recorder/message_table.h"

#include "platform/text_encoding.h"
#include "platform/whole_file.h"

#include <QFile>

MessageTable::MessageTable() : lines_(builtIn()) {}

QString MessageTable::line(int k) const {
    // An index that is negative or past a shorter loaded file yields an empty string, not an
    // error.
    return k >= 0 && k < lines_.size() ? lines_[k] : QString();
}

void MessageTable::loadFromFile(const QString& path) {
    const QByteArray bytes = readWholeFile(path);
    lines_ = decodeLines(bytes);
}

QStringList MessageTable::decodeLines(const QByteArray& bytes) {
    QString text = decodeMarkedText(bytes);
    // CRLF goes before lone CR, so a Windows line end becomes one break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end does not start another line.
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

const QStringList& MessageTable::builtIn() {
    // Lines 0-54, compiled into the program as a message file of its own.
    static const QStringList lines = [] {
        QFile file(QStringLiteral(":/messages/builtin_messages.mes"));
        file.open(QIODevice::ReadOnly);
        return decodeLines(file.readAll());
    }();
    return lines;
}
