#pragma once

#include "platform/error.h"

#include <QString>
#include <QStringList>

#include <functional>

// A level of the program folder could not be created.
TALLYHOUR_ERROR_CLASS(ProgramFolderError);

// Where the default program folder lies.
struct ProgramFolderBase {
    QString programFiles; // the Program Files folder (see platform/program_files.h)
    QString base;         // progpath: INITIALBASEPATH, else programFiles
    QString folderName;   // INITIALFOLDER, else name + display version

    QString defaultFolder() const;
};

struct ProgramFolderDecision {
    bool accepted = false; // false: the user refused to create it; back to the first screen
    QString folder;        // the program folder, without a trailing slash
    // The levels this run created, deepest first: the uninstall removes them again.
    QStringList createdFolders;
};

// Decides and creates the program folder for the chosen one (absolute, trailing slash allowed).
// The default folder is created without asking when defaultCreatable (the test made when the
// install window loaded); choosing the base or the Program Files folder itself installs into the
// default folder name inside it; an existing folder is taken as it is. For any other missing
// folder askCreate (the CreateDir question) is asked once when it differs from the default
// folder, and on Yes every missing level is created. Throws ProgramFolderError when a level
// cannot be created; whatever this call created is removed again then.
ProgramFolderDecision decideProgramFolder(const QString& chosen, const ProgramFolderBase& base,
                                          bool defaultCreatable,
                                          const std::function<bool()>& askCreate);

// Whether the folder does not exist yet and can be created: it is created and at once removed.
bool folderCanBeCreated(const QString& folder);

// The folder itself when it exists, else its deepest existing level: where the folder tree and
// the folder picker open for a folder yet to be made.
QString deepestExistingFolder(const QString& folder);
