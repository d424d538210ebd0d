/*
 * Keeps a workbook's sheets as tables of an in-memory SQLite database and runs a small set of SQL
 * statements on them. Opening for reading copies the cells into tables; opening for writing starts
 * with none, and closing turns the tables back into a workbook file. A statement is taken apart to
 * find its sheet in sheets_, then rebuilt around the quoted table name. Row r of a sheet has rowid
 * r + 1, and sheets_ keeps the row count, as a table may lack the empty rows. Changes reach the
 * file through Close alone.
 */
#include "ExcelSheets.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <sqlite3.h>

#include "platform/ado/AdoError.h"
#include "platform/ado/ExcelSheetsStatement.h"
#include "platform/workbook/SheetName.h"
#include "platform/workbook/Utf8Text.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookValidation.h"
#include "platform/workbook/WorkbookWriter.h"

namespace platform::ado {

namespace {

// A count of 3 gives "F1 TEXT, F2 TEXT, F3 TEXT". The TEXT affinity makes SQLite store a bound
// number as text, so cells stay texts. A count of 0 would give an empty list, which CREATE TABLE
// rejects, so callers pass at least 1.
std::string columnList(std::size_t count)
{
    std::string list;
    for (std::size_t c = 1; c <= count; ++c) {
        if (c > 1)
            list += ", ";
        list += "F" + std::to_string(c) + " TEXT";
    }
    return list;
}

std::string columnNames(std::size_t count)
{
    std::string list;
    for (std::size_t c = 1; c <= count; ++c)
        list += (c > 1 ? ", F" : "F") + std::to_string(c);
    return list;
}

std::string placeholders(std::size_t count)
{
    std::string list;
    for (std::size_t c = 0; c < count; ++c)
        list += c ? ",?" : "?";
    return list;
}

// A semicolon counts as blank, so "SELECT * FROM [A$];" still takes the sparse path in Query.
bool onlyBlanks(std::string_view text)
{
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';')
            return false;
    return true;
}

} // namespace

ExcelSheets::~ExcelSheets() { Discard(); }

// Sets failed_ before throwing, so that a later Close skips the save even if the caller handles
// the error.
void ExcelSheets::fail(int code, const std::string& why)
{
    failed_ = true;
    throw AdoError(code, why, sqlite3_errstr(code));
}

int WorkbookWriteErrorCode(WorkbookWriteError error)
{
    switch (error) {
    case WorkbookWriteError::None:
        return SQLITE_OK;
    case WorkbookWriteError::FileNotWritable:
        return SQLITE_READONLY;
    case WorkbookWriteError::FolderNotWritable:
        return SQLITE_CANTOPEN;
    case WorkbookWriteError::DiskFull:
        return SQLITE_FULL;
    case WorkbookWriteError::WriteFailed:
        return SQLITE_IOERR;
    default: // what the workbook holds, not the file
        return SQLITE_TOOBIG;
    }
}

void ExcelSheets::Open(const std::string& path, Mode mode)
{
    Discard();
    if (path.empty())
        throw AdoError(SQLITE_CANTOPEN, "no workbook named", sqlite3_errstr(SQLITE_CANTOPEN));
    memory_.OpenInMemory();
    mode_ = mode;
    path_ = path;
    try {
        if (mode == Mode::Read)
            loadWorkbookFile(path);
    } catch (...) {
        // A half-loaded workbook must not look open: IsOpen asks memory_, so it is closed before
        // the error goes on.
        Discard();
        throw;
    }
}

void ExcelSheets::loadWorkbookFile(const std::string& path)
{
    WorkbookReadResult read = readWorkbook(path);
    // A folder of that name is no file to read, whatever reading it gave.
    std::error_code error;
    if (read.status == WorkbookReadStatus::FileMissing || std::filesystem::is_directory(path, error))
        throw AdoError(SQLITE_CANTOPEN, "cannot open the workbook " + path, sqlite3_errstr(SQLITE_CANTOPEN));
    if (!read.ok())
        throw AdoError(SQLITE_NOTADB, "not a workbook: " + path + (read.detail.empty() ? "" : " (" + read.detail + ")"),
                       sqlite3_errstr(SQLITE_NOTADB));
    memory_.Begin();
    for (const Sheet& sheet : read.workbook.sheets()) {
        // Two matching names would make find return the first for both, leaving the second sheet
        // out of reach.
        if (find(sheet.name()))
            throw AdoError(SQLITE_NOTADB, "the workbook holds two sheets named " + sheet.name(),
                           sqlite3_errstr(SQLITE_NOTADB));
        // An empty sheet still has one column, as a table needs one.
        const std::size_t columns = std::max<std::size_t>(1, sheet.columnCount());
        // loadRows fills sheets_.back(), so it must directly follow the createTable of the same
        // sheet.
        createTable(sheet.name(), columns);
        loadRows(sheet, columns);
    }
    memory_.Commit();
}

void ExcelSheets::loadRows(const Sheet& sheet, std::size_t columns)
{
    // Only the rows that hold a cell are stored, each under its row number (rowid = row + 1);
    // the others read as empty rows. The last row always holds one, so rows appended later
    // follow it.
    SheetTable& table = sheets_.back();
    const std::string insert = "INSERT INTO " + QuoteIdentifier(table.name) + " (rowid, " + columnNames(columns)
                               + ") VALUES (?," + placeholders(columns) + ")";
    const auto& cells = sheet.cells();
    // Each pass of the outer loop gathers one row, which relies on the cells of a row being
    // adjacent: a row met twice would insert its rowid twice and fail. With three columns and
    // cells at (0,0), (0,2) and (5,1), the first pass stores rowid 1 with F1 and F3 set, the
    // second rowid 6 with F2 set; rows 1 to 4 get no record.
    for (auto cell = cells.begin(); cell != cells.end();) {
        const std::uint32_t row = cell->first.row;
        // Slot 0 is the rowid, so column c goes to slot c + 1; slots left unset are stored as
        // NULL.
        Params values(columns + 1);
        values[0] = Value(static_cast<long long>(row) + 1);
        for (; cell != cells.end() && cell->first.row == row; ++cell)
            if (const auto text = sheet.cellText(row, cell->first.column))
                values[cell->first.column + 1] = Value(*text);
        memory_.Execute(insert, values);
    }
    table.rows = sheet.rowCount();
}

// Adds an all-NULL record for each missing rowid up to table.rows: with 4 rows and rowids 1 and 4
// stored, it inserts 2 and 3. The filled flag keeps a table from being filled twice; rows appended
// after the last one leave no gap.
void ExcelSheets::fillEmptyRows(SheetTable& table)
{
    // The recursion starts by yielding 1, so without this test a sheet of no rows would gain one.
    if (table.filled || table.rows == 0)
        return;
    const std::string name = QuoteIdentifier(table.name);
    memory_.Execute("WITH RECURSIVE sheetRow(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM sheetRow WHERE n < ?) "
                    "INSERT INTO "
                        + name + " (rowid) SELECT n FROM sheetRow WHERE n NOT IN (SELECT rowid FROM " + name + ")",
                    {Value(static_cast<long long>(table.rows))});
    table.filled = true;
}

// The reference returned points into sheets_, and the next createTable may move the elements, so
// it must be used before then.
const ExcelSheets::SheetTable& ExcelSheets::createTable(const std::string& name, std::size_t columns)
{
    memory_.Execute("CREATE TABLE " + QuoteIdentifier(name) + " (" + columnList(columns) + ")");
    sheets_.push_back({name, columns, 0, false});
    return sheets_.back();
}

std::int64_t ExcelSheets::insertRow(const SheetTable& table, const std::vector<Value>& values)
{
    const std::int64_t added = memory_.Execute(
        "INSERT INTO " + QuoteIdentifier(table.name) + " VALUES (" + placeholders(values.size()) + ")", values);
    find(table.name)->rows += static_cast<std::size_t>(added);
    return added;
}

const ExcelSheets::SheetTable* ExcelSheets::find(std::string_view name) const
{
    for (const SheetTable& table : sheets_)
        if (sameSheetName(table.name, name))
            return &table;
    return nullptr;
}

ExcelSheets::SheetTable* ExcelSheets::find(std::string_view name)
{
    return const_cast<SheetTable*>(std::as_const(*this).find(name));
}

// The full name wins: with sheets "A" and "A$", the reference "A$" gives the second; with "A"
// alone it falls back to "A".
const ExcelSheets::SheetTable* ExcelSheets::referenced(std::string_view reference) const
{
    if (const SheetTable* exact = find(reference))
        return exact;
    if (!reference.empty() && reference.back() == '$')
        return find(reference.substr(0, reference.size() - 1));
    return nullptr;
}

bool ExcelSheets::HasSheet(std::string_view reference) const { return referenced(reference) != nullptr; }

ExcelSheets::SheetTable& ExcelSheets::resolve(const std::string& reference)
{
    if (const SheetTable* sheet = referenced(reference))
        return const_cast<SheetTable&>(*sheet);
    fail(SQLITE_ERROR, "the workbook has no sheet named " + reference);
}

std::shared_ptr<Recordset> ExcelSheets::Query(std::string_view sql, const Params& params)
{
    if (!IsOpen())
        throw AdoError(SQLITE_MISUSE, "the workbook is not open", sqlite3_errstr(SQLITE_MISUSE));
    try {
        const ExcelSheetsStatement statement = parseExcelSheetsStatement(sql);
        if (statement.shape != ExcelSheetsStatement::Shape::Select)
            fail(SQLITE_ERROR, "a query must be SELECT * FROM <sheet>");
        SheetTable& table = resolve(statement.sheet);
        if (onlyBlanks(statement.rest))
            return sparseRows(table, params);
        // Conditions and orders see the empty rows as the rows they are.
        fillEmptyRows(table);
        return memory_.Query("SELECT * FROM " + QuoteIdentifier(table.name) + " " + statement.rest, params);
    } catch (const AdoError&) {
        // Errors from the parser and from SQLite do not pass through fail, so the flag is set here
        // as well.
        failed_ = true;
        throw;
    }
}

std::int64_t ExcelSheets::Execute(std::string_view sql, const Params& params)
{
    if (!IsOpen())
        throw AdoError(SQLITE_MISUSE, "the workbook is not open", sqlite3_errstr(SQLITE_MISUSE));
    try {
        if (mode_ != Mode::Write)
            fail(SQLITE_READONLY, "the workbook is open for reading only");
        const ExcelSheetsStatement statement = parseExcelSheetsStatement(sql);
        switch (statement.shape) {
        case ExcelSheetsStatement::Shape::Select:
            fail(SQLITE_ERROR, "a command cannot be a query");
        case ExcelSheetsStatement::Shape::CreateTable: {
            if (!isValidSheetName(statement.sheet))
                fail(SQLITE_ERROR,
                     "\"" + statement.sheet + "\" cannot name a sheet: " + sheetNameProblem(statement.sheet));
            if (find(statement.sheet))
                fail(SQLITE_ERROR, "the workbook already has a sheet named " + statement.sheet);
            if (statement.columns.size() > Sheet::kMaxColumns)
                fail(SQLITE_TOOBIG, "a sheet holds at most 256 columns");
            // The names become cells: one that no cell can hold is refused here, not when the
            // workbook is written.
            for (const std::string& column : statement.columns)
                checkCellText(column);
            // The column names become the sheet's first row.
            const SheetTable& table = createTable(statement.sheet, statement.columns.size());
            insertRow(table, Params(statement.columns.begin(), statement.columns.end()));
            changed_ = true;
            return 0;
        }
        case ExcelSheetsStatement::Shape::InsertInto: {
            SheetTable& table = resolve(statement.sheet);
            if (table.rows >= Sheet::kMaxRows)
                fail(SQLITE_FULL, "the sheet " + table.name + " is full (65536 rows)");
            for (const Value& value : params)
                checkCellText(value.toString());
            const std::int64_t added =
                memory_.Execute("INSERT INTO " + QuoteIdentifier(table.name) + " " + statement.rest, params);
            // sparseRows hands this count to the Recordset, which throws if a stored row lies at
            // or past it.
            table.rows += static_cast<std::size_t>(added);
            changed_ = true;
            return added;
        }
        }
        fail(SQLITE_ERROR, "unknown statement");
    } catch (const AdoError&) {
        failed_ = true;
        throw;
    }
}

// Length is counted in UTF-16 units, not bytes: "é" is two bytes but one unit, while a character
// beyond U+FFFF takes two.
void ExcelSheets::checkCellText(const std::string& text)
{
    const auto units = utf8ToUtf16(text);
    if (!units)
        fail(SQLITE_MISMATCH, "a value is not valid UTF-8 text");
    if (units->size() > kMaxCellTextLength)
        fail(SQLITE_TOOBIG, "a cell holds at most " + std::to_string(kMaxCellTextLength) + " characters");
}

// Reads the stored records with their rowid in front, strips that column from names and rows, and
// turns it into a 0-based row number: rowids 1 and 6 become 0 and 5. With table.rows at 6, rows 1
// to 4 then read as nulls. ORDER BY rowid matters, since Recordset throws on row numbers out of
// ascending order.
std::shared_ptr<Recordset> ExcelSheets::sparseRows(const SheetTable& table, const Params& params)
{
    const auto held = memory_.Query("SELECT rowid, * FROM " + QuoteIdentifier(table.name) + " ORDER BY rowid", params);
    std::vector<std::string> names(held->FieldNames().begin() + 1, held->FieldNames().end());
    std::vector<std::size_t> rowNumbers;
    std::vector<std::vector<Value>> rows;
    for (std::vector<Value>& row : held->GetRows()) {
        rowNumbers.push_back(static_cast<std::size_t>(row.front().toInt64() - 1));
        row.erase(row.begin());
        rows.push_back(std::move(row));
    }
    return std::make_shared<Recordset>(std::move(names), std::move(rows), std::move(rowNumbers), table.rows);
}

// Reverses the loading: rowid 1 and field 1 (F1) become row 0, column 0, as field 0 is the rowid.
// NULL cells are skipped, so they stay empty in the file. The names F1, F2 are not written; column
// names come from the first record, which CREATE TABLE stored.
void ExcelSheets::save()
{
    Workbook workbook;
    for (const SheetTable& table : sheets_) {
        Sheet& sheet = workbook.addSheet(table.name);
        const auto rows = memory_.Query("SELECT rowid, * FROM " + QuoteIdentifier(table.name) + " ORDER BY rowid");
        for (const auto& cells : rows->GetRows()) {
            const auto row = static_cast<std::uint32_t>(cells.front().toInt64() - 1);
            for (std::size_t column = 1; column < cells.size(); ++column)
                if (!cells[column].isNull())
                    sheet.setText(row, static_cast<std::uint32_t>(column - 1), cells[column].toString());
        }
    }
    const WorkbookWriteResult written = writeWorkbook(workbook, path_);
    if (!written.ok()) {
        const int code = WorkbookWriteErrorCode(written.error);
        throw AdoError(code, "the workbook " + path_ + " could not be written: " + written.detail, sqlite3_errstr(code),
                       written.systemError);
    }
}

void ExcelSheets::Close()
{
    if (!IsOpen())
        return;
    // A workbook opened for writing but left unchanged makes no file, not even an empty one.
    const bool mustWrite = mode_ == Mode::Write && changed_ && !failed_;
    try {
        if (mustWrite)
            save();
    } catch (...) {
        // save needs path_ and the tables, so they are cleared after it.
        Discard();
        throw;
    }
    Discard();
}

// Clears both flags, so a new Open starts without the previous failure.
void ExcelSheets::Discard()
{
    memory_.Close();
    sheets_.clear();
    path_.clear();
    changed_ = false;
    failed_ = false;
}

} // namespace platform::ado
