#pragma once

#include "platform/error.h"

class InstallLog;
class InstallSession;
struct InstallRecord;

// The user cancelled the install while its files were being copied (InstallSession::fileCopied()).
class InstallCancelled : public Error {
public:
    InstallCancelled() : Error("the user cancelled the installation") {}
    const char* className() const override { return "InstallCancelled"; }
};

// Ends a cancelled install: exit code 22, "**USER CANCELLED INSTALLATION!**", an empty line and
// "**INSTALL FAILED!**" in the log, the install taken back, row 72 told; throws InstallerStop.
// Once the uninstall information file exists, the installed uninstaller takes the install back
// (uninstaller_start.h); before that, the rollback does. A cancel is taken only while files are
// copied, which is before that file exists.
[[noreturn]] void cancelInstall(InstallSession& session, const InstallRecord& record,
                                InstallLog& log);
