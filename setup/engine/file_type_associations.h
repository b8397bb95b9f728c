#pragma once

class InstallLog;
class InstallSession;
struct InstallRecord;

// The FILETYPEASSOCIATE lines. Each extension gets a MIME type of the product's own
// ("application/x-<product>-<extension>") in the shared MIME database, and an application entry
// "<product>-<extension>.desktop" that opens files of that type with the program (and its icon,
// when given) and is made the type's default; in the user's places for a user install, in the
// system's for a machine install (platform/mime_database.h). The databases are rebuilt once at
// the end. Unless "<NOUNINSTALL>", the package and the entry are recorded as installed files with
// the folders made for them: the uninstaller deletes them, takes the default back and rebuilds
// the databases. A package or entry of that name that exists already is another install's: that
// association is skipped and logged. A failed association is logged; it never ends the install.
void associateFileTypes(InstallSession& session, InstallRecord& record, InstallLog& log);
