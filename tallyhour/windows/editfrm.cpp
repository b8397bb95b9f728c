/*
 * Edits the restart time and comment of the running session. openForRunningSession copies both
 * from the recorder's fields into two line edits and clears the changed flag. A user edit in
 * either field sets the flag, and OK hands both texts and the flag to editRunningSession before
 * accepting. Cancel closes without calling it.
 */
#include "tallyhour/windows/editfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/running_session_edit.h"
#include "tallyhour/windows/dialog_buttons.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Teditfrm::Teditfrm(ProgramCore& core, QWidget* parent) : QDialog(parent), core_(core) {
    setObjectName(QStringLiteral("editfrm"));
    setWindowTitle(QStringLiteral("Edit Data"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* group = new QGroupBox(QStringLiteral("Application starting or re-starting time"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    started = new QLineEdit(group);
    started->setObjectName(QStringLiteral("started"));
    started->setToolTip(QStringLiteral("counting starting or re-starting time"));
    started->setMinimumWidth(320);
    comment = new QLineEdit(group);
    comment->setObjectName(QStringLiteral("comment"));
    comment->setToolTip(QStringLiteral("comment to this entry"));
    auto* fields = new QVBoxLayout(group);
    fields->addWidget(started);
    fields->addWidget(comment);
    for (QLineEdit* edit : {started, comment}) {
        // textEdited fires only on user input, not on setText, so filling the fields in
        // openForRunningSession leaves the flag false.
        connect(edit, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    }

    const DialogButtons buttons = addCancelOk(this);
    cancelbtn = buttons.cancel;
    okbtn = buttons.ok;
    connect(okbtn, &QPushButton::clicked, this, &Teditfrm::okbtnClick);

    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addLayout(buttons.row);
}

void Teditfrm::openForRunningSession() {
    const SessionFields& session = core_.recorder().fields();
    started->setText(session.restart);
    comment->setText(session.comment);
    // Reset on each opening so edits made in an earlier opening do not count.
    changed_ = false;
    exec();
}

void Teditfrm::okbtnClick() {
    editRunningSession(core_, started->text(), comment->text(), changed_);
    accept();
}
