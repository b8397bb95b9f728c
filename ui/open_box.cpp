/*
 * Closes whichever modal widget Qt reports as active; with none open it does nothing.
 */
#include "ui/open_box.h"

#include <QApplication>
#include <QWidget>

void closeOpenBox() {
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
    }
}
