#pragma once

#include "platform/tick_thread.h"
#include "tallyhour/assistants/stopwatch.h"

#include <QDialog>

class GridModel;
class GridView;
class ProgramCore;
class QLabel;
class QPushButton;

// "Stop Watch": runs measured with Start and Stop, their total and a row per run. It keeps
// nothing on disk; the main window resets it before every opening.
class Tstopperfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tstopperfrm(ProgramCore& core, QWidget* parent = nullptr);
    ~Tstopperfrm() override;

    void startbtnClick();
    void stopbtnClick();
    void resetbtnClick();
    // The periodic timer's handler: the labels catch up with the clock.
    void Timer1Timer();

    // Whether the timer's worker is running; it runs only while the window shows a run.
    bool ticking() const { return Timer1.running(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showState();
    void showTimes();

    Stopwatch stopwatch_;

    QPushButton* startbtn = nullptr;
    QPushButton* stopbtn = nullptr;
    QPushButton* resetbtn = nullptr;
    QLabel* watch = nullptr;
    QLabel* totaltime = nullptr;
    GridView* datagrid = nullptr;
    GridModel* model_ = nullptr;
    // Last member: its worker ends before anything the ticks touch goes.
    TickThread Timer1;
};
