/*
 * Shows a warning dialog for a missing requirement, using a MissingRequirementForm's texts, with
 * an action button and Cancel. The action button appears only when the form offers a way to get
 * the component. Pressing it calls the form's act and closes the dialog with Accepted. Cancel and
 * closing go through reject, which cancels the form unless it has already ended and then closes
 * with Rejected.
 */
#include "setup/windows/missing_requirement_window.h"

#include "setup/engine/missing_requirement.h"
#include "setup/windows/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

MissingRequirementWindow::MissingRequirementWindow(MissingRequirementForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("frmMissingRequirement1"));
    const MissingRequirementTexts& texts = form.texts();
    setWindowTitle(texts.title);

    auto* picture = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));
    auto* component = textLabel(texts.component, "Label1", this);
    QFont bold = component->font();
    bold.setBold(true);
    component->setFont(bold);
    auto* explanation = textLabel(texts.explanation, "Label2", this);
    auto* note = textLabel(texts.note, "Label3", this);
    auto* action = new QPushButton(texts.action, this);
    action->setObjectName(QStringLiteral("Command1"));
    // With ComponentWay::None there is nothing to act on, so only Cancel is offered.
    action->setVisible(form.way() != ComponentWay::None);
    action->setDefault(true);
    auto* cancel = new QPushButton(texts.cancel, this);
    cancel->setObjectName(QStringLiteral("Command2"));

    auto* words = new QVBoxLayout;
    words->addWidget(component);
    words->addWidget(explanation);
    words->addWidget(note);
    auto* message = new QHBoxLayout;
    message->addWidget(picture, 0, Qt::AlignTop);
    message->addLayout(words, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // SetFixedSize fits the dialog to its contents, so this minimum width sets the dialog's width.
    explanation->setMinimumWidth(420);

    connect(action, &QPushButton::clicked, this, [this] {
        // act runs while the window is still open; done then closes it.
        form_.act();
        done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, &MissingRequirementWindow::reject);
}

void MissingRequirementWindow::reject() {
    // A run that has already ended is not cancelled again.
    if (!form_.ended())
        form_.cancel();
    QDialog::reject();
}
