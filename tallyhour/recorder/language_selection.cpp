/*
 * Picks the forms and message files from the language folder by their setting names, falling back
 * to the English files, and stores a user's pick back into both settings.
 */
#include "tallyhour/recorder/language_selection.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The file of the folder that the setting names, else the fallback file when it exists; empty
// when neither exists.
QString chosenFile(const QString& folder, const QString& named, const QString& fallback) {
    // A name holding a slash, or "." or "..", is never joined to the folder, so the fallback is
    // tried instead.
    const bool plainName =
        !named.isEmpty() && !named.contains(u'/') && named != u'.' && named != QLatin1String("..");
    if (plainName && QFileInfo::exists(folder + named)) {
        return folder + named;
    }
    if (QFileInfo::exists(folder + fallback)) {
        return folder + fallback;
    }
    return QString();
}

} // namespace

void applyLanguage(const QString& languageFolder, const Settings& settings, FormsLanguage& forms,
                   MessageTable& messages) {
    const QString formsFile = chosenFile(languageFolder, settings.text(QStringLiteral("Language")),
                                         QStringLiteral("English.lng"));
    if (!formsFile.isEmpty()) {
        forms.setLanguageFile(formsFile);
    }
    const QString messageFile =
        chosenFile(languageFolder, settings.text(QStringLiteral("LanguageMes")),
                   QStringLiteral("English.mes"));
    if (!messageFile.isEmpty()) {
        messages.loadFromFile(messageFile);
    }
}

void storeLanguageChoice(Settings& settings, const QString& chosenFile) {
    const QFileInfo file(chosenFile);
    // Language changes only for an existing file, but LanguageMes is written either way.
    if (file.exists()) {
        settings.setText(QStringLiteral("Language"), file.fileName());
    }
    const QString name = file.fileName();
    // Drops the last four characters, usually the extension: "German.lng" gives "German.mes"; a
    // name under four characters becomes just ".mes".
    settings.setText(QStringLiteral("LanguageMes"),
                     name.left(std::max(0, int(name.size()) - 4)) + QStringLiteral(".mes"));
}
