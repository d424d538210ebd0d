#pragma once
// The rows of one query, read completely when the query ran. It stays valid however many
// queries follow on the same connection, and whoever holds it may keep it as long as needed.
#include <string>
#include <vector>

#include "platform/ado/Value.h"

namespace platform::ado {

class Recordset {
public:
    Recordset(std::vector<std::string> fieldNames, std::vector<std::vector<Value>> rows);

    long RecordCount() const { return static_cast<long>(rows_.size()); }
    bool IsEOF() const { return position_ >= rows_.size(); }
    // True when there are no rows (a recordset starts on its first row when it has one).
    bool IsEmpty() const { return rows_.empty(); }

    void MoveFirst() { position_ = 0; }
    // At the end it stays at the end.
    void MoveNext()
    {
        if (position_ < rows_.size())
            ++position_;
    }
    void MoveLast() { position_ = rows_.empty() ? 0 : rows_.size() - 1; }
    long Position() const { return static_cast<long>(position_); }

    int FieldCount() const { return static_cast<int>(fieldNames_.size()); }
    const std::vector<std::string>& FieldNames() const { return fieldNames_; }
    // Column position by name, ignoring ASCII letter case; -1 when there is no such column.
    int FieldIndex(const std::string& name) const;
    bool HasField(const std::string& name) const { return FieldIndex(name) >= 0; }

    // Cells of the current row. Throw AdoError when there is no current row (end of rows)
    // or no such column.
    const Value& Field(const std::string& name) const;
    const Value& Field(int index) const;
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

    std::vector<std::string> fieldNames_;
    std::vector<std::vector<Value>> rows_;
    std::size_t position_ = 0;
};

} // namespace platform::ado
