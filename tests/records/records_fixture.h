#pragma once

#include "platform/atomic_file.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/program_core.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompts.h"
#include "ui/grid/grid_text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace records_test {

// A rename that fails: the atomic replace of the log file stops before the target changes.
class FailingRename final : public AtomicWriteSteps {
public:
    int rename(const QByteArray&, const QByteArray&) override {
        errno = EIO;
        return -1;
    }
};

// A program core on a private folder with a plain log "work.tly" of three records as the
// current log database file, a clock standing at 2026-03-02 08:00 and scripted prompts.
class RecordsFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Table log(logRecordColumns());
        for (const char* start :
             {"2026-02-26 08:00:00", "2026-02-27 08:00:00", "2026-02-28 08:00:00"}) {
            const int r = log.addRow();
            log.setCell(FieldStart, r, QString::fromLatin1(start));
            log.setCell(
                FieldEnd, r,
                QString::fromLatin1(start).replace(QStringLiteral("08:"), QStringLiteral("16:")));
            log.setCell(FieldTotalTime, r, QStringLiteral("08:00:00"));
            log.setCell(FieldPauses, r, QStringLiteral("0"));
            log.setCell(FieldUsername, r, QStringLiteral("alice"));
            log.setChecked(FieldWork, r, true);
            log.setChecked(FieldAuto, r, true);
            log.setCell(FieldProject, r, QStringLiteral("apollo"));
            log.setCell(FieldWorkTime, r, QStringLiteral("OK"));
        }
        writeFile(logPath(), gridText(log));
        core_ = std::make_unique<ProgramCore>(ProgramEnvironment{
            .clock = clock_,
            .prompts = prompts_,
            .programFolder = folder(),
            .dataFolder = folder(),
            .format = RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")),
            .executablePath = folder() + QStringLiteral("tallyhour"),
            .userName = [] { return QStringLiteral("alice"); },
            .isAdministrator = [] { return false; }});
        core_->settings().setDbCrypt(logPath(), false);
        core_->database().openFile(core_->records(), logPath());
    }

    QString folder() const { return dir_.path() + u'/'; }
    QString logPath() const { return folder() + QStringLiteral("work.tly"); }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        support::writeFileBytes(path, bytes);
    }
    static QByteArray readFile(const QString& path) { return support::readFileBytes(path); }
    // The rows of a log file as the program reads it now, apart from every table.
    Table rowsOf(const QString& path) {
        Table rows(logRecordColumns());
        core_->database().scrambledLoad(rows, path);
        return rows;
    }
    static std::vector<std::string> startsOf(const Table& table) {
        std::vector<std::string> starts;
        for (int r = 0; r < table.rowCount(); ++r)
            starts.push_back(table.cell(FieldStart, r).toStdString());
        return starts;
    }
    // Every cell of a row, for comparing rows whole.
    static std::vector<std::string> rowOf(const Table& table, int row) {
        std::vector<std::string> cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells.push_back(table.cell(c, row).toStdString());
        return cells;
    }

    QTemporaryDir dir_;
    support::FakeClock clock_;
    support::ScriptedPrompts prompts_;
    std::unique_ptr<ProgramCore> core_;
};

} // namespace records_test
