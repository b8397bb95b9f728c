/*
 * Builds and writes the registry entry that lists the installed program for removal.
 * uninstallEntryPlace picks the hive from the session's install mode and the key from the product
 * title. writeUninstallEntry collects the values, writes them in one setValues call and returns
 * the DELETEKEY statement for that same place, so the entry can be taken away later.
 * commandLineText forms the UninstallString from the uninstaller and information file paths.
 */
#include "setup/engine/uninstall_entry.h"

#include "setup/engine/file_list.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"

namespace {

// Ends in a backslash so that the title is appended directly as the subkey name.
const QString kUninstallKey =
    QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\");

bool isWebAddress(const QString& text) {
    return text.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("WWW"), Qt::CaseInsensitive);
}

QString quoted(const QString& part) {
    // An empty part is quoted too, so it becomes "" and is not lost as an argument when the line
    // is split.
    if (!part.isEmpty() && !part.contains(QLatin1Char(' ')) && !part.contains(QLatin1Char('"')) &&
        !part.contains(QLatin1Char('\\')) && !part.contains(QLatin1Char('\t')))
        return part;
    // splitCommand knows no escapes: a quote inside quotes is written as three quotes.
    QString text = part;
    // Example: a"b becomes "a"""b".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString UninstallEntryPlace::deleteStatement() const {
    return QStringLiteral("DELETEKEY:") + registryRootName(root) + QLatin1Char('\\') + keyPath;
}

UninstallEntryPlace uninstallEntryPlace(const InstallSession& session) {
    // Any install mode other than Administrator writes under the current user's hive.
    return {session.system.admin.mode == InstallMode::Administrator ? RegistryRoot::LocalMachine
                                                                    : RegistryRoot::CurrentUser,
            uninstallEntryKey(session.product.text())};
}

QString uninstallDisplayName(const InstallSession& session) {
    const ProductTitle& product = session.product;
    // A patch without a patched product title gets the plain title.
    if (session.description.program.type != InstallType::Patch || product.patched.isEmpty())
        return product.text();
    return product.patched + QStringLiteral(" - Update: ") + product.text();
}

QString uninstallEntryKey(const QString& title) {
    return kUninstallKey + title;
}

QString commandLineText(const QStringList& parts) {
    QStringList texts;
    for (const QString& part : parts)
        texts << quoted(part);
    return texts.join(QLatin1Char(' '));
}

QString writeUninstallEntry(const InstallSession& session, const QString& uninstaller,
                            const QString& informationFile, InstallLog& log) {
    const UninstallEntryPlace place = uninstallEntryPlace(session);
    const PublisherInfo& publisher = session.description.publisher;
    log.begin(QStringLiteral("creating the uninstall entry"));
    log.note(registryRootName(place.root) + QLatin1Char('\\') + place.keyPath);
    QList<std::pair<QString, RegistryValue>> values{
        {QStringLiteral("DisplayName"), RegistryValue::string(uninstallDisplayName(session))},
        {QStringLiteral("UninstallString"),
         RegistryValue::string(commandLineText({uninstaller, informationFile}))},
    };
    const QString icon = session.description.misc.arpIcon;
    // A file path of the description: only the program folder is put in; no other folder token
    // stands for a place in it.
    if (!icon.isEmpty()) {
        // An icon path that cannot be placed in the program folder is logged and left out; the
        // other values are still written.
        try {
            values.append({QStringLiteral("DisplayIcon"),
                           RegistryValue::string(installPath(icon, session.program.path))});
        } catch (const FileListError& error) {
            log.note(QStringLiteral("Icon not recorded: ") + QString::fromStdString(error.what()));
        }
    }
    if (!publisher.publisher.isEmpty())
        values.append({QStringLiteral("Publisher"), RegistryValue::string(publisher.publisher)});
    if (isWebAddress(publisher.publisherUrl))
        values.append(
            {QStringLiteral("URLInfoAbout"), RegistryValue::string(publisher.publisherUrl)});
    // Falls back to the publisher address when no support address is given, so one address can
    // fill both URLInfoAbout and HelpLink.
    const QString help =
        publisher.supportUrl.isEmpty() ? publisher.publisherUrl : publisher.supportUrl;
    if (isWebAddress(help))
        values.append({QStringLiteral("HelpLink"), RegistryValue::string(help)});
    values.append({QStringLiteral("NoModify"), RegistryValue::dword(1)});
    values.append({QStringLiteral("NoRepair"), RegistryValue::dword(1)});
    // Store failures of any Error type are logged, not passed on. The delete statement is returned
    // even when nothing was written.
    try {
        session.registry().setValues(place.root, place.keyPath, values);
        log.note(QStringLiteral("Success"));
    } catch (const Error& error) {
        log.note(QStringLiteral("Failed (") + QString::fromStdString(error.what()) +
                 QLatin1Char(')'));
    }
    log.end(QStringLiteral("creating the uninstall entry"));
    return place.deleteStatement();
}
