#include "tallyhour/windows/editfrm.h"

#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/running_session_edit.h"

#include <QGroupBox>
#include <QHBoxLayout>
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
        connect(edit, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    }

    cancelbtn = new QPushButton(QStringLiteral("Cancel"), this);
    cancelbtn->setObjectName(QStringLiteral("cancelbtn"));
    okbtn = new QPushButton(QStringLiteral("OK"), this);
    okbtn->setObjectName(QStringLiteral("okbtn"));
    okbtn->setDefault(true);
    connect(cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(okbtn, &QPushButton::clicked, this, &Teditfrm::okbtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelbtn);
    buttons->addWidget(okbtn);
    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addLayout(buttons);
}

void Teditfrm::openForRunningSession() {
    const SessionFields& session = core_.recorder().fields();
    started->setText(session.restart);
    comment->setText(session.comment);
    changed_ = false;
    exec();
}

void Teditfrm::okbtnClick() {
    editRunningSession(core_, started->text(), comment->text(), changed_);
    accept();
}
