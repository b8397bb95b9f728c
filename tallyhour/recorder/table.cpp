/*
 * Stores each row as one QString holding all its cells end to end, plus a vector of each cell's
 * end offset, so a cell is the slice between the previous end and its own. A default row built
 * once in the constructor serves as the template: empty texts and "False" in check-box cells.
 * Writes go through storedText, which maps any check-box input to exactly "True" or "False", and
 * replaceCell, which splices the row text and shifts the later offsets.
 */
#include "table.h"

#include <algorithm>
#include <utility>

namespace {

// Check-box texts are compared by hand: this runs for several cells of every row of a log.
bool readsTrue(QStringView text) {
    // A single character counts as true only when it is '1'; "0" or "x" read false.
    if (text.size() == 1)
        return text[0] == u'1';
    // OR-ing 0x20 folds ASCII capitals to lower case, so "TRUE" and "tRuE" match; any other
    // length, e.g. "yes", reads false.
    return text.size() == 4 && (text[0].unicode() | 0x20) == u't' &&
           (text[1].unicode() | 0x20) == u'r' && (text[2].unicode() | 0x20) == u'u' &&
           (text[3].unicode() | 0x20) == u'e';
}

const QStringView kTrue = u"True";
const QStringView kFalse = u"False";

} // namespace

Table::Table(std::vector<Column> columns) : columns_(std::move(columns)) {
    // Example: columns Text, CheckBox, Text give text "False" and ends 0, 5, 5.
    defaultRow_.ends.reserve(columns_.size());
    for (const Column& column : columns_) {
        if (column.kind == ColumnKind::CheckBox)
            defaultRow_.text += kFalse;
        defaultRow_.ends.push_back(static_cast<std::uint32_t>(defaultRow_.text.size()));
    }
}

void Table::clear() {
    rows_.clear();
}

void Table::reserve(int rows) {
    rows_.reserve(static_cast<size_t>(rows));
}

int Table::addRow() {
    rows_.push_back(defaultRow_);
    return rowCount() - 1;
}

int Table::addRow(std::span<const QStringView> leadingCells) {
    Q_ASSERT(leadingCells.size() <= columns_.size());
    const int given = static_cast<int>(leadingCells.size());
    // Where cell c begins in the default row.
    const auto defaultStart = [this](int c) { return c == 0 ? 0u : defaultRow_.ends[c - 1]; };

    qsizetype length = 0;
    for (int c = 0; c < given; ++c)
        length += storedText(c, leadingCells[c]).size();
    // The default cells from column given onward are copied whole, so their length is added once.
    length += defaultRow_.text.size() - defaultStart(given);

    Row row;
    // The two copies below fill exactly length characters, so no uninitialized character remains.
    row.text = QString(length, Qt::Uninitialized);
    row.ends.resize(columns_.size());
    QChar* out = row.text.data();
    std::uint32_t end = 0;
    for (int c = 0; c < given; ++c) {
        const QStringView text = storedText(c, leadingCells[c]);
        std::copy(text.begin(), text.end(), out + end);
        end += static_cast<std::uint32_t>(text.size());
        row.ends[c] = end;
    }
    const QStringView defaults = QStringView(defaultRow_.text).sliced(defaultStart(given));
    std::copy(defaults.begin(), defaults.end(), out + end);
    // Each default end is shifted by where the given texts stop; e.g. "abc" as the only text, with
    // default ends 0, 5, 5, gives ends 3, 8, 8.
    for (int c = given; c < columnCount(); ++c)
        row.ends[c] = end + defaultRow_.ends[c] - defaultStart(given);

    rows_.push_back(std::move(row));
    return rowCount() - 1;
}

void Table::removeRow(int row) {
    rows_.erase(rows_.begin() + row);
}

QString Table::cell(int c, int row) const {
    return cellView(c, row).toString();
}

QStringView Table::cellView(int c, int row) const {
    const Row& r = rows_[static_cast<size_t>(row)];
    // Column 0 starts at 0; any other column starts at the previous cell's end.
    const std::uint32_t start = c == 0 ? 0 : r.ends[c - 1];
    return QStringView(r.text).sliced(start, r.ends[c] - start);
}

bool Table::checked(int c, int row) const {
    // An exact comparison suffices because storedText keeps check-box cells at "True" or "False".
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

void Table::replaceCell(int c, int row, QStringView text) {
    Row& r = rows_[static_cast<size_t>(row)];
    const std::uint32_t start = c == 0 ? 0 : r.ends[c - 1];
    const std::uint32_t oldLength = r.ends[c] - start;
    r.text.replace(start, oldLength, text.data(), text.size());
    const auto delta =
        static_cast<std::uint32_t>(text.size()) - oldLength; // modulo 2^32: also shrinks
    // Shifting from column c on moves this cell's end and every later one; earlier ends stay.
    for (size_t i = static_cast<size_t>(c); i < r.ends.size(); ++i)
        r.ends[i] += delta;
}
