#pragma once
// What the database tests compare: every cell of a query as text, row by row, and statements
// that must succeed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastore/CAdoConn.h"

namespace testsupport {

using CellRows = std::vector<std::vector<std::string>>;

// Every cell of the query's rows as text; no rows when the query fails.
inline CellRows QueryCells(CAdoConn& connection, const std::string& sql, const SqlParams& params = {})
{
    CellRows result;
    const RecordsetPtr rows = connection.GetRecordset(sql, params);
    if (!rows)
        return result;
    for (const auto& row : rows->GetRows()) {
        result.emplace_back();
        for (const auto& cell : row)
            result.back().push_back(cell.toString());
    }
    return result;
}

// Runs a statement that must succeed: a failure stops the test with the statement.
inline void ExecuteOrStop(CAdoConn& connection, const std::string& sql, const SqlParams& params = {})
{
    ASSERT_EQ(connection.ExecuteSql(sql, params), 1) << sql;
}

} // namespace testsupport
