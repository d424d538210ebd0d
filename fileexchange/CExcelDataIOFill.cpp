// Filling the tables of a register-protocol model (ZUNT0408, ZUNT0612) from the sheets read
// out of its function-code workbook: one row per data row, in the order Param, Language,
// RealTime, ErrInf, RTLanguage, ErrDeal and, for ZUNT0612, 40Floor.
#include "CExcelDataIO.h"

#include "datastore/ModelTableSet.h"
#include "fileexchange/FunCodeCellRules.h"
#include "records/DeviceModels.h"

using namespace funcode;

namespace {

// Cell text that stands in place of a number in the value column; fillRegisterParam stores -1 for
// it.
constexpr char kModelDecides[] = "机型确定";

bool isOneOf(int number, std::initializer_list<int> numbers)
{
    for (const int n : numbers)
        if (n == number)
            return true;
    return false;
}

// The operate mode of a mark: ★ stopped only, ☆ any time, anything else read-only.
const char* operateOfMark(const std::string& mark)
{
    if (mark == "★")
        return "1";
    if (mark == "☆")
        return "0";
    return "2";
}

// The fixed upper bounds of the monitor rows 1 to 10 that the monitor scales by.
const char* monitorMaxV(int model, int row)
{
    static const char* const kZunt0612[] = {"4.5", "4.5", "999.9", "655.35", "99"};
    static const char* const kZunt0408[] = {"65.535", "65.535", "999.9", "655.35", "655.35"};
    // The row picks the bound by position: in the ZUNT0408 family row 8 gives entry 8 - 6 = 2,
    // "999.9", and row 3 gives "0". For other models row 3 gives entry 2, also "999.9", and row 8
    // gives "0".
    if (models::InZunt0408Family(model))
        return row >= 6 && row <= 10 ? kZunt0408[row - 6] : "0";
    return row >= 1 && row <= 5 ? kZunt0612[row - 1] : "0";
}

// The suffix must be one the set holds, because the result of Find is dereferenced directly. The
// reference is meant for a set that outlives its use, as the one of registerTables does.
const ModelTable& tableOf(const std::vector<ModelTable>& set, const char* suffix)
{
    return *ModelTableSet::Find(set, suffix);
}

const std::vector<ModelTable>& registerTables()
{
    // Built on the first call and kept until the program ends, so the table references held by the
    // fillers stay valid.
    static const std::vector<ModelTable> tables = ModelTableSet::RegisterTables(true);
    return tables;
}

} // namespace

bool CExcelDataIO::FillDeviceTables()
{
    // Blank cells repeat the value of an earlier row through these members. Clearing them keeps
    // the groups and options of a previous import out of the first rows of this one.
    m_strGroup.clear();
    m_strOptions.clear();
    m_strOptionsEng.clear();
    // The fault list that Kind-30 parameters offer, numbered from 0.
    std::string chineseFaults;
    std::string englishFaults;
    // Row 0 holds the titles, so sheet row 1 becomes fault number 0. Two faults A and B give
    // "0：A#1：B#" in the Chinese list, with full-width colons, and "0:A#1:B#" in the English one.
    for (int r = 1; r < m_nErrInfRows; ++r) {
        chineseFaults += std::to_string(r - 1) + "：" + m_saErrInf[1][static_cast<std::size_t>(r)] + "#";
        englishFaults += std::to_string(r - 1) + ":" + m_saErrInf[2][static_cast<std::size_t>(r)] + "#";
    }
    // The order matters, since the fillers share the carried group and options. The first failure
    // has already rolled the import back and shown its message, so the chain must stop there: a
    // later filler would write outside the transaction.
    if (!fillRegisterParam(chineseFaults) || !fillRegisterLanguage(englishFaults) || !fillRealTime() || !fillErrInf()
        || !fillRTLanguage() || !fillErrDeal())
        return false;
    // The ZUNT0408 family has no 40Floor sheet and is finished here; for other models the last
    // sheet decides the result.
    return models::InZunt0408Family(m_nDeviceModel) || fill40Floor();
}

// Turns each sheet row into one of three forms: hidden (kind 40), read-only (operate "2") or
// writable. The form decides which cells are read at all; the variables declared with defaults
// below keep them for the cells that are skipped. Returns false at the first row refused, after
// the import has been undone.
bool CExcelDataIO::fillRegisterParam(const std::string& faultList)
{
    const ModelTable& table = tableOf(registerTables(), "_Param");
    const int sheet = models::InZunt0408Family(m_nDeviceModel) ? SHEET_PARAM_0408 : SHEET_PARAM_0612;
    const SheetColumns& cells = m_saParam;
    for (int r = 1; r < m_nParamRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return cells[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        // Only the first row of a group needs the group text. This runs before the FP test below,
        // so a group whose first row is skipped still names the rows after it.
        if (const std::string group = Cleaned(cell(0)); !group.empty())
            m_strGroup = group;
        const std::string funCode = Upper(Cleaned(cell(1)));
        // The stored count is the sheet row, not a running number, so a skipped row leaves a gap:
        // with row 5 skipped, 4 is followed by 6.
        if (funCode.rfind("FP", 0) == 0)
            continue; // not a parameter of the device
        std::string addrHi;
        std::string addrLo;
        if (!ParamAddress(funCode, addrHi, addrLo)) {
            refuseImportRow(kUiParamTableNotWritten, sheet, r,
                            UiText(m_pSoftLanguage, kUiBadFunCode) + " (\"" + funCode + "\")");
            return false;
        }
        const std::string kindText = Cleaned(cell(8));
        const int kind = KindNumber(kindText);
        const bool hidden = kind == 40;
        const std::string operate = hidden ? "0" : operateOfMark(Cleaned(cell(9)));
        // A hidden row carries operate "0" like a parameter that can be set any time, so operate
        // alone does not tell whether the row is writable; the hidden flag has to be tested as
        // well.
        const bool writable = !hidden && operate != "2";
        int decimals = 0;
        // The unit of a hidden row is not looked at, so a blank or odd cell there cannot refuse
        // the import; its decimals stay 0.
        if (!hidden && !importDecimalCount(Cleaned(cell(5)), kUiParamTableNotWritten, sheet, r, decimals))
            return false;
        std::string areaInf;
        std::string area;
        std::string minV = "0";
        std::string maxV = "0";
        std::string valueV = "0";
        if (writable) {
            // Kind 30 offers the fault list, the kinds listed below offer no options, and the
            // others take the options cell. A blank options cell repeats the last one given: if
            // row 7 lists options and row 8, of such a kind, leaves the cell blank, both store the
            // text of row 7.
            if (kind == 30) {
                areaInf = faultList;
            } else if (!isOneOf(kind, {0, 10, 11, 17, 20, 21, 22})) {
                if (const std::string options = Cleaned(cell(3)); !options.empty())
                    m_strOptions = options;
                areaInf = m_strOptions;
            }
            // The full-width tilde is narrowed first because SplitRange is given the plain one:
            // "0～50" becomes "0~50", with "0" as minimum and "50" as maximum.
            area = Cleaned(NarrowFullWidth(cell(4), kTilde));
            SplitRange(area, "~", minV, maxV);
            valueV = Cleaned(cell(6));
            // -1 marks a value that is not known yet. Kind 22 gets it whatever the cell says.
            if (valueV == kModelDecides || kind == 22)
                valueV = "-1";
        } else if (!hidden) {
            // A read-only row stores its own text only. It does not go into m_strOptions, so it
            // cannot turn up as the options of a later writable row.
            areaInf = NarrowFullWidth(Cleaned(cell(3)), kTilde | kFullStop);
        }
        const std::string name = hidden ? "" : Cleaned(cell(2));
        const std::string unitName = hidden ? "" : Cleaned(cell(7));
        // Only a read-only row has a blank kind replaced by "0"; other rows store the cell's text.
        const std::string kindValue = !hidden && !writable && kindText.empty() ? "0" : kindText;
        const std::string explan = writable ? Cleaned(cell(11)) : "";
        // With no column names given, the texts fill all columns in the table's order. A column
        // added to or moved in the _Param table needs the same change in this list.
        if (!insertImportRow(table, {},
                             {std::to_string(r), m_strGroup, funCode, addrHi, addrLo, name, areaInf, area, minV, maxV,
                              std::to_string(decimals), valueV, unitName, kindValue, operate, Cleaned(cell(10)),
                              explan},
                             kUiParamTableNotWritten, sheet, r))
            return false;
    }
    return true;
}

// Stores every data row, including the FP codes that fillRegisterParam leaves out, so the two
// tables may hold different numbers of rows. The count is the sheet row in both.
bool CExcelDataIO::fillRegisterLanguage(const std::string& faultList)
{
    const ModelTable& table = tableOf(registerTables(), "_Language");
    const int sheet = models::InZunt0408Family(m_nDeviceModel) ? SHEET_LANGUAGE_0408 : SHEET_LANGUAGE_0612;
    for (int r = 1; r < m_nLanguageRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return m_saLanguage[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        // The group is tested and stored as written, without the cleaning that fillRegisterParam
        // applies.
        if (!cell(0).empty())
            m_strGroup = cell(0);
        const int kind = KindNumber(Cleaned(cell(4)));
        std::string areaInf;
        if (kind == 30) {
            areaInf = faultList;
        } else if (!isOneOf(kind, {0, 10, 11, 17, 20, 21, 40})) {
            if (const std::string options = LfRemoved(cell(3)); !options.empty())
                m_strOptions = options;
            // The carried text keeps its full-width colons and is narrowed at each use, so a
            // repeated row stores the same text as the row that gave it.
            areaInf = NarrowFullWidth(m_strOptions, kColon);
        }
        if (!insertImportRow(
                table, {"CountNum", "FunGroup", "FunCode", "Name", "AreaInf", "Kind"},
                {std::to_string(r), m_strGroup, Cleaned(cell(1)), LfRemoved(cell(2)), areaInf, std::to_string(kind)},
                kUiLanguageTableNotWritten, sheet, r))
            return false;
    }
    return true;
}

bool CExcelDataIO::fillRealTime()
{
    const ModelTable& table = tableOf(registerTables(), "_RealTime");
    const int sheet = models::InZunt0408Family(m_nDeviceModel) ? SHEET_REALTIME_0408 : SHEET_REALTIME_0612;
    for (int r = 1; r < m_nRealTimeRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return m_saRealTime[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        const std::string funCode = Upper(Cleaned(cell(0)));
        std::string addHi;
        std::string addLo;
        // Both address parts are derived from the function code; a code that yields none refuses
        // the whole import, not just this row.
        if (!MonitorAddress(funCode, addHi, addLo)) {
            refuseImportRow(kUiMonitorTableNotWritten, sheet, r,
                            UiText(m_pSoftLanguage, kUiBadFunCode) + " (\"" + funCode + "\")");
            return false;
        }
        // The last text depends on the row's position and not on its code. Inserting or reordering
        // rows on the sheet would therefore give items the bounds of their neighbours.
        if (!insertImportRow(table, {},
                             {funCode, addHi, addLo, Cleaned(cell(1)), Cleaned(cell(2)), Cleaned(cell(3)),
                              Cleaned(cell(4)), Cleaned(cell(5)), "0", monitorMaxV(m_nDeviceModel, r)},
                             kUiMonitorTableNotWritten, sheet, r))
            return false;
    }
    return true;
}

bool CExcelDataIO::fillErrInf()
{
    const ModelTable& table = tableOf(registerTables(), "_ErrInf");
    const int sheet = models::InZunt0408Family(m_nDeviceModel) ? SHEET_ERRINF_0408 : SHEET_ERRINF_0612;
    for (int r = 1; r < m_nErrInfRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return m_saErrInf[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        // The English text loses only its line feeds, so the blanks between its words stay. The
        // fault lists made in FillDeviceTables take the cells as they are and do not see this
        // cleaning.
        if (!insertImportRow(table, {}, {Upper(Cleaned(cell(0))), Upper(Cleaned(cell(1))), LfRemoved(cell(2)), ""},
                             kUiFaultTableNotWritten, sheet, r))
            return false;
    }
    return true;
}

bool CExcelDataIO::fillRTLanguage()
{
    const ModelTable& table = tableOf(registerTables(), "_RTLanguage");
    const int sheet = models::InZunt0408Family(m_nDeviceModel) ? SHEET_RTLANGUAGE_0408 : SHEET_RTLANGUAGE_0612;
    for (int r = 1; r < m_nRTLanguageRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return m_saRTLanguage[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        // Only cell 2 has its tildes and colons narrowed. The two empty texts hold the places of
        // columns this sheet does not supply; without them cell 3 would land in the wrong column.
        if (!insertImportRow(table, {},
                             {Upper(Cleaned(cell(0))), LfRemoved(cell(1)),
                              LfRemoved(NarrowFullWidth(cell(2), kTilde | kColon)), "", "", LfRemoved(cell(3))},
                             kUiMonitorLanguageOrHelpNotWritten, sheet, r))
            return false;
    }
    return true;
}

bool CExcelDataIO::fillErrDeal()
{
    const ModelTable& table = tableOf(registerTables(), "_ErrDeal");
    const int sheet = models::InZunt0408Family(m_nDeviceModel) ? SHEET_ERRDEAL_0408 : SHEET_ERRDEAL_0612;
    for (int r = 1; r < m_nErrDealRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return m_saErrDeal[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        // Cells 3, 5, 6 and 7 are stored untouched, with any blanks and line breaks they hold. The
        // three empty texts complete the row, because all columns are expected when none is named.
        if (!insertImportRow(table, {},
                             {Cleaned(cell(0)), Cleaned(cell(1)), BlanksRemoved(cell(2)), cell(3), Cleaned(cell(4)),
                              cell(5), cell(6), cell(7), "", "", ""},
                             kUiMonitorLanguageOrHelpNotWritten, sheet, r))
            return false;
    }
    return true;
}

bool CExcelDataIO::fill40Floor()
{
    const ModelTable& table = tableOf(registerTables(), "_40Floor");
    for (int r = 1; r < m_n40FloorRows; ++r) {
        const auto cell = [&](int column) -> const std::string& {
            return m_sa40Floor[static_cast<std::size_t>(column)][static_cast<std::size_t>(r)];
        };
        const std::string kindText = Cleaned(cell(9));
        std::string areaInf;
        std::string areaInfEng;
        // Kinds 20, 21 and 30 are not in this list, so here they take their options from the
        // sheet; the fault list is not used. The Chinese and English options are carried apart: a
        // row that fills only one of the two cells still repeats the earlier text of the other.
        if (!isOneOf(KindNumber(kindText), {0, 10, 11, 17, 40})) {
            if (const std::string options = Cleaned(NarrowFullWidth(cell(3), kColon)); !options.empty())
                m_strOptions = options;
            // English words keep their blanks, as on the English sheets.
            if (const std::string options = LfRemoved(NarrowFullWidth(cell(4), kColon)); !options.empty())
                m_strOptionsEng = options;
            areaInf = m_strOptions;
            areaInfEng = m_strOptionsEng;
        }
        // Cell 5 is stored as one text with its tilde narrowed; no limits are split out of it,
        // unlike in fillRegisterParam. The kind goes in as its cleaned text, while its number only
        // chose the options above.
        if (!insertImportRow(table, {},
                             {Upper(Cleaned(cell(0))), Cleaned(cell(1)), LfRemoved(cell(2)), "", areaInf, areaInfEng,
                              "", Cleaned(NarrowFullWidth(cell(5), kTilde)), Cleaned(cell(6)), Cleaned(cell(7)),
                              Cleaned(cell(8)), kindText, operateOfMark(cell(10)), Cleaned(cell(11))},
                             kUi40FloorTableNotWritten, SHEET_40FLOOR, r))
            return false;
    }
    return true;
}
