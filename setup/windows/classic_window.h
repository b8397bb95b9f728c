#pragma once

#include "setup/windows/install_dialog.h"
#include "setup/windows/shortcut_boxes.h"

#include <optional>

class QLineEdit;
class QProgressBar;

// Install: the classic install window (GUI type CLASSIC) over an InstallForm. The folder is
// picked in the folder tree or typed; Install shows the Disclaimer window first when there is a
// licence text; the InstSuccess window follows a successful install. It closes once the form has
// ended the run.
class ClassicWindow : public InstallDialog {
    Q_OBJECT
public:
    explicit ClassicWindow(InstallForm& form, QWidget* parent = nullptr);

    void showProgress(const InstallProgress& progress) override;

private:
    void install();
    void refresh();

    QLineEdit* folder_;
    QProgressBar* progressBar_;
    std::optional<ShortcutBoxes> shortcuts_; // made after the folder tree, for the tab order
};
