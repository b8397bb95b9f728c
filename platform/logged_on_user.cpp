/*
 * Reads the system user database with the reentrant getpwnam_r and getpwuid_r, both through one
 * helper that grows its buffer. It also works out which real account stands behind a root process
 * started through sudo or pkexec. environmentOf then rewrites an environment so per-user paths
 * point at that account.
 */
#include "platform/logged_on_user.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

template <typename Lookup> std::optional<Account> lookUp(Lookup lookup) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // ERANGE means the entry did not fit. The buffer doubles from 16384 until it does.
    while ((error = lookup(&entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    // Any other error, or no matching entry (a zero result with a null pointer), gives nothing.
    if (error != 0 || !found)
        return std::nullopt;
    return Account{QString::fromLocal8Bit(found->pw_name), found->pw_uid, found->pw_gid,
                   QString::fromLocal8Bit(found->pw_dir)};
}

} // namespace

std::optional<Account> accountByName(const QString& name) {
    const QByteArray encoded = name.toLocal8Bit();
    return lookUp([&encoded](passwd* entry, char* buffer, size_t size, passwd** found) {
        return getpwnam_r(encoded.constData(), entry, buffer, size, found);
    });
}

std::optional<Account> accountById(unsigned uid) {
    return lookUp([uid](passwd* entry, char* buffer, size_t size, passwd** found) {
        return getpwuid_r(uid_t(uid), entry, buffer, size, found);
    });
}

std::optional<Account> loggedOnUser(const QProcessEnvironment& environment) {
    if (::geteuid() != 0)
        return std::nullopt;
    std::optional<Account> account;
    const QString sudoUser = environment.value(QStringLiteral("SUDO_USER"));
    // SUDO_USER takes precedence. PKEXEC_UID is read only when SUDO_USER is empty, not when the
    // SUDO_USER name fails to resolve.
    if (!sudoUser.isEmpty()) {
        account = accountByName(sudoUser);
    } else {
        bool ok = false;
        // An empty or non-numeric value makes ok false, and no lookup is made.
        const unsigned uid = environment.value(QStringLiteral("PKEXEC_UID")).toUInt(&ok);
        if (ok)
            account = accountById(uid);
    }
    // Root starting the program through sudo or pkexec resolves to uid 0, which is not a separate
    // desktop user.
    if (account && account->uid == 0)
        return std::nullopt;
    return account;
}

// The environment is taken by value, so the caller's copy is unchanged and the modified one is
// returned.
QProcessEnvironment environmentOf(const Account& user, QProcessEnvironment environment) {
    environment.insert(QStringLiteral("HOME"), user.home);
    environment.insert(QStringLiteral("USER"), user.name);
    environment.insert(QStringLiteral("LOGNAME"), user.name);
    // With these gone, the XDG folders fall back to their defaults below the new HOME instead of
    // naming the starter's folders.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}
