#pragma once

class InstallSession;

// The run of "/DIAG" alone: writes the install log's header with its diagnostic sections - what
// the checks found about the system, the user and the hardware, and the libraries setup runs
// with - and keeps the log, for the end of the run to open it. Ends the run with
// ExitCode::LogNotCreated when no place can take the log.
void writeDiagnosticLog(InstallSession& session);
