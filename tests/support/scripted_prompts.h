#pragma once

#include "ui/prompts.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace support {

// Prompts that record what was shown and answer questions from a script; an unscripted
// question answers No so that a forgotten answer shows up as a failing expectation.
class ScriptedPrompts final : public Prompts {
public:
    bool question(const QString& text) override {
        questions.append(text);
        if (onQuestion) {
            onQuestion();
        }
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void notice(const QString& text) override { notices.append(text); }
    void errorBox(const QString& text) override {
        errors.append(text);
        if (onErrorBox) {
            onErrorBox();
        }
    }

    std::deque<bool> answers;
    QStringList questions;
    QStringList notices;
    QStringList errors;
    // Run while a question or an error box is shown, to see what the program shows behind it
    // or to act while it waits.
    std::function<void()> onQuestion;
    std::function<void()> onErrorBox;
};

} // namespace support
