/*
 * Test doubles for the installer's user interface, computer restart, waiting and desktop
 * launching. Each one records what it is asked to do in public lists or counters and answers from
 * public fields that a test sets beforehand. The install and patch windows pass their form to an
 * optional scripted callback and then cancel the form if it has not ended. No real waits, restarts
 * or program starts happen. Callbacks let a test act during a wait, on a progress update or on a
 * missing-requirement window.
 */
#pragma once

#include "platform/desktop_launcher.h"
#include "platform/system_restart.h"
#include "platform/waiter.h"
#include "setup/engine/install_form.h"
#include "setup/engine/installer_ui.h"
#include "setup/engine/missing_requirement.h"
#include "setup/engine/patch_form.h"

#include <QList>

#include <functional>
#include <optional>

// Records what the engine shows and answers as scripted.
class FakeInstallerUi final : public InstallerUi {
public:
    NoticeAnswer showNotice(const NoticeContent& notice) override {
        notices.append(notice);
        // Every notice gets the same scripted answer, whatever its content.
        return noticeAnswer;
    }
    bool ask(const Question& question) override {
        questions.append(question);
        // Every question gets this one answer, and it is false unless the test sets answerYes.
        return answerYes;
    }
    void showHelp(const QString& title, const QStringList& lines) override {
        helpTitle = title;
        helpLines = lines;
    }
    void openDocument(const QString& path) override { openedDocuments.append(path); }
    void showWelcome(const WelcomeSplash& splash) override { splashes.append(splash); }
    // Runs the scripted actions on the form, then cancels it when they left it open.
    void showInstallWindow(InstallForm& form) override {
        ++installWindows;
        if (onInstallWindow)
            onInstallWindow(form);
        if (!form.ended())
            form.cancel();
    }
    std::optional<QString> pickFolder(const QString& start) override {
        pickerStarts.append(start);
        return pickedFolder;
    }
    // Runs the scripted actions on the form, then cancels it when they left it open.
    void showPatchWindow(PatchForm& form) override {
        // The texts and the Next state are captured before the callback runs, so they show the
        // form as it was first presented.
        patchTexts.append(form.texts());
        patchNextShown.append(form.canGoNext());
        if (onPatchWindow)
            onPatchWindow(form);
        if (!form.ended())
            form.cancel();
    }
    // Runs the scripted button on the window's form.
    void showMissingRequirement(MissingRequirementForm& form) override {
        // Unlike the install and patch windows, this form is never cancelled afterward; without a
        // callback it is left as it was passed in.
        missingRequirements.append(form.texts());
        if (onMissingRequirement)
            onMissingRequirement(form);
    }
    void showProgress(const InstallProgress& shown) override {
        progress.append(shown);
        if (onProgress)
            onProgress(shown);
    }
    void endProgress() override { ++progressEnds; }

    NoticeAnswer noticeAnswer;
    bool answerYes = false;
    QList<NoticeContent> notices;
    QList<Question> questions;
    QString helpTitle;
    QStringList helpLines;
    QStringList openedDocuments;
    QList<WelcomeSplash> splashes;
    int installWindows = 0;
    std::function<void(InstallForm&)> onInstallWindow;
    QList<PatchFormTexts> patchTexts;
    QList<bool> patchNextShown;
    std::function<void(PatchForm&)> onPatchWindow;
    QStringList pickerStarts;
    // Empty by default, so pickFolder() returns no folder unless a test sets one.
    std::optional<QString> pickedFolder;
    QList<MissingRequirementTexts> missingRequirements;
    std::function<void(MissingRequirementForm&)> onMissingRequirement;
    QList<InstallProgress> progress;
    std::function<void(const InstallProgress&)> onProgress;
    int progressEnds = 0;
};

class FakeRestart final : public SystemRestart {
public:
    void restartComputer() override {
        ++requests;
        // The request is counted before the throw, so a test can check that a refused restart was
        // still attempted.
        if (fails)
            throw RestartError("reboot refused");
    }
    int requests = 0;
    bool fails = false;
};

// Records the waits instead of waiting.
class FakeWaiter final : public Waiter {
public:
    void wait(std::chrono::milliseconds duration) override {
        waits.append(duration);
        // The wait is recorded before the callback runs, so the callback already sees it in waits.
        if (onWait)
            onWait();
    }
    QList<std::chrono::milliseconds> waits;
    // What the user does while the run waits (a click on Cancel).
    std::function<void()> onWait;
};

// Records what a run starts and opens; starts nothing.
class FakeLauncher final : public DesktopLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override {
        started.append({program, arguments, workingFolder});
        // Every start is reported as successful.
        return true;
    }
    bool open(const QUrl& target) override {
        opened.append(target);
        return true;
    }
    QList<Start> started;
    QList<QUrl> opened;
};
