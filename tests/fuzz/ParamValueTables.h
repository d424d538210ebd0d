#pragma once
// The parameter tables the parameter-value workbook target reads into and its seeds are
// written from: each register model's definitions as the data page keeps them, loaded from
// the program's database (ZUNT0408's and ZUNT0612's own, the 40-floor variant ZUNT0612's with
// the 40-floor rows laid over it by function code).
#include <algorithm>
#include <vector>

#include "datastore/CDBOper.h"
#include "records/DeviceModels.h"
#include "records/Enums.h"
#include "records/Records.h"

namespace fuzzsupport {

// The register models whose tables the parameter-value workbook is read into.
inline constexpr int kParamValueModels[] = {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0612_40FLOOR};

// The model's parameter table in Chinese; empty when it cannot be read.
inline std::vector<strParamRec> paramValueTable(CDBOper& store, int model)
{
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
