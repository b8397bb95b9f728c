/*
 * Builds the modal settings window and moves the general options between it and the settings file:
 * fill reads a GeneralOptions record into the controls before each opening, and okbtnClick reads
 * the controls back into a fresh record, stores it, then tells the recorder about the daily limit
 * and emits optionsApplied. The side buttons act at once and do not wait for OK: session start,
 * shortcuts, language, About and the contact links. Links and the language file chooser go through
 * two replaceable function members, so they can run without the desktop or a file dialog. Any
 * exception from the settings, shortcut or language helpers becomes an error box, and the window
 * stays usable.
 */
#include "tallyhour/windows/settingsfrm.h"

#include "platform/user_folders.h"
#include "platform/version_info.h"
#include "tallyhour/assistants/contact_links.h"
#include "tallyhour/assistants/general_options.h"
#include "tallyhour/assistants/session_start_entry.h"
#include "tallyhour/recorder/language_selection.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/dialog_buttons.h"
#include "ui/error_text.h"
#include "ui/forms_language.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Every check box gets an object name, so it can be found by name with findChild.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// With auto-default off, a focused action button does not become the dialog's default, so Enter
// does not fire a shortcut or a link by accident.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    pushButton->setAutoDefault(false);
    return pushButton;
}

} // namespace

// The default link opener hands the address to the desktop's handler. The default chooser parents
// its file dialog to this window, starts in the given folder and lists only .lng files.
Tsettingsfrm::Tsettingsfrm(ProgramCore& core, FormsLanguage& forms, QWidget* parent)
    : QDialog(parent), core_(core), forms_(forms),
      openLink_([](const QUrl& link) { QDesktopServices::openUrl(link); }),
      chooseLanguageFile_([this](const QString& folder) {
          return QFileDialog::getOpenFileName(this, QString(), folder,
                                              QStringLiteral("Language file (*.lng)"));
      }) {
    setObjectName(QStringLiteral("settingsfrm"));
    setWindowTitle(QStringLiteral("Settings"));
    // The hints give only a title and a close button, and on Windows a frame that cannot be
    // resized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* general = new QGroupBox(this);
    general->setObjectName(QStringLiteral("GroupBox1"));
    minstart = checkBox(general, "minstart", QStringLiteral("Minimized at start"));
    lastrecordshow = checkBox(general, "lastrecordshow",
                              QStringLiteral("Show last record for editing at start"));
    // QCheckBox::clicked comes from the user only, not from setChecked. This is why fill calls
    // followLastRecordShow itself after loading the boxes.
    connect(lastrecordshow, &QCheckBox::clicked, this, &Tsettingsfrm::followLastRecordShow);
    confirmexit = checkBox(general, "confirmexit", QStringLiteral("Confirm exit"));
    checkforupdates =
        checkBox(general, "checkforupdates", QStringLiteral("Check for Updates at Start"));
    winstart = checkBox(general, "winstart", QStringLiteral("Start together with Windows"));
    // The user cannot tick this box. It only mirrors the session start state, and winstartbtnClick
    // sets it from the result of toggleSessionStart.
    winstart->setEnabled(false);
    auto* generalColumn = new QVBoxLayout(general);
    for (QCheckBox* box : {minstart, lastrecordshow, confirmexit, checkforupdates, winstart}) {
        generalColumn->addWidget(box);
    }

    auto* limitLabel = new QLabel(QStringLiteral("Set Daily Work Time Limit  for Reminder"), this);
    limitLabel->setObjectName(QStringLiteral("dailylimitlbl"));
    dailylimit = new QTimeEdit(this);
    dailylimit->setObjectName(QStringLiteral("dailylimit"));
    dailylimit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    limitLabel->setBuddy(dailylimit);
    remindermode = new QGroupBox(QStringLiteral("Notification Mode for Reminder"), this);
    remindermode->setObjectName(QStringLiteral("remindermode"));
    auto* modeColumn = new QVBoxLayout(remindermode);
    const QString modeCaptions[] = {QStringLiteral("No Reminder and Calculation"),
                                    QStringLiteral("Message Box"),
                                    QStringLiteral("Taskbar Balloon")};
    // The position in modeButtons is the stored reminderMode value, so the order of the captions
    // is part of the settings format.
    for (int i = 0; i < 3; ++i) {
        modeButtons[i] = new QRadioButton(modeCaptions[i], remindermode);
        modeColumn->addWidget(modeButtons[i]);
    }

    auto* backupGroup = new QGroupBox(QStringLiteral("Backup"), this);
    backupGroup->setObjectName(QStringLiteral("backupgroup"));
    backup = checkBox(backupGroup, "backup", QStringLiteral("Make database backup automatically"));
    backupover =
        new QRadioButton(QStringLiteral("previous backup file is overwritten"), backupGroup);
    backupover->setObjectName(QStringLiteral("backupover"));
    backupsep =
        new QRadioButton(QStringLiteral("create separate files marking with date"), backupGroup);
    backupsep->setObjectName(QStringLiteral("backupsep"));
    auto* backupColumn = new QVBoxLayout(backupGroup);
    backupColumn->addWidget(backup);
    backupColumn->addWidget(backupover);
    backupColumn->addWidget(backupsep);

    stratupbtn = button(this, "stratupbtn", QStringLiteral("Startup Shortcut"));
    createshortcutbtn = button(this, "createshortcutbtn", QStringLiteral("Desktop Shortcut"));
    setlangbtn = button(this, "setlangbtn", QStringLiteral("Set Language"));
    aboutbtn = button(this, "aboutbtn", QStringLiteral("About"));
    winstartbtn = button(this, "winstartbtn",
                         QStringLiteral("Start with Windows (requires administrator privilege)"));
    emailbtn = button(this, "emailbtn", QStringLiteral("Send Email"));
    forumbtn = button(this, "forumbtn", QStringLiteral("Visit Forum"));
    webbtn = button(this, "webbtn", QStringLiteral("Website"));
    connect(stratupbtn, &QPushButton::clicked, this, &Tsettingsfrm::stratupbtnClick);
    connect(createshortcutbtn, &QPushButton::clicked, this, &Tsettingsfrm::createshortcutbtnClick);
    connect(setlangbtn, &QPushButton::clicked, this, &Tsettingsfrm::setlangbtnClick);
    connect(aboutbtn, &QPushButton::clicked, this, &Tsettingsfrm::aboutRequested);
    connect(winstartbtn, &QPushButton::clicked, this, &Tsettingsfrm::winstartbtnClick);
    connect(emailbtn, &QPushButton::clicked, this, &Tsettingsfrm::emailbtnClick);
    connect(forumbtn, &QPushButton::clicked, this, &Tsettingsfrm::forumbtnClick);
    connect(webbtn, &QPushButton::clicked, this, &Tsettingsfrm::webbtnClick);

    // Only OK gets a handler here; what it does replaces a plain accept.
    const DialogButtons buttons = addCancelOk(this);
    cancelbtn = buttons.cancel;
    okbtn = buttons.ok;
    connect(okbtn, &QPushButton::clicked, this, &Tsettingsfrm::okbtnClick);

    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(limitLabel);
    limitRow->addWidget(dailylimit);
    limitRow->addStretch();
    auto* options = new QVBoxLayout;
    options->addWidget(general);
    options->addLayout(limitRow);
    options->addWidget(remindermode);
    options->addWidget(backupGroup);
    auto* actions = new QVBoxLayout;
    for (QPushButton* action : {stratupbtn, createshortcutbtn, setlangbtn, aboutbtn, winstartbtn,
                                emailbtn, forumbtn, webbtn}) {
        actions->addWidget(action);
    }
    actions->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(options, 1);
    columns->addLayout(actions);
    auto* column = new QVBoxLayout(this);
    column->addLayout(columns);
    column->addLayout(buttons.row);
    // With SetFixedSize the window takes the layout's size hint and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// Filling before every exec throws away changes from an earlier opening that was cancelled. The
// window always opens with what is stored.
void Tsettingsfrm::showSettings() {
    fill();
    exec();
}

void Tsettingsfrm::fill() {
    const GeneralOptions options = GeneralOptions::read(core_.settings());
    minstart->setChecked(options.minStart);
    dailylimit->setTime(options.dailyLimit);
    const int mode = options.reminderMode;
    // Auto-exclusivity is off while each button is set, because a checked auto-exclusive button
    // ignores setChecked(false). Without this, a button from an earlier opening could stay
    // checked. For example, a stored mode of 5 leaves all three buttons unchecked.
    for (int i = 0; i < 3; ++i) {
        // A mode outside the list selects none, as an index beyond a radio group's items does.
        modeButtons[i]->setAutoExclusive(false);
        modeButtons[i]->setChecked(i == mode);
        modeButtons[i]->setAutoExclusive(true);
    }
    winstart->setChecked(options.winStart);
    checkforupdates->setChecked(options.checkForUpdates);
    confirmexit->setChecked(options.confirmExit);
    lastrecordshow->setChecked(options.showLastRecord);
    backup->setChecked(options.makeBackup);
    // Both radio buttons are set, so exactly one of them shows, even though both sit in one group.
    backupover->setChecked(options.overWriteBackup);
    backupsep->setChecked(!options.overWriteBackup);
    // The rule is applied to the loaded values. If minStart and showLastRecord are both stored
    // true, minstart is shown unticked and disabled, and OK then stores it false.
    followLastRecordShow();
}

// Unticking lastrecordshow only enables minstart again; the tick it lost is not put back.
void Tsettingsfrm::followLastRecordShow() {
    // Showing a record at start needs the window; a start in the tray would hide it.
    if (lastrecordshow->isChecked()) {
        minstart->setChecked(false);
        minstart->setEnabled(false);
    } else {
        minstart->setEnabled(true);
    }
}

// Every field is read from the controls, so stored values that the window does not show are not
// kept by this record.
void Tsettingsfrm::okbtnClick() {
    GeneralOptions options;
    options.minStart = minstart->isChecked();
    options.dailyLimit = dailylimit->time();
    // If no mode button is checked, the mode is 0. A stored mode of 7 opens with nothing selected,
    // and OK without a choice stores 0.
    options.reminderMode = 0;
    for (int i = 0; i < 3; ++i) {
        if (modeButtons[i]->isChecked()) {
            options.reminderMode = i;
        }
    }
    options.winStart = winstart->isChecked();
    options.checkForUpdates = checkforupdates->isChecked();
    options.confirmExit = confirmexit->isChecked();
    options.showLastRecord = lastrecordshow->isChecked();
    options.makeBackup = backup->isChecked();
    // Only backupover is read: overWriteBackup is false whenever it is unchecked, whatever
    // backupsep shows.
    options.overWriteBackup = backupover->isChecked();
    try {
        storeGeneralOptions(options, core_.settings());
    } catch (const std::exception& error) {
        // Nothing was stored; the window stays open with the user's choices.
        core_.prompts().errorBox(errorBoxText(error));
        return;
    }
    // The options are stored: the main window shows them even when the running session's start
    // does not read as a moment for the new end time.
    QString recorderError;
    // The recorder hears of the change only after the store succeeded. Its error is held until
    // optionsApplied has gone out, and the window still closes with accept, since the options are
    // already stored.
    try {
        core_.recorder().limitSettingsChanged();
    } catch (const std::exception& error) {
        recorderError = errorBoxText(error);
    }
    emit optionsApplied();
    if (!recorderError.isEmpty()) {
        core_.prompts().errorBox(recorderError);
    }
    accept();
}

// The box's current state goes in as the state to toggle from. The returned value is the new
// state, for example false gives true once the entry exists. An empty optional means nothing
// changed, and the box keeps its tick.
void Tsettingsfrm::winstartbtnClick() {
    const std::optional<bool> starting =
        toggleSessionStart(winstart->isChecked(), core_.environment().executablePath,
                           systemAutostartFolder(), core_.settings());
    if (starting) {
        winstart->setChecked(*starting);
    }
}

// The returned path of makeShortcut is not used. A place that cannot be found gives an empty path
// and no message; only an exception shows a box.
void Tsettingsfrm::createShortcut(ShortcutPlace place) {
    try {
        makeShortcut(core_.environment().executablePath, QStringLiteral("Create_Shortcut"), place,
                     QProcessEnvironment::systemEnvironment());
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
    }
}

void Tsettingsfrm::createshortcutbtnClick() {
    createShortcut(ShortcutPlace::Desktop);
}

void Tsettingsfrm::stratupbtnClick() {
    createShortcut(ShortcutPlace::Startup);
}

// The chooser starts in the program's language folder. A cancelled choice gives an empty name and
// keeps the stored language. applyLanguage runs either way and reloads the forms from what the
// settings hold. programFile is inside the try as well, so its failure also ends in the error box.
void Tsettingsfrm::setlangbtnClick() {
    try {
        const QString folder = core_.programFile(QStringLiteral("language/"));
        const QString chosen = chooseLanguageFile_(folder);
        if (!chosen.isEmpty()) {
            storeLanguageChoice(core_.settings(), chosen);
        }
        applyLanguage(folder, core_.settings(), forms_, core_.messages());
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
    }
}

void Tsettingsfrm::emailbtnClick() {
    // The mail link is built from the version read from the running executable's file.
    openLink_(supportMailLink(readFileVersion(core_.environment().executablePath)));
}

void Tsettingsfrm::forumbtnClick() {
    openLink_(forumPage());
}

void Tsettingsfrm::webbtnClick() {
    openLink_(homePage());
}
