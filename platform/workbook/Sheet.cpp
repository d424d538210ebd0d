#include "platform/workbook/Sheet.h"

#include "platform/workbook/Utf8Text.h"

#include <algorithm>

namespace platform {

namespace {

bool isWideCharacter(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
           || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
           || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Display width of the longest line of a text, in digit widths.
double longestLineWidth(const std::string& text)
{
    const auto codePoints = decodeUtf8(text);
    if (!codePoints)
        return static_cast<double>(text.size());
    double longest = 0;
    double current = 0;
    for (const char32_t c : *codePoints) {
        if (c == U'\n') {
            longest = std::max(longest, current);
            current = 0;
            continue;
        }
        current += isWideCharacter(c) ? 2.0 : 1.0;
    }
    return std::max(longest, current);
}

} // namespace

Sheet::Sheet(std::string name) : name_(std::move(name)) {}

void Sheet::setText(std::uint32_t row, std::uint32_t column, std::string text, CellStyle style)
{
    cells_[{row, column}] = Cell::makeText(std::move(text), style);
}

void Sheet::setNumber(std::uint32_t row, std::uint32_t column, double value, CellStyle style)
{
    cells_[{row, column}] = Cell::makeNumber(value, style);
}

void Sheet::setCell(std::uint32_t row, std::uint32_t column, Cell cell)
{
    const CellPosition position{row, column};
    // Files hold their cells in sheet order: those go on at the end without a search.
    if (cells_.empty() || cells_.rbegin()->first < position)
        cells_.emplace_hint(cells_.end(), position, std::move(cell));
    else
        cells_.insert_or_assign(position, std::move(cell));
}

void Sheet::clearCell(std::uint32_t row, std::uint32_t column) { cells_.erase({row, column}); }

const Cell* Sheet::cell(std::uint32_t row, std::uint32_t column) const
{
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

std::optional<std::string> Sheet::cellText(std::uint32_t row, std::uint32_t column) const
{
    const Cell* found = cell(row, column);
    if (!found)
        return std::nullopt;
    return found->asText();
}

std::uint32_t Sheet::rowCount() const { return cells_.empty() ? 0 : cells_.rbegin()->first.row + 1; }

std::uint32_t Sheet::columnCount() const
{
    std::uint32_t count = 0;
    for (const auto& [position, cell] : cells_)
        count = std::max(count, position.column + 1);
    return count;
}

void Sheet::mergeCells(const CellRange& range)
{
    CellRange merged = range;
    if (!merged.isWellFormed()) {
        merged = {std::min(range.firstRow, range.lastRow), std::max(range.firstRow, range.lastRow),
                  std::min(range.firstColumn, range.lastColumn), std::max(range.firstColumn, range.lastColumn)};
    }
    // Growing the range can make it touch areas it missed before: repeat until stable.
    bool grew = true;
    while (grew) {
        grew = false;
        for (auto it = merges_.begin(); it != merges_.end();) {
            if (it->intersects(merged)) {
                merged = merged.unitedWith(*it);
                it = merges_.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    // A single cell is no merged area (the spreadsheet ignores such a merge too).
    if (merged.firstRow != merged.lastRow || merged.firstColumn != merged.lastColumn)
        merges_.push_back(merged);
}

bool Sheet::setMergedAreas(std::vector<CellRange> ranges)
{
    std::erase_if(ranges, [](const CellRange& r) { return r.firstRow == r.lastRow && r.firstColumn == r.lastColumn; });
    std::sort(ranges.begin(), ranges.end(),
              [](const CellRange& a, const CellRange& b) { return a.firstRow < b.firstRow; });
    // Sweeping down the rows, the areas still open all cover the row where the next one
    // starts; without overlaps they sit in different columns, so there are at most 256.
    std::vector<CellRange> open;
    for (const CellRange& range : ranges) {
        std::erase_if(open, [&](const CellRange& r) { return r.lastRow < range.firstRow; });
        for (const CellRange& other : open) {
            if (other.intersects(range))
                return false;
        }
        open.push_back(range);
    }
    merges_ = std::move(ranges);
    return true;
}

void Sheet::setColumnWidth(std::uint32_t column, double width) { widths_[column] = width; }

std::optional<double> Sheet::columnWidth(std::uint32_t column) const
{
    const auto it = widths_.find(column);
    if (it == widths_.end())
        return std::nullopt;
    return it->second;
}

void Sheet::autoFitColumn(std::uint32_t column)
{
    bool any = false;
    double widest = 0;
    for (const auto& [position, cell] : cells_) {
        if (position.column != column)
            continue;
        any = true;
        widest = std::max(widest, longestLineWidth(cell.asText()));
    }
    if (!any)
        return;
    // One digit width of margin, as the spreadsheet leaves beside the text.
    widths_[column] = std::min(kMaxColumnWidth, widest + 1.0);
}

} // namespace platform
