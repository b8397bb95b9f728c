#include "platform/window_programs.h"

#include "platform/x11_windows.h"

#include <QHash>

#include <unistd.h>

DesktopPrograms::DesktopPrograms()
    : DesktopPrograms(std::make_unique<X11Windows>(), ProcessNames(), ::getuid()) {}

DesktopPrograms::DesktopPrograms(std::unique_ptr<WindowProcesses> windows, ProcessNames processes,
                                 uid_t user)
    : windows_(std::move(windows)), processes_(std::move(processes)), user_(user) {}

DesktopPrograms::~DesktopPrograms() = default;

std::vector<QString> DesktopPrograms::names() {
    const std::optional<std::vector<qint64>> owners = windows_->processIds();
    if (!owners) {
        return processes_.userPrograms(user_);
    }
    // A program usually owns many windows: each process is read once.
    QHash<qint64, QString> known;
    std::vector<QString> names;
    names.reserve(owners->size());
    for (const qint64 pid : *owners) {
        auto found = known.find(pid);
        if (found == known.end()) {
            QString name = processes_.programOf(pid);
            found = known.insert(pid, name.isEmpty() ? kUnknownProgram : name);
        }
        names.push_back(*found);
    }
    return names;
}
