#pragma once

#include <QString>

// What choosing a language needs from the translation manager, so that the choice is logic that
// knows no windows.
class FormsLanguage {
public:
    virtual ~FormsLanguage() = default;
    // Shows every window in the language of a forms language file; throws InOutError when the
    // file cannot be read, leaving every text as it was.
    virtual void setLanguageFile(const QString& path) = 0;
};
