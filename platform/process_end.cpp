#include "platform/process_end.h"

#include "platform/running_processes.h"
#include "platform/waiter.h"

#include <cerrno>
#include <csignal>

namespace {

constexpr std::chrono::milliseconds kStep(50);

bool waitForEnd(const ProcessTable& table, qint64 pid, Waiter& waiter,
                std::chrono::milliseconds grace) {
    for (std::chrono::milliseconds waited(0); waited < grace; waited += kStep) {
        if (table.hasEnded(pid))
            return true;
        waiter.wait(kStep);
    }
    return table.hasEnded(pid);
}

// False when the signal could not be sent; a process already gone counts as sent.
bool sendSignal(qint64 pid, int signal) {
    return ::kill(static_cast<pid_t>(pid), signal) == 0 || errno == ESRCH;
}

} // namespace

bool endProcess(const ProcessTable& table, qint64 pid, Waiter& waiter,
                std::chrono::milliseconds grace) {
    if (pid <= 0)
        return false;
    if (table.hasEnded(pid))
        return true;
    if (!sendSignal(pid, SIGTERM))
        return false;
    if (waitForEnd(table, pid, waiter, grace))
        return true;
    return sendSignal(pid, SIGKILL) && waitForEnd(table, pid, waiter, grace);
}
