/*
 * Gathers rows of cells and prints them as aligned columns. Row cuts long cells as they come in,
 * while Text works out the column widths from the titles and all rows, so it can be called after
 * any number of rows. Widths are counted in code points through DisplayWidth, not in bytes.
 */
#include "text_table.h"

#include <algorithm>

namespace mova::inspect {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx; skipping them counts each
// character once.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Cut(const std::string& text, size_t limit) {
    if (limit == 0 || DisplayWidth(text) <= limit) return text;
    std::string out;
    size_t shown = 0;
    for (char c : text) {
        // Stops at the first byte of a character, so none is split. One place is kept for the
        // mark: "abcdefg" with limit 5 becomes "abcd~".
        if (!IsContinuation(c) && ++shown > limit - 1) break;
        out += c;
    }
    return out + "~";
}

std::string Padded(const std::string& text, size_t width, bool right) {
    // Compared before subtracting, because size_t would wrap around.
    size_t fill = width > DisplayWidth(text) ? width - DisplayWidth(text) : 0;
    return right ? std::string(fill, ' ') + text : text + std::string(fill, ' ');
}

}  // namespace

size_t DisplayWidth(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

TextTable::TextTable(std::vector<Column> columns) : columns_(std::move(columns)) {}

void TextTable::Row(std::vector<std::string> cells) {
    // Short rows get empty cells and surplus cells are dropped, which keeps the column indexes
    // here and in Text in range.
    cells.resize(columns_.size());
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = Cut(cells[i], columns_[i].nLimit);
    rows_.push_back(std::move(cells));
}

std::string TextTable::Text() const {
    std::vector<size_t> widths;
    for (const Column& column : columns_) widths.push_back(DisplayWidth(column.strTitle));
    for (const auto& row : rows_) {
        for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(row[i]));
    }
    auto line = [&](const std::vector<std::string>& cells) {
        std::string text = " ";
        for (size_t i = 0; i < cells.size(); ++i) {
            const bool last = i + 1 == cells.size();
            text +=
                (i == 0 ? " " : "  ") +
                (last && !columns_[i].bRight ? cells[i] : Padded(cells[i], widths[i], columns_[i].bRight));
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text + "\n";
    };
    std::vector<std::string> titles;
    for (const Column& column : columns_) titles.push_back(column.strTitle);
    std::string text = line(titles);
    for (const auto& row : rows_) text += line(row);
    return text;
}

}  // namespace mova::inspect
