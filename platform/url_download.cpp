#include "platform/url_download.h"

#include "platform/atomic_file.h"
#include "platform/error.h"

#include <curl/curl.h>

#include <memory>

namespace {

// The body as it arrives, up to a limit: a server that sends no length, or a false one, is
// stopped as soon as it passes the limit.
struct Body {
    QByteArray bytes;
    qint64 limit = 0;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* sink) {
    auto* body = static_cast<Body*>(sink);
    const qint64 length = static_cast<qint64>(size * count);
    if (body->bytes.size() + length > body->limit) {
        body->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    body->bytes.append(data, static_cast<qsizetype>(length));
    return size * count;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// libcurl wants its global state set up once, before any thread uses it.
void initialiseOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

} // namespace

Download fetchUrl(const QString& url, std::chrono::milliseconds timeout, qint64 maxBytes) {
    initialiseOnce();
    Download result;
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = QStringLiteral("the download library could not start");
        return result;
    }
    const QByteArray address = url.toUtf8();
    char message[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect must not drop the encryption the address asked for.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR,
                     url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive) ? "https"
                                                                                  : "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Without signals the timeout also holds while names are resolved, and no SIGALRM reaches
    // the program.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    // A length announced beyond the limit is refused before the body comes.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    Body body;
    body.limit = maxBytes;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK) {
        result.outcome = DownloadOutcome::Saved;
        result.body = std::move(body.bytes);
        return result;
    }
    result.outcome =
        code == CURLE_HTTP_RETURNED_ERROR ? DownloadOutcome::Missing : DownloadOutcome::Failed;
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = QStringLiteral("the file is larger than %1 bytes").arg(maxBytes);
    } else {
        result.error = QString::fromUtf8(message[0] != '\0' ? message : curl_easy_strerror(code));
    }
    return result;
}

DownloadOutcome downloadToFile(const QString& url, const QString& target,
                               std::chrono::milliseconds timeout, qint64 maxBytes) {
    const Download download = fetchUrl(url, timeout, maxBytes);
    if (download.outcome != DownloadOutcome::Saved) {
        return download.outcome;
    }
    try {
        writeFileAtomically(target, download.body);
    } catch (const InOutError&) {
        return DownloadOutcome::Failed;
    }
    return DownloadOutcome::Saved;
}
