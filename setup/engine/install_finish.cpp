/*
 * Builds what the finish state shows after a successful install, and carries out what its OK, its
 * closing and unattended runs do. finishContent() turns the session's texts and the description's
 * options into a FinishContent. The window hands that back with the user's FinishAnswer, and
 * finishInstall() acts only on boxes that content made visible. Launch failures are only logged,
 * so the run still ends as installed.
 */
#include "setup/engine/install_finish.h"

#include "platform/desktop_launcher.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_session.h"
#include "setup/engine/language.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

namespace {

constexpr int kRussian = 1200;
constexpr int kInstallSuccessfulRow = 30;
constexpr int kSuccessfullyInstalledRow = 31;
constexpr int kOpenProgramRow = 32;
constexpr int kOkRow = 33;
constexpr int kNoRestartRow = 41;
constexpr int kRestartRow = 47;
constexpr int kOpenReadmeRow = 63;

// Joins the product title to row 31. Example: a Russian row "A ... B" becomes "A <title> B"; any
// other language, or a Russian row without "...", gives "<title> <row>".
QString successTitle(const InstallSession& session) {
    const QString row = session.text(kSuccessfullyInstalledRow);
    const QString title = session.product.text();
    // The Russian row names the program in its middle.
    const qsizetype gap = row.indexOf(QLatin1String("..."));
    if (session.language.base == kRussian && gap >= 0)
        return QString(row).replace(gap, 3, title);
    return title + QLatin1Char(' ') + row;
}

// A path of the setup description (folder tokens, backslashes) as a path on this system; empty
// when a token cannot be resolved. A relative path lies in the source folder, the current one.
QString localPath(const InstallSession& session, const QString& written) {
    QString path = resolveFolderTokens(written, tokenFolders(session));
    // An unresolved token leaves the kFolderNotFound marker in the text; the empty result makes
    // the callers log a warning instead of launching.
    if (path.contains(QLatin1String(kFolderNotFound)))
        return {};
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative path is made absolute against the current folder; example: "bin\app" becomes
    // "<current>/bin/app".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void startProgram(InstallSession& session) {
    // Called only when misc.openProgram is set, through a visible box or the unattended check,
    // because the optional is read here without a test; the program starts in its own folder.
    const QString program = localPath(session, session.description.misc.openProgram->path);
    if (program.isEmpty() ||
        !session.launcher().startProgram(program, {}, QFileInfo(program).path()))
        qCWarning(setupEngine).noquote() << "the program could not be started:" << program;
}

void openReadme(InstallSession& session) {
    const QString readme = localPath(session, session.description.misc.openReadme->path);
    if (readme.isEmpty() || !session.launcher().open(QUrl::fromLocalFile(readme)))
        qCWarning(setupEngine).noquote() << "the readme could not be opened:" << readme;
}

void openInstallUrl(InstallSession& session) {
    const Miscellaneous& misc = session.description.misc;
    if (misc.openUrlInstall.isEmpty())
        return;
    const int n = misc.openUrlRandom;
    // With n above 1 the page opens on one draw in n; example: n of 4 draws 0 to 3 and opens only
    // on 0.
    if (n > 1 && !urlDrawn(n, QRandomGenerator::global()->bounded(quint32(n))))
        return;
    // "www.example.com" is a web address to the desktop too.
    const QUrl url = QUrl::fromUserInput(misc.openUrlInstall);
    if (!session.launcher().open(url))
        qCWarning(setupEngine).noquote() << "the page could not be opened:" << url.toString();
}

} // namespace

bool urlDrawn(int randomN, quint32 draw) {
    return randomN <= 1 || draw == 0;
}

FinishContent finishContent(const InstallSession& session) {
    const Miscellaneous& misc = session.description.misc;
    FinishContent content;
    content.caption = session.text(kInstallSuccessfulRow);
    content.title = successTitle(session);
    content.ok = session.text(kOkRow);
    // A pending restart replaces both option boxes: the no-restart box shows unchecked, and the
    // program and readme boxes stay hidden.
    if (session.restartRequired) {
        content.restartText = session.text(kRestartRow);
        content.noRestart = {true, false, session.text(kNoRestartRow)};
        return content;
    }
    if (misc.openProgram) {
        content.openProgram.visible = true;
        content.openProgram.checked = misc.openProgram->checked;
        // English builds its own sentence around the product name; other languages take row 32 as
        // it stands.
        content.openProgram.text = session.language.base == kEnglishBase
                                       ? QStringLiteral("Open the ") + session.product.name +
                                             QStringLiteral(" program when you click OK")
                                       : session.text(kOpenProgramRow);
    }
    if (misc.openReadme)
        content.openReadme = {true, misc.openReadme->checked, session.text(kOpenReadmeRow)};
    return content;
}

void finishInstall(InstallSession& session, const FinishContent& content,
                   const FinishAnswer& answer) {
    if (!session.description.messages.onSuccessEnd.isEmpty())
        session.tell(session.description.messages.onSuccessEnd);
    // Restarts only when the no-restart box was shown and left unchecked; when the restart request
    // succeeds, the exit code becomes success.
    if (content.noRestart.visible && !answer.noRestart && session.restartComputer())
        session.exitCode = ExitCode::Success;
    if (content.openProgram.visible && answer.openProgram)
        startProgram(session);
    if (content.openReadme.visible && answer.openReadme)
        openReadme(session);
    // The page is offered after every OK, whichever boxes were ticked.
    openInstallUrl(session);
}

void closeFinished(InstallSession& session) {
    openInstallUrl(session);
}

void finishUnattended(InstallSession& session) {
    const Switches& switches = session.mode.switches;
    if (session.restartRequired) {
        // A required restart ends the unattended finish here, so the program never starts then,
        // even without /NOAUTORUN.
        if (!switches.has(u"/IU") && !switches.has(u"/NORESTART") && session.restartComputer())
            session.exitCode = ExitCode::Success;
        return;
    }
    if (session.description.misc.openProgram && !switches.has(u"/NOAUTORUN"))
        startProgram(session);
}
