#pragma once

class InstallSession;
class ProgramRunner;

// The custom prerequisites of the setup description, each block in order unless "/BYPASSCHECKS":
// a block whose "IFCONDITION:" names systems applies only on those. A failing block starts its
// included installer at once (RUNFILENOW) or, in a normal run, shows the missing-requirement
// window (missing_requirement.h); a passive or silent run ends with ExitCode::ComponentMissing.
// A block that cannot be checked ends the run with ExitCode::CustomCheckFailed.
// The lines for the install log go to session.system.prerequisiteLog. Checking programs run
// through `programs` in a folder of their own in the temp folder.
void checkCustomPrerequisites(InstallSession& session, ProgramRunner& programs);
