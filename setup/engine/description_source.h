#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class RegistryStore;

// Where the setup description comes from: the file beside the installer or the copy that
// setup-builder embedded in the program's payload.

inline const QString kDescriptionFileName = QStringLiteral("Ostrelset.dat");
// In the source folder: lets a program without an embedded description read the file.
inline const QString kDescriptionFlagFileName = QStringLiteral("bp-ostrelsetflag.dat");
// "/DATDIAG": the deciphered lines, written to the source folder.
inline const QString kDecipheredCopyFileName = QStringLiteral("Ostrelset-noenc.dat");
// Under HKEY_LOCAL_MACHINE: the builder is installed on this machine.
inline const QString kBuilderKey = QStringLiteral("SOFTWARE\\Ostrel Setup");

enum class DescriptionSource { File, Embedded, None };

struct DescriptionSourceFacts {
    bool fileExists = false;
    bool embedded = false;  // the program's payload carries a description
    bool flagFile = false;  // kDescriptionFlagFileName exists
    bool patchStub = false; // "/PS"
};

// The file wins when the program carries no description of its own (and the flag file or the
// builder key allows it), when the builder is installed, or with "/PS"; otherwise the embedded
// copy is read. "/PS" never reads the embedded copy. builderInstalled tells whether kBuilderKey
// exists; it is asked only when the choice depends on it.
DescriptionSource chooseDescriptionSource(const DescriptionSourceFacts& facts,
                                          const std::function<bool()>& builderInstalled);

struct DescriptionRequest {
    QString sourceFolder; // the current folder of the run
    QString programFile;  // the running setup program
    bool patchStub = false;
    bool writeDecipheredCopy = false; // "/DATDIAG"
};

// The lines of the description (line 1 at index 0), deciphered when enciphered. With
// writeDecipheredCopy and the builder installed on this machine, the deciphered lines are also
// written to kDecipheredCopyFileName (a failure there is only logged). The machine hive is read
// only when the builder key matters; a hive that cannot be read counts as one without the key.
// Throws DescriptionUnreadable when no source applies or reading fails.
QStringList loadSetupDescription(const DescriptionRequest& request, const RegistryStore& registry);

// The regular file (or link to one) in the folder whose name equals name in any letter case (the
// exact name first), as the installer's own files are found on case-insensitive systems; empty
// when there is none. A FIFO, device or folder of that name is no file.
QString findFileIgnoringCase(const QString& folder, const QString& name);
