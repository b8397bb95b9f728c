#include "setup/engine/install_session.h"

#include "platform/system_restart.h"
#include "setup/engine/help_text.h"
#include "setup/engine/silent_error_file.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace {

constexpr int kNoticeTitleRow = 22;
constexpr int kOkRow = 23;
constexpr int kKeepLogRow = 24;
constexpr int kNoRestartRow = 41;
constexpr int kCreateFolderTitleRow = 16;
constexpr int kCreateFolderTextRow = 17;
constexpr int kYesRow = 18;
constexpr int kNoRow = 19;

} // namespace

InstallSession::InstallSession(const StringTable& strings, SystemRestart& restart, InstallerUi* ui)
    : tempFolder(QDir::tempPath()), strings_(strings), restart_(restart), ui_(ui) {}

QString InstallSession::text(int row) const {
    return strings_.text(languageBase, row);
}

void InstallSession::showNotice(NoticeBoxes boxes, const QString& silentText) {
    NoticeContent notice;
    notice.title = captionTitle.isEmpty() ? text(kNoticeTitleRow) : captionTitle;
    captionTitle.clear();
    notice.text = captionLine;
    notice.silentText = silentText.isEmpty() ? captionLine : silentText;
    notice.okText = text(kOkRow);
    notice.keepLogText = text(kKeepLogRow);
    notice.noRestartText = text(kNoRestartRow);
    notice.boxes = boxes;

    if (uiMode == UiMode::Silent) {
        try {
            writeSilentErrorFile(tempFolder, notice.silentText);
        } catch (const Error& error) {
            // The exit code still reports the failure; the caller only misses the text.
            QTextStream(stderr) << error.className() << ": " << error.what() << Qt::endl;
        }
        return;
    }
    closeNotice(notice, windows().showNotice(notice));
}

void InstallSession::closeNotice(const NoticeContent& notice, const NoticeAnswer& answer) {
    if (notice.boxes.keepLog && !answer.keepLogChecked && !installLogPath.isEmpty()) {
        // The failed install keeps its log read-only so that it survives; the user let it go.
        QFile::setPermissions(installLogPath,
                              QFile::permissions(installLogPath) | QFileDevice::WriteOwner);
    }
    if (notice.boxes.noRestart && !answer.noRestartChecked) {
        try {
            restart_.restartComputer();
        } catch (const RestartError& error) {
            QTextStream(stderr) << error.className() << ": " << error.what() << Qt::endl;
            exitCode = ExitCode::RestartRequired;
        }
    }
}

void InstallSession::tell(const QString& message, const QString& silentText, NoticeBoxes boxes) {
    captionLine = message;
    showNotice(boxes, silentText);
}

bool InstallSession::ask(const Question& question) {
    if (uiMode == UiMode::Silent)
        return question.silentAnswer;
    return windows().ask(question);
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
    if (uiMode == UiMode::Silent) {
        QTextStream out(stdout);
        for (const QString& line : helpLines())
            out << line << '\n';
        out.flush();
        return;
    }
    windows().showHelp(helpTitle(), helpLines());
}

void InstallSession::openDocument(const QString& path) {
    if (uiMode != UiMode::Silent)
        windows().openDocument(path);
}

InstallerUi& InstallSession::windows() {
    if (ui_ == nullptr)
        throw std::logic_error("setup: a window was needed in a run without windows");
    return *ui_;
}
