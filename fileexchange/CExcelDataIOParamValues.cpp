// The parameter-value workbook of CExcelDataIO.
#include "CExcelDataIO.h"

#include <cmath>

#include "records/Enums.h"
#include "records/DeviceModels.h"
#include "fileexchange/ParamRecordFilter.h"
#include "fileexchange/UiTextBox.h"
#include "fileexchange/WorkbookRows.h"
#include "platform/NumberText.h"
#include "platform/workbook/SheetName.h"

namespace {

constexpr int kMaxDecimals = 4;

// The columns of the two sheets as written; the reader holds a workbook to their titles.
constexpr const char* kInforColumns = "Sign nvarchar(50),DeviceInf nvarchar(50),FunVersion nvarchar(50),"
                                      "Engine nvarchar(50),SaveTime nvarchar(100)";
constexpr const char* kValueColumns = "FunCode nvarchar(20),ParameterName nvarchar(150),ValueRange nvarchar(100),"
                                      "ParameterValue nvarchar(100),UnitName nvarchar(100),MinUnit nvarchar(20),"
                                      "AmendKind nvarchar(20)";

std::string engineCell(int engine)
{
    switch (engine) {
    case ENGINE_ASYNC:
        return "1: Asynchronous motor";
    case ENGINE_SYNC:
        return "2: Sync motor";
    default:
        return {};
    }
}

std::string valueCell(const strParamRec& record)
{
    if (record.MinUnit < 1 || record.MinUnit > kMaxDecimals)
        return platform::formatInt(record.CurValue);
    const double shown = record.CurValue / std::pow(10.0, record.MinUnit) + 0.000005;
    return platform::formatFixed(shown, record.MinUnit);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// What a row's cells give.
enum class RowValue {
    Taken,      // a raw value that a parameter word holds
    NotRead,    // the writer's mark of a value never read (raw -1): the row changes nothing
    Unreadable, // the minimum unit cell is no whole number from 0 to 4
    NotAWord,   // the value is no number, no whole number of minimum units, or none that a
                // parameter word holds
};

// Within this much of a raw unit a scaled value counts as the whole number it is written as.
constexpr double kWholeTolerance = 0.0001;

RowValue rawValueOf(const std::string& valueText, const std::string& minUnitText, std::int32_t& raw)
{
    int minUnit = 0;
    const std::string_view minUnitCellText = trimmed(minUnitText);
    if (!minUnitCellText.empty()) {
        double minUnitNumber = 0; // a spreadsheet may store "2" as the number 2
        if (!platform::parseDouble(minUnitCellText, minUnitNumber) || minUnitNumber != std::floor(minUnitNumber))
            return RowValue::Unreadable;
        if (minUnitNumber < 0 || minUnitNumber > kMaxDecimals)
            return RowValue::Unreadable;
        minUnit = static_cast<int>(minUnitNumber);
    }
    double value = 0;
    const std::string_view valueCellText = trimmed(valueText);
    if (valueCellText.empty() || !platform::parseDouble(valueCellText, value))
        return RowValue::NotAWord;
    const double scaled = value * std::pow(10.0, minUnit);
    const double whole = std::round(scaled);
    if (!std::isfinite(scaled) || std::fabs(scaled - whole) > kWholeTolerance)
        return RowValue::NotAWord;
    if (whole == kValueNotRead)
        return RowValue::NotRead;
    if (whole < 0 || whole > kParamWordMax)
        return RowValue::NotAWord;
    raw = static_cast<std::int32_t>(whole);
    return RowValue::Taken;
}

} // namespace

std::string CExcelDataIO::paramValueTableName(int model, const std::string& version)
{
    const std::string word(models::ParamWord(model));
    if (word.empty())
        return {};
    const std::string name = word + "_" + version;
    return platform::isValidSheetName(name) ? name : std::string();
}

bool CExcelDataIO::WriteParamValueWorkbook(const std::string& path, int model, int engine, const std::string& version,
                                           const std::string& saveTime, const std::vector<strParamRec>& records)
{
    CAdoConn& conn = *m_pAdoConn;
    if (!conn.CreateExcelWriteConnection()) {
        showText(kUiNoWorkbookConnection);
        return false;
    }
    // The version names the value sheet; a text that cannot name one stops before the file
    // is touched.
    const std::string table = paramValueTableName(model, version);
    if (table.empty() || !conn.OpenExcelWrite(path)) {
        showText(kUiWorkbookCannotOpen);
        return false;
    }
    const auto failed = [&conn]() {
        conn.CloseExcelWrite(); // a connection whose statement failed writes nothing
        return false;
    };
    m_strSql = std::string("Create Table Infor (") + kInforColumns + ")";
    if (!conn.ExecuteExcelSql(m_strSql))
        return failed();
    m_strSql = "Insert Into Infor values(?,?,?,?,?)";
    if (!conn.ExecuteExcelSql(
            m_strSql, {kParamValueSign, std::string(models::ParamWord(model)), version, engineCell(engine), saveTime}))
        return failed();
    m_strSql = "Create Table [" + table + "] (" + kValueColumns + ")";
    if (!conn.ExecuteExcelSql(m_strSql))
        return failed();
    m_strSql = "Insert Into [" + table + "] Values (?,?,?,?,?,?,?)";
    for (const strParamRec& record : records) {
        if (!IsWrittenForMotor(record, engine))
            continue;
        const std::string amendKind = (record.Operate >= OP_ANYTIME && record.Operate <= OP_READONLY)
                                          ? UiText(m_pSoftLanguage, kUiOperateAnytime + (record.Operate - OP_ANYTIME))
                                          : std::string();
        if (!conn.ExecuteExcelSql(m_strSql, {record.FunCode, record.Name, record.Area, valueCell(record),
                                             record.UnitName, platform::formatInt(record.MinUnit), amendKind}))
            return failed();
    }
    return closeWrittenWorkbook(path);
}

bool CExcelDataIO::CheckParamValueWorkbook(const std::string& path, int& model, int& engine, std::string& version)
{
    CAdoConn& conn = *m_pAdoConn;
    m_pExcelRecordset.reset();
    if (!conn.CreateExcelReadConnection()) {
        showText(kUiNoWorkbookConnection);
        return false;
    }
    // One box says it, in the user's language, with the file's name.
    if (!conn.OpenExcelRead(path, false)) {
        ShowPlainBox(conn.WorkbookFailureText(kUiWorkbookCannotOpen, path));
        return false;
    }
    if (!sheetThere("Infor")) {
        conn.CloseExcelRead();
        return false;
    }
    m_strSql = "Select * From [Infor$]";
    m_pExcelRecordset = conn.GetExcelRecordset(m_strSql, m_bRecordsetOk);
    if (!m_bRecordsetOk || !m_pExcelRecordset) {
        showText(kUiInforSheetUnreadable);
        conn.CloseExcelRead();
        return false;
    }
    const std::vector<std::string> titles = RowTexts(*m_pExcelRecordset);
    m_pExcelRecordset->MoveNext(); // past the column names
    const bool signed_ = CellText(*m_pExcelRecordset, 0) == kParamValueSign;
    if (!signed_)
        showText(kUiWorkbookCannotOpen);
    // A moved column would put the motor type or the version where the other is read.
    if (!signed_ || !titlesAsWritten("Infor", titles, ColumnTitles(kInforColumns))) {
        m_pExcelRecordset.reset();
        conn.CloseExcelRead();
        return false;
    }
    if (const int found = models::FromParamWord(CellText(*m_pExcelRecordset, 1), false); models::IsKnown(found))
        model = found;
    version = CellText(*m_pExcelRecordset, 2);
    const std::string motor = CellText(*m_pExcelRecordset, 3);
    if (!motor.empty() && (motor[0] == '1' || motor[0] == '2'))
        engine = motor[0] - '0';
    return true;
}

bool CExcelDataIO::ReadParamValueTable(int model, int engine, const std::string& version,
                                       std::vector<strParamRec>& records)
{
    CAdoConn& conn = *m_pAdoConn;
    const auto closeRead = [this, &conn]() {
        m_pExcelRecordset.reset();
        conn.CloseExcelRead();
    };
    const auto refuse = [this, &closeRead]() {
        showText(kUiParamValueSheetUnreadable);
        closeRead();
        return false;
    };
    const std::string table = paramValueTableName(model, version);
    if (table.empty())
        return refuse();
    if (!sheetThere(table)) {
        closeRead();
        return false;
    }
    m_strSql = "Select * From [" + table + "]";
    m_pExcelRecordset = conn.GetExcelRecordset(m_strSql, m_bRecordsetOk);
    if (!m_bRecordsetOk || !m_pExcelRecordset)
        return refuse();

    platform::ado::Recordset& rows = *m_pExcelRecordset;
    // A moved column would give a parameter the range or the unit as its value.
    if (!titlesAsWritten(table, RowTexts(rows), ColumnTitles(kValueColumns))) {
        closeRead();
        return false;
    }
    const long dataRows = rows.RecordCount() - 1;
    rows.MoveNext(); // the column names
    std::vector<std::pair<std::size_t, std::int32_t>> taken;
    for (long row = 0; row < dataRows && static_cast<std::size_t>(row) < records.size(); ++row, rows.MoveNext()) {
        const std::string funCode = CellText(rows, 0);
        const std::string valueText = CellText(rows, 3);
        if (funCode.empty() && trimmed(valueText).empty())
            continue; // a blank row carries nothing
        std::int32_t raw = 0;
        const RowValue read = rawValueOf(valueText, CellText(rows, 5), raw);
        if (read == RowValue::Unreadable)
            return refuse();
        if (read == RowValue::NotAWord) {
            // Rows as the spreadsheet numbers them: the column names are row 1.
            ShowPlainBox(UiText(m_pSoftLanguage, kUiParamFileBadValue) + "\n" + table + ", "
                         + UiText(m_pSoftLanguage, kUiRowWord) + " " + std::to_string(row + 2) + ": " + funCode + " "
                         + valueText);
            closeRead();
            return false;
        }
        if (read == RowValue::NotRead)
            continue;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].FunCode == funCode && TakesValueForMotor(records[i], engine)) {
                taken.emplace_back(i, raw);
                break;
            }
        }
    }
    for (const auto& [index, raw] : taken)
        records[index].CurValue = raw;
    closeRead();
    return true;
}
