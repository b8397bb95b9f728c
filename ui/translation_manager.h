#pragma once

#include "ui/forms_language.h"
#include "ui/language_file.h"
#include "ui/window_texts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

// Shows the program's windows and its resource strings in the language of a forms language
// file. A window is attached once, right after it is built: the manager remembers its design
// texts and shows it in the current language, so windows built after a language was chosen,
// and windows never shown, are translated too. Each window's section in the file is named by
// the window's objectName; window_texts.h gives the keys, language_file.h the file's grammar,
// resource_strings.h the section "ResourceStrings".
//
// A key the file lacks shows the design text, so switching to a language with fewer lines never
// leaves another language's text behind. A text that the program itself changed since the
// manager last set it (a running time, a title with a version appended) is a value now and is
// left alone.
class TranslationManager final : public FormsLanguage {
public:
    void attach(QWidget* window);
    void setLanguageFile(const QString& path) override;
    // The current language: the forms file's name without its extension; empty while the
    // windows show their design texts.
    const QString& language() const { return language_; }
    // The texts of the attached windows that the current file has no line for, as
    // "[section] key=design text" lines: what a translator has to add.
    QStringList untranslatedKeys() const;

private:
    struct Text {
        WindowText text;
        QString design;
        QString shown; // what the manager set last
    };
    struct Window {
        QPointer<QWidget> widget;
        QString section;
        std::vector<Text> texts;
    };

    void translate(Window& window);

    std::vector<Window> windows_;
    LanguageFile file_;
    QString language_;
};
