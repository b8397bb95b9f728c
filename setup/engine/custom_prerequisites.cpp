/*
 * Checks the description's custom prerequisites in order and writes each step to the session's
 * prerequisite log. Blocks whose OS conditions do not match this system are logged and skipped. A
 * failed block goes to a MissingRequirementForm, which may install the component at once or
 * through the window, or else the run ends. All blocks share one WorkFolder: a private temp folder
 * made on first demand and removed when the check returns or throws. A PrerequisiteError, wherever
 * it arises, is logged and becomes an InstallerStop with ExitCode::CustomCheckFailed; the form may
 * also end the run with a stop of its own.
 */
#include "setup/engine/custom_prerequisites.h"

#include "platform/temp_folder.h"
#include "platform/version_info.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/missing_requirement.h"
#include "setup/engine/prerequisite_checks.h"

#include <QDir>

namespace {

bool appliesHere(const CustomPrerequisite& prerequisite, const OsRecord& os) {
    // A block with no conditions applies everywhere; otherwise any one matching OS code is enough.
    if (prerequisite.osConditions.isEmpty())
        return true;
    return std::any_of(prerequisite.osConditions.cbegin(), prerequisite.osConditions.cend(),
                       [&os](const QString& code) { return matchesOsCode(os, code); });
}

// Helper programs write their files into a folder only this run can enter: a fixed name in a
// shared temp folder could be planted or redirected by another user.
class WorkFolder {
public:
    explicit WorkFolder(const QString& tempFolder) : tempFolder_(tempFolder) {}
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    // The folder is removed on the way out even when an exception leaves checkCustomPrerequisites,
    // since the object lives on its stack.
    ~WorkFolder() {
        if (!path_.isEmpty())
            QDir(path_).removeRecursively();
    }

    const QString& path() {
        // The folder is made on the first call only, and later calls return the same path, so no
        // folder exists unless some step asks for one.
        if (path_.isEmpty()) {
            try {
                path_ = makePrivateFolder(tempFolder_, QStringLiteral("ostrelsetup-"));
            } catch (const InOutError& error) {
                // A failure to make the folder becomes a PrerequisiteError carrying kNoWorkFolder,
                // so it ends the run the same way a failed check does.
                throw PrerequisiteError(kNoWorkFolder, error.what());
            }
        }
        return path_;
    }

private:
    QString tempFolder_;
    QString path_;
};

QString missingMessage(const QString& name) {
    return QStringLiteral("A required component, ") + name +
           QStringLiteral(", does not exist on the machine. Therefore program installation cannot "
                          "proceed and will now end.");
}

// The error's number goes at the end of the message, so number 3 ends it with "Error #3".
InstallerStop uncheckable(const PrerequisiteError& error) {
    return InstallerStop(ExitCode::CustomCheckFailed,
                         QStringLiteral("An unknown error occurred while processing custom "
                                        "prerequisites. The program cannot be installed. Error #") +
                             QString::number(error.number()));
}

// A failed prerequisite: its included installer at once (RUNFILENOW), else the window, whose
// ways may install the component; passive and silent runs end.
void provideComponent(InstallSession& session, const CustomPrerequisite& prerequisite,
                      const PrerequisiteContext& context, WorkFolder& work) {
    QStringList& log = session.system.prerequisiteLog;
    // The recheck runs the same block again after the form has acted, logging under "Checking
    // again:". Errors from it, or from making the work folder, are turned into InstallerStop right
    // inside the helper that the form calls.
    ComponentHelpers helpers{context.programs,
                             [&]() {
                                 log << QStringLiteral("Checking again:");
                                 try {
                                     const PrerequisiteOutcome outcome =
                                         checkPrerequisite(prerequisite, context);
                                     log << outcome.log;
                                     return outcome.passed;
                                 } catch (const PrerequisiteError& error) {
                                     log << QString::fromUtf8(error.what());
                                     throw uncheckable(error);
                                 }
                             },
                             [&]() {
                                 try {
                                     return work.path();
                                 } catch (const PrerequisiteError& error) {
                                     throw uncheckable(error);
                                 }
                             },
                             QStringLiteral(SETUP_REQUIREMENT_LIST)};
    MissingRequirementForm form(session, prerequisite, helpers);
    // With RUNFILENOW and an included installer, the form acts without showing a window, in any UI
    // mode.
    if (prerequisite.runFileNow && form.way() == ComponentWay::IncludedInstaller) {
        form.act();
    } else {
        // Passive and silent runs, or a session without windows, cannot offer the window, so they
        // end with ExitCode::ComponentMissing naming the component.
        if (session.mode.ui != UiMode::Normal || !session.hasWindows())
            throw InstallerStop(ExitCode::ComponentMissing, missingMessage(form.name()));
        session.showMissingRequirement(form);
    }
    // Whichever way was taken, a stop the form recorded ends the run here.
    if (form.stop())
        throw *form.stop();
}

} // namespace

void checkCustomPrerequisites(InstallSession& session, ProgramRunner& programs) {
    const QList<CustomPrerequisite>& blocks = session.description.prerequisites.custom;
    QStringList& log = session.system.prerequisiteLog;
    // With no blocks, nothing is logged.
    if (blocks.isEmpty())
        return;
    // /BYPASSCHECKS skips every block but still leaves a line in the log.
    if (session.mode.switches.has(u"/BYPASSCHECKS")) {
        log << QStringLiteral("Custom prerequisites not checked (/BYPASSCHECKS).");
        return;
    }
    WorkFolder work(session.places.tempFolder);
    try {
        for (const CustomPrerequisite& prerequisite : blocks) {
            log << QStringLiteral("Checking for ") + componentName(prerequisite) + u':';
            if (!appliesHere(prerequisite, session.system.os)) {
                log << QStringLiteral("Not checked: this prerequisite applies only on OS-") +
                           prerequisite.osConditions.join(QStringLiteral(", OS-")) + u'.';
                continue;
            }
            // The context is built anew for each block; the work folder is passed as a function,
            // so only a step that needs it creates it.
            const PrerequisiteContext context{tokenFolders(session),
                                              session.registry(),
                                              programs,
                                              session.places.sourceFolder,
                                              [&work]() { return work.path(); },
                                              readFileVersion};
            const PrerequisiteOutcome outcome = checkPrerequisite(prerequisite, context);
            log << outcome.log;
            if (!outcome.passed)
                provideComponent(session, prerequisite, context, work);
        }
    } catch (const PrerequisiteError& error) {
        // This catch covers the check of every block and any PrerequisiteError that
        // provideComponent lets through; the error text is logged before the run ends.
        log << QString::fromUtf8(error.what());
        throw uncheckable(error);
    }
}
