#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The data an upgrade carries from the old version to the new one, kept in "OstrelUpgradeTemp"
// in the user's state folder (platform/state_folder.h) while the old version is removed: on disk,
// so that what a killed run left survives a reboot, and where no other user can take the name
// first.
//
// The folder remembers each file's original place in its index "upgindex.dat", one line per file:
// the copy's name in the folder, a tab, the original path and a tab, the path in the new version
// (paths percent-encoded, so no tab or line end in a name can break a line). The index is written
// atomically before the first copy and every copy is whole on disk (durable_copy.h) before the old
// version goes, so a run killed at any moment leaves either the original files or their whole
// copies. Putting the files back is a copy too, and the folder goes only once every file is back:
// killed meanwhile, the next run puts them back again.

// A file named in <UPGRADEFILES>: where it lies in the old version, and where it goes in the new.
struct UpgradeFile {
    QString original;
    QString destination;
};

// One carried file: its copy in the folder and where it came from and goes.
struct CarriedFile {
    QString copy;
    UpgradeFile file;
};

// "OstrelUpgradeTemp" in the state folder; empty when there is no state folder.
QString upgradeCarryFolder(const QString& stateFolder);

// The files listed in the folder's index, in order. Empty when the folder is no private folder of
// this user (private_folder.h) or has no index.
QList<CarriedFile> carriedFiles(const QString& folder);

// Makes the folder afresh (it must not exist; its parent is made when missing), writes the index of
// the files that exist now and copies them in. Throws InOutError when the folder, the index or a
// copy cannot be written; the originals are untouched then.
QList<CarriedFile> carryFiles(const QString& folder, const QList<UpgradeFile>& files);

// Puts every carried file whose copy exists and whose original is gone back to its original
// place, then removes the folder. An original that is still there stays as it is. Returns the
// originals that could not be written again (the folder then stays, with every copy).
QStringList putBackCarriedFiles(const QString& folder);

// Copies every carried file whose copy exists to its place in the new version. The destinations
// that could not be written.
QStringList placeCarriedFiles(const QString& folder);

// Removes the folder with its copies and index, when it is this user's.
void removeCarryFolder(const QString& folder);
