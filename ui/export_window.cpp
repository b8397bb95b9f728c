/*
 * A modal dialog in which the user picks an export format and chooses between viewing and saving,
 * then runs the chosen export. runExport shows the dialog and calls exportChosen only when it is
 * accepted. exportChosen stamps the export date, then takes one of three paths: clipboard text, a
 * file opened from a fresh private temporary folder, or a file the user names. Both file paths go
 * through writeFile, which builds the bytes with exportBytes under a progress window and writes
 * them atomically. Errors on the file paths are shown in an error box.
 */
#include "ui/export_window.h"

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/temp_folder.h"
#include "ui/error_text.h"
#include "ui/prompts.h"
#include "ui/resource_strings.h"

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace {

// Each list item stores its format as an int under Qt::UserRole, so format() does not depend on
// this order matching the enum's.
constexpr std::array listedFormats = {
    ExportFormat::Html, ExportFormat::Excel,    ExportFormat::Word, ExportFormat::Text,
    ExportFormat::Csv,  ExportFormat::Tsv,      ExportFormat::Rtf,  ExportFormat::Dif,
    ExportFormat::Sylk, ExportFormat::Clipboard};

QString listedName(ExportFormat format) {
    return format == ExportFormat::Clipboard ? resourceText(resource::ExportClipboard)
                                             : exportFileTypeName(format);
}

// Shown while an export writes. The work runs on the GUI thread, so the window is painted once
// at once instead of waiting for an event loop that would also let the user act meanwhile.
class ProgressWindow {
public:
    explicit ProgressWindow(QWidget* parent) : window_(parent) {
        window_.setWindowTitle(resourceText(resource::ExportProgress));
        window_.setFixedSize(300, 80);
        auto* layout = new QVBoxLayout(&window_);
        auto* label = new QLabel(resourceText(resource::ExportProgress), &window_);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        window_.show();
        window_.repaint();
    }

private:
    // The dialog lives exactly as long as the ProgressWindow object. Scoping that object around
    // the work closes the dialog when the work ends or throws.
    QDialog window_;
};

} // namespace

ExportWindow::ExportWindow(const ExportSource& source, ExportSettings settings, Prompts& prompts,
                           QWidget* parent)
    : QDialog(parent), source_(source), settings_(std::move(settings)), prompts_(prompts),
      formats_(new QListWidget(this)),
      viewOnly_(new QRadioButton(resourceText(resource::ExportViewOnly), this)),
      toFile_(new QRadioButton(resourceText(resource::ExportToFile), this)) {
    setWindowTitle(resourceText(resource::ExportCaption));

    auto* formatsLabel = new QLabel(resourceText(resource::ExportFormats), this);
    formatsLabel->setObjectName(QStringLiteral("formatsLabel"));
    formatsLabel->setBuddy(formats_);
    formats_->setObjectName(QStringLiteral("formats"));
    for (const ExportFormat format : listedFormats) {
        auto* item = new QListWidgetItem(listedName(format), formats_);
        item->setData(Qt::UserRole, static_cast<int>(format));
    }
    viewOnly_->setObjectName(QStringLiteral("viewOnly"));
    toFile_->setObjectName(QStringLiteral("toFile"));
    // The clipboard has no file to show or to name.
    connect(formats_, &QListWidget::currentRowChanged, this, [this] {
        const bool hasFile = format() != ExportFormat::Clipboard;
        viewOnly_->setEnabled(hasFile);
        toFile_->setEnabled(hasFile);
    });

    auto* exportButton = new QPushButton(resourceText(resource::ExportButton), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setDefault(true);
    auto* cancelButton = new QPushButton(resourceText(resource::ExportCancel), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(exportButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formatsLabel);
    layout->addWidget(formats_);
    layout->addWidget(viewOnly_);
    layout->addWidget(toFile_);
    layout->addLayout(buttons);

    // The dialog starts with Excel selected and viewing chosen.
    setFormat(ExportFormat::Excel);
    setViewOnly(true);

    // These defaults are assigned last; the export paths reach the file dialog and the opener only
    // through these two members.
    chooseFile = [](QWidget* parentWidget, const QString& title, const QString& filter) {
        return QFileDialog::getSaveFileName(parentWidget, title, QString(), filter);
    };
    openFile = [](const QString& path) {
        // A false result becomes an InOutError. viewInTemporaryFile catches it before autoremove
        // is switched off, so the folder is deleted.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            throw InOutError("no program opens " + path.toStdString());
        }
    };
}

ExportFormat ExportWindow::format() const {
    const QListWidgetItem* item = formats_->currentItem();
    // With no current item, Excel is reported.
    return item ? static_cast<ExportFormat>(item->data(Qt::UserRole).toInt()) : ExportFormat::Excel;
}

void ExportWindow::setFormat(ExportFormat format) {
    for (int row = 0; row < formats_->count(); ++row) {
        // A format that is not listed leaves the current row unchanged.
        if (formats_->item(row)->data(Qt::UserRole).toInt() == static_cast<int>(format)) {
            formats_->setCurrentRow(row);
        }
    }
}

bool ExportWindow::viewOnly() const {
    return viewOnly_->isChecked();
}

void ExportWindow::setViewOnly(bool viewOnly) {
    (viewOnly ? viewOnly_ : toFile_)->setChecked(true);
}

void ExportWindow::exportChosen() {
    // A date already present in the settings is kept, so only an unset date takes the current
    // moment.
    if (!settings_.exportDate.isValid()) {
        settings_.exportDate = QDateTime::currentDateTime();
    }
    if (format() == ExportFormat::Clipboard) {
        copyToClipboard();
    } else if (viewOnly()) {
        viewInTemporaryFile();
    } else {
        // Example: "Excel Files (*.xlsx)".
        const QString filter = exportFileTypeName(format()) + QStringLiteral(" (*.") +
                               exportFileExtension(format()) + u')';
        const QString path = chooseFile(this, resourceText(resource::ExportSaveTitle), filter);
        // An empty path means the file dialog was cancelled.
        if (!path.isEmpty()) {
            exportToFile(path);
        }
    }
}

void ExportWindow::exportToFile(const QString& path) {
    const QString extension = exportFileExtension(format());
    // The extension is appended when missing, ignoring case: "report" becomes "report.xlsx" and
    // "report.XLSX" is kept, but "report.txt" becomes "report.txt.xlsx".
    const bool hasExtension = QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
    try {
        writeFile(hasExtension ? path : path + u'.' + extension);
    } catch (const std::exception& error) {
        prompts_.errorBox(errorBoxText(error));
    }
}

void ExportWindow::copyToClipboard() {
    {
        // The braces close the progress window before the notice appears.
        const ProgressWindow progress(this);
        QGuiApplication::clipboard()->setText(exportClipboardText(source_, settings_));
    }
    prompts_.notice(resourceText(resource::ExportCopied));
}

// The file must outlive this call, since the program that shows it reads it later; each export
// takes its own private folder so that no other user reads or replaces it meanwhile. This user's
// views that nothing touched for a day are removed at the next view, so that the temporary folder
// does not fill up.
void ExportWindow::viewInTemporaryFile() {
    try {
        const QString temporary = temporaryFolder(QProcessEnvironment::systemEnvironment());
        const QString prefix = QStringLiteral("tallyhour-export-");
        // QTemporaryDir replaces the trailing XXXXXX with random characters, so each export gets a
        // new folder.
        QTemporaryDir folder(temporary + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
        if (!folder.isValid()) {
            throw InOutError("cannot create a temporary folder: " +
                             folder.errorString().toStdString());
        }
        removeStaleFolders(temporary, prefix, folder.path());
        const QString path =
            folder.filePath(QStringLiteral("Export.") + exportFileExtension(format()));
        writeFile(path);
        openFile(path);
        // Autoremove is switched off only after opening succeeded. If writing or opening throws,
        // the folder and its file are removed as the stack unwinds.
        folder.setAutoRemove(false);
    } catch (const std::exception& error) {
        prompts_.errorBox(errorBoxText(error));
    }
}

void ExportWindow::writeFile(const QString& path) {
    const ProgressWindow progress(this);
    // The progress window stays up while the bytes are built and while they are written, and
    // closes even when either step throws.
    writeFileAtomically(path, exportBytes(format(), source_, settings_));
}

void runExport(QWidget* parent, const ExportSource& source, const ExportSettings& settings,
               Prompts& prompts) {
    // The constructor takes the settings by value, so stamping the export date changes the
    // window's copy and never the caller's settings.
    ExportWindow window(source, settings, prompts, parent);
    if (window.exec() == QDialog::Accepted) {
        window.exportChosen();
    }
}
