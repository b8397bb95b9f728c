/*
 * Acts on Alt+F12 and Alt+F11 for an InstallForm by the same rules as hiddenKey. Any other key
 * leaves the form untouched and returns false.
 */
#include "setup/windows/install_keys.h"

#include "setup/engine/install_form.h"

#include <QKeyEvent>

bool handleHiddenKey(InstallForm& form, const QKeyEvent& event) {
    // Alt combined with any other modifier fails this exact comparison.
    if (event.modifiers() != Qt::AltModifier)
        return false;
    if (event.key() == Qt::Key_F12) {
        form.keepLog();
        return true;
    }
    if (event.key() == Qt::Key_F11) {
        form.askForRestorePoint();
        return true;
    }
    return false;
}
