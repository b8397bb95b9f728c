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
// "**INSTALL FAILED!**" in the log, the partial install rolled back, row 72 told; throws
// InstallerStop.
//
// A cancel is taken only while files are copied, before the uninstall information file exists.
// Were it taken after that file was written, the installed uninstaller would take the install
// back instead of the rollback: the uninstaller with that file and "/AUTO".
[[noreturn]] void cancelInstall(InstallSession& session, const InstallRecord& record,
                                InstallLog& log);
