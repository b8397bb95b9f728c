#pragma once

#include "tallyhour/records/record_details.h"

#include <QDialog>

class DatabaseEditor;
class ProgramCore;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Record Details": corrects or deletes a record of the main record table (edit mode), or
// types in a manual entry for the database window (new-entry mode).
class Tlastrecordfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tlastrecordfrm(ProgramCore& core, QWidget* parent = nullptr);

    // Edit mode on a row of the main record table; returns when the dialog closes.
    void openEdit(int row);
    // New-entry mode for the database window; does nothing without a current log file.
    void openNewEntry(DatabaseEditor& editor);

    void okbtnClick();
    void deletebtnClick();

    // Whether the user changed a field other than the comment since the dialog was filled.
    bool changed() const { return changed_; }

private:
    void fill(const RecordTexts& texts);
    RecordTexts texts() const;
    void run();

    ProgramCore& core_;
    RecordDetails details_;
    // The database window's records in new-entry mode; none in edit mode.
    DatabaseEditor* target_ = nullptr;
    int row_ = -1;
    bool changed_ = false;

    QLineEdit* startedt = nullptr;
    QLineEdit* endedt = nullptr;
    QLineEdit* totaltimeedt = nullptr;
    QLineEdit* days = nullptr;
    QLineEdit* pausesedt = nullptr;
    QLineEdit* breaks = nullptr;
    QLineEdit* usernameedt = nullptr;
    QLineEdit* commentedt = nullptr;
    QCheckBox* workrecord = nullptr;
    QPushButton* deletebtn = nullptr;
    QPushButton* cancelbtn = nullptr;
    QPushButton* okbtn = nullptr;
};
