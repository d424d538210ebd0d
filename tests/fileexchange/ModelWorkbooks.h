#pragma once
// Device models for the import tests: a model taken out of a database, and the ZUNT0920
// workbook that the function-code export does not write, made from a database's tables.
#include <string>

#include "datastore/CDBOper.h"
#include "platform/workbook/Workbook.h"

namespace fxtest {

// Deletes the model's registration row and drops its definition tables; false when a
// statement failed.
bool RemoveModel(CDBOper& store, const std::string& device);

// Sheets Infor (model ZUNT0920, version V3.10, amend time 2026.12.01), 功能规范-0920, ID表格
// and 上位机状态显示表格 in that model's layout, holding the store's ZUNT0920 tables; groups and
// repeated text-id lists written once per block, as merged cells read.
platform::Workbook Zunt0920Workbook(CDBOper& store);

} // namespace fxtest
