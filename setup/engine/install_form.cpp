/*
 * Prepares the texts and starting choices of the wizard and the classic window, and steps the
 * wizard through its screens. The constructor writes the default choices into session.choices,
 * which later edits change in place. The screen goes from Folder to Information (only with a
 * licence) to Install. install() then runs startInstall() and either stores finish_ for the finish
 * state or returns to Folder. end_ holds the InstallerStop that ends the run; once it is set,
 * cancel(), next(), install() and finish() do nothing.
 */
#include "setup/engine/install_form.h"

#include "platform/program_files.h"
#include "platform/version_info.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/hidden_keys.h"
#include "setup/engine/install_session.h"
#include "setup/engine/install_start.h"
#include "setup/engine/language.h"
#include "setup/engine/previous_version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kSetupProgramRow = 2;
constexpr int kSetupRow = 3;
constexpr int kSelectFolderRow = 4;
constexpr int kWhenReadyRow = 5;
constexpr int kWillBeInstalledRow = 6;
constexpr int kSelectedFolderRow = 9;
constexpr int kInstallNowRow = 10;
constexpr int kCancelRow = 11;
constexpr int kProgramsRow = 12;
constexpr int kStartMenuRow = 13;
constexpr int kDesktopRow = 14;
constexpr int kRestoreDefaultsRow = 15;
constexpr int kInstallingRow = 20;
constexpr int kPleaseWaitRow = 21;
constexpr int kInformationRow = 25;
constexpr int kAgreementRow = 27;
constexpr int kInstallRow = 29;
constexpr int kWizardInstructionRow = 42;
constexpr int kArrowRow = 43;
constexpr int kChangeRow = 44;
constexpr int kAgreeRow = 45;
constexpr int kDisagreeRow = 46;
constexpr int kUpgradeFoundRow = 48;
constexpr int kWillBeUpgradedRow = 50;
constexpr int kNextRow = 61;
constexpr int kBackRow = 62;
constexpr int kMadeWithRow = 69;
constexpr int kAllUsersRow = 82;
constexpr qsizetype kLongestLabelLicence = 1050;

// These take a 'Next' button in the English ready text; the other types point at an arrow.
bool isWizard3Family(GuiType type) {
    return type == GuiType::Wizard3 || type == GuiType::Wizard4 || type == GuiType::Wizard5 ||
           type == GuiType::Wizard6;
}

// What the wizard and the classic window say instead of their instruction in an upgrade.
QString upgradeInstruction(const InstallSession& session) {
    // Called only for an upgrade, where previousVersion is read without a test.
    const QString& old = session.previousVersion->title;
    if (session.language.base == kEnglishBase)
        return QStringLiteral("This wizard found ") + old +
               QStringLiteral(" on your computer in the following folder. It will be upgraded.");
    return session.text(kUpgradeFoundRow) + QLatin1Char(' ') + old + QStringLiteral(". ") +
           session.text(kWillBeUpgradedRow);
}

// A folder given on the command line ("/D=") is the caller's choice; else UPGRADEFOLDERMODE 1
// proposes the old version's folder.
QString initialFolder(const InstallSession& session) {
    if (const std::optional<QString> given = session.mode.switches.defaultFolder())
        return *given;
    // Any other UPGRADEFOLDERMODE falls through to the base's default folder.
    if (isUpgrade(session) && session.description.program.upgradeFolderMode == 1)
        return session.previousVersion->folder;
    return session.program.base.defaultFolder();
}

InstallFormTexts formTexts(const InstallSession& session, GuiType guiType) {
    const auto row = [&session](int number) { return session.text(number); };
    const QString title = session.product.text();
    const bool english = session.language.base == kEnglishBase;
    InstallFormTexts texts;
    // English builds four texts itself around the title; other languages take their rows.
    if (english) {
        texts.wizardCaption = title + QStringLiteral(" Install");
        texts.welcomeTitle = QStringLiteral("Welcome to the install wizard for ") + title;
        texts.instruction = QStringLiteral("The wizard will install ") + title +
                            QStringLiteral(" on your computer in the following folder:");
        texts.ready = isWizard3Family(guiType)
                          ? QStringLiteral("When you are ready to install, click the 'Next' button")
                          : QStringLiteral("When you are ready to install, click the arrow below.");
    } else {
        texts.wizardCaption = title + QLatin1Char(' ') + row(kSetupProgramRow);
        texts.welcomeTitle = row(kSetupRow) + QLatin1Char(' ') + title;
        texts.instruction = row(kWizardInstructionRow);
        texts.ready = row(kArrowRow);
    }
    texts.change = row(kChangeRow) + QStringLiteral("...");
    texts.programs = row(kProgramsRow);
    texts.startMenu = row(kStartMenuRow);
    texts.desktop = row(kDesktopRow);
    texts.allUsers = row(kAllUsersRow);
    texts.agree = row(kAgreeRow);
    texts.disagree = row(kDisagreeRow);
    texts.back = row(kBackRow);
    texts.next = row(kNextRow);
    texts.cancel = row(kCancelRow);
    texts.installing =
        row(kInstallingRow) + QLatin1Char(' ') + session.product.name + row(kPleaseWaitRow).mid(2);
    texts.classicCaption = title + QLatin1Char(' ') + row(kSetupProgramRow);
    QString select = row(kSelectFolderRow);
    // A trailing full stop is dropped from row 4 before the rows are joined without added spaces.
    if (select.endsWith(QLatin1Char('.')))
        select.chop(1);
    texts.classicInstruction = select + row(kWhenReadyRow) + title + row(kWillBeInstalledRow);
    texts.selectedFolder = row(kSelectedFolderRow);
    texts.restoreDefaults = row(kRestoreDefaultsRow);
    texts.installNow = row(kInstallNowRow);
    texts.disclaimerTitle = title + QLatin1Char(' ') + row(kInformationRow);
    texts.disclaimerAgreement = row(kAgreementRow);
    texts.disclaimerInstall = row(kInstallRow);
    // Built last, so the upgrade sentence overrides both instructions from either language branch.
    if (isUpgrade(session)) {
        texts.instruction = upgradeInstruction(session);
        texts.classicInstruction = texts.instruction;
    }
    return texts;
}

InstallChoices defaultChoices(const InstallSession& session, const QString& folder) {
    const GuiOptions& gui = session.description.gui;
    InstallChoices choices;
    choices.folder = folder;
    choices.programs = {gui.programsCheckVisible, gui.programsCheckValue};
    choices.startMenu = {gui.startMenuCheckVisible, gui.startMenuCheckValue};
    choices.desktop = {gui.desktopCheckVisible, gui.desktopCheckValue};
    // All-users always starts checked; only its visibility follows the description.
    choices.allUsers = {gui.showLinkChangeOption, true};
    return choices;
}

// "1.3" from the four-part version of the setup program.
QString installerVersion(const QString& programFile) {
    const QStringList parts = readFileVersion(programFile).split(QLatin1Char('.'));
    return parts.size() >= 2 ? parts[0] + QLatin1Char('.') + parts[1] : QString();
}

// A standard-user install whose default folder lies in the user's own data folder (he cannot
// write in the Program Files folder): another folder is likely one he cannot write in either.
QString folderChangeWarning(const InstallSession& session) {
    const AdminState& admin = session.system.admin;
    const ProgramFolderBase& base = session.program.base;
    // Warns only in standard-user mode, when the base folder is not the Program Files one but is
    // the user-scope programs folder of the user's environment.
    if (admin.mode != InstallMode::StandardUser || base.base == base.programFiles ||
        base.base != programFilesFolder(InstallScope::User, userEnvironment(session)))
        return {};
    // With treatedAsStandard set, the shorter warning is given; otherwise the one that says the
    // user is not an administrator.
    if (admin.treatedAsStandard) {
        return QStringLiteral("Warning: It is highly suggested that you install to the default "
                              "folder.  If you choose a different folder, the installation may "
                              "fail.");
    }
    return QStringLiteral("Because you are not an Administrator user, it is highly suggested that "
                          "you install to the default folder.  If you choose a different folder, "
                          "the installation may fail.");
}

} // namespace

GuiType resolvedGuiType(GuiType type) {
    // Any other type, the classic ones included, stays as given.
    return type == GuiType::Auto ? GuiType::Wizard3 : type;
}

QString readLicence(const InstallSession& session) {
    const Disclaimer& disclaimer = session.description.disclaimer;
    // Files are looked up by language name, then by "DEFAULT"; with neither, the inline text is
    // the licence, which may be empty.
    QString file = disclaimer.files.value(languageName(session.language.base));
    if (file.isEmpty())
        file = disclaimer.files.value(QStringLiteral("DEFAULT"));
    if (file.isEmpty())
        return disclaimer.inlineText;

    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Joined to the source folder with one slash; example: "docs\lic.txt" becomes
    // "<source>/docs/lic.txt".
    if (!file.startsWith(QLatin1Char('/')))
        file.prepend(QLatin1Char('/'));
    const QString path = session.places.sourceFolder + file;
    // A missing file, and one that exists but is not a regular file or will not open, end the run
    // with the same exit code but different messages.
    if (!QFileInfo::exists(path)) {
        throw InstallerStop(ExitCode::LicenceUnavailable,
                            QStringLiteral("The license/disclaimer file specified for this "
                                           "language cannot be found. You cannot install this "
                                           "program."));
    }
    QFile licence(path);
    if (!QFileInfo(path).isFile() || !licence.open(QIODevice::ReadOnly)) {
        throw InstallerStop(ExitCode::LicenceUnavailable,
                            QStringLiteral("The file: ") + path +
                                QStringLiteral(" that contains information about the program "
                                               "cannot be accessed or is having trouble being "
                                               "read correctly.  Perhaps it is too long?  You "
                                               "cannot install this program."));
    }
    // The whole file is read and decoded as UTF-8.
    return QString::fromUtf8(licence.readAll());
}

// Members initialise in declaration order, so guiType_ is set before formTexts() reads it;
// reordering the fields would break the texts.
InstallForm::InstallForm(InstallSession& session)
    : session_(session), guiType_(resolvedGuiType(session.description.gui.guiType)),
      texts_(formTexts(session, guiType_)), initialFolder_(initialFolder(session)) {
    // Replaces any choices the session held with the description's defaults.
    session_.choices = defaultChoices(session_, initialFolder_);
    // In any other UI mode the licence stays empty, so hasLicence() is false and a missing licence
    // file does not stop the run.
    if (session_.mode.ui == UiMode::Normal)
        licence_ = readLicence(session_);
}

InstallChoices& InstallForm::choices() {
    return session_.choices;
}

bool InstallForm::aboutVisible() const {
    return session_.description.gui.showAboutButton;
}

bool InstallForm::licenceInBox() const {
    // Example: a licence of 1051 UTF-8 bytes goes in the box; one of 1050 goes in a label unless
    // DISCLAIMERTYPE is 1.
    return licence_.toUtf8().size() > kLongestLabelLicence ||
           session_.description.disclaimer.type == 1;
}

bool InstallForm::canGoNext() const {
    if (ended() || installing_ || finished())
        return false;
    // Folder always allows Next, Information only after agreeing, Install never.
    if (screen_ == WizardScreen::Information)
        return agreed_;
    return screen_ == WizardScreen::Folder;
}

void InstallForm::next() {
    if (!canGoNext())
        return;
    // Without a licence, Next from Folder goes straight to Install; from Information it also goes
    // to Install.
    if (screen_ == WizardScreen::Folder && hasLicence()) {
        screen_ = WizardScreen::Information;
        return;
    }
    screen_ = WizardScreen::Install;
}

void InstallForm::back() {
    if (canGoBack())
        screen_ = WizardScreen::Folder;
}

void InstallForm::cancel() {
    if (ended())
        return;
    // While installing, Cancel only asks the install to stop; end_ stays unset here.
    if (installing_) {
        session_.requestCancel();
        return;
    }
    if (finished()) {
        // The install stands: the run ends as it left it (0, or 3010 with a restart pending).
        closeFinished(session_);
        end_.emplace(session_.exitCode);
        return;
    }
    // Before the install, Cancel ends the run as cancelled, with no message.
    end_.emplace(ExitCode::Cancelled);
}

void InstallForm::install() {
    // A call while installing, after the end or in the finish state returns at once.
    if (installing_ || ended() || finished())
        return;
    installing_ = true;
    try {
        // Works on a copy of the choices as they stood when the install began.
        const InstallChoices choices = session_.choices;
        // Any outcome other than Finished sends the wizard back to the folder screen, with the run
        // still open.
        if (startInstall(session_, choices) == InstallOutcome::Finished)
            finish_ = ::finishContent(session_);
        else
            screen_ = WizardScreen::Folder;
    } catch (const InstallerStop& stop) {
        // Told while the window still shows the install screen; the run then only ends.
        if (!stop.message().isEmpty())
            session_.tell(stop.message(), stop.silentMessage());
        end_.emplace(stop.code());
    }
    installing_ = false;
}

void InstallForm::finish(const FinishAnswer& answer) {
    if (!finished() || ended())
        return;
    finishInstall(session_, *finish_, answer);
    // The run ends with whatever exit code finishInstall() left in the session.
    end_.emplace(session_.exitCode);
}

void InstallForm::changeFolder() {
    const QString& message = session_.description.messages.onFolderChange;
    if (!message.isEmpty())
        session_.tell(message);
    if (const QString warning = folderChangeWarning(session_); !warning.isEmpty())
        session_.tell(warning);
    // The picker opens at the current choice; no value means the user cancelled it.
    const std::optional<QString> picked = session_.pickFolder(session_.choices.folder);
    if (!picked)
        return;
    // An empty pick falls back to the initial folder, not to the current one.
    session_.choices.folder = picked->isEmpty() ? initialFolder_ : QDir::cleanPath(*picked);
}

void InstallForm::restoreDefaults() {
    // Resets to initialFolder_, dropping any folder picked since.
    session_.choices = defaultChoices(session_, initialFolder_);
}

void InstallForm::showAbout() {
    session_.tell(session_.text(kMadeWithRow) + QLatin1Char(' ') +
                  installerVersion(session_.places.programFile));
}

void InstallForm::keepLog() {
    keepInstallLog(session_);
}

void InstallForm::askForRestorePoint() {
    ::askForRestorePoint(session_);
}
