#pragma once

#include <QByteArray>
#include <QString>

// A plain file that exists only during one operation ("temp.tly", "database.temp"): written
// once, removed when the operation ends, whether it succeeded or not.
class WorkFile {
public:
    explicit WorkFile(QString path);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const QString& path() const { return path_; }

    // Creates the file afresh: a leftover file or link of that name is removed first, so a
    // planted link never redirects the write. Throws InOutError.
    void write(const QByteArray& bytes);

private:
    QString path_;
    bool created_ = false;
};
