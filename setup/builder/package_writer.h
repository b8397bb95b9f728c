#pragma once

#include <QString>

// What setup-builder makes from a plain setup description.
struct PackageRequest {
    QString description; // plain (or already enciphered) setup description
    QString output;      // the package, or with an empty stub the enciphered description file
    QString stub;        // setup program to copy; empty: write only the enciphered description
    QString uninstaller; // optional payload entries
    QString updateModule;
    QString permissionTool;
};

// Enciphers the description and writes either the enciphered description file (CR LF lines,
// for "Ostrelset.dat") or a copy of the stub with the payload appended (a payload the stub
// already carries is replaced). The output replaces an older file atomically; a package is
// executable like its stub. Throws Error subclasses with a message for the user.
void writePackage(const PackageRequest& request);
