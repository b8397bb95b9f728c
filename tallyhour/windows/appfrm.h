#pragma once

#include "tallyhour/recorder/session_recorder.h"
#include "tallyhour/tracking/app_tracker.h"
#include "tallyhour/tracking/usage_chart.h"

#include <QDialog>

#include <memory>
#include <vector>

class AppChart;
class GridModel;
class GridView;
class ProgramCore;
class QAbstractItemView;
class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
struct ProgramWindows;

// "Tracking of running applications": the application tracker's switch, its policy for new
// programs and its two lists, the running minutes of this run, the usage table of all committed
// tracking sessions and a chart of minutes per program over a date range. The window owns the
// tracker, which lives for the whole run and follows the working session, and its sample timer.
class Tappfrm : public QDialog, private TrackerView, private SessionListener {
    Q_OBJECT
public:
    Tappfrm(ProgramCore& core, ProgramWindows& windows, WindowPrograms& programs,
            QWidget* parent = nullptr);
    ~Tappfrm() override;

    // The start step of the tracker: its timer, its usage table. Throws what reading the files
    // throws.
    void startUp();
    // Prepares the controls and shows the window; returns when it closes.
    void showTracking();
    // The steps of showTracking before the window shows; also "Refresh Lists".
    void prepare();

    void enablecheckboxClick();
    void newapplistClick(int policy);
    void notrackbtnClick();
    void trackbtnClick();
    void DeleteTracked1Click();
    void DeleteUntracked1Click();
    void DeleteRow1Click();
    void DeleteColumn1Click();
    void Export1Click();
    void SaveTableConfiguration1Click();
    // "Create Chart".
    void TntSpeedButton2Click();
    void MakePareto1Click();
    // The sample timer's tick.
    void apptimerTimer();

    const AppTracker& tracker() const { return tracker_; }
    // Whether the sample timer runs.
    bool sampling() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildApplications();
    QWidget* buildDatabase();
    QWidget* buildChart();
    QGroupBox* buildPolicy();
    QMenu* popup(QAbstractItemView* owner, const char* name);
    QAction* item(QMenu* menu, const char* name, const char* caption, void (Tappfrm::*handler)());
    void showLists();
    void showSums(const std::vector<ProgramMinutes>& sums);
    void fitUsageColumns();

    // TrackerView
    void showTracker() override;
    void showUsage() override;
    std::optional<bool> askToTrack(const QString& program) override;
    // SessionListener
    void sessionPaused() override;
    void sessionRestarted() override;
    void sessionSaved() override;

    ProgramCore& core_;
    ProgramWindows& windows_;
    AppTracker tracker_;
    // The usage table got new columns and no saved layout: they fit their texts once they show.
    bool fitPending_ = false;

    QCheckBox* enablecheckbox = nullptr;
    QTabWidget* pages = nullptr;
    QListWidget* tracklist = nullptr;
    QListWidget* notracklist = nullptr;
    QPushButton* notrackbtn = nullptr;
    QPushButton* trackbtn = nullptr;
    QPushButton* TntSpeedButton1 = nullptr;
    GridView* appgrid = nullptr;
    GridModel* appModel_ = nullptr;
    GridView* appdbgrid = nullptr;
    GridModel* appdbModel_ = nullptr;
    QDateEdit* startdate = nullptr;
    QDateEdit* enddate = nullptr;
    QPushButton* TntSpeedButton2 = nullptr;
    GridView* repgrid = nullptr;
    GridModel* repModel_ = nullptr;
    Table repTable_;
    AppChart* Chart1 = nullptr;
    // The text of the chart's left axis title, held where the translation reaches it.
    QAction* leftaxistitle = nullptr;
    QGroupBox* newapplist = nullptr;
    QButtonGroup* newappButtons_ = nullptr;
    QLineEdit* stdate = nullptr;
    QPushButton* cancelbtn = nullptr;
    QAction* DeleteTracked1 = nullptr;
    QAction* DeleteUntracked1 = nullptr;
    QAction* DeleteRow1 = nullptr;
    QAction* DeleteColumn1 = nullptr;
    QAction* Export1 = nullptr;
    QAction* SaveTableConfiguration1 = nullptr;
    QAction* MakePareto1 = nullptr;
    QTimer* apptimer = nullptr;
};
