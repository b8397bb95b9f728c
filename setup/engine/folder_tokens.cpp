/*
 * Expands the angle-bracket folder tokens of description text into the values of this run.
 * tokenFolders gathers them once from the session: the program and system folders, the user the
 * install acts for, that user's environment and the registry store. resolveFolderTokens then cuts
 * each "<...>" span out of the text and hands it to tokenValue. tokenValue maps names, registry
 * lookups, environment variables and numbered shell folders to their values, gives
 * "<FOLDERNOTFOUND>" for a folder it cannot find, and puts any other token back as written.
 */
#include "setup/engine/folder_tokens.h"

#include "platform/logged_on_user.h"
#include "platform/registry_store.h"
#include "platform/system_root.h"
#include "setup/engine/install_session.h"
#include "setup/engine/shell_folders.h"

#include <QRegularExpression>

namespace {

QString notFound() {
    return QString::fromLatin1(kFolderNotFound);
}

// The path is "ROOT\key\...\value": the first backslash ends the root name, the last one starts
// the value name, and the key lies between them. Without a registry, a root name or two different
// backslashes, the value counts as not found.
QString registryData(const QString& path, const RegistryStore* registry) {
    const qsizetype firstSlash = path.indexOf(QLatin1Char('\\'));
    const qsizetype lastSlash = path.lastIndexOf(QLatin1Char('\\'));
    if (!registry || firstSlash <= 0 || lastSlash == firstSlash)
        return notFound();
    const auto root = registryRootFromName(QStringView(path).left(firstSlash));
    if (!root)
        return notFound();
    try {
        const auto value = registry->value(
            *root, path.mid(firstSlash + 1, lastSlash - firstSlash - 1), path.mid(lastSlash + 1));
        if (!value)
            return notFound();
        // Only string and number data can stand for a folder; a number becomes its decimal text,
        // and binary data counts as not found.
        switch (value->type) {
        case RegistryValue::Type::String:
            return value->text;
        case RegistryValue::Type::Dword:
            return QString::number(value->number);
        case RegistryValue::Type::Binary:
            return notFound();
        }
    } catch (const Error&) {
        // An unreadable hive holds no value we could use.
    }
    return notFound();
}

QString tokenValue(const QString& token, const TokenFolders& folders) {
    // Names are compared in upper case, so tokens match in any letter case. The registry path and
    // a variable's name keep the case they were written in.
    const QString name = token.mid(1, token.size() - 2); // without < and >
    const QString upper = name.toUpper();
    if (upper == QLatin1String("PROGRAMFOLDER"))
        return folders.programFolder;
    if (upper == QLatin1String("WINDOWSFOLDER"))
        return folders.windowsFolder;
    if (upper == QLatin1String("SYSTEMFOLDER") || upper == QLatin1String("SYSTEMFOLDER32BIT") ||
        upper == QLatin1String("SYSTEMFOLDER64BIT"))
        return folders.systemFolder;
    if (upper == QLatin1String("CURRENTUSER"))
        return folders.userName;
    if (upper == QLatin1String("ROOTDRIVE"))
        return folders.rootDrive;
    if (upper.startsWith(QLatin1String("REGVAL:")))
        return registryData(name.mid(7), folders.registry);
    // size() > 2 keeps "<%%>" from being taken as a variable. "<%HOME%>" looks up HOME; a variable
    // that is set but empty gives an empty text.
    if (name.size() > 2 && name.startsWith(QLatin1Char('%')) && name.endsWith(QLatin1Char('%'))) {
        const QString variable = name.mid(1, name.size() - 2);
        return folders.user.contains(variable) ? folders.user.value(variable) : notFound();
    }
    if (upper.startsWith(QLatin1String("&H"))) {
        bool ok = false;
        // Example: "<&H1A>" reads "1A" in base 16, which gives 26. Text that is not hexadecimal
        // gives not found, and so does a shell folder that comes back empty.
        const int number = name.mid(2).toInt(&ok, 16);
        const QString folder = ok ? shellFolder(number, folders.user) : QString();
        return folder.isEmpty() ? notFound() : folder;
    }
    return token; // not a folder token: "<TO>" and the like stay
}

} // namespace

QString resolveFolderTokens(const QString& text, const TokenFolders& folders) {
    // A span may not hold another bracket: in "<<A>" only "<A>" matches, and the first "<" stays.
    static const QRegularExpression token(QStringLiteral("<[^<>]+>"));
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        // The text between matches is copied unchanged. "<PROGRAMFOLDER>\bin" with "/opt/x" gives
        // "/opt/x\bin", backslash kept.
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += tokenValue(match.captured(), folders);
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

QProcessEnvironment userEnvironment(const InstallSession& session) {
    const auto& actingFor = session.system.admin.actingFor;
    // When the install acts for an account, the environment is built from that account and the
    // host's environment; otherwise the host's own is used.
    return actingFor ? environmentOf(*actingFor, session.host().environment())
                     : session.host().environment();
}

TokenFolders tokenFolders(const InstallSession& session) {
    TokenFolders folders;
    folders.programFolder = session.program.path;
    folders.windowsFolder = windowsFolder();
    folders.systemFolder = systemFolder();
    const auto& actingFor = session.system.admin.actingFor;
    folders.userName = actingFor ? actingFor->name : session.host().user().name;
    folders.rootDrive = systemRoot();
    folders.user = userEnvironment(session);
    // Holds a pointer to the session's store, so the folders must not outlive the session.
    folders.registry = &session.registry();
    return folders;
}
