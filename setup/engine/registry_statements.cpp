/*
 * Carries out the registry statements against a RegistryStore and turns each one into a line for
 * the uninstall information. applyRegistryStatements makes four passes over the list, one per
 * kind, and hands each matching statement to apply. apply splits the key path into root and subkey
 * with keyOf, maps the value name, and for SETKEYVALUE takes its data from the statement or from
 * one line of a file. A failure inside apply is thrown as an Error, which the loop catches and
 * logs so that the next statement still runs. resolvedStatementLine writes the statement back as
 * text, reading any <USING> line at once.
 */
#include "setup/engine/registry_statements.h"

#include "platform/error.h"
#include "platform/registry_store.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_log.h"
#include "setup/engine/setup_description.h"

#include <QDir>
#include <QFile>

namespace {

using Kind = RegistryStatement::Kind;

// A distinct Error type whose messages the per-statement catch in applyRegistryStatements logs as
// ordinary failures.
class StatementError : public Error {
public:
    using Error::Error;
    const char* className() const override { return "StatementError"; }
};

// Replaces every <PROGRAMFOLDER> in any letter case and leaves all other tokens untouched.
QString withProgramFolder(QString text, const QString& programFolder) {
    return text.replace(QStringLiteral("<PROGRAMFOLDER>"), programFolder, Qt::CaseInsensitive);
}

struct Key {
    RegistryRoot root;
    QString path;
};

// The text before the first backslash names the root and the rest is the path: "R\Software\X"
// gives root name "R" and path "Software\X". With no backslash, left(-1) is the whole text, and
// the slash test still throws.
Key keyOf(const QString& keyPath) {
    const qsizetype slash = keyPath.indexOf(QLatin1Char('\\'));
    const std::optional<RegistryRoot> root = registryRootFromName(keyPath.left(slash));
    if (!root || slash < 0)
        throw StatementError("no such registry root in " + keyPath.toStdString());
    return {*root, keyPath.mid(slash + 1)};
}

// "(DEFAULT)" in any letter case becomes the empty name; every other name passes through
// unchanged.
QString valueName(const RegistryStatement& statement) {
    return statement.valueName.compare(QLatin1String("(DEFAULT)"), Qt::CaseInsensitive) == 0
               ? QString()
               : statement.valueName;
}

QString lineOfFile(const QString& file, int number) {
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        throw StatementError("cannot read " + file.toStdString());
    for (int line = 1; !text.atEnd(); ++line) {
        const QByteArray content = text.readLine();
        if (line == number)
            return QString::fromUtf8(content).chopped(content.endsWith('\n') ? 1 : 0);
    }
    throw StatementError("no line " + std::to_string(number) + " in " + file.toStdString());
}

// False when its <IF> condition leaves it out.
bool apply(const RegistryStatement& statement, RegistryStore& store, const TokenFolders& folders,
           const QString& sourceFolder) {
    // Tokens are resolved before the split, so keyOf sees the resolved text.
    const Key key = keyOf(resolveFolderTokens(statement.keyPath, folders));
    const QString name = valueName(statement);
    switch (statement.kind) {
    case Kind::DeleteValue:
        if (!store.deleteValue(key.root, key.path, name))
            throw StatementError("no such value");
        return true;
    case Kind::DeleteKey:
        if (!store.deleteKey(key.root, key.path))
            throw StatementError("no such key");
        return true;
    case Kind::CreateKey:
        // An existing key makes CREATEKEY fail rather than count as done, so the log shows Failed
        // for it.
        if (store.keyExists(key.root, key.path))
            throw StatementError("key already exists");
        store.createKey(key.root, key.path);
        return true;
    case Kind::SetKeyValue: {
        // An incomplete statement fails before its condition is looked at, even when the condition
        // would have skipped it.
        if (statement.incomplete)
            throw StatementError("the statement names no value or no data");
        // The condition tests the named value, not the key. IfExists with the value missing, or
        // IfNotExists with it present, returns false and writes nothing.
        const bool exists = store.value(key.root, key.path, name).has_value();
        if ((statement.condition == RegistryStatement::Condition::IfExists && !exists) ||
            (statement.condition == RegistryStatement::Condition::IfNotExists && exists))
            return false;
        QString data = statement.usingFile.isEmpty()
                           ? statement.data
                           : lineOfFile(QDir(sourceFolder).filePath(statement.usingFile),
                                        statement.lineNumber);
        // Tokens are resolved after the file line is read, so tokens inside the file are replaced
        // as well.
        data = resolveFolderTokens(data, folders);
        // toUInt yields 0 for text that is not an unsigned number, so such DWORD data is written
        // as 0.
        store.setValue(key.root, key.path, name,
                       statement.dword ? RegistryValue::dword(data.toUInt())
                                       : RegistryValue::string(data));
        return true;
    }
    }
    return false;
}

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::DeleteValue:
        return QStringLiteral("DELETEVALUE");
    case Kind::DeleteKey:
        return QStringLiteral("DELETEKEY");
    case Kind::CreateKey:
        return QStringLiteral("CREATEKEY");
    case Kind::SetKeyValue:
        return QStringLiteral("SETKEYVALUE");
    }
    return {};
}

} // namespace

void applyRegistryStatements(const QList<RegistryStatement>& statements, RegistryStore& store,
                             const TokenFolders& folders, const QString& sourceFolder,
                             InstallLog& log) {
    log.begin(QStringLiteral("processing registry"));
    // The outer loop fixes the order by kind. Inside each pass the statements keep their list
    // order, so the list is scanned four times.
    for (const Kind kind :
         {Kind::DeleteValue, Kind::DeleteKey, Kind::CreateKey, Kind::SetKeyValue}) {
        for (const RegistryStatement& statement : statements) {
            if (statement.kind != kind)
                continue;
            // The note comes before apply, so the outcome line that follows always belongs to this
            // statement.
            log.note(kindName(kind) + QLatin1Char(':') + statement.keyPath +
                     (statement.valueName.isEmpty() ? QString()
                                                    : QLatin1Char(' ') + statement.valueName));
            try {
                if (apply(statement, store, folders, sourceFolder))
                    log.note(QStringLiteral("Success"));
                else
                    log.note(QStringLiteral("Skipped (condition not met)"));
            } catch (const Error& error) {
                // Catching Error per statement keeps one failure from ending the later statements
                // or passes.
                log.note(QStringLiteral("Failed (") + QString::fromStdString(error.what()) +
                         QLatin1Char(')'));
            }
        }
    }
    log.end(QStringLiteral("processing registry"));
}

QString resolvedStatementLine(const RegistryStatement& statement, const QString& programFolder,
                              const QString& sourceFolder) {
    QString line = kindName(statement.kind) + QLatin1Char(':') +
                   withProgramFolder(statement.keyPath, programFolder);
    if (!statement.valueName.isEmpty())
        line += QStringLiteral(" <VALUE> ") + statement.valueName;
    // DELETEVALUE, DELETEKEY and CREATEKEY statements, and incomplete SETKEYVALUE ones, end after
    // the key and value name.
    if (statement.kind != Kind::SetKeyValue || statement.incomplete)
        return line;
    // Reading the file line now puts its text itself into the stored line, so the file is not
    // needed at uninstall.
    const QString data =
        statement.usingFile.isEmpty()
            ? statement.data
            : lineOfFile(QDir(sourceFolder).filePath(statement.usingFile), statement.lineNumber);
    // Only <PROGRAMFOLDER> is replaced here; other folder tokens remain in the line as written.
    line += QStringLiteral(" <TO> ") + withProgramFolder(data, programFolder);
    if (statement.dword)
        line += QStringLiteral(" <TYPE> DWORD");
    if (statement.condition == RegistryStatement::Condition::IfExists)
        line += QStringLiteral(" <IF> <EXIST>");
    else if (statement.condition == RegistryStatement::Condition::IfNotExists)
        line += QStringLiteral(" <IF> <NOTEXIST>");
    return line;
}
