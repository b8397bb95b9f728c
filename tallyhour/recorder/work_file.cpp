/*
 * Owns one path: write removes any existing entry and creates the file new-only, and the
 * destructor deletes it only when this object created it.
 */
#include "tallyhour/recorder/work_file.h"

#include "platform/whole_file.h"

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
