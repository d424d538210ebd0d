/*
 * Removes one model from a store by SQL, and rebuilds a ZUNT0920 workbook cell by cell from that
 * model's tables. Both functions go through the passed store's AdoConn() and keep nothing between
 * calls. The workbook is filled from the live ZUNT0920 tables, so a test that needs both must
 * build it before removing that model.
 */
#include "ModelWorkbooks.h"

#include "datastore/ModelTableSet.h"

namespace fxtest {

bool RemoveModel(CDBOper& store, const std::string& device)
{
    // The registration row goes first, so a failure here leaves the tables untouched, while a
    // failure in the loop below can leave the row and some tables already gone.
    if (store.AdoConn()->ExecuteSql("DELETE FROM ZUNT_DeviceInf WHERE Device = ?", {device}) != 1)
        return false;
    const std::vector<ModelTable> tables =
        device == "ZUNT0920" ? ModelTableSet::ExtTables() : ModelTableSet::RegisterTables(device == "ZUNT0612");
    // A table name cannot be bound as a ? parameter the way the device value is above, so it is
    // joined into the statement.
    for (const ModelTable& table : tables)
        if (store.AdoConn()->ExecuteSql("DROP TABLE " + ModelTableSet::TableName(device, table)) != 1)
            return false;
    return true;
}

platform::Workbook Zunt0920Workbook(CDBOper& store)
{
    platform::Workbook workbook;
    platform::Sheet& infor = workbook.addSheet("Infor");
    const char* const inforCells[2][4] = {{"Sign", "DeviceInf", "FunVersion", "AmendTime"},
                                          {"FunCode Inf Table of Quellan", "ZUNT0920", "V3.10", "2026.12.01"}};
    for (std::uint32_t r = 0; r < 2; ++r)
        for (std::uint32_t c = 0; c < 4; ++c)
            infor.setText(r, c, inforCells[r][c]);

    platform::Sheet& params = workbook.addSheet("功能规范-0920");
    const char* const titles[] = {"功能组", "组号",   "功能码",   "名称",     "说明", "设定范围",
                                  "ID",     "选项ID", "最小单位", "出厂设定", "单位", "操作",
                                  "显示",   "种类",   "备用",     "备用",     "注释"};
    // Title positions fix the column numbers used below; columns 3, 4, 14 and 15 get a title but
    // no row values.
    for (std::uint32_t c = 0; c < 17; ++c)
        params.setText(0, c, titles[c]);
    static const char* const kUnits[] = {"1", "0.1", "0.01", "0.001", "0.0001"};
    const RecordsetPtr rows = store.AdoConn()->GetRecordset("SELECT * FROM ZUNT0920_Param ORDER BY CountNum");
    std::string lastGroup;
    std::string lastTextIds;
    for (std::uint32_t r = 1; rows && !rows->IsEOF(); rows->MoveNext(), ++r) {
        // A group written once at the start of its block, as a merged cell reads.
        const std::string group = rows->GetString("FunGroup");
        // Groups A, A, B fill rows 1 and 3 and leave row 2 blank, which works because CountNum
        // order keeps a block together.
        if (group != lastGroup) {
            params.setText(r, 0, group);
            params.setText(r, 1, rows->GetString("GroupId"));
        }
        lastGroup = group;
        params.setText(r, 2, rows->GetString("FunCode"));
        params.setText(r, 5, rows->GetString("Area"));
        params.setText(r, 6, rows->GetString("Id"));
        // A text-id list repeated from the rows above reads as a merged block; kinds without
        // texts store "Null" whatever the cell holds.
        const std::string areaId = rows->GetString("AreaId");
        const int kind = rows->GetInt("Kind");
        const bool noTexts = kind == 0 || kind == 16 || kind == 17 || kind == 18 || (kind >= 23 && kind <= 26);
        // The remembered list changes only when one is written, so a row without texts between two
        // equal lists does not cause the second to be written again.
        if (!noTexts && areaId != lastTextIds) {
            params.setText(r, 7, areaId);
            lastTextIds = areaId;
        }
        // MinUnit indexes kUnits and so must be 0 to 4; 2 gives "0.01".
        params.setText(r, 8, kUnits[rows->GetInt("MinUnit")]);
        params.setNumber(r, 9, rows->GetDouble("ValueV"));
        params.setText(r, 10, rows->GetString("UnitName"));
        params.setNumber(r, 11, rows->GetInt("Operate"));
        params.setNumber(r, 12, rows->GetInt("Show"));
        params.setNumber(r, 13, rows->GetInt("Kind"));
        params.setText(r, 16, rows->GetString("Explan") == "0" ? "" : rows->GetString("Explan"));
    }
    platform::Sheet& ids = workbook.addSheet("ID表格");
    const RecordsetPtr textRows = store.AdoConn()->GetRecordset("SELECT Chn FROM ZUNT0920_Language ORDER BY rowid");
    // This sheet has no title row, so the first text lands in row 0.
    for (std::uint32_t r = 0; textRows && !textRows->IsEOF(); textRows->MoveNext(), ++r)
        ids.setText(r, 0, textRows->GetString("Chn"));
    platform::Sheet& sys = workbook.addSheet("上位机状态显示表格");
    sys.setText(0, 0, "名称");
    sys.setText(0, 1, "选项ID");
    sys.setText(0, 2, "种类");
    const RecordsetPtr sysRows = store.AdoConn()->GetRecordset("SELECT * FROM ZUNT0920_Sys ORDER BY rowid");
    // Columns are copied by position, so the table's first three must match the titles above.
    for (std::uint32_t r = 1; sysRows && !sysRows->IsEOF(); sysRows->MoveNext(), ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            sys.setText(r, c, sysRows->GetString(static_cast<int>(c)));
    return workbook;
}

} // namespace fxtest
