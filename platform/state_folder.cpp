/*
 * Chooses a user's state folder: other users first through xdgBaseFolder with XDG_STATE_HOME, then
 * every user through the account home from accountById.
 */
#include "platform/state_folder.h"

#include "platform/logged_on_user.h"
#include "platform/system_root.h"
#include "platform/user_folders.h"

#include <QDir>

#include <unistd.h>

namespace {

const QString kUnderHome = QStringLiteral(".local/state");

} // namespace

QString stateFolder(unsigned uid, const QProcessEnvironment& environment) {
    if (uid != 0) {
        const QString folder =
            xdgBaseFolder(environment, QStringLiteral("XDG_STATE_HOME"), kUnderHome);
        if (!folder.isEmpty())
            return folder;
    }
    const std::optional<Account> account = accountById(uid);
    // A home that is not absolute gives an empty result rather than a relative folder.
    if (!account || !account->home.startsWith(QLatin1Char('/')))
        return {};
    // Root's home is placed under the system root prefix; other homes are used as they stand.
    const QString home = uid == 0 ? underSystemRoot(account->home) : account->home;
    return QDir::cleanPath(home + QLatin1Char('/') + kUnderHome);
}

QString stateFolder(const QProcessEnvironment& environment) {
    // Uses the effective uid.
    return stateFolder(::geteuid(), environment);
}
