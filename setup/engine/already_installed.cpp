#include "setup/engine/already_installed.h"

#include "setup/engine/diagnostics.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/uninstall_entry.h"

namespace {

constexpr RegistryRoot kRoots[] = {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine};

// A hive this user may not change (the machine hive of a user install) keeps its entry; the
// install proceeds as "/CLEAR" asks. A hive without the entry is left alone: a user may not even
// make the machine hive's folder.
void deleteEntries(RegistryStore& registry, const QString& key) {
    for (const RegistryRoot root : kRoots) {
        try {
            if (registry.keyExists(root, key))
                registry.deleteKey(root, key);
        } catch (const Error& error) {
            qCWarning(setupEngine).noquote() << error.className() << ": " << error.what();
        }
    }
}

} // namespace

void checkAlreadyInstalled(InstallSession& session) {
    if (session.description.program.type == InstallType::Patch)
        return;
    const QString key = uninstallEntryKey(session.product.text());
    if (session.mode.switches.has(u"/CLEAR")) {
        deleteEntries(session.registry(), key);
        return;
    }
    if (ownUninstallEntryExists(session)) {
        throw InstallerStop(
            ExitCode::AlreadyInstalled,
            QStringLiteral("This program appears to already have been installed on your "
                           "computer.  You must first uninstall the program before you can "
                           "re-install it."),
            QStringLiteral("This appears to already have been installed on your computer."));
    }
}

bool ownUninstallEntryExists(const InstallSession& session) {
    const QString key = uninstallEntryKey(session.product.text());
    for (const RegistryRoot root : kRoots) {
        try {
            if (session.registry().keyExists(root, key))
                return true;
        } catch (const RegistryError& error) {
            qCWarning(setupEngine).noquote() << error.className() << ": " << error.what();
        }
    }
    return false;
}
