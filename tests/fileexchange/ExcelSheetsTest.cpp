// A workbook opened as a database: sheets as tables, the statement shapes it takes, and when
// a write connection writes its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "platform/ado/AdoError.h"
#include "platform/ado/ExcelSheets.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"

using platform::ado::AdoError;
using platform::ado::ExcelSheets;
using platform::ado::Params;
using Mode = ExcelSheets::Mode;

namespace {

// Every row of a query as texts, NULL written as "<null>".
std::vector<std::vector<std::string>> rowsOf(ExcelSheets& sheets, const std::string& sql)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : sheets.Query(sql)->GetRows()) {
        std::vector<std::string> texts;
        // NULL and an empty text stay apart here: an empty text would come out as "", so the
        // expectations can tell which one the query gave.
        for (const auto& cell : row)
            texts.push_back(cell.isNull() ? "<null>" : cell.toString());
        rows.push_back(texts);
    }
    return rows;
}

// A workbook made by the workbook writer: a text sheet with a gap and a number, a Chinese sheet.
void writeSample(const std::string& path)
{
    // Indexes are zero-based (row, column). The furthest cells used are in row 3 and column 2, so
    // Infor reads as 4 rows by 3 columns, and the counts in the tests below rest on that.
    platform::Workbook workbook;
    platform::Sheet& infor = workbook.addSheet("Infor");
    infor.setText(0, 0, "Sign");
    infor.setText(0, 2, "Third");
    infor.setText(1, 0, "FunCode Value Table of Quellan");
    infor.setNumber(1, 1, 1.5);
    // Row 2 gets no cell at all, which makes it the empty row that queries must still return.
    infor.setText(3, 2, "after a gap");
    workbook.addSheet("功能规范-0612").setText(0, 0, "参数");
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller would go
    // on without a usable file.
    ASSERT_TRUE(platform::writeWorkbook(workbook, path).ok());
}

} // namespace

TEST(ExcelSheets, SheetsReadAsTablesOfTextWithoutHeaderRow)
{
    fxtest::TempFolder folder;
    const std::string path = folder.file("sample.xls");
    writeSample(path);
    ExcelSheets sheets;
    sheets.Open(path, Mode::Read);

    const auto recordset = sheets.Query("Select * From [Infor$]");
    // Fields are named by position, and "Sign" stays an ordinary value of the first row. The
    // second column gets F2 although its top cell is empty.
    EXPECT_EQ(recordset->FieldNames(), (std::vector<std::string>{"F1", "F2", "F3"}));
    const std::vector<std::vector<std::string>> expected{
        {"Sign", "<null>", "Third"},
        {"FunCode Value Table of Quellan", "1.5", "<null>"},
        {"<null>", "<null>", "<null>"},
        {"<null>", "<null>", "after a gap"},
    };
    // Every way of naming the sheet reaches the same table.
    for (const char* sql : {"Select * From [Infor$]", "SELECT * FROM [Infor]", "select * from Infor",
                            "Select * From \"Infor$\"", "Select * From [INFOR$]"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(rowsOf(sheets, sql), expected);
    }
    // A single filled cell gives a table of one row and one column.
    EXPECT_EQ(rowsOf(sheets, "Select * From [功能规范-0612$]"), (std::vector<std::vector<std::string>>{{"参数"}}));
}

TEST(ExcelSheets, AFarCellGivesTheWholeAreaOfRowsAndColumns)
{
    fxtest::TempFolder folder;
    const std::string path = folder.file("far.xls");
    platform::Workbook workbook;
    platform::Sheet& far = workbook.addSheet("Far");
    far.setText(0, 0, "A1");
    // The last cell is row 65535, column 255. With only two cells set, the table must still span
    // 65536 rows by 256 columns.
    far.setText(platform::Sheet::kMaxRows - 1, platform::Sheet::kMaxColumns - 1, "IV65536");
    ASSERT_TRUE(platform::writeWorkbook(workbook, path).ok());
    ExcelSheets sheets;
    sheets.Open(path, Mode::Read);
    const auto rows = sheets.Query("Select * From [Far$]");
    EXPECT_EQ(rows->RecordCount(), 65536);
    EXPECT_EQ(rows->FieldCount(), 256);
    EXPECT_EQ(rows->GetString(0), "A1");
    EXPECT_TRUE(rows->Field(255).isNull());
    // The second row holds no cell in the file, yet the cursor stops on it and finds NULL.
    rows->MoveNext();
    EXPECT_TRUE(rows->Field(0).isNull());
    rows->MoveLast();
    // Position counts from zero, so the last of 65536 rows is 65535.
    EXPECT_EQ(rows->Position(), 65535);
    EXPECT_TRUE(rows->Field(0).isNull());
    EXPECT_EQ(rows->GetString(255), "IV65536");
}

TEST(ExcelSheets, ConditionsAndOrdersSeeTheEmptyRows)
{
    fxtest::TempFolder folder;
    const std::string path = folder.file("sample.xls");
    writeSample(path);
    ExcelSheets sheets;
    sheets.Open(path, Mode::Read);
    // Rows 2 and 3 both lack a first cell; the wholly empty row 2 must match the condition like
    // any other.
    EXPECT_EQ(
        rowsOf(sheets, "Select * From [Infor$] Where F1 Is Null"),
        (std::vector<std::vector<std::string>>{{"<null>", "<null>", "<null>"}, {"<null>", "<null>", "after a gap"}}));
    // F3 holds "Third", NULL, NULL and "after a gap". Descending order puts "after a gap" first
    // because 'a' (0x61) is above 'T' (0x54); a comparison that ignored case would put "Third"
    // first. NULLs do not lead either.
    EXPECT_EQ(rowsOf(sheets, "Select * From [Infor$] Order By F3 Desc").front(),
              (std::vector<std::string>{"<null>", "<null>", "after a gap"}));
    // The plain query afterwards still gives every row once, in sheet order.
    const auto all = rowsOf(sheets, "Select * From [Infor$]");
    // Fatal on purpose: the indexes below would run past the end of a shorter result.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0][0], "Sign");
    EXPECT_EQ(all[3][2], "after a gap");
}

TEST(ExcelSheets, RefusesWhatItCannotOpen)
{
    fxtest::TempFolder folder;
    // The name ends in .xls but the content is no workbook, so the refusal must come from the
    // bytes.
    fxtest::writeFile(folder.file("notes.xls"), "plain text, not a workbook\n");
    struct Case {
        std::string file;
        Mode mode;
    };
    // A missing file is a case for reading only, since a write connection may name a file that
    // does not exist yet. An empty path is refused in both modes.
    for (const Case& c : {Case{"missing.xls", Mode::Read}, Case{"notes.xls", Mode::Read}, Case{"", Mode::Read},
                          Case{"", Mode::Write}}) {
        SCOPED_TRACE(c.file);
        ExcelSheets sheets;
        // The empty name goes to Open as it is; through folder.file it would no longer be an empty
        // path.
        EXPECT_THROW(sheets.Open(c.file.empty() ? "" : folder.file(c.file), c.mode), AdoError);
        EXPECT_FALSE(sheets.IsOpen());
    }
    EXPECT_EQ(fxtest::readFile(folder.file("notes.xls")), "plain text, not a workbook\n");
}

TEST(ExcelSheets, RefusesStatementsOutsideItsShapes)
{
    fxtest::TempFolder folder;
    ExcelSheets sheets;
    sheets.Open(folder.file("shapes.xls"), Mode::Write);
    sheets.Execute("Create Table Infor (Sign text, Device text, Version text)");
    sheets.Execute("Insert Into [Infor$] Values (?,?,?)", {"FunCode Value Table of Quellan", "ZUNT0408", "V1"});
    // Some of these have a valid shape but a wrong target: an unknown sheet, a table that already
    // exists, a ':' in the sheet name. The last two begin with a complete valid statement, so they
    // show that text after the ';' refuses the whole.
    for (const char* sql :
         {"Select F1 From [Infor$]", "Delete From [Infor$]", "Drop Table Infor", "Update [Infor$] Set F1 = 'x'",
          "Select * From [Nowhere$]", "Insert Into [Nowhere] Values ('a')", "Create Table Infor (Sign nvarchar(50))",
          "Create Table [New] Sign nvarchar(50)", "Create Table [New] (A text) extra",
          "Create Table [Bad:Name] (A text)", "Create Table [New] (A text); Drop Table Infor",
          "Insert Into [Infor$] Values ('a','b','c'); Drop Table Infor"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(sheets.Execute(sql), AdoError);
    }
    EXPECT_TRUE(sheets.HasFailed());
    // Queries still work after a failure. The two rows are the column names and the one insert;
    // had the part before "; Drop Table" been carried out, there would be three.
    EXPECT_EQ(rowsOf(sheets, "Select * From [Infor$]").size(), 2u);
}

TEST(ExcelSheets, WriteConnectionMakesSheetsAndWritesThemOnClose)
{
    fxtest::TempFolder folder;
    const std::string path = folder.file("new.xls");
    {
        ExcelSheets sheets;
        sheets.Open(path, Mode::Write);
        sheets.Execute("Create Table Infor (Sign nvarchar(50),SaveTime nvarchar(100))");
        sheets.Execute("Insert Into Infor values(?,?)", {"It's a 'quote'", "2026_01_02__03_04_05"});
        sheets.Execute("Create Table [ZUNT0612_V1.0] ( FunCode nvarchar(20),Value text)");
        // The empty text given here reads back as NULL below.
        sheets.Execute("Insert Into [ZUNT0612_V1.0] Values (?,?)", {"F0-00", ""});
        sheets.Execute("Insert Into [ZUNT0612_V1.0] Values ('F0-01', '7')");
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before the close";
        sheets.Close();
    }
    const auto read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    ASSERT_EQ(read.workbook.sheets().size(), 2u);
    EXPECT_EQ(read.workbook.sheets()[0].name(), "Infor");
    EXPECT_EQ(read.workbook.sheets()[1].name(), "ZUNT0612_V1.0");

    ExcelSheets sheets;
    sheets.Open(path, Mode::Read);
    // Column names are written as the sheet's first row, so reading back, which knows no header,
    // returns them as data.
    EXPECT_EQ(
        rowsOf(sheets, "Select * From [Infor$]"),
        (std::vector<std::vector<std::string>>{{"Sign", "SaveTime"}, {"It's a 'quote'", "2026_01_02__03_04_05"}}));
    EXPECT_EQ(rowsOf(sheets, "Select * From [ZUNT0612_V1.0]"),
              (std::vector<std::vector<std::string>>{{"FunCode", "Value"}, {"F0-00", "<null>"}, {"F0-01", "7"}}));
    EXPECT_THROW(sheets.Execute("Create Table [More] (A text)"), AdoError) << "a read connection writes nothing";
}

TEST(ExcelSheets, AFailedStatementLeavesTheFileAsItWas)
{
    fxtest::TempFolder folder;
    const std::string path = folder.file("sample.xls");
    writeSample(path);
    const std::string before = fxtest::readFile(path);
    {
        ExcelSheets sheets;
        sheets.Open(path, Mode::Write);
        sheets.Execute("Create Table [Values] (A text, B text)");
        sheets.Execute("Insert Into [Values] Values (?,?)", {"1", "2"});
        // The table has two columns and the statement brings one value.
        EXPECT_THROW(sheets.Execute("Insert Into [Values] Values (?)", {"too few"}), AdoError);
        // Close drops the whole session after a failure, including the valid table and row made
        // before it.
        sheets.Close();
    }
    EXPECT_EQ(fxtest::readFile(path), before);
}

// The user has agreed to replace the file: nothing of it is read, and it keeps its bytes
// until the new workbook is complete.
TEST(ExcelSheets, AWriteConnectionReplacesTheFileAtItsPath)
{
    fxtest::TempFolder folder;
    const std::string path = folder.file("sample.xls");
    writeSample(path);
    const std::string before = fxtest::readFile(path);
    {
        ExcelSheets sheets;
        sheets.Open(path, Mode::Write);
        // This connection ends without Close, and the comparison in the next block shows that the
        // file kept its bytes.
        EXPECT_THROW(sheets.Query("Select * From [Infor$]"), AdoError) << "the old sheets are not there";
    }
    {
        ExcelSheets sheets;
        sheets.Open(path, Mode::Write);
        // The old file also has a sheet Infor; creating it succeeds because the new workbook
        // starts empty.
        sheets.Execute("Create Table Infor (Sign nvarchar(50))");
        sheets.Execute("Insert Into [Infor$] Values (?)", {"new"});
        EXPECT_EQ(fxtest::readFile(path), before) << "nothing is written before the close";
        sheets.Close();
    }
    const auto read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    // One sheet means the old Chinese sheet is gone too, not just Infor replaced.
    ASSERT_EQ(read.workbook.sheets().size(), 1u);
    const platform::Sheet& infor = read.workbook.sheets()[0];
    EXPECT_EQ(infor.name(), "Infor");
    EXPECT_EQ(infor.rowCount(), 2u);
    EXPECT_EQ(infor.columnCount(), 1u);
    EXPECT_EQ(infor.cellText(1, 0), "new");
}

TEST(ExcelSheets, SheetNamesDifferingInTheCaseOfALetterBeyondAsciiAreOneName)
{
    fxtest::TempFolder folder;
    ExcelSheets sheets;
    sheets.Open(folder.file("names.xls"), Mode::Write);
    sheets.Execute("Create Table [Äpfel] (A text)");
    // Ä and ä are different byte sequences in UTF-8, so folding ASCII letters alone would take
    // these as two sheets.
    EXPECT_THROW(sheets.Execute("Create Table [äpfel] (A text)"), AdoError);
    EXPECT_EQ(rowsOf(sheets, "Select * From [ÄPFEL$]"), (std::vector<std::vector<std::string>>{{"A"}}));
}

TEST(ExcelSheets, RefusesCellsTheFileCannotHold)
{
    fxtest::TempFolder folder;
    ExcelSheets sheets;
    sheets.Open(folder.file("limits.xls"), Mode::Write);
    sheets.Execute("Create Table [Texts] (A text)");
    // 32767 characters is the most an Excel cell holds; one more is refused at the insert, not at
    // the close.
    EXPECT_NO_THROW(sheets.Execute("Insert Into [Texts] Values (?)", {std::string(32767, 'x')}));
    EXPECT_THROW(sheets.Execute("Insert Into [Texts] Values (?)", {std::string(32768, 'x')}), AdoError);
    // The bytes 0xFF and 0xFE never occur in valid UTF-8.
    EXPECT_THROW(sheets.Execute("Insert Into [Texts] Values (?)", {std::string("\xff\xfe")}), AdoError);
}

TEST(ExcelSheets, RefusesColumnNamesNoCellCanHold)
{
    // Found by the statement fuzzer: a column name that is not UTF-8 was taken, and the
    // workbook then failed to be written when the connection closed.
    const std::string notUtf8 = fxtest::readFile(std::string(VURN_SOURCE_DIR)
                                                 + "/tests/fixtures/fuzz/excel_sql_fuzz/create-table-column-not-utf8");
    // Makes sure the fixture still holds a Create Table statement; other content could be refused
    // for an unrelated reason and the test would still pass.
    ASSERT_NE(notUtf8.find("CREATE TABLE"), std::string::npos);
    fxtest::TempFolder folder;
    const std::string path = folder.file("names.xls");
    ExcelSheets sheets;
    sheets.Open(path, Mode::Write);
    EXPECT_THROW(sheets.Execute(notUtf8), AdoError);
    // A column name becomes a cell of the first row, so the cell limit applies to it: 32768 is one
    // too many.
    EXPECT_THROW(sheets.Execute("Create Table [Long] (" + std::string(32768, 'x') + " text)"), AdoError);
    EXPECT_TRUE(sheets.HasFailed());
    EXPECT_NO_THROW(sheets.Close());
    EXPECT_FALSE(std::filesystem::exists(path)) << "a connection whose statement failed writes nothing";
}
