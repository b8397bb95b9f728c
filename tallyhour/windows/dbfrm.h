#pragma once

#include "tallyhour/records/database_editor.h"

#include <QDialog>

#include <memory>

class GridModel;
class GridView;
class ProgramCore;
class QAction;
class QMenu;
class QPrinter;
struct ProgramWindows;

// The database window: every record of the current log database file as a table, on its own
// copy of the records that reaches the file only when the user saves it at close.
class Tdbfrm : public QDialog {
    Q_OBJECT
public:
    Tdbfrm(ProgramCore& core, ProgramWindows& windows, QWidget* parent = nullptr);
    ~Tdbfrm() override;

    // Loads the current log database file and shows the window; returns when it closes. Without
    // a file at the current path nothing happens.
    void showDatabase();
    // The steps of showDatabase before the window shows; false when there is no file.
    bool prepare();

    // Context-menu commands.
    void SaveTableConfiguration1Click();
    void DeleteRow1Click();
    void DeleteALLrows1Click();
    void ChangeWORKmarkingstate1Click();
    void AddaManualEntry1Click();
    void Createcopyofthisdatabasefile1Click();
    void PrintSettings1Click();
    void Print1Click();
    void AddHolidayVacation1Click();

    // "Create copy of this database file" with the name chosen in the save dialog.
    void createCopyAs(const QString& chosenName);
    // The printer the print settings chose; "Print" prints on it.
    QPrinter& printer() { return *printer_; }
    bool changed() const { return editor_.changed(); }

    // Closing runs the save question; a save that fails keeps the window open.
    void done(int result) override;

private:
    void buildMenu();
    // Runs a command under the error box; false when it failed.
    bool runGuarded(const std::function<void()>& command);
    bool closeQuery();
    void writePlacement();

    ProgramCore& core_;
    ProgramWindows& windows_;
    DatabaseEditor editor_;
    std::unique_ptr<QPrinter> printer_;
    bool columnsFitted_ = false;

    GridView* datagrid = nullptr;
    GridModel* model_ = nullptr;
    QMenu* dbpopup = nullptr;
    QAction* SaveTableConfiguration1 = nullptr;
    QAction* DeleteRow1 = nullptr;
    QAction* DeleteALLrows1 = nullptr;
    QAction* ChangeWORKmarkingstate1 = nullptr;
    QAction* AddaManualEntry1 = nullptr;
    QAction* Createcopyofthisdatabasefile1 = nullptr;
    QAction* PrintSettings1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* AddHolidayVacation1 = nullptr;
};
