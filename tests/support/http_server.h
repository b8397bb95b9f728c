#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace support {

// A real HTTP server on 127.0.0.1 serving the files of a private folder (python3 -m http.server
// on a port the system chooses). Tests put files with put() and fetch them from url(). Stopped at
// destruction.
class HttpServer {
public:
    HttpServer() {
        process_.setProgram(QStringLiteral("python3"));
        process_.setArguments({QStringLiteral("-u"), QStringLiteral("-m"),
                               QStringLiteral("http.server"), QStringLiteral("0"),
                               QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("--directory"), root_.path()});
        // The request log goes to stderr: passed on, so that no full pipe ever stops the server.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
        static const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QByteArray output;
        while (port_ == 0 && process_.waitForReadyRead(10000)) {
            output += process_.readAll();
            const QRegularExpressionMatch match = serving.match(QString::fromUtf8(output));
            if (match.hasMatch()) {
                port_ = match.captured(1).toInt();
            }
        }
    }
    ~HttpServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool running() const { return port_ != 0; }
    QString url(const QString& path = {}) const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(port_) + path;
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
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};

} // namespace support
