#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class InstallLog;
class InstallSession;
struct InstallRecord;

// The patched program's uninstall information file with `line` added as the first line of its
// <RUNPROGRAMS> part: the program's uninstall takes its patches back newest first, each putting
// back the files as the patch before it left them. A file without that part gets it, followed by
// an empty line, before its "*****END" line (at its end when that line is missing too). Every
// other byte stays as it was; the added lines end with CR LF like the rest of the file.
QByteArray withRunProgramLine(const QByteArray& information, const QByteArray& line);

// The information file without the lines of its <RUNPROGRAMS> part that run the uninstall of the
// patch whose information file is `patchInformation` (the uninstaller with that file and
// " /AUTO", the file named by any path to it); a part left empty goes too, with the empty line
// after it, as withRunProgramLine added it. Every other byte stays as it was.
QByteArray withoutPatchLines(const QByteArray& information, const QString& patchInformation);

// The patch information files whose uninstall the lines of the <RUNPROGRAMS> part run, in the
// order of the lines: the newest patch first.
QStringList linkedPatches(const QByteArray& information);

// Step 13 of a patch: uninstalling the patched program also uninstalls the patch, through a line
// in its information file that runs the patch's uninstaller with the patch's information file and
// " /AUTO". The changed copy is written beside the file as "untemp.dat", given the original's
// permissions (read-only, as the install left it), and renamed over the original, so the file is
// whole at any moment. A failure is logged, the patch rolled back, and the run ends
// (ExitCode::PatchSettingsNotChanged) with "Could not modify the uninstall settings file for the
// program to patch."; the original file is then untouched. The record keeps the file as it was.
void linkPatchUninstall(InstallSession& session, InstallRecord& record, InstallLog& log);

// A rollback of the patch: the patched program's information file goes back to what it was
// before the patch linked its uninstall, replaced whole in the same way; a failure is logged.
void unlinkPatchUninstall(const InstallRecord& record, InstallLog& log);

// The uninstall of a patch, alone or run through that line: every other information file
// ("Ostrelun*.dat") in the patch's folder that holds a line running it loses that line, replaced
// whole in the same way, so that the program's later uninstall does not run it again. Returns the
// files that could not be changed, each with the reason.
QStringList takeOutPatchLines(const QString& patchInformation);
