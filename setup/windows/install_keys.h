#pragma once

class InstallForm;
class QKeyEvent;

// The hidden keys of the install windows: Alt+F12 keeps the install log, Alt+F11 asks for a
// restore point. True when the key was one of them.
bool handleHiddenKey(InstallForm& form, const QKeyEvent& event);
