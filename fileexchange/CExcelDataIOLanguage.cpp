// The language workbooks of CExcelDataIO: the UI texts or a device model's texts, written for a
// translator with an empty DefineLanguage column, and read back with that column filled.
#include "CExcelDataIO.h"

#include <algorithm>

#include "fileexchange/UiTextBox.h"
#include "fileexchange/WorkbookRows.h"
#include "platform/workbook/SheetName.h"

namespace {

// Key, English text, DefineLanguage.
constexpr int kLanguageColumns = 3;
constexpr int kDefineColumn = 2;

// The columns of the sheets as written; the reader holds a workbook to their titles.
constexpr const char* kSoftInforColumns = "Sign nvarchar(50),SaveTime nvarchar(100)";
constexpr const char* kDeviceInforColumns =
    "Sign nvarchar(50),DeviceInf nvarchar(50),FunVersion nvarchar(50),SaveTime nvarchar(100)";
constexpr const char* kSoftSheetColumns = "sign nvarchar(10),English nvarchar(250),DefineLanguage nvarchar(250)";
constexpr const char* kDeviceSheetColumns = "sign nvarchar(10),English text,DefineLanguage text";

// The sheet that holds a device's texts: the model word followed directly by the version.
std::string deviceLanguageSheet(const std::string& device, const std::string& version) { return device + version; }

} // namespace

bool CExcelDataIO::writeLanguageWorkbook(const std::string& path, const std::string& inforColumns,
                                         const std::vector<std::string>& inforRow, const std::string& sheet,
                                         const std::string& sheetColumns, const std::vector<std::string>& keys,
                                         const std::vector<std::string>& englishTexts, std::size_t rowCount,
                                         const std::vector<std::string>& closingRow)
{
    CAdoConn& conn = *m_pAdoConn;
    if (!conn.CreateExcelWriteConnection()) {
        showText(kUiNoLanguageWorkbookConnection);
        return false;
    }
    // The sheet name comes partly from the database (a version text); one that cannot name a
    // sheet stops before the file is touched.
    if (!platform::isValidSheetName(sheet) || !conn.OpenExcelWrite(path)) {
        showText(kUiLanguageWorkbookCannotOpen);
        return false;
    }
    const auto failed = [&conn]() {
        conn.CloseExcelWrite(); // a connection whose statement failed writes nothing
        return false;
    };
    m_strSql = "Create Table Infor (" + inforColumns + ")";
    if (!conn.ExecuteExcelSql(m_strSql))
        return failed();
    std::string marks;
    SqlParams inforValues;
    for (const std::string& value : inforRow) {
        marks += marks.empty() ? "?" : ",?";
        inforValues.emplace_back(value);
    }
    m_strSql = "Insert Into Infor values(" + marks + ")";
    if (!conn.ExecuteExcelSql(m_strSql, inforValues))
        return failed();
    m_strSql = "Create Table [" + sheet + "] (" + sheetColumns + ")";
    if (!conn.ExecuteExcelSql(m_strSql))
        return failed();
    m_strSql = "Insert Into [" + sheet + "] Values (?,?,?)";
    for (std::size_t i = 0; i < rowCount; ++i)
        if (!conn.ExecuteExcelSql(m_strSql, {keys[i], englishTexts[i], std::string()}))
            return failed();
    if (!closingRow.empty() && !conn.ExecuteExcelSql(m_strSql, {closingRow.at(0), closingRow.at(1), closingRow.at(2)}))
        return failed();
    return closeWrittenWorkbook(path);
}

bool CExcelDataIO::WriteSoftLanguageWorkbook(const std::string& path, const std::string& saveTime,
                                             const std::vector<std::string>& keys,
                                             const std::vector<std::string>& englishTexts)
{
    // The lists end with their own End entry, which becomes the sheet's last row.
    return writeLanguageWorkbook(path, kSoftInforColumns, {kSoftLanguageSign, saveTime}, kSoftLanguageSheet,
                                 kSoftSheetColumns, keys, englishTexts, std::min(keys.size(), englishTexts.size()), {});
}

bool CExcelDataIO::WriteDeviceLanguageWorkbook(const std::string& path, const std::string& device,
                                               const std::string& version, const std::string& saveTime,
                                               const std::vector<std::string>& keys,
                                               const std::vector<std::string>& englishTexts)
{
    const std::size_t entries = std::min(keys.size(), englishTexts.size());
    const std::size_t rows = static_cast<std::size_t>(
        std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(entries), kEndKey) - keys.begin());
    return writeLanguageWorkbook(path, kDeviceInforColumns, {kDeviceLanguageSign, device, version, saveTime},
                                 deviceLanguageSheet(device, version), kDeviceSheetColumns, keys, englishTexts, rows,
                                 {kEndKey, kEndKey, kEndKey});
}

bool CExcelDataIO::ReadLanguageWorkbook(int& kind, const std::string& path, std::string& device, std::string& version,
                                        std::vector<std::string>& keys, std::vector<std::string>& texts)
{
    CAdoConn& conn = *m_pAdoConn;
    m_pExcelRecordset.reset();
    if (!conn.CreateExcelReadConnection()) {
        showText(kUiNoLanguageWorkbookConnection);
        return false;
    }
    if (!conn.OpenExcelRead(path, false)) {
        ShowPlainBox(conn.WorkbookFailureText(kUiLanguageWorkbookCannotOpen, path));
        return false;
    }
    const auto close = [this, &conn]() {
        m_pExcelRecordset.reset();
        conn.CloseExcelRead();
        return false;
    };
    const auto refuse = [this, &close](UiTextId text) {
        showText(text);
        return close();
    };
    if (!sheetThere("Infor"))
        return close();
    m_strSql = "Select * From [Infor$]";
    m_pExcelRecordset = conn.GetExcelRecordset(m_strSql, m_bRecordsetOk);
    if (!m_bRecordsetOk || !m_pExcelRecordset)
        return refuse(kUiInforSheetUnreadable);
    const std::vector<std::string> inforTitles = RowTexts(*m_pExcelRecordset);
    m_pExcelRecordset->MoveNext(); // past the column names
    const std::string sign = CellText(*m_pExcelRecordset, 0);
    int foundKind = 0;
    std::string foundDevice;
    std::string foundVersion;
    std::string sheet;
    const char* inforColumns = kSoftInforColumns;
    const char* sheetColumns = kSoftSheetColumns;
    if (sign == kDeviceLanguageSign || sign == kDeviceLanguageSignOther) {
        inforColumns = kDeviceInforColumns;
        sheetColumns = kDeviceSheetColumns;
        foundKind = LANGUAGE_WORKBOOK_DEVICE;
        foundDevice = CellText(*m_pExcelRecordset, 1);
        foundVersion = CellText(*m_pExcelRecordset, 2);
        sheet = deviceLanguageSheet(foundDevice, foundVersion);
    } else if (sign == kSoftLanguageSign) {
        foundKind = LANGUAGE_WORKBOOK_SOFT;
        sheet = kSoftLanguageSheet;
    } else {
        return refuse(kUiNotLanguageWorkbook);
    }
    // A column moved in a spreadsheet program would put its texts into another language.
    if (!titlesAsWritten("Infor", inforTitles, ColumnTitles(inforColumns)))
        return close();
    if (!platform::isValidSheetName(sheet))
        return refuse(kUiLanguageSheetUnreadable);
    if (!sheetThere(sheet))
        return close();
    m_strSql = "Select * From [" + sheet + "$]";
    m_pExcelRecordset = conn.GetExcelRecordset(m_strSql, m_bRecordsetOk);
    if (!m_bRecordsetOk || !m_pExcelRecordset)
        return refuse(kUiLanguageSheetUnreadable);

    platform::ado::Recordset& rows = *m_pExcelRecordset;
    // A column deleted or moved shows in the titles; a sheet without its DefineLanguage column
    // holds no translation to take.
    if (!titlesAsWritten(sheet, RowTexts(rows), ColumnTitles(sheetColumns))
        || !columnsThere(sheet, rows.FieldCount(), kLanguageColumns))
        return close();
    std::vector<std::string> readKeys;
    std::vector<std::string> readTexts;
    for (rows.MoveNext(); !rows.IsEOF(); rows.MoveNext()) { // past the column names
        std::string key = CellText(rows, 0);
        if (key == kEndKey)
            break;
        readKeys.push_back(std::move(key));
        readTexts.push_back(CellText(rows, kDefineColumn));
    }
    m_pExcelRecordset.reset();
    conn.CloseExcelRead();
    kind = foundKind;
    device = std::move(foundDevice);
    version = std::move(foundVersion);
    keys = std::move(readKeys);
    texts = std::move(readTexts);
    return true;
}
