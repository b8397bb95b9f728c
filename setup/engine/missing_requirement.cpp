/*
 * Builds the missing-requirement window from a custom prerequisite and carries out its buttons.
 * The constructor picks the first way the prerequisite offers and fills the texts from session
 * text rows. act() then starts the included installer, runs the downloaded update module or opens
 * the web page, while cancel() ends at once. Every path finishes through end(), which stores an
 * optional InstallerStop and sets ended_; an empty stop means the recheck passed and the install
 * continues. An InstallerStop thrown inside act() is caught and stored the same way.
 */
#include "setup/engine/missing_requirement.h"

#include "platform/atomic_file.h"
#include "platform/desktop_launcher.h"
#include "platform/error.h"
#include "platform/whole_file.h"
#include "setup/engine/install_session.h"
#include "setup/engine/payload_format.h"
#include "setup/engine/program_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Rows of session.text() that hold the window's strings and its result messages.
constexpr int kTitleRow = 73;
constexpr int kMustHaveRow = 74;
constexpr int kWebPageRow = 75;
constexpr int kWebPageNoteRow = 76;
constexpr int kDownloadRow = 77;
constexpr int kDownloadNoteRow = 78;
constexpr int kInstalledRow = 79;
constexpr int kNotInstalledRow = 80;
constexpr int kIncludedInstallerRow = 86;

// The update module as the downloader, and the key it checks every download with.
const QString kDownloaderName = QStringLiteral("OstrelIU.exe");
const QString kDownloaderKeyName = QStringLiteral("OstrelInternetUpdater.pub");

// The 64-bit form wins only on a 64-bit system and only when given: with runFile64 empty, a 64-bit
// system still gets runFile.
QString either(bool is64Bit, const QString& plain, const QString& wide) {
    return is64Bit && !wide.isEmpty() ? wide : plain;
}

} // namespace

QString componentName(const CustomPrerequisite& prerequisite) {
    return prerequisite.requires_.isEmpty() ? prerequisite.title : prerequisite.requires_;
}

// When none of the three forms is given, way_ stays None, target_ and the explanation, note and
// action stay empty, and act() behaves as cancel().
MissingRequirementForm::MissingRequirementForm(InstallSession& session,
                                               const CustomPrerequisite& prerequisite,
                                               ComponentHelpers helpers)
    : session_(session), prerequisite_(prerequisite), helpers_(std::move(helpers)),
      name_(componentName(prerequisite)) {
    const bool is64Bit = session.system.os.is64Bit;
    const QString installer = either(is64Bit, prerequisite.runFile, prerequisite.runFile64);
    const QString component = either(is64Bit, prerequisite.iuName, prerequisite.iuName64);
    const QString page = either(is64Bit, prerequisite.webPage, prerequisite.webPage64);
    texts_.title = session.text(kTitleRow);
    texts_.component = session.text(kMustHaveRow) + u' ' + name_;
    texts_.cancel = QStringLiteral("Cancel Install");
    if (!installer.isEmpty()) {
        way_ = ComponentWay::IncludedInstaller;
        target_ = installer;
        texts_.explanation = session.text(kIncludedInstallerRow);
        texts_.action = QStringLiteral("Start Install");
    } else if (!component.isEmpty()) {
        way_ = ComponentWay::Download;
        target_ = component;
        texts_.explanation = session.text(kDownloadRow);
        texts_.note = session.text(kDownloadNoteRow);
        // "&&" shows a single ampersand on a Qt button, where one "&" would mark a shortcut
        // letter.
        texts_.action = QStringLiteral("Download && Install");
    } else if (!page.isEmpty()) {
        way_ = ComponentWay::WebPage;
        target_ = page;
        texts_.explanation = session.text(kWebPageRow);
        texts_.note = session.text(kWebPageNoteRow);
        texts_.action = QStringLiteral("Go to download webpage");
    }
}

void MissingRequirementForm::act() {
    // Catching InstallerStop here turns a stop thrown during the action, such as by the recheck,
    // into the window's result instead of letting it leave act().
    try {
        switch (way_) {
        case ComponentWay::IncludedInstaller:
            runIncludedInstaller();
            break;
        case ComponentWay::Download:
            download();
            break;
        case ComponentWay::WebPage:
            openWebPage();
            break;
        case ComponentWay::None:
            cancel();
            break;
        }
    } catch (const InstallerStop& stop) {
        end(stop);
    }
}

void MissingRequirementForm::cancel() {
    end(InstallerStop(ExitCode::ComponentMissing, notInstalledMessage()));
}

void MissingRequirementForm::runIncludedInstaller() {
    const QStringList command = programCommand(target_, session_.places.sourceFolder);
    // An empty command or a run that runAndWait reports as failed ends with
    // ComponentInstallerFailed; only a completed run goes on to the recheck.
    if (command.isEmpty() || !helpers_.programs.runAndWait(command.first(), command.mid(1),
                                                           session_.places.sourceFolder)) {
        end(InstallerStop(ExitCode::ComponentInstallerFailed,
                          QStringLiteral("Error: The installation program ") + target_ +
                              QStringLiteral(" could not be started. The component was not "
                                             "installed and thus this program can not be "
                                             "installed.")));
        return;
    }
    checkAgain();
}

// The update module carried by setup downloads the component's package from the requirement
// list, checks its signature and runs it; the module's own verdict is not trusted: the
// prerequisite is checked again.
void MissingRequirementForm::download() {
    // One stop serves every failure below: the module missing from the payload, a failed write, or
    // a failed run.
    const InstallerStop cannotRun(ExitCode::ComponentMissing,
                                  QStringLiteral("Error: Could not run the downloader.  You must "
                                                 "manually download and install this "
                                                 "component."));
    QString program;
    try {
        PayloadFile payload(session_.places.programFile);
        if (!payload.index().contains(payload_id::updateModule)) {
            end(cannotRun);
            return;
        }
        const QString folder = helpers_.workFolder();
        program = QDir(folder).filePath(kDownloaderName);
        // The module goes into the work folder; the public key is copied beside it only when the
        // source folder has one.
        writePrivateProgramAtomically(program, payload.readEntry(payload_id::updateModule));
        const QString key = QDir(session_.places.sourceFolder).filePath(kDownloaderKeyName);
        if (QFile::exists(key))
            writePrivateFileAtomically(QDir(folder).filePath(kDownloaderKeyName),
                                       readWholeFile(key));
    } catch (const Error&) {
        end(cannotRun);
        return;
    }
    const QString list =
        prerequisite_.iuFile.isEmpty() ? helpers_.defaultRequirementList : prerequisite_.iuFile;
    // The downloader gets "/URL:" with the list address and "/DL:" with the component's name, and
    // is given the folder it was written to.
    if (!helpers_.programs.runAndWait(
            program, {QStringLiteral("/URL:") + list, QStringLiteral("/DL:") + target_},
            QFileInfo(program).absolutePath())) {
        end(cannotRun);
        return;
    }
    checkAgain();
}

void MissingRequirementForm::openWebPage() {
    // QUrl::fromUserInput accepts a bare address and adds a scheme; the run then ends as missing,
    // since opening a page installs nothing.
    session_.launcher().open(QUrl::fromUserInput(target_));
    end(InstallerStop(ExitCode::ComponentMissing, notInstalledMessage()));
}

void MissingRequirementForm::checkAgain() {
    // A false recheck ends with ComponentInstallFailed and the kNotInstalledRow text; a thrown
    // InstallerStop passes to act()'s handler.
    if (!helpers_.recheck()) {
        end(InstallerStop(ExitCode::ComponentInstallFailed, session_.text(kNotInstalledRow)));
        return;
    }
    // The success message is shown only in the normal interface; either way the empty stop lets
    // the install continue.
    if (session_.mode.ui == UiMode::Normal)
        session_.tell(session_.text(kInstalledRow));
    end(std::nullopt);
}

void MissingRequirementForm::end(std::optional<InstallerStop> stop) {
    // A later call replaces any earlier stop.
    stop_ = std::move(stop);
    ended_ = true;
}

QString MissingRequirementForm::notInstalledMessage() const {
    return QStringLiteral("A required component, ") + name_ +
           QStringLiteral(", does not exist on the machine and was not installed. Therefore "
                          "program installation cannot proceed and will now end.");
}
