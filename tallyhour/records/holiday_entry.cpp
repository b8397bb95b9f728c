#include "tallyhour/records/holiday_entry.h"

#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/database_editor.h"
#include "tallyhour/records/record_messages.h"

#include <QFileInfo>

namespace {
const QString kAddMissingWorkDays = QStringLiteral("AddMissingWorkDays");
const QString kCheckMissingWorkDays = QStringLiteral("CheckMissingWorkDays");

// The grid text keeps a line break only as CR LF (it drops a lone LF), while a memo ends its
// lines in LF: every line break becomes CR LF so that none is lost in the file.
QString withCrLfBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}
} // namespace

HolidayEntry::HolidayEntry(ProgramCore& core) : core_(core) {}

QDate HolidayEntry::takeDateToShow() {
    Settings& settings = core_.settings();
    const QDate date = settings.date(kAddMissingWorkDays, core_.clock().now().date());
    settings.remove(kAddMissingWorkDays);
    return date;
}

bool HolidayEntry::checkMissingDays() const {
    return core_.settings().boolean(kCheckMissingWorkDays, false);
}

void HolidayEntry::setCheckMissingDays(bool on) {
    core_.settings().setBoolean(kCheckMissingWorkDays, on);
}

bool HolidayEntry::currentFileMissing() {
    if (QFileInfo(core_.currentFile()).isFile())
        return false;
    core_.prompts().notice(core_.messages().line(kFileNotFound));
    return true;
}

void HolidayEntry::writeRecord(Table& table, int row, QDate date, HolidayKind kind,
                               const QString& comment) const {
    // Noon, so that a report period ending on that day includes it.
    const QString noon = core_.environment().format.dateTimeText(QDateTime(date, QTime(12, 0)));
    const QString zero = QStringLiteral("00:00:00");
    table.setCell(FieldStart, row, noon);
    table.setCell(FieldEnd, row, noon);
    table.setCell(FieldTotalTime, row, zero);
    table.setCell(FieldPauses, row, QStringLiteral("0"));
    table.setCell(FieldUsername, row, core_.environment().userName());
    table.setCell(FieldComment, row, withCrLfBreaks(comment));
    table.setChecked(FieldWork, row, true);
    table.setChecked(FieldModified, row, false);
    table.setChecked(FieldAuto, row, true);
    table.setCell(FieldDays, row, QStringLiteral("0"));
    table.setCell(FieldBreak, row, zero);
    table.setCell(FieldProject, row, QString());
    table.setCell(FieldWorkTime, row, QStringLiteral("n/a"));
    table.setChecked(FieldHoliday, row, kind == HolidayKind::Holiday);
    table.setChecked(FieldVacation, row, kind == HolidayKind::Vacation);
}

HolidayEntry::Outcome HolidayEntry::addForMissingDay(QDate date, HolidayKind kind,
                                                     const QString& comment) {
    if (currentFileMissing())
        return Outcome::FileNotFound;
    Table& records = core_.records();
    const int row = records.addRow();
    writeRecord(records, row, date, kind, comment);
    try {
        core_.database().saveCurrent(records);
    } catch (...) {
        // The dialog stays open to retry or cancel: a record that the file lacks must not stay
        // in the main table, where the next save would store it unasked. saveCurrent leaves
        // the table as it was, so the row is still the last one.
        records.removeRow(row);
        throw;
    }
    return Outcome::Written;
}

HolidayEntry::Outcome HolidayEntry::addToDatabase(DatabaseEditor& editor, QDate date,
                                                  HolidayKind kind, const QString& comment) {
    if (currentFileMissing())
        return Outcome::FileNotFound;
    // The main table's save first: when it fails the dialog stays open, and a second OK must
    // not leave a second row behind.
    core_.database().saveCurrent(core_.records());
    const int row = editor.appendRecord();
    writeRecord(editor.table(), row, date, kind, comment);
    return Outcome::Written;
}
