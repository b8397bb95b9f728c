#include "platform/process_end.h"

#include "platform/running_processes.h"
#include "platform/waiter.h"

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kStep(50);

template <typename Ended>
bool waitForEnd(const Ended& ended, Waiter& waiter, std::chrono::milliseconds grace) {
    for (std::chrono::milliseconds waited(0); waited < grace; waited += kStep) {
        if (ended())
            return true;
        waiter.wait(kStep);
    }
    return ended();
}

// False when the signal could not be sent; a process already gone counts as sent. A negative
// number signals the process group.
bool sendSignal(qint64 target, int signal) {
    return ::kill(static_cast<pid_t>(target), signal) == 0 || errno == ESRCH;
}

// SIGTERM, the grace period, SIGKILL and another grace period, to `target` (a process, or a
// group as a negative number) until `ended`.
template <typename Ended>
bool end(qint64 target, const Ended& ended, Waiter& waiter, std::chrono::milliseconds grace) {
    if (ended())
        return true;
    if (!sendSignal(target, SIGTERM))
        return false;
    if (waitForEnd(ended, waiter, grace))
        return true;
    return sendSignal(target, SIGKILL) && waitForEnd(ended, waiter, grace);
}

} // namespace

bool endProcess(const ProcessTable& table, qint64 pid, Waiter& waiter,
                std::chrono::milliseconds grace) {
    if (pid <= 0)
        return false;
    return end(
        pid, [&table, pid] { return table.hasEnded(pid); }, waiter, grace);
}

bool endProcessGroup(const ProcessTable& table, qint64 group, Waiter& waiter,
                     std::chrono::milliseconds grace) {
    if (group <= 1)
        return false;
    return end(
        -group, [&table, group] { return table.groupHasEnded(group); }, waiter, grace);
}

void leadOwnProcessGroup(QProcess& process) {
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}
