#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The parsed setup description: everything the installer knows about the product it installs.
// Folder tokens ("<PROGRAMFOLDER>", "<&H26>", ...) are kept as written; they are resolved when
// the folders are known. Every field holds its default until a key line sets it.

enum class InstallType { Application, AppWithUpgrade, UpgradeOnly, Patch };
enum class GuiType { Auto, Classic, Wizard1, Wizard2, Wizard3, Wizard4, Wizard5, Wizard6 };

struct UpgradeSource {
    QString product;    // identifier of a previous version
    QString runProgram; // optional program, relative to the source folder, run to upgrade from it
};

struct ProgramInfo {
    QString name;
    QString version;
    QString initialFolder;   // default: name + display version
    QString initialBasePath; // empty: the Program Files folder
    int uninstallSupport = 1;
    InstallType type = InstallType::Application;
    QString patchInfo;
    QStringList patchThis;
    bool patchNoUninstallLink = false;
    QList<UpgradeSource> upgradeThis;
    bool upgradeLeaveOld = false;
    bool upgradeLeaveOldRegistry = false;
    int upgradeFolderMode = 1;
    bool installAs64Bit = false;
    bool processRegistryAs64Bit = false;
    bool patch5xFormat = false;

    bool hasUninstallSupport() const { return uninstallSupport == 1; }
    // " " + version, or empty when the version is blank.
    QString displayVersion() const;
};

// A hardware amount as the setting gives it: "512" and 'M'.
struct HardwareAmount {
    QString number;
    QChar unit;
};

struct VideoResolution {
    int width = 0;
    int height = 0;
};

struct RegistryCheck {
    QString key;
    QString valueName; // "<VALUE>"
    QString type;      // "<TYPE>": STRING or a number type
    QString condition; // "<IF>"
};

struct CustomPrerequisite {
    QString title;                // text after "CUSTOMPREREQUISITE:"
    QStringList osConditions;     // "IFCONDITION:" codes, without their "OS-"
    QString requires_;            // "REQUIRES:", the component's display name
    QStringList files;            // "FILE:"
    QStringList runCheckPrograms; // "RUNCHECKEXE:"
    QList<RegistryCheck> registryChecks;
    int modeToUse = 0;
    int specialFlag = 0;
    int iuLongerWait = 0;
    int registryView = 0;
    int sysFolderMode = 0;
    int actionToTake = 0;
    QString iuName;
    QString iuName64;
    QString iuFile;
    QString webPage;
    QString webPage64;
    QString runFile;
    QString runFile64;
    bool runFileNow = false;
};

struct Prerequisites {
    bool bypassAdminCheck = false;
    int allowNonAdmin = 0;
    int adminByNonAdmin = 1;
    int adminByNonAdminBackup = 3;
    bool treatAdminAsNonAdmin = false;
    bool requiresElevatedAdmin = false;
    // Operating-system codes of "NOINSTALLOS:" and "NOINSTALL:" (upper case, in order).
    QStringList noInstallOs;
    std::optional<HardwareAmount> diskSpace; // "HD:", unit B/K/M/G
    std::optional<HardwareAmount> memory;    // "RAM:", unit B/K/M/G
    std::optional<HardwareAmount> cpuSpeed;  // "CPU:", unit M/G
    int cpuCount = 0;
    std::optional<VideoResolution> videoResolution;
    int videoBits = 0;
    bool noLimitOs = false;
    QList<CustomPrerequisite> custom;
};

struct GuiOptions {
    GuiType guiType = GuiType::Auto;
    QString wizardLeftImage;  // empty: built-in
    QString wizardSmallImage; // empty: built-in
    bool showAboutButton = false;
    bool programsCheckVisible = true;
    bool programsCheckValue = true;
    bool desktopCheckVisible = true;
    bool desktopCheckValue = true;
    bool startMenuCheckVisible = false;
    bool startMenuCheckValue = true;
    bool showLinkChangeOption = false;
    bool showWelcome = false;
    bool welcomeVersion = false;
    int hiResolutionScale = 1;
    QString useLanguage;               // empty or CHOOSE: automatic
    QString disableLanguage;           // language names, tested by containment
    std::optional<bool> showAnimation; // none: on when the animation helper exists
    bool showProgressBar = true;
    bool forceOldProgressBar = false;
    bool showTaskProgressBar = true;
};

struct Messages {
    QString onStartup;
    QString onFolderChange;
    QString onSuccessEnd;
};

struct OptionalProgram {
    QString path;
    bool checked = true; // false with "<UNCHECKED>"
};

struct FileTypeAssociation {
    QString extension;
    QString program;
    QString icon;
    bool noUninstall = false;
};

struct RightsChange {
    QString account; // text before "<TYPE>": a user, a group or a well-known name
    bool add = true; // ADD, else REM
    QStringList rights;
};

struct TaskSchedulerItem {
    QString kind; // text after "TASKSCHEDULERITEM:": CREATE, DELETE, RUN, UNINSTALL...
    QString appliesTo;
    QString nadoWhere;
    QList<std::pair<QString, QString>> settings; // name and value, in order
};

struct AclItem {
    QString when;
    QString appliesTo;
    QString mode;
    QString permission;
    QString object;
    QString customLine;
};

struct Miscellaneous {
    bool audioPlay = false;
    bool audioLoop = false;
    std::optional<OptionalProgram> openProgram;
    std::optional<OptionalProgram> openReadme;
    QString openUrlInstall;
    int openUrlRandom = 0; // "<RANDOM>" n: open with a chance of 1 in n when n > 0
    QString openUrlUninstall;
    QString setInstalledPatch;
    QString setInstalledPatchIfExist;
    bool keepLogFile = false;
    bool showSuccessful = true;
    int registrationMode = 0;
    int alwaysRegister = 0;
    int autoKeepExtraFiles = 0;
    QString uninstDiag;
    int reboot = 0;
    bool forceShellUpdate = true;
    bool overrideOperation = false;
    QString arpIcon; // empty: the main program
    int uninstallShellRefresh = 0;
    bool noVirtualStoreProcess = false;
    bool noSystemRestore = false;
    bool installIu = false;
    bool installIntermediary = false;
    bool aclNoAutoRestore = false;
    QList<FileTypeAssociation> fileTypes;
    QList<RightsChange> rightsChanges;
    QList<TaskSchedulerItem> tasks;
    QList<AclItem> aclItems;
};

enum class DllRegistration { Auto, None, Reg32, Reg64 };

// One file line of <INSTALL>. The list of files to copy puts the uninstaller first when
// uninstall support is on; these lines follow it.
struct InstallFile {
    QString source; // relative to the source folder, with a leading backslash
    QString target; // folder token and path; the file name appended where the line implies it
    bool multiFile = false; // the source contains "*."
    bool recursive = false;
    DllRegistration registration = DllRegistration::Auto;
    int errorMode = 1;
    int overwriteMode = 0;
};

enum class WindowState { Normal = 5, Maximized = 3, Minimized = 7 };

struct Shortcut {
    QString target;
    bool webAddress = false;
    QString location;
    QString name;
    QString arguments;
    QString icon; // for a program: the target itself unless "<ICON>" names one
    int iconIndex = 0;
    WindowState windowState = WindowState::Normal;
    bool noUac = false;
};

struct RegistryStatement {
    enum class Kind { CreateKey, DeleteKey, DeleteValue, SetKeyValue };
    enum class Condition { Always, IfExists, IfNotExists };

    Kind kind = Kind::CreateKey;
    QString keyPath;
    QString valueName; // "(DEFAULT)" names the key's default value
    QString data;
    bool dword = false; // "<TYPE>" DWORD, else STRING
    Condition condition = Condition::Always;
    QString usingFile;  // "<USING>": take the data from a line of this file
    int lineNumber = 0; // "<LINENUM>"
    // A SETKEYVALUE without "<VALUE>" or "<TO>": skipped with a notice when applied.
    bool incomplete = false;
};

struct RunProgram {
    QString commandLine;
    bool noWait = false;
};

struct Disclaimer {
    QMap<QString, QString> files; // language (upper case, or DEFAULT) -> file path
    int type = 0;
    QString inlineText; // each line followed by CR LF
};

struct PublisherInfo {
    QString publisher;
    QString publisherUrl;
    QString supportUrl;
    QString companyName;
    QString comments;
};

struct SetupDescription {
    ProgramInfo program;
    PublisherInfo publisher;
    Prerequisites prerequisites;
    GuiOptions gui;
    Messages messages;
    Miscellaneous misc;
    QStringList upgradeFiles; // lines of <UPGRADEFILES>
    QList<InstallFile> files;
    QList<Shortcut> shortcuts;
    QList<RegistryStatement> registry;
    QList<RegistryStatement> uninstallRegistry;
    QStringList uninstallFiles;
    Disclaimer disclaimer;
    QList<RunProgram> runPrograms;
    QList<RunProgram> uninstallRunPrograms;

    // The product name without the characters that file names cannot safely hold; it names the
    // uninstaller and the install log.
    QString fileSafeName() const;
};

// The product name without blanks and the characters . < > } { [ ] ( ) ! @ # $ % ^ & * ; : , ?
// / \ ' + ~ ` and the double quote.
QString fileSafeName(const QString& productName);
