#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A block file of the string table is not in the expected form.
TALLYHOUR_ERROR_CLASS(StringTableError);

// The installer's numbered texts: twelve language blocks (100 English, 200 French, ...
// 1200 Russian), each with rows 1 to 86; text number = language base + row.
//
// Each block is one UTF-8 file "<base>-<Language>.txt" (e.g. "400-German.txt"), built into the
// program under ":/installer-strings/". Every line is "<number><TAB><text>": the number is the
// full text number (401 for German row 1) and the text runs to the end of the line, with its
// leading and trailing blanks. "\n" in a text stands for a line break and "\\" for a backslash.
// Empty lines are skipped. A row a block lacks falls back to the English row.
class StringTable {
public:
    // Every block built into the program.
    static StringTable builtIn();
    // The block files of a resource folder (":/uninstaller-strings"), in the same form.
    static StringTable fromResources(const QString& folder);

    // Adds one block file; throws StringTableError (naming sourceName and the line) when a line
    // is malformed, numbered outside the block or repeated.
    void addBlock(int base, const QByteArray& utf8, const QString& sourceName);

    // The row in the given language, else the English row, else empty.
    QString text(int languageBase, int row) const;

    QList<int> blocks() const;
    // The text numbers that a block holds, ascending.
    QList<int> numbers(int base) const;

private:
    QHash<int, QString> texts_; // by text number
    QList<int> blocks_;
};

// The language base in a block file name such as "800-Japanese.txt"; 0 when it has none.
int blockBaseFromFileName(const QString& fileName);
