/*
 * The stop watch window is a view over a Stopwatch. The buttons call its start, stop and reset,
 * and showState then enables the buttons the stopwatch allows and refreshes the two time labels. A
 * grid model over the stopwatch's runs is reloaded after stop and reset, and its footer sums the
 * actual run column as text. A TickThread calls Timer1Timer every 100 ms, but only while the
 * window is visible and a run is going. The stopwatch itself keeps running while the window is
 * closed.
 */
#include "tallyhour/windows/stopperfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "ui/grid_model.h"
#include "ui/grid_view.h"
#include "ui/window_placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The labels are refreshed at 100 ms, so a shown second is at most a tenth of a second late.
constexpr std::chrono::milliseconds kTickInterval(100);
constexpr int kColumnWidth = 130;

QLabel* timeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(QStringLiteral("00:00:00"), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

Tstopperfrm::Tstopperfrm(ProgramCore& core, QWidget* parent)
    : QDialog(parent), stopwatch_(core.clock(), core.environment().format),
      Timer1(this, kTickInterval, [this] { Timer1Timer(); }) {
    setObjectName(QStringLiteral("stopperfrm"));
    setWindowTitle(QStringLiteral("Stop Watch"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    // Each button is built with auto-default off and connected straight to its handler.
    auto button = [this](const char* name, const char* caption, void (Tstopperfrm::*click)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    startbtn = button("startbtn", "Start", &Tstopperfrm::startbtnClick);
    stopbtn = button("stopbtn", "Stop", &Tstopperfrm::stopbtnClick);
    resetbtn = button("resetbtn", "Reset", &Tstopperfrm::resetbtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startbtn);
    buttons->addWidget(stopbtn);
    buttons->addWidget(resetbtn);

    auto* actualLabel = new QLabel(QStringLiteral("Actual run:"), this);
    actualLabel->setObjectName(QStringLiteral("watchlbl"));
    auto* totalLabel = new QLabel(QStringLiteral("Total run:"), this);
    totalLabel->setObjectName(QStringLiteral("totaltimelbl"));
    watch = timeLabel(this, "watch");
    totaltime = timeLabel(this, "totaltime");
    auto* times = new QGridLayout;
    times->addWidget(actualLabel, 0, 0);
    times->addWidget(watch, 0, 1);
    times->addWidget(totalLabel, 1, 0);
    times->addWidget(totaltime, 1, 1);
    times->setColumnStretch(1, 1);

    datagrid = new GridView(this);
    datagrid->setObjectName(QStringLiteral("datagrid"));
    // One default GridColumnOptions per stopwatch column; the model reads the runs table owned by
    // stopwatch_.
    model_ = new GridModel(stopwatch_.runs(),
                           std::vector<GridColumnOptions>(Stopwatch::ColumnCount), this);
    datagrid->setGridModel(model_);
    for (int column = 0; column < Stopwatch::ColumnCount; ++column) {
        datagrid->setColumnWidth(column, kColumnWidth);
    }
    // The cells are time texts, which a sum of numbers would read as 0: the footer shows the
    // runs' total as hours, minutes and seconds instead.
    datagrid->setFooterSum(Stopwatch::ActualRunColumn,
                           [this](const Table&, int) { return stopwatch_.actualRunSumText(); });

    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addLayout(times);
    column->addWidget(datagrid);
    setFixedSize(460, 360);
    // Called at construction so the button states match the stopwatch before the first opening.
    showState();
}

Tstopperfrm::~Tstopperfrm() = default;

// The timer starts only if the window is visible; otherwise showEvent starts it when the window
// opens.
void Tstopperfrm::startbtnClick() {
    stopwatch_.start();
    if (isVisible()) {
        Timer1.start();
    }
    showState();
}

// The timer stops before the stopwatch, so no tick follows the end of the run. The model then
// reloads to show the runs as stop left them.
void Tstopperfrm::stopbtnClick() {
    Timer1.stop();
    stopwatch_.stop();
    model_->reload();
    showState();
}

// Same order as stop; the reload empties the grid of the runs that reset cleared.
void Tstopperfrm::resetbtnClick() {
    Timer1.stop();
    stopwatch_.reset();
    model_->reload();
    showState();
}

// tick moves the stopwatch's figures on to the clock, and showTimes then prints them; the buttons
// do not change between ticks.
void Tstopperfrm::Timer1Timer() {
    stopwatch_.tick();
    showTimes();
}

// The base showEvent runs first and the window is then centred on its screen. For a running
// stopwatch, one tick is done at once so the labels are current before the first 100 ms pass.
void Tstopperfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(*this);
    // A run that went on while the window was closed is shown as far as it has come.
    if (stopwatch_.state() == Stopwatch::State::Running) {
        Timer1Timer();
        Timer1.start();
    }
}

void Tstopperfrm::hideEvent(QHideEvent* event) {
    // Closing does not stop the run; the labels only need ticks while they can be seen.
    Timer1.stop();
    QDialog::hideEvent(event);
}

// Called after every button, since each one changes which buttons are allowed.
void Tstopperfrm::showState() {
    startbtn->setEnabled(stopwatch_.canStart());
    stopbtn->setEnabled(stopwatch_.canStop());
    resetbtn->setEnabled(stopwatch_.canReset());
    showTimes();
}

void Tstopperfrm::showTimes() {
    watch->setText(stopwatch_.watchText());
    totaltime->setText(stopwatch_.totalText());
}
