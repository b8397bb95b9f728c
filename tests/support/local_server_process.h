#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace support {

// A python3 server on 127.0.0.1 that prints "port <n>" once it listens on a port the system
// chose. Killed at destruction; port() is 0 when it never came up.
class LocalServerProcess {
public:
    explicit LocalServerProcess(const QStringList& pythonArguments) {
        process_.setProgram(QStringLiteral("python3"));
        process_.setArguments(pythonArguments);
        // A request log goes to stderr: passed on, so that no full pipe ever stops the server.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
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
    ~LocalServerProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

} // namespace support
