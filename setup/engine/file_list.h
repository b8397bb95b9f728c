#pragma once

#include "platform/error.h"

#include <QList>
#include <QString>

struct InstallFile;
struct TokenFolders;

// One file to copy, with Linux paths: the source file and the target file.
struct CopyEntry {
    QString source;
    QString target;
    int errorMode = 1;
    int overwriteMode = 0;
    // The target lies in the system folder: it replaces a file there only when its version is
    // greater, and the old file is saved first.
    bool systemFile = false;
    // The run's own uninstaller: one already there is replaced only by a greater version.
    bool uninstaller = false;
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

// A path of the setup description as a Linux path with every folder token resolved
// (folder_tokens.h); FileListError when a token's folder cannot be found here or the path is not
// absolute.
QString installPath(const QString& path, const TokenFolders& folders);

// Whether the line's target lies in the 64-bit system folder ("<SYSTEMFOLDER64BIT>"), which a
// 32-bit system does not have.
bool targets64BitSystemFolder(const InstallFile& file);

// The files of one <INSTALL> line: the source relative to the source folder; the target with its
// folder tokens resolved; an entry whose target lies in the token's system folder is a system
// file. A source with wildcards lists the matching files of its folder - with
// recursive, of every subfolder too - each going to the same relative place under the target
// folder. Matching ignores letter case, as the description's paths do.
QList<CopyEntry> copyEntries(const InstallFile& file, const QString& sourceFolder,
                             const TokenFolders& tokens);
