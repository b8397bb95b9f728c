/*
 * Keeps, per attached window, each translatable text with its design text and what was last
 * written. attach records a window and translates it at once; setLanguageFile loads a file, hands
 * ResourceStrings to the resource strings and re-translates every live window; translate writes
 * only texts still showing what it last wrote.
 */
#include "ui/translation_manager.h"

#include "ui/resource_strings.h"

#include <QFileInfo>

#include <algorithm>

void TranslationManager::attach(QWidget* window) {
    const bool known = std::any_of(windows_.cbegin(), windows_.cend(),
                                   [window](const Window& w) { return w.widget == window; });
    // A second attach is ignored; otherwise the texts read now, already translated, would be taken
    // as design texts.
    if (known) {
        return;
    }
    Window entry{window, window->objectName(), {}};
    for (WindowText& text : windowTexts(window)) {
        const QString design = text.read();
        // Only named texts can be addressed, and only words need a translation.
        if (!text.key.isEmpty() && isTranslatable(design)) {
            entry.texts.push_back(Text{std::move(text), design, design});
        }
    }
    windows_.push_back(std::move(entry));
    translate(windows_.back());
}

void TranslationManager::setLanguageFile(const QString& path) {
    file_ = LanguageFile::load(path);
    language_ = QFileInfo(path).completeBaseName();
    setResourceTranslations(file_.section(QStringLiteral("ResourceStrings")));
    // Dropped before translating: a destroyed window's QPointer reads null.
    std::erase_if(windows_, [](const Window& w) { return w.widget.isNull(); });
    for (Window& window : windows_) {
        translate(window);
    }
}

void TranslationManager::translate(Window& window) {
    const QHash<QString, QString> section = file_.section(window.section);
    for (Text& t : window.texts) {
        if (t.text.read() != t.shown) {
            continue;
        }
        // With no line for the key, the design text is wanted: a file lacking okButton.Caption
        // puts the button back to its design caption.
        const QString wanted = section.value(t.text.key.toLower(), t.design);
        if (wanted != t.shown) {
            t.text.write(wanted);
            // Read back: a list is shown in its own spelling, and a write may be refused.
            t.shown = t.text.read();
        }
    }
}

QStringList TranslationManager::untranslatedKeys() const {
    QStringList lines;
    for (const Window& window : windows_) {
        for (const Text& t : window.texts) {
            if (!file_.value(window.section, t.text.key)) {
                lines.append(
                    QStringLiteral("[%1] %2=%3").arg(window.section, t.text.key, t.design));
            }
        }
    }
    return lines;
}
