#pragma once
// The rows of one query, read completely when the query ran. It stays valid however many
// queries follow on the same connection, and whoever holds it may keep it as long as needed.
// A sparse recordset holds only its rows with a value: the others (the empty rows of a
// worksheet) read as rows of nulls, so that its cost follows the cells present.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/ado/Value.h"

namespace platform::ado {

class Recordset {
public:
    Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Value>> rows);
    // Sparse: rows[i] is row rowNumbers[i] (ascending, below rowCount) of rowCount rows.
    Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Value>> rows,
              std::vector<std::size_t> rowNumbers, std::size_t rowCount);

    long RecordCount() const { return static_cast<long>(count_); }
    bool IsEOF() const { return position_ >= count_; }
    // True when there are no rows (a recordset starts on its first row when it has one).
    bool IsEmpty() const { return count_ == 0; }

    void MoveFirst() { position_ = 0; }
    // At the end it stays at the end.
    void MoveNext()
    {
        if (position_ < count_)
            ++position_;
    }
    void MoveLast() { position_ = count_ == 0 ? 0 : count_ - 1; }
    long Position() const { return static_cast<long>(position_); }

    int FieldCount() const { return static_cast<int>(fieldNames_.size()); }
    const std::vector<std::string>& FieldNames() const { return fieldNames_; }
    // Column position by name, ignoring ASCII letter case; -1 when there is no such column.
    int FieldIndex(const std::string& name) const;
    bool HasField(const std::string& name) const { return FieldIndex(name) >= 0; }

    // Cells of the current row. Throw AdoError when there is no current row (end of rows)
    // or no such column.
    const Value& Field(const std::string& name) const;
    const Value& Field(int index) const
    {
        // A walk reads several cells of each row: the row the first one found serves the others.
        if (index >= 0 && index < FieldCount() && position_ < count_ && currentAt_ == position_)
            return (*current_)[static_cast<std::size_t>(index)];
        return LookUpField(index);
    }
    std::string GetString(const std::string& name) const { return Field(name).toString(); }
    std::string GetString(int index) const { return Field(index).toString(); }
    std::int32_t GetInt(const std::string& name) const { return Field(name).toInt32(); }
    std::int32_t GetInt(int index) const { return Field(index).toInt32(); }
    std::int64_t GetInt64(const std::string& name) const { return Field(name).toInt64(); }
    double GetDouble(const std::string& name) const { return Field(name).toDouble(); }
    bool IsNull(const std::string& name) const { return Field(name).isNull(); }

    // Every row from the current one to the last; afterwards the recordset is at its end.
    std::vector<std::vector<Value>> GetRows();

private:
    const std::vector<Value>& currentRow() const;
    const Value& LookUpField(int index) const;

    std::vector<std::string> fieldNames_;
    std::vector<std::vector<Value>> rows_;
    std::vector<std::size_t> rowNumbers_; // empty: rows_ holds every row
    std::vector<Value> nullRow_;          // what a row not held reads as
    // The last row look-up: the row it found, and in a sparse recordset where it ended.
    mutable std::size_t currentAt_ = static_cast<std::size_t>(-1);
    mutable const std::vector<Value>* current_ = nullptr;
    mutable std::size_t nextHeld_ = 0;
    std::size_t count_ = 0;
    std::size_t position_ = 0;
};

} // namespace platform::ado
