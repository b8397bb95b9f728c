#pragma once

#include "setup/windows/finish_boxes.h"

#include <QDialog>

// InstSuccess: the end window of the classic GUI. OK accepts; closing it rejects.
class SuccessWindow : public QDialog {
    Q_OBJECT
public:
    explicit SuccessWindow(const FinishContent& content, QWidget* parent = nullptr);

    FinishAnswer answer() const { return boxes_.answer(); }

private:
    FinishBoxes boxes_;
};
