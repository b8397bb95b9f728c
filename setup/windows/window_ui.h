#pragma once

#include "setup/engine/installer_ui.h"

// The installer's windows for normal and passive runs.
class WindowUi final : public InstallerUi {
public:
    NoticeAnswer showNotice(const NoticeContent& notice) override;
    bool ask(const Question& question) override;
    void showHelp(const QString& title, const QStringList& lines) override;
    void openDocument(const QString& path) override;
    void showWelcome(const WelcomeSplash& splash) override;
    void showInstallWindow(InstallForm& form) override;
    std::optional<QString> pickFolder(const QString& start) override;
    void showMissingRequirement(MissingRequirementForm& form) override;
};
