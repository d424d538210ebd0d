// Reading a function-code workbook for the device-model import: the Infor sheet names the
// model, and every sheet of that model is copied column by column into the object's groups.
#include "CExcelDataIO.h"

#include "fileexchange/CFunCodeExcelExport.h"
#include "fileexchange/FunCodeCellRules.h"
#include "fileexchange/UiTextBox.h"
#include "fileexchange/WorkbookRows.h"
#include "records/DeviceModels.h"

struct CExcelDataIO::FunCodeSheetInfo {
    int number;
    const char* name;
    SheetColumns CExcelDataIO::*group;
    int columns;
    int CExcelDataIO::*rows;
};

namespace {

// The sheets read for each model, in reading order.
const std::vector<int>& sheetsOfModel(int model)
{
    static const std::vector<int> kZunt0408{CExcelDataIO::SHEET_PARAM_0408,      CExcelDataIO::SHEET_ERRINF_0408,
                                            CExcelDataIO::SHEET_LANGUAGE_0408,   CExcelDataIO::SHEET_REALTIME_0408,
                                            CExcelDataIO::SHEET_RTLANGUAGE_0408, CExcelDataIO::SHEET_ERRDEAL_0408};
    static const std::vector<int> kZunt0612{CExcelDataIO::SHEET_PARAM_0612,      CExcelDataIO::SHEET_ERRINF_0612,
                                            CExcelDataIO::SHEET_LANGUAGE_0612,   CExcelDataIO::SHEET_REALTIME_0612,
                                            CExcelDataIO::SHEET_RTLANGUAGE_0612, CExcelDataIO::SHEET_40FLOOR,
                                            CExcelDataIO::SHEET_ERRDEAL_0612};
    static const std::vector<int> kZunt0920{CExcelDataIO::SHEET_PARAM_EXT, CExcelDataIO::SHEET_LANGUAGE_EXT,
                                            CExcelDataIO::SHEET_SYS};
    static const std::vector<int> kNone;
    // The 40-floor variant brings no workbook of its own: its rows come with its family's.
    if (models::HasFortyFloorRows(model))
        return kNone;
    if (models::InZunt0408Family(model))
        return kZunt0408;
    if (models::InZunt0612Family(model))
        return kZunt0612;
    return models::UsesExtendedProtocol(model) ? kZunt0920 : kNone;
}

} // namespace

const CExcelDataIO::FunCodeSheetInfo* CExcelDataIO::funCodeSheet(int sheet)
{
    static const FunCodeSheetInfo kSheets[] = {
        {SHEET_PARAM_0408, "功能规范-0408", &CExcelDataIO::m_saParam, 12, &CExcelDataIO::m_nParamRows},
        {SHEET_ERRINF_0408, "故障信息", &CExcelDataIO::m_saErrInf, 3, &CExcelDataIO::m_nErrInfRows},
        {SHEET_LANGUAGE_0408, "功能规范-0408-英文", &CExcelDataIO::m_saLanguage, 5, &CExcelDataIO::m_nLanguageRows},
        {SHEET_REALTIME_0408, "特殊部分-0408", &CExcelDataIO::m_saRealTime, 6, &CExcelDataIO::m_nRealTimeRows},
        {SHEET_RTLANGUAGE_0408, "特殊部分-0408-英文", &CExcelDataIO::m_saRTLanguage, 4,
         &CExcelDataIO::m_nRTLanguageRows},
        {SHEET_ERRDEAL_0408, "故障帮助", &CExcelDataIO::m_saErrDeal, 8, &CExcelDataIO::m_nErrDealRows},
        {SHEET_PARAM_0612, "功能规范-0612", &CExcelDataIO::m_saParam, 12, &CExcelDataIO::m_nParamRows},
        {SHEET_ERRINF_0612, "故障信息", &CExcelDataIO::m_saErrInf, 3, &CExcelDataIO::m_nErrInfRows},
        {SHEET_LANGUAGE_0612, "功能规范-0612-英文", &CExcelDataIO::m_saLanguage, 5, &CExcelDataIO::m_nLanguageRows},
        {SHEET_REALTIME_0612, "特殊部分-0612", &CExcelDataIO::m_saRealTime, 6, &CExcelDataIO::m_nRealTimeRows},
        {SHEET_RTLANGUAGE_0612, "特殊部分-0612-英文", &CExcelDataIO::m_saRTLanguage, 4,
         &CExcelDataIO::m_nRTLanguageRows},
        {SHEET_40FLOOR, "40FloorFun", &CExcelDataIO::m_sa40Floor, 12, &CExcelDataIO::m_n40FloorRows},
        {SHEET_ERRDEAL_0612, "故障帮助", &CExcelDataIO::m_saErrDeal, 8, &CExcelDataIO::m_nErrDealRows},
        {SHEET_PARAM_EXT, "功能规范-0920", &CExcelDataIO::m_saParamExt, 17, &CExcelDataIO::m_nParamRows},
        {SHEET_LANGUAGE_EXT, "ID表格", &CExcelDataIO::m_saLanguageExt, 1, &CExcelDataIO::m_nLanguageRows},
        {SHEET_SYS, "上位机状态显示表格", &CExcelDataIO::m_saSys, 3, &CExcelDataIO::m_nRealTimeRows},
    };
    for (const FunCodeSheetInfo& info : kSheets)
        if (info.number == sheet)
            return &info;
    return nullptr;
}

std::string CExcelDataIO::sheetName(int sheet) const
{
    const FunCodeSheetInfo* info = funCodeSheet(sheet);
    return info != nullptr ? info->name : std::string();
}

bool CExcelDataIO::ReadFunCodeWorkbook(const std::string& path)
{
    // Each workbook names its own model; nothing of an earlier one carries over.
    m_nDeviceModel = DM_NONE;
    m_strDevice.clear();
    m_strVersion.clear();
    m_strAmendTime.clear();
    m_pExcelRecordset.reset();
    CAdoConn& conn = *m_pAdoConn;
    // The own connection's database is not needed while the workbook is read; a lent one
    // stays open for its owner.
    if (!IsBorrowing())
        conn.CloseDb();
    if (!conn.CreateExcelReadConnection())
        return false;
    if (!conn.OpenExcelRead(path, false)) {
        ShowPlainBox(conn.WorkbookFailureText(kUiFunCodeWorkbookNotRead, path));
        return false;
    }
    bool read = CheckFunCodeInfor();
    if (read && models::HasFortyFloorRows(m_nDeviceModel)) {
        // The 40-floor variant lives in the ZUNT0612 tables and ZUNT0612_40Floor, which the
        // ZUNT0612 workbook brings; tables of its own would be read by nothing.
        showText(kUi40FloorWorkbookRefused);
        read = false;
    }
    for (const int sheet : read ? sheetsOfModel(m_nDeviceModel) : std::vector<int>{})
        if (!ReadSheet(sheet)) {
            read = false;
            break;
        }
    // The groups hold everything the later steps need.
    m_pExcelRecordset.reset();
    conn.CloseExcelRead();
    if (!read)
        m_nDeviceModel = DM_NONE;
    return read;
}

bool CExcelDataIO::CheckFunCodeInfor()
{
    if (!sheetThere("Infor"))
        return false;
    m_strSql = "Select * From [Infor$]";
    m_pExcelRecordset = m_pAdoConn->GetExcelRecordset(m_strSql, m_bRecordsetOk);
    if (!m_bRecordsetOk || !m_pExcelRecordset) {
        showText(kUiInforSheetUnreadable);
        return false;
    }
    platform::ado::Recordset& infor = *m_pExcelRecordset;
    const std::vector<std::string> titles = RowTexts(infor);
    infor.MoveNext(); // past the column names
    // Without a second row there is no signature, and the workbook is not one of these.
    if (infor.IsEOF() || CellText(infor, 0) != kFunCodeSign) {
        showText(kUiNotFunCodeWorkbook);
        return false;
    }
    m_strDevice = CellText(infor, 1);
    m_strVersion = CellText(infor, 2);
    m_strAmendTime = funcode::WorkbookAmendTime(CellText(infor, 3));
    if (const int model = models::FromNameWord(m_strDevice); models::IsKnown(model))
        m_nDeviceModel = model;
    // A model this program does not know has no sheets to read and no tables to fill.
    if (!models::IsKnown(m_nDeviceModel)) {
        showText(kUiNotFunCodeWorkbook);
        return false;
    }
    return titlesAsWritten("Infor", titles, CFunCodeExcelExport::WrittenTitles(m_nDeviceModel, "Infor"));
}

bool CExcelDataIO::ReadSheet(int sheet)
{
    const FunCodeSheetInfo* info = funCodeSheet(sheet);
    if (info == nullptr || !sheetThere(info->name))
        return false;
    m_strSql = std::string("Select * From [") + info->name + "$]";
    m_pExcelRecordset = m_pAdoConn->GetExcelRecordset(m_strSql, m_bRecordsetOk);
    if (!m_bRecordsetOk || !m_pExcelRecordset) {
        showText(kUiSheetUnreadable);
        return false;
    }
    platform::ado::Recordset& rows = *m_pExcelRecordset;
    // A column moved or deleted in a spreadsheet program would put its texts into another
    // column of the model's tables (a Chinese name into the English one); a narrower sheet
    // lacks columns every row of its table needs.
    if (!titlesAsWritten(info->name, RowTexts(rows), CFunCodeExcelExport::WrittenTitles(m_nDeviceModel, info->name))
        || !columnsThere(info->name, rows.FieldCount(), info->columns))
        return false;
    SheetColumns& group = this->*info->group;
    group.assign(static_cast<std::size_t>(info->columns), {});
    for (auto& column : group)
        column.reserve(static_cast<std::size_t>(rows.RecordCount()));
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
        for (int c = 0; c < info->columns; ++c)
            group[static_cast<std::size_t>(c)].push_back(CellText(rows, c));
    this->*info->rows = static_cast<int>(rows.RecordCount());
    return true;
}
