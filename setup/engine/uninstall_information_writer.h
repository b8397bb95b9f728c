#pragma once

class InstallLog;
class InstallSession;
struct InstallRecord;
struct UninstallInformation;

// What the uninstall information file says about this install: the session's product, user and
// settings with the files, folders and registry statements the run recorded. Paths of the
// description ("<PROGRAMFOLDER>\...") are resolved; a <UNINSTALLFILES> line that names no place
// on this system is left out and logged.
UninstallInformation uninstallInformation(const InstallSession& session,
                                          const InstallRecord& record, InstallLog& log);

// Writes the uninstall information to session.files.uninstallInformation - a new file, never
// replacing one - and makes it read-only. A failure is told ("Error Creating the Uninstall
// Information file! ...") and the install goes on.
void writeUninstallInformation(InstallSession& session, const InstallRecord& record,
                               InstallLog& log);
