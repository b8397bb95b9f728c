/*
 * Supplies host facts for the running Linux system by wiring each HostFacts query to a platform
 * helper, read afresh on each call. systemHostFacts hands out one function-local static instance,
 * built on first use.
 */
#include "setup/engine/host_facts.h"

#include "platform/identity.h"

#include <QProcessEnvironment>

#include <unistd.h>

namespace {

class SystemHostFacts final : public HostFacts {
public:
    OsRecord os() const override {
        const KernelRelease kernel = kernelRelease();
        OsRecord os;
        os.family = OsFamily::Linux;
        os.major = kernel.major;
        os.minor = kernel.minor;
        // The kernel's patch number serves as the build number.
        os.build = kernel.patch;
        os.is64Bit = isSixtyFourBitMachine(kernel.machine);
        os.architecture = kernel.machine;
        os.kernelRelease = kernel.release;
        os.distribution = osReleaseName();
        return os;
    }
    UserFacts user() const override {
        // geteuid() == 0 is the root test, kept apart from isAdministrator; the logged-on user is
        // read from the process environment.
        return {currentUserName(), isAdministrator(), ::geteuid() == 0,
                loggedOnUser(QProcessEnvironment::systemEnvironment())};
    }
    std::optional<quint64> memory() const override { return physicalMemory(); }
    ProcessorFacts processors() const override { return processorFacts(); }
    DisplayFacts display() const override {
        DisplayFacts facts;
        facts.mode = x11ScreenMode(&facts.missing);
        return facts;
    }
    std::optional<quint64> freeSpace(const QString& folder) const override {
        return freeDiskSpace(folder);
    }
    QProcessEnvironment environment() const override {
        return QProcessEnvironment::systemEnvironment();
    }
};

} // namespace

const HostFacts& systemHostFacts() {
    static const SystemHostFacts facts;
    return facts;
}
