#pragma once

#include <QString>

// The operating system a run installs on. On Linux it is the kernel's version and the machine's
// architecture; the Windows families exist so that the rules made for them (version limits,
// excluded systems) can be given a record and tried.
enum class OsFamily { Windows9x, WindowsNt, Linux };
enum class ProductType { Workstation, Server };

struct OsRecord {
    OsFamily family = OsFamily::Linux;
    int major = 0;
    int minor = 0;
    int build = 0;
    QString servicePack; // as the system words it: "Service Pack 2", " A", or empty
    int servicePackMajor = 0;
    int servicePackMinor = 0;
    ProductType productType = ProductType::Workstation;
    bool is64Bit = false;  // the process runs on a 64-bit system
    QString architecture;  // "x86_64", "AMD64", "IA64", ...
    QString distribution;  // Linux: the os-release name
    QString kernelRelease; // Linux: uname's release text

    bool isWindows() const { return family != OsFamily::Linux; }
};

// The record "/TESTXP64" asks for: Windows XP 64-bit (5.1, service pack 2, x64).
OsRecord testXp64Record();

// "Windows 7", "Windows 98 SE", "Debian GNU/Linux 12 (bookworm)", ...
QString osDisplayName(const OsRecord& os);
// " SP2", " SP6a", " RTM" without a service pack, "Unknown SP Level" for any other wording.
QString servicePackLabel(const OsRecord& os);
// The line of the install log that names the system.
QString osLogLine(const OsRecord& os);

// Whether a code of a NOINSTALLOS list ("XP", "98SE", "XPSP2", "ALL64BIT", ...) names this
// system. A code may end in "SP" + number: then the service pack must be that one too. Windows
// codes never name a Linux system; ALL64BIT and ALL32BIT go by the architecture everywhere.
bool matchesOsCode(const OsRecord& os, const QString& code);
