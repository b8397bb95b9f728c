/*
 * Checks whether the machine and the user meet the setup description's prerequisites, and stops
 * the run with an InstallerStop when one is not met. checkRequirements first stores the system
 * record in session.system.os and logs it, because the version, exclusion and administrator checks
 * all read it. The checks then run in a fixed order, and the first throw ends the rest. Sizes are
 * compared in bytes with steps of 1024 and speeds in MHz with steps of 1000. Failure texts print
 * what the machine has, rounded down, in the unit that was asked for. A fact the host cannot
 * report is logged and its check skipped; checkDiskSpace runs on its own once a folder is chosen.
 */
#include "setup/engine/requirement_checks.h"

#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/language.h"

#include <cmath>

namespace {

// Rows of the language text that session.text returns for the failure messages.
constexpr int kNotCompatibleRow = 53;
constexpr int kNotAdministratorRow = 64;
constexpr int kMustHaveRow = 66;
// The highest Windows major.minor that checkVersion accepts without noLimitOs or /BYPASSCHECKS.
constexpr int kLastKnownMajor = 6;
constexpr int kLastKnownMinor = 9;

// Any unit other than K, M or G, including B or none, counts as plain units. With step 1024, 'M'
// gives 1,048,576.
double unitFactor(QChar unit, double step) {
    switch (unit.toUpper().unicode()) {
    case 'K':
        return step;
    case 'M':
        return step * step;
    case 'G':
        return step * step * step;
    default:
        return 1;
    }
}

// Sizes count in steps of 1024.
double bytesOf(const HardwareAmount& amount) {
    return amount.number.toDouble() * unitFactor(amount.unit, 1024);
}

// Whole units, rounded down: a machine never seems to have more than it has.
QString inUnit(double value, double factor) {
    // 3,900,000,000 bytes in G (1,073,741,824) is 3.63, printed as "3".
    return QString::number(std::floor(value / factor), 'f', 0);
}

// Speeds count in steps of 1000 from MHz: "M" or "G".
double megahertzOf(const HardwareAmount& amount) {
    // Any unit but G is taken as MHz already.
    return amount.number.toDouble() * (amount.unit.toUpper() == QLatin1Char('G') ? 1000 : 1);
}

// For G the MHz are cut to tenths: 2450 gives floor(24.5) = 24, then 2.4, shown as "2.4G". Any
// other unit shows whole MHz, as "2450M".
QString speedText(double megahertz, QChar unit) {
    if (unit.toUpper() == QLatin1Char('G'))
        return QString::number(std::floor(megahertz / 100) / 10, 'g', 6) + unit;
    return QString::number(std::floor(megahertz), 'f', 0) + unit;
}

void checkVersion(InstallSession& session, const OsRecord& os) {
    if (!os.isWindows()) // the limits are those of Windows versions; any Linux kernel will do
        return;
    // Majors below 4 are always refused, even with noLimitOs or /BYPASSCHECKS.
    if (os.major < 4)
        throw InstallerStop(ExitCode::SystemNotSupported, session.text(kNotCompatibleRow));
    // A newer version such as 6.10 or 7.0 is refused unless noLimitOs or /BYPASSCHECKS allows it;
    // 6.9 itself passes.
    const bool beyond =
        os.major > kLastKnownMajor || (os.major == kLastKnownMajor && os.minor > kLastKnownMinor);
    if (beyond && !session.description.prerequisites.noLimitOs &&
        !session.mode.switches.has(u"/BYPASSCHECKS")) {
        // The title goes to session.message before the throw; the other stops in this file leave
        // it unchanged.
        session.message.title = QStringLiteral("Error");
        throw InstallerStop(ExitCode::SystemNotSupported,
                            QStringLiteral("Your Operating System is not supported by this "
                                           "installer version. Please check with the provider "
                                           "of this program for an update."));
    }
}

// No file-system redirection to test: a Linux process sees one file system.
void checkExcludedSystems(InstallSession& session, const OsRecord& os) {
    // IA64 is refused before the bypass switch is read, so /BYPASSCHECKS cannot let it through.
    if (os.architecture.compare(QLatin1String("IA64"), Qt::CaseInsensitive) == 0)
        throw InstallerStop(ExitCode::SystemNotSupported, session.text(kNotCompatibleRow));
    if (session.mode.switches.has(u"/BYPASSCHECKS"))
        return;
    // A copy, so adding ALL32BIT for a 64-bit install leaves the description unchanged.
    QStringList codes = session.description.prerequisites.noInstallOs;
    if (session.description.program.installAs64Bit)
        codes << QStringLiteral("ALL32BIT");
    // The first code that matches is logged and stops the run; later codes are not tried.
    for (const QString& code : std::as_const(codes)) {
        if (matchesOsCode(os, code)) {
            session.system.log << QStringLiteral("Excluded system: ") + code;
            throw InstallerStop(ExitCode::SystemNotSupported, session.text(kNotCompatibleRow));
        }
    }
}

void checkAdministrator(InstallSession& session, const UserFacts& user) {
    const Prerequisites& prerequisites = session.description.prerequisites;
    // The two settings conflict, so the description itself is rejected before any rights are
    // decided.
    if (prerequisites.bypassAdminCheck && prerequisites.allowNonAdmin == 1) {
        throw InstallerStop(
            ExitCode::DescriptionInvalid,
            QStringLiteral("OSTRELSET.DAT ERROR: You cannot use the BYPASSADMINCHECK:1 setting "
                           "if you also use the ALLOWNONADMIN:1 setting.  If you want to allow "
                           "a non-admin to install, just use the ALLOWNONADMIN:1 setting and "
                           "remove the BYPASSADMINCHECK:1 setting."));
    }
    // The decision is stored even when the check below is off, because the log lines here and
    // modifyUserRights read session.system.admin.
    session.system.admin = decideAdminState(session.system.os, user, prerequisites);
    session.system.log << QStringLiteral("Install mode: ") + session.system.admin.logName();
    if (session.system.admin.actingFor) {
        session.system.log << QStringLiteral("Logged-on user: ") +
                                  session.system.admin.actingFor->name;
    }
    // Any one of bypassAdminCheck, the /BYPASSADMINCHECK switch or allowNonAdmin 1 turns the check
    // off.
    const bool checked = !prerequisites.bypassAdminCheck &&
                         !session.mode.switches.has(u"/BYPASSADMINCHECK") &&
                         prerequisites.allowNonAdmin != 1;
    if (checked && !session.system.admin.administrator)
        throw InstallerStop(ExitCode::AdministratorRequired, session.text(kNotAdministratorRow));
}

void checkMemory(InstallSession& session) {
    const auto& required = session.description.prerequisites.memory;
    if (!required)
        return;
    const std::optional<quint64> memory = session.host().memory();
    // A memory size the host cannot report skips the check instead of failing it.
    if (!memory) {
        session.system.log << QStringLiteral("Memory check skipped: the size of the memory is "
                                             "unknown.");
        return;
    }
    if (double(*memory) >= bytesOf(*required))
        return;
    // needed repeats the description's own number; has is the machine's memory rounded down in the
    // same unit.
    const QString needed = sizeText(required->number, required->unit);
    const QString has =
        sizeText(inUnit(double(*memory), unitFactor(required->unit, 1024)), required->unit);
    throw InstallerStop(ExitCode::NotEnoughMemory,
                        QStringLiteral("Error: To install this program, your computer must have ") +
                            needed + QStringLiteral(" of memory (RAM). Your computer only has ") +
                            has + QStringLiteral(" of memory."),
                        QStringLiteral("Not enough memory (RAM). Your computer must have ") +
                            needed + QStringLiteral(" RAM (memory)."));
}

void checkProcessors(InstallSession& session) {
    const Prerequisites& prerequisites = session.description.prerequisites;
    // Without a speed or a positive count, nothing is asked of the host.
    if (!prerequisites.cpuSpeed && prerequisites.cpuCount <= 0)
        return;
    const ProcessorFacts processors = session.host().processors();
    if (const auto& speed = prerequisites.cpuSpeed) {
        // A total of 0 or less means the speed is unknown, so only the count check remains.
        if (processors.totalMhz <= 0) {
            session.system.log << QStringLiteral("Processor speed check skipped: the speed is "
                                                 "unknown.");
        } else if (processors.totalMhz < megahertzOf(*speed)) {
            throw InstallerStop(
                ExitCode::ProcessorTooSlow,
                QStringLiteral("Error: To install this program, your computer's CPU speed (total "
                               "of all processors/cores) must be at least ") +
                    speed->number + speed->unit +
                    QStringLiteral(". Your computer's CPU speed is ") +
                    speedText(processors.totalMhz, speed->unit) + QLatin1Char('.'));
        }
    }
    // A host count of 0 fails any positive requirement.
    if (prerequisites.cpuCount > 0 && processors.count < prerequisites.cpuCount) {
        throw InstallerStop(ExitCode::ProcessorTooSlow,
                            QStringLiteral("Error: To install this program, you must have at "
                                           "least %1 CPU cores/processors. You only have %2.")
                                .arg(prerequisites.cpuCount)
                                .arg(processors.count));
    }
}

void checkDisplay(InstallSession& session) {
    const Prerequisites& prerequisites = session.description.prerequisites;
    if (!prerequisites.videoResolution && prerequisites.videoBits <= 0)
        return;
    const DisplayFacts display = session.host().display();
    // With no display mode, both display checks are skipped and display.missing gives the reason
    // in the log.
    if (!display.mode) {
        session.system.log << QStringLiteral("Display checks skipped: ") + display.missing;
        return;
    }
    if (const auto& wanted = prerequisites.videoResolution) {
        // Each side must reach its own minimum: 1920x1080 fails a 1280x1200 requirement on its
        // height.
        if (display.mode->width < wanted->width || display.mode->height < wanted->height) {
            throw InstallerStop(
                ExitCode::DisplayTooSmall,
                QStringLiteral("Error: To install this program, your computer must have a "
                               "display resolution of at least %1x%2. Your computer's display "
                               "resolution is %3x%4.")
                    .arg(wanted->width)
                    .arg(wanted->height)
                    .arg(display.mode->width)
                    .arg(display.mode->height));
        }
    }
    // Colour depth is checked only after the resolution passes, so a machine short on both is told
    // about the resolution.
    if (prerequisites.videoBits > 0 && display.mode->depth < prerequisites.videoBits) {
        throw InstallerStop(ExitCode::ColourDepthTooLow,
                            QStringLiteral("Error: To install this program, your computer must "
                                           "have a display resolution with at least %1 bits. "
                                           "Your computer's display resolution only has %2 bits.")
                                .arg(prerequisites.videoBits)
                                .arg(display.mode->depth));
    }
}

} // namespace

// B or no unit prints the number with "B" alone; any other unit is printed in upper case, so "512"
// with 'm' gives "512MB".
QString sizeText(const QString& number, QChar unit) {
    const QChar upper = unit.toUpper();
    return upper == QLatin1Char('B') || upper.isNull() ? number + QLatin1Char('B')
                                                       : number + upper + QLatin1Char('B');
}

void checkRequirements(InstallSession& session) {
    // /TESTXP64 replaces the host's record with a fixed test record for every later check.
    const bool testXp64 = session.mode.switches.has(u"/TESTXP64");
    session.system.os = testXp64 ? testXp64Record() : session.host().os();
    session.system.log << osLogLine(session.system.os);
    checkVersion(session, session.system.os);
    checkExcludedSystems(session, session.system.os);
    // The administrator check follows the system checks because decideAdminState reads
    // session.system.os.
    checkAdministrator(session, session.host().user());
    checkMemory(session);
    checkProcessors(session);
    checkDisplay(session);
}

// Uses the same byte comparison as checkMemory, on the free space the host reports for the file
// system of folder.
bool checkDiskSpace(InstallSession& session, const QString& folder) {
    const auto& required = session.description.prerequisites.diskSpace;
    if (!required)
        return true;
    const std::optional<quint64> free = session.host().freeSpace(folder);
    // Unknown free space lets the install go on.
    if (!free) {
        session.system.log << QStringLiteral("Disk space check skipped: the free space of %1 is "
                                             "unknown.")
                                  .arg(folder);
        return true;
    }
    if (double(*free) >= bytesOf(*required))
        return true;
    const QString needed = sizeText(required->number, required->unit);
    const QString has =
        sizeText(inUnit(double(*free), unitFactor(required->unit, 1024)), required->unit);
    // Only the English base gets the full sentence; other languages use their row text and the
    // amount needed.
    const QString message =
        session.language.base == kEnglishBase
            ? QStringLiteral("Error: The drive you selected does not have enough disk space to "
                             "install this program. This program requires ") +
                  needed + QStringLiteral(" of space.  The drive you selected has ") + has +
                  QStringLiteral(" of space. Please select a different drive.")
            : session.text(kMustHaveRow) + QLatin1Char(' ') + needed +
                  QStringLiteral(" HD disk space.");
    const QString silent = QStringLiteral("Not enough disk space to install. ") + needed +
                           QStringLiteral(" of space is required, but your default drive only "
                                          "has ") +
                           has + QStringLiteral(" of space.");
    // A run that is not Normal cannot offer another folder, so it stops and carries both texts.
    if (session.mode.ui != UiMode::Normal)
        throw InstallerStop(ExitCode::NotEnoughDiskSpace, message, silent);
    // A normal run shows the message and returns false so the caller can go back to the folder
    // choice.
    session.tell(message);
    return false;
}
