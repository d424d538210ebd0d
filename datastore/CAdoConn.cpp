/*
 * Runs database and workbook calls through guarded, which turns what they throw into message boxes
 * and plain results. Each query result is kept beside its connection and also handed to the caller
 * as a shared pointer. A failed open or closing write of a workbook leaves its code, system error
 * and side in members, from which WorkbookFailureText later builds its text. The message helpers
 * at the end take their UI texts from the table set through SetSoftLanguage.
 */
#include "CAdoConn.h"

#include <exception>

#include <sqlite3.h>

#include "datastore/FailureText.h"
#include "records/Enums.h"
#include "platform/FileSave.h"
#include "platform/MessageBoxService.h"
#include "platform/ado/AdoError.h"

using platform::ado::AdoError;
using platform::ado::Connection;
using platform::ado::ExcelSheets;

namespace {

// Anything else that escapes the database layer (memory, mostly) is reported like its errors.
AdoError asAdoError(const std::exception& failure)
{
    // Every such exception gets the code SQLITE_NOMEM, whatever its type, so the reporters have
    // one error type to handle.
    return AdoError(SQLITE_NOMEM, failure.what(), sqlite3_errstr(SQLITE_NOMEM));
}

// Runs a call into the database layer; whatever it throws reaches report as an AdoError.
// True when the call ran through.
template <class Call, class Report>
bool guarded(Call&& call, Report&& report)
{
    // The AdoError handler stands first so that the error keeps its own code and texts. Only what
    // derives from std::exception is caught, and an exception thrown by `report` itself is passed
    // on to the caller.
    try {
        call();
        return true;
    } catch (const AdoError& error) {
        report(error);
    } catch (const std::exception& failure) {
        report(asAdoError(failure));
    }
    return false;
}

} // namespace

CAdoConn::CAdoConn() = default;

CAdoConn::~CAdoConn()
{
    // Closing the write side saves its workbook, so destroying this object while one is open can
    // still write a file and show a box.
    CloseDb();
    CloseExcelRead();
    CloseExcelWrite();
}

int CAdoConn::CreateDbConnection()
{
    m_pDbRecordset.reset();
    m_pDbConnection = std::make_unique<Connection>();
    return 1;
}

int CAdoConn::OpenDatabase(const std::string& path, int kind)
{
    // Stored before any check, so DbPath() gives the path last tried, even when opening it failed.
    m_strDbPath = path;
    if (kind != DB_ACCESS) {
        showBox("unknown kind of database: " + std::to_string(kind));
        return 0;
    }
    if (!m_pDbConnection)
        CreateDbConnection();
    return guarded([&] { m_pDbConnection->OpenFile(path); }, [this](const AdoError& e) { showBox(e.description()); })
               ? 1
               : 0;
}

bool CAdoConn::IsDbOpen() const { return m_pDbConnection && m_pDbConnection->IsOpen(); }

RecordsetPtr CAdoConn::GetRecordset(const std::string& sql, const SqlParams& params)
{
    if (!IsDbOpen()) {
        showUiText(kUiConnectionNotOpen);
        return nullptr;
    }
    // Dropping the old recordset first makes a failed query return nullptr instead of the previous
    // answer. A caller that still holds the old one keeps it alive through its own pointer.
    m_pDbRecordset.reset();
    guarded([&] { m_pDbRecordset = m_pDbConnection->Query(sql, params); },
            [this](const AdoError& e) { showComposed(kUiQueryFailed, e, true); });
    return m_pDbRecordset;
}

int CAdoConn::ExecuteSql(const std::string& sql, const SqlParams& params, std::int64_t* rowsAffected)
{
    // Cleared before the first return, so the caller reads 0 on every failing path.
    if (rowsAffected)
        *rowsAffected = 0;
    if (!IsDbOpen()) {
        showUiText(kUiConnectionNotOpen);
        return 0;
    }
    std::int64_t changed = 0;
    if (!guarded([&] { changed = m_pDbConnection->Execute(sql, params); },
                 [this](const AdoError& e) { showCommandFailure(e); }))
        return 0;
    if (rowsAffected)
        *rowsAffected = changed;
    return 1;
}

// Begin, Commit and Rollback share one signature, so a member pointer picks the step and the open
// check and the reporting stand here once. No transaction flag is kept in this class; InTrans asks
// the connection.
int CAdoConn::runTransactionStep(void (Connection::*step)())
{
    if (!IsDbOpen()) {
        showUiText(kUiConnectionNotOpen);
        return 0;
    }
    return guarded([&] { ((*m_pDbConnection).*step)(); }, [this](const AdoError& e) { showCommandFailure(e); }) ? 1 : 0;
}

int CAdoConn::BeginTrans() { return runTransactionStep(&Connection::Begin); }

int CAdoConn::CommitTrans() { return runTransactionStep(&Connection::Commit); }

int CAdoConn::RollbackTrans() { return runTransactionStep(&Connection::Rollback); }

bool CAdoConn::InTrans() const { return IsDbOpen() && m_pDbConnection->InTransaction(); }

void CAdoConn::CloseDb()
{
    m_pDbRecordset.reset();
    if (m_pDbConnection)
        m_pDbConnection->Close();
    m_pDbConnection.reset();
}

// ---- Excel sides ----

int CAdoConn::CreateExcelReadConnection()
{
    m_pExcelReadRecordset.reset();
    m_pExcelReadConnection = std::make_unique<ExcelSheets>();
    return 1;
}

int CAdoConn::CreateExcelWriteConnection()
{
    m_pExcelWriteConnection = std::make_unique<ExcelSheets>();
    return 1;
}

int CAdoConn::openExcel(std::unique_ptr<ExcelSheets>& side, const std::string& path, ExcelSheets::Mode mode,
                        bool showFailure)
{
    if (!side)
        side = std::make_unique<ExcelSheets>();
    return guarded([&] { side->Open(path, mode); },
                   [this, showFailure, mode](const AdoError& e) {
                       // Recorded whether or not a box is shown, since a caller that turned the
                       // box off needs these for WorkbookFailureText. A later success does not
                       // clear them, so they have meaning only after a failure.
                       m_nExcelFailure = e.code();
                       m_nExcelSystemError = e.systemError();
                       m_bExcelFailureWriting = mode == ExcelSheets::Mode::Write;
                       if (showFailure)
                           showBox(e.description());
                   })
               ? 1
               : 0;
}

int CAdoConn::OpenExcelRead(const std::string& path, bool showFailure)
{
    m_pExcelReadRecordset.reset();
    return openExcel(m_pExcelReadConnection, path, ExcelSheets::Mode::Read, showFailure);
}

int CAdoConn::OpenExcelWrite(const std::string& path)
{
    return openExcel(m_pExcelWriteConnection, path, ExcelSheets::Mode::Write);
}

bool CAdoConn::IsExcelReadOpen() const { return m_pExcelReadConnection && m_pExcelReadConnection->IsOpen(); }

bool CAdoConn::ExcelReadHasSheet(const std::string& sheet) const
{
    return IsExcelReadOpen() && m_pExcelReadConnection->HasSheet(sheet);
}

bool CAdoConn::IsExcelWriteOpen() const { return m_pExcelWriteConnection && m_pExcelWriteConnection->IsOpen(); }

RecordsetPtr CAdoConn::GetExcelRecordset(const std::string& sql, std::uint8_t& ok, const SqlParams& params)
{
    // Set to 1 only after the query ran, so both failing paths leave 0 together with nullptr.
    ok = 0;
    if (!IsExcelReadOpen()) {
        showUiText(kUiConnectionNotOpen);
        return nullptr;
    }
    m_pExcelReadRecordset.reset();
    if (guarded([&] { m_pExcelReadRecordset = m_pExcelReadConnection->Query(sql, params); },
                [this](const AdoError& e) { showComposed(kUiQueryFailed, e, true); }))
        ok = 1;
    return m_pExcelReadRecordset;
}

int CAdoConn::ExecuteExcelSql(const std::string& sql, const SqlParams& params)
{
    if (!IsExcelWriteOpen()) {
        showUiText(kUiConnectionNotOpen);
        return 0;
    }
    return guarded([&] { m_pExcelWriteConnection->Execute(sql, params); },
                   [this](const AdoError& e) { showBox(e.description()); })
               ? 1
               : 0;
}

void CAdoConn::CloseExcelRead()
{
    m_pExcelReadRecordset.reset();
    // The read side has nothing to save, so it is discarded, while the write side goes through
    // Close, which writes the workbook and can fail.
    if (m_pExcelReadConnection)
        m_pExcelReadConnection->Discard();
    m_pExcelReadConnection.reset();
}

int CAdoConn::CloseExcelWrite(bool showFailure)
{
    // With no write connection there is nothing to write, and the call counts as a success.
    int result = 1;
    if (m_pExcelWriteConnection
        && !guarded([&] { m_pExcelWriteConnection->Close(); },
                    [this, showFailure](const AdoError& e) {
                        m_nExcelFailure = e.code();
                        m_nExcelSystemError = e.systemError();
                        m_bExcelFailureWriting = true;
                        if (showFailure)
                            showBox(e.description());
                    }))
        result = 0;
    // The connection goes even when the write failed, so trying again means opening the workbook
    // and running its statements anew.
    m_pExcelWriteConnection.reset();
    return result;
}

// The same code can mean different things on the two sides: SQLITE_CANTOPEN is a missing or
// unreadable file when reading, but a folder that cannot be written when writing. Any other code
// on the read side means the file holds no workbook.
UiTextId CAdoConn::WorkbookFailureReason(int code, bool writing)
{
    if (!writing)
        return code == SQLITE_CANTOPEN ? kUiFileMissingOrUnreadable : kUiFileNoWorkbook;
    switch (code) {
    case SQLITE_READONLY:
        return kUiFileNotWritable;
    case SQLITE_CANTOPEN:
        return kUiFolderNotWritable;
    case SQLITE_FULL:
        return kUiDiskFull;
    case SQLITE_IOERR:
        return kUiFileWriteFailed;
    default:
        return kUiWorkbookValueRefused;
    }
}

// The recorded side chooses the reason, so this belongs right after the failure, before another
// open or close of a workbook can replace it.
std::string CAdoConn::WorkbookFailureText(UiTextId lead, const std::string& path) const
{
    return FileFailureText(m_pSoftLanguage, lead, m_bExcelFailureWriting, path,
                           WorkbookFailureReason(m_nExcelFailure, m_bExcelFailureWriting),
                           platform::systemReason(m_nExcelSystemError));
}

// ---- end of the Excel sides ----

void CAdoConn::showBox(const std::string& text) const
{
    platform::messageBoxes().show({text, platform::MsgCaption::Application, platform::MsgButtons::Ok, nullptr});
}

void CAdoConn::showUiText(UiTextId text) const
{
    // A message made of UI texts alone waits for the table: before it is handed over there is
    // nothing to show.
    if (m_pSoftLanguage != nullptr)
        showBox(UiText(m_pSoftLanguage, text));
}

// Shows up to two boxes, where a failed query shows one with the description inside it.
void CAdoConn::showCommandFailure(const AdoError& error) const
{
    showBox(error.description());
    // Without its UI texts the second box may say only what the first one said.
    const std::string composed = composedText(kUiCommandFailed, error, false);
    if (composed != error.description())
        showBox(composed);
}

void CAdoConn::showComposed(UiTextId head, const AdoError& error, bool withDescription) const
{
    showBox(composedText(head, error, withDescription));
}

std::string CAdoConn::composedText(UiTextId head, const AdoError& error, bool withDescription) const
{
    // With system text "S" and description "D" a query's detail becomes "S", a line break and "D";
    // when both are "S" it stays "S".
    std::string detail = error.systemText();
    // A failed query shows no other box, so its own description (which table, which column)
    // goes on a last line, unless it only says again what the fixed text says.
    if (withDescription && !error.description().empty() && error.description() != error.systemText())
        detail += "\r\n" + error.description();
    return ComposeFailureText(m_pSoftLanguage, head, detail);
}
