#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the machine offers to a program about to be installed, read from /proc, sysfs, uname and
// the X server. Each reader returns nothing when the system does not tell.

struct KernelRelease {
    int major = 0;
    int minor = 0;
    int patch = 0;
    QString release; // "6.1.0-18-amd64"
    QString machine; // "x86_64"
};
KernelRelease kernelRelease();
// The numbers at the start of a release text such as "6.1.0-18-amd64" or "5.15".
KernelRelease parseKernelRelease(const QString& release, const QString& machine);
// Whether a machine name from uname describes a 64-bit processor.
bool isSixtyFourBitMachine(const QString& machine);

// PRETTY_NAME of the os-release text, else NAME, else "Linux".
QString osReleaseName(const QByteArray& osRelease);
// From /etc/os-release, else /usr/lib/os-release.
QString osReleaseName();

// MemTotal of a /proc/meminfo text, in bytes.
std::optional<quint64> memoryTotal(const QByteArray& meminfo);
std::optional<quint64> physicalMemory();

struct ProcessorFacts {
    int count = 0;
    double totalMhz = 0; // all processors together; 0 when unknown
};
// From a /proc/cpuinfo text: the "processor" entries and the sum of their "cpu MHz".
ProcessorFacts processorFactsFromCpuinfo(const QByteArray& cpuinfo);
// The online processors; their speed from sysfs (the highest each can run at), else from
// /proc/cpuinfo (the speed each runs at now).
ProcessorFacts processorFacts();

// Bytes a user may still write on the file system that holds the folder, or its deepest existing
// level when the folder is yet to be made.
std::optional<quint64> freeDiskSpace(const QString& folder);

struct ScreenMode {
    int width = 0;
    int height = 0;
    int depth = 0; // bits per pixel of the root window
};
// The first screen of the X display named by DISPLAY; nothing (and why in *why) without one.
std::optional<ScreenMode> x11ScreenMode(QString* why);
