/*
 * Edits one reminder in a modal dialog that works through a ReminderEditor handed in by the
 * caller. openAdd() and openEdit() get the starting fields from the editor and pass them to run().
 * run() fills the widgets, notes the editor and the edited row, remembers the centre of the window
 * it was opened from, and blocks in exec(). OK hands the widget values back to the editor, which
 * decides whether to take them, and showEvent() centres the dialog on the remembered point.
 */
#include "tallyhour/windows/remfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/reminders/reminder_editor.h"
#include "tallyhour/windows/dialog_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

Tremfrm::Tremfrm(ProgramCore& core, QWidget* parent) : QDialog(parent), core_(core) {
    setObjectName(QStringLiteral("remfrm"));
    setWindowTitle(QStringLiteral("Reminder Details"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    const RegionalFormat& format = core_.environment().format;

    // Each caption is made the buddy label of its field, so a mnemonic in the caption moves focus
    // to that field.
    auto label = [this](const char* name, const char* caption, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    rname = new QLineEdit(this);
    rname->setObjectName(QStringLiteral("rname"));
    rname->setMinimumWidth(280);
    // The one field that must be filled.
    QLabel* namelbl = label("namelbl", "Name", rname);
    QFont bold = namelbl->font();
    bold.setBold(true);
    namelbl->setFont(bold);
    QPalette red = namelbl->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    namelbl->setPalette(red);

    rdate = new QDateEdit(this);
    rdate->setObjectName(QStringLiteral("rdate"));
    rdate->setDisplayFormat(format.shortDateFormat());
    rdate->setCalendarPopup(true);
    rtime = new QTimeEdit(this);
    rtime->setObjectName(QStringLiteral("rtime"));
    rtime->setDisplayFormat(format.longTimeFormat());
    auto* moment = new QHBoxLayout;
    moment->addWidget(rdate, 1);
    moment->addWidget(rtime, 1);

    renabled = new QCheckBox(QStringLiteral("Enabled"), this);
    renabled->setObjectName(QStringLiteral("renabled"));
    rcomment = new QPlainTextEdit(this);
    rcomment->setObjectName(QStringLiteral("rcomment"));
    rcomment->setFixedHeight(90);

    auto* grid = new QGridLayout;
    grid->addWidget(namelbl, 0, 0);
    grid->addWidget(rname, 0, 1);
    grid->addWidget(label("datelbl", "Date", rdate), 1, 0);
    grid->addLayout(moment, 1, 1);
    grid->addWidget(renabled, 2, 1);
    grid->addWidget(label("commentlbl", "Comment", rcomment), 3, 0, Qt::AlignTop);
    grid->addWidget(rcomment, 3, 1);

    const DialogButtons buttons = addCancelOk(this);
    cancelbtn = buttons.cancel;
    okbtn = buttons.ok;
    connect(okbtn, &QPushButton::clicked, this, &Tremfrm::okbtnClick);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons.row);
}

void Tremfrm::openAdd(ReminderEditor& editor) {
    run(editor, std::nullopt, editor.fieldsToAdd());
}

void Tremfrm::openEdit(ReminderEditor& editor, int row) {
    // edit() yields nothing for a row it cannot edit, and the dialog then does not open at all.
    const std::optional<ReminderEditor::Edit> edit = editor.edit(row);
    if (edit) {
        run(editor, edit->edited, edit->fields);
    }
}

void Tremfrm::run(ReminderEditor& editor, const std::optional<ReminderEditor::EditedRow>& edited,
                  const ReminderEditor::Fields& fields) {
    editor_ = &editor;
    edited_ = edited;
    rdate->setDate(fields.due.date());
    rtime->setTime(fields.due.time());
    rname->setText(fields.name);
    renabled->setChecked(fields.enabled);
    rcomment->setPlainText(fields.comment);
    rname->setFocus();
    // Read before exec(): while this dialog is not yet shown, the active modal widget is the
    // window it was opened from, such as the Reminder Form. When there is none, Qt's own placement
    // is kept.
    const QWidget* owner = QApplication::activeModalWidget();
    ownerCentre_ = owner != nullptr ? std::optional(owner->frameGeometry().center()) : std::nullopt;
    exec();
    // Cleared after the dialog closes, so an OK click arriving outside run() finds no editor and
    // does nothing.
    editor_ = nullptr;
}

void Tremfrm::okbtnClick() {
    if (editor_ == nullptr) {
        return;
    }
    // The due field stays empty here; the date and the time go to accept() as separate values.
    const ReminderEditor::Fields fields{
        {}, rname->text(), renabled->isChecked(), rcomment->toPlainText()};
    try {
        // When the editor refuses the input, returning here keeps the dialog open with what was
        // typed.
        if (!editor_->accept(edited_, rdate->date(), rtime->time(), fields)) {
            return;
        }
    } catch (const std::exception& error) {
        // The table holds the change and shows it; the next save that works writes it. The
        // dialog closes, so that a second OK cannot add the reminder twice.
        core_.prompts().errorBox(QString::fromUtf8(error.what()));
    }
    accept();
}

void Tremfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the window it was opened from.
    if (ownerCentre_) {
        // Done after the base show, once the frame has its size.
        QRect frame = frameGeometry();
        frame.moveCenter(*ownerCentre_);
        move(frame.topLeft());
    }
}
