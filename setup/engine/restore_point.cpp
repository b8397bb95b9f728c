/*
 * Decides whether a run asks for a restore point and gives the install log line that reports it;
 * no restore point is ever made. Three sources settle the decision in order: the description, then
 * /SRN or the builder's key, then /SRY.
 */
#include "setup/engine/restore_point.h"

#include "platform/registry_store.h"
#include "setup/engine/description_source.h"
#include "setup/engine/install_session.h"

namespace {

// An unreadable machine hive counts as one without the builder's key, as when the description
// was chosen.
bool builderInstalled(const RegistryStore& registry) {
    // A RegistryError while reading counts as the key being absent, so it cannot turn the restore
    // point off.
    try {
        return registry.keyExists(RegistryRoot::LocalMachine, kBuilderKey);
    } catch (const RegistryError&) {
        return false;
    }
}

} // namespace

bool restorePointWanted(const InstallSession& session) {
    const Switches& switches = session.mode.switches;
    bool wanted = !session.description.misc.noSystemRestore;
    // With /SRN set, the short-circuit means the registry is not read at all.
    if (switches.has(u"/SRN") || builderInstalled(session.registry()))
        wanted = false;
    // /SRY is checked last, so it wins over both /SRN and the builder's key.
    if (switches.has(u"/SRY"))
        wanted = true;
    return wanted;
}

std::optional<QString> restorePointLine(const InstallSession& session) {
    if (!restorePointWanted(session))
        return std::nullopt;
    return QStringLiteral("Create Restore Point: ") + session.description.program.name +
           session.description.program.displayVersion() +
           QStringLiteral(" Install - not available: this system keeps no restore points");
}
