#pragma once

#include <QString>

// Every question, notice and error box goes through this interface, so logic never opens a
// window itself and tests script the answers.
class Prompts {
public:
    virtual ~Prompts() = default;
    // A confirmation with Yes and No; true for Yes.
    virtual bool question(const QString& text) = 0;
    // A warning or notice with OK only.
    virtual void notice(const QString& text) = 0;
    // An error box with OK; the text is "ClassName: message" for our errors.
    virtual void errorBox(const QString& text) = 0;
};
