#include "platform/whole_file.h"

#include "platform/error.h"

#include <QFile>

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throwInOutError("Cannot open", file);
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throwInOutError("Cannot read", file);
    }
    return bytes;
}

void throwInOutError(const char* what, const QFile& file) {
    throw InOutError(QStringLiteral("%1 \"%2\": %3")
                         .arg(QLatin1StringView(what), file.fileName(), file.errorString())
                         .toStdString());
}
