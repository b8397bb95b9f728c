/*
 * Declares the window-based InstallerUi, which keeps the open install dialog and the passive
 * progress window between calls.
 */
#pragma once

#include "setup/engine/installer_ui.h"

#include <memory>

class InstallDialog;
class InstallMessageWindow;

// The installer's windows for normal and passive runs.
class WindowUi final : public InstallerUi {
public:
    WindowUi();
    ~WindowUi() override;

    NoticeAnswer showNotice(const NoticeContent& notice) override;
    bool ask(const Question& question) override;
    void showHelp(const QString& title, const QStringList& lines) override;
    void openDocument(const QString& path) override;
    void showWelcome(const WelcomeSplash& splash) override;
    void showInstallWindow(InstallForm& form) override;
    void showPatchWindow(PatchForm& form) override;
    std::optional<QString> pickFolder(const QString& start) override;
    void showMissingRequirement(MissingRequirementForm& form) override;
    void showProgress(const InstallProgress& progress) override;
    void endProgress() override;

private:
    // Not owned; showProgress() uses it to reach the dialog.
    InstallDialog* installWindow_ = nullptr; // while one is open
    // Owned; created by the first passive showProgress() and destroyed by endProgress() or
    // together with this object.
    std::unique_ptr<InstallMessageWindow> messageWindow_;
};
