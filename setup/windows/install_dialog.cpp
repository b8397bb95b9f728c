#include "setup/windows/install_dialog.h"

#include "setup/engine/install_form.h"

#include <QKeyEvent>

InstallDialog::InstallDialog(InstallForm& form, QWidget* parent) : QDialog(parent), form_(form) {}

void InstallDialog::reject() {
    form_.cancel();
    if (form_.ended())
        QDialog::reject();
}

void InstallDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_F12) {
        form_.keepLog();
        return;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_F11) {
        form_.askForRestorePoint();
        return;
    }
    QDialog::keyPressEvent(event);
}
