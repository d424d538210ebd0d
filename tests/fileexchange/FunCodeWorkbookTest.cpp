// The function-code workbook of a device model: its sheets, titles, cells and merged blocks as
// our reader and LibreOffice open them, the renderings of the cells, and the reads and saves
// that fail without leaving a workbook behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/workbook/LibreOfficeRunner.h"

using platform::MessageBoxRecorder;

namespace {

namespace fs = std::filesystem;

// The order counts: sheet s of a workbook is checked against kSources[s - 1], so a name moved here
// would be compared with the titles and rows of another table.
const std::vector<std::string> kZunt0408Sheets{
    "Infor", "功能规范-0408", "功能规范-0408-英文", "特殊部分-0408", "特殊部分-0408-英文", "故障信息", "故障帮助"};
// The eighth name pairs with the last entry of kSources, the 40-floor table. The ZUNT0408 list has
// seven names, so its loop stops at kSources[5] and that model needs no such table.
const std::vector<std::string> kZunt0612Sheets{"Infor",         "功能规范-0612",      "功能规范-0612-英文",
                                               "特殊部分-0612", "特殊部分-0612-英文", "故障信息",
                                               "故障帮助",      "40FloorFun"};

// The sheets after Infor: the table each comes from and its titles.
struct SheetSource {
    // Appended to the model name it gives the table to count, so "_ErrInf" becomes
    // ZUNT0612_ErrInf.
    const char* suffix;
    std::vector<std::string> titles;
    // Zero-based columns in which equal neighbouring texts must form one block, so {0, 3} means
    // columns A and D. An empty list says that the sheet must have no blocks, which the
    // LibreOffice test checks through its total.
    std::vector<std::uint32_t> mergeColumns;
};
// clang-format off
const SheetSource kSources[] = {
    {"_Param", {"功能组", "功能码", "名称", "参数选项说明", "设定范围", "最小单位", "出厂设定", "单位", "种类", "操作", "序号", "注释"}, {0, 3}},
    {"_Language", {"Function group", "Function code", "Name", "Parameter options", "Kind"}, {0, 3}},
    {"_RealTime", {"功能码", "名称", "参数选项说明", "最小单位", "单位", "种类"}, {}},
    {"_RTLanguage", {"Function code", "Name", "Parameter options", "Kind"}, {}},
    {"_ErrInf", {"序号", "故障名称", "故障名称_英"}, {}},
    {"_ErrDeal", {"故障显示", "故障描述", "故障原因", "故障处理方法", "故障类别", "故障描述_英", "故障原因_英", "故障处理方法_英"}, {}},
    {"_40Floor", {"功能码", "名称", "名称_英", "参数选项说明", "参数选项说明_英", "设定范围", "最小单位", "出厂设定", "单位", "种类", "操作", "注释"}, {3, 4}},
};
// clang-format on

std::vector<std::string> sheetNames(const platform::Workbook& workbook)
{
    std::vector<std::string> names;
    for (const platform::Sheet& sheet : workbook.sheets())
        names.push_back(sheet.name());
    return names;
}

// A cell that is absent and one that holds an empty text both read as "" here, so comparisons
// through this helper do not tell the two apart.
std::string cellOf(const platform::Sheet& sheet, std::uint32_t row, std::uint32_t column)
{
    return sheet.cellText(row, column).value_or("");
}

// The lengths of the blocks that equal consecutive non-empty texts of a column form.
std::vector<std::uint32_t> mergedRuns(const platform::Sheet& sheet, std::uint32_t column)
{
    // Row 0 holds the titles, so the search starts at row 1. A column F0, F0, F0, F1 below its
    // title has rowCount 5: the first run ends at row 4 and gives 3, the single F1 gives nothing,
    // and the result is {3}.
    std::vector<std::uint32_t> runs;
    std::uint32_t row = 1;
    while (row < sheet.rowCount()) {
        std::uint32_t end = row + 1;
        const std::string text = cellOf(sheet, row, column);
        // An empty text does not extend its run, so two empty cells below each other count as two
        // runs of one and are not expected to be merged.
        while (!text.empty() && end < sheet.rowCount() && cellOf(sheet, end, column) == text)
            ++end;
        if (end - row > 1)
            runs.push_back(end - row);
        row = end;
    }
    return runs;
}

// Counts matches that do not overlap. The needle must not be empty: the search moves on by its
// length and would otherwise stay at the same position.
std::size_t countMatches(const std::string& text, const std::string& needle)
{
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// Members are built in the order they are declared, so texts exists before the exporter is given
// its address and is destroyed after the exporter. The tests change the tables through db and
// export them through exporter, which works because Seed points both at the same database file.
class FunCodeWorkbook : public ::testing::Test {
protected:
    FunCodeWorkbook()
    {
        exporter.SetSoftLanguage(&texts);
        // Returning true plays a desktop that accepted the workbook, and the recorded path lets a
        // test check which file was offered. Tests about a missing desktop program replace this
        // opener.
        exporter.SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
        Seed("DB");
    }

    // A fresh database from the seed tables, used by the data store and the exporter.
    void Seed(const std::string& name)
    {
        // The name becomes a folder of its own, so a second Seed with another name starts from
        // untouched tables whatever an earlier case did to its copy.
        const std::string databasePath = testsupport::BuildShippedDatabase(folder.file(name + "/DBServer.db"));
        db.InitDB();
        db.SetDBPath(databasePath);
        EXPECT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
        // Without this line the exporter would keep reading the earlier database, and changes made
        // through Sql would not reach the workbook.
        exporter.SetDBPath(databasePath);
    }

    void Sql(const std::string& statement, const SqlParams& params = {})
    {
        // A fatal assertion leaves only this helper, not the test that called it. The statement is
        // added to the message so that the failing call can be found.
        ASSERT_EQ(db.AdoConn()->ExecuteSql(statement, params), 1) << statement;
    }
    long RowsOf(const std::string& table)
    {
        const RecordsetPtr rs = db.AdoConn()->GetRecordset("SELECT COUNT(*) AS n FROM " + table);
        // A table that cannot be read gives -1, which differs from the 0 of an empty table, so a
        // sheet with just its titles does not match a missing table.
        return rs ? rs->GetInt("n") : -1;
    }
    // Exports a model and reads the workbook back with our reader.
    platform::Workbook Export(int kind, const std::string& path)
    {
        // The read has to come first and with the same kind, because the write works from the
        // tables read last. These checks are not fatal: the ASSERT macros return void and cannot
        // stand in a function that returns a workbook.
        EXPECT_TRUE(exporter.ReadFunCodeTables(kind));
        EXPECT_TRUE(exporter.WriteFunCodeWorkbook(path, "V9.99", "20260309", kind));
        platform::WorkbookReadResult read = platform::readWorkbook(path);
        EXPECT_TRUE(read.ok()) << read.detail;
        // A member of a local object is not moved implicitly on return, so without std::move the
        // whole workbook would be copied.
        return std::move(read.workbook);
    }

    // The tests expect the messages T332 and T333, which the default of 331 texts (T0 to T330)
    // would not contain.
    const std::vector<std::string> texts = fxtest::numberedTexts(340);
    fxtest::TempFolder folder;
    MessageBoxRecorder boxes;
    CDBOper db;
    CFunCodeExcelExport exporter;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(FunCodeWorkbook, EachDemoModelGivesItsSheetsOneRowPerTableRow)
{
    struct Case {
        int kind;
        std::string model;
        std::vector<std::string> sheets;
    };
    // Both models go through the same exporter and database, so the second pass also shows that
    // reading a model replaces the tables of the one before.
    for (const Case& c :
         {Case{DM_ZUNT0408, "ZUNT0408", kZunt0408Sheets}, Case{DM_ZUNT0612, "ZUNT0612", kZunt0612Sheets}}) {
        SCOPED_TRACE(c.model);
        const std::string path = folder.file(c.model + ".xls");
        const platform::Workbook workbook = Export(c.kind, path);
        // Fatal because the loop below uses positions in c.sheets to index both the workbook and
        // kSources.
        ASSERT_EQ(sheetNames(workbook), c.sheets);
        EXPECT_EQ(opened.back(), path) << "the saved workbook is offered to the desktop";

        const platform::Sheet& infor = workbook.sheets().front();
        const std::vector<std::vector<std::string>> inforCells{
            {"Sign", "DeviceInf", "FunVersion", "AmendTime"},
            {"FunCode Inf Table of Quellan", c.model, "V9.99", "20260309"}};
        for (std::uint32_t r = 0; r < 2; ++r)
            for (std::uint32_t col = 0; col < 4; ++col)
                EXPECT_EQ(cellOf(infor, r, col), inforCells[r][col]);

        // Infor is skipped since it comes from no table; its two rows were compared above.
        for (std::size_t s = 1; s < c.sheets.size(); ++s) {
            const SheetSource& source = kSources[s - 1];
            const platform::Sheet& sheet = workbook.sheets()[s];
            SCOPED_TRACE(sheet.name());
            for (std::uint32_t col = 0; col < source.titles.size(); ++col)
                EXPECT_EQ(cellOf(sheet, 0, col), source.titles[col]);
            // The loop above shows that the expected titles are there, and this bound shows that
            // no data or title lies to the right of them.
            EXPECT_LE(sheet.columnCount(), source.titles.size());
            // The title row is taken off first: a table of 3 rows must give a sheet of 4.
            EXPECT_EQ(static_cast<long>(sheet.rowCount()) - 1, RowsOf(c.model + source.suffix));
        }
        // The first parameter as the sheet renders it.
        const platform::Sheet& params = workbook.sheets()[1];
        // The sheet lists the parameters by CountNum, so the row with the lowest one has to be the
        // first below the titles.
        const RecordsetPtr first = db.AdoConn()->GetRecordset("SELECT FunGroup, FunCode, Name FROM " + c.model
                                                              + "_Param ORDER BY CountNum LIMIT 1");
        ASSERT_TRUE(first && !first->IsEOF());
        EXPECT_EQ(cellOf(params, 1, 0), first->GetString("FunGroup"));
        EXPECT_EQ(cellOf(params, 1, 1), first->GetString("FunCode"));
        EXPECT_EQ(cellOf(params, 1, 2), first->GetString("Name"));
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(FunCodeWorkbook, CellsAreRenderedAndEqualTextsMerged)
{
    // Parameters chosen for the renderings: F0 three times then F1; options twice, then two
    // empty ones; factory values below zero and zero; decimals 2 and one out of range.
    Sql("DELETE FROM ZUNT0612_Param");
    // Values are bound as parameters, so the quotes of both kinds in the first row's Explan need
    // no escaping and must reach the cell unchanged.
    const char* insert =
        "INSERT INTO ZUNT0612_Param (CountNum, FunGroup, FunCode, Name, AreaInf, Area, MinUnit, ValueV,"
        " UnitName, Kind, Operate, SerNum, Explan) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)";
    Sql(insert, {1, "F0", "F0-00", "Mode", "0:Off#1:On#", "0~1", 0, -1.0, "", 1, 0, 1, "It's \"it\""});
    Sql(insert, {2, "F0", "F0-01", "Speed", "0:Off#1:On#", "0~9999", 2, 0.0, "m/s", 0, 1, 2, ""});
    Sql(insert, {3, "F0", "F0-02", "Gain", "", "0~100", 7, 50.0, "", 0, 2, 3, ""});
    Sql(insert, {4, "F1", "F1-00", "Floor", "", "1~40", 1, 1.75, "", 0, 2, 4, ""});
    // The same value 2 that the parameter sheet renders as 0.01 must stay "2" on the special-part
    // sheet, which is checked below.
    Sql("UPDATE ZUNT0612_RealTime SET MinUnit = 2 WHERE rowid = 1");
    // Giving two rows the same options in both languages must produce one block in column D and
    // one in column E. The value -1 is chosen because the parameter sheet replaces it by a text
    // and this sheet must not.
    Sql("UPDATE ZUNT0612_40Floor SET ValueV = -1, MinUnit = 2, UnitName = 'm/s', AreaInf = '0:关#1:开#',"
        " AreaInfEng = '0:Off#1:On#' WHERE rowid IN (1, 2)");
    Sql("DELETE FROM ZUNT0612_ErrInf");

    const platform::Workbook workbook = Export(DM_ZUNT0612, folder.file("rendered.xls"));
    ASSERT_EQ(sheetNames(workbook), kZunt0612Sheets);
    const platform::Sheet& params = workbook.sheets()[1];
    // Decimals 0, 2 and 1 turn into the steps 1, 0.01 and 0.1, while the out-of-range 7 is printed
    // as it is. The factory value -1 becomes a fixed text, but 0 and 1.75 are printed with six
    // decimals. Operate 0, 1 and 2 give ☆, ★ and *, and each # in the options is followed by a
    // line break.
    const std::vector<std::vector<std::string>> expected{
        {"F0", "F0-00", "Mode", "0:Off#\n1:On#\n", "0~1", "1", "机型确定", "", "1", "☆", "1", "It's \"it\""},
        {"F0", "F0-01", "Speed", "0:Off#\n1:On#\n", "0~9999", "0.01", "0.000000", "m/s", "0", "★", "2", ""},
        {"F0", "F0-02", "Gain", "", "0~100", "7", "50.000000", "", "0", "*", "3", ""},
        {"F1", "F1-00", "Floor", "", "1~40", "0.1", "1.750000", "", "0", "*", "4", ""},
    };
    // Four parameters and the titles make five rows; the DELETE at the start is what makes this
    // number exact.
    ASSERT_EQ(params.rowCount(), 5u);
    for (std::uint32_t r = 0; r < expected.size(); ++r)
        for (std::uint32_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(cellOf(params, r + 1, c), expected[r][c]) << "row " << r + 2 << ", column " << c + 1;

    EXPECT_EQ(cellOf(workbook.sheets()[3], 1, 3), "2") << "the special part keeps decimals as a number";
    EXPECT_EQ(workbook.sheets()[5].rowCount(), 1u) << "a table without rows leaves the titles";

    const platform::Sheet& floors = workbook.sheets()[7];
    EXPECT_EQ(cellOf(floors, 1, 3), "0:关#\n1:开#\n");
    EXPECT_EQ(cellOf(floors, 1, 6), "2") << "each 40-floor row keeps its own decimals";
    // A negative factory value stays a number here, unlike the -1 in the first row of the
    // parameter sheet.
    EXPECT_EQ(cellOf(floors, 1, 7), "-1.000000");
    EXPECT_EQ(cellOf(floors, 1, 8), "m/s") << "and its own unit";

    // The merged blocks, as LibreOffice sees them: F0 over rows 2 to 4 of column A, the equal
    // options of rows 2 and 3 in column D, the two equal 40-floor option pairs; no empty text.
    const auto soffice = workbooktest::findSoffice();
    // The cell checks above have run by now, so without LibreOffice just the merged blocks go
    // unchecked, although the test is reported as skipped.
    if (!soffice)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_TRUE(workbooktest::convertWithLibreOffice(*soffice, folder.file("rendered.xls"), "fods", folder.file("fods"),
                                                     folder.file("profile")));
    const std::string document = fxtest::readFile(folder.file("fods/rendered.fods"));
    // Cuts out the text from this sheet's name to the next one's, so that blocks of other sheets
    // are not counted. The closing quote in the search keeps "功能规范-0612" from matching the English
    // sheet, whose name begins the same way.
    const std::string params0612 = document.substr(document.find("table:name=\"功能规范-0612\""),
                                                   document.find("table:name=\"功能规范-0612-英文\"")
                                                       - document.find("table:name=\"功能规范-0612\""));
    EXPECT_EQ(countMatches(params0612, "table:number-rows-spanned=\"3\""), 1u);
    EXPECT_EQ(countMatches(params0612, "table:number-rows-spanned=\"2\""), 1u);
    // One block of three and one of two make two in all. A third would mean that the two empty
    // options in rows 4 and 5 had been merged as well.
    EXPECT_EQ(countMatches(params0612, "table:number-rows-spanned="), 2u);
    // This is the last sheet, so the rest of the document belongs to it and no end has to be
    // searched.
    const std::string floorSheet = document.substr(document.find("table:name=\"40FloorFun\""));
    EXPECT_EQ(countMatches(floorSheet, "table:number-rows-spanned=\"2\""), 2u);
}

// LibreOffice, reading the file on its own, finds every cell our reader finds and the merged
// blocks that the equal texts call for.
TEST_F(FunCodeWorkbook, LibreOfficeOpensEachDemoModelWithTheSameCellsAndBlocks)
{
    const auto soffice = workbooktest::findSoffice();
    if (!soffice)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    for (const int kind : {DM_ZUNT0408, DM_ZUNT0612}) {
        const std::string model = kind == DM_ZUNT0408 ? "ZUNT0408" : "ZUNT0612";
        SCOPED_TRACE(model);
        const platform::Workbook workbook = Export(kind, folder.file(model + ".xls"));
        const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1";
        // The workbook is converted twice because the two forms show different things: the CSV
        // files, one per sheet, give the cell texts, and the flat document gives the merged
        // blocks.
        ASSERT_TRUE(workbooktest::convertWithLibreOffice(*soffice, folder.file(model + ".xls"), filter,
                                                         folder.file("csv"), folder.file("profile")));
        ASSERT_TRUE(workbooktest::convertWithLibreOffice(*soffice, folder.file(model + ".xls"), "fods",
                                                         folder.file("fods"), folder.file("profile")));
        const std::string document = fxtest::readFile(folder.file("fods/" + model + ".fods"));
        // Block length to number of blocks, summed over the sheets, because the flat document
        // holds the whole workbook in one file. Two blocks of 3 rows and one of 5 give {3: 2, 5:
        // 1}.
        std::map<std::uint32_t, std::size_t> expectedSpans;
        for (std::size_t s = 0; s < workbook.sheets().size(); ++s) {
            const platform::Sheet& sheet = workbook.sheets()[s];
            SCOPED_TRACE(sheet.name());
            const auto csv =
                workbooktest::parseCsv(fxtest::readFile(folder.file("csv/" + model + "-" + sheet.name() + ".csv")));
            // Fatal because the loops below index csv by the sheet's row numbers.
            ASSERT_EQ(csv.size(), sheet.rowCount());
            for (std::uint32_t r = 0; r < sheet.rowCount(); ++r)
                for (std::uint32_t c = 0; c < sheet.columnCount(); ++c)
                    EXPECT_EQ(c < csv[r].size() ? csv[r][c] : std::string(), cellOf(sheet, r, c))
                        << "row " << r + 1 << ", column " << c + 1;
            if (s > 0)
                for (const std::uint32_t column : kSources[s - 1].mergeColumns)
                    for (const std::uint32_t run : mergedRuns(sheet, column))
                        ++expectedSpans[run];
        }
        // If the seed tables had no equal neighbours, the comparison of blocks below would pass
        // without testing anything.
        ASSERT_FALSE(expectedSpans.empty());
        std::size_t spans = 0;
        for (const auto& [length, count] : expectedSpans) {
            // The closing quote belongs to the needle, so a length of 2 does not also count blocks
            // of 20 or 25 rows.
            EXPECT_EQ(countMatches(document, "table:number-rows-spanned=\"" + std::to_string(length) + "\""), count)
                << length << " rows";
            spans += count;
        }
        // Lengths missing from the map are not looked up in the loop, so this total is what
        // catches a block that no run of equal texts called for.
        EXPECT_EQ(countMatches(document, "table:number-rows-spanned="), spans);
    }
}

TEST_F(FunCodeWorkbook, WithoutADesktopProgramTheExportSaysWhereTheWorkbookIs)
{
    const std::string path = folder.file("zunt0408.xls");
    // An opener that is absent and one that reports failure must end alike: the workbook is
    // written, the call returns true, and a single box gives its path.
    for (const bool haveOpener : {false, true}) {
        SCOPED_TRACE(haveOpener);
        if (haveOpener)
            exporter.SetDesktopOpener([](const std::string&) { return false; });
        else
            exporter.SetDesktopOpener(nullptr);
        boxes.clear();
        ASSERT_TRUE(exporter.ReadFunCodeTables(DM_ZUNT0408));
        ASSERT_TRUE(exporter.WriteFunCodeWorkbook(path, "V1", "20260309", DM_ZUNT0408));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T333:\n" + path});
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(FunCodeWorkbook, AFailedReadWritesNoWorkbook)
{
    struct Case {
        const char* name;
        std::string statement;
        bool dropDatabase = false;
    };
    const Case cases[] = {
        {"a table missing", "DROP TABLE ZUNT0408_ErrDeal"},
        {"a column missing", "ALTER TABLE ZUNT0408_RTLanguage DROP COLUMN Kind"},
        {"no database", "", true},
    };
    const std::string path = folder.file("zunt0408.xls");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its database, so each gets a new one, named after the case.
        Seed(c.name);
        // Leaves good tables in the exporter. The failed read below must discard them, or the
        // write after it would succeed with data from before the failure.
        ASSERT_TRUE(exporter.ReadFunCodeTables(DM_ZUNT0408)) << "a good read first";
        if (!c.statement.empty())
            Sql(c.statement);
        // Nothing was built at this path, so the read finds no database, while db keeps its own
        // open.
        if (c.dropDatabase)
            exporter.SetDBPath(folder.file("none/DBServer.db"));
        boxes.clear();
        EXPECT_FALSE(exporter.ReadFunCodeTables(DM_ZUNT0408));
        EXPECT_FALSE(boxes.texts().empty()) << "the failure is shown";
        EXPECT_FALSE(exporter.WriteFunCodeWorkbook(path, "V1", "20260309", DM_ZUNT0408));
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(FunCodeWorkbook, AFailedSaveIsReportedAndLeavesTheFileAsItWas)
{
    // The tables of one model write no workbook of another.
    ASSERT_TRUE(exporter.ReadFunCodeTables(DM_ZUNT0408));
    // The kind passed to the write has to be that of the last read; otherwise ZUNT0408 rows would
    // land in a workbook labelled ZUNT0612.
    EXPECT_FALSE(exporter.WriteFunCodeWorkbook(folder.file("other.xls"), "V1", "20260309", DM_ZUNT0612));
    EXPECT_FALSE(fs::exists(folder.file("other.xls")));

    // A folder that cannot be: the path runs through a file.
    fxtest::writeFile(folder.file("plain"), "x");
    // "plain" is a file, so no folder of that name can be opened or created, and the save has to
    // fail on every platform.
    const std::string throughFile = folder.file("plain/zunt0408.xls");
    boxes.clear();
    EXPECT_FALSE(exporter.WriteFunCodeWorkbook(throughFile, "V1", "20260309", DM_ZUNT0408));
    ASSERT_EQ(boxes.texts().size(), 1u);
    // A match at position 0 means that the message begins with text 332 and a line break. What
    // follows is left open, as it describes the particular failure.
    EXPECT_EQ(boxes.texts()[0].rfind("T332:\n", 0), 0u) << boxes.texts()[0];

    // A cell the format cannot hold refuses the workbook before a file already there is touched.
    const std::string existing = folder.file("existing.xls");
    fxtest::writeFile(existing, "the user's own file");
    // An .xls cell holds at most 32767 characters, so 40000 is too long. The database takes the
    // text and the read succeeds, which leaves the refusal to the write.
    Sql("UPDATE ZUNT0408_ErrDeal SET ErrDeal = ? WHERE rowid = 1", {std::string(40000, 'x')});
    ASSERT_TRUE(exporter.ReadFunCodeTables(DM_ZUNT0408));
    boxes.clear();
    EXPECT_FALSE(exporter.WriteFunCodeWorkbook(existing, "V1", "20260309", DM_ZUNT0408));
    EXPECT_EQ(boxes.texts().size(), 1u);
    // Comparing the bytes shows that the file was neither replaced nor emptied before the refusal.
    EXPECT_EQ(fxtest::readFile(existing), "the user's own file");
    EXPECT_TRUE(opened.empty());
}
