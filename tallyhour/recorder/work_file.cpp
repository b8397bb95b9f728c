#include "work_file.h"

#include "error.h"

#include <QFile>

#include <utility>

WorkFile::WorkFile(QString path) : path_(std::move(path)) {}

WorkFile::~WorkFile() {
    if (created_)
        QFile::remove(path_);
}

void WorkFile::write(const QByteArray& bytes) {
    QFile::remove(path_);
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throwInOutError("Cannot create", file);
    created_ = true;
    if (file.write(bytes) != bytes.size() || !file.flush())
        throwInOutError("Cannot write", file);
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwInOutError("Cannot open", file);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwInOutError("Cannot read", file);
    return bytes;
}

void throwInOutError(const char* what, const QFile& file) {
    throw InOutError(QStringLiteral("%1 \"%2\": %3")
                         .arg(QLatin1StringView(what), file.fileName(), file.errorString())
                         .toStdString());
}
