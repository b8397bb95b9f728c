/*
 * Builds the modal tracking dialog in code around a tracker that holds the program lists, the
 * running minutes and the usage table. The handlers pass each action to the tracker inside
 * runShowingError, then redraw from it. The Applications page moves names between the tracked and
 * untracked lists, the Database page edits and exports the usage table, and the Chart page sums a
 * date range into a small table and a bar chart. A one-minute timer calls sample() while the
 * tracker is sampling. The dialog is also the tracker's view and the recorder's listener, and it
 * passes session events on.
 */
#include "tallyhour/windows/appfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/app_chart.h"
#include "tallyhour/windows/main_window.h"
#include "tallyhour/windows/newappfrm.h"
#include "tallyhour/windows/program_windows.h"
#include "ui/export/table_export_source.h"
#include "ui/export_window.h"
#include "ui/grid_model.h"
#include "ui/grid_view.h"
#include "ui/guarded_command.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// 60,000 ms per sample, so each sample counts as one minute in the running-minutes table.
constexpr int kSampleInterval = 60000;
constexpr int kExportFieldLength = 4;
// The chart range opens on today minus 31 days and runs through today.
constexpr int kChartDays = 31;
const QString kLayoutFile = QStringLiteral("appdbgrid.ini");
// The section under which the Database grid's layout is stored in, and read from, kLayoutFile.
const QString kLayoutName = QStringLiteral("TASK");

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter does not press whichever of these buttons has focus.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* group(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QString selected(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void showNames(QListWidget* list, const QStringList& names) {
    // Remembers the selected name so that it is selected again after the redraw when it is still
    // in the new list. An empty selection selects nothing.
    const QString kept = selected(list);
    list->clear();
    list->addItems(names);
    const QList<QListWidgetItem*> found = list->findItems(kept, Qt::MatchExactly);
    if (!kept.isEmpty() && !found.isEmpty()) {
        list->setCurrentItem(found.first());
    }
}
} // namespace

Tappfrm::Tappfrm(ProgramCore& core, ProgramWindows& windows, WindowPrograms& programs,
                 QWidget* parent)
    : QDialog(parent), core_(core), windows_(windows),
      tracker_(core.settings(), core.clock(), core.environment().format, core.prompts(), programs,
               core.environment().dataFolder),
      repTable_({Column{QStringLiteral("App")}, Column{QStringLiteral("Time")}}) {
    setObjectName(QStringLiteral("appfrm"));
    setWindowTitle(QStringLiteral("Tracking of running applications"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    apptimer = new QTimer(this);
    apptimer->setInterval(kSampleInterval);
    connect(apptimer, &QTimer::timeout, this, &Tappfrm::apptimerTimer);

    enablecheckbox = new QCheckBox(QStringLiteral("Enable Application Tracking Function"), this);
    enablecheckbox->setObjectName(QStringLiteral("enablecheckbox"));
    connect(enablecheckbox, &QCheckBox::clicked, this, &Tappfrm::enablecheckboxClick);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->addTab(buildApplications(), QStringLiteral("Applications"));
    pages->addTab(buildDatabase(), QStringLiteral("Database"));
    pages->addTab(buildChart(), QStringLiteral("Chart"));
    // Changing page can make the Database grid visible for the first time, which is when its
    // column widths can be measured.
    connect(pages, &QTabWidget::currentChanged, this, &Tappfrm::fitUsageColumns);

    auto* startlbl = new QLabel(QStringLiteral("Start Date :"), this);
    startlbl->setObjectName(QStringLiteral("startlbl"));
    stdate = new QLineEdit(this);
    stdate->setObjectName(QStringLiteral("stdate"));
    stdate->setReadOnly(true);
    stdate->setMinimumWidth(170);
    cancelbtn = button(this, "cancelbtn", "Close");
    connect(cancelbtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildPolicy());
    bottom->addStretch(1);
    auto* session = new QVBoxLayout;
    auto* start = new QHBoxLayout;
    start->addWidget(startlbl);
    start->addWidget(stdate);
    session->addLayout(start);
    session->addStretch(1);
    auto* close = new QHBoxLayout;
    close->addStretch(1);
    close->addWidget(cancelbtn);
    session->addLayout(close);
    bottom->addLayout(session);

    auto* column = new QVBoxLayout(this);
    column->addWidget(enablecheckbox);
    column->addWidget(pages, 1);
    column->addLayout(bottom);
    setFixedSize(860, 600);

    // The view and the listener are registered only after every widget exists, because
    // showTracker() and the callbacks use them. showTracker() and showUsage() then fill the
    // widgets from the tracker's current state.
    tracker_.setView(*this);
    core_.recorder().setListener(this);
    showTracker();
    showUsage();
}

Tappfrm::~Tappfrm() {
    // Unregistered here so that neither the recorder nor the tracker keeps a pointer to the
    // destroyed dialog.
    core_.recorder().setListener(nullptr);
    tracker_.clearView();
}

// Each view gets its own menu, parented to the dialog and opened at the right-click point after
// mapping it from the viewport to screen coordinates.
QMenu* Tappfrm::popup(QAbstractItemView* owner, const char* name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, this, [owner, menu](QPoint at) {
        // The entry under the pointer becomes current, so that its name or column is the one
        // meant.
        const QModelIndex entry = owner->indexAt(at);
        if (entry.isValid()) {
            owner->setCurrentIndex(entry);
        }
        menu->popup(owner->viewport()->mapToGlobal(at));
    });
    return menu;
}

QAction* Tappfrm::item(QMenu* menu, const char* name, const char* caption,
                       void (Tappfrm::*handler)()) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

QWidget* Tappfrm::buildApplications() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("applicationspage"));

    QGroupBox* tracked = group(page, "trackgroup", "Tracked Applications");
    tracklist = new QListWidget(tracked);
    tracklist->setObjectName(QStringLiteral("tracklist"));
    (new QVBoxLayout(tracked))->addWidget(tracklist);
    DeleteTracked1 = item(popup(tracklist, "trackpopup"), "DeleteTracked1", "Delete",
                          &Tappfrm::DeleteTracked1Click);

    QGroupBox* untracked = group(page, "notrackgroup", "Untracked Applications");
    notracklist = new QListWidget(untracked);
    notracklist->setObjectName(QStringLiteral("notracklist"));
    (new QVBoxLayout(untracked))->addWidget(notracklist);
    DeleteUntracked1 = item(popup(notracklist, "notrackpopup"), "DeleteUntracked1", "Delete",
                            &Tappfrm::DeleteUntracked1Click);

    notrackbtn = button(page, "notrackbtn", ">>");
    trackbtn = button(page, "trackbtn", "<<");
    connect(notrackbtn, &QPushButton::clicked, this, &Tappfrm::notrackbtnClick);
    connect(trackbtn, &QPushButton::clicked, this, &Tappfrm::trackbtnClick);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(notrackbtn);
    moves->addWidget(trackbtn);
    moves->addStretch(1);

    TntSpeedButton1 = button(page, "TntSpeedButton1", "Refresh Lists");
    connect(TntSpeedButton1, &QPushButton::clicked, this, &Tappfrm::prepare);

    QGroupBox* running = group(page, "appgroup", "Actually Tracked Applications");
    appgrid = new GridView(running);
    appgrid->setObjectName(QStringLiteral("appgrid"));
    // Shows the tracker's running-minutes table directly. The second column sorts numerically, so
    // 10 follows 9.
    appModel_ =
        new GridModel(tracker_.runningMinutes().table(),
                      {GridColumnOptions{}, GridColumnOptions{false, SortType::Numeric}}, this);
    appgrid->setGridModel(appModel_);
    appgrid->setColumnWidth(RunningMinutes::ApplicationColumn, 180);
    // Wide enough for the header in the desktop's font.
    appgrid->setColumnWidth(RunningMinutes::RunningTimeColumn, 130);
    (new QVBoxLayout(running))->addWidget(appgrid);

    auto* lists = new QHBoxLayout;
    lists->addWidget(tracked, 1);
    lists->addLayout(moves);
    lists->addWidget(untracked, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(lists, 1);
    auto* refresh = new QHBoxLayout;
    refresh->addWidget(TntSpeedButton1);
    refresh->addStretch(1);
    left->addLayout(refresh);
    tracked->setFixedWidth(170);
    untracked->setFixedWidth(170);
    auto* row = new QHBoxLayout(page);
    row->addLayout(left);
    row->addWidget(running, 1);
    return page;
}

QWidget* Tappfrm::buildDatabase() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("databasepage"));
    QGroupBox* usage = group(page, "appdbgroup", "Actually Tracked Applications");
    appdbgrid = new GridView(usage);
    appdbgrid->setObjectName(QStringLiteral("appdbgrid"));
    (new QVBoxLayout(usage))->addWidget(appdbgrid);
    (new QVBoxLayout(page))->addWidget(usage);

    QMenu* menu = popup(appdbgrid, "dbpopup");
    DeleteRow1 = item(menu, "DeleteRow1", "Delete Row", &Tappfrm::DeleteRow1Click);
    DeleteColumn1 = item(menu, "DeleteColumn1", "Delete Column", &Tappfrm::DeleteColumn1Click);
    menu->addSeparator();
    Export1 = item(menu, "Export1", "Export", &Tappfrm::Export1Click);
    menu->addSeparator();
    SaveTableConfiguration1 = item(menu, "SaveTableConfiguration1", "Save table Configuration",
                                   &Tappfrm::SaveTableConfiguration1Click);
    return page;
}

QWidget* Tappfrm::buildChart() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("chartpage"));
    // The date edits use the environment's short date format, the same format the usage sums parse
    // with.
    auto dateEdit = [this, page](const char* name) {
        auto* edit = new QDateEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(core_.environment().format.shortDateFormat());
        return edit;
    };
    startdate = dateEdit("startdate");
    enddate = dateEdit("enddate");
    auto* startlbl = new QLabel(QStringLiteral("Start Date"), page);
    startlbl->setObjectName(QStringLiteral("startdatelbl"));
    auto* endlbl = new QLabel(QStringLiteral("End Date"), page);
    endlbl->setObjectName(QStringLiteral("enddatelbl"));
    TntSpeedButton2 = button(page, "TntSpeedButton2", "Create Chart");
    connect(TntSpeedButton2, &QPushButton::clicked, this, &Tappfrm::TntSpeedButton2Click);

    repgrid = new GridView(page);
    repgrid->setObjectName(QStringLiteral("repgrid"));
    repModel_ = new GridModel(
        repTable_, {GridColumnOptions{}, GridColumnOptions{false, SortType::Numeric}}, this);
    repgrid->setGridModel(repModel_);
    repgrid->setColumnWidth(0, 120);
    repgrid->setColumnWidth(1, 50);
    MakePareto1 =
        item(popup(repgrid, "reppopup"), "MakePareto1", "Make Pareto", &Tappfrm::MakePareto1Click);

    Chart1 = new AppChart(page);
    // The action's text starts as the chart's current left-axis title. Setting the text later
    // emits changed(), which copies it to the chart.
    leftaxistitle = new QAction(Chart1->leftAxisTitle(), page);
    leftaxistitle->setObjectName(QStringLiteral("leftaxistitle"));
    connect(leftaxistitle, &QAction::changed, this,
            [this] { Chart1->setLeftAxisTitle(leftaxistitle->text()); });

    auto* range = new QGridLayout;
    range->addWidget(startlbl, 0, 0);
    range->addWidget(startdate, 0, 1);
    range->addWidget(endlbl, 1, 0);
    range->addWidget(enddate, 1, 1);
    range->addWidget(TntSpeedButton2, 2, 0, 1, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(range);
    left->addWidget(repgrid, 1);
    auto* row = new QHBoxLayout(page);
    row->addLayout(left);
    row->addWidget(Chart1, 1);
    repgrid->setFixedWidth(210);
    return page;
}

QGroupBox* Tappfrm::buildPolicy() {
    newapplist = group(this, "newapplist", "In case of new application");
    newappButtons_ = new QButtonGroup(newapplist);
    auto* column = new QVBoxLayout(newapplist);
    const char* const items[] = {"add automatically to the tracking list",
                                 "add automatically to the untracking list",
                                 "ask me for confirmation (default)"};
    // Button ids 0, 1 and 2 follow the item order and are cast straight to NewProgramPolicy in
    // newapplistClick, so this order is the enum's order.
    for (int policy = 0; policy < 3; ++policy) {
        auto* choice = new QRadioButton(QString::fromUtf8(items[policy]), newapplist);
        newappButtons_->addButton(choice, policy);
        column->addWidget(choice);
    }
    connect(newappButtons_, &QButtonGroup::idClicked, this, &Tappfrm::newapplistClick);
    return newapplist;
}

bool Tappfrm::sampling() const {
    return apptimer->isActive();
}

void Tappfrm::startUp() {
    tracker_.startUp();
}

void Tappfrm::showTracking() {
    // prepare() brings the widgets in line with the settings before exec() blocks until the dialog
    // closes.
    prepare();
    exec();
}

void Tappfrm::prepare() {
    Settings& settings = core_.settings();
    const bool on = settings.boolean(QStringLiteral("AppTrack"), false);
    // setChecked() does not emit clicked, so the handler is called by hand, and only on a change,
    // to switch the tracker to the "AppTrack" setting.
    if (enablecheckbox->isChecked() != on) {
        enablecheckbox->setChecked(on);
        enablecheckboxClick();
    }
    // "NewAppTrack" defaults to 2, the confirmation choice. An id outside 0..2 finds no button and
    // leaves the choice as it is.
    if (QAbstractButton* policy =
            newappButtons_->button(settings.integer(QStringLiteral("NewAppTrack"), 2))) {
        policy->setChecked(true);
    }
    const QString layout = core_.dataFile(kLayoutFile);
    if (QFileInfo::exists(layout)) {
        appdbgrid->applyLayout(layout, kLayoutName);
        // A saved layout sets the column widths, so the automatic fit is cancelled.
        fitPending_ = false;
    }
    const QDate today = core_.clock().now().date();
    // The chart range is reset on every prepare, to today minus 31 days through today.
    startdate->setDate(today.addDays(-kChartDays));
    enddate->setDate(today);
    showTracker();
}

void Tappfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Called after the base show, so the grid is visible and can be measured.
    fitUsageColumns();
    centreOnScreen(*this);
}

void Tappfrm::enablecheckboxClick() {
    runShowingError(core_.prompts(), [this] { tracker_.setTracking(enablecheckbox->isChecked()); });
}

void Tappfrm::newapplistClick(int policy) {
    runShowingError(core_.prompts(),
                    [this, policy] { tracker_.setPolicy(static_cast<NewProgramPolicy>(policy)); });
}

void Tappfrm::notrackbtnClick() {
    // With nothing selected, an empty name goes to the tracker.
    runShowingError(core_.prompts(), [this] { tracker_.moveToUntracked(selected(tracklist)); });
}

void Tappfrm::trackbtnClick() {
    runShowingError(core_.prompts(), [this] { tracker_.moveToTracked(selected(notracklist)); });
}

void Tappfrm::DeleteTracked1Click() {
    runShowingError(core_.prompts(), [this] { tracker_.removeTracked(selected(tracklist)); });
}

void Tappfrm::DeleteUntracked1Click() {
    runShowingError(core_.prompts(), [this] { tracker_.removeUntracked(selected(notracklist)); });
}

void Tappfrm::DeleteRow1Click() {
    const int row = appdbgrid->currentTableRow();
    // A negative row means there is no current row. Otherwise the first message line is asked as a
    // yes/no question, and a "no" cancels.
    if (row < 0 || !core_.prompts().question(core_.messages().line(0))) {
        return;
    }
    // Only the tracker's table changes here; showUsage() then reloads the model or rebuilds it.
    tracker_.usage().removeRow(row);
    showUsage();
}

void Tappfrm::DeleteColumn1Click() {
    const QModelIndex current = appdbgrid->currentIndex();
    // removeColumn() refuses Start and End, so those columns stay and nothing is redrawn.
    if (current.isValid() && tracker_.usage().removeColumn(current.column())) {
        showUsage();
    }
}

void Tappfrm::Export1Click() {
    ExportSettings settings;
    settings.title = windowTitle();
    settings.exportDate = core_.clock().now();
    runExport(this, TableExportSource(tracker_.usage().table(), kExportFieldLength), settings,
              core_.prompts());
}

void Tappfrm::SaveTableConfiguration1Click() {
    runShowingError(core_.prompts(),
                    [this] { appdbgrid->saveLayout(core_.dataFile(kLayoutFile), kLayoutName); });
}

void Tappfrm::TntSpeedButton2Click() {
    // Chart and table are emptied first, so a failed sum (a bad date or number) leaves both empty
    // instead of showing the previous range.
    showSums({});
    runShowingError(core_.prompts(), [this] {
        showSums(minutesPerProgram(tracker_.usage(), startdate->date(), enddate->date(),
                                   core_.environment().format));
    });
}

void Tappfrm::MakePareto1Click() {
    std::vector<ProgramMinutes> sums;
    for (int row = 0; row < repTable_.rowCount(); ++row) {
        // Built from the shown table, not the usage table, so Pareto reorders whatever "Create
        // Chart" last showed.
        sums.push_back({repTable_.cell(0, row), repTable_.cell(1, row).toLongLong()});
    }
    showSums(paretoOrder(std::move(sums)));
}

void Tappfrm::showSums(const std::vector<ProgramMinutes>& sums) {
    // Chart and table are refilled together from the same sums, so bars and rows keep the same
    // order.
    Chart1->clear();
    repTable_.clear();
    for (const ProgramMinutes& sum : sums) {
        Chart1->addBar(sum.minutes, sum.program);
        const QString minutes = QString::number(sum.minutes);
        const QStringView cells[] = {sum.program, minutes};
        repTable_.addRow(cells);
    }
    // The model is reloaded once, after all rows are in.
    repModel_->reload();
}

void Tappfrm::apptimerTimer() {
    tracker_.sample();
}

void Tappfrm::showLists() {
    showNames(tracklist, tracker_.tracked().names());
    showNames(notracklist, tracker_.untracked().names());
}

void Tappfrm::showUsage() {
    const Table& usage = tracker_.usage().table();
    // A model whose column count still matches the table's is only reloaded.
    if (appdbModel_ != nullptr && appdbModel_->optionColumns() == usage.columnCount()) {
        appdbModel_->reload();
        return;
    }
    // Columns came or went: a model of the new columns, keeping the translated Start and End.
    std::vector<GridColumnOptions> options(static_cast<size_t>(usage.columnCount()));
    for (size_t c = UsageTable::FirstProgramColumn; c < options.size(); ++c) {
        options[c].sort = SortType::Numeric;
    }
    auto* model = new GridModel(tracker_.usage().table(), std::move(options), this);
    if (appdbModel_ != nullptr) {
        // Start and End keep the header texts of the old model. Program columns take their
        // captions from the table.
        const int kept = std::min<int>(UsageTable::FirstProgramColumn, usage.columnCount());
        for (int c = 0; c < kept; ++c) {
            model->setHeaderData(c, Qt::Horizontal, appdbModel_->headerData(c, Qt::Horizontal));
        }
    }
    appdbgrid->setGridModel(model);
    // The old model is deleted only after the view holds the new one.
    delete appdbModel_;
    appdbModel_ = model;
    // New columns need new widths: they are fitted now if the grid is visible, otherwise on the
    // next page change or show.
    fitPending_ = true;
    fitUsageColumns();
}

void Tappfrm::fitUsageColumns() {
    // Widths fit the texts only where the table can be measured: on its page, shown.
    if (fitPending_ && appdbgrid->isVisible()) {
        appdbgrid->resizeColumnsToContents();
        fitPending_ = false;
    }
}

void Tappfrm::showTracker() {
    if (tracker_.sampling() != apptimer->isActive()) {
        // The timer follows the tracker's sampling state, and it is started or stopped only when
        // the two differ.
        tracker_.sampling() ? apptimer->start() : apptimer->stop();
    }
    if (windows_.mainfrm) {
        // The main window's indicator is updated only when that window exists.
        windows_.mainfrm->showTrackingIndicator(tracker_.indicatorShown());
    }
    showLists();
    appModel_->reload();
    stdate->setText(tracker_.startText());
}

std::optional<bool> Tappfrm::askToTrack(const QString& program) {
    if (!windows_.newappfrm) {
        // Without the new-program window there is no answer, and nullopt leaves the decision to
        // the tracker.
        return std::nullopt;
    }
    return windows_.newappfrm->ask(program);
}

void Tappfrm::sessionPaused() {
    // Recorder session events go to the tracker unchanged.
    tracker_.sessionPaused();
}

void Tappfrm::sessionRestarted() {
    tracker_.sessionRestarted();
}

void Tappfrm::sessionSaved() {
    tracker_.sessionSaved();
}
