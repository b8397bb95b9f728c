/*
 * Creates one check box per row of kBoxes, each bound through member pointers to a choice and a
 * caption of the InstallForm. Toggling a box writes its checked flag into the form; refresh()
 * copies the form's flags back into the boxes.
 */
#include "setup/windows/shortcut_boxes.h"

#include "setup/engine/install_form.h"
#include "setup/engine/install_session.h"

#include <QCheckBox>

namespace {

struct Box {
    ShortcutBox InstallChoices::*choice;
    QString InstallFormTexts::*text;
    const char* name;
};

// Row order is the layout order and must match boxes_ index for index, which refresh() relies on.
const Box kBoxes[] = {
    {&InstallChoices::programs, &InstallFormTexts::programs, "chkPrograms"},
    {&InstallChoices::startMenu, &InstallFormTexts::startMenu, "chkStartMenu"},
    {&InstallChoices::desktop, &InstallFormTexts::desktop, "chkDesktop"},
    {&InstallChoices::allUsers, &InstallFormTexts::allUsers, "chkAllUsers"},
};

} // namespace

ShortcutBoxes::ShortcutBoxes(InstallForm& form, QWidget* parent) : form_(form) {
    for (const Box& box : kBoxes) {
        auto* check = new QCheckBox(form.texts().*box.text, parent);
        check->setObjectName(QString::fromLatin1(box.name));
        check->setVisible((form.choices().*box.choice).visible);
        // The lambda holds the form by reference, so the form must outlive the boxes; using the
        // box as context ends the connection with the box.
        QObject::connect(check, &QCheckBox::toggled, check, [&form, choice = box.choice](bool on) {
            (form.choices().*choice).checked = on;
        });
        boxes_ << check;
    }
}

void ShortcutBoxes::refresh() {
    for (qsizetype i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked((form_.choices().*kBoxes[i].choice).checked);
}
