// The saved-records catalogue: listing snapshots and recordings, their comments, and deleting
// a record together with its table.
#include "CDBOper.h"

#include "datastore/DbTransaction.h"

using platform::ado::QuoteIdentifier;

namespace {

constexpr int kSelectSnapshots = 1;

// Any selector other than 1 means recordings. The names are fixed literals, so callers join them
// into the SQL text without quoting.
const char* catalogueOf(int selector) { return selector == kSelectSnapshots ? "ZUNT_ParamAmendSave" : "ZUNT_Wave"; }

} // namespace

// Cuts at the first underscore only, so a record name may contain further ones: ZUNT0612Wave_a_b
// gives a_b. A name without an underscore comes back whole.
std::string CDBOper::RecordNameOf(const std::string& tableName)
{
    const std::size_t underscore = tableName.find('_');
    return underscore == std::string::npos ? tableName : tableName.substr(underscore + 1);
}

int CDBOper::ReadSavedLists(std::vector<strSaveParamTableName>& snapshots, std::vector<std::string>& recordings)
{
    // The two catalogues are queried independently: when one query returns no recordset the other
    // list is still filled, and the result is 0.
    int result = 1;
    try {
        if (const RecordsetPtr rows =
                m_pAdoConn->GetRecordset("SELECT * FROM ZUNT_ParamAmendSave ORDER BY SaveTime, rowid")) {
            // Entries reach the caller's list only after the last row has been read, so a getter
            // that throws adds no partial list of snapshots.
            std::vector<strSaveParamTableName> read;
            for (; !rows->IsEOF(); rows->MoveNext()) {
                strSaveParamTableName entry;
                entry.Engine = rows->GetInt("Engine");
                entry.DevKind = rows->GetString("DevKind");
                entry.Version = rows->GetString("Version");
                entry.SaveTime = rows->GetString("SaveTime");
                entry.TableName = rows->GetString("TableName");
                entry.RecordName = RecordNameOf(entry.TableName);
                entry.Explan = rows->GetString("Explan");
                read.push_back(std::move(entry));
            }
            snapshots.insert(snapshots.end(), read.begin(), read.end());
        } else {
            result = 0;
        }
        if (const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT * FROM ZUNT_Wave ORDER BY SaveTime, rowid")) {
            std::vector<std::string> read;
            for (; !rows->IsEOF(); rows->MoveNext()) {
                read.push_back(rows->GetString("Device"));
                // The empty text holds the second of five places, so the entries of appended
                // recording n, counted from 0, start 5 * n places after the old end of the list.
                read.emplace_back();
                read.push_back(rows->GetString("SaveTime"));
                read.push_back(RecordNameOf(rows->GetString("TableName")));
                read.push_back(rows->GetString("Explan"));
            }
            recordings.insert(recordings.end(), read.begin(), read.end());
        } else {
            result = 0;
        }
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
    return result;
}

int CDBOper::ReadParamSaveList(int kind, int engine, std::vector<std::string>& list)
{
    const RecordsetPtr rows = m_pAdoConn->GetRecordset(
        "SELECT * FROM ZUNT_ParamAmendSave WHERE DevKind = ? AND Engine = ? ORDER BY SaveTime, rowid", {kind, engine});
    if (!rows)
        return 0;
    try {
        // The list is flat, five texts per row in the order of the column names below: 3 matching
        // rows append 15 entries. Changing that order or number shifts what every reader of the
        // list finds by position.
        std::vector<std::string> read;
        for (; !rows->IsEOF(); rows->MoveNext())
            for (const char* column : {"DevKind", "Version", "SaveTime", "TableName", "Engine"})
                read.push_back(rows->GetString(column));
        list.insert(list.end(), read.begin(), read.end());
        return 1;
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
}

int CDBOper::ReadWaveList(std::vector<std::string>& list)
{
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT * FROM ZUNT_Wave ORDER BY SaveTime, rowid");
    if (!rows)
        return 0;
    try {
        std::vector<std::string> read;
        for (; !rows->IsEOF(); rows->MoveNext()) {
            read.push_back(rows->GetString("Device"));
            read.emplace_back();
            read.push_back(rows->GetString("SaveTime"));
            // The full table name is stored here, unlike in ReadSavedLists, which strips it to the
            // record name. The lookups by table name need this full form.
            read.push_back(rows->GetString("TableName"));
        }
        list.insert(list.end(), read.begin(), read.end());
        return 1;
    } catch (const std::exception& failure) {
        showReadError(failure);
        return 0;
    }
}

namespace {

// The comment of the first catalogue row naming the table; false when there is none.
bool readComment(CAdoConn& conn, const char* catalogue, const std::string& tableName, std::string& comment)
{
    // Rowid order makes the first row the same one that findCatalogueRow picks, so the comment
    // shown belongs to the row a deletion would remove.
    const RecordsetPtr rows = conn.GetRecordset(
        std::string("SELECT Explan FROM ") + catalogue + " WHERE TableName = ? ORDER BY rowid", {tableName});
    if (!rows || rows->IsEOF())
        return false;
    comment = rows->GetString(0);
    return true;
}

} // namespace

int CDBOper::GetParamSaveExplan(const std::string& tableName, std::string& comment)
{
    if (readComment(*m_pAdoConn, "ZUNT_ParamAmendSave", tableName, comment))
        return 1;
    showUiText(kUiSnapshotNotFound);
    return 0;
}

int CDBOper::GetWaveExplan(const std::string& tableName, std::string& comment)
{
    if (readComment(*m_pAdoConn, "ZUNT_Wave", tableName, comment))
        return 1;
    showUiText(kUiWaveRecordMissing);
    return 0;
}

// Updates every row that names the table. The number of changed rows is not asked for, so 0 means
// that the command itself failed.
int CDBOper::UpdateSavedExplan(int selector, const std::string& comment, const std::string& tableName)
{
    if (m_pAdoConn->ExecuteSql(std::string("UPDATE ") + catalogueOf(selector) + " SET Explan = ? WHERE TableName = ?",
                               {comment, tableName}))
        return 1;
    showUiText(kUiCommentNotChanged);
    return 0;
}

// Keeps a failed query (-1) apart from a missing row (0), so that callers do not tell the user a
// record is gone when the database could not be read. rowId is written only when the answer is 1.
int CDBOper::findCatalogueRow(const std::string& catalogue, const std::string& tableName, std::int64_t& rowId)
{
    const RecordsetPtr entry = m_pAdoConn->GetRecordset(
        "SELECT rowid FROM " + catalogue + " WHERE TableName = ? ORDER BY rowid LIMIT 1", {tableName});
    if (!entry)
        return -1;
    if (entry->IsEOF())
        return 0;
    rowId = entry->GetInt64("rowid");
    return 1;
}

int CDBOper::SavedRecordExists(int selector, const std::string& tableName)
{
    std::int64_t rowId = 0;
    return findCatalogueRow(catalogueOf(selector), tableName, rowId);
}

int CDBOper::DeleteSavedRecord(int selector, const std::string& tableName)
{
    const std::string catalogue = catalogueOf(selector);
    const UiTextId noRowText = selector == kSelectSnapshots ? kUiSnapshotNotFound : kUiWaveRecordMissing;
    std::int64_t rowId = 0;
    const int listed = findCatalogueRow(catalogue, tableName, rowId);
    if (listed < 0)
        return 0;
    // Only a table that the catalogue names is a saved record; nothing else is ever dropped.
    if (listed == 0) {
        showUiText(noRowText);
        return 0;
    }
    // SQLite treats table names as equal in any letter case, so the lookup ignores case as the
    // DROP below does. It runs before the transaction begins, and a failed query ends the call
    // with nothing changed.
    const RecordsetPtr table = m_pAdoConn->GetRecordset(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {tableName});
    if (!table)
        return 0;
    const bool tableExists = !table->IsEOF();

    // From here to Commit, row and table go together: each early return leaves the transaction
    // uncommitted.
    DbTransaction transaction(*m_pAdoConn);
    if (!transaction.IsOpen())
        return 0;
    // Deleting by rowid removes one row only, even if several name the same table.
    if (!m_pAdoConn->ExecuteSql("DELETE FROM " + catalogue + " WHERE rowid = ?", {rowId}))
        return 0;
    // A missing table skips the DROP, which would otherwise fail and bring the row back, leaving
    // an entry that could never be deleted.
    if (tableExists && !m_pAdoConn->ExecuteSql("DROP TABLE " + QuoteIdentifier(tableName))) {
        showUiText(kUiRecordNotDeleted); // the transaction's end puts the row back
        return 0;
    }
    // The row and the table are gone for good only once this succeeds, so the result is decided
    // after it.
    if (!transaction.Commit()) {
        showUiText(kUiRecordNotDeleted);
        return 0;
    }
    // A record whose table was already gone is no longer listed, but the user learns that
    // its values could not be found.
    if (!tableExists) {
        showUiText(kUiRecordNotDeleted);
        return 0;
    }
    return 1;
}
