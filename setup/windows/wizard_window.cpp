/*
 * Builds the install wizard as a fixed-size dialog: a gradient strip on the left, and on the right
 * a stack of screens above Back, Next, Cancel and a hidden Finish button. Each user action calls
 * an InstallForm method and then refresh(), which copies the form's state into the widgets.
 * refresh() closes the dialog once the form ended, swaps in a finish screen once the install
 * finished, and otherwise picks the stacked screen from form_.screen(). The screen builders create
 * the members refresh() uses, so the constructor calls refresh() last.
 */
#include "setup/windows/wizard_window.h"

#include "setup/engine/install_form.h"
#include "setup/engine/install_session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Unlike textLabel(), this label stays visible when its text is empty.
QLabel* wrappedLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A wrapped label in bold at 1.4 times the font size; for example, 10 pt becomes 14 pt.
QLabel* titleLabel(const QString& text, const QString& name, QWidget* parent) {
    QLabel* label = wrappedLabel(text, name, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    return label;
}

} // namespace

WizardWindow::WizardWindow(InstallForm& form, QWidget* parent)
    : InstallDialog(form, parent), screens_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("frmWizard1"));
    setWindowTitle(form.texts().wizardCaption);

    // The left image: the wizard's own colours rather than a bitmap.
    auto* leftImage = new QLabel(this);
    leftImage->setObjectName(QStringLiteral("imgLeft"));
    leftImage->setFixedWidth(164);
    leftImage->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f4e8c, stop:1 #6fa3d8);"));

    // Stack order matters: refresh() shows index form_.screen() - 1, so the folder, information
    // and install screens sit at indices 0, 1 and 2.
    screens_->addWidget(makeFolderScreen());
    screens_->addWidget(makeInformationScreen());
    screens_->addWidget(makeInstallScreen());
    auto* right = new QWidget(this);
    right->setAutoFillBackground(true);
    QPalette white = right->palette();
    white.setColor(QPalette::Window, Qt::white);
    right->setPalette(white);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(20, 20, 20, 12);
    rightLayout->addWidget(screens_);

    back_ = new QPushButton(form.texts().back, this);
    back_->setObjectName(QStringLiteral("cmdGoBack2"));
    next_ = new QPushButton(form.texts().next, this);
    next_->setObjectName(QStringLiteral("cmdGoNext2"));
    next_->setDefault(true);
    cancel_ = new QPushButton(form.texts().cancel, this);
    cancel_->setObjectName(QStringLiteral("cmdGoEnd2"));
    // Back and Next go through act(), so a step onto the install screen starts the install.
    connect(back_, &QPushButton::clicked, this, [this] { act(&InstallForm::back); });
    connect(next_, &QPushButton::clicked, this, [this] { act(&InstallForm::next); });
    // Cancel takes the same path as closing the window.
    connect(cancel_, &QPushButton::clicked, this, &WizardWindow::reject);
    // Finish gets its text from the finish content when refresh() shows it.
    finish_ = new QPushButton(this);
    finish_->setObjectName(QStringLiteral("cmdFinish2"));
    finish_->hide();
    connect(finish_, &QPushButton::clicked, this, [this] {
        // finishBoxes_ is set here because finish_ is only shown after makeFinishScreen() has
        // built the boxes; refresh() then closes the window if the form ended.
        form_.finish(finishBoxes_->answer());
        refresh();
    });

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(leftImage);
    top->addWidget(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 10, 12, 10);
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addSpacing(10);
    buttons->addWidget(cancel_);
    buttons->addWidget(finish_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setFixedSize(660, 420);
    // Shows the form's starting screen and sets the buttons' state.
    refresh();
}

QWidget* WizardWindow::makeFolderScreen() {
    const InstallFormTexts& texts = form_.texts();
    auto* screen = new QWidget(this);
    // Starts with the form's folder; refresh() rewrites it after each action, so a folder picked
    // through Change shows up.
    installPath_ = wrappedLabel(form_.choices().folder, QStringLiteral("lblInstallPath"), screen);
    QFont bold = installPath_->font();
    bold.setBold(true);
    installPath_->setFont(bold);
    auto* change = new QPushButton(texts.change, screen);
    change->setObjectName(QStringLiteral("lblChange"));
    change->setFlat(true);
    change->setCursor(Qt::PointingHandCursor);
    change->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    connect(change, &QPushButton::clicked, this, [this] { act(&InstallForm::changeFolder); });

    // The boxes are parented to this screen and laid out further down through boxes().
    shortcuts_.emplace(form_, screen);

    auto* about = new QPushButton(QStringLiteral("?"), screen);
    about->setObjectName(QStringLiteral("cmdAbout"));
    about->setFixedWidth(32);
    about->setVisible(form_.aboutVisible());
    connect(about, &QPushButton::clicked, this, [this] { act(&InstallForm::showAbout); });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(installPath_, 1);
    pathRow->addWidget(change);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel(texts.welcomeTitle, QStringLiteral("lblTitle"), screen));
    layout->addSpacing(12);
    layout->addWidget(wrappedLabel(texts.instruction, QStringLiteral("lblInstructions"), screen));
    layout->addLayout(pathRow);
    layout->addSpacing(8);
    for (QCheckBox* check : shortcuts_->boxes())
        layout->addWidget(check);
    layout->addStretch();
    auto* readyRow = new QHBoxLayout;
    readyRow->addWidget(wrappedLabel(texts.ready, QStringLiteral("lblReady"), screen), 1);
    readyRow->addWidget(about, 0, Qt::AlignBottom);
    layout->addLayout(readyRow);
    return screen;
}

QWidget* WizardWindow::makeInformationScreen() {
    auto* screen = new QWidget(this);
    auto* licence = new QPlainTextEdit(form_.licence(), screen);
    licence->setObjectName(QStringLiteral("txtDisclaimer"));
    licence->setReadOnly(true);
    agree_ = new QRadioButton(form_.texts().agree, screen);
    agree_->setObjectName(QStringLiteral("optAgree"));
    disagree_ = new QRadioButton(form_.texts().disagree, screen);
    disagree_->setObjectName(QStringLiteral("optDisagree"));
    // Only agree_ is connected: checking disagree_ unchecks agree_ in the same exclusive group,
    // and that reports false to the form. Starting on disagree_ means there is no agreement until
    // the user picks agree_.
    disagree_->setChecked(true);
    connect(agree_, &QRadioButton::toggled, this, [this](bool on) {
        // refresh() re-reads canGoNext(), so Next follows the agreement.
        form_.setAgreed(on);
        refresh();
    });
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        titleLabel(form_.texts().disclaimerTitle, QStringLiteral("lblInfoTitle"), screen));
    layout->addWidget(licence, 1);
    layout->addWidget(agree_);
    layout->addWidget(disagree_);
    return screen;
}

QWidget* WizardWindow::makeInstallScreen() {
    auto* screen = new QWidget(this);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        titleLabel(form_.texts().installing, QStringLiteral("lblInstalling"), screen));
    layout->addSpacing(24);
    progressBar_ = new QProgressBar(screen);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setTextVisible(false);
    // The bar stays hidden until a progress update asks for it.
    progressBar_->hide();
    layout->addWidget(progressBar_);
    layout->addStretch();
    return screen;
}

void WizardWindow::showProgress(const InstallProgress& progress) {
    progressBar_->setVisible(progress.bar);
    // A total of 0 would give the range 0 to 0, which Qt draws as a busy indicator; clamping to 1
    // keeps a plain bar.
    progressBar_->setRange(0, std::max(progress.total, 1));
    progressBar_->setValue(progress.done);
}

QWidget* WizardWindow::makeFinishScreen() {
    const FinishContent& content = form_.finishContent();
    auto* screen = new QWidget(this);
    // A set finishBoxes_ also tells refresh() that the finish screen already exists.
    finishBoxes_.emplace(content, screen);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel(content.title, QStringLiteral("lblFinishTitle"), screen));
    layout->addSpacing(12);
    finishBoxes_->addTo(layout);
    layout->addStretch();
    return screen;
}

void WizardWindow::act(void (InstallForm::*action)()) {
    (form_.*action)();
    refresh();
    // The install screen is on show while the install runs.
    if (action != &InstallForm::install && form_.screen() == WizardScreen::Install &&
        !form_.ended())
        QTimer::singleShot(0, this, [this] { act(&InstallForm::install); });
}

void WizardWindow::refresh() {
    if (form_.ended()) {
        // Once the form ended the run, nothing else is updated and the dialog closes as accepted.
        done(QDialog::Accepted);
        return;
    }
    if (form_.finished()) {
        // The finish screen is built once: Back, Next and Cancel give way to Finish, and later
        // calls return here unchanged.
        if (!finishBoxes_) {
            // addWidget() returns the new screen's index, which becomes the current one.
            screens_->setCurrentIndex(screens_->addWidget(makeFinishScreen()));
            back_->hide();
            next_->hide();
            cancel_->hide();
            finish_->setText(form_.finishContent().ok);
            finish_->show();
            finish_->setDefault(true);
            finish_->setFocus();
        }
        return;
    }
    installPath_->setText(form_.choices().folder);
    shortcuts_->refresh();
    // Screen values start at 1, so a value of 1 selects index 0, the folder screen.
    screens_->setCurrentIndex(static_cast<int>(form_.screen()) - 1);
    back_->setVisible(form_.canGoBack());
    next_->setEnabled(form_.canGoNext());
}
