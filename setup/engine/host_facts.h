#pragma once

#include "platform/host_hardware.h"
#include "platform/logged_on_user.h"
#include "setup/engine/os_record.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// Who runs setup.
struct UserFacts {
    QString name;
    // A member of the administrators' groups (sudo, wheel, admin) or root.
    bool administratorsMember = false;
    bool elevated = false; // running as root
    // For an elevated run started by sudo or pkexec from a user's session: that user.
    std::optional<Account> loggedOn;
};

struct DisplayFacts {
    std::optional<ScreenMode> mode;
    QString missing; // why there is no mode
};

// What the checks before an install learn about the machine and its user. The system's own is
// systemHostFacts(); tests hand in records of other systems to try every rule.
class HostFacts {
public:
    virtual ~HostFacts() = default;
    virtual OsRecord os() const = 0;
    virtual UserFacts user() const = 0;
    virtual std::optional<quint64> memory() const = 0; // bytes
    virtual ProcessorFacts processors() const = 0;
    virtual DisplayFacts display() const = 0;
    // Bytes free for the folder's file system (see freeDiskSpace()).
    virtual std::optional<quint64> freeSpace(const QString& folder) const = 0;
    // The variables setup was started with.
    virtual QProcessEnvironment environment() const = 0;
};

// This machine, read when asked.
const HostFacts& systemHostFacts();
