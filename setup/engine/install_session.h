#pragma once

#include "setup/engine/exit_code.h"
#include "setup/engine/installer_ui.h"
#include "setup/engine/language.h"
#include "setup/engine/notice.h"
#include "setup/engine/question.h"
#include "setup/engine/setup_description.h"
#include "setup/engine/string_table.h"
#include "setup/engine/switches.h"

#include <QString>
#include <QStringList>

class SystemRestart;

// The state of one setup run, shared by every step, and the way steps talk to the user: notices
// and questions go to the windows in normal and passive runs, and in silent runs to the silent
// error file and to each question's silent answer.
class InstallSession {
public:
    // ui may be null only for silent runs, which never show a window.
    InstallSession(const StringTable& strings, SystemRestart& restart, InstallerUi* ui);

    // Texts of the string table come in this language (100 English ... 1200 Russian).
    int languageBase = 100;
    SystemLanguage systemLanguage;
    UiMode uiMode = UiMode::Normal;
    Switches switches;
    // The folder that holds the setup description and the files to install; the current folder.
    QString sourceFolder;
    QString tempFolder;
    // Title = name + display version; the display version is " " + VERSION, or empty.
    QString productName;
    QString displayVersion;
    // The next message, and a title for it that is used once.
    QString captionLine;
    QString captionTitle;
    ExitCode exitCode = ExitCode::Success;
    // The install log, and whether to open it when the run ends (besides "/SHOWLOG").
    QString installLogPath;
    bool showLogAtEnd = false;
    // Helper files this run put into the temp folder; the end of the run deletes them.
    QStringList temporaryFiles;
    // The parsed setup description (description_step.h).
    SetupDescription description;

    QString text(int row) const;
    QString productTitle() const { return productName + displayVersion; }

    // Shows captionLine in the notice window (the title: captionTitle once, else row 22). In a
    // silent run writes silentText (when given, else the message) to the silent error file.
    // Closing the window with "Don't remove Installation LOG file" shown and unchecked makes the
    // install log writable again; with the restart box shown and unchecked restarts the computer.
    void showNotice(NoticeBoxes boxes = {}, const QString& silentText = {});
    // Sets captionLine and shows it.
    void tell(const QString& message, const QString& silentText = {}, NoticeBoxes boxes = {});
    // Yes (true) or No; a silent run takes the question's silent answer.
    bool ask(const Question& question);
    // The question before creating a missing program folder; a silent run creates it.
    Question createDirQuestion() const;
    // The help box; printed to standard output in a silent run.
    void showHelp();
    // Opens the file for reading when the run has windows.
    void openDocument(const QString& path);

private:
    InstallerUi& windows();
    void closeNotice(const NoticeContent& notice, const NoticeAnswer& answer);

    const StringTable& strings_;
    SystemRestart& restart_;
    InstallerUi* ui_;
};
