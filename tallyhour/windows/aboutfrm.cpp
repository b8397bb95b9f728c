/*
 * Builds the About dialog in code. A white framed panel shows the program icon beside a bold
 * version label and a wrapped notice, both selectable with the mouse. Below the panel sit the
 * "Check for Updates" and "OK" buttons. The version is filled in each time the dialog is shown,
 * read from the executable named by the core's environment. "Check for Updates" runs the
 * interactive update check with the addresses the dialog was given.
 */
#include "tallyhour/windows/aboutfrm.h"

#include "platform/version_info.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/status_images.h"
#include "tallyhour/windows/update_check_run.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The version label's prefix: until the first show, the label reads only this.
const QString kVersionLine = QStringLiteral("Tallyhour v");
} // namespace

Taboutfrm::Taboutfrm(ProgramCore& core, const UpdateAddresses& addresses, QWidget* parent)
    : QDialog(parent), core_(core), addresses_(addresses) {
    setObjectName(QStringLiteral("aboutfrm"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    // The read-only text: the version line over the notice, selectable for copying.
    auto* text = new QFrame(this);
    text->setObjectName(QStringLiteral("aboutpanel"));
    text->setFrameShape(QFrame::StyledPanel);
    text->setAutoFillBackground(true);
    // Copies the frame's palette and changes only its window colour, which autoFillBackground then
    // paints behind the text.
    QPalette white = text->palette();
    white.setColor(QPalette::Window, Qt::white);
    text->setPalette(white);
    versionlbl = new QLabel(kVersionLine, text);
    versionlbl->setObjectName(QStringLiteral("versionlbl"));
    QFont bold = versionlbl->font();
    bold.setBold(true);
    versionlbl->setFont(bold);
    noticelbl = new QLabel(
        QStringLiteral("Tallyhour logs your working time: when work starts, its pauses and its "
                       "end, against a daily limit.\nAll its data stays in files on this "
                       "computer.\n\nUse \"Check for Updates\" to look for a newer release."),
        text);
    noticelbl->setObjectName(QStringLiteral("noticelbl"));
    noticelbl->setWordWrap(true);
    for (QLabel* label : {versionlbl, noticelbl}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto* icon = new QLabel(text);
    icon->setPixmap(programIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->addWidget(versionlbl);
    lines->addWidget(noticelbl);
    lines->addStretch();
    auto* inner = new QHBoxLayout(text);
    inner->addWidget(icon);
    // Stretch 1 gives the text column all the spare width, and the icon keeps its 48-pixel pixmap
    // size.
    inner->addLayout(lines, 1);

    checkforupdatebtn = new QPushButton(QStringLiteral("Check for Updates"), this);
    checkforupdatebtn->setObjectName(QStringLiteral("checkforupdatebtn"));
    okbtn = new QPushButton(QStringLiteral("OK"), this);
    okbtn->setObjectName(QStringLiteral("okbtn"));
    // Default button: Enter closes the dialog through accept().
    okbtn->setDefault(true);
    connect(checkforupdatebtn, &QPushButton::clicked, this, &Taboutfrm::checkforupdatebtnClick);
    connect(okbtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(checkforupdatebtn);
    buttons->addStretch();
    buttons->addWidget(okbtn);
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addLayout(buttons);
    text->setMinimumWidth(380);
}

void Taboutfrm::showEvent(QShowEvent* event) {
    // Read on every show rather than in the constructor, so the label shows the file's version as
    // it is when the dialog opens.
    versionlbl->setText(kVersionLine + readFileVersion(core_.environment().executablePath));
    QDialog::showEvent(event);
}

void Taboutfrm::checkforupdatebtnClick() {
    runUpdateCheck(core_, addresses_, UpdateCheck::Variant::Interactive);
}
