// Builds the controls of the main window; behaviour lives in main_window.cpp.
#include "tallyhour/windows/main_window.h"

#include "tallyhour/windows/status_images.h"
#include "ui/tray_icon.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object name is what the translation files address a control by, so every control built here
// goes through this; it returns the widget so calls can be chained.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

// Builds a command button with its caption under its icon. The glyph is first rendered at 64 by 64
// and then scaled down to glyphSize, 48 in the top panel and 24 elsewhere, keeping its aspect
// ratio. The expanding size policy lets the buttons of one row share its width evenly.
QToolButton* bigButton(QWidget* parent, const char* name, const QString& caption,
                       const QIcon& glyph, int glyphSize) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(caption);
    // Theme glyphs come in different native sizes; scale them so a row of buttons lines up.
    const QPixmap pixmap = glyph.pixmap(QSize(64, 64));
    button->setIcon(
        QIcon(pixmap.scaled(glyphSize, glyphSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    button->setIconSize(QSize(glyphSize, glyphSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setAutoRaise(false);
    return button;
}

// Builds a 33 by 33 indicator image; the tooltip carries its meaning, and the What's This cursor
// shows that hovering over it gives the hint.
QLabel* statusImage(QWidget* parent, const char* name, StatusImage kind, const QString& hint) {
    auto* image = named(new QLabel(parent), name);
    image->setFixedSize(33, 33);
    image->setPixmap(statusPixmap(kind));
    image->setToolTip(hint);
    image->setCursor(Qt::WhatsThisCursor);
    return image;
}

QFrame* panel(QWidget* parent, const char* name) {
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

// Stacks four framed panels and a status bar in a column without margins or spacing. The top,
// bottom and icon panels have fixed heights of 225, 73 and 143, which is 441; at the design height
// of 585 that leaves 144 for the middle panel and the status bar, and only the middle panel has a
// stretch, so it absorbs any change in window height.
void Tmainfrm::buildControls() {
    QStyle* st = style();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Session commands and the daily-limit display.
    QFrame* top = panel(this, "topbtnpanel");
    top->setFixedHeight(225);
    auto* topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(6, 4, 6, 6);
    topGrid->setVerticalSpacing(4);
    // Starts empty; showSession fills it from the recorder's break label.
    breaklbl = label(top, "break", QString());
    breaklbl->setToolTip(QStringLiteral("Break time"));
    breaklbl->setAlignment(Qt::AlignCenter);
    currenttime = label(top, "currenttime", QStringLiteral("n/a"));
    currenttime->setToolTip(QStringLiteral("Actual date and time"));
    currenttime->setAlignment(Qt::AlignCenter);
    pausebtn = bigButton(top, "pausebtn", QStringLiteral("Pause"),
                         st->standardIcon(QStyle::SP_MediaPause), 48);
    pausebtn->setToolTip(QStringLiteral("Counter will be temporarily stopped.  Use this option if "
                                        "you would not like to include a period into the "
                                        "calculation."));
    restartbtn = bigButton(top, "restartbtn", QStringLiteral("Restart"),
                           st->standardIcon(QStyle::SP_MediaPlay), 48);
    restartbtn->setToolTip(QStringLiteral("Calculation is starting or starting depending on the "
                                          "current counter status."));
    // Restart starts disabled, like Restart1 in the tray menu, until showSession sets both from
    // the recorder.
    restartbtn->setEnabled(false);
    stopbtn = bigButton(top, "stopbtn", QStringLiteral("Stop"),
                        st->standardIcon(QStyle::SP_MediaStop), 48);
    stopbtn->setToolTip(QStringLiteral("Counting will be finished, record saved and counter "
                                       "resetted! Use this option if you would like to close the "
                                       "current calculation. Be careful when use this optrion!"));
    topGrid->addWidget(breaklbl, 0, 0);
    topGrid->addWidget(currenttime, 0, 1);
    topGrid->addWidget(pausebtn, 1, 0);
    topGrid->addWidget(restartbtn, 1, 1);
    topGrid->addWidget(stopbtn, 1, 2);
    // Row 1 is the only stretching row, so the three session buttons take the spare height between
    // the top line and the limit panels.
    topGrid->setRowStretch(1, 1);

    // Builds one framed limit display in row 2 of the top grid: a bold centred heading above a
    // value that starts as "n/a" in the given colour. The value label is handed back through the
    // reference parameter, which is how endtime, remainingtime and overtime get assigned.
    auto limitPanel = [&](const char* name, const char* titleName, const QString& title,
                          QLabel*& value, const char* valueName, const QColor& colour, int column) {
        QFrame* box = panel(top, name);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(4, 2, 4, 2);
        QLabel* heading = label(box, titleName, title);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setAlignment(Qt::AlignCenter);
        value = label(box, valueName, QStringLiteral("n/a"));
        value->setAlignment(Qt::AlignCenter);
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, colour);
        value->setPalette(palette);
        boxLayout->addWidget(heading);
        boxLayout->addWidget(value);
        box->setFixedHeight(50);
        topGrid->addWidget(box, 2, column);
    };
    limitPanel("endpanel", "endtitle", QStringLiteral("End time"), endtime, "endtime",
               QColor(0, 0, 128), 0);
    limitPanel("remainingpanel", "remainingtitle", QStringLiteral("Remaining time"), remainingtime,
               "remainingtime", QColor(255, 0, 0), 1);
    limitPanel("overpanel", "overtitle", QStringLiteral("Overtime"), overtime, "overtime",
               QColor(0, 128, 0), 2);
    // The server list is created hidden and is added to no layout.
    serverlist = named(new QListWidget(top), "serverlist");
    serverlist->hide();
    outer->addWidget(top);

    // Running time, session options and the detail rows.
    QFrame* mid = panel(this, "midpanel");
    auto* midLayout = new QVBoxLayout(mid);
    midLayout->setContentsMargins(8, 4, 8, 4);
    midLayout->setSpacing(2);
    auto* runRow = new QHBoxLayout;
    // The label's stretch of 1 pushes the day count and the details button to the right end of the
    // row.
    QLabel* runlbl = label(mid, "runlbl", QStringLiteral("Time counted during the current run"));
    days = label(mid, "days", QStringLiteral("0"));
    days->setToolTip(QStringLiteral("Days"));
    showdetailsbtn = named(new QPushButton(QStringLiteral("+"), mid), "showdetailsbtn");
    showdetailsbtn->setToolTip(QStringLiteral("Show calculation details"));
    showdetailsbtn->setFixedSize(24, 24);
    runRow->addWidget(runlbl, 1);
    runRow->addWidget(days);
    runRow->addWidget(showdetailsbtn);
    midLayout->addLayout(runRow);
    // 36-pixel bold text; showEvent later fixes the label at the size this first layout gives it,
    // so the ticking text never relayouts the window.
    currentruntime = label(mid, "currentruntime", QStringLiteral("00:00:00"));
    currentruntime->setAlignment(Qt::AlignCenter);
    QFont big = currentruntime->font();
    big.setPixelSize(36);
    big.setBold(true);
    currentruntime->setFont(big);
    midLayout->addWidget(currentruntime);
    auto* optionRow = new QHBoxLayout;
    nosaving = named(new QCheckBox(QStringLiteral("No saving"), mid), "nosaving");
    nosaving->setToolTip(QStringLiteral("Time information will not be saved at stop or exit"));
    worktypeentry = named(new QCheckBox(QStringLiteral("Work type entry"), mid), "worktypeentry");
    optionRow->addWidget(nosaving);
    optionRow->addWidget(worktypeentry);
    optionRow->addStretch();
    midLayout->addLayout(optionRow);

    // The detail rows live in their own widget so showdetailsbtnClick can show or hide them all at
    // once.
    detailpanel = named(new QWidget(mid), "detailpanel");
    auto* details = new QGridLayout(detailpanel);
    details->setContentsMargins(0, 4, 0, 0);
    details->setVerticalSpacing(2);
    // Shared with the detail lambda: each call puts its label and edit on this row and then moves
    // to the next.
    int row = 0;
    auto detail = [&](const char* labelName, const QString& caption, const char* name) {
        auto* edit = named(new QLineEdit(detailpanel), name);
        // The details are read-only because they mirror the recorder; changes to the running
        // session go through editbtn.
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        details->addWidget(label(detailpanel, labelName, caption), row, 0);
        details->addWidget(edit, row, 1);
        ++row;
        return edit;
    };
    started = detail("startedlbl", QStringLiteral("Application starting time"), "started");
    paused = detail("pausedlbl", QStringLiteral("Application paused"), "paused");
    restart =
        detail("restartlbl", QStringLiteral("Application starting or re-starting time"), "restart");
    editbtn = named(new QToolButton(detailpanel), "editbtn");
    editbtn->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    editbtn->setToolTip(QStringLiteral("Edit current running information"));
    // row - 1 is the row just added, so the edit button sits in column 2 beside the restart time.
    details->addWidget(editbtn, row - 1, 2);
    stopped = detail("stoppedlbl", QStringLiteral("Application stopped"), "stopped");
    pauseno = detail("pausenolbl", QStringLiteral("Number of pauses"), "pauseno");
    totaltime =
        detail("totaltimelbl", QStringLiteral("Running time partially logged"), "totaltime");
    breaktime = detail("breaktimelbl", QStringLiteral("Break time partially logged"), "breaktime");
    // Hidden at start to match the collapsed height and the "+" on the details button.
    detailpanel->hide();
    midLayout->addWidget(detailpanel);
    midLayout->addStretch();
    outer->addWidget(mid, 1);

    // File and window commands.
    QFrame* bottom = panel(this, "bottombtnpanel");
    bottom->setFixedHeight(73);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(4, 4, 4, 4);
    newfilebtn = bigButton(bottom, "newfilebtn", QStringLiteral("New file"),
                           st->standardIcon(QStyle::SP_FileIcon), 24);
    openfilebtn = bigButton(bottom, "openfilebtn", QStringLiteral("Open file"),
                            st->standardIcon(QStyle::SP_DialogOpenButton), 24);
    databasebtn = bigButton(bottom, "databasebtn", QStringLiteral("Database"),
                            st->standardIcon(QStyle::SP_FileDialogListView), 24);
    statisticsbtn = bigButton(bottom, "statisticsbtn", QStringLiteral("Statistics"),
                              st->standardIcon(QStyle::SP_FileDialogInfoView), 24);
    exportbtn = bigButton(bottom, "exportbtn", QStringLiteral("Export"),
                          st->standardIcon(QStyle::SP_DialogSaveButton), 24);
    settingsbtn = bigButton(bottom, "settingsbtn", QStringLiteral("Settings"),
                            st->standardIcon(QStyle::SP_ComputerIcon), 24);
    // The buttons go into the row in this order, left to right.
    for (QToolButton* b :
         {newfilebtn, openfilebtn, databasebtn, statisticsbtn, exportbtn, settingsbtn}) {
        bottomRow->addWidget(b);
    }
    outer->addWidget(bottom);

    // Assistants, Exit, Minimize, the next reminder and the indicators.
    QFrame* icons = panel(this, "iconpanel");
    icons->setFixedHeight(143);
    auto* iconGrid = new QGridLayout(icons);
    iconGrid->setContentsMargins(4, 4, 4, 4);
    calendarbtn = bigButton(icons, "calendarbtn", QStringLiteral("Reminders"),
                            st->standardIcon(QStyle::SP_FileDialogContentsView), 24);
    // The object name differs from the member name; the translation files address the control by
    // its object name.
    stopwatchbtn = bigButton(icons, "TntSpeedButton2", QStringLiteral("Stop Watch"),
                             st->standardIcon(QStyle::SP_BrowserReload), 24);
    apptrackerbtn = bigButton(icons, "apptrackerbtn", QStringLiteral("App Tracker"),
                              st->standardIcon(QStyle::SP_DesktopIcon), 24);
    exitbtn = bigButton(icons, "exitbtn", QStringLiteral("Exit"),
                        st->standardIcon(QStyle::SP_DialogCloseButton), 24);
    exitbtn->setToolTip(QStringLiteral("Exit application"));
    minimizebtn = bigButton(icons, "TntSpeedButton1", QStringLiteral("Minimize"),
                            st->standardIcon(QStyle::SP_TitleBarMinButton), 24);
    minimizebtn->setToolTip(QStringLiteral("Minimize to tray"));
    // Row 0 holds the five assistant and window buttons, with Minimize before Exit.
    iconGrid->addWidget(calendarbtn, 0, 0);
    iconGrid->addWidget(stopwatchbtn, 0, 1);
    iconGrid->addWidget(apptrackerbtn, 0, 2);
    iconGrid->addWidget(minimizebtn, 0, 3);
    iconGrid->addWidget(exitbtn, 0, 4);

    auto* nextReminder = new QGridLayout;
    nextReminder->addWidget(label(icons, "nextremnamelbl", QStringLiteral("#1 Name:")), 0, 0);
    nextremindername = label(icons, "nextremindername", QStringLiteral("n/a"));
    nextReminder->addWidget(nextremindername, 0, 1);
    nextReminder->addWidget(label(icons, "nextremdatelbl", QStringLiteral("#1 Date:")), 1, 0);
    nextreminderdate = label(icons, "nextreminderdate", QStringLiteral("n/a"));
    nextReminder->addWidget(nextreminderdate, 1, 1);
    nextReminder->setColumnStretch(1, 1);
    // The next-reminder grid spans columns 0 and 1 of row 1, and the indicators take columns 2 to
    // 4.
    iconGrid->addLayout(nextReminder, 1, 0, 1, 2);

    auto* indicators = new QHBoxLayout;
    indicators->setSpacing(2);
    // The three counter images share one spot; exactly one is visible.
    auto* counterSpot = new QGridLayout;
    state1 = statusImage(icons, "state1", StatusImage::Active, QStringLiteral("Counter is active"));
    state2 =
        statusImage(icons, "state2", StatusImage::Inactive, QStringLiteral("Counter is inactive"));
    state3 =
        statusImage(icons, "state3", StatusImage::Stopped, QStringLiteral("Counter is stopped"));
    // All three go into cell 0,0 of one grid, so whichever one showSession leaves visible appears
    // in the same place.
    counterSpot->addWidget(state1, 0, 0);
    counterSpot->addWidget(state2, 0, 0);
    counterSpot->addWidget(state3, 0, 0);
    indicators->addLayout(counterSpot);
    reminder =
        statusImage(icons, "reminder", StatusImage::Limit, QStringLiteral("Reminder is active"));
    alarms = statusImage(icons, "alarms", StatusImage::Alarm,
                         QStringLiteral("Reminder module is active"));
    updatecheck = statusImage(icons, "updatecheck", StatusImage::Update,
                              QStringLiteral("Check for updates at start is active"));
    apptrack1 = statusImage(icons, "apptrack1", StatusImage::Tracking,
                            QStringLiteral("Application Tracking is Active"));
    showrecord = statusImage(icons, "showrecord", StatusImage::LastRecord,
                             QStringLiteral("Last record will be showed at next start"));
    backupimg = statusImage(icons, "backupimg", StatusImage::Backup,
                            QStringLiteral("Make backup automatically"));
    // Each of these starts hidden; showIndicators, showTrackingIndicator and showNextReminder
    // decide which ones appear.
    for (QLabel* image : {reminder, alarms, updatecheck, apptrack1, showrecord, backupimg}) {
        image->hide();
        indicators->addWidget(image);
    }
    indicators->addStretch();
    iconGrid->addLayout(indicators, 1, 2, 1, 3);
    outer->addWidget(icons);

    statbar = named(new QStatusBar(this), "statbar");
    statbar->setSizeGripEnabled(false);
    statpanel = label(statbar, "statpanel", QString());
    statpanel->setAlignment(Qt::AlignCenter);
    statbar->addWidget(statpanel, 1);
    outer->addWidget(statbar);

    // Every timer is parented to the window and only gets its interval here; none runs until a
    // handler or a callback starts it.
    auto timer = [this](const char* name, int interval) {
        auto* t = named(new QTimer(this), name);
        t->setInterval(interval);
        return t;
    };
    // The tick, starter, break and reminder timers fire every 1000 ms; the backup timer waits
    // 10000 ms.
    tlytimer = timer("tlytimer", 1000);
    starter = timer("starter", 1000);
    breaktimer = timer("breaktimer", 1000);
    backuptimer = timer("backuptimer", 10000);
    remindertimer = timer("remindertimer", 1000);
    // The start steps run once: their timers are off again before their handlers run.
    starter->setSingleShot(true);
    backuptimer->setSingleShot(true);
}

void Tmainfrm::buildTray() {
    // The plain hint holds only until showSession replaces it with the recorder's tray hint.
    trayicon = named(new TrayIcon(this), "trayicon");
    trayicon->setHint(QStringLiteral("Tallyhour"));
    traypopup = named(new QMenu(this), "traypopup");
    // Adds an action to the tray menu and gives it an object name so the translation files can
    // reach it.
    auto action = [this](const char* name, const QString& text) {
        QAction* a = traypopup->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    About1 = action("About1", QStringLiteral("About"));
    traypopup->addSeparator();
    Pause1 = action("Pause1", QStringLiteral("Pause"));
    Restart1 = action("Restart1", QStringLiteral("Restart"));
    // Disabled at start to match restartbtn; both are then set together by showSession.
    Restart1->setEnabled(false);
    Stop1 = action("Stop1", QStringLiteral("Stop"));
    traypopup->addSeparator();
    BacktoNormalMode1 = action("BacktoNormalMode1", QStringLiteral("Back to Normal Mode"));
    traypopup->addSeparator();
    Exit1 = action("Exit1", QStringLiteral("Exit"));
    // The menu and the program icon are set last, once every action exists.
    trayicon->setMenu(traypopup);
    trayicon->setIcon(programIcon());
}
