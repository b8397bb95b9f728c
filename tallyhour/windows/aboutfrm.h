#pragma once

#include "tallyhour/assistants/update_addresses.h"

#include <QDialog>

class ProgramCore;
class QLabel;
class QPushButton;

// "About": the program's name and version over its notice, and the button that looks for a
// newer release. Shown modally with exec().
class Taboutfrm : public QDialog {
    Q_OBJECT
public:
    Taboutfrm(ProgramCore& core, const UpdateAddresses& addresses, QWidget* parent = nullptr);

    // "Check for Updates": the interactive update check.
    void checkforupdatebtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProgramCore& core_;
    const UpdateAddresses& addresses_;

    QLabel* versionlbl = nullptr;
    QLabel* noticelbl = nullptr;
    QPushButton* checkforupdatebtn = nullptr;
    QPushButton* okbtn = nullptr;
};
