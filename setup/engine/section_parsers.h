#pragma once

#include "setup/engine/setup_description.h"

#include <QStringList>

// The readers of the single sections of the setup description; each gets the section's trimmed
// lines and fills its part of the description. Every key is tested on every line, in order, so
// a key that appears twice keeps its last value. Errors end the run through
// invalidDescription() (description_keys.h).

void parseProgramInfo(const QStringList& lines, SetupDescription& description);
void parsePublisherInfo(const QStringList& lines, PublisherInfo& publisher);
void parseDistribution(const QStringList& lines, PublisherInfo& publisher);
void parseGui(const QStringList& lines, GuiOptions& gui, Messages& messages);
void parsePrerequisites(const QStringList& lines, Prerequisites& prerequisites);
// Needs the uninstall support of <PROGRAMINFO>.
void parseMiscellaneous(const QStringList& lines, SetupDescription& description);

QList<InstallFile> parseInstallLines(const QStringList& lines);
QList<Shortcut> parseLinks(const QStringList& lines);
QList<RegistryStatement> parseRegistryStatements(const QStringList& lines);
QStringList parseUninstallFiles(const QStringList& lines);
Disclaimer parseDisclaimer(const QStringList& lines);
// refuseUpgrader: a line naming the retired upgrader program ends the run.
QList<RunProgram> parseRunPrograms(const QStringList& lines, bool refuseUpgrader);
