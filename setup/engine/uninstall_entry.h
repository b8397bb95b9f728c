#pragma once

#include "platform/registry_store.h"

#include <QString>
#include <QStringList>

class InstallLog;
class InstallSession;

// The installed program's entry in the list of installed programs: a key of the registry store
// under SOFTWARE\MICROSOFT\WINDOWS\CURRENTVERSION\UNINSTALL, in the machine hive for a machine
// install and in the user's hive for a user install.
struct UninstallEntryPlace {
    RegistryRoot root = RegistryRoot::CurrentUser;
    QString keyPath; // without the root

    // "DELETEKEY:" + root name + "\" + key path: the statement that takes the entry away again.
    QString deleteStatement() const;
};

UninstallEntryPlace uninstallEntryPlace(const InstallSession& session);

// The entry's DisplayName: the product title; for a patch, the patched product's title +
// " - Update: " + the patch's title.
QString uninstallDisplayName(const InstallSession& session);

// The entry's key path for a product title (name + display version).
QString uninstallEntryKey(const QString& title);

// The uninstaller's command line as text: each part double-quoted when it holds a blank, a
// quote or a backslash, so that QProcess::splitCommand gives the parts back unchanged.
QString commandLineText(const QStringList& parts);

// Creates (or opens) the entry and writes its values: DisplayName, UninstallString (the
// uninstaller and the uninstall information file), DisplayIcon, Publisher, URLInfoAbout and
// HelpLink when given, NoModify and NoRepair. Returns the statement that deletes it. A store
// that cannot be written is logged; the install goes on without the entry.
QString writeUninstallEntry(const InstallSession& session, const QString& uninstaller,
                            const QString& informationFile, InstallLog& log);
