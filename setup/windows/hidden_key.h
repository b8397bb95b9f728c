#pragma once

class QKeyEvent;

// The hidden keys of the install and patch windows.
enum class HiddenKey { None, KeepLog, RestorePoint };

// Alt+F12 keeps the install log, Alt+F11 asks for a restore point; any other key is none.
HiddenKey hiddenKey(const QKeyEvent& event);

// Does what the hidden key asks of the window's form (InstallForm or PatchForm); false for any
// other key.
template <typename Form> bool pressHiddenKey(const QKeyEvent& event, Form& form) {
    switch (hiddenKey(event)) {
    case HiddenKey::KeepLog:
        form.keepLog();
        return true;
    case HiddenKey::RestorePoint:
        form.askForRestorePoint();
        return true;
    case HiddenKey::None:
        break;
    }
    return false;
}
