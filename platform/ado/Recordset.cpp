/*
 * Walks the rows of a query result and looks up cells by name or position. A look-up that finds no
 * remembered row goes through currentRow, which turns the position into a stored row or the shared
 * row of nulls and remembers it. The inline Field reads that memory first, so currentRow must keep
 * currentAt_ and current_ in step.
 */
#include "Recordset.h"

#include <algorithm>

#include <sqlite3.h>

#include "platform/ado/AdoError.h"

namespace platform::ado {

namespace {

bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// Members are initialised in the order the class declares them, so count_ reads the size of rows_
// after the rows were moved in.
Recordset::Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Value>> rows)
    : fieldNames_(std::move(fieldNames)), rows_(std::move(rows)), count_(rows_.size())
{
}

Recordset::Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Value>> rows,
                     std::vector<std::size_t> rowNumbers, std::size_t rowCount)
    : fieldNames_(std::move(fieldNames)), rows_(std::move(rows)), rowNumbers_(std::move(rowNumbers)),
      nullRow_(fieldNames_.size()), count_(rowCount)
{
    // Rows out of order, past the count or without a number cannot be placed.
    if (rowNumbers_.size() != rows_.size() || !std::is_sorted(rowNumbers_.begin(), rowNumbers_.end())
        || std::adjacent_find(rowNumbers_.begin(), rowNumbers_.end()) != rowNumbers_.end()
        || (!rowNumbers_.empty() && rowNumbers_.back() >= count_))
        throw AdoError(SQLITE_INTERNAL, "the rows of a sparse recordset do not fit its row count",
                       sqlite3_errstr(SQLITE_INTERNAL));
    if (rowNumbers_.empty())
        rows_.clear(); // no row held: every row reads as nulls, and no row number is looked up
}

int Recordset::FieldIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < fieldNames_.size(); ++i)
        if (equalsIgnoringAsciiCase(fieldNames_[i], name))
            return static_cast<int>(i);
    return -1;
}

const std::vector<Value>& Recordset::currentRow() const
{
    if (IsEOF())
        throw AdoError(SQLITE_RANGE, "no current row: the recordset is at its end", sqlite3_errstr(SQLITE_RANGE));
    if (currentAt_ == position_)
        return *current_;
    currentAt_ = position_;
    if (rowNumbers_.empty()) {
        // No row numbers means either a full recordset or a sparse one with no stored row; in the
        // second, count_ exceeds the empty rows_.
        current_ = count_ == rows_.size() ? &rows_[position_] : &nullRow_;
        return *current_;
    }
    // The first held row at or after the current one; a walk row by row finds it where the
    // last look-up left it.
    std::size_t held = nextHeld_;
    // With row numbers 0 and 5 in 6 rows, position 1 makes the search stop at index 1 (row 5), so
    // row 1 reads as nulls. Positions 2 to 5 then need no new search, and 5 matches and gives
    // rows_[1]. A jump back to 0 fails the test on the entry before and searches again.
    if (held > rowNumbers_.size() || (held > 0 && rowNumbers_[held - 1] >= position_)
        || (held < rowNumbers_.size() && rowNumbers_[held] < position_))
        held = static_cast<std::size_t>(std::lower_bound(rowNumbers_.begin(), rowNumbers_.end(), position_)
                                        - rowNumbers_.begin());
    nextHeld_ = held;
    current_ = held < rowNumbers_.size() && rowNumbers_[held] == position_ ? &rows_[held] : &nullRow_;
    return *current_;
}

const Value& Recordset::Field(const std::string& name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw AdoError(SQLITE_RANGE, "no column named " + name, sqlite3_errstr(SQLITE_RANGE));
    return currentRow()[static_cast<std::size_t>(index)];
}

const Value& Recordset::LookUpField(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw AdoError(SQLITE_RANGE, "no column at position " + std::to_string(index), sqlite3_errstr(SQLITE_RANGE));
    return currentRow()[static_cast<std::size_t>(index)];
}

// Copies the rows, adding a row of nulls for each one not stored, so a sparse result grows to its
// full row count here.
std::vector<std::vector<Value>> Recordset::GetRows()
{
    std::vector<std::vector<Value>> result;
    for (; position_ < count_; ++position_)
        result.push_back(currentRow());
    return result;
}

} // namespace platform::ado
