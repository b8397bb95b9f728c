#pragma once

class InstallSession;

// The start-up step that reads the run's setup description (from the source folder or from the
// program's payload, deciphered) and parses its first pass into session.description. The title
// of the product is set from it; for a non-patch install without uninstall support the user is
// told once (row 35) and the run goes on.
//
// An unreadable description ends the run with exit code 1 and row 34 (the reason goes to
// standard error); a faulty one with exit code 2 and its own message.
void readSetupDescription(InstallSession& session);
