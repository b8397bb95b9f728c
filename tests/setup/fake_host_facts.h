#pragma once

#include "setup/engine/host_facts.h"

// A machine as a test describes it; by default a 64-bit Linux with a root run and plenty of
// everything.
class FakeHostFacts final : public HostFacts {
public:
    FakeHostFacts() {
        osRecord.architecture = QStringLiteral("x86_64");
        osRecord.is64Bit = true;
        osRecord.major = 6;
        osRecord.minor = 12;
        osRecord.kernelRelease = QStringLiteral("6.12.0-test");
        osRecord.distribution = QStringLiteral("Test Linux 1");
        userFacts = {QStringLiteral("root"), true, true, std::nullopt};
        displayFacts.mode = ScreenMode{1920, 1080, 24};
    }

    OsRecord os() const override { return osRecord; }
    UserFacts user() const override { return userFacts; }
    std::optional<quint64> memory() const override { return memoryBytes; }
    ProcessorFacts processors() const override { return processorFacts; }
    DisplayFacts display() const override { return displayFacts; }
    std::optional<quint64> freeSpace(const QString&) const override { return freeBytes; }
    QProcessEnvironment environment() const override { return variables; }

    // A standard user at the desktop, not elevated.
    void makeStandardUser() { userFacts = {QStringLiteral("ann"), false, false, std::nullopt}; }

    OsRecord osRecord;
    UserFacts userFacts;
    std::optional<quint64> memoryBytes = 8ULL << 30;
    ProcessorFacts processorFacts{4, 8000};
    DisplayFacts displayFacts;
    std::optional<quint64> freeBytes = 100ULL << 30;
    QProcessEnvironment variables;
};
