#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

enum class ColumnKind { Text, LongText, CheckBox };

struct Column {
    QString header;
    ColumnKind kind = ColumnKind::Text;
};

// Rows of text cells under fixed columns: the data behind every table of the program and the
// unit the grid text file saves and loads. Cells are addressed (column, row). A check-box cell
// reads "True" or "False"; it is set true by the text "1" or "true" in any letter case.
// Rows are stored packed (one block per row: cell offsets, then texts) to keep large logs small.
class Table {
public:
    explicit Table(std::vector<Column> columns);

    int columnCount() const { return static_cast<int>(columns_.size()); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Column& column(int c) const { return columns_[static_cast<size_t>(c)]; }
    // UTF-16 code units in all cells together, to size the buffer of a save.
    qsizetype textUnits() const { return textUnits_; }

    void clear();
    void reserve(int rows);
    // Appends a row of default cells (empty text, unchecked) and returns its index.
    int addRow();
    // Appends a row whose first cells take the given texts, as setCell would, and whose other
    // cells keep their defaults; at most columnCount() texts. Returns the row's index.
    int addRow(std::span<const QStringView> leadingCells);
    void removeRow(int row);

    QString cell(int c, int row) const;
    // The same text as cell(), without a copy; valid until the table changes.
    QStringView cellView(int c, int row) const {
        const Row& r = rows_[static_cast<size_t>(row)];
        const std::uint32_t* ends = r.ends();
        const std::uint32_t start = c == 0 ? 0 : ends[c - 1];
        return QStringView(r.text(columnCount()) + start, ends[c] - start);
    }
    bool checked(int c, int row) const;
    void setCell(int c, int row, const QString& text);
    void setChecked(int c, int row, bool value);

private:
    // One heap block: the end offset of each cell in the text, 32 bits each, then the texts of
    // all cells, concatenated, in UTF-16.
    class Row {
    public:
        explicit Row(std::span<const QStringView> cells);
        Row(const Row& other);
        Row& operator=(const Row& other);
        Row(Row&&) noexcept = default;
        Row& operator=(Row&&) noexcept = default;
        ~Row() = default;

        const std::uint32_t* ends() const {
            return reinterpret_cast<const std::uint32_t*>(block_.get());
        }
        const char16_t* text(int columns) const {
            return reinterpret_cast<const char16_t*>(block_.get() + 4 * columns);
        }
        qsizetype textUnits(int columns) const {
            return static_cast<qsizetype>(bytes_ - 4 * static_cast<size_t>(columns)) / 2;
        }

    private:
        std::unique_ptr<std::byte[]> block_;
        std::size_t bytes_ = 0;
    };

    // The stored text of a cell: check-box cells hold exactly "True" or "False".
    QStringView storedText(int c, QStringView text) const;
    QStringView defaultText(int c) const;
    void replaceCell(int c, int row, QStringView text);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<QStringView> cells_; // scratch for building a row
    qsizetype textUnits_ = 0;
};
