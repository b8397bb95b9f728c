/*
 * Answers who runs the program and whether that account may administer the machine. Both answers
 * look up the effective user through accountById. isAdministrator then compares the account's full
 * group list with the ids of a fixed set of group names.
 */
#include "platform/identity.h"

#include "platform/logged_on_user.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::vector<gid_t> groupsOf(const Account& account) {
    const QByteArray name = account.name.toLocal8Bit();
    int count = 32;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // getgrouplist returns -1 when the array is too short and sets count to the number needed.
    // Growing to the larger of that and twice the size ends the loop: with 32 slots and 40 groups,
    // the array becomes 64.
    while (getgrouplist(name.constData(), gid_t(account.gid), groups.data(), &count) < 0) {
        // count now holds the number needed.
        groups.resize(std::max(size_t(count), groups.size() * 2));
        count = int(groups.size());
    }
    // Trims to the number of entries getgrouplist actually filled.
    groups.resize(size_t(count));
    return groups;
}

std::optional<gid_t> groupId(const char* name) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    int error = 0;
    // A group with many members needs a larger buffer.
    while ((error = getgrnam_r(name, &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    // A group that does not exist gives no error and a null result, so it is skipped rather than
    // treated as a failure.
    if (error != 0 || !found) {
        return std::nullopt;
    }
    return found->gr_gid;
}

} // namespace

QString currentUserName() {
    if (const auto account = accountById(::geteuid())) {
        return account->name;
    }
    // Accounts from a directory service may not resolve while it is unreachable.
    return qEnvironmentVariable("USER");
}

bool isAdministrator() {
    // Root needs no group lookup.
    if (geteuid() == 0) {
        return true;
    }
    const auto account = accountById(::geteuid());
    // Without an account entry there is no group list, so the answer is no.
    if (!account) {
        return false;
    }
    const std::vector<gid_t> groups = groupsOf(*account);
    for (const char* name : {"sudo", "wheel", "admin"}) {
        const auto id = groupId(name);
        if (id && std::find(groups.begin(), groups.end(), *id) != groups.end()) {
            return true;
        }
    }
    return false;
}
