#pragma once

#include "platform/window_programs.h"
#include "tallyhour/assistants/update_addresses.h"
#include "ui/translation_manager.h"

#include <QDialog>

#include <memory>

class ProgramCore;
class Taboutfrm;
class Tappfrm;
class Tdbfrm;
class Teditfrm;
class Tholidayfrm;
class Tlastrecordfrm;
class Tmainfrm;
class Tmesfrm;
class Tnewappfrm;
class Treminderfrm;
class Tremfrm;
class Tremmesfrm;
class Treportfrm;
class Tsettingsfrm;
class Tstopperfrm;

// The fifteen windows of the program, created once at start in a fixed order and kept until
// exit, and the translation manager that shows all of them in the chosen language.
struct ProgramWindows {
    TranslationManager lngmanager;
    // Where the update check looks; tests point it at a server of their own before create().
    UpdateAddresses updateAddresses = UpdateAddresses::built();
    // The programs of the desktop's windows, which the application tracker samples; tests put a
    // fake here before create().
    std::unique_ptr<WindowPrograms> windowPrograms = std::make_unique<DesktopPrograms>();
    std::unique_ptr<Tmainfrm> mainfrm;
    std::unique_ptr<Tdbfrm> dbfrm;
    std::unique_ptr<Tsettingsfrm> settingsfrm;
    std::unique_ptr<Taboutfrm> aboutfrm;
    std::unique_ptr<Tlastrecordfrm> lastrecordfrm;
    std::unique_ptr<Tmesfrm> mesfrm;
    std::unique_ptr<Treportfrm> reportfrm;
    std::unique_ptr<Teditfrm> editfrm;
    std::unique_ptr<Treminderfrm> reminderfrm;
    std::unique_ptr<Tremfrm> remfrm;
    std::unique_ptr<Tremmesfrm> remmesfrm;
    std::unique_ptr<Tappfrm> appfrm;
    std::unique_ptr<Tnewappfrm> newappfrm;
    std::unique_ptr<Tholidayfrm> holidayfrm;
    std::unique_ptr<Tstopperfrm> stopperfrm;

    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Creates the windows in order on the program's core; the main window's creation runs the
    // first stage of the start.
    void create(ProgramCore& core);
    // Every window, main window first, for walking all of them (translation, tests).
    std::vector<QWidget*> all() const;
};
