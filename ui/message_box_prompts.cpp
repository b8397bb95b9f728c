/*
 * Shows modal message boxes titled with the application name, whose button captions come from
 * resourceText.
 */
#include "ui/message_box_prompts.h"

#include "ui/resource_strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString title() {
    return QApplication::applicationName();
}
} // namespace

// Yes is the default, so Enter answers yes. Any other ending, No or closing the box, returns
// false.
bool MessageBoxPrompts::question(const QString& text) {
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(resourceText(resource::Yes), QMessageBox::YesRole);
    box.addButton(resourceText(resource::No), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

// Shows a warning icon and one OK button, and returns once the box is closed.
void MessageBoxPrompts::notice(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::NoButton, parent_);
    box.addButton(resourceText(resource::OK), QMessageBox::AcceptRole);
    box.exec();
}

void MessageBoxPrompts::errorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::NoButton, parent_);
    box.addButton(resourceText(resource::OK), QMessageBox::AcceptRole);
    box.exec();
}
