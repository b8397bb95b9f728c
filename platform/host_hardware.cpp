/*
 * Reads facts about the host machine from uname, /proc, sysfs, os-release and the X server. Most
 * live readers only fetch raw text and pass it to a matching parser (parseKernelRelease,
 * osReleaseName, memoryTotal, processorFactsFromCpuinfo), so the parsing also works on text given
 * directly. readSmallFile and fieldValues are shared by the /proc-based readers. When the system
 * does not tell, a reader returns an empty optional, a zeroed struct or the name "Linux" instead
 * of failing.
 */
#include "platform/host_hardware.h"

#include "platform/system_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStorageInfo>

#include <sys/utsname.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    // Files under /proc and /sys report no size: read to the end.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of "key : value" lines, in order.
QList<QByteArray> fieldValues(const QByteArray& text, const QByteArray& key) {
    QList<QByteArray> values;
    for (const QByteArray& line : text.split('\n')) {
        // A colon at position 0 or no colon at all (-1) means there is no key. The key is compared
        // after trimming, so a cpuinfo line "cpu MHz\t\t: 2400.000" matches the key "cpu MHz".
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key)
            values.append(line.mid(colon + 1).trimmed());
    }
    return values;
}

} // namespace

KernelRelease parseKernelRelease(const QString& release, const QString& machine) {
    KernelRelease kernel;
    kernel.release = release;
    kernel.machine = machine;
    // Only the leading number is required. "6.1.0-18-amd64" gives 6, 1, 0, and "5.15" gives 5, 15
    // and an empty third capture, which toInt turns into 0. A text with no leading digit leaves
    // all three numbers at 0.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(release);
    if (match.hasMatch()) {
        kernel.major = match.captured(1).toInt();
        kernel.minor = match.captured(2).toInt();
        kernel.patch = match.captured(3).toInt();
    }
    return kernel;
}

KernelRelease kernelRelease() {
    utsname names{};
    // A failed uname gives a default KernelRelease: zero numbers and empty strings.
    if (::uname(&names) != 0)
        return {};
    return parseKernelRelease(QString::fromLocal8Bit(names.release),
                              QString::fromLocal8Bit(names.machine));
}

bool isSixtyFourBitMachine(const QString& machine) {
    // "x86_64", "aarch64" and "ppc64le" contain "64"; "s390x" does not, so it is named on its own.
    // "i686" and "armv7l" are false.
    return machine.contains(QLatin1String("64")) || machine == QLatin1String("s390x");
}

QString osReleaseName(const QByteArray& osRelease) {
    QString name;
    for (const QByteArray& line : osRelease.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        QString value = QString::fromUtf8(line.mid(equals + 1).trimmed());
        // Strips one pair of matching quotes, so NAME="Example OS" gives Example OS. The size
        // check keeps a lone quote character as it is.
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // PRETTY_NAME is returned as soon as it is seen, wherever it stands. NAME is only
        // remembered, and a later NAME overwrites an earlier one.
        if (key == "PRETTY_NAME" && !value.isEmpty())
            return value;
        if (key == "NAME" && !value.isEmpty())
            name = value;
    }
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QString osReleaseName() {
    // An empty or unreadable /etc file falls through to the /usr/lib one. Both paths are passed
    // through underSystemRoot.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const QByteArray text = readSmallFile(underSystemRoot(QString::fromLatin1(path)));
        if (!text.isEmpty())
            return osReleaseName(text);
    }
    return QStringLiteral("Linux");
}

std::optional<quint64> memoryTotal(const QByteArray& meminfo) {
    const QList<QByteArray> values = fieldValues(meminfo, "MemTotal");
    if (values.isEmpty())
        return std::nullopt;
    // simplified collapses the run of spaces, so "16318488 kB" splits into number and unit. An
    // empty value splits into one empty part, which fails toULongLong and gives nothing.
    const QList<QByteArray> parts = values.front().simplified().split(' ');
    bool ok = false;
    const quint64 amount = parts.front().toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The unit is compared case-insensitively: 16318488 kB is 16318488 × 1024 = 16710131712 bytes.
    // A value without a unit, or with any other unit, is taken as bytes.
    const bool kilobytes = parts.size() > 1 && parts[1].toLower() == "kb";
    return kilobytes ? amount * 1024 : amount;
}

std::optional<quint64> physicalMemory() {
    return memoryTotal(readSmallFile(QStringLiteral("/proc/meminfo")));
}

ProcessorFacts processorFactsFromCpuinfo(const QByteArray& cpuinfo) {
    ProcessorFacts facts;
    // One "processor" line per logical processor. A "cpu MHz" value that is not a number adds 0.
    facts.count = int(fieldValues(cpuinfo, "processor").size());
    for (const QByteArray& mhz : fieldValues(cpuinfo, "cpu MHz"))
        facts.totalMhz += mhz.toDouble();
    return facts;
}

ProcessorFacts processorFacts() {
    ProcessorFacts facts =
        processorFactsFromCpuinfo(readSmallFile(QStringLiteral("/proc/cpuinfo")));
    // The online count from sysconf replaces the cpuinfo count; on failure sysconf returns -1, and
    // the cpuinfo count stays.
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0)
        facts.count = int(online);
    double sysfsMhz = 0;
    const QDir cpus(QStringLiteral("/sys/devices/system/cpu"));
    // The glob takes cpu0, cpu12 and so on, but not cpufreq or cpuidle, whose fourth letter is not
    // a digit.
    for (const QString& cpu :
         cpus.entryList({QStringLiteral("cpu[0-9]*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray khz =
            readSmallFile(cpus.filePath(cpu + QStringLiteral("/cpufreq/cpuinfo_max_freq")));
        // The file holds kHz, so 3600000 adds 3600 MHz. A missing file reads as empty and adds 0.
        sysfsMhz += khz.trimmed().toDouble() / 1000.0;
    }
    if (sysfsMhz > 0)
        facts.totalMhz = sysfsMhz;
    return facts;
}

std::optional<quint64> freeDiskSpace(const QString& folder) {
    QString level = QDir::cleanPath(folder);
    // Walks up to the deepest level that exists: for a missing "/home/u/new/app" it tries
    // "/home/u/new", then "/home/u". Stops with nothing once a path is its own parent.
    while (!QFileInfo(level).isDir()) {
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            return std::nullopt;
        level = parent;
    }
    const QStorageInfo storage(level);
    // bytesAvailable is the space an unprivileged user may use. A negative value means the size is
    // unknown.
    if (!storage.isValid() || storage.bytesAvailable() < 0)
        return std::nullopt;
    return quint64(storage.bytesAvailable());
}

std::optional<ScreenMode> x11ScreenMode(QString* why) {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        *why = QStringLiteral("no X display is named (DISPLAY is not set)");
        return std::nullopt;
    }
    // xcb_connect returns a connection object even when it fails, and xcb_connection_has_error
    // reports that. The xcb_disconnect below therefore runs in all three branches.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    std::optional<ScreenMode> mode;
    if (xcb_connection_has_error(connection) != 0) {
        *why = QStringLiteral("the X display %1 cannot be opened")
                   .arg(QString::fromLocal8Bit(display));
    } else if (const xcb_screen_t* screen =
                   xcb_setup_roots_iterator(xcb_get_setup(connection)).data) {
        // Takes the first screen listed in the server setup.
        mode = ScreenMode{screen->width_in_pixels, screen->height_in_pixels, screen->root_depth};
    } else {
        *why =
            QStringLiteral("the X display %1 has no screen").arg(QString::fromLocal8Bit(display));
    }
    xcb_disconnect(connection);
    return mode;
}
