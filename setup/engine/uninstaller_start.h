#pragma once

class InstallSession;

// Cancel once the uninstall information file exists: runs the installed uninstaller with that
// file and "/AUTO" (as an argument list, no shell) and waits until it has taken the install
// back. False - nothing started - while the file does not exist yet or the uninstaller is
// missing; the partial install is then the rollback's to take back.
bool runInstalledUninstaller(const InstallSession& session);
