#pragma once

#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/settings.h"
#include "ui/forms_language.h"

#include <QString>

// Applies the settings "Language" and "LanguageMes" (file names in the program's "language"
// folder), at start and after the user picked another language:
// - the forms file named by "Language", else "English.lng", translates the windows; with
//   neither the windows keep their texts;
// - the message file named by "LanguageMes", else "English.mes", replaces the message table;
//   with neither the table stays.
// A name that is not a plain file name (a folder part, "..") counts as missing, so the settings
// file cannot point the program at files elsewhere. A chosen file that exists but cannot be read
// throws InOutError; the forms file is applied before the message file is read.
void applyLanguage(const QString& languageFolder, const Settings& settings, FormsLanguage& forms,
                   MessageTable& messages);

// The user picked a forms language file: "Language" := its file name when the file exists, and
// "LanguageMes" := the same name ending in ".mes" instead of its last four characters.
void storeLanguageChoice(Settings& settings, const QString& chosenFile);
