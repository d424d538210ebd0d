/*
 * Looks up parameter rows by function code, kind or identifier and overlays the 40-floor rows on
 * them. The Find methods share one linear search and differ only in the field compared; a result
 * plus one, passed as `from`, reaches the next match.
 */
#include "app/shell/DeviceTables.h"

#include <string>

void DeviceTables::Apply40FloorRows()
{
    for (const str40FloorParamRec& row : floor40Params) {
        for (strParamRec& param : params) {
            // The scan goes on after a match, so each parameter with this code is overlaid; with
            // two rows for one code the later row wins.
            if (param.FunCode != row.FunCode)
                continue;
            param.Name = row.Name;
            param.Area = row.Area;
            param.UnitName = row.UnitName;
            param.MinUnit = row.MinUnit;
            param.Explan = row.Explan;
            param.Kind = row.Kind;
            param.Operate = row.Operate;
            param.AreaTexts = row.AreaTexts;
        }
    }
}

namespace {

template <typename Match>
int findRow(const std::vector<strParamRec>& params, int from, Match match)
{
    // A negative start counts as 0, so passing on a -1 from an earlier search begins at the first
    // row.
    if (from < 0)
        from = 0;
    for (std::size_t i = static_cast<std::size_t>(from); i < params.size(); ++i)
        if (match(params[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace

int DeviceTables::FindFunCode(const char* code, int from) const
{
    const std::string wanted = code;
    return findRow(params, from, [&](const strParamRec& row) { return row.FunCode == wanted; });
}

int DeviceTables::FindKind(int kind, int from) const
{
    return findRow(params, from, [&](const strParamRec& row) { return row.Kind == kind; });
}

int DeviceTables::FindId(int id, int from) const
{
    return findRow(params, from, [&](const strParamRec& row) { return row.Id == id; });
}
