#pragma once

#include <QList>

class InstallForm;
class QCheckBox;
class QWidget;

// The four shortcut check boxes of the install windows (Programs, Start Menu, Desktop, All
// Users), each shown as the form's choices allow and writing its state into them when toggled.
class ShortcutBoxes {
public:
    ShortcutBoxes(InstallForm& form, QWidget* parent);

    // In the order they are laid out.
    const QList<QCheckBox*>& boxes() const { return boxes_; }
    // Checks each box as the form's choices say (after "Restore Defaults" and the like).
    void refresh();

private:
    InstallForm& form_;
    QList<QCheckBox*> boxes_;
};
