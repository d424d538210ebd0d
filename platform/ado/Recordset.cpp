#include "Recordset.h"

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

Recordset::Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Value>> rows)
    : fieldNames_(std::move(fieldNames)), rows_(std::move(rows))
{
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
        throw AdoError(SQLITE_RANGE, "no current row: the recordset is at its end",
                       sqlite3_errstr(SQLITE_RANGE));
    return rows_[position_];
}

const Value& Recordset::Field(const std::string& name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw AdoError(SQLITE_RANGE, "no column named " + name, sqlite3_errstr(SQLITE_RANGE));
    return currentRow()[static_cast<std::size_t>(index)];
}

const Value& Recordset::Field(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw AdoError(SQLITE_RANGE, "no column at position " + std::to_string(index),
                       sqlite3_errstr(SQLITE_RANGE));
    return currentRow()[static_cast<std::size_t>(index)];
}

std::vector<std::vector<Value>> Recordset::GetRows()
{
    std::vector<std::vector<Value>> result;
    for (; position_ < rows_.size(); ++position_)
        result.push_back(rows_[position_]);
    return result;
}

} // namespace platform::ado
