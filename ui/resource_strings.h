#pragma once

#include <QHash>
#include <QString>

#include <vector>

// The program's own built-in strings that no window holds: the button texts of the prompts and
// the like. A language file's section "ResourceStrings" translates them, keyed by the string's
// name, "_" and its resource number (for example "SMsgDlgYes_101"). Numbers are never reused:
// 100-199 are the prompts' strings, 200-299 the export windows'; later strings take the next free
// block.
struct ResourceString {
    int number;
    const char* name;
    const char* text; // the built-in English text
};

namespace resource {
inline constexpr ResourceString Yes{101, "SMsgDlgYes", "&Yes"};
inline constexpr ResourceString No{102, "SMsgDlgNo", "&No"};
inline constexpr ResourceString OK{103, "SMsgDlgOK", "OK"};

inline constexpr ResourceString ExportCaption{201, "SExportCaption", "Exporting..."};
inline constexpr ResourceString ExportFormats{202, "SExportFormats", "E&xport formats:"};
inline constexpr ResourceString ExportViewOnly{203, "SExportViewOnly", "&View only"};
inline constexpr ResourceString ExportToFile{204, "SExportToFile", "Export &to file"};
inline constexpr ResourceString ExportButton{205, "SExportButton", "&Export"};
inline constexpr ResourceString ExportCancel{206, "SExportCancel", "&Cancel"};
inline constexpr ResourceString ExportProgress{207, "SExportProgress", "Processing..."};
inline constexpr ResourceString ExportSaveTitle{208, "SExportSaveTitle", "Save document"};
inline constexpr ResourceString ExportCopied{209, "SExportCopied", "Data was copied to clipboard!"};
inline constexpr ResourceString ExportClipboard{210, "SExportClipboard", "Clipboard"};
} // namespace resource

// Every resource string, for the translation manager and the tests.
const std::vector<ResourceString>& allResourceStrings();

// "SMsgDlgYes_101".
QString resourceKey(const ResourceString& string);

// The text of a resource string in the current language: the translation set last, else the
// built-in text. The strings belong to the whole program, like the windows, so the table is
// shared by the program's one translation manager and everything that shows these strings.
QString resourceText(const ResourceString& string);
// Replaces the translations; keys as resourceKey() gives them, in lower case. An empty table
// brings the built-in texts back.
void setResourceTranslations(QHash<QString, QString> translations);
