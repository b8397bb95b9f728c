#pragma once

#include "tests/support/local_server_process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace support {

// A real HTTP server on 127.0.0.1 serving the files of a private folder (python3 -m http.server).
// Tests put files with put() and fetch them from url(). Stopped at destruction.
class HttpServer {
public:
    HttpServer()
        : server_({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                   QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                   QStringLiteral("--directory"), root_.path()}) {}

    bool running() const { return server_.port() != 0; }
    QString url(const QString& path = {}) const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(server_.port()) + path;
    }
    void put(const QString& path, const QByteArray& bytes) const {
        const QString full = root_.path() + QLatin1Char('/') + path;
        QDir().mkpath(full.left(full.lastIndexOf(QLatin1Char('/'))));
        QFile file(full);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
    }

    void remove(const QString& path) const {
        QFile::remove(root_.path() + QLatin1Char('/') + path);
    }

    // An address where nothing answers: port 1 on the loopback, which no test server uses.
    static QString deadUrl(const QString& path = {}) {
        return QStringLiteral("http://127.0.0.1:1/") + path;
    }

private:
    QTemporaryDir root_; // before the server, which serves it
    LocalServerProcess server_;
};

} // namespace support
