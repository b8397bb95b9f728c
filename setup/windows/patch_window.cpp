/*
 * Shows a patch dialog whose texts come from a PatchForm and hands each user action to that form.
 * Next disables both buttons and calls the form's next(). Cancel, Escape and closing the window
 * reach reject(), which calls cancel(). In both cases the window closes only once form_.ended() is
 * true, so the form decides when the run is over.
 */
#include "setup/windows/patch_window.h"

#include "setup/engine/patch_form.h"
#include "setup/windows/hidden_key.h"
#include "setup/windows/text_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void makeBold(QLabel* label, qreal scale = 1.0) {
    QFont font = label->font();
    font.setBold(true);
    // A scale of 1 leaves the size alone; 1.4 turns a 9 pt font into 12.6 pt.
    if (scale != 1.0)
        font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
}

} // namespace

PatchWindow::PatchWindow(PatchForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("Patch1"));
    const PatchFormTexts& texts = form.texts();
    setWindowTitle(texts.caption);

    auto* title = textLabel(texts.caption, "lblTitle", this);
    makeBold(title, 1.4);
    auto* heading = textLabel(texts.heading, "lblDescription", this);
    makeBold(heading);
    auto* description = new QPlainTextEdit(texts.description, this);
    description->setObjectName(QStringLiteral("txtDescription"));
    description->setReadOnly(true);
    description->setVisible(!texts.description.isEmpty());
    auto* instruction = textLabel(texts.instruction, "lblInstruction", this);
    auto* next = new QPushButton(texts.next, this);
    next->setObjectName(QStringLiteral("cmdNext"));
    // Next is shown only when the form allows going on; Cancel is always shown.
    next->setVisible(form.canGoNext());
    next->setDefault(true);
    auto* cancel = new QPushButton(texts.cancel, this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addWidget(heading);
    layout->addWidget(description, 1);
    layout->addWidget(instruction);
    layout->addStretch();
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumSize(480, 320);

    // Nothing here enables the buttons again after next(), so a second click cannot start the
    // patch twice.
    connect(next, &QPushButton::clicked, this, [this, next, cancel] {
        next->setEnabled(false);
        cancel->setEnabled(false);
        form_.next();
        if (form_.ended())
            done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &PatchWindow::reject);
}

void PatchWindow::reject() {
    form_.cancel();
    // If the form did not end the run, the window stays open.
    if (form_.ended())
        QDialog::reject();
}

void PatchWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the hidden-key handler does not take get the dialog's default handling, including
    // Escape, which calls reject().
    if (!pressHiddenKey(*event, form_))
        QDialog::keyPressEvent(event);
}
