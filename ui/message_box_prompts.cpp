#include "message_box_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString title() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Tallyhour") : name.trimmed();
}
} // namespace

bool MessageBoxPrompts::question(const QString& text) {
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(QMessageBox::tr("&Yes"), QMessageBox::YesRole);
    box.addButton(QMessageBox::tr("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBoxPrompts::notice(const QString& text) {
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::NoButton, parent_);
    box.addButton(QMessageBox::tr("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void MessageBoxPrompts::errorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::NoButton, parent_);
    box.addButton(QMessageBox::tr("OK"), QMessageBox::AcceptRole);
    box.exec();
}
