// The main window's Export button hands every record of the current log to the export's
// selection window.
#include "tests/windows/window_fixture.h"

#include "tallyhour/recorder/log_record.h"
#include "ui/export_window.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

class ExportButtonTest : public WindowFixture {};

// One record with a line break in its comment is added before the Export button opens the
// selection window, whose loop the click waits on; the zero-delay timer finds it as the active
// modal widget, counts its formats, picks the clipboard and exports, which must close it.
TEST_F(ExportButtonTest, OffersEveryFormatAndCopiesTheLogToTheClipboard) {
    create();
    Table& log = core->records();
    const int row = log.addRow();
    log.setCell(FieldStart, row, QStringLiteral("2026-03-02 08:00:00"));
    log.setCell(FieldComment, row, QStringLiteral("first\r\nsecond"));

    QObject scope;
    int formats = -1;
    QTimer::singleShot(0, &scope, [&] {
        auto* window = dynamic_cast<ExportWindow*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            ADD_FAILURE() << "no selection window";
            return;
        }
        formats = window->findChild<QListWidget*>(QStringLiteral("formats"))->count();
        window->setFormat(ExportFormat::Clipboard);
        window->findChild<QPushButton*>(QStringLiteral("exportButton"))->click();
        if (window->isVisible()) {
            ADD_FAILURE() << "the selection window stayed open";
            window->reject();
        }
    });
    windows.mainfrm->findChild<QToolButton*>(QStringLiteral("exportbtn"))->click();

    // The notice confirms the copy; the clipboard text begins with the tab-separated column
    // headers and then the record's row, and only the start of each of these two lines is checked.
    EXPECT_EQ(formats, 10);
    EXPECT_EQ(prompts.notices, QStringList{"Data was copied to clipboard!"});
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Start\tEnd\tTotal Time")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2026-03-02 08:00:00\t")))
        << lines[1].toStdString();
}

} // namespace
