#include "platform/session_end.h"

#include "platform/error.h"

#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr std::size_t kSignalCount = std::size(kSignals);

// Handlers and pipe are in place; an object delivers what they catch.
bool catching = false;
std::atomic<bool> delivering{false};
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;
struct sigaction previousActions[kSignalCount];

// Runs in signal context: only async-signal-safe calls. A full pipe drops the byte, which is
// harmless, since one byte already waits to be read.
void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

void SessionEndSignals::catchEarly() {
    if (catching) {
        return;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw InOutError(std::string("Cannot watch for the end of the session: ") +
                         strerror(errno));
    }
    readEnd = ends[0];
    writeEnd = ends[1];

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        // A signal ignored from the start (nohup) stays ignored: whoever started us asked so.
        sigaction(kSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN) {
            sigaction(kSignals[i], &action, nullptr);
        }
    }
    catching = true;
}

SessionEndSignals::SessionEndSignals(QObject* parent) : QObject(parent) {
    if (delivering.exchange(true)) {
        throw std::logic_error("only one SessionEndSignals may exist at a time");
    }
    try {
        catchEarly();
    } catch (...) {
        delivering = false;
        throw;
    }
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEndSignals::readSignal);
}

SessionEndSignals::~SessionEndSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &previousActions[i], nullptr);
    }
    delete notifier_;
    ::close(readEnd);
    ::close(writeEnd);
    readEnd = -1;
    writeEnd = -1;
    catching = false;
    delivering = false;
}

void SessionEndSignals::readSignal() {
    // A receiver may end the program and destroy this object while it is emitting.
    const QPointer<SessionEndSignals> alive(this);
    unsigned char bytes[16];
    ssize_t count = 0;
    while (alive && (count = ::read(readEnd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; alive && i < count; ++i) {
            emit sessionEnding(bytes[i]);
        }
    }
}
