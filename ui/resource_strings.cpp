/*
 * Holds the built-in resource strings and one translation table shared by the whole process:
 * setResourceTranslations swaps the table in, and resourceText looks each string up by its
 * lower-cased key, falling back to the built-in English text when the table lacks it.
 */
#include "ui/resource_strings.h"

namespace {
// A function-local static, so the table is built on first use, whatever order other statics start
// in.
QHash<QString, QString>& translations() {
    static QHash<QString, QString> table;
    return table;
}
} // namespace

const std::vector<ResourceString>& allResourceStrings() {
    static const std::vector<ResourceString> strings = {resource::Yes,
                                                        resource::No,
                                                        resource::OK,
                                                        resource::ExportCaption,
                                                        resource::ExportFormats,
                                                        resource::ExportViewOnly,
                                                        resource::ExportToFile,
                                                        resource::ExportButton,
                                                        resource::ExportCancel,
                                                        resource::ExportProgress,
                                                        resource::ExportSaveTitle,
                                                        resource::ExportCopied,
                                                        resource::ExportClipboard};
    return strings;
}

QString resourceKey(const ResourceString& string) {
    // Name, underscore, number: Yes {101, "SMsgDlgYes"} gives SMsgDlgYes_101.
    return QString::fromLatin1(string.name) + u'_' + QString::number(string.number);
}

QString resourceText(const ResourceString& string) {
    // Lowered before the lookup to match the table's lower-case keys: Yes is sought as
    // smsgdlgyes_101, and a missing key gives &Yes.
    const auto found = translations().constFind(resourceKey(string).toLower());
    return found != translations().cend() ? *found : QString::fromUtf8(string.text);
}

void setResourceTranslations(QHash<QString, QString> table) {
    translations() = std::move(table);
}
