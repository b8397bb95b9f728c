#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// An account of this machine.
struct Account {
    QString name;
    unsigned uid = 0;
    unsigned gid = 0;
    QString home;
};

// The user who started an elevated process through sudo (SUDO_USER) or pkexec (PKEXEC_UID):
// the person at the desktop, whose home and folders per-user things belong in. Nothing for a
// process that is not running as root, for root itself, and for a name or number that is not an
// account of this machine.
std::optional<Account> loggedOnUser(const QProcessEnvironment& environment);

// The account of a name or number, from the system's user database.
std::optional<Account> accountByName(const QString& name);
std::optional<Account> accountById(unsigned uid);

// `environment` as `user` would have it: her HOME, USER and LOGNAME, and without the XDG base
// and runtime variables, which name the folders of whoever started the process.
QProcessEnvironment environmentOf(const Account& user, QProcessEnvironment environment);
