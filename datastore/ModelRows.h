#pragma once
// The columns of a register-protocol model's parameter and 40-floor rows that the model loader
// and the reader of the data page's copies map alike into their records.
#include <string>

#include "platform/ado/Recordset.h"
#include "records/Records.h"

namespace modelrows {

// Kind, operation, decimals, factory value, unit and range of the row at the cursor; the
// current value becomes unread (-1). The other columns stay the caller's.
void ReadParamColumns(const platform::ado::Recordset& row, strParamRec& record);

// Kind, operation, decimals, factory value, range, code and the name from `nameColumn` of the
// 40-floor row at the cursor.
void ReadFortyFloorColumns(const platform::ado::Recordset& row, const std::string& nameColumn,
                           str40FloorParamRec& record);

} // namespace modelrows
