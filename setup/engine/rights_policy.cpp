/*
 * Reads and changes user rights as values under one registry key per right in the machine hive.
 * grant checks holds first, and revoke reports what the delete did, so each one says whether
 * anything changed.
 */
#include "setup/engine/rights_policy.h"

#include "platform/registry_store.h"

namespace {

QString rightKey(const QString& right) {
    return QStringLiteral("SECURITY\\Policy\\Rights\\") + right;
}

} // namespace

bool RightsPolicy::holds(const QString& account, const QString& right) const {
    return store_.value(RegistryRoot::LocalMachine, rightKey(right), account).has_value();
}

bool RightsPolicy::grant(const QString& account, const QString& right) {
    if (holds(account, right))
        return false;
    store_.setValue(RegistryRoot::LocalMachine, rightKey(right), account,
                    RegistryValue::string(QString()));
    return true;
}

bool RightsPolicy::revoke(const QString& account, const QString& right) {
    const bool removed = store_.deleteValue(RegistryRoot::LocalMachine, rightKey(right), account);
    // The right's key is deleted once its last account value is gone, so a right that no account
    // holds leaves no empty key behind.
    if (removed && store_.valueNames(RegistryRoot::LocalMachine, rightKey(right)).isEmpty())
        store_.deleteKey(RegistryRoot::LocalMachine, rightKey(right));
    return removed;
}
