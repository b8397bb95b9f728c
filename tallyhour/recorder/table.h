#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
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
    void removeRow(int row);

    QString cell(int c, int row) const;
    bool checked(int c, int row) const;
    void setCell(int c, int row, const QString& text);
    void setChecked(int c, int row, bool value);

private:
    struct Row {
        QString text;                     // all cells, concatenated
        std::vector<std::uint32_t> ends;  // end offset of each cell in text
    };
    QStringView cellView(int c, int row) const;

    std::vector<Column> columns_;
    std::vector<Row> rows_;
};
