/*
 * Supplies and commits the Record Details dialog's texts for one log record. editTexts and
 * newEntryTexts fill RecordTexts from a main-table row or from the current time; normalize checks
 * and reformats them through the regional format; confirmEdit, confirmNew and deleteRecord write
 * to the main record table or to the database window's table. Writes to the main table copy the
 * whole table first and put it back if saveCurrent throws. A confirmed edit or new entry also
 * stores the work choice as "WorkType", which defaultWork reads next time.
 */
#include "tallyhour/records/record_details.h"

#include "platform/error.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/database_editor.h"
#include "tallyhour/records/record_messages.h"

#include <QFileInfo>

namespace {

const QString kWorkType = QStringLiteral("WorkType");

// The record's texts and marks into a row; the row's other fields stay as they are.
void writeRecord(Table& table, int row, const RecordTexts& texts, bool work, bool modified) {
    table.setCell(FieldStart, row, texts.start);
    table.setCell(FieldEnd, row, texts.end);
    table.setCell(FieldTotalTime, row, texts.totalTime);
    table.setCell(FieldPauses, row, texts.pauses);
    table.setCell(FieldUsername, row, texts.userName);
    table.setCell(FieldComment, row, texts.comment);
    // Both marks are check-box cells, stored as "True" or "False".
    table.setChecked(FieldWork, row, work);
    table.setChecked(FieldModified, row, modified);
    table.setCell(FieldDays, row, texts.days);
    table.setCell(FieldBreak, row, texts.breakTime);
}

} // namespace

RecordDetails::RecordDetails(ProgramCore& core) : core_(core) {}

RecordTexts RecordDetails::editTexts(int row) const {
    const Table& records = core_.records();
    return RecordTexts{.start = records.cell(FieldStart, row),
                       .end = records.cell(FieldEnd, row),
                       .totalTime = records.cell(FieldTotalTime, row),
                       .days = records.cell(FieldDays, row),
                       .pauses = records.cell(FieldPauses, row),
                       .breakTime = records.cell(FieldBreak, row),
                       .userName = records.cell(FieldUsername, row),
                       .comment = records.cell(FieldComment, row)};
}

RecordTexts RecordDetails::newEntryTexts() const {
    const RegionalFormat& format = core_.environment().format;
    const QString now = format.dateTimeText(core_.clock().now());
    // Start and end get the same text, so a new entry begins with zero length; total time goes
    // through timeText while the break is a fixed "00:00:00".
    return RecordTexts{.start = now,
                       .end = now,
                       .totalTime = format.timeText(QTime(0, 0)),
                       .days = QStringLiteral("0"),
                       .pauses = QStringLiteral("0"),
                       .breakTime = QStringLiteral("00:00:00"),
                       .userName = core_.environment().userName(),
                       .comment = {}};
}

bool RecordDetails::defaultWork() const {
    // A missing "WorkType" gives false.
    return core_.settings().boolean(kWorkType, false);
}

bool RecordDetails::normalize(RecordTexts& texts) const {
    const RegionalFormat& format = core_.environment().format;
    bool rewritten = false;
    const auto rewrite = [&](QString& text, const QString& newText) {
        if (newText != text) {
            text = newText;
            rewritten = true;
        }
    };
    // An empty start or end is allowed and left as it is; any other text must parse.
    for (QString* moment : {&texts.start, &texts.end}) {
        if (moment->isEmpty())
            continue;
        const auto parsed = format.parseDateTime(*moment);
        if (!parsed)
            throw ConvertError(
                QStringLiteral("'%1' is not a valid date and time").arg(*moment).toStdString());
        // Rewriting in the regional format makes equal moments read alike; rewritten is set only
        // when the text actually changes.
        rewrite(*moment, format.dateTimeText(*parsed));
    }
    if (!texts.totalTime.isEmpty()) {
        const auto parsed = format.parseTime(texts.totalTime);
        if (!parsed)
            throw ConvertError(
                QStringLiteral("'%1' is not a valid time").arg(texts.totalTime).toStdString());
        rewrite(texts.totalTime, format.timeText(*parsed));
    }
    // When a later field throws, an earlier field may already have been rewritten in texts, e.g.
    // start reformatted before end fails to parse.
    return rewritten;
}

bool RecordDetails::canAddEntry() const {
    // Unlike currentFileMissing, this is also true for a directory and shows no notice.
    return QFileInfo::exists(core_.currentFile());
}

bool RecordDetails::currentFileMissing() {
    if (QFileInfo(core_.currentFile()).isFile())
        return false;
    core_.prompts().notice(core_.messages().line(kFileNotFound));
    return true;
}

RecordDetails::Outcome RecordDetails::confirmEdit(int row, const RecordTexts& texts, bool work,
                                                  bool changed) {
    if (currentFileMissing())
        return Outcome::FileNotFound;
    Table& records = core_.records();
    // The row as it was, put back when the save fails, so that memory and file agree.
    const Table before = records;
    writeRecord(records, row, texts, work, changed);
    try {
        core_.database().saveCurrent(records);
    } catch (...) {
        // Assigning the copy back undoes the written cells before the error reaches the dialog.
        records = before;
        throw;
    }
    // Stored only after a successful save, so a failed edit leaves the default as it was.
    core_.settings().setBoolean(kWorkType, work);
    return Outcome::Written;
}

RecordDetails::Outcome RecordDetails::confirmNew(DatabaseEditor& editor, const RecordTexts& texts,
                                                 bool work, bool changed) {
    if (currentFileMissing())
        return Outcome::FileNotFound;
    // The main table's save first: when it fails the dialog stays open, and a second OK must
    // not leave a second row behind.
    core_.database().saveCurrent(core_.records());
    Table& table = editor.table();
    // appendRecord marks the window changed; the record reaches the file only when the database
    // window closes with Yes.
    const int row = editor.appendRecord();
    writeRecord(table, row, texts, work, changed);
    // A hand-entered record is marked not automatic, with work time "n/a", two fields that
    // writeRecord does not set.
    table.setChecked(FieldAuto, row, false);
    table.setCell(FieldWorkTime, row, QStringLiteral("n/a"));
    core_.settings().setBoolean(kWorkType, work);
    return Outcome::Written;
}

bool RecordDetails::deleteRecord(int row) {
    Table& records = core_.records();
    // An out-of-range row returns false before the question.
    if (row < 0 || row >= records.rowCount())
        return false;
    if (!core_.prompts().question(core_.messages().line(kAreYouSure)))
        return false;
    // The copy is taken only after Yes, so declining costs no copy.
    const Table before = records;
    records.removeRow(row);
    try {
        core_.database().saveCurrent(records);
    } catch (...) {
        records = before;
        throw;
    }
    // True only when the row is removed and the save succeeded.
    return true;
}
