#pragma once

class InstallSession;
class ProgramRunner;

// The custom prerequisites of the setup description, each block in order unless "/BYPASSCHECKS":
// a block whose "IFCONDITION:" names systems applies only on those. A failing block ends the run
// with ExitCode::ComponentMissing; a block that cannot be checked with ExitCode::CustomCheckFailed.
// The lines for the install log go to session.system.prerequisiteLog. Checking programs run
// through `programs` in a folder of their own in the temp folder.
void checkCustomPrerequisites(InstallSession& session, ProgramRunner& programs);
