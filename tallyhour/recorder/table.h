#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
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
// Rows are stored packed (one string and its cell offsets per row) to keep large logs small.
class Table {
public:
    explicit Table(std::vector<Column> columns);

    int columnCount() const { return static_cast<int>(columns_.size()); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Column& column(int c) const { return columns_[static_cast<size_t>(c)]; }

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
    QStringView cellView(int c, int row) const;
    bool checked(int c, int row) const;
    void setCell(int c, int row, const QString& text);
    void setChecked(int c, int row, bool value);

private:
    struct Row {
        QString text;                    // all cells, concatenated
        std::vector<std::uint32_t> ends; // end offset of each cell in text
    };
    // The stored text of a cell: check-box cells hold exactly "True" or "False".
    QStringView storedText(int c, QStringView text) const;
    void replaceCell(int c, int row, QStringView text);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    Row defaultRow_;
};
