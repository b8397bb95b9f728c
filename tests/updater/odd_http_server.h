#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

namespace support {

// An HTTP server on 127.0.0.1 for what a plain file server never does:
//   /redirect?to=<address>  answers "302 Found" with that Location;
//   /unsized/<n>            sends n bytes without a Content-Length, ending with the connection.
class OddHttpServer {
public:
    OddHttpServer() {
        static const char* const script = R"(
import http.server, sys, urllib.parse
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/redirect":
            self.send_response(302)
            self.send_header("Location", urllib.parse.parse_qs(url.query)["to"][0])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif url.path.startswith("/unsized/"):
            self.send_response(200)
            self.end_headers()
            left = int(url.path.split("/")[2])
            try:
                while left > 0:
                    chunk = min(left, 65536)
                    self.wfile.write(b"x" * chunk)
                    left -= chunk
            except OSError:
                pass
        else:
            self.send_error(404)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("port", server.server_address[1], flush=True)
server.serve_forever()
)";
        process_.setProgram(QStringLiteral("python3"));
        process_.setArguments({QStringLiteral("-c"), QString::fromUtf8(script)});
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
    ~OddHttpServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    OddHttpServer(const OddHttpServer&) = delete;
    OddHttpServer& operator=(const OddHttpServer&) = delete;

    bool running() const { return port_ != 0; }
    QString redirectTo(const QString& address) const {
        return QStringLiteral("http://127.0.0.1:%1/redirect?to=").arg(port_) +
               QString::fromLatin1(QUrl::toPercentEncoding(address));
    }
    QString unsized(qint64 bytes) const {
        return QStringLiteral("http://127.0.0.1:%1/unsized/%2").arg(port_).arg(bytes);
    }

private:
    QProcess process_;
    int port_ = 0;
};

} // namespace support
