/*
 * Looks up an uninstaller text by language base and number in one resource table loaded on first
 * use.
 */
#include "setup/uninstaller/uninstaller_texts.h"

#include "setup/engine/string_table.h"

QString uninstallText(int languageBase, UninstallText text) {
    static const StringTable texts =
        StringTable::fromResources(QStringLiteral(":/uninstaller-strings"));
    return texts.text(languageBase, static_cast<int>(text));
}
