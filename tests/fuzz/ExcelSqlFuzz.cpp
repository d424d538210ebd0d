// libFuzzer target of the statement parser of a workbook opened as a database, and of the
// sheet references it resolves. Any text is parsed: it is refused with an AdoError or taken
// apart into a shape, a sheet and the rest; a taken CREATE TABLE names its columns. Then the
// statement runs on a workbook connection for writing that holds one sheet: a refusal is an
// AdoError, and a sheet it created is written and reads back with its column names as the
// first row. Free SQL after the sheet reference runs only when it is blank or a VALUES list of
// parameters (the program's own statements are no more): the rest goes to SQLite unchanged,
// and SQLite's own parser is not what this target fuzzes.
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/ado/AdoError.h"
#include "platform/ado/ExcelSheets.h"
#include "platform/ado/ExcelSheetsStatement.h"
#include "tests/support/TempFolder.h"

namespace {

using fuzzsupport::require;
using platform::ado::AdoError;
using platform::ado::ExcelSheets;
using platform::ado::ExcelSheetsStatement;

bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f;") == std::string_view::npos; }

// "VALUES (?, ?, ...)" and nothing else: what the program's inserts send.
std::size_t parameterList(std::string_view rest)
{
    std::string compact;
    for (const char c : rest)
        if (c != ' ')
            compact.push_back(c);
    if (compact.rfind("VALUES(", 0) != 0 || compact.back() != ')')
        return 0;
    const std::string_view inside = std::string_view(compact).substr(7, compact.size() - 8);
    std::size_t marks = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        if (inside[i] != (i % 2 == 0 ? '?' : ','))
            return 0;
        marks += inside[i] == '?';
    }
    return inside.size() % 2 == 1 ? marks : 0;
}

void run(const ExcelSheetsStatement& statement, std::string_view sql, const std::string& path)
{
    std::filesystem::remove(path);
    ExcelSheets sheets;
    sheets.Open(path, ExcelSheets::Mode::Write);
    sheets.Execute("CREATE TABLE [Infor] (Sign char(50), SaveTime char(100))");
    sheets.Execute("INSERT INTO [Infor] VALUES (?, ?)",
                   {platform::ado::Value(std::string("sign")), platform::ado::Value(std::string("time"))});
    try {
        switch (statement.shape) {
        case ExcelSheetsStatement::Shape::Select:
            if (blank(statement.rest))
                (void)sheets.Query(sql);
            break;
        case ExcelSheetsStatement::Shape::InsertInto:
            if (const std::size_t marks = parameterList(statement.rest)) {
                platform::ado::Params values(marks, platform::ado::Value(std::string("v")));
                (void)sheets.Execute(sql, values);
            }
            break;
        case ExcelSheetsStatement::Shape::CreateTable:
            (void)sheets.Execute(sql);
            break;
        }
    } catch (const AdoError&) {
        require(sheets.HasFailed(), "a refused statement left the connection as if it had run");
        sheets.Discard();
        return;
    }
    sheets.Close();
    if (statement.shape != ExcelSheetsStatement::Shape::CreateTable)
        return;

    ExcelSheets reread;
    reread.Open(path, ExcelSheets::Mode::Read);
    std::string quoted = "\"";
    for (const char c : statement.sheet)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    const auto rows = reread.Query("SELECT * FROM " + quoted + "\"");
    require(rows && !rows->IsEOF(), "a created sheet has no first row when read back");
    require(rows->FieldCount() >= static_cast<int>(statement.columns.size()), "a created sheet lost columns");
    for (std::size_t c = 0; c < statement.columns.size(); ++c)
        require(rows->GetString(static_cast<int>(c)) == statement.columns[c],
                "a created sheet's first row is not its column names");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static testsupport::TempFolder folder("vurn-fuzz-sql");
    static const std::string path = folder.file("statement.xls").string();
    const std::string_view sql(reinterpret_cast<const char*>(data), size);

    ExcelSheetsStatement statement;
    try {
        statement = platform::ado::parseExcelSheetsStatement(sql);
    } catch (const AdoError&) {
        return 0;
    }
    require(!statement.sheet.empty(), "a statement taken without a sheet");
    if (statement.shape == ExcelSheetsStatement::Shape::CreateTable) {
        require(!statement.columns.empty(), "CREATE TABLE taken without columns");
        for (const std::string& column : statement.columns)
            require(!column.empty(), "an empty column name taken");
    }
    try {
        run(statement, sql, path);
    } catch (const AdoError& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        fuzzsupport::fail("the workbook failed outside the statement under test");
    }
    return 0;
}
