#pragma once

#include <QString>

class RegistryStore;

// The machine's user rights, our stand-in for the local security policy: in the machine hive of
// the registry store, the key "SECURITY\Policy\Rights\<right>" holds one value per account that
// has the right (named after the account, with empty data). Linux itself neither grants nor
// checks these rights; the policy keeps them for whoever asks, and the uninstaller takes back
// what an install changed. Changes need write access to the machine hive (root).
class RightsPolicy {
public:
    explicit RightsPolicy(RegistryStore& store) : store_(store) {}

    bool holds(const QString& account, const QString& right) const;
    // False when the account already had the right (grant) or did not have it (revoke): nothing
    // changed. Throws RegistryError when the machine hive cannot be read or written.
    bool grant(const QString& account, const QString& right);
    bool revoke(const QString& account, const QString& right);

private:
    RegistryStore& store_;
};
