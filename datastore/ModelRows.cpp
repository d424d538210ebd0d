/*
 * Copies columns of the recordset's current row into a caller's record by column name; fields that
 * are not assigned here keep what the caller put in them.
 */
#include "datastore/ModelRows.h"

namespace modelrows {

void ReadParamColumns(const platform::ado::Recordset& row, strParamRec& record)
{
    record.Operate = row.GetInt("Operate");
    record.MinUnit = row.GetInt("MinUnit");
    // Narrowing to float keeps about seven digits, so a decimal factory value may end up slightly
    // below its written form.
    record.ValueV = static_cast<float>(row.GetDouble("ValueV"));
    record.Kind = row.GetInt("Kind");
    record.UnitName = row.GetString("UnitName");
    record.Area = row.GetString("Area");
    record.CurValue = -1;
}

void ReadFortyFloorColumns(const platform::ado::Recordset& row, const std::string& nameColumn,
                           str40FloorParamRec& record)
{
    record.ValueV = static_cast<float>(row.GetDouble("ValueV"));
    record.Operate = row.GetInt("Operate");
    record.Kind = row.GetInt("Kind");
    record.MinUnit = row.GetInt("MinUnit");
    record.Area = row.GetString("Area");
    record.FunCode = row.GetString("FunCode");
    record.Name = row.GetString(nameColumn);
}

} // namespace modelrows
