/*
 * Shows the current log database file in an editable grid that wraps the table of a
 * DatabaseEditor, with a context menu of record commands. prepare applies a saved column layout,
 * opens the editor, reloads the grid model and restores the stored window placement. done sends
 * the close through closeQuery, which asks the editor to close and, only when it agrees, stores
 * the placement. Commands that change records call the editor and then reload the model, since the
 * grid shows the editor's table. Commands that can throw run through runGuarded, which turns a
 * std::exception into an error box.
 */
#include "tallyhour/windows/dbfrm.h"

#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/holidayfrm.h"
#include "tallyhour/windows/lastrecordfrm.h"
#include "tallyhour/windows/program_windows.h"
#include "ui/error_text.h"
#include "ui/grid_model.h"
#include "ui/grid_printer.h"
#include "ui/grid_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace {
// The grid's column layout is stored in this file in the data folder, under this section name;
// prepare reads it and "Save Table Configuration" writes it.
const QString kLayoutFile = QStringLiteral("datagrid.ini");
const QString kLayoutName = QStringLiteral("TASK");

// One option entry per log field, indexed by field number. The flag fields sort as booleans. Only
// the comment, work and project cells can be edited, so only they raise cellEdited. The work field
// is in both lists.
std::vector<GridColumnOptions> columnOptions() {
    std::vector<GridColumnOptions> options(LogFieldCount);
    for (const int field : {FieldWork, FieldModified, FieldAuto, FieldHoliday, FieldVacation}) {
        options[static_cast<size_t>(field)].sort = SortType::Boolean;
    }
    for (const int field : {FieldComment, FieldWork, FieldProject}) {
        options[static_cast<size_t>(field)].editable = true;
    }
    return options;
}
} // namespace

// The printer belongs to the window, so what Print Settings chooses stays on it for every later
// Print while the window exists.
Tdbfrm::Tdbfrm(ProgramCore& core, ProgramWindows& windows, QWidget* parent)
    : QDialog(parent), core_(core), windows_(windows), editor_(core),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("dbfrm"));
    setWindowTitle(QStringLiteral("Database"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    datagrid = new GridView(this);
    datagrid->setObjectName(QStringLiteral("datagrid"));
    // The model reads editor_.table(), so editor_ must be built first. After any change made
    // through the editor, the model needs reload() before the grid shows it.
    model_ = new GridModel(editor_.table(), columnOptions(), this);
    datagrid->setGridModel(model_);
    // An edit made in a cell changes the editor's table directly, so the editor is marked changed
    // for the save question at close.
    connect(model_, &GridModel::cellEdited, this, [this] { editor_.markChanged(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(datagrid);
    // buildMenu connects to the grid's context-menu signal, so the grid must exist first.
    buildMenu();
}

Tdbfrm::~Tdbfrm() = default;

void Tdbfrm::buildMenu() {
    dbpopup = new QMenu(this);
    dbpopup->setObjectName(QStringLiteral("dbpopup"));
    // Adds one menu action with its caption, gives it an object name and runs the given member
    // handler when it is triggered.
    auto item = [this](const char* name, const char* caption, void (Tdbfrm::*handler)()) {
        QAction* action = dbpopup->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    SaveTableConfiguration1 = item("SaveTableConfiguration1", "Save Table Configuration",
                                   &Tdbfrm::SaveTableConfiguration1Click);
    dbpopup->addSeparator();
    DeleteRow1 = item("DeleteRow1", "Delete Row", &Tdbfrm::DeleteRow1Click);
    dbpopup->addSeparator();
    DeleteALLrows1 = item("DeleteALLrows1", "Delete ALL rows", &Tdbfrm::DeleteALLrows1Click);
    dbpopup->addSeparator();
    ChangeWORKmarkingstate1 = item("ChangeWORKmarkingstate1", "Change WORK marking state",
                                   &Tdbfrm::ChangeWORKmarkingstate1Click);
    AddaManualEntry1 =
        item("AddaManualEntry1", "Add a Manual Entry", &Tdbfrm::AddaManualEntry1Click);
    dbpopup->addSeparator();
    Createcopyofthisdatabasefile1 =
        item("Createcopyofthisdatabasefile1", "Create copy of this database file",
             &Tdbfrm::Createcopyofthisdatabasefile1Click);
    dbpopup->addSeparator();
    PrintSettings1 = item("PrintSettings1", "Print Settings", &Tdbfrm::PrintSettings1Click);
    Print1 = item("Print1", "Print", &Tdbfrm::Print1Click);
    dbpopup->addSeparator();
    AddHolidayVacation1 =
        item("AddHolidayVacation1", "Add Holiday/Vacation", &Tdbfrm::AddHolidayVacation1Click);

    // With a custom policy the grid emits the click position in viewport coordinates; it is mapped
    // to screen coordinates for the popup.
    datagrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(datagrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { dbpopup->popup(datagrid->viewport()->mapToGlobal(at)); });
}

// Only std::exception is caught; any other thrown type passes on to the caller.
bool Tdbfrm::runGuarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
        return false;
    }
}

void Tdbfrm::showDatabase() {
    if (prepare()) {
        exec();
    }
}

// The layout is applied only when its file exists. A missing file leaves the columns for the
// fitting step below.
bool Tdbfrm::prepare() {
    const QString layout = core_.dataFile(kLayoutFile);
    const bool laidOut = QFileInfo::exists(layout);
    if (laidOut) {
        datagrid->applyLayout(layout, kLayoutName);
    }
    bool opened = false;
    // A throwing open shows an error box and returns false. A false result from open means there
    // is no file and shows nothing. Both paths reload the model first, so the grid never keeps a
    // table from an earlier opening.
    if (!runGuarded([&] { opened = editor_.open(); })) {
        model_->reload();
        return false;
    }
    model_->reload();
    if (!opened) {
        return false;
    }
    // Without a saved layout the columns first fit their texts; later openings keep what the
    // user made of them.
    if (!laidOut && !columnsFitted_) {
        datagrid->resizeColumnsToContents();
        columnsFitted_ = true;
    }
    setWindowTitle(core_.currentFile());
    Settings& settings = core_.settings();
    // The state is reset to normal first so that setGeometry sets the normal placement; the stored
    // maximised flag is applied afterwards. Without stored keys the window opens at 225,177 with a
    // size of 870 by 600.
    setWindowState(Qt::WindowNoState);
    setGeometry(settings.integer(QStringLiteral("DbFrmLeft"), 225),
                settings.integer(QStringLiteral("DbFrmTop"), 177),
                settings.integer(QStringLiteral("DbFrmWidth"), 870),
                settings.integer(QStringLiteral("DbFrmHeight"), 600));
    if (settings.boolean(QStringLiteral("DbFrmMax"), false)) {
        setWindowState(Qt::WindowMaximized);
    }
    return true;
}

// Returning without calling the base keeps the dialog open. This happens when the editor refuses
// to close or its close throws.
void Tdbfrm::done(int result) {
    if (closeQuery()) {
        QDialog::done(result);
    }
}

bool Tdbfrm::closeQuery() {
    bool closes = false;
    // A close that throws shows the error box. Either way the placement is not stored and the
    // window stays open.
    if (!runGuarded([&] { closes = editor_.close(); }) || !closes) {
        return false;
    }
    writePlacement();
    return true;
}

void Tdbfrm::writePlacement() {
    Settings& settings = core_.settings();
    const bool maximised = isMaximized();
    // A maximised window keeps the placement it returns to.
    const QRect placed = maximised ? normalGeometry() : geometry();
    settings.setInteger(QStringLiteral("DbFrmTop"), placed.top());
    settings.setInteger(QStringLiteral("DbFrmLeft"), placed.left());
    settings.setInteger(QStringLiteral("DbFrmWidth"), placed.width());
    settings.setInteger(QStringLiteral("DbFrmHeight"), placed.height());
    settings.setBoolean(QStringLiteral("DbFrmMax"), maximised);
}

void Tdbfrm::SaveTableConfiguration1Click() {
    runGuarded([this] { datagrid->saveLayout(core_.dataFile(kLayoutFile), kLayoutName); });
}

// The row is the grid's current table row, handed to the editor as it is.
void Tdbfrm::DeleteRow1Click() {
    const int row = datagrid->currentTableRow();
    editor_.deleteRow(row);
    model_->reload();
}

void Tdbfrm::DeleteALLrows1Click() {
    editor_.deleteAllRows();
    model_->reload();
}

void Tdbfrm::ChangeWORKmarkingstate1Click() {
    const int row = datagrid->currentTableRow();
    editor_.flipWork(row);
    model_->reload();
    // The same row is selected again after the reload, so the flipped record stays current.
    datagrid->selectTableRow(row);
}

void Tdbfrm::AddaManualEntry1Click() {
    // The new entry goes into editor_, the window's copy of the records, not into the file.
    windows_.lastrecordfrm->openNewEntry(editor_);
    model_->reload();
}

void Tdbfrm::Createcopyofthisdatabasefile1Click() {
    // The dialog starts in the data folder and does not warn about an existing file. A cancelled
    // dialog returns an empty name, which createCopyAs ignores.
    const QString name = QFileDialog::getSaveFileName(
        this, QString(), core_.environment().dataFolder, QStringLiteral("Tallyhour file (*.tly)"),
        nullptr, QFileDialog::DontConfirmOverwrite);
    createCopyAs(name);
}

void Tdbfrm::createCopyAs(const QString& chosenName) {
    if (chosenName.isEmpty()) {
        return;
    }
    runGuarded([&] { editor_.createCopy(chosenName); });
}

void Tdbfrm::PrintSettings1Click() {
    // The dialog works on printer_ itself, so its choices remain for Print; the dialog's result is
    // not needed.
    QPrintDialog dialog(printer_.get(), this);
    dialog.exec();
}

void Tdbfrm::Print1Click() {
    // Without a printer on this machine and none chosen, printing goes nowhere: offer the
    // settings, where a PDF file can be chosen.
    if (printer_->outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
        QPrintDialog dialog(printer_.get(), this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    }
    // The grid prints with its current layout, and the current file's path is passed to printGrid.
    runGuarded([this] { printGrid(*datagrid, *printer_, core_.currentFile()); });
}

void Tdbfrm::AddHolidayVacation1Click() {
    // The entry is added through editor_, so it reaches the file only when the records are saved
    // at close.
    windows_.holidayfrm->openForDatabase(editor_);
    model_->reload();
}
