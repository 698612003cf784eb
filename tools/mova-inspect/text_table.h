// Aligned columns for terminal reports.
#pragma once

#include <string>
#include <vector>

namespace mova::inspect {

class TextTable {
public:
    // `right` aligns a column's cells to the right (numbers); `limit` cuts
    // longer cells, marking the cut with "~" (0: no limit).
    struct Column {
        std::string strTitle;
        bool bRight = false;
        size_t nLimit = 0;
    };

    explicit TextTable(std::vector<Column> columns);

    void Row(std::vector<std::string> cells);
    bool Empty() const { return rows_.empty(); }

    // Title line and rows, each indented by two blanks, two blanks between
    // columns; the last column is not padded.
    std::string Text() const;

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
};

// Characters of UTF-8 text as a terminal shows them (one per code point).
size_t DisplayWidth(const std::string& text);

}  // namespace mova::inspect
