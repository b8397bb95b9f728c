#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// How a download ended.
enum class DownloadOutcome {
    Saved,   // the whole body arrived (and, for a file, is in place)
    Missing, // the server answered, but with an error status such as 404: nothing is there
    Failed,  // no answer in time, no connection, a bad address, or the file could not be written
};

struct Download {
    DownloadOutcome outcome = DownloadOutcome::Failed;
    QByteArray body;
    // What went wrong, for messages; empty when the body arrived.
    QString error;
};

// Fetches an http or https address (redirects followed, other schemes refused; a start on https
// stays on https). The whole transfer, connecting included, must end within `timeout`, so a dead
// network never holds the caller longer than that. A body longer than `maxBytes` fails the
// download before more of it is read, so a server cannot fill the memory.
Download fetchUrl(const QString& url, std::chrono::milliseconds timeout, qint64 maxBytes);

// Fetches an address into a file, replacing it atomically; on any outcome but Saved the file is
// left as it was.
DownloadOutcome downloadToFile(const QString& url, const QString& target,
                               std::chrono::milliseconds timeout, qint64 maxBytes);
