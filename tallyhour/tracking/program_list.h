#pragma once

#include <QString>
#include <QStringList>

// A list of program names, kept sorted alphabetically without regard to letter case, each name
// once; a look-up ignores letter case too. Its file ("AppTrack.txt", "AppNoTrack.txt") holds one
// name per line, each ended by CR LF, in list order, as 8-bit text.
class ProgramList {
public:
    const QStringList& names() const { return names_; }
    bool contains(const QString& name) const;
    // Adds the name unless the list holds it in some spelling; false when it was there.
    bool add(const QString& name);
    // Removes the entry of that name, spelled as in the list.
    void remove(const QString& name);
    void clear() { names_.clear(); }

    // Replaces the list with the names of the file; a missing file leaves it empty. Throws
    // InOutError when the file cannot be read.
    void reload(const QString& path);
    // Replaces the file atomically. Throws InOutError.
    void save(const QString& path) const;

private:
    // Where the name is or would go.
    qsizetype position(const QString& name) const;

    QStringList names_;
};
