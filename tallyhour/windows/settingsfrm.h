#pragma once

#include "tallyhour/assistants/shortcut_maker.h"

#include <QDialog>

#include <functional>

class ProgramCore;
class FormsLanguage;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QUrl;

// "Settings": the general options, which take effect on OK, and buttons that act at once: start
// with the desktop session, shortcuts, the interface language, About and the contact links.
class Tsettingsfrm : public QDialog {
    Q_OBJECT
public:
    Tsettingsfrm(ProgramCore& core, FormsLanguage& forms, QWidget* parent = nullptr);

    // Fills the controls from the settings file and shows the window modally.
    void showSettings();

    // Where the links of the contact buttons go; the desktop's handler unless a test sets one.
    void setLinkOpener(std::function<void(const QUrl&)> open) { openLink_ = std::move(open); }
    // Chooses a forms language file in the folder; the file dialog unless a test sets one.
    void setLanguageFileChooser(std::function<QString(const QString& folder)> choose) {
        chooseLanguageFile_ = std::move(choose);
    }

    void okbtnClick();
    void winstartbtnClick();
    void createshortcutbtnClick();
    void stratupbtnClick();
    void setlangbtnClick();
    void emailbtnClick();
    void forumbtnClick();
    void webbtnClick();

signals:
    // The options were stored: the main window shows them.
    void optionsApplied();
    void aboutRequested();

private:
    void fill();
    void followLastRecordShow();
    void createShortcut(ShortcutPlace place);

    ProgramCore& core_;
    FormsLanguage& forms_;
    std::function<void(const QUrl&)> openLink_;
    std::function<QString(const QString&)> chooseLanguageFile_;

    QCheckBox* minstart = nullptr;
    QTimeEdit* dailylimit = nullptr;
    QGroupBox* remindermode = nullptr;
    QRadioButton* modeButtons[3] = {};
    QCheckBox* winstart = nullptr;
    QCheckBox* checkforupdates = nullptr;
    QCheckBox* confirmexit = nullptr;
    QCheckBox* lastrecordshow = nullptr;
    QCheckBox* backup = nullptr;
    QRadioButton* backupover = nullptr;
    QRadioButton* backupsep = nullptr;
    QPushButton* stratupbtn = nullptr;
    QPushButton* createshortcutbtn = nullptr;
    QPushButton* setlangbtn = nullptr;
    QPushButton* aboutbtn = nullptr;
    QPushButton* winstartbtn = nullptr;
    QPushButton* emailbtn = nullptr;
    QPushButton* forumbtn = nullptr;
    QPushButton* webbtn = nullptr;
    QPushButton* cancelbtn = nullptr;
    QPushButton* okbtn = nullptr;
};
