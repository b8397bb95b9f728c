/*
 * Names operating-system records and matches them against exclusion codes. Small predicates test
 * family and version, and the Windows 95 and 98 sub-releases are told apart by letters in the
 * service-pack text. osDisplayName and servicePackLabel build the log line. matchesOsCode checks
 * one code, splitting off an optional service-pack level before trying the system.
 */
#include "setup/engine/os_record.h"

#include <QRegularExpression>

namespace {

bool is(const OsRecord& os, int major, int minor) {
    return os.major == major && os.minor == minor;
}

// Vista and Server 2008 share 6.0, as do the 6.1 and 6.2 pairs, so these also compare the product
// type.
bool nt(const OsRecord& os, int major, int minor, ProductType type) {
    return os.family == OsFamily::WindowsNt && is(os, major, minor) && os.productType == type;
}

bool windows95(const OsRecord& os) {
    return os.family == OsFamily::Windows9x && is(os, 4, 0);
}

// 95 B and C show " B" or " C" in the service-pack text; "95A" is every 95 with neither.
bool windows95BC(const OsRecord& os) {
    return windows95(os) && (os.servicePack.contains(QLatin1String(" B")) ||
                             os.servicePack.contains(QLatin1String(" C")));
}

bool windows98(const OsRecord& os) {
    return os.family == OsFamily::Windows9x && is(os, 4, 10);
}

bool windows98SE(const OsRecord& os) {
    return windows98(os) && os.servicePack.contains(QLatin1String(" A"));
}

// The code without a service-pack level.
bool matchesSystem(const OsRecord& os, const QString& code) {
    using W = ProductType;
    // These two come before the Windows test, so they alone can name a Linux record.
    if (code == QLatin1String("ALL64BIT"))
        return os.is64Bit;
    if (code == QLatin1String("ALL32BIT"))
        return !os.is64Bit;
    if (!os.isWindows())
        return false;
    if (code == QLatin1String("9XME"))
        return os.family == OsFamily::Windows9x;
    if (code == QLatin1String("95"))
        return windows95(os);
    if (code == QLatin1String("95A"))
        return windows95(os) && !windows95BC(os);
    if (code == QLatin1String("95BC"))
        return windows95BC(os);
    if (code == QLatin1String("98"))
        return windows98(os);
    if (code == QLatin1String("98ORIG"))
        return windows98(os) && !windows98SE(os);
    if (code == QLatin1String("98SE"))
        return windows98SE(os);
    if (code == QLatin1String("ME"))
        return os.family == OsFamily::Windows9x && is(os, 4, 90);
    // NT4 matches any minor version of NT 4.
    if (code == QLatin1String("NT4"))
        return os.family == OsFamily::WindowsNt && os.major == 4;
    if (code == QLatin1String("2000"))
        return os.family == OsFamily::WindowsNt && is(os, 5, 0);
    if (code == QLatin1String("XP"))
        return os.family == OsFamily::WindowsNt && is(os, 5, 1);
    // The original XP is the one with service-pack major 0.
    if (code == QLatin1String("XPORIG"))
        return os.family == OsFamily::WindowsNt && is(os, 5, 1) && os.servicePackMajor == 0;
    if (code == QLatin1String("2003"))
        return os.family == OsFamily::WindowsNt && is(os, 5, 2);
    if (code == QLatin1String("VISTA"))
        return nt(os, 6, 0, W::Workstation);
    if (code == QLatin1String("2008"))
        return nt(os, 6, 0, W::Server);
    if (code == QLatin1String("7"))
        return nt(os, 6, 1, W::Workstation);
    if (code == QLatin1String("2008R2"))
        return nt(os, 6, 1, W::Server);
    if (code == QLatin1String("8"))
        return nt(os, 6, 2, W::Workstation);
    if (code == QLatin1String("2012"))
        return nt(os, 6, 2, W::Server);
    // An unknown code names no system.
    return false;
}

} // namespace

// A fixed record; no field is read from the running system.
OsRecord testXp64Record() {
    OsRecord os;
    os.family = OsFamily::WindowsNt;
    os.major = 5;
    os.minor = 1;
    os.build = 2600;
    os.servicePack = QStringLiteral("Service Pack 2");
    os.servicePackMajor = 2;
    os.is64Bit = true;
    os.architecture = QStringLiteral("AMD64");
    return os;
}

QString osDisplayName(const OsRecord& os) {
    // Linux records show the os-release name, or "Linux" when it is empty.
    if (!os.isWindows())
        return os.distribution.isEmpty() ? QStringLiteral("Linux") : os.distribution;
    const bool server = os.productType == ProductType::Server;
    if (os.family == OsFamily::Windows9x) {
        if (windows95(os)) {
            if (os.servicePack.contains(QLatin1String(" B")))
                return QStringLiteral("Windows 95 B");
            if (os.servicePack.contains(QLatin1String(" C")))
                return QStringLiteral("Windows 95 C");
            return QStringLiteral("Windows 95 A");
        }
        if (windows98(os))
            return windows98SE(os) ? QStringLiteral("Windows 98 SE") : QStringLiteral("Windows 98");
        // A 9x record of no listed version falls through to the generic name below, so 4.3 gives
        // "Windows 4.3".
        if (is(os, 4, 90))
            return QStringLiteral("Windows ME");
    } else if (is(os, 3, 51)) {
        return QStringLiteral("Windows NT 3.51");
    } else if (os.major == 4) {
        return QStringLiteral("Windows NT 4.0");
    } else if (is(os, 5, 0)) {
        return QStringLiteral("Windows 2000");
    } else if (is(os, 5, 1)) {
        return QStringLiteral("Windows XP");
    } else if (is(os, 5, 2)) {
        return QStringLiteral("Windows Server 2003");
    } else if (is(os, 6, 0)) {
        return server ? QStringLiteral("Windows Server 2008") : QStringLiteral("Windows Vista");
    } else if (is(os, 6, 1)) {
        return server ? QStringLiteral("Windows Server 2008 R2") : QStringLiteral("Windows 7");
    } else if (is(os, 6, 2)) {
        return server ? QStringLiteral("Windows Server 2012") : QStringLiteral("Windows 8");
    }
    return QStringLiteral("Windows %1.%2").arg(os.major).arg(os.minor);
}

QString servicePackLabel(const OsRecord& os) {
    // "service pack 6a" gives " SP6a" thanks to the case-insensitive match; the 98 SE text " A"
    // trims to "A" and gives "Unknown SP Level", which has no leading space.
    const QString text = os.servicePack.trimmed();
    if (text.isEmpty())
        return QStringLiteral(" RTM");
    static const QRegularExpression servicePack(QStringLiteral("^Service Pack (\\d+[a-z]?)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = servicePack.match(text);
    if (match.hasMatch())
        return QStringLiteral(" SP") + match.captured(1);
    return QStringLiteral("Unknown SP Level");
}

QString osLogLine(const OsRecord& os) {
    if (!os.isWindows()) {
        return QStringLiteral("OS: %1 (Linux %2, %3)")
            .arg(osDisplayName(os), os.kernelRelease, os.architecture);
    }
    // The XP test record gives "OS: Windows XP SP2 (5.1.2600, 64-bit)"; the first arg() fills %1
    // and %2, the later ones the remaining places in turn.
    return QStringLiteral("OS: %1%2 (%3.%4.%5%6)")
        .arg(osDisplayName(os), servicePackLabel(os))
        .arg(os.major)
        .arg(os.minor)
        .arg(os.build)
        .arg(os.is64Bit ? QStringLiteral(", 64-bit") : QString());
}

bool matchesOsCode(const OsRecord& os, const QString& code) {
    static const QRegularExpression withLevel(QStringLiteral("^(.+)SP(\\d+)$"));
    // "xpsp2" is trimmed and upper-cased, then split into "XP" and 2; when "XP" names the system,
    // only the service-pack major decides, and the whole code is not tried.
    const QString upper = code.trimmed().toUpper();
    const QRegularExpressionMatch match = withLevel.match(upper);
    if (match.hasMatch() && matchesSystem(os, match.captured(1)))
        return os.servicePackMajor == match.captured(2).toInt();
    // Without a level, or when the part before it names nothing here, the whole code is matched.
    return matchesSystem(os, upper);
}
