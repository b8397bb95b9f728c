/*
 * Shows the stored reminders in a grid with Add, Edit and Delete tool buttons and a context menu
 * that saves the grid's column layout. All changes go through one ReminderEditor member built from
 * the core's services. Add and Edit open the shared Reminder Details dialog on that editor, Delete
 * removes the current row, and the grid reloads whenever the reminder alerts report a refresh.
 * showReminders() is the entry point: it turns off Edit and Delete and blocks until the form
 * closes.
 */
#include "tallyhour/windows/reminderfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/program_windows.h"
#include "tallyhour/windows/remfrm.h"
#include "ui/grid_model.h"
#include "ui/grid_view.h"
#include "ui/guarded_command.h"

#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Together these name where the grid layout is kept: the file resolved through the core's
// dataFile(), and the name of the layout inside it.
const QString kLayoutFile = QStringLiteral("remgrid.ini");
const QString kLayoutName = QStringLiteral("TASK");

std::vector<GridColumnOptions> columnOptions() {
    // One default option set per column; only the Enabled column gets a Boolean sort.
    std::vector<GridColumnOptions> options(kReminderColumnCount);
    options[ReminderEnabled].sort = SortType::Boolean;
    return options;
}
} // namespace

Treminderfrm::Treminderfrm(ProgramCore& core, ProgramWindows& windows, QWidget* parent)
    : QDialog(parent), core_(core), windows_(windows),
      editor_(core.reminders(), core.reminderAlerts(), core.clock(), core.environment().format,
              core.prompts(), [&core](int k) { return core.messages().line(k); }) {
    setObjectName(QStringLiteral("reminderfrm"));
    setWindowTitle(QStringLiteral("Reminder Form"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("remtoolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Makes a text-beside-icon tool button on the toolbar and connects its click to the given
    // member.
    auto button = [&](const char* name, const char* caption, QStyle::StandardPixmap glyph,
                      void (Treminderfrm::*click)()) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        b->setIcon(style()->standardIcon(glyph));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(b, &QToolButton::clicked, this, click);
        toolbar->addWidget(b);
        return b;
    };
    addbtn = button("addbtn", "Add", QStyle::SP_FileDialogNewFolder, &Treminderfrm::addbtnClick);
    editbtn =
        button("editbtn", "Edit", QStyle::SP_FileDialogDetailedView, &Treminderfrm::editbtnClick);
    delbtn = button("delbtn", "Delete", QStyle::SP_TrashIcon, &Treminderfrm::delbtnClick);
    editbtn->setEnabled(false);
    delbtn->setEnabled(false);

    remgrid = new GridView(this);
    remgrid->setObjectName(QStringLiteral("remgrid"));
    model_ = new GridModel(core_.reminders().table(), columnOptions(), this);
    remgrid->setGridModel(model_);
    remgrid->setColumnWidth(ReminderDate, 140);
    remgrid->setColumnWidth(ReminderName, 180);
    remgrid->setColumnWidth(ReminderEnabled, 70);
    remgrid->setColumnWidth(ReminderComment, 240);
    // Once a cell was clicked, Edit and Delete stay on until the main window opens the form again.
    connect(remgrid, &QAbstractItemView::clicked, this, [this] {
        editbtn->setEnabled(true);
        delbtn->setEnabled(true);
    });
    // Every change of the rows ends with a refresh, wherever it was made.
    connect(&core_.reminderAlerts(), &ReminderAlerts::refreshed, model_, &GridModel::reload);

    rempopup = new QMenu(this);
    rempopup->setObjectName(QStringLiteral("rempopup"));
    SaveTableConfiguration1 = rempopup->addAction(QStringLiteral("Save Table Configuration"));
    SaveTableConfiguration1->setObjectName(QStringLiteral("SaveTableConfiguration1"));
    connect(SaveTableConfiguration1, &QAction::triggered, this,
            &Treminderfrm::SaveTableConfiguration1Click);
    remgrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(remgrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { rempopup->popup(remgrid->viewport()->mapToGlobal(at)); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addWidget(remgrid);
    resize(680, 360);
}

void Treminderfrm::showReminders() {
    editbtn->setEnabled(false);
    delbtn->setEnabled(false);
    exec();
}

void Treminderfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QString layout = core_.dataFile(kLayoutFile);
    // Runs on every show, so a saved layout is applied again each time. Without a saved file, the
    // widths set in the constructor stay.
    if (QFileInfo::exists(layout)) {
        remgrid->applyLayout(layout, kLayoutName);
    }
}

void Treminderfrm::addbtnClick() {
    // Not wrapped like Edit and Delete, since the details dialog reports errors from saving
    // itself. windows_ is read only at click time, after create() has also built remfrm.
    windows_.remfrm->openAdd(editor_);
}

void Treminderfrm::editbtnClick() {
    // openEdit throws when the row's date text does not convert, so the call goes through
    // runShowingError with the core's prompts.
    runShowingError(core_.prompts(),
                    [this] { windows_.remfrm->openEdit(editor_, remgrid->currentTableRow()); });
}

void Treminderfrm::delbtnClick() {
    // Removes the grid's current table row through the editor; the refreshed signal connected
    // above then reloads the grid.
    runShowingError(core_.prompts(), [this] { editor_.remove(remgrid->currentTableRow()); });
}

void Treminderfrm::SaveTableConfiguration1Click() {
    runShowingError(core_.prompts(),
                    [this] { remgrid->saveLayout(core_.dataFile(kLayoutFile), kLayoutName); });
}
