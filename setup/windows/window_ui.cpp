/*
 * Implements InstallerUi with Qt windows. Each window is built on the stack and run modally with
 * exec(), so every call returns only after its window closes, and the form passed in outlives that
 * window. Progress is routed by run type: passive runs get a separate message window kept between
 * calls, and other runs go to the install window while showInstallWindow() is running it.
 */
#include "setup/windows/window_ui.h"

#include "setup/engine/install_form.h"
#include "setup/engine/program_folder.h"
#include "setup/windows/classic_window.h"
#include "setup/windows/install_message_window.h"
#include "setup/windows/missing_requirement_window.h"
#include "setup/windows/notice_window.h"
#include "setup/windows/patch_window.h"
#include "setup/windows/question_window.h"
#include "setup/windows/welcome_window.h"
#include "setup/windows/wizard_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>
#include <algorithm>

WindowUi::WindowUi() = default;
WindowUi::~WindowUi() = default;

NoticeAnswer WindowUi::showNotice(const NoticeContent& notice) {
    NoticeWindow window(notice);
    // The answer is read whatever exec() returns, so closing the window still reports the boxes'
    // states.
    window.exec();
    return window.answer();
}

bool WindowUi::ask(const Question& question) {
    QuestionWindow window(question);
    return window.exec() == QDialog::Accepted;
}

void WindowUi::showHelp(const QString& title, const QStringList& lines) {
    QMessageBox box(QMessageBox::Information, title, lines.join(QLatin1Char('\n')),
                    QMessageBox::Ok);
    // One switch per line: the box would otherwise wrap them at its default width.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // The widest line in pixels plus one average character width becomes the label's minimum
        // width; lines of 300 and 420 pixels give 420 plus that margin.
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        label->setMinimumWidth(widest + label->fontMetrics().averageCharWidth());
    }
    box.exec();
}

void WindowUi::openDocument(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WindowUi::showWelcome(const WelcomeSplash& splash) {
    WelcomeWindow window(splash);
    window.exec();
}

void WindowUi::showInstallWindow(InstallForm& form) {
    std::unique_ptr<InstallDialog> window;
    if (form.guiType() == GuiType::Classic)
        window = std::make_unique<ClassicWindow>(form);
    else
        window = std::make_unique<WizardWindow>(form);
    // The pointer is cleared after exec() because the window is destroyed when this call returns.
    installWindow_ = window.get();
    window->exec();
    installWindow_ = nullptr;
}

void WindowUi::showPatchWindow(PatchForm& form) {
    PatchWindow window(form);
    window.exec();
}

void WindowUi::showProgress(const InstallProgress& progress) {
    if (progress.passive) {
        // The message window is created on the first passive update only; later passive updates
        // leave it as it is.
        if (!messageWindow_) {
            messageWindow_ = std::make_unique<InstallMessageWindow>(progress);
            messageWindow_->show();
        }
    } else if (installWindow_ != nullptr) {
        installWindow_->showProgress(progress);
    }
    // The install runs on this thread: the windows paint, and a Cancel is taken, here.
    QCoreApplication::processEvents();
}

void WindowUi::endProgress() {
    messageWindow_.reset();
}

std::optional<QString> WindowUi::pickFolder(const QString& start) {
    QFileDialog picker(nullptr, QString(), deepestExistingFolder(start));
    picker.setObjectName(QStringLiteral("frmFolderBrowse"));
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    picker.setOption(QFileDialog::DontUseNativeDialog);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    // value(0) yields an empty string rather than failing when nothing is selected.
    return picker.selectedFiles().value(0);
}

void WindowUi::showMissingRequirement(MissingRequirementForm& form) {
    MissingRequirementWindow window(form);
    window.exec();
}
