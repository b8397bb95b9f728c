/*
 * Writes the install's text log. open picks the first folder where the log file can be created and
 * truncated. writeHeader then lays down the fixed preliminary, system, user, hardware and
 * prerequisite sections. step, note and line append lines through write, which drops everything
 * while the file is not open. Notes are flushed one by one only while no Batch is alive, so
 * batches_ decides how often the disk sees them. close comes last: it deletes the log or, when it
 * is kept inside the program folder, makes it read-only.
 */
#include "setup/engine/install_log.h"

#include "platform/clock.h"
#include "platform/loaded_libraries.h"
#include "platform/version_info.h"
#include "setup/engine/host_facts.h"
#include "setup/engine/install_session.h"

#include <QDir>

namespace {

// Both paths go through QDir::cleanPath, so trailing slashes and dot segments do not matter. The
// '/' appended to the folder stops a sibling such as "C:/App2" counting as inside "C:/App". A path
// equal to the folder counts as inside.
bool isInside(const QString& path, const QString& folder) {
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanPath = QDir::cleanPath(path);
    return cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + QLatin1Char('/'));
}

// The switches are tested in a fixed order, so a run with both /IBS and /IU logs only the /IBS
// line. With none of the four it returns an empty string, and writeHeader then writes no caller
// line.
QString callerLine(const Switches& switches) {
    if (switches.has(u"/IBS"))
        return QStringLiteral("Started by the Ostrel Setup Internet Update Module (with "
                              "bootstrapper)");
    if (switches.has(u"/IU"))
        return QStringLiteral("Started by the Ostrel Setup Internet Update Module");
    if (switches.has(u"/PS"))
        return QStringLiteral("Run via the patch setup stub");
    if (switches.has(u"/BS"))
        return QStringLiteral("Using the main setup bootstrapper");
    return {};
}

} // namespace

QString installTypeName(InstallType type) {
    switch (type) {
    case InstallType::Application:
        return QStringLiteral("APPLICATION");
    case InstallType::AppWithUpgrade:
        return QStringLiteral("APPWITHUPGRADE");
    case InstallType::UpgradeOnly:
        return QStringLiteral("UPGRADEONLY");
    case InstallType::Patch:
        return QStringLiteral("PATCH");
    }
    // Reached only for a value outside the four enumerators, which gives an empty name.
    return {};
}

QString installerVersion(const QString& programFile) {
    const QStringList version = readFileVersion(programFile).split(u'.');
    return version.size() >= 2 ? version[0] + u'.' + version[1] : QString();
}

QString installLogName(const InstallSession& session) {
    return QStringLiteral("Install Log-") + session.description.fileSafeName() +
           QStringLiteral(".txt");
}

InstallLog::InstallLog(const Clock& clock) : clock_(clock) {}

// Tries up to three folders in order. The first is the source folder, or the temp folder when the
// source lies inside the temp folder. Then come the program path and the temp folder. Empty
// entries are skipped, and the temp folder may be tried twice. When every attempt fails the file
// name is cleared, so path() returns empty and every later write is dropped.
bool InstallLog::open(InstallSession& session) {
    const RunPlaces& places = session.places;
    const QString first =
        isInside(places.sourceFolder, places.tempFolder) ? places.tempFolder : places.sourceFolder;
    const QString name = installLogName(session);
    for (const QString& folder : {first, session.program.path, places.tempFolder}) {
        if (folder.isEmpty())
            continue;
        file_.setFileName(QDir(folder).filePath(name));
        // A log left read-only by an earlier run would refuse the truncating open, so the owner's
        // write bit is restored first.
        if (QFile::exists(file_.fileName()))
            QFile::setPermissions(file_.fileName(),
                                  QFile::permissions(file_.fileName()) | QFileDevice::WriteOwner);
        if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            session.files.installLog = file_.fileName();
            return true;
        }
    }
    file_.setFileName(QString());
    return false;
}

// Section titles and blank lines go through line, which flushes; the entries go through note. With
// /DIAG the loaded libraries follow the prerequisite results. A diagnostic-only run ends the
// header with its END line and never opens the Program Installation section.
void InstallLog::writeHeader(const InstallSession& session) {
    // Name and version are joined with no separator between them.
    const QString title = session.description.program.name + session.description.program.version;
    line(QStringLiteral("INSTALLATION LOG FILE FOR ") + title +
         QStringLiteral(" (Created by "
                        "Ostrel Setup v") +
         installerVersion(session.places.programFile) + u')');
    if (session.mode.switches.has(u"/DIAG"))
        line(QStringLiteral("***DIAGNOSTIC MODE***"));
    line(QStringLiteral("Date and time log file started: ") + stamp());
    line(QStringLiteral("Qt run-time version: ") + QString::fromLatin1(qVersion()));
    const QString caller = callerLine(session.mode.switches);
    if (!caller.isEmpty())
        line(caller);
    if (session.mode.ui == UiMode::Silent)
        line(session.mode.switches.has(u"/VERYSILENT") ? QStringLiteral("VERY SILENT INSTALL!")
                                                       : QStringLiteral("SILENT INSTALL!"));
    line();
    line(QStringLiteral("**PRELIMINARY INFO**"));
    note(QStringLiteral("Uninstall support: ") + (session.description.program.hasUninstallSupport()
                                                      ? QStringLiteral("YES")
                                                      : QStringLiteral("NO")));
    note(QStringLiteral("Installation Type: ") + installTypeName(session.description.program.type));
    const InstallType type = session.description.program.type;
    // Only the two upgrading types report the previous version found, or that none was found.
    if (type == InstallType::AppWithUpgrade || type == InstallType::UpgradeOnly) {
        const std::optional<PreviousVersion>& previous = session.previousVersion;
        note(previous ? QStringLiteral("Upgrading: ") + previous->title + QStringLiteral(" in ") +
                            previous->folder
                      : QStringLiteral("NO VERSIONS FOUND FOR UPGRADING"));
    }
    note(QStringLiteral("Installation Source: ") + session.places.sourceFolder);
    note(QStringLiteral("Installation Destination: ") + session.program.path);
    line();
    line(QStringLiteral("**SYSTEM INFO**"));
    for (const QString& found : session.system.log)
        note(found);
    note(QStringLiteral("Program Files folder: ") + session.places.programFilesFolder);
    note(QStringLiteral("Temp folder: ") + session.places.tempFolder);
    line();
    line(QStringLiteral("**USER INFO**"));
    note(QStringLiteral("Account: ") + session.host().user().name);
    line();
    line(QStringLiteral("**HARDWARE INFO**"));
    note(QStringLiteral("Processors: ") + QString::number(session.host().processors().count));
    line();
    line(QStringLiteral("**CUSTOM PREREQUISITE CHECK RESULTS**"));
    for (const QString& result : session.system.prerequisiteLog)
        note(result);
    line();
    if (session.mode.switches.has(u"/DIAG")) {
        line(QStringLiteral("*DLL INFORMATION*"));
        for (const QString& library : loadedLibraries())
            note(library);
        line();
    }
    if (session.mode.switches.diagnosticOnly()) {
        line(QStringLiteral("END DIAGNOSTIC MODE LOG FILE"));
        return;
    }
    line(QStringLiteral("**PROGRAM INSTALLATION**"));
    // Writes " - BEGIN Program Installation" with a time stamp; runInstall writes the matching END
    // after the run.
    begin(QStringLiteral("Program Installation"));
}

void InstallLog::step(const QString& text) {
    line(QStringLiteral(" - ") + text + QStringLiteral(" (") + stamp() + u')');
}

void InstallLog::note(const QString& text) {
    // Inside a Batch (batches_ > 0) notes stay in the QFile buffer until a line, a step or the
    // last Batch's destructor flushes them.
    write(QStringLiteral(" - ") + text, batches_ == 0);
}

void InstallLog::line(const QString& text) {
    write(text, true);
}

void InstallLog::write(const QString& text, bool flush) {
    // On a closed log the text is silently dropped, so callers need not check what open returned.
    if (!file_.isOpen())
        return;
    // Each entry is written as UTF-8 followed by '\n'; the Text open mode turns that into the
    // platform's line ending.
    file_.write(text.toUtf8());
    file_.write("\n");
    if (flush)
        file_.flush();
}

// The file is closed first, so it is complete before it is removed or its permissions change. It
// is kept when the description asks, when the run set showLogAtEnd, or when /SHOWLOG was passed.
// Otherwise it is deleted and session.files.installLog is cleared, so later code sees no log.
void InstallLog::close(InstallSession& session) {
    if (!file_.isOpen())
        return;
    file_.close();
    const bool keep = session.description.misc.keepLogFile || session.files.showLogAtEnd ||
                      session.mode.switches.has(u"/SHOWLOG");
    if (!keep) {
        QFile::remove(file_.fileName());
        session.files.installLog.clear();
    } else if (isInside(file_.fileName(), session.program.path)) {
        // Kept in the program folder, it is read-only like the install's other records.
        QFile::setPermissions(file_.fileName(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther);
    }
}

// Uses the clock passed to the constructor, in a fixed zero-padded 24-hour format: year-month-day,
// then hours:minutes:seconds.
QString InstallLog::stamp() const {
    return clock_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
