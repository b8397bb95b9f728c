#pragma once

#include "platform/error.h"

class InstallLog;
class InstallSession;
struct InstallRecord;

// The user cancelled the install while a cancel was taken (InstallProgress::cancellable).
class InstallCancelled : public Error {
public:
    InstallCancelled() : Error("the user cancelled the installation") {}
    const char* className() const override { return "InstallCancelled"; }
};

// Ends a cancelled install: exit code 22, "**USER CANCELLED INSTALLATION!**", an empty line and
// "**INSTALL FAILED!**" in the log, the install taken back, row 72 told; throws InstallerStop.
// Once the uninstall information file exists, the installed uninstaller takes the install back
// (uninstaller_start.h); before that, or when it cannot be started, the rollback does. A cancel
// is taken while files are copied and again once that file exists, up to the closing of the log.
[[noreturn]] void cancelInstall(InstallSession& session, const InstallRecord& record,
                                InstallLog& log);
