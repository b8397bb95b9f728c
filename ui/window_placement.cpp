/*
 * Centres the frame on the screen's available area, leaving a window with no screen where it is.
 */
#include "ui/window_placement.h"

#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget& window) {
    if (const QScreen* shown = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        window.move(frame.topLeft());
    }
}
