#pragma once

#include "setup/engine/install_finish.h"

class QCheckBox;
class QLabel;
class QVBoxLayout;
class QWidget;

// The finish state's check boxes and restart text, as the wizard's last screen and the classic
// InstSuccess window show them: the open-program box, the readme box, or instead of both the
// restart text with its "do not restart now" box.
class FinishBoxes {
public:
    FinishBoxes(const FinishContent& content, QWidget* parent);

    // Adds the shown ones to the layout, in order.
    void addTo(QVBoxLayout* layout) const;
    FinishAnswer answer() const;

private:
    QCheckBox* openProgram_;
    QCheckBox* openReadme_;
    QLabel* restartText_;
    QCheckBox* noRestart_;
};
