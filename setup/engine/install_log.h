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

    // While one lives, notes (a line per file copied) reach the file in blocks rather than one by
    // one; a line or a step writes what is held. The log is complete on disk again when it ends,
    // also through an exception.
    class Batch {
    public:
        explicit Batch(InstallLog& log) : log_(log) { ++log_.batches_; }
        ~Batch() {
            if (--log_.batches_ == 0)
                log_.file_.flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        InstallLog& log_;
    };

private:
    QString stamp() const;
    // A log that is not open (the uninstaller's) takes nothing.
    void write(const QString& text, bool flush);

    const Clock& clock_;
    QFile file_;
    int batches_ = 0;
};

// "Install Log-" + the file-safe product name + ".txt".
QString installLogName(const InstallSession& session);

// "APPLICATION", "APPWITHUPGRADE", "UPGRADEONLY", "PATCH": the install type as the log and the
// uninstall information name it.
QString installTypeName(InstallType type);

// "major.minor" of the setup program's embedded file version; empty when it has none.
QString installerVersion(const QString& programFile);
