#pragma once
// The parameter tables the parameter-value workbook target reads into and its seeds are
// written from: each model's definitions as the pages keep them, loaded from the program's
// database (ZUNT0408's and ZUNT0612's own, the 40-floor variant ZUNT0612's with the 40-floor
// rows laid over it by function code, ZUNT0920's as the shell loads it on a connect).
#include <algorithm>
#include <string>
#include <vector>

#include "datastore/CDBOper.h"
#include "records/DeviceModels.h"
#include "records/Enums.h"
#include "records/Records.h"

namespace fuzzsupport {

// The models whose tables the parameter-value workbook is read into: every model.
inline constexpr int kParamValueModels[] = {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0612_40FLOOR, DM_ZUNT0920};

// ZUNT0920's parameter table with the Chinese texts, loaded in the shell's steps of a connect;
// empty when it cannot be loaded. Leaves the store set to that model, as a connect does.
inline std::vector<strParamRec> extParamValueTable(CDBOper& store)
{
    constexpr int kChineseTextColumn = 2;
    store.m_nDeviceKind = DM_ZUNT0920;
    store.m_nLanguage = LANG_CHINESE;
    std::string version;
    int paramCount = 0;
    int bitCount = 0;
    int monitorCount = 0;
    int sysCount = 0;
    if (store.ReadDeviceInf(version) != 1 || store.LoadExtLanguageTexts(kChineseTextColumn) != 1
        || store.CountParamRowsExt(paramCount, bitCount, monitorCount, sysCount) != 1 || paramCount <= 0)
        return {};
    std::vector<strParamRec> params(static_cast<std::size_t>(paramCount));
    std::vector<strBitParamRec> bitRows(static_cast<std::size_t>(bitCount));
    std::vector<strExtRealTimeRec> monitorItems(static_cast<std::size_t>(monitorCount));
    std::vector<strSysRec> sysRows(static_cast<std::size_t>(sysCount));
    strExtBitGroup bitGroup{};
    if (store.LoadParamTablesExt(paramCount, params, bitRows, monitorItems, bitGroup, sysRows) != 1)
        return {};
    return params;
}

// The model's parameter table in Chinese; empty when it cannot be read.
inline std::vector<strParamRec> paramValueTable(CDBOper& store, int model)
{
    if (models::UsesExtendedProtocol(model))
        return extParamValueTable(store);
    std::vector<strParamRec> params;
    std::vector<str40FloorParamRec> floor40;
    const int family = models::FamilyOf(model);
    const int count = store.GetModelParamCount(family);
    if (count <= 0 || store.ReadModelParamTable(family, LANG_CHINESE, count, params, floor40) != 1)
        return {};
    if (!models::HasFortyFloorRows(model))
        return params;
    const int rows = store.GetModelParamCount(model);
    if (rows <= 0 || store.ReadModelParamTable(model, LANG_CHINESE, rows, params, floor40) != 1)
        return {};
    for (const str40FloorParamRec& row : floor40) {
        const auto rec = std::find_if(params.begin(), params.end(),
                                      [&row](const strParamRec& r) { return r.FunCode == row.FunCode; });
        if (rec == params.end())
            continue;
        rec->Name = row.Name;
        rec->Area = row.Area;
        rec->UnitName = row.UnitName;
        rec->MinUnit = row.MinUnit;
        rec->Kind = row.Kind;
        rec->Operate = row.Operate;
        rec->AreaTexts = row.AreaTexts;
    }
    return params;
}

} // namespace fuzzsupport
