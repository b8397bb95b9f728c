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

RegistryStatement::Condition condition(const QString& value) {
    const QString text = value.toUpper();
    if (text.contains(QLatin1String("<NOTEXIST>")))
        return RegistryStatement::Condition::IfNotExists;
    if (text.contains(QLatin1String("<EXIST>")))
        return RegistryStatement::Condition::IfExists;
    return RegistryStatement::Condition::Always;
}

// "key path <VALUE> name <TO> data <TYPE> type <IF> condition <USING> file <LINENUM> n"
RegistryStatement statement(RegistryStatement::Kind kind, const QString& value) {
    const TaggedValue tagged = splitTags(value, kStatementTags);
    RegistryStatement statement;
    statement.kind = kind;
    statement.keyPath = tagged.head;
    statement.valueName = tagged.value(L("<VALUE>"));
    statement.data = tagged.value(L("<TO>"));
    statement.dword = tagged.value(L("<TYPE>")).toUpper() == QLatin1String("DWORD");
    statement.condition = condition(tagged.value(L("<IF>")));
    statement.usingFile = tagged.value(L("<USING>"));
    statement.lineNumber = leadingNumber(tagged.value(L("<LINENUM>")));
    statement.incomplete = kind == RegistryStatement::Kind::SetKeyValue &&
                           (!tagged.has(L("<VALUE>")) || !tagged.has(L("<TO>")));
    return statement;
}

} // namespace

QList<RegistryStatement> parseRegistryStatements(const QStringList& lines) {
    using Kind = RegistryStatement::Kind;
    QList<RegistryStatement> statements;
    const auto add = [&statements](Kind kind) {
        return [&statements, kind](const QString& value) {
            statements.append(statement(kind, value));
        };
    };
    const KeyTable keys{
        {L("CREATEKEY:"), add(Kind::CreateKey)},
        {L("DELETEKEY:"), add(Kind::DeleteKey)},
        {L("DELETEVALUE:"), add(Kind::DeleteValue)},
        {L("SETKEYVALUE:"), add(Kind::SetKeyValue)},
    };
    keys.readLines(lines);
    return statements;
}
