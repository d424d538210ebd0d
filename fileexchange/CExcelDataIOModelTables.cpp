// The device-model import into the database: the earlier registration of the model replaced,
// the model registered, its tables created and filled, and the result loaded once by the data
// store's loader, all in one transaction, so that any failure leaves the database as it was.
#include "CExcelDataIO.h"

#include "datastore/CDBOper.h"
#include "datastore/DbTransaction.h"
#include "datastore/ModelTableSet.h"
#include "fileexchange/FunCodeCellRules.h"
#include "fileexchange/UiTextBox.h"
#include "platform/MessageBoxService.h"
#include "records/DeviceModels.h"

namespace {

// The legacy list of device models keeps a row for ZUNT0920 only.
constexpr char kLegacyModelList[] = "\"ZUNT设备型号表\"";
constexpr char kLegacyModelColumn[] = "\"设备型号\"";

// The device text decides whether the register set gets its _40Floor table, and DropDeviceTables
// applies the same test before dropping that table. The two must agree, or a replaced model would
// lose a table that is not created again, or meet one that still exists.
std::vector<ModelTable> tableSetOf(int model, const std::string& device)
{
    if (models::UsesExtendedProtocol(model))
        return ModelTableSet::ExtTables();
    return ModelTableSet::RegisterTables(models::TablesHoldFortyFloorRows(device));
}

// The message of a failed CREATE, by the table's suffix.
UiTextId createFailureText(const std::string& suffix)
{
    // clang-format off
    static const std::pair<const char*, UiTextId> kTexts[] = {
        {"_Param", kUiParamTableNotCreated},      {"_Language", kUiLanguageTableNotCreated},
        {"_Sys", kUiStatusTableNotCreated},       {"_ErrInf", kUiFaultTableNotCreated},
        {"_RealTime", kUiMonitorTableNotCreated}, {"_RTLanguage", kUiMonitorLanguageOrHelpNotCreated},
        {"_ErrDeal", kUiMonitorLanguageOrHelpNotCreated}, {"_40Floor", kUi40FloorTableNotCreated}};
    // clang-format on
    for (const auto& [tableSuffix, text] : kTexts)
        if (suffix == tableSuffix)
            return text;
    // A suffix missing from the list falls back to the parameter table's text, so a table added to
    // a set needs its own entry above to be named correctly.
    return kUiParamTableNotCreated;
}

} // namespace

// Works on the model, texts and column groups that ReadFunCodeWorkbook left in this object. A
// failed read sets the model to DM_NONE, so the check below also stops an import after an
// unsuccessful read.
bool CExcelDataIO::ImportDeviceModel(CDBOper& store)
{
    if (!models::IsKnown(m_nDeviceModel))
        return false;
    // The store's connection is borrowed for this import only, so that this object never
    // outlives a connection it points at.
    CAdoConn* const kept = IsBorrowing() ? m_pAdoConn : nullptr;
    // importInTransaction holds the transaction as a local object, so that object is gone before
    // the connection is switched back. Opening the transaction here instead would let it outlive
    // the switch.
    SetAdoConn(store.AdoConn());
    const bool imported = importInTransaction(store);
    SetAdoConn(kept);
    return imported;
}

// The steps depend on each other: tables are filled only after CreateDeviceTables returned 1, and
// the loader checks them before the commit, on the connection that holds the uncommitted rows.
// Every early return skips Commit.
bool CExcelDataIO::importInTransaction(CDBOper& store)
{
    DbTransaction transaction(*m_pAdoConn);
    if (!transaction.IsOpen())
        return false;
    if (CreateDeviceTables() != 1 || !FillDeviceTablesByKind())
        return false;
    // A model that the connect would refuse is not brought in; the loader has said why.
    if (store.CheckModelLoads(m_nDeviceModel, m_strDevice) != 1) {
        // The rollback comes before the message, so the transaction is not held open while the
        // user reads it.
        RollbackDeviceTables();
        showText(kUiImportedModelUnusable);
        return false;
    }
    return transaction.Commit() == 1;
}

// Returns 1 when the model is registered and its tables exist, still empty, and 0 on a failed
// query, a refused replacement or a failed statement. It needs the transaction of
// importInTransaction, because the old tables are dropped before the new ones are known to work.
int CExcelDataIO::CreateDeviceTables()
{
    CAdoConn& conn = *m_pAdoConn;
    m_strSql = "SELECT Device, Version, AmendTime FROM ZUNT_DeviceInf WHERE Device = ?";
    m_pDbRecordset = conn.GetRecordset(m_strSql, {m_strDevice});
    if (!m_pDbRecordset)
        return 0;
    bool found = false;
    for (platform::ado::Recordset& rows = *m_pDbRecordset; !rows.IsEOF(); rows.MoveNext()) {
        m_strFoundDevice = rows.GetString("Device");
        // The name is compared again in code, so a row that the database matches more loosely, for
        // instance ignoring case, does not count as this model.
        if (m_strFoundDevice == m_strDevice) {
            m_strFoundVersion = rows.GetString("Version");
            m_strFoundAmendTime = rows.GetString("AmendTime");
            found = true;
            break;
        }
    }
    if (found) {
        const platform::MsgAnswer answer =
            platform::messageBoxes().show({UiText(m_pSoftLanguage, kUiModelRegisteredReplace),
                                           platform::MsgCaption::None, platform::MsgButtons::OkCancel, nullptr});
        // Any answer other than Ok ends the import here, before anything has been dropped or
        // inserted.
        if (answer != platform::MsgAnswer::Ok)
            return 0;
        DropDeviceTables(models::UsesExtendedProtocol(m_nDeviceModel) ? 0 : 1);
    }

    // A date is registered in the form of the shipped rows, whatever form the workbook wrote
    // it in; any other text as the workbook has it.
    const std::string amendTime = funcode::RegistrationAmendTime(m_strAmendTime);
    m_strSql = "INSERT INTO ZUNT_DeviceInf (Device, Version, AmendTime) VALUES (?, ?, ?)";
    if (conn.ExecuteSql(m_strSql, {m_strDevice, m_strVersion, amendTime}) != 1) {
        showText(kUiModelNotRegistered);
        return 0;
    }
    for (const ModelTable& table : tableSetOf(m_nDeviceModel, m_strDevice)) {
        m_strSql = ModelTableSet::CreateStatement(m_strDevice, table);
        if (conn.ExecuteSql(m_strSql) == 1)
            continue;
        // What was created so far goes with the transaction.
        const UiTextId text = createFailureText(table.suffix);
        if (models::UsesExtendedProtocol(m_nDeviceModel)) {
            showText(text);
            RollbackDeviceTables();
        } else {
            // This undoes the registration row inserted above and the drop of an earlier model, as
            // well as the tables created so far.
            RollbackDeviceTables();
            showText(text);
        }
        return 0;
    }
    return 1;
}

// Set 0 stands for the extended-protocol tables, any other value for the register tables. The
// found version and amend time must have been filled by the lookup in CreateDeviceTables, since
// the registration row is deleted by all three values.
void CExcelDataIO::DropDeviceTables(int set)
{
    struct Drop {
        const char* suffix;
        UiTextId text;
    };
    static const Drop kExtDrops[] = {{"_Sys", kUiModelTableNotRemoved108},
                                     {"_Language", kUiModelTableNotRemoved109},
                                     {"_Param", kUiParamTableNotRemoved}};
    static const Drop kRegisterDrops[] = {
        {"_ErrInf", kUiModelTableNotRemoved111}, {"_Language", kUiModelTableNotRemoved112},
        {"_Param", kUiParamTableNotRemoved},     {"_RealTime", kUiModelTableNotRemoved113},
        {"_RTLanguage", kUiSheetUnreadable},     {"_ErrDeal", kUiErrDealTableNotRemoved},
        {"_40Floor", kUiParamTableNotWritten}};
    CAdoConn& conn = *m_pAdoConn;
    const auto drops = set == 0 ? std::vector<Drop>(std::begin(kExtDrops), std::end(kExtDrops))
                                : std::vector<Drop>(std::begin(kRegisterDrops), std::end(kRegisterDrops));
    for (const Drop& drop : drops) {
        const bool floor40 = std::string(drop.suffix) == "_40Floor";
        if (floor40 && !models::TablesHoldFortyFloorRows(m_strDevice))
            continue;
        // The table name is the device text followed directly by the suffix: ZUNT0920 with _Sys
        // gives ZUNT0920_Sys. It cannot be bound as a parameter, so it is quoted as an identifier.
        m_strSql =
            "DROP TABLE " + platform::ado::QuoteIdentifier((floor40 ? m_strDevice : m_strFoundDevice) + drop.suffix);
        if (conn.ExecuteSql(m_strSql) != 1) {
            showText(drop.text);
            return;
        }
    }
    m_strSql = "DELETE FROM ZUNT_DeviceInf WHERE Device = ? AND Version = ? AND AmendTime = ?";
    conn.ExecuteSql(m_strSql, {m_strFoundDevice, m_strFoundVersion, m_strFoundAmendTime});
    if (set == 0) {
        m_strSql = std::string("DELETE FROM ") + kLegacyModelList + " WHERE " + kLegacyModelColumn + " = ?";
        conn.ExecuteSql(m_strSql, {m_strFoundDevice});
    }
}

void CExcelDataIO::RollbackDeviceTables()
{
    // The check lets several failure paths call this in turn: once a row refusal has rolled back,
    // a further call finds no open transaction and does nothing.
    if (m_pAdoConn->InTrans())
        m_pAdoConn->RollbackTrans();
}

bool CExcelDataIO::FillDeviceTablesByKind()
{
    return models::UsesExtendedProtocol(m_nDeviceModel) ? FillDeviceTablesExt() : FillDeviceTables();
}

// The row is an index into the sheet's column groups, where ReadSheet stores the titles at index
// 0. The first data row therefore has index 1 and is reported as row 2. An empty reason leaves out
// the colon and the text after it.
void CExcelDataIO::refuseImportRow(UiTextId failureText, int sheet, int row, const std::string& reason)
{
    RollbackDeviceTables();
    // Rows as the spreadsheet numbers them: the title row is row 1.
    ShowPlainBox(UiText(m_pSoftLanguage, failureText) + "\n" + sheetName(sheet) + ", "
                 + UiText(m_pSoftLanguage, kUiRowWord) + " " + std::to_string(row + 1)
                 + (reason.empty() ? std::string() : ": " + reason));
}

// A negative count is an error code, not a number of decimals. On false the import is already
// rolled back and the user told, so the caller just returns and must not use decimals.
bool CExcelDataIO::importDecimalCount(const std::string& unit, UiTextId failureText, int sheet, int row, int& decimals)
{
    decimals = funcode::DecimalCount(unit);
    if (decimals >= 0)
        return true;
    const UiTextId reason = decimals == funcode::kUnitNotANumber ? kUiNotANumber : kUiMinUnitTooFine;
    refuseImportRow(failureText, sheet, row, UiText(m_pSoftLanguage, reason) + " (\"" + unit + "\")");
    return false;
}

// With an empty names list the values belong to the table's columns in order from the first;
// otherwise names must hold at least one entry per value. Too few columns or names makes at()
// throw.
bool CExcelDataIO::insertImportRow(const ModelTable& table, const std::vector<const char*>& names,
                                   const std::vector<std::string>& values, UiTextId failureText, int sheet, int row)
{
    std::string columns;
    std::string marks;
    SqlParams params;
    params.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const char* name = names.empty() ? table.columns.at(i).name : names.at(i);
        const ModelColumn* column = nullptr;
        for (const ModelColumn& candidate : table.columns)
            if (std::string_view(candidate.name) == name)
                column = &candidate;
        platform::ado::Value value;
        // A name the table does not have is refused as a misfit instead of reaching the database.
        // It never counts as TooLong, which is why the branch below can read column->maxLength
        // without a null check.
        const ModelTableSet::Misfit misfit = column == nullptr ? ModelTableSet::Misfit::NotANumber
                                                               : ModelTableSet::ColumnValue(*column, values[i], value);
        if (misfit == ModelTableSet::Misfit::TooLong) {
            refuseImportRow(failureText, sheet, row,
                            UiText(m_pSoftLanguage, kUiTextTooLong) + " (" + name + ", "
                                + UiText(m_pSoftLanguage, kUiMostCharacters) + ": " + std::to_string(column->maxLength)
                                + ")");
            return false;
        }
        if (misfit != ModelTableSet::Misfit::None) {
            refuseImportRow(failureText, sheet, row,
                            UiText(m_pSoftLanguage, kUiNotANumber) + " (" + name + " \"" + values[i] + "\")");
            return false;
        }
        // Columns, marks and params grow together, so the n-th mark receives the n-th value. Three
        // values give the marks "?, ?, ?".
        columns += (i > 0 ? ", " : "") + platform::ado::QuoteIdentifier(name);
        marks += i > 0 ? ", ?" : "?";
        params.push_back(std::move(value));
    }
    m_strSql =
        "INSERT INTO " + ModelTableSet::TableName(m_strDevice, table) + " (" + columns + ") VALUES (" + marks + ")";
    if (m_pAdoConn->ExecuteSql(m_strSql, params) == 1)
        return true;
    // The database has said why.
    refuseImportRow(failureText, sheet, row, {});
    return false;
}
