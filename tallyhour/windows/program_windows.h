#pragma once

#include <QDialog>

#include <memory>

class Tmainfrm;
class Tmesfrm;
struct ProgramEnvironment;

// The fifteen windows of the program, created once at start in a fixed order and kept until
// exit. Windows whose content is not built yet are plain dialogs carrying their caption.
struct ProgramWindows {
    std::unique_ptr<Tmainfrm> mainfrm;
    std::unique_ptr<QDialog> dbfrm;
    std::unique_ptr<QDialog> settingsfrm;
    std::unique_ptr<QDialog> aboutfrm;
    std::unique_ptr<QDialog> lastrecordfrm;
    std::unique_ptr<Tmesfrm> mesfrm;
    std::unique_ptr<QDialog> reportfrm;
    std::unique_ptr<QDialog> editfrm;
    std::unique_ptr<QDialog> reminderfrm;
    std::unique_ptr<QDialog> remfrm;
    std::unique_ptr<QDialog> remmesfrm;
    std::unique_ptr<QDialog> appfrm;
    std::unique_ptr<QDialog> newappfrm;
    std::unique_ptr<QDialog> holidayfrm;
    std::unique_ptr<QDialog> stopperfrm;

    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Creates the windows in order; the main window's creation runs its start steps.
    void create(ProgramEnvironment& environment);
    // Every window, main window first, for walking all of them (translation, tests).
    std::vector<QWidget*> all() const;
};
