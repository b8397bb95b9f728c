#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QFile;

// The read call of a whole-file read, with the POSIX meaning: -1 and errno on failure, 0 at the
// end of the file. Tests override it to make a read fail or end early; the program uses the
// default.
class FileReadSteps {
public:
    virtual ~FileReadSteps() = default;
    virtual ssize_t read(int fd, char* data, size_t size);
};

// A regular file opened to be read whole. Anything else (a FIFO, a device, a folder) is refused
// without waiting on it. The file must deliver every byte its size promised when it was opened:
// a read error or an early end throws InOutError naming the file, so that no caller goes on with
// a truncated text.
class WholeFileReader {
public:
    // Throws InOutError when the file cannot be opened or is not a regular file.
    explicit WholeFileReader(const QString& path);
    WholeFileReader(const QString& path, FileReadSteps& steps);
    ~WholeFileReader();
    WholeFileReader(const WholeFileReader&) = delete;
    WholeFileReader& operator=(const WholeFileReader&) = delete;

    // The size of the file when it was opened.
    qint64 size() const { return size_; }
    // Reads the next `count` bytes into `data`.
    void read(char* data, qint64 count);

private:
    QString path_;
    FileReadSteps* steps_;
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 done_ = 0;
};

// The whole content of a regular file. Throws InOutError naming the file and the reason.
QByteArray readWholeFile(const QString& path);
QByteArray readWholeFile(const QString& path, FileReadSteps& steps);

// Raises InOutError "<what> "<file name>": <reason>" for a file operation that failed.
[[noreturn]] void throwInOutError(const char* what, const QFile& file);
