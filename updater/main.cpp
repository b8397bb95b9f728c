// OstrelInternetUpdater.exe: Tallyhour's update module, placed beside the program.
#include "platform/temp_folder.h"
#include "platform/version_info.h"
#include "ui/message_box_prompts.h"
#include "updater/module_command_line.h"
#include "updater/update_module.h"
#include "updater/work_folder.h"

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
    QString work;
    try {
        work = makeWorkFolder(temporaryFolder(QProcessEnvironment::systemEnvironment()));
    } catch (const InOutError& error) {
        prompts.errorBox(QString::fromUtf8(error.what()));
        return UpdateModule::DownloadFailed;
    }
    UpdateModule module({.prompts = prompts,
                         .installedVersion = readFileVersion(folder + QStringLiteral("tallyhour")),
                         .publicKeyFile = folder + QStringLiteral("OstrelInternetUpdater.pub"),
                         .workFolder = work});
    const int code = module.run(line);
    QDir().rmdir(work); // only when nothing was left in it
    return code;
}
