/*
 * Asks, in a fixed-size modal dialog kept above other windows, whether a newly seen program is to
 * be tracked. ask() clears the last answer, writes the program name into a read-only bold field,
 * centres the window and blocks in exec(). Each of the two buttons stores its answer in answer_
 * and accepts, and ask() returns whatever was stored. Closing the window any other way rejects
 * without storing anything, so the result stays empty.
 */
#include "tallyhour/windows/newappfrm.h"

#include "ui/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tnewappfrm::Tnewappfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("newappfrm"));
    setWindowTitle(QStringLiteral("New Application Detected"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);

    appname = new QLineEdit(this);
    appname->setObjectName(QStringLiteral("appname"));
    appname->setReadOnly(true);
    QFont bold = appname->font();
    bold.setBold(true);
    appname->setFont(bold);

    questionlbl = new QLabel(
        QStringLiteral("Would you like to add this currently detected new application to the "
                       "tracker list ? Please note that in case of no it will be added to the "
                       "untracking list."),
        this);
    questionlbl->setObjectName(QStringLiteral("questionlbl"));
    questionlbl->setWordWrap(true);

    trackbtn = new QPushButton(QStringLiteral("This application will be tracked"), this);
    trackbtn->setObjectName(QStringLiteral("trackbtn"));
    notrackbtn = new QPushButton(QStringLiteral("This application will NOT be tracked"), this);
    notrackbtn->setObjectName(QStringLiteral("notrackbtn"));
    // Neither button becomes the default when it takes focus, so Enter does not press whichever of
    // them has focus.
    for (QPushButton* button : {trackbtn, notrackbtn}) {
        button->setAutoDefault(false);
    }
    connect(trackbtn, &QPushButton::clicked, this, &Tnewappfrm::trackbtnClick);
    connect(notrackbtn, &QPushButton::clicked, this, &Tnewappfrm::notrackbtnClick);

    auto* text = new QVBoxLayout;
    text->addWidget(appname);
    text->addWidget(questionlbl);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(trackbtn);
    buttons->addWidget(notrackbtn);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(buttons);
    setFixedSize(480, 170);
}

std::optional<bool> Tnewappfrm::ask(const QString& program) {
    // The dialog is reused for every new program; without this reset, a window closed without an
    // answer would return the previous program's answer.
    answer_.reset();
    appname->setText(program);
    centreOnScreen(*this);
    exec();
    return answer_;
}

void Tnewappfrm::trackbtnClick() {
    answer_ = true;
    accept();
}

void Tnewappfrm::notrackbtnClick() {
    answer_ = false;
    accept();
}
