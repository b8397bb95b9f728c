// <REGISTRY> and <UNINSTALLREGISTRY>: the registry statements applied at install and uninstall.

#include "setup/engine/description_keys.h"
#include "setup/engine/section_parsers.h"

namespace {

QLatin1String L(const char* text) {
    return QLatin1String(text);
}

// A tag's value runs to the next of these tags, so that folder tokens in data stay whole.
const QList<QLatin1String> kStatementTags{L("<VALUE>"), L("<TO>"),    L("<TYPE>"),
                                          L("<IF>"),    L("<USING>"), L("<LINENUM>")};

struct KindKey {
    QLatin1String key;
    RegistryStatement::Kind kind;
};

const KindKey kKinds[] = {
    {L("CREATEKEY:"), RegistryStatement::Kind::CreateKey},
    {L("DELETEKEY:"), RegistryStatement::Kind::DeleteKey},
    {L("DELETEVALUE:"), RegistryStatement::Kind::DeleteValue},
    {L("SETKEYVALUE:"), RegistryStatement::Kind::SetKeyValue},
};

RegistryStatement::Condition condition(const QString& value) {
    const QString text = value.toUpper();
    if (text.contains(QLatin1String("<NOTEXIST>")))
        return RegistryStatement::Condition::IfNotExists;
    if (text.contains(QLatin1String("<EXIST>")))
        return RegistryStatement::Condition::IfExists;
    return RegistryStatement::Condition::Always;
}

} // namespace

QList<RegistryStatement> parseRegistryStatements(const QStringList& lines) {
    QList<RegistryStatement> statements;
    for (const QString& line : lines) {
        for (const KindKey& kind : kKinds) {
            if (!hasKey(line, kind.key))
                continue;
            const TaggedValue tagged = splitTags(keyValue(line, kind.key), kStatementTags);
            RegistryStatement statement;
            statement.kind = kind.kind;
            statement.keyPath = tagged.head;
            statement.valueName = tagged.value(L("<VALUE>"));
            statement.data = tagged.value(L("<TO>"));
            statement.dword = tagged.value(L("<TYPE>")).toUpper() == QLatin1String("DWORD");
            statement.condition = condition(tagged.value(L("<IF>")));
            statement.usingFile = tagged.value(L("<USING>"));
            statement.lineNumber = leadingNumber(tagged.value(L("<LINENUM>")));
            statement.incomplete = kind.kind == RegistryStatement::Kind::SetKeyValue &&
                                   (!tagged.has(L("<VALUE>")) || !tagged.has(L("<TO>")));
            statements.append(statement);
        }
    }
    return statements;
}
