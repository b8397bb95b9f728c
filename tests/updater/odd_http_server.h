/*
 * Runs a small Python HTTP server as a separate local process, so tests can reach a redirect and a
 * body of unknown length, and builds the addresses for them. The script binds port 0, so the
 * system picks a free port, and prints that port. The accessors put server_.port() into each
 * address.
 */
#pragma once

#include "tests/support/local_server_process.h"

#include <QString>
#include <QUrl>

namespace support {

// An HTTP server on 127.0.0.1 for what a plain file server never does:
//   /redirect?to=<address>  answers "302 Found" with that Location;
//   /unsized/<n>            sends n bytes without a Content-Length, ending with the connection.
class OddHttpServer {
public:
    OddHttpServer() : server_({QStringLiteral("-c"), QString::fromUtf8(kScript)}) {}

    // A port of 0 is taken to mean the server is not running.
    bool running() const { return server_.port() != 0; }
    QString redirectTo(const QString& address) const {
        // The target is percent-encoded so that any ? or & in it stays inside the single to value,
        // which the server decodes.
        return QStringLiteral("http://127.0.0.1:%1/redirect?to=").arg(server_.port()) +
               QString::fromLatin1(QUrl::toPercentEncoding(address));
    }
    QString unsized(qint64 bytes) const {
        return QStringLiteral("http://127.0.0.1:%1/unsized/%2").arg(server_.port()).arg(bytes);
    }

private:
    // Replies use HTTP/1.0, so closing the connection ends the unsized body. The body is written
    // 64 KiB at a time, and the write error is ignored when a client hangs up early. Other paths
    // get 404.
    static constexpr const char* kScript = R"(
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

    LocalServerProcess server_;
};

} // namespace support
