/*
 * Edits the <RUNPROGRAMS> part of uninstall information files, so that uninstalling a patched
 * program also runs a patch's uninstall, and undoes that edit. The byte helpers
 * withRunProgramLine, withoutPatchLines and linkedPatches locate lines with findLine and recognise
 * patch lines with patchRunBy. The file operations read a file, transform its bytes and replace it
 * through replaceKeepingMode. linkPatchUninstall keeps the bytes from before its change in the
 * InstallRecord, and unlinkPatchUninstall writes them back. takeOutPatchLines serves the patch's
 * own uninstall across the information files beside it.
 */
#include "setup/engine/patch_uninstall_link.h"

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/whole_file.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/rollback.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/uninstall_information.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Ends every line this code inserts. Lines are found by LF alone, so existing LF and CR LF lines
// are both read.
const QByteArray kLineEnd = "\r\n";

// The start of the first line at or after `from` whose text, trimmed, is `text` in any letter
// case (startsWith: begins with it); -1 when there is none.
qsizetype findLine(const QByteArray& bytes, const QByteArray& text, bool startsWith,
                   qsizetype from = 0) {
    // Each line runs to its LF, and the last one to the end of the bytes. Lines are trimmed and
    // upper-cased before the compare, so `text` must be given in upper case: "  <runprograms>\r\n"
    // matches "<RUNPROGRAMS>".
    qsizetype start = from;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(start, end - start).trimmed().toUpper();
        if (startsWith ? line.startsWith(text) : line == text)
            return start;
        start = end + 1;
    }
    return -1;
}

} // namespace

QByteArray withRunProgramLine(const QByteArray& information, const QByteArray& line) {
    QByteArray text = information;
    // The closing tag is searched only from the opening tag on. Finding it also proves that the
    // opening line ends with an LF, so the insert position lies just after that line.
    const qsizetype open = findLine(text, "<RUNPROGRAMS>", false);
    if (open >= 0 && findLine(text, "</RUNPROGRAMS>", false, open) >= 0)
        return text.insert(text.indexOf('\n', open) + 1, line + kLineEnd);
    const QByteArray part =
        "<RUNPROGRAMS>" + kLineEnd + line + kLineEnd + "</RUNPROGRAMS>" + kLineEnd + kLineEnd;
    // Matched as a prefix, so any line beginning with "*****END" serves.
    const qsizetype end = findLine(text, "*****END", true);
    if (end >= 0)
        return text.insert(end, part);
    // A last line without an LF gets a CR LF before the part is appended.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += kLineEnd;
    return text + part;
}

namespace {

// The path with the links of its folder resolved; as written, cleaned, when the folder is gone.
QString resolvedPath(const QString& path) {
    // Only the folder is made canonical; the file name stays as given. canonicalFilePath is empty
    // when the folder does not exist, hence the fallback.
    const QFileInfo file(QDir::cleanPath(path));
    const QString folder = QFileInfo(file.path()).canonicalFilePath();
    return folder.isEmpty() ? file.filePath() : folder + QLatin1Char('/') + file.fileName();
}

// The information file of the patch whose uninstall the line runs; empty for any other line.
QString patchRunBy(const QByteArray& line) {
    // Splits with shell-like quoting. The line must have exactly three words: a program, an
    // absolute information path and /AUTO in any case. Example: "\"/opt/app/unins\"
    // \"/opt/app/x.dat\" /AUTO" gives "/opt/app/x.dat".
    const QStringList parts = QProcess::splitCommand(QString::fromUtf8(line.trimmed()));
    if (parts.size() != 3 || parts[2].compare(QLatin1String("/AUTO"), Qt::CaseInsensitive) != 0 ||
        !QDir::isAbsolutePath(parts[1]))
        return {};
    return parts[1];
}

bool runsPatchUninstall(const QByteArray& line, const QString& patchInformation) {
    const QString patch = patchRunBy(line);
    // Both paths are resolved, so different spellings of the same file through linked folders
    // compare equal.
    return !patch.isEmpty() && resolvedPath(patch) == resolvedPath(patchInformation);
}

} // namespace

QStringList linkedPatches(const QByteArray& information) {
    // Without an opening tag the list is empty. Without a closing tag after it, the loop condition
    // fails at once, and the list is also empty.
    const qsizetype open = findLine(information, "<RUNPROGRAMS>", false);
    if (open < 0)
        return {};
    const qsizetype close = findLine(information, "</RUNPROGRAMS>", false, open);
    QStringList patches;
    // Walks from the line after the opening tag up to the closing tag's line, taking each line
    // with its LF.
    for (qsizetype start = information.indexOf('\n', open) + 1; close >= 0 && start < close;) {
        const qsizetype next = information.indexOf('\n', start) + 1;
        const QString patch = patchRunBy(information.mid(start, next - start));
        if (!patch.isEmpty())
            patches << resolvedPath(patch);
        start = next;
    }
    return patches;
}

QByteArray withoutPatchLines(const QByteArray& information, const QString& patchInformation) {
    QByteArray text = information;
    const qsizetype open = findLine(text, "<RUNPROGRAMS>", false);
    if (open < 0)
        return text;
    const qsizetype close = findLine(text, "</RUNPROGRAMS>", false, open);
    if (close < 0)
        return text;
    // The start of the first line inside the part.
    const qsizetype first = text.indexOf('\n', open) + 1;
    qsizetype start = first;
    qsizetype end = close;
    while (start < end) {
        const qsizetype next = text.indexOf('\n', start) + 1;
        // After a removal, the following line moves up to `start`, so `start` stays put and `end`
        // moves back by the removed length.
        if (runsPatchUninstall(text.mid(start, next - start), patchInformation)) {
            text.remove(start, next - start);
            end -= next - start;
        } else {
            start = next;
        }
    }
    // A part the removal emptied is one a patch added: the writer writes none without lines. It
    // goes with the empty line added after it.
    if (end == first && end != close) {
        // Extends the removal past the closing tag's line and one empty line after it, ending in
        // either CR LF or LF.
        qsizetype after = text.indexOf('\n', end);
        after = after < 0 ? text.size() : after + 1;
        if (text.mid(after).startsWith("\r\n"))
            after += 2;
        else if (text.mid(after).startsWith('\n'))
            after += 1;
        text.remove(open, after - open);
    }
    return text;
}

namespace {

// Writes the bytes beside the file as "untemp.dat" with the file's permissions and renames them
// over it: the file is whole at any moment.
void replaceKeepingMode(const QString& original, const QByteArray& bytes) {
    // The copy sits in the original's folder, so the rename stays within one file system.
    const QString copy = QFileInfo(original).path() + QStringLiteral("/untemp.dat");
    writeFileAtomically(copy, bytes);
    // Only the permission and special mode bits are copied. errno is saved before QFile::remove
    // can change it.
    struct stat status {};
    if (::stat(QFile::encodeName(original).constData(), &status) != 0 ||
        ::chmod(QFile::encodeName(copy).constData(), status.st_mode & 07777) != 0 ||
        std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(original).constData()) !=
            0) {
        const int error = errno;
        QFile::remove(copy);
        // The copy is removed on failure, and the original keeps its old contents.
        throw InOutError("cannot replace " + original.toStdString() + ": " + std::strerror(error));
    }
}

} // namespace

void linkPatchUninstall(InstallSession& session, InstallRecord& record, InstallLog& log) {
    const PreviousVersion& patched = *session.previousVersion;
    const QString& original = patched.uninstallInformation;
    // Builds the program's uninstaller path, then this patch's information file, then " /AUTO",
    // the three-part form that patchRunBy recognises.
    const QString command =
        commandLineText({patched.folder + QLatin1Char('/') + patched.uninstaller,
                         session.files.uninstallInformation}) +
        QStringLiteral(" /AUTO");
    log.begin(QStringLiteral("special patch processing"));
    log.note(original + QStringLiteral(": ") + command);
    try {
        QFile file(original);
        if (!file.open(QIODevice::ReadOnly))
            throw InOutError("cannot read " + original.toStdString() + ": " +
                             file.errorString().toStdString());
        // Read in full before the change; these bytes are what a rollback restores.
        const QByteArray before = file.readAll();
        file.close();
        replaceKeepingMode(original, withRunProgramLine(before, command.toUtf8()));
        // Set only after the replace succeeds, so unlinkPatchUninstall only ever rewrites a file
        // this step changed.
        record.patchedInformation = InstallRecord::PatchedInformation{original, before};
    } catch (const Error& error) {
        log.note(QStringLiteral("ERROR: ") + QString::fromStdString(error.what()));
        log.line();
        log.line(QStringLiteral("**CRITICAL ERROR ENCOUNTERED!**"));
        // record.patchedInformation is still unset on this path, so the rollback has no changed
        // file to restore.
        rollBack(session, record, log);
        log.line();
        log.line(QStringLiteral("**INSTALL FAILED!**"));
        // The log is closed before throwing, so it ends with the failure lines.
        log.close(session);
        throw InstallerStop(ExitCode::PatchSettingsNotChanged,
                            QStringLiteral("Could not modify the uninstall settings file for the "
                                           "program to patch."));
    }
    log.end(QStringLiteral("special patch processing"));
}

void unlinkPatchUninstall(const InstallRecord& record, InstallLog& log) {
    // No link was made, so there is nothing to restore.
    if (!record.patchedInformation)
        return;
    try {
        // Writes the saved bytes back whole through the same temporary-and-rename step.
        replaceKeepingMode(record.patchedInformation->path, record.patchedInformation->before);
    } catch (const Error& error) {
        log.note(QStringLiteral("ERROR: could not take the patch's line out again: ") +
                 QString::fromStdString(error.what()));
    }
}

QStringList takeOutPatchLines(const QString& patchInformation) {
    // Made absolute once; withoutPatchLines resolves folder links further on both sides.
    const QString patch = QFileInfo(patchInformation).absoluteFilePath();
    QStringList failed;
    for (const QString& file : otherInformationFiles(patchInformation)) {
        try {
            const QByteArray before = readWholeFile(file);
            const QByteArray after = withoutPatchLines(before, patch);
            // Files without a matching line are not rewritten.
            if (after != before)
                replaceKeepingMode(file, after);
        } catch (const Error& error) {
            // A failure does not stop the loop; each failed file is reported with its reason.
            failed << file + QStringLiteral(": ") + QString::fromUtf8(error.what());
        }
    }
    return failed;
}
