#pragma once

#include <QDialog>

class InstallForm;

// Disclaimer: the licence agreement of the classic window. Install (cmdInstall) accepts;
// Cancel (cmdCancel) and closing reject.
class DisclaimerWindow : public QDialog {
    Q_OBJECT
public:
    explicit DisclaimerWindow(const InstallForm& form, QWidget* parent = nullptr);
};
