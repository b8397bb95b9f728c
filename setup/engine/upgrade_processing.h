#pragma once

#include "setup/engine/upgrade_carry.h"

#include <QString>
#include <QStringList>

#include <chrono>

class InstallLog;
class InstallSession;
struct InstallRecord;

// The old uninstaller holds the lock "OSTRELUNINSTALL" while it works. Once its process has ended
// the lock is normally free at once; one still held belongs to an uninstall it left running or to
// another uninstall, which waits up to 2 minutes for the lock itself before it works. Five
// minutes from its start cover that wait and a slow removal; running or holding the lock longer,
// the uninstaller counts as crashed. Still running then, it is asked to end and, after the grace
// period, killed, with everything it started.
struct UninstallWait {
    std::chrono::milliseconds crashAfter{std::chrono::minutes(5)};
    std::chrono::milliseconds poll{250};
    std::chrono::milliseconds grace{std::chrono::seconds(5)};
};

// The <UPGRADEFILES> lines with their folders filled in. A line is a file path, or a path in the
// old version, "<TO>" and its path in the new one; folder tokens are resolved, and
// "<PROGRAMFOLDER>" and a relative path stand for the old program folder in the first path and for
// the new one in the second (a line without "<TO>" names the same place in both). Lines whose
// folder cannot be found are left out.
QList<UpgradeFile> upgradeFiles(const InstallSession& session, const QString& oldFolder);

// A run that may upgrade (APPWITHUPGRADE, UPGRADEONLY), found an old version or not: an
// "OstrelUpgradeTemp" left by an earlier upgrade that ended halfway (perhaps after the old
// version was removed, so that none is found now) holds the user's data; it is told, put back to
// where it came from, and the run goes on. Returns the carried files it found (none when there
// was nothing to put back).
QList<CarriedFile> recoverInterruptedUpgrade(InstallSession& session, InstallLog& log);

// The files that the copy of an upgrade killed halfway left in the program folder, once its data
// is back (recovered): of the install's targets that exist, those in the folder that upgrade was
// installing into (one of its carried files goes there) that are not carried files themselves.
// The copy replaces them: else that folder, which holds the user's data, could never be installed
// into again (every run would end with 35).
QStringList killedUpgradeLeftovers(const QList<CarriedFile>& recovered, const QStringList& existing,
                                   const QString& programFolder);

// Before an upgrade installs: reads the old version's uninstall information (unreadable: exit 8),
// carries the <UPGRADEFILES> into "OstrelUpgradeTemp" (kept in record.upgradeCarry) and, unless
// UPGRADELEAVEOLD, removes the old version with its uninstaller, " /AUTO /NS" (" /NR" as well
// with UPGRADELEAVEOLDREGISTRY, whose old <REGISTRY> lines join this install's uninstall registry
// list; unreadable: exit 13), waiting while it holds its lock. An uninstaller that cannot run or
// fails ends the run with 9, one that crashed, runs or holds the lock too long with 10, each after
// the carried files were put back - one that runs too long once it was ended. One that cannot be
// ended might still remove what would be put back: the run ends with 10 and leaves the files
// in the carry folder for the next run to put back. When the old folder is the new one, it is
// made again. Nothing for other runs.
void prepareUpgrade(InstallSession& session, InstallRecord& record, InstallLog& log,
                    const UninstallWait& wait = {});

// After the copy: the carried files go over the freshly installed ones, and the old version's
// upgrade program ("<RUN>") goes first in the programs run at the end. The carried copies stay
// until the run ends (endUpgrade): a cancel or failure until then still puts them back. Throws
// InOutError when a file cannot be placed.
void placeUpgradeData(InstallSession& session, const InstallRecord& record, InstallLog& log);

// A cancelled or failed run: puts the carried files back to their original places.
void putBackUpgradeData(const InstallRecord& record, InstallLog& log);

// The install is complete: the carried copies go.
void endUpgrade(const InstallRecord& record);
