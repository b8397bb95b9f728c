/*
 * Routes cancelling and the hidden keys of both install windows to the shared InstallForm.
 */
#include "setup/windows/install_dialog.h"

#include "setup/engine/install_form.h"
#include "setup/windows/hidden_key.h"

#include <QKeyEvent>

InstallDialog::InstallDialog(InstallForm& form, QWidget* parent) : QDialog(parent), form_(form) {}

void InstallDialog::reject() {
    // The window closes only if cancelling ended the form's run; otherwise it stays open.
    form_.cancel();
    if (form_.ended())
        QDialog::reject();
}

void InstallDialog::keyPressEvent(QKeyEvent* event) {
    // Other keys go to QDialog, so Escape still reaches reject.
    if (!pressHiddenKey(*event, form_))
        QDialog::keyPressEvent(event);
}
