#pragma once

class InstallSession;

// The start-up step that reads the run's setup description (from the source folder or from the
// program's payload, deciphered) and parses its first pass into session.description. The title
// of the product is set from it.
//
// An unreadable description ends the run with exit code 1 and row 34 (the reason goes to
// standard error); a faulty one with exit code 2 and its own message.
void readSetupDescription(InstallSession& session);
