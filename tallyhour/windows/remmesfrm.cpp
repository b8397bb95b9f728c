/*
 * Builds the window shown when a reminder fires: the reminder's name, date, time, Enabled and
 * comment at the right, and at the left an increment value with buttons that move the date and
 * time by a chosen unit. showReminder reads the reminder's date text into the date and time
 * pickers, runs the window modally and then calls reminderAlerts().refresh(), whichever way the
 * window closed. OK and Delete read the fields back into a Reminder with shown() and pass it to
 * reminderAlerts(), closing the window only when that call returns true. The arrows and the
 * increment buttons share the incval text; step keeps its own position_ for text that is not a
 * number.
 */
#include "tallyhour/windows/remmesfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/reminders/due_moment.h"
#include "tallyhour/windows/status_images.h"
#include "ui/guarded_command.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Bounds for step(): both the typed value and the stepped result are clamped to them.
constexpr int kStepMinimum = 0;
constexpr int kStepMaximum = 100;

// Names the widget and returns the same pointer, so creating, naming and storing a widget fit in
// one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

Tremmesfrm::Tremmesfrm(ProgramCore& core, QWidget* parent) : QDialog(parent), core_(core) {
    setObjectName(QStringLiteral("remmesfrm"));
    setWindowTitle(QStringLiteral("Reminder Message  - Tallyhour"));
    // Stays on top so the fired reminder appears above every other window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // The pickers use this regional format for display, and shown() formats their values back into
    // text with the same format.
    const RegionalFormat& format = core_.environment().format;

    auto* picture = named(new QLabel(this), "Image1");
    picture->setPixmap(statusPixmap(StatusImage::Alarm)
                           .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* duelbl = named(
        new QLabel(QStringLiteral("Reminder is due .. details are below ..."), this), "duelbl");
    QFont bold = duelbl->font();
    bold.setBold(true);
    duelbl->setFont(bold);

    // The reminder.
    auto* details = named(new QGroupBox(this), "detailsgroup");
    rname = named(new QLineEdit(details), "rname");
    rdate = named(new QDateEdit(details), "rdate");
    rdate->setDisplayFormat(format.shortDateFormat());
    rdate->setCalendarPopup(true);
    rtime = named(new QTimeEdit(details), "rtime");
    rtime->setDisplayFormat(format.longTimeFormat());
    renabled = named(new QCheckBox(QStringLiteral("Enabled"), details), "renabled");
    rcomment = named(new QPlainTextEdit(details), "rcomment");
    rcomment->setFixedHeight(80);
    auto* detailGrid = new QGridLayout(details);
    detailGrid->addWidget(named(new QLabel(QStringLiteral("Name"), details), "namelbl"), 0, 0);
    detailGrid->addWidget(rname, 0, 1, 1, 2);
    detailGrid->addWidget(named(new QLabel(QStringLiteral("Date"), details), "datelbl"), 1, 0);
    detailGrid->addWidget(rdate, 1, 1);
    detailGrid->addWidget(rtime, 1, 2);
    auto* enabledRow = new QHBoxLayout;
    // A red bold "!!" placed just before the Enabled box.
    auto* warning = named(new QLabel(QStringLiteral("!!"), details), "warnlbl");
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    warning->setPalette(red);
    warning->setFont(bold);
    enabledRow->addWidget(warning);
    enabledRow->addWidget(renabled);
    enabledRow->addStretch(1);
    detailGrid->addLayout(enabledRow, 2, 1, 1, 2);
    detailGrid->addWidget(named(new QLabel(QStringLiteral("Comment"), details), "commentlbl"), 3, 0,
                          Qt::AlignTop);
    detailGrid->addWidget(rcomment, 3, 1, 1, 2);
    detailGrid->setColumnStretch(1, 1);
    detailGrid->setColumnStretch(2, 1);

    // The increment value with its up-down control, and the increment buttons.
    auto* increments = named(new QGroupBox(QStringLiteral("Increment value"), this), "incgroup");
    incval = named(new QLineEdit(QStringLiteral("1"), increments), "incval");
    incval->setFixedWidth(56);
    incval->setAlignment(Qt::AlignRight);
    auto* updown = named(new QWidget(increments), "incupdown");
    auto* arrows = new QVBoxLayout(updown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // The up arrow steps by +1 and the down arrow by -1; auto-repeat keeps stepping while an arrow
    // is held down.
    for (const auto& [arrow, by] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* b = new QToolButton(updown);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        // The init-capture copies the step into the lambda, since the loop's binding ends with
        // each iteration.
        connect(b, &QToolButton::clicked, this, [this, by = by] { step(by); });
        arrows->addWidget(b);
    }
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(incval);
    valueRow->addWidget(updown);
    valueRow->addStretch(1);
    auto* incColumn = new QVBoxLayout(increments);
    incColumn->addLayout(valueRow);
    // Each increment button calls increment() with its own unit. Turning off auto-default keeps OK
    // as the button that Enter presses, even while an increment button has focus.
    auto button = [&](const char* name, const char* caption, IncrementUnit unit) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption), increments), name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, unit] { increment(unit); });
        incColumn->addWidget(b);
        return b;
    };
    addminbtn = button("addminbtn", "Add Minute", IncrementUnit::Minute);
    addhourbtn = button("addhourbtn", "Add Hour", IncrementUnit::Hour);
    adddaybtn = button("adddaybtn", "Add Day", IncrementUnit::Day);
    addweekbtn = button("addweekbtn", "Add Week", IncrementUnit::Week);
    addmonthbtn = button("addmonthbtn", "Add Month", IncrementUnit::Month);
    addyearbtn = button("addyearbtn", "Add Year", IncrementUnit::Year);
    incColumn->addStretch(1);

    delbtn = named(new QPushButton(QStringLiteral("Delete this reminder"), this), "delbtn");
    delbtn->setAutoDefault(false);
    okbtn = named(new QPushButton(QStringLiteral("OK"), this), "okbtn");
    // Enter stores the reminder through okbtnClick.
    okbtn->setDefault(true);
    connect(delbtn, &QPushButton::clicked, this, &Tremmesfrm::delbtnClick);
    connect(okbtn, &QPushButton::clicked, this, &Tremmesfrm::okbtnClick);

    auto* grid = new QGridLayout(this);
    // The alarm picture spans the heading row and the groups row in the first column.
    grid->addWidget(picture, 0, 0, 2, 1);
    grid->addWidget(duelbl, 0, 1, 1, 2);
    grid->addWidget(increments, 1, 1);
    grid->addWidget(details, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delbtn);
    buttons->addStretch(1);
    buttons->addWidget(okbtn);
    grid->addLayout(buttons, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    setMinimumWidth(560);
}

void Tremmesfrm::showReminder(const Reminder& reminder) {
    // If the date text does not read, dueMoment throws before anything is shown, so exec and
    // refresh are both skipped.
    const QDateTime due = dueMoment(core_.environment().format, reminder.date);
    rname->setText(reminder.name);
    rdate->setDate(due.date());
    rtime->setTime(due.time());
    renabled->setChecked(reminder.enabled);
    // shown() passes the memo text back through storedComment when the reminder is stored.
    rcomment->setPlainText(memoText(reminder.comment));
    exec();
    // Runs after exec returns on every path: OK, Delete, or the close button.
    core_.reminderAlerts().refresh();
}

// Each time the window is shown it is centred, raised and given focus, so it comes in front of the
// other windows.
void Tremmesfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(*this);
    raise();
    activateWindow();
}

// Builds the Reminder from what the fields hold now, moved date and time included. The date is
// turned back into text with the regional format.
Reminder Tremmesfrm::shown() const {
    return {dueMomentText(core_.environment().format, rdate->date(), rtime->time()), rname->text(),
            renabled->isChecked(), storedComment(rcomment->toPlainText())};
}

void Tremmesfrm::okbtnClick() {
    runShowingError(core_.prompts(), [this] {
        // If storeFired returns false the window stays open with its edits. An exception is
        // reported by runShowingError and the window also stays open.
        if (core_.reminderAlerts().storeFired(shown())) {
            accept();
        }
    });
}

void Tremmesfrm::delbtnClick() {
    runShowingError(core_.prompts(), [this] {
        // Passes the name and the moment as they are shown now, so after an increment the moved
        // moment is the one that is sent.
        if (core_.reminderAlerts().deleteFired(rname->text(), shown().date)) {
            accept();
        }
    });
}

void Tremmesfrm::increment(IncrementUnit unit) {
    // An empty field is first reset to "1", and that value stays visible, so incrementValue always
    // receives some text.
    if (incval->text().isEmpty()) {
        incval->setText(QStringLiteral("1"));
    }
    runShowingError(core_.prompts(), [this, unit] {
        // If incrementValue or incremented throws, the error is shown and both pickers keep their
        // values, because they are set only after the new moment is computed.
        const DuePickers moved =
            incremented({rdate->date(), rtime->time()}, unit, incrementValue(incval->text()));
        rdate->setDate(moved.date);
        rtime->setTime(moved.time);
    });
}

// Example: the text "7" with by +1 gives from 7 and then 8. The text "abc" falls back to
// position_, so with 1 it becomes 2. "150" is clamped to 100, and 100 + 1 is clamped back to 100.
// "0" with by -1 stays at 0.
void Tremmesfrm::step(int by) {
    bool typed = false;
    const int value = incval->text().trimmed().toInt(&typed);
    const int from = typed ? std::clamp(value, kStepMinimum, kStepMaximum) : position_;
    // position_ follows every step, including steps that started from the typed value.
    position_ = std::clamp(from + by, kStepMinimum, kStepMaximum);
    incval->setText(QString::number(position_));
}
