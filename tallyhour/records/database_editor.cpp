/*
 * Holds the database window's private Table of the current log file, filled by open and written
 * back only by close, or to another file by createCopy. Row edits change only that table and set
 * changed_. open records a digest and the main table's row count, which close hands to
 * saveCurrentFrom together with a question callback about another writer's change.
 */
#include "tallyhour/records/database_editor.h"

#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/records/record_messages.h"

#include "platform/error.h"

#include <QFileInfo>

DatabaseEditor::DatabaseEditor(ProgramCore& core) : core_(core), table_(logRecordColumns()) {}

bool DatabaseEditor::open() {
    const QString path = core_.currentFile();
    // An empty name or a path that is not a regular file leaves the table and the flag untouched.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    table_.clear();
    // Taken before the load, which a Stop cannot interrupt: both describe the same moment.
    mainRowsAtOpen_ = core_.records().rowCount();
    digestAtOpen_ = core_.database().scrambledLoad(table_, path);
    changed_ = false;
    return true;
}

void DatabaseEditor::deleteRow(int row) {
    // An out-of-range row returns before the question, so the user is never asked about a row that
    // does not exist.
    if (row < 0 || row >= table_.rowCount())
        return;
    if (!core_.prompts().question(core_.messages().line(kAreYouSure)))
        return;
    table_.removeRow(row);
    changed_ = true;
}

void DatabaseEditor::deleteAllRows() {
    if (!core_.prompts().question(core_.messages().line(kAreYouSure)))
        return;
    table_.clear();
    changed_ = true;
}

void DatabaseEditor::flipWork(int row) {
    if (row < 0 || row >= table_.rowCount())
        return;
    table_.setChecked(FieldWork, row, !table_.checked(FieldWork, row));
    changed_ = true;
}

int DatabaseEditor::appendRecord() {
    const int row = table_.addRow();
    changed_ = true;
    return row;
}

bool DatabaseEditor::createCopy(const QString& chosenName) {
    if (chosenName.isEmpty())
        return false;
    LogDatabase& database = core_.database();
    const QString target = database.fullPath(LogDatabase::withTlyExtension(chosenName));
    // A copy over the current file would bypass the close's save and the main record table.
    if (target == core_.currentFile())
        throw InOutError(QStringLiteral("\"%1\" is the log file this window edits; choose "
                                        "another name for the copy")
                             .arg(target)
                             .toStdString());
    // Declining returns false with nothing written; a target that does not exist is written
    // without asking.
    if (QFileInfo::exists(target) &&
        !core_.prompts().question(core_.messages().line(kOverwriteFile)))
        return false;
    database.scrambledSave(table_, target);
    return true;
}

bool DatabaseEditor::close() {
    if (!changed_)
        return true;
    // Answering No returns true with changed_ still set, so the window closes without saving.
    if (!core_.prompts().question(core_.messages().line(kContentChanged)))
        return true;
    const bool saved = core_.database().saveCurrentFrom(
        table_, digestAtOpen_, core_.records(), mainRowsAtOpen_,
        [this] { return core_.prompts().question(core_.messages().line(kOtherWriterChanged)); });
    // changed_ stays set when the save is declined, so a later close asks again.
    if (saved)
        changed_ = false;
    return saved;
}
