#pragma once

#include "ui/export/export_format.h"

#include <QDialog>

#include <functional>

class ExportSource;
class Prompts;
class QListWidget;
class QRadioButton;

// The export's selection window: the list of formats and the choice between showing the result
// and writing it to a file. The export itself runs through exportChosen(), apart from the window,
// and reaches the file dialog and the desktop only through the two seams below, so that it can be
// driven without either.
class ExportWindow final : public QDialog {
public:
    ExportWindow(const ExportSource& source, ExportSettings settings, Prompts& prompts,
                 QWidget* parent = nullptr);

    ExportFormat format() const;
    void setFormat(ExportFormat format);
    bool viewOnly() const;
    void setViewOnly(bool viewOnly);

    // Exports in the chosen format: to the clipboard, to a temporary file that is then opened, or
    // to the file chooseFile names. Failures end in an error box; nothing is left half written.
    void exportChosen();
    // Writes the chosen file format to the path, its extension added when the path lacks it.
    void exportToFile(const QString& path);

    // Asks for the file to write; an empty answer cancels. Defaults to the save dialog.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> chooseFile;
    // Shows a written file in the program the desktop associates with it; throws InOutError when
    // that fails. Defaults to the desktop's URL handler.
    std::function<void(const QString& path)> openFile;

private:
    void copyToClipboard();
    void viewInTemporaryFile();
    void writeFile(const QString& path);

    const ExportSource& source_;
    ExportSettings settings_;
    Prompts& prompts_;
    QListWidget* formats_;
    QRadioButton* viewOnly_;
    QRadioButton* toFile_;
};

// Shows the selection window and, on Export, exports the source as chosen there.
void runExport(QWidget* parent, const ExportSource& source, const ExportSettings& settings,
               Prompts& prompts);
