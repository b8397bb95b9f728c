/*
 * Builds the daily-limit reminder as a fixed 720 by 152 modal dialog that stays above other
 * windows. A 64-pixel information icon sits beside a centred, word-wrapped message in 19-pixel
 * type, and an OK button centred underneath accepts the dialog. The window holds only its widgets
 * and keeps no state, so the same instance can be shown any number of times.
 */
#include "tallyhour/windows/mesfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tmesfrm::Tmesfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mesfrm"));
    setWindowTitle(QStringLiteral("Reminder Message - Tallyhour"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(720, 152);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));

    auto* message =
        new QLabel(QStringLiteral("Daily worktime limit has been reached! Go home..."), this);
    message->setObjectName(QStringLiteral("Label1"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    QFont font = message->font();
    font.setPixelSize(19);
    message->setFont(font);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okbtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    // Stretch 1 gives the message all the width the icon leaves, so the text wraps across the
    // whole row.
    row->addWidget(message, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    column->addWidget(ok, 0, Qt::AlignHCenter);
}
