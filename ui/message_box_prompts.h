#pragma once

#include "ui/prompts.h"

class QWidget;

// Prompts as modal message boxes with the program's own button texts.
class MessageBoxPrompts final : public Prompts {
public:
    explicit MessageBoxPrompts(QWidget* parent = nullptr) : parent_(parent) {}

    bool question(const QString& text) override;
    void notice(const QString& text) override;
    void errorBox(const QString& text) override;

private:
    QWidget* parent_;
};
