/*
 * Tests an export window that lets the user pick a format and then writes a file, copies text to
 * the clipboard, or writes a temporary file and opens it. The Fixture swaps the window's
 * file-dialog and open-file seams for lambdas that only record their calls, so exportChosen and
 * exportToFile run without any user. The expected bytes come from exportBytes and
 * exportClipboardText, fed the same source and settings the window holds. The runExport tests
 * drive the modal window from a polling timer. The last test checks how TableExportSource passes a
 * Table's headers and cells on to the exporters.
 */
#include "ui/export_window.h"

#include "platform/error.h"
#include "tests/support/file_age.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompts.h"
#include "ui/export/export_format.h"
#include "ui/export/table_export_source.h"
#include "ui/grid/table.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

Table sampleTable() {
    Table table({{QStringLiteral("Start"), ColumnKind::Text},
                 {QStringLiteral("Comment"), ColumnKind::LongText},
                 {QStringLiteral("Auto"), ColumnKind::CheckBox}});
    table.setCell(0, table.addRow(), QStringLiteral("05.03.2024 09:30"));
    const int second = table.addRow();
    table.setCell(0, second, QStringLiteral("06.03.2024 08:00"));
    table.setCell(1, second, QStringLiteral("two\r\nlines"));
    table.setChecked(2, second, true);
    return table;
}

// Fixes the title and the export date, so the window and the expected-bytes calls work from
// identical settings.
ExportSettings sampleSettings() {
    ExportSettings settings;
    settings.title = QStringLiteral("Work.dat");
    settings.exportDate = QDateTime(QDate(2024, 3, 7), QTime(12, 0), Qt::UTC);
    return settings;
}

// The files a folder holds, to see that a write left nothing beside its target.
QStringList entries(const QString& folder) {
    // Hidden is included so that a leftover hidden temporary file would also be listed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// An export window whose seams record their calls instead of opening a dialog or a program.
struct Fixture {
    Table table = sampleTable();
    TableExportSource source{table, 15};
    ExportSettings settings = sampleSettings();
    support::ScriptedPrompts prompts;
    // Declared after table, source, settings and prompts, so all of them are built before the
    // window.
    ExportWindow window{source, settings, prompts};
    QString chosenPath;
    QStringList dialogs; // "title|filter" per file dialog asked
    QStringList opened;

    // chooseFile returns chosenPath, which is empty unless a test sets it; the cancel test relies
    // on that empty result.
    Fixture() {
        window.chooseFile = [this](QWidget*, const QString& title, const QString& filter) {
            dialogs.append(title + u'|' + filter);
            return chosenPath;
        };
        window.openFile = [this](const QString& path) { opened.append(path); };
    }
};

// The & in each text marks the keyboard mnemonic. The expected list also fixes the order of the
// format names.
TEST(ExportWindow, StartsWithExcelViewOnlyAndShowsItsTexts) {
    Fixture f;
    EXPECT_EQ(f.window.format(), ExportFormat::Excel);
    EXPECT_TRUE(f.window.viewOnly());
    EXPECT_EQ(f.window.windowTitle(), QStringLiteral("Exporting..."));
    EXPECT_EQ(f.window.findChild<QLabel*>(QStringLiteral("formatsLabel"))->text(),
              QStringLiteral("E&xport formats:"));
    EXPECT_EQ(f.window.findChild<QRadioButton*>(QStringLiteral("viewOnly"))->text(),
              QStringLiteral("&View only"));
    EXPECT_EQ(f.window.findChild<QRadioButton*>(QStringLiteral("toFile"))->text(),
              QStringLiteral("Export &to file"));
    EXPECT_EQ(f.window.findChild<QPushButton*>(QStringLiteral("exportButton"))->text(),
              QStringLiteral("&Export"));
    EXPECT_EQ(f.window.findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(),
              QStringLiteral("&Cancel"));

    const auto* list = f.window.findChild<QListWidget*>(QStringLiteral("formats"));
    QStringList names;
    for (int row = 0; row < list->count(); ++row) {
        names.append(list->item(row)->text());
    }
    EXPECT_EQ(names,
              QStringList({"HTML Documents", "Excel Files", "Word Documents", "Text Files",
                           "CSV (Comma delimited)", "Text (Tab delimited)", "Rich Text Format",
                           "Data Interchange Format", "SYLK Files", "Clipboard"}));
}

// Trace of the cases: a matching extension is kept in any letter case (LOG.CSV); a name without an
// extension gains .html; a name with another extension keeps it and gains .html after it. The
// folder listing must then hold only the written file.
TEST(ExportWindow, ExportToFileWritesTheFormatsBytesUnderItsExtension) {
    struct Case {
        ExportFormat format;
        QString chosen;
        QString written;
    };
    const Case cases[] = {
        {ExportFormat::Csv, QStringLiteral("log.csv"), QStringLiteral("log.csv")},
        {ExportFormat::Csv, QStringLiteral("LOG.CSV"), QStringLiteral("LOG.CSV")},
        {ExportFormat::Html, QStringLiteral("log"), QStringLiteral("log.html")},
        {ExportFormat::Html, QStringLiteral("log.txt"), QStringLiteral("log.txt.html")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString() + " as " + exportFormatName(c.format).toStdString());
        Fixture f;
        // A fresh folder for each case, so entries shows only what this case wrote.
        const QTemporaryDir folder;
        f.window.setFormat(c.format);
        f.window.setViewOnly(false);
        f.chosenPath = folder.filePath(c.chosen);

        f.window.exportChosen();

        EXPECT_EQ(f.dialogs,
                  QStringList(QStringLiteral("Save document|") + exportFileTypeName(c.format) +
                              QStringLiteral(" (*.") + exportFileExtension(c.format) + u')'));
        EXPECT_EQ(entries(folder.path()), QStringList(c.written));
        EXPECT_EQ(support::readFileBytes(folder.filePath(c.written)),
                  exportBytes(c.format, f.source, f.settings));
        EXPECT_TRUE(f.prompts.errors.isEmpty()) << f.prompts.errors.join(u'\n').toStdString();
        EXPECT_TRUE(f.opened.isEmpty());
    }
}

// The dialog is asked once, returns the empty chosenPath, and nothing is written or opened.
TEST(ExportWindow, CancelledFileDialogWritesNothing) {
    Fixture f;
    f.window.setViewOnly(false);
    f.window.exportChosen();
    EXPECT_EQ(f.dialogs.size(), 1);
    EXPECT_TRUE(f.prompts.errors.isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
}

// exportToFile is called directly on a path that is a folder. One InOutError is shown, and the
// folder stays the only entry, so no file was left beside it.
TEST(ExportWindow, UnwritableTargetShowsTheErrorAndLeavesNoFile) {
    Fixture f;
    const QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("log.csv")));
    f.window.setFormat(ExportFormat::Csv);

    f.window.exportToFile(folder.filePath(QStringLiteral("log.csv")));

    ASSERT_EQ(f.prompts.errors.size(), 1);
    EXPECT_TRUE(f.prompts.errors[0].startsWith(QStringLiteral("InOutError: ")))
        << f.prompts.errors[0].toStdString();
    EXPECT_EQ(entries(folder.path()), QStringList(QStringLiteral("log.csv")));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("log.csv"))).isDir());
}

// The clipboard is set to "before" first, so the check shows the export replaced its text. No file
// dialog is involved.
TEST(ExportWindow, ClipboardExportCopiesTheTextAndSaysSo) {
    Fixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    f.window.setFormat(ExportFormat::Clipboard);

    f.window.exportChosen();

    EXPECT_EQ(QGuiApplication::clipboard()->text(), exportClipboardText(f.source, f.settings));
    EXPECT_EQ(f.prompts.notices, QStringList(QStringLiteral("Data was copied to clipboard!")));
    EXPECT_TRUE(f.dialogs.isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
}

// The file must lie in a folder named tallyhour-export-… directly inside the system temp folder.
// Both sides go through canonical paths, so links in the temp path do not break the comparison.
// The window leaves the folder in place, and the test removes it itself.
TEST(ExportWindow, ViewOnlyOpensAPrivateTemporaryFileThatOutlivesTheExport) {
    Fixture f;
    f.window.setFormat(ExportFormat::Rtf);

    f.window.exportChosen();

    ASSERT_EQ(f.opened.size(), 1);
    const QFileInfo file(f.opened[0]);
    EXPECT_TRUE(file.isFile());
    EXPECT_EQ(file.suffix(), exportFileExtension(ExportFormat::Rtf));
    EXPECT_TRUE(file.dir().dirName().startsWith(QStringLiteral("tallyhour-export-")));
    EXPECT_EQ(QFileInfo(file.dir().path()).canonicalPath(),
              QFileInfo(QDir::tempPath()).canonicalFilePath());
    EXPECT_EQ(support::readFileBytes(file.filePath()),
              exportBytes(ExportFormat::Rtf, f.source, f.settings));
    EXPECT_TRUE(f.dialogs.isEmpty());
    EXPECT_TRUE(f.prompts.errors.isEmpty());
    QDir(file.dir()).removeRecursively();
}

// Trace: one view folder is two days old and one is an hour old, both marked by their modification
// time. A view-only export in the default Excel format removes the older folder, keeps the recent
// one, and still opens its own file.
TEST(ExportWindow, ViewOnlyRemovesTheViewsOfEarlierDays) {
    const auto viewFolder = [](const char* name, qint64 ageSeconds) {
        const QString path = QDir::tempPath() + QStringLiteral("/tallyhour-export-") + name;
        EXPECT_TRUE(QDir().mkpath(path));
        support::writeFileBytes(path + QStringLiteral("/Export.rtf"), "{\\rtf1}");
        support::setModifiedAgo(path, ageSeconds);
        return path;
    };
    const QString stale = viewFolder("stale1", 2 * 24 * 3600);
    const QString recent = viewFolder("recent", 3600);
    Fixture f;

    f.window.exportChosen();

    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(recent + QStringLiteral("/Export.rtf")));
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(f.opened[0]));
    QDir(recent).removeRecursively();
    QDir(QFileInfo(f.opened[0]).path()).removeRecursively();
}

// The open seam throws after recording its path. The error shows with its class prefix, and the
// folder that held the file no longer exists.
TEST(ExportWindow, ViewOnlyThatCannotOpenShowsTheErrorAndRemovesTheFile) {
    Fixture f;
    QString path;
    f.window.openFile = [&path](const QString& opened) {
        path = opened;
        throw InOutError("no program opens it");
    };

    f.window.exportChosen();

    EXPECT_EQ(f.prompts.errors, QStringList(QStringLiteral("InOutError: no program opens it")));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path()));
}

// Drives the modal selection window of runExport: acts on it once it shows, then closes
// whatever is still open so that a failing test never waits for a click.
class SelectionDriver {
public:
    // The timer polls every 10 ms. act runs once, on the first visible ExportWindow. Any window
    // still visible afterwards is rejected, so runExport always returns.
    explicit SelectionDriver(std::function<void(ExportWindow&)> act) {
        QObject::connect(&timer_, &QTimer::timeout, [this, act = std::move(act)] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = dynamic_cast<ExportWindow*>(widget);
                if (window == nullptr || !window->isVisible()) {
                    continue;
                }
                if (!acted_) {
                    acted_ = true;
                    act(*window);
                }
                if (window->isVisible()) {
                    window->reject();
                }
            }
        });
        timer_.start(10);
    }

private:
    // Destroyed with the driver at the end of the test, which stops the polling.
    QTimer timer_;
    bool acted_ = false;
};

// Clipboard is chosen and then Cancel is clicked, so the clipboard keeps "before" and no notice or
// error appears.
TEST(RunExport, CancelExportsNothing) {
    const Table table = sampleTable();
    const TableExportSource source(table, 15);
    support::ScriptedPrompts prompts;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const SelectionDriver driver([](ExportWindow& window) {
        window.setFormat(ExportFormat::Clipboard);
        window.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });

    runExport(nullptr, source, sampleSettings(), prompts);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// Clicking Export runs the chosen clipboard export, which gives the same text and notice as
// ClipboardExportCopiesTheTextAndSaysSo.
TEST(RunExport, ExportButtonExportsTheChosenFormat) {
    const Table table = sampleTable();
    const TableExportSource source(table, 15);
    support::ScriptedPrompts prompts;
    const SelectionDriver driver([](ExportWindow& window) {
        window.setFormat(ExportFormat::Clipboard);
        window.findChild<QPushButton*>(QStringLiteral("exportButton"))->click();
    });

    runExport(nullptr, source, sampleSettings(), prompts);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), exportClipboardText(source, sampleSettings()));
    EXPECT_EQ(prompts.notices, QStringList(QStringLiteral("Data was copied to clipboard!")));
}

// A checkbox cell comes out as "False" or "True", and text comes out as the table holds it, inner
// CR LF included. A table without rows still reports its fields and their names.
TEST(TableExportSource, HandsOverHeadersAndCellTextsAsTheTableHoldsThem) {
    const Table table = sampleTable();
    const TableExportSource source(table, 15);
    EXPECT_EQ(source.fieldCount(), 3);
    EXPECT_EQ(source.recordCount(), 2);
    QStringList names;
    for (int field = 0; field < source.fieldCount(); ++field) {
        names.append(source.fieldName(field));
        EXPECT_EQ(source.fieldLength(field), 15);
    }
    EXPECT_EQ(names, QStringList({"Start", "Comment", "Auto"}));
    EXPECT_EQ(source.recordValues(0), QStringList({"05.03.2024 09:30", "", "False"}));
    EXPECT_EQ(source.recordValues(1), QStringList({"06.03.2024 08:00", "two\r\nlines", "True"}));

    const Table empty({{QStringLiteral("Start"), ColumnKind::Text},
                       {QStringLiteral("Auto"), ColumnKind::CheckBox}});
    const TableExportSource emptySource(empty, 15);
    EXPECT_EQ(emptySource.recordCount(), 0);
    EXPECT_EQ(emptySource.fieldCount(), 2);
    EXPECT_EQ(emptySource.fieldName(1), QStringLiteral("Auto"));
}

} // namespace
