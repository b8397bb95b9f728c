/*
 * Runs the Record Details dialog in two modes that share one form. openEdit fills the fields from
 * a row of the main record table through RecordDetails and enables Delete. openNewEntry fills
 * preset texts for a manual entry bound for a DatabaseEditor and disables Delete. Both go through
 * fill, which clears the change flag, and then run, which blocks in exec until the dialog closes.
 * On OK the texts are normalized, written back into the fields, and passed to confirmEdit or
 * confirmNew together with the work checkbox and the change flag; any exception shows an error box
 * and leaves the dialog open.
 */
#include "tallyhour/windows/lastrecordfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/database_editor.h"
#include "tallyhour/windows/dialog_buttons.h"
#include "ui/error_text.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tlastrecordfrm::Tlastrecordfrm(ProgramCore& core, QWidget* parent)
    : QDialog(parent), core_(core), details_(core) {
    setObjectName(QStringLiteral("lastrecordfrm"));
    setWindowTitle(QStringLiteral("Record Details"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // Makes one labelled line edit and adds it as a form row. Only fields built with counts set
    // raise changed_, and textEdited fires on the user's typing but not on setText, so fill's
    // presets never count as changes.
    auto field = [&](const char* name, const char* label, const char* caption, bool counts) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(260);
        auto* text = new QLabel(QString::fromUtf8(caption), this);
        text->setObjectName(QString::fromLatin1(label));
        text->setBuddy(edit);
        form->addRow(text, edit);
        if (counts) {
            connect(edit, &QLineEdit::textEdited, this, [this] { changed_ = true; });
        }
        return edit;
    };
    startedt = field("startedt", "startlbl", "Start", true);
    endedt = field("endedt", "endlbl", "End", true);
    totaltimeedt = field("totaltimeedt", "totaltimelbl", "Total Time", true);
    days = field("days", "daylbl", "Day", true);
    pausesedt = field("pausesedt", "pauseslbl", "Pauses", true);
    breaks = field("breaks", "breaklbl", "Break Time", true);
    usernameedt = field("usernameedt", "usernamelbl", "Username", true);
    // Comment is the one field built without counts, so editing it alone leaves changed() false.
    commentedt = field("commentedt", "commentlbl", "Comment", false);

    workrecord = new QCheckBox(QStringLiteral("WORK record (will be default state)"), this);
    workrecord->setObjectName(QStringLiteral("workrecord"));

    deletebtn = new QPushButton(QStringLiteral("Delete"), this);
    deletebtn->setObjectName(QStringLiteral("deletebtn"));
    // Delete goes in at index 0 of the Cancel/OK row, so it sits to the left of both buttons.
    const DialogButtons buttons = addCancelOk(this);
    cancelbtn = buttons.cancel;
    okbtn = buttons.ok;
    connect(deletebtn, &QPushButton::clicked, this, &Tlastrecordfrm::deletebtnClick);
    connect(okbtn, &QPushButton::clicked, this, &Tlastrecordfrm::okbtnClick);
    buttons.row->insertWidget(0, deletebtn);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(workrecord);
    column->addLayout(buttons.row);
}

void Tlastrecordfrm::openEdit(int row) {
    // A null target_ selects the row path in okbtnClick and in deletebtnClick.
    target_ = nullptr;
    row_ = row;
    fill(details_.editTexts(row));
    deletebtn->setEnabled(true);
    run();
}

void Tlastrecordfrm::openNewEntry(DatabaseEditor& editor) {
    // Returns without opening when RecordDetails reports that no entry can be added.
    if (!details_.canAddEntry()) {
        return;
    }
    target_ = &editor;
    // Setting row_ to -1 together with target_ makes deletebtnClick return at once, even if the
    // disabled button were triggered.
    row_ = -1;
    fill(details_.newEntryTexts());
    deletebtn->setEnabled(false);
    run();
}

void Tlastrecordfrm::fill(const RecordTexts& texts) {
    startedt->setText(texts.start);
    endedt->setText(texts.end);
    totaltimeedt->setText(texts.totalTime);
    days->setText(texts.days);
    pausesedt->setText(texts.pauses);
    breaks->setText(texts.breakTime);
    usernameedt->setText(texts.userName);
    commentedt->setText(texts.comment);
    // The presets do not count as the user's changes.
    changed_ = false;
    // The stored default, not the record's own mark: confirming applies the default.
    workrecord->setChecked(details_.defaultWork());
}

RecordTexts Tlastrecordfrm::texts() const {
    return {.start = startedt->text(),
            .end = endedt->text(),
            .totalTime = totaltimeedt->text(),
            .days = days->text(),
            .pauses = pausesedt->text(),
            .breakTime = breaks->text(),
            .userName = usernameedt->text(),
            .comment = commentedt->text()};
}

void Tlastrecordfrm::run() {
    // Fits the dialog to its filled fields before exec blocks until accept or reject.
    adjustSize();
    exec();
}

void Tlastrecordfrm::okbtnClick() {
    const RecordTexts typed = texts();
    // The typed texts are kept unchanged so the normalized copy can be compared against them.
    RecordTexts checked = typed;
    QString conversionError;
    try {
        // normalize rewrites the texts of checked in place and may throw partway through.
        details_.normalize(checked);
    } catch (const std::exception& error) {
        conversionError = errorBoxText(error);
    }
    // A rewrite that changes a text counts as a change; the fields rewritten before one that
    // failed keep their new form.
    if (checked.start != typed.start || checked.end != typed.end ||
        checked.totalTime != typed.totalTime) {
        changed_ = true;
    }
    startedt->setText(checked.start);
    endedt->setText(checked.end);
    totaltimeedt->setText(checked.totalTime);
    // The error is shown only after the fields hold their rewritten texts, and the dialog stays
    // open so the user can correct the field that failed.
    if (!conversionError.isEmpty()) {
        core_.prompts().errorBox(conversionError);
        return;
    }
    try {
        // A non-null target_ means new-entry mode, so the record goes to the database window's
        // records instead of replacing a table row.
        if (target_ != nullptr) {
            details_.confirmNew(*target_, checked, workrecord->isChecked(), changed_);
        } else {
            details_.confirmEdit(row_, checked, workrecord->isChecked(), changed_);
        }
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
        return;
    }
    // The dialog closes only after the confirm call succeeded; a throw keeps the user's input on
    // screen.
    accept();
}

void Tlastrecordfrm::deletebtnClick() {
    // Delete works only in edit mode with a real row.
    if (target_ != nullptr || row_ < 0) {
        return;
    }
    try {
        // A false result keeps the dialog open; only a deletion that reports success closes it.
        if (details_.deleteRecord(row_)) {
            accept();
        }
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
    }
}
