/*
 * Writes a Table as comma separated UTF-16LE text with a byte-order mark and CR LF row ends, and
 * reads such files back. Writing sizes a byte buffer from the cell lengths, then puts each field,
 * quoting it when it holds a comma or quote, turning CR into '|' and dropping LF. Reading chooses
 * the decoding from the mark (UTF-16 in either byte order, otherwise Latin-1) and passes the
 * characters to GridParser. GridParser counts quotes to tell separators inside a field from those
 * between fields, and adds the rows to the table one at a time.
 */
#include "grid_text_file.h"

#include "atomic_file.h"
#include "work_file.h"

#include <QFile>
#include <QSysInfo>
#include <QtEndian>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Decides at compile time whether runs of characters can be copied to the buffer byte for byte.
constexpr bool kLittleEndianHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

// Fills a byte array with UTF-16LE code units; the caller reserves room before each field.
class Utf16Writer {
public:
    explicit Utf16Writer(qsizetype expectedUnits) : bytes_(2 * expectedUnits, Qt::Uninitialized) {}

    // Grows the buffer to what is needed, and by at least half its size. With 100 bytes, 98 used
    // and a reserve of 2 units, needed is 102 and the buffer grows to max(102, 150) = 150 bytes.
    void reserve(qsizetype units) {
        const qsizetype needed = used_ + 2 * units;
        if (needed > bytes_.size())
            bytes_.resize(std::max(needed, bytes_.size() + bytes_.size() / 2));
    }
    // put never checks for room; the caller's reserve must cover every unit put after it.
    void put(char16_t unit) {
        const char16_t le = qToLittleEndian(unit);
        std::memcpy(bytes_.data() + used_, &le, 2);
        used_ += 2;
    }
    void put(QStringView run) {
        if constexpr (kLittleEndianHost) {
            // On a little-endian host the string's memory is already UTF-16LE, so a single copy
            // does the whole run.
            std::memcpy(bytes_.data() + used_, run.utf16(), static_cast<size_t>(run.size()) * 2);
            used_ += 2 * run.size();
        } else {
            for (QChar ch : run)
                put(ch.unicode());
        }
    }
    QByteArray take() {
        // The buffer may be larger than what was written, after the estimate or the growth by
        // half, so only the written bytes are returned.
        bytes_.truncate(used_);
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// Only a comma or quote makes the field quoted; line breaks alone do not. "a\r\nb" is written
// unquoted as "a|b", and say "hi" becomes "say ""hi""" inside enclosing quotes.
void putField(Utf16Writer& out, QStringView text) {
    bool quoted = false;
    bool lineBreak = false;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        quoted |= u == u',' || u == u'"';
        lineBreak |= u == u'\r' || u == u'\n';
    }
    // The worst case is every character a quote (each written twice), two enclosing quotes and the
    // comma that may follow.
    out.reserve(2 * text.size() + 3); // every quote doubled, enclosing quotes, separator
    if (!quoted && !lineBreak) {
        out.put(text);
        return;
    }
    if (quoted)
        out.put(u'"');
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'"':
            out.put(u'"');
            out.put(u'"');
            break;
        case u'\r':
            out.put(u'|');
            break;
        case u'\n':
            break;
        default:
            out.put(ch.unicode());
        }
    }
    if (quoted)
        out.put(u'"');
}

// The file's characters; the byte-order mark decides how its bytes become characters.
QString readGridCharacters(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwInOutError("Cannot open", file);
    const auto fail = [&file] { throwInOutError("Cannot read", file); };
    char mark[2] = {};
    const qint64 markRead = file.read(mark, 2);
    if (markRead < 0)
        fail();
    // Bytes FF FE mark little-endian UTF-16 and FE FF big-endian; a file shorter than two bytes
    // has no mark.
    const bool little = markRead == 2 && mark[0] == '\xFF' && mark[1] == '\xFE';
    const bool big = markRead == 2 && mark[0] == '\xFE' && mark[1] == '\xFF';
    // Without a mark the whole file is Latin-1, including the bytes already taken as a possible
    // mark; markRead may be 0 or 1 for a tiny file.
    if (!little && !big) {
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            fail();
        bytes.prepend(mark, markRead);
        return QString::fromLatin1(bytes);
    }
    // Read straight into the string's storage; a dangling odd byte at the end is dropped.
    const qint64 units = (file.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    if (file.read(reinterpret_cast<char*>(text.data()), units * 2) != units * 2)
        fail();
    // Swaps each unit when the file's byte order differs from the host's.
    if (little != kLittleEndianHost) {
        for (QChar& ch : text)
            ch = QChar(qbswap(ch.unicode()));
    }
    return text;
}

// Reads rows into the table, field by field, following the quote-count rules of the format.
class GridParser {
public:
    explicit GridParser(Table& table) : table_(table) {
        cells_.reserve(1024);
        ends_.reserve(static_cast<size_t>(table.columnCount()));
        views_.reserve(static_cast<size_t>(table.columnCount()));
    }

    void parse(QStringView text) {
        const char16_t* p = text.utf16();
        const char16_t* const end = p + text.size();
        // Runs of ordinary characters are appended in one call; the loop stops only at the five
        // characters that have meaning in the format.
        while (p != end) {
            const char16_t* run = p;
            while (p != end && !isSpecial(*p))
                ++p;
            if (p != run)
                cells_.append(run, p);
            if (p == end)
                break;
            switch (*p++) {
            case u',':
                // quotes_ counts the quotes met so far in the current cell; while that count is
                // odd a quoted part is open, and a comma there is text.
                if (quotes_ % 2 == 0)
                    endCell();
                else
                    cells_.push_back(u',');
                break;
            case u'|':
                // '|' always becomes CR LF, which undoes the writer's mapping of CR.
                cells_.append(u"\r\n", 2);
                break;
            case u'"':
                ++quotes_;
                // A quote is kept as text only when it makes the count odd and the cell already
                // has text, or when it is the third quote. For "a""b" the first quote opens, the
                // third is kept because "a" is there, and the cell reads a"b. For """" only the
                // third quote is kept, giving a lone ".
                if (quotes_ % 2 == 1 && (cellLength() > 0 || quotes_ == 3))
                    cells_.push_back(u'"');
                break;
            // CR is skipped, so only LF ends the cell and the row, even inside quotes.
            case u'\r':
                break;
            default: // LF
                endCell();
                endRow();
            }
        }
        // Text that ends without LF still gives its last cell and row; an empty final line adds no
        // row.
        if (cellLength() > 0)
            endCell();
        if (rowOpen_)
            endRow();
    }

private:
    static bool isSpecial(char16_t u) {
        // Any unit above '|' fails the first test and needs no further comparisons.
        return u <= u'|' && (u == u',' || u == u'|' || u == u'"' || u == u'\r' || u == u'\n');
    }
    // The cell being built starts at the end of the last finished cell in cells_.
    size_t cellLength() const { return cells_.size() - (ends_.empty() ? 0 : ends_.back()); }

    void endCell() {
        quotes_ = 0;
        rowOpen_ = true;
        // A row already holds columnCount cells, so this cell has no column. The row so far is
        // added first, and the error names the column count and the index of that row.
        if (ends_.size() == static_cast<size_t>(table_.columnCount())) {
            endRow();
            throw GridError(QStringLiteral("Cell out of bounds (%1, %2)")
                                .arg(table_.columnCount())
                                .arg(table_.rowCount() - 1)
                                .toStdString());
        }
        ends_.push_back(cells_.size());
    }

    void endRow() {
        views_.clear();
        size_t start = 0;
        for (size_t cellEnd : ends_) {
            // The views point into cells_, which is cleared right after addRow returns.
            views_.emplace_back(cells_.data() + start, static_cast<qsizetype>(cellEnd - start));
            start = cellEnd;
        }
        table_.addRow(views_);
        cells_.clear(); // keeps its capacity for the next row
        ends_.clear();
        rowOpen_ = false;
    }

    Table& table_;
    std::u16string cells_; // the cells of the current row, concatenated
    std::vector<size_t> ends_;
    std::vector<QStringView> views_;
    int quotes_ = 0;
    bool rowOpen_ = false;
};

} // namespace

QByteArray gridText(const Table& table) {
    // Counts one unit for the mark and, for each cell, its length plus one, then one more per row.
    // For unquoted text this equals the exact size: columns minus one commas plus the two units of
    // CR LF.
    qsizetype expected = 1; // the mark
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            expected += table.cellView(c, r).size() + 1;
        expected += 1;
    }
    Utf16Writer out(expected);
    // Written as little-endian, the mark becomes the bytes FF FE that readGridCharacters looks
    // for.
    out.put(u'\xFEFF');
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            putField(out, table.cellView(c, r));
            if (c + 1 < table.columnCount())
                out.put(u',');
        }
        // The reserve made by putField covers the field and its comma, not the row end, so CR LF
        // gets its own reserve.
        out.reserve(2);
        out.put(u'\r');
        out.put(u'\n');
    }
    return out.take();
}

void saveGridText(const Table& table, const QString& path) {
    // Writes the whole text in one atomic write to the path.
    writeFileAtomically(path, gridText(table));
}

void loadGridText(Table& table, const QString& path) {
    const QString text = readGridCharacters(path);
    // Cleared only after the file has been read whole, so a failed read leaves the table as it
    // was; a parse error leaves the rows read before it.
    table.clear();
    GridParser(table).parse(text);
}
