#pragma once

#include <QtGlobal>

#include <chrono>

class ProcessTable;
class QProcess;
class Waiter;

// Ends a process: asks it to end (SIGTERM) and, when it still runs after the grace period,
// kills it (SIGKILL) and gives it another grace period to go. Waits through `waiter` in steps.
// True when the process has ended (or was gone already); false when it may not be signalled
// (another user's process) or outlives both periods.
bool endProcess(const ProcessTable& table, qint64 pid, Waiter& waiter,
                std::chrono::milliseconds grace);

// Makes the process, once started, the leader of a process group of its own, so that
// endProcessGroup ends it with whatever it starts. Call before the process starts.
void leadOwnProcessGroup(QProcess& process);

// The same for every process of a process group (a program started as the leader of a group
// of its own, with whatever it started): true when none of them is left.
bool endProcessGroup(const ProcessTable& table, qint64 group, Waiter& waiter,
                     std::chrono::milliseconds grace);
