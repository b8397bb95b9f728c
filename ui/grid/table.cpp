/*
 * Implements Table. Each row is one heap block holding 32-bit cumulative end offsets followed by
 * the concatenated UTF-16 cell texts, and cellView slices a cell out between consecutive offsets.
 * Every change, whether adding a row or setting one cell, first fills the scratch vector cells_
 * with a view for each column and then builds a new Row from it; a row is never edited in place.
 * Check-box texts are normalised to the "True" or "False" literals on the way in. textUnits_ is
 * kept equal to the summed text length of all rows, for sizing a save.
 */
#include "ui/grid/table.h"

#include <cstring>
#include <utility>

namespace {

// Check-box texts are compared by hand: this runs for several cells of every row of a log.
bool readsTrue(QStringView text) {
    // A single character counts as true only when it is "1"; "0" and anything else read as false.
    if (text.size() == 1)
        return text[0] == u'1';
    // OR-ing 0x20 sets the only bit that differs between an ASCII capital and its small letter, so
    // each position accepts exactly its upper- or lower-case letter; "TRUE" and "tRuE" both read
    // true.
    return text.size() == 4 && (text[0].unicode() | 0x20) == u't' &&
           (text[1].unicode() | 0x20) == u'r' && (text[2].unicode() | 0x20) == u'u' &&
           (text[3].unicode() | 0x20) == u'e';
}

// Views of literals that live as long as the program, so storedText and defaultText can return
// them without the caller keeping any storage.
const QStringView kTrue = u"True";
const QStringView kFalse = u"False";

} // namespace

Table::Row::Row(std::span<const QStringView> cells) {
    size_t units = 0;
    for (QStringView cell : cells)
        units += static_cast<size_t>(cell.size());
    // Four bytes per cell offset, then two per UTF-16 unit: the cells "ab", "", "c" take 12 + 6 =
    // 18 bytes.
    const size_t offsets = 4 * cells.size();
    bytes_ = offsets + 2 * units;
    block_ = std::make_unique_for_overwrite<std::byte[]>(bytes_);
    // end accumulates across cells: for "ab", "", "c" the stored offsets are 2, 2, 3, and cellView
    // reads cell c from ends[c-1] up to ends[c].
    std::uint32_t end = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (!cells[c].isEmpty()) // an empty view may hold no pointer at all
            std::memcpy(block_.get() + offsets + 2 * end, cells[c].utf16(),
                        2 * static_cast<size_t>(cells[c].size()));
        end += static_cast<std::uint32_t>(cells[c].size());
        std::memcpy(block_.get() + 4 * c, &end, 4);
    }
}

// The block is copied byte for byte, because its offsets are relative to the block and stay
// correct in the copy.
Table::Row::Row(const Row& other)
    : block_(std::make_unique_for_overwrite<std::byte[]>(other.bytes_)), bytes_(other.bytes_) {
    std::memcpy(block_.get(), other.block_.get(), bytes_);
}

Table::Row& Table::Row::operator=(const Row& other) {
    // The copy is built first and then move-assigned, so the old block is released only after the
    // new one exists.
    if (this != &other)
        *this = Row(other);
    return *this;
}

Table::Table(std::vector<Column> columns) : columns_(std::move(columns)) {
    cells_.reserve(columns_.size());
}

void Table::clear() {
    rows_.clear();
    textUnits_ = 0;
}

void Table::reserve(int rows) {
    rows_.reserve(static_cast<size_t>(rows));
}

int Table::addRow() {
    return addRow({});
}

int Table::addRow(std::span<const QStringView> leadingCells) {
    Q_ASSERT(leadingCells.size() <= columns_.size());
    // cells_ is shared scratch; each call rebuilds it completely before Row copies the texts out.
    cells_.clear();
    for (int c = 0; c < columnCount(); ++c) {
        cells_.push_back(static_cast<size_t>(c) < leadingCells.size()
                             ? storedText(c, leadingCells[static_cast<size_t>(c)])
                             : defaultText(c));
    }
    // Row copies the texts, so views into the caller's storage need to stay alive only through
    // this line.
    textUnits_ += rows_.emplace_back(cells_).textUnits(columnCount());
    return rowCount() - 1;
}

void Table::removeRow(int row) {
    Q_ASSERT(row >= 0 && row < rowCount());
    // The row's length is subtracted before the erase, while the row is still there to measure.
    textUnits_ -= rows_[static_cast<size_t>(row)].textUnits(columnCount());
    rows_.erase(rows_.begin() + row);
}

QString Table::cell(int c, int row) const {
    return cellView(c, row).toString();
}

bool Table::checked(int c, int row) const {
    // A stored check-box text is exactly "True" or "False", so a plain comparison suffices; in a
    // text column only the exact text "True" counts as checked.
    return cellView(c, row) == kTrue;
}

void Table::setCell(int c, int row, const QString& text) {
    replaceCell(c, row, storedText(c, text));
}

void Table::setChecked(int c, int row, bool value) {
    replaceCell(c, row, value ? kTrue : kFalse);
}

QStringView Table::storedText(int c, QStringView text) const {
    if (columns_[static_cast<size_t>(c)].kind != ColumnKind::CheckBox)
        return text;
    return readsTrue(text) ? kTrue : kFalse;
}

QStringView Table::defaultText(int c) const {
    return columns_[static_cast<size_t>(c)].kind == ColumnKind::CheckBox ? kFalse : QStringView();
}

void Table::replaceCell(int c, int row, QStringView text) {
    cells_.clear();
    for (int i = 0; i < columnCount(); ++i)
        cells_.push_back(i == c ? text : cellView(i, row));
    Row& old = rows_[static_cast<size_t>(row)];
    // The total is adjusted before the replacement, while cellView still reads the old cell.
    textUnits_ += text.size() - cellView(c, row).size();
    old = Row(cells_); // the views point into the old row until here
}
