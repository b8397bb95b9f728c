#pragma once

#include "setup/engine/question.h"

#include <QDialog>

// The Yes/No question windows InstallQuestion and CreateDir. Yes accepts; No and closing the
// window reject.
class QuestionWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuestionWindow(const Question& question, QWidget* parent = nullptr);
};
