/*
 * Creates Cancel and OK as children of the dialog and places them right-aligned in a new row
 * layout. The row has no parent, so the caller must add it to the dialog's layout.
 */
#include "tallyhour/windows/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

DialogButtons addCancelOk(QDialog* dialog) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelbtn"));
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("okbtn"));
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    return {row, cancel, ok};
}
