#pragma once

#include "platform/error.h"

#include <QList>
#include <QString>

struct InstallFile;

// One file to copy, with Linux paths: the source file and the target file.
struct CopyEntry {
    QString source;
    QString target;
    int errorMode = 1;
    int overwriteMode = 0;
};

// A file line the run cannot turn into files to copy.
class FileListError : public Error {
public:
    using Error::Error;
    const char* className() const override { return "FileListError"; }
};

// The largest number of subfolders one "<RECURSIVE>" line may walk.
constexpr int kMaxRecursiveFolders = 32760;

// A path of the setup description as a Linux path, "<PROGRAMFOLDER>" replaced by the program
// folder; FileListError when it holds another folder token or is not absolute.
QString installPath(const QString& path, const QString& programFolder);

// The files of one <INSTALL> line: the source relative to the source folder; the target with
// "<PROGRAMFOLDER>" replaced by the program folder (no other folder token is resolved here:
// such a target gives FileListError). A source with wildcards lists the matching files of its
// folder - with recursive, of every subfolder too - each going to the same relative place
// under the target folder. Matching ignores letter case, as the description's paths do.
QList<CopyEntry> copyEntries(const InstallFile& file, const QString& sourceFolder,
                             const QString& programFolder);
