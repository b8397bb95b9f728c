#pragma once

#include <QList>
#include <QString>

class InstallLog;
class RegistryStore;
struct RegistryStatement;

// Applies the <REGISTRY> statements to the store in the order: every DELETEVALUE, every
// DELETEKEY, every CREATEKEY, every SETKEYVALUE. "<PROGRAMFOLDER>" in key paths and data is the
// program folder; "<USING>" takes the data from line "<LINENUM>" (from 1) of a file of the
// source folder. Each outcome is logged as " - Success" or " - Failed (...)"; a failed
// statement never ends the install.
void applyRegistryStatements(const QList<RegistryStatement>& statements, RegistryStore& store,
                             const QString& programFolder, const QString& sourceFolder,
                             InstallLog& log);
