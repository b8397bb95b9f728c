#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// "Cancel" and "OK" at the bottom right of a dialog, named cancelbtn and okbtn as the language
// files address them. Cancel closes the dialog; OK is the default button, its click is the
// caller's.
struct DialogButtons {
    QHBoxLayout* row;
    QPushButton* cancel;
    QPushButton* ok;
};

DialogButtons addCancelOk(QDialog* dialog);
