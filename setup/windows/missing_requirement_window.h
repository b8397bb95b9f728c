#pragma once

#include <QDialog>

class MissingRequirementForm;

// The missing-requirement window `frmMissingRequirement1`: the component, how its button gets
// it, the button, and "Cancel Install". Every button and closing the window go through the form
// and close the window.
class MissingRequirementWindow : public QDialog {
    Q_OBJECT
public:
    explicit MissingRequirementWindow(MissingRequirementForm& form, QWidget* parent = nullptr);

    void reject() override;

private:
    MissingRequirementForm& form_;
};
