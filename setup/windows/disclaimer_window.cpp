/*
 * Shows the form's licence in a dialog that the classic window runs modally before installing. The
 * form decides whether the licence sits in a scrolling read-only box or in a wrapped label. The
 * form is read only while the dialog is built. Install accepts and Cancel rejects; the caller acts
 * on the result.
 */
#include "setup/windows/disclaimer_window.h"

#include "setup/engine/install_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

DisclaimerWindow::DisclaimerWindow(const InstallForm& form, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Disclaimer"));
    const InstallFormTexts& texts = form.texts();
    setWindowTitle(texts.disclaimerTitle);
    auto* title = new QLabel(texts.disclaimerTitle, this);
    title->setObjectName(QStringLiteral("lblDisclaimerTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    QWidget* text = nullptr;
    // The box scrolls long licences; the label shows the text whole.
    if (form.licenceInBox()) {
        auto* box = new QPlainTextEdit(form.licence(), this);
        box->setObjectName(QStringLiteral("txtDisclaimer"));
        box->setReadOnly(true);
        text = box;
    } else {
        auto* label = new QLabel(form.licence(), this);
        label->setObjectName(QStringLiteral("lblDisclaimer"));
        label->setWordWrap(true);
        // PlainText stops a licence that looks like HTML from being rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        text = label;
    }
    auto* agreement = new QLabel(texts.disclaimerAgreement, this);
    agreement->setObjectName(QStringLiteral("Label1"));
    agreement->setWordWrap(true);
    auto* cancel = new QPushButton(texts.cancel, this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* install = new QPushButton(texts.disclaimerInstall, this);
    install->setObjectName(QStringLiteral("cmdInstall"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(install, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(install);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    // Stretch 1 gives the licence all the spare height of the fixed-size window.
    layout->addWidget(text, 1);
    layout->addWidget(agreement);
    layout->addLayout(buttons);
    setFixedSize(520, 400);
}
