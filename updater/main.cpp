// OstrelInternetUpdater.exe: Tallyhour's update module, placed beside the program.
#include "platform/error.h"
#include "platform/temp_folder.h"
#include "platform/version_info.h"
#include "ui/message_box_prompts.h"
#include "updater/module_command_line.h"
#include "updater/update_module.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyhour update"));
    MessageBoxPrompts prompts;

    ModuleCommandLine line;
    try {
        line = ModuleCommandLine::parse(QApplication::arguments().mid(1));
    } catch (const ModuleUsageError& error) {
        prompts.errorBox(QString::fromUtf8(error.what()) + QStringLiteral("\n\n") +
                         QString::fromUtf8(kModuleUsage));
        return UpdateModule::UsageFailed;
    }

    const QString folder = QFileInfo(currentExecutablePath()).absolutePath() + QLatin1Char('/');
    // Packages wait for their run in a private folder. A setup package still runs after the
    // module ends, so the folder that holds it stays; earlier runs' folders are removed here.
    const QString temporary = temporaryFolder(QProcessEnvironment::systemEnvironment());
    const QString prefix = QStringLiteral("tallyhour-update-");
    QString work;
    try {
        work = makePrivateFolder(temporary, prefix);
    } catch (const InOutError&) {
        prompts.errorBox(
            QStringLiteral("No folder for the download could be made in %1.").arg(temporary));
        return UpdateModule::DownloadFailed;
    }
    removeStaleFolders(temporary, prefix, work);
    UpdateModule module({.prompts = prompts,
                         .installedVersion = readFileVersion(folder + QStringLiteral("tallyhour")),
                         .publicKeyFile = folder + QStringLiteral("OstrelInternetUpdater.pub"),
                         .workFolder = work});
    const int code = module.run(line);
    QDir().rmdir(work); // only when nothing was left in it
    return code;
}
