/*
 * Builds the finish check boxes and the restart note from a FinishContent, each labelled, checked
 * and hidden as the content says. It reads the ticks back as a FinishAnswer. The widgets are
 * parented to the caller's widget, which owns them; addTo places only the shown ones in a layout.
 */
#include "setup/windows/finish_boxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QCheckBox* makeBox(const FinishBox& box, const char* name, QWidget* parent) {
    auto* check = new QCheckBox(box.text, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setChecked(box.checked);
    check->setVisible(box.visible);
    return check;
}

} // namespace

FinishBoxes::FinishBoxes(const FinishContent& content, QWidget* parent)
    : openProgram_(makeBox(content.openProgram, "chkOpenProgram", parent)),
      openReadme_(makeBox(content.openReadme, "chkReadme", parent)),
      restartText_(new QLabel(content.restartText, parent)),
      noRestart_(makeBox(content.noRestart, "chkRestartNo", parent)) {
    restartText_->setObjectName(QStringLiteral("lblRestartTitle"));
    restartText_->setWordWrap(true);
    restartText_->setTextFormat(Qt::PlainText);
    // An empty restart text hides the label.
    restartText_->setVisible(!content.restartText.isEmpty());
}

void FinishBoxes::addTo(QVBoxLayout* layout) const {
    for (QWidget* widget :
         std::initializer_list<QWidget*>{openProgram_, openReadme_, restartText_, noRestart_}) {
        // isHidden reflects an explicit setVisible(false) even before the parent is shown.
        // isVisible would be false for every widget at this point.
        if (!widget->isHidden())
            layout->addWidget(widget);
    }
}

FinishAnswer FinishBoxes::answer() const {
    // Hidden boxes are still read, and their state is the one the content set.
    return {openProgram_->isChecked(), openReadme_->isChecked(), noRestart_->isChecked()};
}
