#pragma once

#include "platform/error.h"
#include "setup/engine/folder_tokens.h"

#include <QString>
#include <QStringList>

#include <functional>

struct CustomPrerequisite;
class ProgramRunner;
class RegistryStore;

// A custom prerequisite could not be checked (as opposed to failing): the run ends with
// ExitCode::CustomCheckFailed and the error's number.
class PrerequisiteError : public Error {
public:
    PrerequisiteError(int number, const std::string& what) : Error(what), number_(number) {}
    const char* className() const override { return "PrerequisiteError"; }
    int number() const { return number_; }

private:
    int number_;
};

// The error numbers of PrerequisiteError.
enum PrerequisiteErrorNumber {
    kRegistryUnreadable = 1,  // a registry hive the checks read is damaged
    kVerdictFileInTheWay = 2, // a verdict file of an earlier check cannot be removed
    kNoWorkFolder = 3,        // no folder for the checking programs can be made
};

// The file the checking program of "RUNCHECKEXE:" writes its verdict to, in its working folder:
// "1" on its first line when the component is there.
inline constexpr const char* kCheckVerdictFile = "ostrelsetup-ret1.dat";

// What the checks of a custom prerequisite look at.
struct PrerequisiteContext {
    TokenFolders folders; // for the folder tokens in file and program paths
    const RegistryStore& registry;
    ProgramRunner& programs;
    QString sourceFolder; // relative paths start here
    // The working folder of checking programs, private to the run; made when first asked for.
    std::function<QString()> workFolder;
    // The FileVersion of a file, empty when it has none (platform/version_info.h).
    std::function<QString(const QString&)> fileVersion;
};

struct PrerequisiteOutcome {
    bool passed = false;
    QStringList log; // the lines for the install log, the verdict last
};

// Runs every check of the block - its files, registry checks and checking programs - and decides
// as its mode says: MODETOUSE 1 needs one passing check (OR mode), any other value all (AND
// mode). A block without checks passes. Throws PrerequisiteError when a check cannot be made.
PrerequisiteOutcome checkPrerequisite(const CustomPrerequisite& prerequisite,
                                      const PrerequisiteContext& context);

// Compares two dotted versions part by part as numbers, a missing part counting as 0: negative,
// zero or positive as a is lower, equal or higher.
int compareVersions(const QString& a, const QString& b);
