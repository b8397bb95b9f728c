#pragma once

#include <QString>
#include <QStringList>

struct UninstallPlan;

// A patch uninstalled alone while patches installed after it are still there. A newer patch that
// replaced one of its files again saved this patch's version of it, and would put that back at
// its own uninstall; this patch's restoring or deleting the file would undo the newer patch.

// The information files of the newer patches still installed, nearest first: the patch lines
// before this patch's own in the <RUNPROGRAMS> part of the program's information file beside it
// (each patch puts its line first). Empty when this patch is the newest, or when it is
// uninstalled with its program (whose uninstall took the newer ones out first).
QStringList newerPatches(const QString& patchInformation);

// Hands each file of the plan that a newer patch replaced again over to the nearest such patch,
// instead of changing it now: a file this patch replaced gets its backup moved over the newer
// patch's backup of it (which the newer patch's uninstall then puts back); a file this patch
// added is taken out of the newer patch's backups (its uninstall then deletes it). Either way the
// file stays as the newer patch left it. Returns what could not be handed over (the plan then
// still changes it), each with the reason.
QStringList handOverToNewerPatches(UninstallPlan& plan, const QStringList& newer);
