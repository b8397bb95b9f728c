/*
 * Builds the classic install window and keeps it in step with the InstallForm it shares with
 * InstallDialog. User edits go straight into the form's choices. refresh then copies the form's
 * folder back into the text box and updates the shortcut boxes, or closes the window with Accepted
 * once the form has ended. Install runs the optional disclaimer, then the form's install, then the
 * success window, whose answer finishes or cancels the form. Progress reaches the window from
 * outside through showProgress.
 */
#include "setup/windows/classic_window.h"

#include "setup/engine/install_form.h"
#include "setup/engine/install_session.h"
#include "setup/engine/program_folder.h"
#include "setup/windows/disclaimer_window.h"
#include "setup/windows/success_window.h"

#include <QCheckBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

ClassicWindow::ClassicWindow(InstallForm& form, QWidget* parent)
    : InstallDialog(form, parent), folder_(new QLineEdit(this)),
      progressBar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("Install"));
    const InstallFormTexts& texts = form.texts();
    setWindowTitle(texts.classicCaption);

    auto* title = new QLabel(texts.classicCaption, this);
    title->setObjectName(QStringLiteral("lblProgramTitle"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    auto* instructions = new QLabel(texts.classicInstruction, this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));
    instructions->setWordWrap(true);

    // Dir1: the folder tree, folders only.
    auto* folders = new QFileSystemModel(this);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders->setRootPath(QStringLiteral("/"));
    auto* tree = new QTreeView(this);
    tree->setObjectName(QStringLiteral("Dir1"));
    tree->setModel(folders);
    // Only the name column stays, so the tree shows folder names alone.
    for (int column = 1; column < folders->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    // The model reads folders in the background: the tree follows each level on the way down.
    const QString shown = deepestExistingFolder(form.choices().folder);
    const auto reveal = [tree, folders, shown] {
        const QModelIndex current = folders->index(shown);
        tree->setCurrentIndex(current);
        tree->scrollTo(current);
    };
    reveal();
    // The first reveal runs before any folder is loaded, so each finished level on the path
    // retries it. For example, with shown "/opt/app/x", the loads of "/", "/opt" and "/opt/app"
    // each call reveal again until the index resolves.
    connect(folders, &QFileSystemModel::directoryLoaded, tree,
            [shown, reveal](const QString& loaded) {
                if (shown.startsWith(loaded))
                    reveal();
            });
    // A click writes the folder into the form, and refresh then shows it in the text box.
    connect(tree, &QTreeView::clicked, this, [this, folders](const QModelIndex& index) {
        form_.choices().folder = folders->filePath(index);
        refresh();
    });

    auto* selected = new QLabel(texts.selectedFolder, this);
    folder_->setObjectName(QStringLiteral("Text1"));
    // textEdited fires only for typing, not for the setText in refresh, so refresh does not feed
    // back into the form.
    connect(folder_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.choices().folder = text; });
    shortcuts_.emplace(form, this);

    auto* restore = new QPushButton(texts.restoreDefaults, this);
    restore->setObjectName(QStringLiteral("cmdRestoreDefaults"));
    connect(restore, &QPushButton::clicked, this, [this] {
        form_.restoreDefaults();
        refresh();
    });
    auto* install = new QPushButton(texts.installNow, this);
    install->setObjectName(QStringLiteral("Command1"));
    install->setDefault(true);
    connect(install, &QPushButton::clicked, this, &ClassicWindow::install);
    auto* cancel = new QPushButton(texts.cancel, this);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(cancel, &QPushButton::clicked, this, &ClassicWindow::reject);

    auto* boxes = new QVBoxLayout;
    for (QCheckBox* check : shortcuts_->boxes())
        boxes->addWidget(check);
    boxes->addStretch();
    boxes->addWidget(restore);
    auto* middle = new QHBoxLayout;
    middle->addWidget(tree, 1);
    middle->addLayout(boxes);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setTextVisible(false);
    progressBar_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progressBar_, 1);
    buttons->addStretch();
    buttons->addWidget(install);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(instructions);
    layout->addLayout(middle, 1);
    layout->addWidget(selected);
    layout->addWidget(folder_);
    layout->addLayout(buttons);
    setFixedSize(620, 460);
    refresh();
}

void ClassicWindow::install() {
    // Without a licence the install starts at once. A declined licence goes through reject, which
    // cancels through the form.
    if (form_.hasLicence()) {
        DisclaimerWindow disclaimer(form_, this);
        if (disclaimer.exec() != QDialog::Accepted) {
            reject();
            return;
        }
    }
    form_.install();
    // If the form did not finish, the window stays open, and refresh shows the form's state again
    // or closes the window if the form has ended.
    if (form_.finished()) {
        // The install window is hidden so that only the success window is on screen.
        hide();
        SuccessWindow success(form_.finishContent(), this);
        if (success.exec() == QDialog::Accepted)
            form_.finish(success.answer());
        else
            form_.cancel();
    }
    refresh();
}

void ClassicWindow::showProgress(const InstallProgress& progress) {
    progressBar_->setVisible(progress.bar);
    // The maximum is at least 1: a total of zero would give a 0..0 range, which QProgressBar draws
    // as a busy indicator.
    progressBar_->setRange(0, std::max(progress.total, 1));
    progressBar_->setValue(progress.done);
}

void ClassicWindow::refresh() {
    if (form_.ended()) {
        done(QDialog::Accepted);
        return;
    }
    folder_->setText(form_.choices().folder);
    shortcuts_->refresh();
}
