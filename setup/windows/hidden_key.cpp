/*
 * Maps a key press to a hidden key. Only Alt alone counts, so Shift+Alt+F12 gives None.
 */
#include "setup/windows/hidden_key.h"

#include <QKeyEvent>

HiddenKey hiddenKey(const QKeyEvent& event) {
    if (event.modifiers() != Qt::AltModifier)
        return HiddenKey::None;
    switch (event.key()) {
    case Qt::Key_F12:
        return HiddenKey::KeepLog;
    case Qt::Key_F11:
        return HiddenKey::RestorePoint;
    default:
        return HiddenKey::None;
    }
}
