#pragma once

#include <QString>

// The uninstaller's own texts, in the twelve languages of the installer's string table and with
// the same language bases (the LANGUAGE: line of the uninstall information picks one). One
// block file per language in setup/uninstaller/texts/, in the string table's form; "%1" stands
// for the product's title or the detail named below.
enum class UninstallText {
    Question = 1,      // %1: title
    Removed = 2,       // %1: title
    PartlyRemoved = 3, // the paths follow on their own lines
    Unreadable = 4,    // %1: why
    Refused = 5,       // %1: the information file; the reason follows on the next line
    AnotherRunning = 6,
    RegistryUnchanged = 7, // %1: why
    AdministratorOnly = 8, // %1: title
};

// The text in the language, else in English.
QString uninstallText(int languageBase, UninstallText text);
