#pragma once

#include <QList>
#include <QString>

class InstallLog;
class RegistryStore;
struct RegistryStatement;
struct TokenFolders;

// Applies the <REGISTRY> statements to the store in the order: every DELETEVALUE, every
// DELETEKEY, every CREATEKEY, every SETKEYVALUE. The folder tokens in key paths and data are
// resolved first (folder_tokens.h); "<USING>" takes the data from line "<LINENUM>" (from 1) of a
// file of the source folder. Each outcome is logged as " - Success" or " - Failed (...)"; a failed
// statement never ends the install.
void applyRegistryStatements(const QList<RegistryStatement>& statements, RegistryStore& store,
                             const TokenFolders& folders, const QString& sourceFolder,
                             InstallLog& log);

// The statement as a line of the uninstall information, in the form the setup description
// writes it, with "<PROGRAMFOLDER>" and "<USING>" resolved now, while the source folder is there.
// Throws Error when the "<USING>" file has no such line.
QString resolvedStatementLine(const RegistryStatement& statement, const QString& programFolder,
                              const QString& sourceFolder);
