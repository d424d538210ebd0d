// Filling the tables of the extended-protocol model (ZUNT0920) from its three sheets: the
// parameters with their protocol identifiers, the numbered texts and the status items.
#include "CExcelDataIO.h"

#include "datastore/ModelTableSet.h"
#include "fileexchange/FunCodeCellRules.h"

using namespace funcode;

namespace {

// Kinds whose rows name no option texts.
bool hasNoTextIds(const std::string& kind)
{
    // The comparison is between texts, not numbers, so "016" would not count as "16". The caller
    // passes the cell cleaned.
    for (const char* none : {"0", "16", "17", "18", "23", "24", "25", "26"})
        if (kind == none)
            return true;
    return false;
}

} // namespace

bool CExcelDataIO::FillDeviceTablesExt()
{
    // The tables are used by position: 0 takes the parameters, 1 the texts and 2 the status items.
    // A change of order in ExtTables would send rows to the wrong table.
    const std::vector<ModelTable>& tables = ModelTableSet::ExtTables();
    std::string group;
    std::string groupId;
    std::string textIds;
    for (int r = 1; r < m_nParamRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return m_saParamExt[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        if (const std::string text = Cleaned(cell(0)); !text.empty())
            group = text;
        if (const std::string text = Cleaned(cell(1)); !text.empty())
            groupId = text;
        // Carried like the group. A row whose kind names no texts stores "Null" below but leaves
        // the carried ids alone, so a later row with a blank cell still gets them.
        if (const std::string text = BlanksRemoved(cell(7)); !text.empty())
            textIds = text;
        const std::string area = Upper(Cleaned(cell(5)));
        std::string minV;
        std::string maxV;
        // The area is not narrowed here, so the separator is the full-width tilde: "0～100" gives
        // "0" and "100".
        SplitRange(area, "～", minV, maxV);
        const std::string kind = Cleaned(cell(13));
        int decimals = 0;
        if (!importDecimalCount(Cleaned(cell(8)), kUiParamTableNotWritten, SHEET_PARAM_EXT, r, decimals))
            return false;
        const std::string explan = Cleaned(cell(16));
        // Every column needs its text, in the table's order. A blank explanation cell is stored as
        // "0".
        if (!insertImportRow(tables[0], {},
                             {std::to_string(r), group, groupId, Cleaned(cell(2)), Cleaned(cell(6)), area, minV, maxV,
                              hasNoTextIds(kind) ? "Null" : textIds, std::to_string(decimals), Cleaned(cell(9)),
                              Cleaned(cell(10)), Cleaned(cell(11)), Cleaned(cell(12)), kind,
                              explan.empty() ? "0" : explan},
                             kUiParamTableNotWritten, SHEET_PARAM_EXT, r))
            return false;
    }
    // The text sheet has no title row: row n holds text n + 1.
    for (int n = 0; n < m_nLanguageRows; ++n)
        if (!insertImportRow(tables[1], {"Id", "Chn"},
                             {std::to_string(n + 1), Cleaned(m_saLanguageExt[0][static_cast<std::size_t>(n)])},
                             kUiLanguageTableNotWritten, SHEET_LANGUAGE_EXT, n))
            return false;
    // This sheet has a title row, so reading starts at 1, and its three cells are stored exactly
    // as read.
    for (int r = 1; r < m_nRealTimeRows; ++r)
        if (!insertImportRow(tables[2], {},
                             {m_saSys[0][static_cast<std::size_t>(r)], m_saSys[1][static_cast<std::size_t>(r)],
                              m_saSys[2][static_cast<std::size_t>(r)]},
                             kUiStatusTableNotWritten, SHEET_SYS, r))
            return false;
    return true;
}
