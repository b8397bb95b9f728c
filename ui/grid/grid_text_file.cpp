#include "ui/grid/grid_text_file.h"

#include "platform/atomic_file.h"
#include "platform/whole_file.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr bool kLittleEndianHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

// Fills a byte array with UTF-16LE code units; the caller reserves room before each field.
class Utf16Writer {
public:
    explicit Utf16Writer(qsizetype expectedUnits)
        : bytes_(2 * expectedUnits, Qt::Uninitialized), next_(bytes_.data()),
          end_(next_ + bytes_.size()) {}

    void reserve(qsizetype units) {
        if (end_ - next_ >= 2 * units)
            return;
        const qsizetype used = next_ - bytes_.data();
        bytes_.resize(std::max(used + 2 * units, bytes_.size() + bytes_.size() / 2));
        next_ = bytes_.data() + used;
        end_ = bytes_.data() + bytes_.size();
    }
    void put(char16_t unit) {
        const char16_t le = qToLittleEndian(unit);
        std::memcpy(next_, &le, 2);
        next_ += 2;
    }
    void put(QStringView run) {
        if (run.isEmpty()) // an empty view may hold no pointer at all
            return;
        if constexpr (kLittleEndianHost) {
            std::memcpy(next_, run.utf16(), static_cast<size_t>(run.size()) * 2);
            next_ += 2 * run.size();
        } else {
            for (QChar ch : run)
                put(ch.unicode());
        }
    }
    QByteArray take() {
        bytes_.truncate(next_ - bytes_.data());
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    char* next_; // raw pointers: QByteArray::data() checks for sharing at every call
    char* end_;
};

void putField(Utf16Writer& out, QStringView text) {
    bool quoted = false;
    bool lineBreak = false;
    const char16_t* const end = text.utf16() + text.size();
    for (const char16_t* p = text.utf16(); p != end; ++p) { // branch-free: vectorizes
        const char16_t u = *p;
        quoted |= (u == u',') | (u == u'"');
        lineBreak |= (u == u'\r') | (u == u'\n');
    }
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
    WholeFileReader file(path);
    char mark[2] = {};
    const qint64 markSize = std::min<qint64>(2, file.size());
    file.read(mark, markSize);
    const bool little = markSize == 2 && mark[0] == '\xFF' && mark[1] == '\xFE';
    const bool big = markSize == 2 && mark[0] == '\xFE' && mark[1] == '\xFF';
    if (!little && !big) {
        QByteArray bytes(file.size(), Qt::Uninitialized);
        std::memcpy(bytes.data(), mark, size_t(markSize));
        file.read(bytes.data() + markSize, bytes.size() - markSize);
        return QString::fromLatin1(bytes);
    }
    // Read straight into the string's storage; a dangling odd byte at the end is dropped.
    const qint64 units = (file.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    file.read(reinterpret_cast<char*>(text.data()), units * 2);
    if (little != kLittleEndianHost) {
        for (QChar& ch : text)
            ch = QChar(qbswap(ch.unicode()));
    }
    return text;
}

[[noreturn]] void throwCellOutOfBounds(int column, int row) {
    throw GridError(
        QStringLiteral("Cell out of bounds (%1, %2)").arg(column).arg(row).toStdString());
}

// Reads rows into the table, field by field, following the quote-count rules of the format.
// Most fields are a plain slice of the file and are taken from it as they are; a field with
// quotes, "|" or a stray CR is decoded into a buffer instead.
class GridParser {
public:
    explicit GridParser(Table& table) : table_(table) {
        cells_.resize(static_cast<size_t>(table.columnCount()));
        views_.reserve(static_cast<size_t>(table.columnCount()));
    }

    void parse(QStringView text) {
        base_ = text.utf16();
        const char16_t* p = base_;
        const char16_t* const end = p + text.size();
        cellStart_ = p;
        while (p != end) {
            const char16_t* run = p;
            while (p != end && !isSpecial(*p))
                ++p;
            if (decoding_ && p != run)
                decoded_.append(run, p);
            if (p == end)
                break;
            const char16_t* const at = p++;
            if (*at == u'\n' || (*at == u',' && quotes_ % 2 == 0)) {
                endCell(at);
                cellStart_ = p;
                if (*at == u'\n')
                    endRow();
                continue;
            }
            startDecoding(at);
            switch (*at) {
            case u',':
                decoded_.push_back(u',');
                break;
            case u'|':
                decoded_.append(u"\r\n", 2);
                break;
            case u'"':
                ++quotes_;
                if (quotes_ % 2 == 1 && (cellLength(at) > 0 || quotes_ == 3))
                    decoded_.push_back(u'"');
                break;
            default: // CR
                break;
            }
        }
        if (cellLength(end) > 0)
            endCell(end);
        if (rowOpen_)
            endRow();
    }

private:
    struct Cell {
        bool decoded; // in decoded_, else in the file's text
        size_t start;
        size_t length;
    };

    static bool isSpecial(char16_t u) {
        return u <= u'|' && (u == u',' || u == u'|' || u == u'"' || u == u'\r' || u == u'\n');
    }

    size_t cellLength(const char16_t* at) const {
        return decoding_ ? decoded_.size() - decodedStart_ : static_cast<size_t>(at - cellStart_);
    }

    void startDecoding(const char16_t* at) {
        if (decoding_)
            return;
        decoding_ = true;
        decodedStart_ = decoded_.size();
        decoded_.append(cellStart_, at);
    }

    void endCell(const char16_t* at) {
        if (cellCount_ == cells_.size()) {
            endRow();
            throwCellOutOfBounds(table_.columnCount(), table_.rowCount() - 1);
        }
        if (decoding_)
            cells_[cellCount_++] = {true, decodedStart_, decoded_.size() - decodedStart_};
        else
            cells_[cellCount_++] = {false, static_cast<size_t>(cellStart_ - base_),
                                    static_cast<size_t>(at - cellStart_)};
        quotes_ = 0;
        decoding_ = false;
        rowOpen_ = true;
    }

    void endRow() {
        views_.clear();
        for (size_t c = 0; c < cellCount_; ++c) {
            const Cell& cell = cells_[c];
            const char16_t* text = cell.decoded ? decoded_.data() : base_;
            views_.emplace_back(text + cell.start, static_cast<qsizetype>(cell.length));
        }
        table_.addRow(views_);
        cellCount_ = 0;
        decoded_.clear(); // keeps its capacity for the next row
        rowOpen_ = false;
    }

    Table& table_;
    const char16_t* base_ = nullptr;
    const char16_t* cellStart_ = nullptr;
    std::u16string decoded_; // decoded fields of the current row
    size_t decodedStart_ = 0;
    std::vector<Cell> cells_; // one per column
    size_t cellCount_ = 0;
    std::vector<QStringView> views_;
    int quotes_ = 0;
    bool decoding_ = false;
    bool rowOpen_ = false;
};

} // namespace

QByteArray gridText(const Table& table) {
    // Room for the mark, every cell unquoted with its separator, and CR LF after each row.
    const qsizetype expected =
        1 + table.textUnits() + qsizetype(table.rowCount()) * (table.columnCount() + 1);
    Utf16Writer out(expected);
    out.put(u'\xFEFF');
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            putField(out, table.cellView(c, r));
            if (c + 1 < table.columnCount())
                out.put(u',');
        }
        out.reserve(2);
        out.put(u'\r');
        out.put(u'\n');
    }
    return out.take();
}

void saveGridText(const Table& table, const QString& path) {
    writeFileAtomically(path, gridText(table));
}

void loadGridText(Table& table, const QString& path) {
    const QString text = readGridCharacters(path);
    table.clear();
    GridParser(table).parse(text);
}
