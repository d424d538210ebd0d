/*
 * Copies one device family's definition tables from the database into an .xls workbook, in two
 * calls that must come in order: ReadFunCodeTables queries the tables and stores their rows as
 * finished cell texts, and WriteFunCodeWorkbook lays those texts out on sheets. The static list
 * from sheetLayouts drives reading, writing, clearing and WrittenTitles, so a change to a sheet's
 * columns is made in one place. m_nTablesKind joins the two calls: it is set only after a complete
 * read, and a write for another kind is refused.
 */
#include "CFunCodeExcelExport.h"

#include <exception>
#include <functional>

#include "datastore/ProgramFolder.h"
#include "fileexchange/UiTextBox.h"
#include "platform/FileSave.h"
#include "platform/NumberText.h"
#include "platform/ado/ExcelSheets.h"
#include "platform/workbook/WorkbookWriter.h"
#include "records/DeviceModels.h"
#include "records/Enums.h"
#include "records/UiTextCatalogue.h"

namespace {

constexpr float kModelDecides = 0.0f; // factory values below this are decided by the model

// The tables exported for a kind: ZUNT0408's for its family, ZUNT0612's for any other (the
// administration exports these two families only).
std::string modelName(int kind)
{
    // The word is the front part of the table names, which readTables completes with a suffix such
    // as "_Param", and it also goes into the DeviceInf cell of the Infor sheet.
    return std::string(models::TableWord(models::InZunt0408Family(kind) ? DM_ZUNT0408 : DM_ZUNT0612));
}

// An option text with a line feed after every '#', so that each item shows on a line.
std::string optionText(const std::string& areaInf)
{
    std::string out;
    // The '#' itself stays in the text: "0:off#1:on" becomes "0:off#", a line feed and "1:on".
    for (const char c : areaInf) {
        out += c;
        if (c == '#')
            out += '\n';
    }
    return out;
}

// The step of a count of decimals; another count is written as the number it is.
std::string decimalsText(int minUnit)
{
    static const char* const kSteps[] = {"1", "0.1", "0.01", "0.001", "0.0001"};
    // The count is the index into kSteps: 2 gives "0.01", while 5 or -1 lies outside the array and
    // comes out as "5" or "-1".
    return minUnit >= 0 && minUnit <= 4 ? kSteps[minUnit] : platform::formatInt(minUnit);
}

// The factory value as single precision, with six decimals.
std::string factoryValue(float value) { return platform::formatFixed(static_cast<double>(value), 6); }

// The comparison is strict, so a factory value of 0 is still written as "0.000000"; only a
// negative one is replaced by the text.
std::string factoryText(float value) { return value < kModelDecides ? "机型确定" : factoryValue(value); }

std::string markOf(int operate)
{
    // Any other operate value, an unknown one included, gets the plain asterisk, so the cell is
    // never empty.
    switch (operate) {
    case OP_ANYTIME:
        return "☆";
    case OP_STOPPED:
        return "★";
    default:
        return "*";
    }
}

using Row = platform::ado::Recordset;

// The order must match inforRow in WriteFunCodeWorkbook, which pairs title and value by index over
// a fixed count of four.
const char* const kInforTitles[] = {"Sign", "DeviceInf", "FunVersion", "AmendTime"};

std::string text(const Row& row, const char* column) { return row.GetString(column); }
std::string integer(const Row& row, const char* column) { return platform::formatInt(row.GetInt(column)); }
// The narrowing limits the value to what single precision holds before it is compared or
// formatted: 16777217 becomes 16777216.
float single(const Row& row, const char* column) { return static_cast<float>(row.GetDouble(column)); }

} // namespace

// One sheet of the workbook after Infor: where its rows come from and how each cell is
// rendered from them.
struct CFunCodeExcelExport::SheetLayout {
    const char* nameZunt0408;
    const char* nameZunt0612;
    // Appended to the word from modelName to form the table name.
    const char* tableSuffix;
    const char* order; // the ordering clause, or empty for stored row order
    // The number of titles is also the row width used to cut the flat cell list into rows, so
    // render has to return exactly as many texts; one too few would shift every later cell of the
    // sheet.
    std::vector<const char*> titles;
    // Zero-based columns in which equal texts in neighbouring rows are merged; the row order
    // therefore decides what is merged.
    std::vector<std::uint32_t> mergeColumns;
    std::vector<std::uint32_t> optionColumns; // texts broken into lines
    // A pointer to member, because the layouts are shared by all exporters: it names the vector to
    // use, and this->* picks the one of the object at work.
    std::vector<std::string> CFunCodeExcelExport::*cells;
    std::function<std::vector<std::string>(const Row&)> render;
    // Left out in the list for sheets that both families have, which then get false.
    bool zunt0612Only = false;
};

// The list is built on the first call and kept. Its order is the order of the sheets behind Infor.
const std::vector<CFunCodeExcelExport::SheetLayout>& CFunCodeExcelExport::sheetLayouts()
{
    // clang-format off
    static const std::vector<SheetLayout> layouts = {
        {"功能规范-0408", "功能规范-0612", "_Param", " ORDER BY CountNum",
         {"功能组", "功能码", "名称", "参数选项说明", "设定范围", "最小单位", "出厂设定", "单位", "种类", "操作", "序号", "注释"},
         {0, 3}, {3}, &CFunCodeExcelExport::m_saParamTable,
         [](const Row& r) {
             // The texts follow the titles above one for one, twelve of each. Columns 0 and 3,
             // which are merged, are the group and the option text.
             return std::vector<std::string>{text(r, "FunGroup"), text(r, "FunCode"), text(r, "Name"),
                                             optionText(text(r, "AreaInf")), text(r, "Area"),
                                             decimalsText(r.GetInt("MinUnit")), factoryText(single(r, "ValueV")),
                                             text(r, "UnitName"), integer(r, "Kind"), markOf(r.GetInt("Operate")),
                                             integer(r, "SerNum"), text(r, "Explan")};
         }},
        {"功能规范-0408-英文", "功能规范-0612-英文", "_Language", " ORDER BY CountNum",
         {"Function group", "Function code", "Name", "Parameter options", "Kind"}, {0, 3}, {3},
         &CFunCodeExcelExport::m_saLanguageTable,
         [](const Row& r) {
             return std::vector<std::string>{text(r, "FunGroup"), text(r, "FunCode"), text(r, "Name"),
                                             optionText(text(r, "AreaInf")), integer(r, "Kind")};
         }},
        {"特殊部分-0408", "特殊部分-0612", "_RealTime", "", {"功能码", "名称", "参数选项说明", "最小单位", "单位", "种类"},
         {}, {2}, &CFunCodeExcelExport::m_saRealTimeTable,
         [](const Row& r) {
             // The decimals are written as a plain count here, unlike on the first layout's sheet:
             // 2 stays "2" and does not become "0.01".
             return std::vector<std::string>{text(r, "FunCode"), text(r, "Name"), optionText(text(r, "AreaInf")),
                                             integer(r, "MinUnit"), text(r, "UnitName"), integer(r, "Kind")};
         }},
        {"特殊部分-0408-英文", "特殊部分-0612-英文", "_RTLanguage", "",
         {"Function code", "Name", "Parameter options", "Kind"}, {}, {2}, &CFunCodeExcelExport::m_saRTLanguageTable,
         [](const Row& r) {
             return std::vector<std::string>{text(r, "FunCode"), text(r, "Name"), optionText(text(r, "AreaInf")),
                                             integer(r, "Kind")};
         }},
        {"故障信息", "故障信息", "_ErrInf", " ORDER BY CountNum", {"序号", "故障名称", "故障名称_英"}, {}, {},
         &CFunCodeExcelExport::m_saErrInfTable,
         [](const Row& r) {
             return std::vector<std::string>{integer(r, "CountNum"), text(r, "ErrInf"), text(r, "ErrInfEng")};
         }},
        {"故障帮助", "故障帮助", "_ErrDeal", " ORDER BY ErrCount",
         {"故障显示", "故障描述", "故障原因", "故障处理方法", "故障类别", "故障描述_英", "故障原因_英", "故障处理方法_英"}, {}, {},
         &CFunCodeExcelExport::m_saErrDealTable,
         [](const Row& r) {
             return std::vector<std::string>{text(r, "ErrCount"),   text(r, "ErrName"),    text(r, "ErrCause"),
                                             text(r, "ErrDeal"),    integer(r, "ErrLevel"), text(r, "ErrNameEng"),
                                             text(r, "ErrCauseEng"), text(r, "ErrDealEng")};
         }},
        // The 40-floor rows carry their own decimals and unit, so that the workbook imports back
        // into the same table.
        {"40FloorFun", "40FloorFun", "_40Floor", "",
         {"功能码", "名称", "名称_英", "参数选项说明", "参数选项说明_英", "设定范围", "最小单位", "出厂设定", "单位", "种类", "操作", "注释"},
         {3, 4}, {3, 4}, &CFunCodeExcelExport::m_sa40FloorTable,
         [](const Row& r) {
             // The factory value goes through factoryValue, not factoryText, so a negative one
             // stays a number, for example "-1.000000".
             return std::vector<std::string>{text(r, "FunCode"), text(r, "Name"), text(r, "NameEng"),
                                             optionText(text(r, "AreaInf")), optionText(text(r, "AreaInfEng")),
                                             text(r, "Area"), integer(r, "MinUnit"), factoryValue(single(r, "ValueV")),
                                             text(r, "UnitName"), integer(r, "Kind"), markOf(r.GetInt("Operate")),
                                             text(r, "Explan")};
         },
         true},
    };
    // clang-format on
    return layouts;
}

std::vector<std::string> CFunCodeExcelExport::WrittenTitles(int kind, const std::string& sheet)
{
    // Both families are tested because "not ZUNT0408" alone would give a model of a third family
    // the ZUNT0612 titles.
    const bool zunt0408 = models::InZunt0408Family(kind);
    if (!zunt0408 && !models::InZunt0612Family(kind))
        return {};
    if (sheet == "Infor")
        return {std::begin(kInforTitles), std::end(kInforTitles)};
    // The name has to be the one used for this family: asking for "功能规范-0612" with a ZUNT0408 kind
    // finds nothing, and so does "40FloorFun".
    for (const SheetLayout& layout : sheetLayouts())
        if (sheet == (zunt0408 ? layout.nameZunt0408 : layout.nameZunt0612) && !(layout.zunt0612Only && zunt0408))
            return {layout.titles.begin(), layout.titles.end()};
    return {};
}

CFunCodeExcelExport::CFunCodeExcelExport() : m_pAdoConn(std::make_unique<CAdoConn>()) {}

CFunCodeExcelExport::~CFunCodeExcelExport() = default;

void CFunCodeExcelExport::SetSoftLanguage(const TextList* texts)
{
    // Only the pointer is kept, so the table must outlive every call that may show a message.
    m_pSoftLanguage = texts;
    m_pAdoConn->SetSoftLanguage(texts);
}

void CFunCodeExcelExport::BuildDBPath()
{
    // Worked out anew at each InitDB, so a path given to SetDBPath takes effect with the next
    // read.
    m_strDBPath = m_strDBPathSetting.empty() ? DefaultDatabasePath() : m_strDBPathSetting;
}

void CFunCodeExcelExport::InitDB()
{
    m_pAdoConn->CreateDbConnection();
    BuildDBPath();
}

int CFunCodeExcelExport::OpenDB(const std::string& /*name*/, int kind)
{
    // Uses the path that BuildDBPath stored; InitDB has to run first, or the path is still empty
    // or that of an earlier read.
    return m_pAdoConn->OpenDatabase(m_strDBPath, kind);
}

void CFunCodeExcelExport::clearTables()
{
    // Walks the layouts, so a table added to the list is emptied without a change here.
    for (const SheetLayout& layout : sheetLayouts())
        (this->*layout.cells).clear();
    m_nTablesKind = 0;
}

bool CFunCodeExcelExport::ReadFunCodeTables(int kind)
{
    // Emptying comes first because readTables appends; without it a second read would put its rows
    // behind the old ones.
    clearTables();
    InitDB();
    // readTables runs only when the open returned 1, and the connection is closed afterwards
    // whether or not the read worked.
    const bool read = OpenDB("DBServer", DB_ACCESS) == 1 && readTables(kind);
    m_pAdoConn->CloseDb();
    if (!read) {
        clearTables(); // no workbook from half-filled tables
        return false;
    }
    // Set last, so that it never names a kind whose tables were read only in part.
    m_nTablesKind = kind;
    return true;
}

bool CFunCodeExcelExport::readTables(int kind)
{
    const std::string model = modelName(kind);
    for (const SheetLayout& layout : sheetLayouts()) {
        // The vector of a skipped table stays empty from clearTables.
        if (layout.zunt0612Only && models::InZunt0408Family(kind))
            continue;
        // For the first layout this gives SELECT * FROM "<word>_Param" ORDER BY CountNum. The
        // quotes make the joined name one SQL identifier.
        const RecordsetPtr rows =
            m_pAdoConn->GetRecordset("SELECT * FROM \"" + model + layout.tableSuffix + "\"" + layout.order);
        if (!rows)
            return false;
        std::vector<std::string>& cells = this->*layout.cells;
        try {
            // Rows are appended end to end with no mark between them; the row width comes from the
            // titles again when the sheet is written. The texts can be moved because render
            // returns a fresh vector for each row.
            for (; !rows->IsEOF(); rows->MoveNext())
                for (std::string& cell : layout.render(*rows))
                    cells.push_back(std::move(cell));
        } catch (const std::exception& failure) { // a column the table lacks
            showText(kUiQueryFailed, failure.what());
            return false;
        }
    }
    return true;
}

bool CFunCodeExcelExport::WriteFunCodeWorkbook(const std::string& path, const std::string& version,
                                               const std::string& amendTime, int kind)
{
    // Kind 0 is the mark for "nothing read", so the first test stops a request for kind 0 from
    // matching an exporter with no tables.
    if (m_nTablesKind == 0 || m_nTablesKind != kind)
        return false;
    platform::Workbook workbook;
    platform::Sheet& infor = workbook.addSheet("Infor");
    const std::string inforRow[] = {kFunCodeSign, modelName(kind), version, amendTime};
    for (std::uint32_t c = 0; c < 4; ++c) {
        infor.setText(0, c, kInforTitles[c]);
        infor.setText(1, c, inforRow[c]);
    }

    // Moved on to each new sheet, so that after the loop it points to the sheet added last.
    platform::Sheet* last = &infor;
    for (const SheetLayout& layout : sheetLayouts()) {
        if (layout.zunt0612Only && models::InZunt0408Family(kind))
            continue;
        platform::Sheet& sheet =
            workbook.addSheet(models::InZunt0408Family(kind) ? layout.nameZunt0408 : layout.nameZunt0612);
        const std::uint32_t columns = static_cast<std::uint32_t>(layout.titles.size());
        for (std::uint32_t c = 0; c < columns; ++c)
            sheet.setText(0, c, layout.titles[c]);
        const std::vector<std::string>& cells = this->*layout.cells;
        // Whole rows, as render supplies full ones: 60 cells in 12 columns are 5 rows.
        const std::uint32_t rows = static_cast<std::uint32_t>(cells.size() / columns);
        // With 5 columns, row 2 and column 3 is element 2 * 5 + 3 = 13.
        const auto cell = [&](std::uint32_t r, std::uint32_t c) -> const std::string& {
            return cells[r * columns + c];
        };
        // Row 0 of the sheet holds the titles, so data row r lands on sheet row r + 1. The merge
        // test looks ahead in the cell list, since the next row is not on the sheet yet. Three
        // equal texts in data rows 0 to 2 lead to two calls, for sheet rows 1-2 and 2-3; empty
        // texts are not merged.
        for (std::uint32_t r = 0; r < rows; ++r) {
            for (std::uint32_t c = 0; c < columns; ++c) {
                platform::CellStyle style;
                for (const std::uint32_t option : layout.optionColumns)
                    style.wrapText = style.wrapText || option == c;
                sheet.setText(r + 1, c, cell(r, c), style);
            }
            // A text equal to the one below it becomes one block with it.
            for (const std::uint32_t c : layout.mergeColumns)
                if (r + 1 < rows && !cell(r, c).empty() && cell(r, c) == cell(r + 1, c))
                    sheet.mergeCells({r + 1, r + 2, c, c});
        }
        last = &sheet;
    }
    // Only column 0 of the last sheet is fitted to its content.
    last->autoFitColumn(0);

    // Everything up to here happened in memory; this is the one step that touches the disk.
    const platform::WorkbookWriteResult written = platform::writeWorkbook(workbook, path);
    if (!written.ok()) {
        ShowPlainBox(
            FileFailureText(m_pSoftLanguage, kUiWorkbookNotSaved, true, path,
                            CAdoConn::WorkbookFailureReason(platform::ado::WorkbookWriteErrorCode(written.error), true),
                            platform::systemReason(written.systemError)));
        return false;
    }
    // The first test is needed because calling an empty std::function throws. An opener that
    // returns false leads to the same message, and the result stays true because the workbook is
    // saved.
    if (!m_DesktopOpener || !m_DesktopOpener(path))
        showText(kUiWorkbookSavedAs, path);
    return true;
}

void CFunCodeExcelExport::showText(int index, const std::string& detail) const
{
    ShowPlainBox(UiText(m_pSoftLanguage, index) + ":\n" + detail);
}
