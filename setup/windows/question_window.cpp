/*
 * Builds a modal Yes/No dialog from a Question: a standard question icon beside the wrapped
 * plain-text message, and the two buttons centred between stretches. The question's kind picks the
 * window's object name and whether Yes is the default button.
 */
#include "setup/windows/question_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QuestionWindow::QuestionWindow(const Question& question, QWidget* parent) : QDialog(parent) {
    setObjectName(question.kind == QuestionKind::CreateDir ? QStringLiteral("CreateDir")
                                                           : QStringLiteral("InstallQuestion"));
    setWindowTitle(question.title);

    auto* picture = new QLabel(this);
    // The icon size comes from the style's message-box metric, so it matches standard message
    // boxes.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(iconSize));
    auto* label = new QLabel(question.text, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    auto* yes = new QPushButton(question.yesText, this);
    yes->setObjectName(QStringLiteral("Command1"));
    auto* no = new QPushButton(question.noText, this);
    no->setObjectName(QStringLiteral("Command2"));
    // Only a CreateDir question makes Yes the default, so Enter answers Yes there.
    if (question.kind == QuestionKind::CreateDir)
        yes->setDefault(true);

    auto* message = new QHBoxLayout;
    message->addWidget(picture, 0, Qt::AlignTop);
    message->addWidget(label, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);
    // SetFixedSize ties the window to the layout's size hint, so the user cannot resize it. The
    // label's 360-pixel minimum keeps the wrapped text from shrinking to a narrow column.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    label->setMinimumWidth(360);

    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}
