#pragma once
// An .xls workbook opened as a database. Every sheet becomes an in-memory table whose
// columns are F1..Fn (there is no header row: the first row of a sheet is a row like any
// other), every cell a text and an empty cell NULL; a sheet is named [Sheet$], "Sheet$" or
// by its bare name. A connection for writing also takes CREATE TABLE (a new sheet whose
// first row holds the column names) and INSERT INTO (rows appended to a sheet); the
// workbook is written when the connection closes, unless one of its statements failed.
// The sheets of an existing workbook are written back as they were read (numbers stay
// numbers, formulas their stored results, merged areas and widths stay), with the rows
// inserted after their last row.
// Failures are thrown as AdoError.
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
}

namespace platform::ado {

class ExcelSheets {
public:
    enum class Mode { Read, Write };

    ExcelSheets() = default;
    ~ExcelSheets(); // discards, never writes
    ExcelSheets(const ExcelSheets&) = delete;
    ExcelSheets& operator=(const ExcelSheets&) = delete;

    // Read: the file must be a workbook. Write: a missing file starts an empty workbook; an
    // existing file must be a workbook, and its sheets are kept when it is written.
    void Open(const std::string& path, Mode mode);
    bool IsOpen() const { return memory_.IsOpen(); }
    Mode mode() const { return mode_; }
    // True once a statement of this connection failed: closing then writes nothing.
    bool HasFailed() const { return failed_; }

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
        // On a connection for writing, the sheet as the file held it, and its rows in the table.
        std::shared_ptr<const Sheet> loaded;
        std::size_t loadedRows = 0;
        // False while the table holds only the sheet's rows with cells (see loadRows).
        bool filled = false;
    };

    void loadWorkbookFile(const std::string& path);
    void loadRows(const Sheet& sheet, std::size_t columns);
    void fillEmptyRows(SheetTable& table);
    std::shared_ptr<Recordset> sparseRows(const SheetTable& table, const Params& params);
    const SheetTable& createTable(const std::string& name, std::size_t columns);
    std::int64_t insertRow(const SheetTable& table, const std::vector<Value>& values);
    SheetTable& resolve(const std::string& reference);
    // Refuses a text that no cell can hold (not UTF-8, or too long).
    void checkCellText(const std::string& text);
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
