#pragma once
// The one place where the program talks to its database. It opens and closes the connection,
// runs queries and commands with bound values, and turns every failure of running a statement
// into a message box and a failure result, so that no such error leaves it as an exception. The
// recordsets it returns throw from their getters; CDBOper catches those.
//
// A query's recordset holds all its rows: the caller may keep it while later queries run.
// The workbook sides (an Excel file opened for reading or writing) sit next to the database
// side with the same shape: a connection and its current recordset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/ExcelSheets.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Value.h"
#include "records/UiTextCatalogue.h"

namespace platform::ado {
class AdoError;
}

using RecordsetPtr = std::shared_ptr<platform::ado::Recordset>;
using SqlParams = platform::ado::Params;

class CAdoConn {
public:
    CAdoConn();
    ~CAdoConn();
    CAdoConn(const CAdoConn&) = delete;
    CAdoConn& operator=(const CAdoConn&) = delete;

    // Makes a new connection object for the database side; an earlier one closes with it.
    int CreateDbConnection();
    // Opens an existing database file (kind DB_ACCESS). 1, or 0 after showing why.
    int OpenDatabase(const std::string& path, int kind);
    bool IsDbOpen() const;
    // A query with its values bound in order; nullptr (after a message) when it cannot run.
    RecordsetPtr GetRecordset(const std::string& sql, const SqlParams& params = {});
    // One command with its values bound in order. 1 when it ran, 0 after its messages.
    // rowsAffected, when given, receives the number of rows it inserted, changed or deleted.
    int ExecuteSql(const std::string& sql, const SqlParams& params = {}, std::int64_t* rowsAffected = nullptr);
    void CloseDb();

    // One transaction at a time on the database side; 1, or 0 after showing why. Writers that
    // must leave all or nothing behind run their statements between these.
    int BeginTrans();
    int CommitTrans();
    int RollbackTrans();
    bool InTrans() const;

    // ---- Excel sides: a workbook opened for reading, and one opened for writing ----
    // Sheets are tables (columns F1..Fn, no header row), named [Sheet$]. The write side takes
    // CREATE TABLE and INSERT INTO and writes the workbook when it closes; after a failed
    // statement it writes nothing.
    // Make a new connection object for a side; an earlier one is dropped unsaved. 1.
    int CreateExcelReadConnection();
    int CreateExcelWriteConnection();
    // 1, or 0 after showing why (missing file, not a workbook); with `showFailure` off the
    // caller says it itself, so that a failed open gets one box.
    int OpenExcelRead(const std::string& path, bool showFailure = true);
    int OpenExcelWrite(const std::string& path);
    bool IsExcelReadOpen() const;
    // Whether the workbook open for reading has a sheet of this name.
    bool ExcelReadHasSheet(const std::string& sheet) const;
    bool IsExcelWriteOpen() const;
    // A query on the read side; ok is set to 1, or to 0 with nullptr after a message.
    RecordsetPtr GetExcelRecordset(const std::string& sql, std::uint8_t& ok, const SqlParams& params = {});
    // One command on the write side. 1 when it ran, 0 after showing why.
    int ExecuteExcelSql(const std::string& sql, const SqlParams& params = {});
    void CloseExcelRead();
    // Writes the workbook (see above) and closes. 1, or 0 after showing why it was not written
    // (with `showFailure` off the caller says it itself).
    int CloseExcelWrite(bool showFailure = true);
    // The text of one box for the last open of the read side or write of the write side that
    // failed: the lead text, the workbook's path and what went wrong with its file, in the UI
    // language. A writer's lead is followed by a colon.
    std::string WorkbookFailureText(UiTextId lead, const std::string& path) const;
    // What went wrong with a workbook's file, by the code of its failure (ExcelSheets).
    static UiTextId WorkbookFailureReason(int code, bool writing);
    // ---- end of the Excel sides ----

    const std::string& DbPath() const { return m_strDbPath; }
    // The UI-text table the messages take their texts from; nullptr until it is loaded. Until
    // then the messages leave their UI texts out, and one made of UI texts only is not shown.
    void SetSoftLanguage(const UiTextTable* texts) { m_pSoftLanguage = texts; }

private:
    void showBox(const std::string& text) const;
    // A failed command: the layer's own description, then the composed message.
    void showCommandFailure(const platform::ado::AdoError& error) const;
    // The failure text composed under head (ComposeFailureText) from the error's fixed text.
    void showComposed(UiTextId head, const platform::ado::AdoError& error, bool withDescription) const;
    std::string composedText(UiTextId head, const platform::ado::AdoError& error, bool withDescription) const;
    void showUiText(UiTextId text) const;
    // Opens one Excel side, creating its connection object when there is none.
    int openExcel(std::unique_ptr<platform::ado::ExcelSheets>& side, const std::string& path,
                  platform::ado::ExcelSheets::Mode mode, bool showFailure = true);
    // Runs Begin, Commit or Rollback of the database side, reporting a failure like a command.
    int runTransactionStep(void (platform::ado::Connection::*step)());

    std::unique_ptr<platform::ado::Connection> m_pDbConnection;
    RecordsetPtr m_pDbRecordset;
    std::string m_strDbPath;
    // Excel sides.
    std::unique_ptr<platform::ado::ExcelSheets> m_pExcelReadConnection;
    RecordsetPtr m_pExcelReadRecordset;
    std::unique_ptr<platform::ado::ExcelSheets> m_pExcelWriteConnection;
    // The code of the last open or write of a workbook that failed, and on which side.
    int m_nExcelFailure = 0;
    int m_nExcelSystemError = 0; // errno beneath a workbook file's failure, 0 when none
    bool m_bExcelFailureWriting = false;
    const UiTextTable* m_pSoftLanguage = nullptr;
};
