/*
 * Builds the notice dialog from a NoticeContent and places every widget at a fixed rectangle that
 * noticeLayout() computes, not through a Qt layout. The layout gets a callback that asks the label
 * how tall its wrapped text is at a given width. After exec() returns, answer() reads the two
 * check boxes.
 */
#include "setup/windows/notice_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

NoticeWindow::NoticeWindow(const NoticeContent& notice, QWidget* parent)
    : QDialog(parent), keepLogBox_(new QCheckBox(notice.keepLogText, this)),
      noRestartBox_(new QCheckBox(notice.noRestartText, this)) {
    setWindowTitle(notice.title);
    setObjectName(QStringLiteral("Notice1"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    auto* label = new QLabel(notice.text, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* ok = new QPushButton(notice.okText, this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    keepLogBox_->setObjectName(QStringLiteral("Check1"));
    noRestartBox_->setObjectName(QStringLiteral("chkNotReboot"));

    // The label must already wrap and use plain text here, because the callback measures it as it
    // is configured.
    const NoticeLayout layout = noticeLayout(
        notice.text, notice.boxes, [label](int width) { return label->heightForWidth(width); });
    picture->setGeometry(layout.picture);
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(layout.picture.size()));
    label->setGeometry(layout.label);
    ok->setGeometry(layout.button);
    keepLogBox_->setGeometry(layout.keepLogBox);
    keepLogBox_->setVisible(notice.boxes.keepLog);
    noRestartBox_->setGeometry(layout.noRestartBox);
    noRestartBox_->setVisible(notice.boxes.noRestart);
    // Absolute geometry cannot follow a resize, so the window is fixed to the computed size.
    setFixedSize(layout.windowWidth, layout.windowHeight);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// A box the notice does not offer stays hidden and keeps its default unchecked state, so it
// reports false.
NoticeAnswer NoticeWindow::answer() const {
    return {keepLogBox_->isChecked(), noRestartBox_->isChecked()};
}
