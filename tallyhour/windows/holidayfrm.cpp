/*
 * Adds a holiday or vacation day, either for a missing workday or to a database editor's records.
 * The two open methods set target_ to choose which, then run shows the modal dialog. run takes the
 * date to show from entry_ and resets the comment and the missing-days box. okbtnClick passes the
 * selected date, kind and comment to entry_, and when that throws it shows an error box and keeps
 * the dialog open.
 */
#include "tallyhour/windows/holidayfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/database_editor.h"
#include "tallyhour/windows/dialog_buttons.h"
#include "ui/error_text.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tholidayfrm::Tholidayfrm(ProgramCore& core, QWidget* parent)
    : QDialog(parent), core_(core), entry_(core) {
    setObjectName(QStringLiteral("holidayfrm"));
    setWindowTitle(QStringLiteral("Add Holiday - Vacation"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* dateLabel = new QLabel(QStringLiteral("Date of the Holiday - Vacation"), group);
    dateLabel->setObjectName(QStringLiteral("datelbl"));
    holidaycalendar = new QCalendarWidget(group);
    holidaycalendar->setObjectName(QStringLiteral("holidaycalendar"));
    holidaycalendar->setGridVisible(true);
    hol = new QRadioButton(QStringLiteral("Holiday (e.g.: national, religious)"), group);
    hol->setObjectName(QStringLiteral("hol"));
    vac = new QRadioButton(QStringLiteral("Vacation"), group);
    vac->setObjectName(QStringLiteral("vac"));
    // Only on the first opening: the two radios share a group box, so they exclude each other, and
    // Vacation is the kind until the user picks Holiday.
    vac->setChecked(true);
    auto* commentLabel = new QLabel(QStringLiteral("Comment"), group);
    commentLabel->setObjectName(QStringLiteral("commentlbl"));
    holidaycomment = new QPlainTextEdit(group);
    holidaycomment->setObjectName(QStringLiteral("holidaycomment"));
    holidaycomment->setFixedHeight(72);
    commentLabel->setBuddy(holidaycomment);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(dateLabel);
    inGroup->addWidget(holidaycalendar);
    inGroup->addWidget(hol);
    inGroup->addWidget(vac);
    inGroup->addWidget(commentLabel);
    inGroup->addWidget(holidaycomment);

    checkmissdays = new QCheckBox(QStringLiteral("check missing workdays to document"), this);
    checkmissdays->setObjectName(QStringLiteral("checkmissdays"));
    // Kept at once, whether the dialog is then confirmed or cancelled.
    connect(checkmissdays, &QCheckBox::clicked, this,
            [this](bool on) { entry_.setCheckMissingDays(on); });

    const DialogButtons buttons = addCancelOk(this);
    cancelbtn = buttons.cancel;
    okbtn = buttons.ok;
    connect(okbtn, &QPushButton::clicked, this, &Tholidayfrm::okbtnClick);

    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addWidget(checkmissdays);
    column->addLayout(buttons.row);
}

void Tholidayfrm::openForMissingDay() {
    // A null target_ makes okbtnClick take the missing-day path.
    target_ = nullptr;
    run();
}

void Tholidayfrm::openForDatabase(DatabaseEditor& editor) {
    // Set on each opening, so a target from an earlier opening is never used for a missing day.
    target_ = &editor;
    run();
}

void Tholidayfrm::run() {
    const QDate day = entry_.takeDateToShow();
    holidaycalendar->setSelectedDate(day);
    // The calendar is turned to the month of the selected date, which it might not show otherwise.
    holidaycalendar->setCurrentPage(day.year(), day.month());
    holidaycomment->clear();
    // The box shows the setting held in entry_, which a click changes at once.
    checkmissdays->setChecked(entry_.checkMissingDays());
    // The radio choice is left as the user last made it.
    exec();
}

void Tholidayfrm::okbtnClick() {
    const HolidayKind kind = hol->isChecked() ? HolidayKind::Holiday : HolidayKind::Vacation;
    const QDate day = holidaycalendar->selectedDate();
    const QString comment = holidaycomment->toPlainText();
    try {
        if (target_ != nullptr) {
            entry_.addToDatabase(*target_, day, kind, comment);
        } else {
            entry_.addForMissingDay(day, kind, comment);
        }
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
        // Returning here skips accept, so the user can change the date or kind and try again.
        return;
    }
    accept();
}
