/*
 * Sets up the connection object and the database path, shows failures to the user, and works on
 * the fault-help, snapshot and device-information tables. OpenDB takes its path from m_strDBPath,
 * so BuildDBPath, InitDB or SetDBPath has to run before it. Statements go through m_pAdoConn, and
 * a null recordset from it stands for a failed query, which is kept apart from a query that found
 * no rows. Values are bound as parameters, while table names that vary, which SQL cannot bind,
 * pass through QuoteIdentifier.
 */
#include "CDBOper.h"

#include "datastore/FailureText.h"
#include "datastore/ProgramFolder.h"
#include "records/DeviceModels.h"
#include "platform/MessageBoxService.h"
#include "platform/ado/AdoError.h"

using platform::ado::QuoteIdentifier;

namespace {

// Builds the fault-help table name from the kind's model word: a word of ZUNT0612 gives
// ZUNT0612_ErrDeal. An empty result means there is no table to ask, and both callers test for it
// before running any SQL.
std::string errDealTable(int kind)
{
    const std::string word(models::TableWord(kind));
    return word.empty() ? std::string() : word + "_ErrDeal";
}

// Column suffix of a model table's texts in a language; false for an unknown language.
bool languageSuffix(int language, std::string& suffix)
{
    // The suffix completes a column name: for ErrName, Chinese reads ErrName itself, English
    // ErrNameEng and user-defined ErrNameDef. Since an empty suffix is a valid answer, an unknown
    // language has to be reported through the return value.
    switch (language) {
    case LANG_CHINESE:
        suffix.clear();
        return true;
    case LANG_ENGLISH:
        suffix = "Eng";
        return true;
    case LANG_DEFINE:
        suffix = "Def";
        return true;
    default:
        return false;
    }
}

} // namespace

CDBOper::CDBOper() : m_pAdoConn(std::make_unique<CAdoConn>()) {}

CDBOper::~CDBOper() = default;

void CDBOper::BuildDBPath() { m_strDBPath = DefaultDatabasePath(); }

void CDBOper::InitDB()
{
    m_pAdoConn->CreateDbConnection();
    BuildDBPath();
}

int CDBOper::OpenDB(const std::string& /*name*/, int kind) { return m_pAdoConn->OpenDatabase(m_strDBPath, kind); }

// Only the pointer is kept here, so the table must stay alive until another call replaces it or
// this object is gone.
void CDBOper::SetSoftLanguage(const UiTextTable* texts)
{
    m_pSoftLanguage = texts;
    m_pAdoConn->SetSoftLanguage(texts);
}

void CDBOper::showUiText(UiTextId text) const { platform::showMessage(UiText(m_pSoftLanguage, text)); }

void CDBOper::showReadError(const std::exception& failure) const
{
    platform::showMessage(ComposeFailureText(m_pSoftLanguage, kUiQueryFailed, failure.what()));
}

int CDBOper::GetErrDealCount(int kind)
{
    const std::string table = errDealTable(kind);
    if (table.empty())
        return 0;
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT count(*) FROM " + QuoteIdentifier(table));
    if (!rows || rows->IsEOF())
        return 0;
    return rows->Field(0).toInt32();
}

int CDBOper::ReadErrDealTable(int kind, int language, int count, std::vector<strErrDealRec>& records)
{
    const std::string table = errDealTable(kind);
    std::string suffix;
    if (table.empty() || !languageSuffix(language, suffix))
        return 0;
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY rowid");
    if (!rows)
        return 0;
    try {
        // Rows are collected in a local vector first, so a getter that throws halfway leaves the
        // caller's records untouched.
        std::vector<strErrDealRec> read;
        for (int i = 0; i < count && !rows->IsEOF(); ++i, rows->MoveNext()) {
            strErrDealRec record;
            record.ErrLevel = rows->GetInt("ErrLevel");
            record.ErrCount = rows->GetString("ErrCount");
            record.ErrName = rows->GetString("ErrName" + suffix);
            record.ErrCause = rows->GetString("ErrCause" + suffix);
            record.ErrDeal = rows->GetString("ErrDeal" + suffix);
            read.push_back(std::move(record));
        }
        // The test for a positive count keeps a negative one from turning into a huge size in the
        // cast. With count 10, empty records and 7 stored rows, records grows to 10, the first 7
        // are filled and the last 3 stay default-constructed. Records that were already longer
        // keep their old content behind the rows read.
        if (count > 0 && records.size() < static_cast<std::size_t>(count))
            records.resize(static_cast<std::size_t>(count));
        std::move(read.begin(), read.end(), records.begin());
        return 1;
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
}

int CDBOper::UpdateParamValue(const std::string& tableName, const strParamRec& record)
{
    // The name comes from a list row; only a snapshot that the catalogue knows may be written,
    // never a model's factory table or any other table of the database.
    std::int64_t rowId = 0;
    const int listed = findCatalogueRow("ZUNT_ParamAmendSave", tableName, rowId);
    if (listed < 0)
        return 0;
    if (listed == 0) {
        showUiText(kUiSnapshotNotFound);
        return 0;
    }
    // The rows of both motor types share their codes: a motor-specific value goes into the row
    // of its own kind only.
    const bool motorSpecific = record.Kind >= PK_NUMBER_ASYNC && record.Kind <= PK_OPTION_SYNC;
    std::int64_t changed = 0;
    const int ran =
        motorSpecific
            ? m_pAdoConn->ExecuteSql("UPDATE " + QuoteIdentifier(tableName)
                                         + " SET ValueV = ? WHERE FunCode = ? AND Kind = ?",
                                     {record.CurValue, record.FunCode, record.Kind}, &changed)
            : m_pAdoConn->ExecuteSql("UPDATE " + QuoteIdentifier(tableName) + " SET ValueV = ? WHERE FunCode = ?",
                                     {record.CurValue, record.FunCode}, &changed);
    // A command that ran but matched no row also gives 0, and no message is shown for it here.
    return ran && changed > 0 ? 1 : 0;
}

int CDBOper::WriteDeviceLanguageExt(const std::string&, const std::string&, const std::vector<std::string>&,
                                    const std::vector<std::string>&)
{
    return 1;
}

int CDBOper::ReadDeviceLanguageExt(const std::string&, std::vector<std::string>&, std::vector<std::string>&,
                                   std::vector<std::string>&)
{
    return 1;
}

int CDBOper::ReadDeviceInf(std::string& version)
{
    const std::string word(models::TableWord(m_nDeviceKind));
    if (word.empty())
        return 0;
    // The prefix is set and the old texts are cleared before the query, so a missing row or a
    // failed read cannot leave another model's version behind. The call still returns 1 then, with
    // an empty version.
    m_strTablePrefix = word;
    m_strVersion.clear();
    m_strAmendTime.clear();
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset("SELECT * FROM ZUNT_DeviceInf WHERE Device = ? ORDER BY rowid", {word});
    if (rows && !rows->IsEOF()) {
        try {
            // Both columns are read before either member is set, so Version and AmendTime change
            // together or not at all.
            const std::string readVersion = rows->GetString("Version");
            const std::string readAmendTime = rows->GetString("AmendTime");
            m_strVersion = readVersion;
            m_strAmendTime = readAmendTime;
        } catch (const std::exception& failure) {
            showReadError(failure);
        }
    }
    version = m_strVersion;
    return 1;
}

RecordsetPtr CDBOper::GetDeviceInfRecordset()
{
    return m_pAdoConn->GetRecordset("SELECT * FROM ZUNT_DeviceInf ORDER BY rowid");
}

int CDBOper::GetFamilyTableNames(std::vector<std::string>& names)
{
    if (!m_pAdoConn->IsDbOpen()) {
        showUiText(kUiConnectionNotOpen);
        return 0;
    }
    // A failed listing must not read as "no such names": a new record table could then be
    // created over an existing one.
    const RecordsetPtr rows = m_pAdoConn->GetRecordset(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 4) = 'ZUNT' COLLATE NOCASE "
        "ORDER BY name COLLATE NOCASE, name");
    if (!rows)
        return 0;
    for (; !rows->IsEOF(); rows->MoveNext())
        names.push_back(rows->GetString(0));
    return 1;
}
