#pragma once
// An .xls workbook opened as a database. Every sheet becomes an in-memory table whose
// columns are F1..Fn (there is no header row: the first row of a sheet is a row like any
// other), every cell a text and an empty cell NULL; a sheet is named [Sheet$], "Sheet$" or
// by its bare name. A connection for writing starts an empty workbook and takes CREATE
// TABLE (a new sheet whose first row holds the column names) and INSERT INTO (rows appended
// to a sheet); the workbook is written when the connection closes, unless one of its
// statements failed. It never reads the file at its path: the workbook it writes replaces
// whatever is there, and only once the new file is complete.
// Failures are thrown as AdoError. A failure of the file itself carries a code that says what
// went wrong with it: SQLITE_CANTOPEN no file to read (or it may not be read), or no file
// could be made at the path; SQLITE_NOTADB a file that is no workbook; SQLITE_IOERR the file
// could not be written; SQLITE_TOOBIG a value a workbook cannot hold.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Value.h"

namespace platform {
class Sheet;
enum class WorkbookWriteError;
} // namespace platform

namespace platform::ado {

// The code of a workbook that could not be written (see above).
int WorkbookWriteErrorCode(WorkbookWriteError error);

class ExcelSheets {
public:
    enum class Mode { Read, Write };

    ExcelSheets() = default;
    ~ExcelSheets(); // discards, never writes
    ExcelSheets(const ExcelSheets&) = delete;
    ExcelSheets& operator=(const ExcelSheets&) = delete;

    // Read: the file must be a workbook. Write: an empty workbook, whether or not a file is
    // at the path (the caller has asked before replacing one).
    void Open(const std::string& path, Mode mode);
    bool IsOpen() const { return memory_.IsOpen(); }
    Mode mode() const { return mode_; }
    // True once a statement of this connection failed: closing then writes nothing.
    bool HasFailed() const { return failed_; }

    // Whether the workbook has a sheet of this name (letter case aside; a trailing "$" as in a
    // statement's sheet reference is allowed).
    bool HasSheet(std::string_view reference) const;

    // SELECT * FROM <sheet> [rest]: every row, in sheet order unless rest orders them.
    std::shared_ptr<Recordset> Query(std::string_view sql, const Params& params = {});
    // CREATE TABLE or INSERT INTO, on a connection for writing. Returns the rows inserted.
    std::int64_t Execute(std::string_view sql, const Params& params = {});

    // Writes the workbook when this is a connection for writing that changed something and
    // met no failed statement; then closes. Throws when the file cannot be written (the
    // connection is closed all the same, and a file already at the path is left as it was).
    void Close();
    // Closes without writing anything.
    void Discard();

private:
    struct SheetTable {
        std::string name;
        std::size_t columns = 0;
        std::size_t rows = 0;
        // False while the table holds only the sheet's rows with cells (see loadRows).
        bool filled = false;
    };

    void loadWorkbookFile(const std::string& path);
    void loadRows(const Sheet& sheet, std::size_t columns);
    void fillEmptyRows(SheetTable& table);
    std::shared_ptr<Recordset> sparseRows(const SheetTable& table, const Params& params);
    const SheetTable& createTable(const std::string& name, std::size_t columns);
    std::int64_t insertRow(const SheetTable& table, const std::vector<Value>& values);
    // The sheet a statement's reference names: the name itself, or the name before its "$".
    const SheetTable* referenced(std::string_view reference) const;
    SheetTable& resolve(const std::string& reference);
    // Refuses a text that no cell can hold (not UTF-8, or too long).
    void checkCellText(const std::string& text);
    const SheetTable* find(std::string_view name) const;
    SheetTable* find(std::string_view name);
    void save();
    [[noreturn]] void fail(int code, const std::string& why);

    Connection memory_;
    Mode mode_ = Mode::Read;
    std::string path_;
    std::vector<SheetTable> sheets_; // in workbook order
    bool changed_ = false;
    bool failed_ = false;
};

} // namespace platform::ado
