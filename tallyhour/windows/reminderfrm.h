#pragma once

#include "tallyhour/reminders/reminder_editor.h"

#include <QDialog>

class GridModel;
class GridView;
class ProgramCore;
class QAction;
class QMenu;
class QToolButton;
struct ProgramWindows;

// "Reminder Form": the reminders as a table, with Add, Edit and Delete. Edit and Delete wait for
// a click on a cell; the table shows the store's rows as they change, also while a reminder that
// fired is handled on top of it.
class Treminderfrm : public QDialog {
    Q_OBJECT
public:
    Treminderfrm(ProgramCore& core, ProgramWindows& windows, QWidget* parent = nullptr);

    // The main window's "Reminders": Edit and Delete off, then the window, modally; returns when
    // it closes.
    void showReminders();

    void addbtnClick();
    void editbtnClick();
    void delbtnClick();
    void SaveTableConfiguration1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProgramCore& core_;
    ProgramWindows& windows_;
    ReminderEditor editor_;

    QToolButton* addbtn = nullptr;
    QToolButton* editbtn = nullptr;
    QToolButton* delbtn = nullptr;
    GridView* remgrid = nullptr;
    GridModel* model_ = nullptr;
    QMenu* rempopup = nullptr;
    QAction* SaveTableConfiguration1 = nullptr;
};
