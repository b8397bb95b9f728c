#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class InstallLog;
class InstallSession;

// "ostrelpatch.dat" in a patched program's folder: the codes of the patches installed there, so
// that a later patch can tell which ones it builds on. UTF-8 text, one code per line, each line
// ending with LF (CR LF is read too); blank lines are skipped, and codes are compared without
// letter case.
//
// SETINSTALLEDPATCH: a code, or several separated by commas: each is added.
// SETINSTALLEDPATCHIFEXIST: codes to add, "<IF>", codes that must all be recorded already
// ("SP2 <IF> SP1"): the first codes are added only when every one of the others is there. The
// description reader also hands this line's value to SETINSTALLEDPATCH (the key is read
// without its colon); a value with "<IF>" is therefore never taken as a plain
// SETINSTALLEDPATCH value.

// The codes recorded in the folder's file; none when there is no file.
QStringList installedPatchCodes(const QString& folder);

// The codes `recorded` gets from the two settings, in order, without those already there.
QStringList patchCodesToAdd(const QStringList& recorded, const QString& setInstalledPatch,
                            const QString& setInstalledPatchIfExist);

// The record file, when it exists or this patch records codes in it: the patch's uninstall
// information lists it then. Every patch of the folder lists it, so that it goes with whichever
// of them goes last (and with the patched program, whose uninstall runs theirs); see
// otherPatchesInstalled.
std::optional<QString> patchRecordToList(const InstallSession& session);

// The record file of a program folder.
QString patchRecordFile(const QString& folder);

// Whether another patch's uninstall information ("Ostrelun*.dat" of type PATCH, no link) lies
// beside this patch's: the record file stays for it when this patch is uninstalled.
bool otherPatchesInstalled(const QString& patchInformation);

// Step 23 of a patch: adds the codes to the program folder's file, replacing it atomically. A
// file that cannot be written is logged; the patch stays installed.
void recordInstalledPatch(const InstallSession& session, InstallLog& log);
