#pragma once

#include "setup/engine/notice.h"

#include <QDialog>

class QCheckBox;

// The notice window: the message, an OK button and the check boxes the notice offers, laid out
// by noticeLayout().
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoticeWindow(const NoticeContent& notice, QWidget* parent = nullptr);

    NoticeAnswer answer() const;

private:
    QCheckBox* keepLogBox_;
    QCheckBox* noRestartBox_;
};
