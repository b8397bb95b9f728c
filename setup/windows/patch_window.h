#pragma once

#include <QDialog>

class PatchForm;

// The patch window `Patch1`: the patch title, a heading ("Description", or why there is nothing
// to do) over the patch's description, the instruction, Next and Cancel. Next applies the patch
// through the form; Cancel and closing the window cancel through it. The window closes once the
// form ended the run.
class PatchWindow : public QDialog {
    Q_OBJECT
public:
    explicit PatchWindow(PatchForm& form, QWidget* parent = nullptr);

    void reject() override;

protected:
    // The hidden keys Alt+F12 (keep the install log) and Alt+F11 (ask for a restore point).
    void keyPressEvent(QKeyEvent* event) override;

private:
    PatchForm& form_;
};
