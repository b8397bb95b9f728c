/*
 * Implements the session's contact with the user. String-table text, notices, questions, help,
 * documents and the install windows go to the InstallerUi when hasWindows(). Otherwise they fall
 * back to the silent error file, stderr, stdout or a preset answer. Notices take their title and
 * line from the session's message fields, which tell fills in. Progress and cancel share state:
 * fileCopied updates progress and checks for a pending cancel, requestCancel records one only
 * while progress.cancellable is set, and endProgress clears that flag.
 */
#include "setup/engine/install_session.h"

#include "platform/clock.h"
#include "platform/desktop_launcher.h"
#include "platform/system_restart.h"
#include "platform/waiter.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/help_text.h"
#include "setup/engine/install_cancel.h"
#include "setup/engine/missing_requirement.h"
#include "setup/engine/program_runner.h"
#include "setup/engine/silent_error_file.h"

#include <QFile>
#include <QTextStream>

namespace {

// String-table rows, read in the session's base language.
constexpr int kNoticeTitleRow = 22;
constexpr int kOkRow = 23;
constexpr int kKeepLogRow = 24;
constexpr int kNoRestartRow = 41;
constexpr int kCreateFolderTitleRow = 16;
constexpr int kCreateFolderTextRow = 17;
constexpr int kYesRow = 18;
constexpr int kNoRow = 19;

} // namespace

InstallSession::InstallSession(const StringTable& strings, RegistryStore& registry,
                               SystemRestart& restart, RunPlaces places, InstallerUi* ui)
    : places(std::move(places)), strings_(strings), registry_(registry), restart_(restart),
      ui_(ui) {
    // Function-local statics, created on the first construction and shared by every session.
    static SystemLauncher desktop;
    static ProcessRunner processes;
    static const SystemClock systemClock;
    static EventLoopWaiter eventLoop;
    launcher_ = &desktop;
    programs_ = &processes;
    clock_ = &systemClock;
    waiter_ = &eventLoop;
}

QString InstallSession::text(int row) const {
    return strings_.text(language.base, row);
}

// message.title is used once and cleared whichever path follows, so the next notice falls back to
// row 22. An empty silentText falls back to the shown line. A silent run writes the silent text
// into the temp folder and shows nothing. A run without windows prints the text to stderr. Only
// with windows does the answer reach closeNotice.
void InstallSession::showNotice(NoticeBoxes boxes, const QString& silentText) {
    NoticeContent notice;
    notice.title = message.title.isEmpty() ? text(kNoticeTitleRow) : message.title;
    message.title.clear();
    notice.text = message.line;
    notice.silentText = silentText.isEmpty() ? message.line : silentText;
    notice.okText = text(kOkRow);
    notice.keepLogText = text(kKeepLogRow);
    notice.noRestartText = text(kNoRestartRow);
    notice.boxes = boxes;

    if (mode.ui == UiMode::Silent) {
        try {
            writeSilentErrorFile(places.tempFolder, notice.silentText);
        } catch (const Error& error) {
            // The exit code still reports the failure; the caller only misses the text.
            qCWarning(setupEngine).noquote() << error.className() << ": " << error.what();
        }
        return;
    }
    if (!hasWindows()) {
        // No display: the message is the run's answer to the user at the command line.
        QTextStream(stderr) << notice.text << Qt::endl;
        return;
    }
    closeNotice(notice, ui_->showNotice(notice));
}

void InstallSession::closeNotice(const NoticeContent& notice, const NoticeAnswer& answer) {
    // Applies only when the notice had the keep-log box, the box was left unchecked, and a log
    // path is recorded.
    if (notice.boxes.keepLog && !answer.keepLogChecked && !files.installLog.isEmpty()) {
        // The failed install keeps its log read-only so that it survives; the user let it go.
        QFile::setPermissions(files.installLog,
                              QFile::permissions(files.installLog) | QFileDevice::WriteOwner);
    }
    // The restart the run was waiting for is done: nothing is pending any more.
    if (notice.boxes.noRestart && !answer.noRestartChecked)
        exitCode = restartComputer() ? ExitCode::Success : ExitCode::RestartRequired;
}

// A RestartError becomes a warning and false; any other exception passes through.
bool InstallSession::restartComputer() {
    try {
        restart_.restartComputer();
        return true;
    } catch (const RestartError& error) {
        qCWarning(setupEngine).noquote() << error.className() << ": " << error.what();
        return false;
    }
}

void InstallSession::tell(const QString& line, const QString& silentText, NoticeBoxes boxes) {
    // The line stays in message.line after the notice is shown.
    message.line = line;
    showNotice(boxes, silentText);
}

bool InstallSession::ask(const Question& question) {
    // Without windows the question's preset silentAnswer decides; createDirQuestion presets true.
    return hasWindows() ? ui_->ask(question) : question.silentAnswer;
}

Question InstallSession::createDirQuestion() const {
    return {QuestionKind::CreateDir,
            text(kCreateFolderTitleRow),
            text(kCreateFolderTextRow),
            text(kYesRow),
            text(kNoRow),
            true};
}

void InstallSession::showHelp() {
    if (!hasWindows()) {
        // Without windows the help is the run's answer at the command line.
        QTextStream out(stdout);
        for (const QString& line : helpLines())
            out << line << '\n';
        out.flush();
        return;
    }
    ui_->showHelp(helpTitle(), helpLines());
}

void InstallSession::openDocument(const QString& path) {
    if (hasWindows())
        ui_->openDocument(path);
}

void InstallSession::showWelcome(const WelcomeSplash& splash) {
    if (hasWindows())
        ui_->showWelcome(splash);
}

void InstallSession::showInstallWindow(InstallForm& form) {
    if (hasWindows())
        ui_->showInstallWindow(form);
}

void InstallSession::showPatchWindow(PatchForm& form) {
    if (hasWindows())
        ui_->showPatchWindow(form);
}

void InstallSession::showProgress() {
    if (hasWindows())
        ui_->showProgress(progress);
}

void InstallSession::fileCopied(int done, int total) {
    progress.done = done;
    progress.total = total;
    // Example: at 4 of 10 a cancel is still taken, and at 10 of 10 it is not. The check below
    // still runs, so a cancel requested earlier throws even on the last file.
    progress.cancellable = done < total;
    // The windows take input here: a Cancel comes in meanwhile.
    showProgress();
    checkCancelled();
}

void InstallSession::checkCancelled() const {
    if (cancelRequested_)
        throw InstallCancelled();
}

void InstallSession::requestCancel() {
    // A request made while nothing is cancellable is dropped, not kept for later.
    if (progress.cancellable)
        cancelRequested_ = true;
}

void InstallSession::endProgress() {
    progress.cancellable = false;
    if (hasWindows())
        ui_->endProgress();
}

std::optional<QString> InstallSession::pickFolder(const QString& start) {
    // Without windows no folder can be picked, so the result is nullopt.
    return hasWindows() ? ui_->pickFolder(start) : std::nullopt;
}

void InstallSession::showMissingRequirement(MissingRequirementForm& form) {
    if (hasWindows())
        ui_->showMissingRequirement(form);
    // A form the UI did not end, or that was never shown because there are no windows, is
    // cancelled here.
    if (!form.ended())
        form.cancel();
}
