#pragma once

#include "setup/engine/installer_stop.h"

#include <QString>

#include <functional>
#include <optional>

class InstallSession;
class ProgramRunner;
struct CustomPrerequisite;

// The component's display name: "REQUIRES:", else the block's title.
QString componentName(const CustomPrerequisite& prerequisite);

// How a missing component can be had, from what its block gives: its own installer shipped with
// the program ("RUNFILE:"), a download through the update module ("IUNAME:"), or a web page
// ("WEBPAGE:"), in that order of preference; the 64-bit forms on a 64-bit system when given.
enum class ComponentWay { None, IncludedInstaller, Download, WebPage };

struct MissingRequirementTexts {
    QString title;
    QString component;   // row 74 and the component's name
    QString explanation; // how the button gets the component
    QString note;        // what to expect
    QString action;      // the button of the way; empty without one
    QString cancel;
};

// What the missing-requirement window needs besides the session.
struct ComponentHelpers {
    ProgramRunner& programs;
    // Checks the prerequisite again; throws InstallerStop when it cannot be checked.
    std::function<bool()> recheck;
    // A folder only this run can write, for the downloader.
    std::function<QString()> workFolder;
    // The address of the requirement list when the block names no "IUFILE:".
    QString defaultRequirementList;
};

// The missing-requirement window `frmMissingRequirement1`: what it shows and what its buttons
// do. Every button ends the window; stop() then tells how the run ends, or nothing when the
// component is there now and the install goes on.
class MissingRequirementForm {
public:
    MissingRequirementForm(InstallSession& session, const CustomPrerequisite& prerequisite,
                           ComponentHelpers helpers);

    const QString& name() const { return name_; }
    ComponentWay way() const { return way_; }
    const MissingRequirementTexts& texts() const { return texts_; }

    // The way's button: download and install, start the included installer, or open the page.
    // Also RUNFILENOW, which starts the included installer without the window.
    void act();
    // "Cancel Install", or closing the window.
    void cancel();

    bool ended() const { return ended_; }
    const std::optional<InstallerStop>& stop() const { return stop_; }

private:
    void download();
    void runIncludedInstaller();
    void openWebPage();
    // After an install: the prerequisite passes now (row 79), or the run ends (row 80, 18).
    void checkAgain();
    void end(std::optional<InstallerStop> stop);
    QString notInstalledMessage() const;

    InstallSession& session_;
    const CustomPrerequisite& prerequisite_;
    ComponentHelpers helpers_;
    QString name_;
    ComponentWay way_ = ComponentWay::None;
    QString target_; // the installer's command line, the component's name, or the address
    MissingRequirementTexts texts_;
    bool ended_ = false;
    std::optional<InstallerStop> stop_;
};
