/*
 * Owns every window of the program and wires them together. create() builds them in a fixed order
 * and hands several of them the core, this object, the translation manager, the update addresses
 * or the window-program source, so those members must be set before it is called. It then links
 * the settings window to the main and about windows and attaches each window to the translation
 * manager. all() lists the same windows for walks over them.
 */
#include "tallyhour/windows/program_windows.h"

#include "tallyhour/windows/aboutfrm.h"
#include "tallyhour/windows/appfrm.h"
#include "tallyhour/windows/dbfrm.h"
#include "tallyhour/windows/editfrm.h"
#include "tallyhour/windows/holidayfrm.h"
#include "tallyhour/windows/lastrecordfrm.h"
#include "tallyhour/windows/main_window.h"
#include "tallyhour/windows/mesfrm.h"
#include "tallyhour/windows/newappfrm.h"
#include "tallyhour/windows/remfrm.h"
#include "tallyhour/windows/reminderfrm.h"
#include "tallyhour/windows/remmesfrm.h"
#include "tallyhour/windows/reportfrm.h"
#include "tallyhour/windows/settingsfrm.h"
#include "tallyhour/windows/stopperfrm.h"

// Defined here, where every window type is complete, because destroying a unique_ptr needs the
// full type.
ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::create(ProgramCore& core) {
    mainfrm = std::make_unique<Tmainfrm>(core, *this);
    dbfrm = std::make_unique<Tdbfrm>(core, *this);
    settingsfrm = std::make_unique<Tsettingsfrm>(core, lngmanager);
    aboutfrm = std::make_unique<Taboutfrm>(core, updateAddresses);
    lastrecordfrm = std::make_unique<Tlastrecordfrm>(core);
    mesfrm = std::make_unique<Tmesfrm>();
    reportfrm = std::make_unique<Treportfrm>(core);
    editfrm = std::make_unique<Teditfrm>(core);
    reminderfrm = std::make_unique<Treminderfrm>(core, *this);
    remfrm = std::make_unique<Tremfrm>(core);
    remmesfrm = std::make_unique<Tremmesfrm>(core);
    // Takes the current windowPrograms object by reference, so that object must stay in place for
    // as long as the window lives.
    appfrm = std::make_unique<Tappfrm>(core, *this, *windowPrograms);
    newappfrm = std::make_unique<Tnewappfrm>();
    holidayfrm = std::make_unique<Tholidayfrm>(core);
    stopperfrm = std::make_unique<Tstopperfrm>(core);
    QObject::connect(settingsfrm.get(), &Tsettingsfrm::optionsApplied, mainfrm.get(),
                     &Tmainfrm::showOptions);
    QObject::connect(settingsfrm.get(), &Tsettingsfrm::aboutRequested, aboutfrm.get(),
                     [this] { aboutfrm->exec(); });
    // The main window chose the language while it was built; the others take it on now.
    for (QWidget* window : all()) {
        lngmanager.attach(window);
    }
}

// Before create() every entry is null.
std::vector<QWidget*> ProgramWindows::all() const {
    return {mainfrm.get(),       dbfrm.get(),      settingsfrm.get(), aboutfrm.get(),
            lastrecordfrm.get(), mesfrm.get(),     reportfrm.get(),   editfrm.get(),
            reminderfrm.get(),   remfrm.get(),     remmesfrm.get(),   appfrm.get(),
            newappfrm.get(),     holidayfrm.get(), stopperfrm.get()};
}
