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

    void clear() { lines_.clear(); }
    void restoreBuiltIn();
    // Replaces the table with the lines of a message language file; throws InOutError when the
    // file cannot be read.
    void loadFromFile(const QString& path);
    // Decodes a message file: UTF-16 LE/BE or UTF-8 by their byte-order marks, otherwise the
    // locale's 8-bit charset.
    static QStringList decodeLines(const QByteArray& bytes);

    static const QStringList& builtIn();

private:
    QStringList lines_;
};
