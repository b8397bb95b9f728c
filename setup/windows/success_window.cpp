/*
 * Builds the InstSuccess dialog: a bold, enlarged title, the finish check boxes that FinishBoxes
 * creates and adds to the layout, and a centred OK button. answer() passes on the boxes' answer.
 */
#include "setup/windows/success_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SuccessWindow::SuccessWindow(const FinishContent& content, QWidget* parent)
    : QDialog(parent), boxes_(content, this) {
    setObjectName(QStringLiteral("InstSuccess"));
    setWindowTitle(content.caption);

    auto* title = new QLabel(content.title, this);
    title->setObjectName(QStringLiteral("lblInstallSuccess"));
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto* ok = new QPushButton(content.ok, this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(title);
    boxes_.addTo(layout);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The window takes the layout's size hint and cannot be resized; the title's 420-pixel minimum
    // gives the wrapped text its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    title->setMinimumWidth(420);
}
