#pragma once

#include "setup/engine/setup_description.h"

#include <QFile>
#include <QString>

class Clock;
class InstallSession;

// The install log "Install Log-<file-safe name>.txt": one line per step, " - " + text, most
// followed by the date and time; each section framed by " - BEGIN ..." and " - END ...". It lies
// in the source folder (the temp folder when the source folder is inside it), else in the
// program folder, else in the temp folder. A log that cannot be opened anywhere stays closed and
// its lines are dropped: the install itself does not depend on it.
class InstallLog {
public:
    explicit InstallLog(const Clock& clock);

    // Opens the log for the session (replacing an older one) and records its path in
    // session.files.installLog. False when no place could take it.
    bool open(InstallSession& session);
    bool isOpen() const { return file_.isOpen(); }
    QString path() const { return file_.fileName(); }

    // The header up to " - BEGIN Program Installation"; with "/DIAG" it lists the loaded
    // libraries too, and the diagnostic-only run's log is its header.
    void writeHeader(const InstallSession& session);
    // " - " + text and the date and time.
    void step(const QString& text);
    // " - " + text without the date and time.
    void note(const QString& text);
    // A line as it is ("**INSTALL FAILED!**", section titles, empty lines).
    void line(const QString& text = {});
    void begin(const QString& section) { step(QStringLiteral("BEGIN ") + section); }
    void end(const QString& section) { step(QStringLiteral("END ") + section); }

    // Closes it; deleted unless KEEPLOGFILE, "/SHOWLOG" or the run asked to keep it.
    void close(InstallSession& session);

private:
    QString stamp() const;

    const Clock& clock_;
    QFile file_;
};

// "Install Log-" + the file-safe product name + ".txt".
QString installLogName(const InstallSession& session);

// "APPLICATION", "APPWITHUPGRADE", "UPGRADEONLY", "PATCH": the install type as the log and the
// uninstall information name it.
QString installTypeName(InstallType type);

// "major.minor" of the setup program's embedded file version; empty when it has none.
QString installerVersion(const QString& programFile);
