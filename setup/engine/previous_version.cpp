/*
 * Finds an earlier install of the program through its uninstall entry in the registry and keeps it
 * in the session, which makes the run an upgrade. findPreviousVersion tries each target in each
 * hive. installedAt reads the entry's UninstallString, and uninstallCommand splits it into the
 * uninstaller and the uninstall information file. A candidate counts only when the program folder
 * and the information file both exist on disk. isUpgrade reads the session.previousVersion that
 * resolveUpgrade stores.
 */
#include "setup/engine/previous_version.h"

#include "setup/engine/admin_state.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/upgrade_processing.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// The row of session.text shown when an upgrade-only run finds no earlier version.
constexpr int kNothingToUpgradeRow = 52;

// The uninstaller and the information file its UninstallString names; none when it names no
// absolute uninstaller or no file of the "OSTRELUN" kind.
std::optional<std::pair<QString, QString>> uninstallCommand(const QString& text) {
    // splitCommand honours double quotes, so a path with blanks stays one part. At least the
    // uninstaller and one argument are needed. For example "/opt/App/uninst /opt/App/ostrelun.dat"
    // gives that pair.
    const QStringList parts = QProcess::splitCommand(text);
    if (parts.size() < 2 || !QDir::isAbsolutePath(parts[0]))
        return std::nullopt;
    // The first absolute argument whose file name, not its folder, holds OSTRELUN is taken, and
    // later arguments are ignored.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QFileInfo file(parts[i]);
        if (file.isAbsolute() &&
            file.fileName().contains(QLatin1String("OSTRELUN"), Qt::CaseInsensitive))
            return std::pair{parts[0], parts[i]};
    }
    return std::nullopt;
}

std::optional<PreviousVersion> installedAt(const RegistryStore& registry, RegistryRoot root,
                                           const UpgradeSource& target) {
    const std::optional<RegistryValue> command =
        registry.value(root, uninstallEntryKey(target.product), QStringLiteral("UninstallString"));
    // A missing value, or a value that is not a string, counts as no entry.
    if (!command || command->type != RegistryValue::Type::String)
        return std::nullopt;
    const auto parts = uninstallCommand(command->text);
    if (!parts)
        return std::nullopt;
    const QFileInfo uninstaller(parts->first);
    const QString folder = QDir::cleanPath(uninstaller.absolutePath());
    // The entry alone is not enough: its folder and its information file must still exist.
    if (!QFileInfo(folder).isDir() || !QFileInfo(parts->second).isFile())
        return std::nullopt;
    return PreviousVersion{target.product,         root,          folder,
                           uninstaller.fileName(), parts->second, target.runProgram};
}

} // namespace

std::optional<PreviousVersion> findPreviousVersion(const RegistryStore& registry,
                                                   const QList<UpgradeSource>& targets,
                                                   bool machineInstall) {
    // The user's hive is always searched. A machine install puts the machine hive in front of it,
    // so that hive is searched first.
    QList<RegistryRoot> roots{RegistryRoot::CurrentUser};
    if (machineInstall)
        roots.prepend(RegistryRoot::LocalMachine);
    // Target order comes before hive order: the first target found in either hive wins over any
    // later target.
    for (const UpgradeSource& target : targets) {
        for (const RegistryRoot root : std::as_const(roots)) {
            // A RegistryError only skips this hive, so the other hive and later targets are still
            // tried.
            try {
                if (std::optional<PreviousVersion> found = installedAt(registry, root, target))
                    return found;
            } catch (const RegistryError&) {
                // A hive that cannot be read holds no entry that could be used.
            }
        }
    }
    return std::nullopt;
}

std::optional<PreviousVersion> findPreviousVersion(const InstallSession& session) {
    const ProgramInfo& program = session.description.program;
    QList<UpgradeSource> targets = program.upgradeThis;
    // A patch searches its PATCHTHIS products instead of UPGRADETHIS, with no upgrade program.
    if (program.type == InstallType::Patch) {
        targets.clear();
        for (const QString& product : program.patchThis)
            targets.append({product, {}});
    }
    return findPreviousVersion(session.registry(), targets,
                               session.system.admin.mode == InstallMode::Administrator);
}

void resolveUpgrade(InstallSession& session) {
    // For other install types, session.previousVersion is left untouched.
    if (!mayUpgrade(session))
        return;
    session.previousVersion = findPreviousVersion(session);
    // The /UO switch makes an APPWITHUPGRADE run behave as upgrade-only.
    const bool upgradeOnly = session.description.program.type == InstallType::UpgradeOnly ||
                             session.mode.switches.has(u"/UO");
    if (!session.previousVersion && upgradeOnly) {
        // An upgrade killed after the old version went finds none now: its data still comes back.
        InstallLog unopened(session.clock());
        recoverInterruptedUpgrade(session, unopened);
        throw InstallerStop(ExitCode::NoPreviousVersion, session.text(kNothingToUpgradeRow));
    }
}

bool mayUpgrade(const InstallSession& session) {
    const InstallType type = session.description.program.type;
    return type == InstallType::AppWithUpgrade || type == InstallType::UpgradeOnly;
}

bool isUpgrade(const InstallSession& session) {
    // Both conditions are required, so a found version makes no upgrade for an install type that
    // may not upgrade.
    return session.previousVersion.has_value() && mayUpgrade(session);
}
