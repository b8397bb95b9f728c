#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The ordered list of translatable message texts; line k is read at the moment it is shown,
// so a loaded message language file takes effect at once.
class MessageTable {
public:
    MessageTable();

    // Line k; a line the table lacks gives an empty text.
    QString line(int k) const;
    int count() const { return static_cast<int>(lines_.size()); }

    // Replaces the table with the lines of a message language file; throws InOutError when the
    // file cannot be read whole (a read error, a file that ends before its size, anything but a
    // regular file), leaving the table as it was.
    void loadFromFile(const QString& path);
    // The lines of a message file, decoded as decodeMarkedText() says; CR LF, LF and a lone CR
    // all end a line.
    static QStringList decodeLines(const QByteArray& bytes);

    static const QStringList& builtIn();

private:
    QStringList lines_;
};
