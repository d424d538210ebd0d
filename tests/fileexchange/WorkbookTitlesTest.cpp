// Every workbook import against a workbook whose columns a spreadsheet program moved (titles
// moved with them): the import is refused, naming the sheet, the column and the title found and
// expected, and nothing it was given or the database holds changes; extra sheets stay welcome.
// And every reader and writer of a workbook the user picks, against a file that is none or a
// folder that is not there: one box in the UI language, naming the file once and what is wrong.
#include <cerrno>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileSave.h"
#include "FileExchangeTestSupport.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "fileexchange/WorkbookRows.h"
#include "ModelWorkbooks.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/ShippedDatabase.h"

using platform::MessageBoxRecorder;
namespace fs = std::filesystem;

namespace {

// The workbook at path with columns a and b of a sheet swapped, every row, titles included.
void swapColumns(const std::string& path, const std::string& sheetName, std::uint32_t a, std::uint32_t b)
{
    // The workbook is loaded whole, changed in memory and written back to the same path. A failed
    // ASSERT leaves only this helper, so the calling test still runs on, with the failure
    // recorded.
    platform::WorkbookReadResult read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    platform::Sheet* sheet = read.workbook.findSheet(sheetName);
    ASSERT_NE(sheet, nullptr) << sheetName;
    // A second sheet is filled rather than the first one edited, since moving cells within the map
    // being walked could overwrite a cell not yet visited.
    platform::Sheet swapped(sheet->name());
    for (const auto& [position, cell] : sheet->cells()) {
        // With a = 1 and b = 2, a cell in column 1 goes to 2, one in column 2 goes to 1, and
        // columns 0 and 3 stay. A cell that is absent on one side leaves a gap on the other, so an
        // empty title moves too.
        const std::uint32_t column = position.column == a ? b : position.column == b ? a : position.column;
        swapped.setCell(position.row, column, cell);
    }
    // The merged areas keep their old positions; they are not swapped along with the cells. They
    // are copied before the assignment below replaces the sheet they come from.
    ASSERT_TRUE(swapped.setMergedAreas(sheet->mergedRanges()));
    *sheet = swapped;
    // sheet points into read.workbook, so the assignment above has already put the swapped sheet
    // in its old place and the sheet order is unchanged.
    ASSERT_TRUE(platform::writeWorkbook(read.workbook, path).ok());
}

// Adds one sheet with a single text cell and leaves the others alone. The imports are expected to
// accept such a workbook without showing a box.
void addSheet(const std::string& path)
{
    platform::WorkbookReadResult read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    read.workbook.addSheet("Notes").setText(0, 0, "checked on site");
    ASSERT_TRUE(platform::writeWorkbook(read.workbook, path).ok());
}

// The workbook at path with a sheet renamed, as in a spreadsheet program.
void renameSheet(const std::string& path, const std::string& from, const std::string& to)
{
    platform::WorkbookReadResult read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    platform::Sheet* sheet = read.workbook.findSheet(from);
    ASSERT_NE(sheet, nullptr) << from;
    // Only the name changes; titles and rows stay as they were, so a refusal can come from nothing
    // but the missing name.
    sheet->setName(to);
    ASSERT_TRUE(platform::writeWorkbook(read.workbook, path).ok());
}

// The workbook at path with a column of a sheet deleted: the columns after it move left.
void deleteColumn(const std::string& path, const std::string& sheetName, std::uint32_t deleted)
{
    platform::WorkbookReadResult read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    platform::Sheet* sheet = read.workbook.findSheet(sheetName);
    ASSERT_NE(sheet, nullptr) << sheetName;
    platform::Sheet narrower(sheet->name());
    // With column 2 deleted, its cells are dropped, column 3 becomes 2 and column 1 stays. Merged
    // areas are not carried over to the narrower sheet.
    for (const auto& [position, cell] : sheet->cells())
        if (position.column != deleted)
            narrower.setCell(position.row, position.column > deleted ? position.column - 1 : position.column, cell);
    *sheet = narrower;
    ASSERT_TRUE(platform::writeWorkbook(read.workbook, path).ok());
}

// The fixture gives the program numbered texts, so expected boxes are spelled with those numbers
// instead of real wording. This keeps the tests independent of any translation and shows exactly
// which text was chosen.
std::string sheetMissingBox(const std::string& sheet) { return "T388\nT366 " + sheet; }
std::string columnsMissingBox(const std::string& sheet, const std::string& column)
{
    return "T389\nT366 " + sheet + ", T367 " + column;
}

// The title found comes before the one expected. For example "Infor", "B", "FunVersion",
// "DeviceInf" gives T365 on the first line and then: T366 Infor, T367 B: "FunVersion" (T368
// "DeviceInf"). Swapping the last two arguments would describe the opposite move.
std::string movedBox(const std::string& sheet, const std::string& column, const std::string& found,
                     const std::string& expected)
{
    return "T365\nT366 " + sheet + ", T367 " + column + ": \"" + found + "\" (T368 \"" + expected + "\")";
}

// Builds a database in a temporary folder and points both db and exporter at it, so workbooks are
// written from real tables. The writing helpers return the path they were given, which lets a test
// write and alter a workbook in one go. The reading helpers first fill keys, readTexts or values
// with markers, so a refused import can be shown to have changed nothing.
class WorkbookTitles : public ::testing::Test {
protected:
    WorkbookTitles()
    {
        io.SetSoftLanguage(&texts);
        exporter.SetSoftLanguage(&texts);
        // The stub accepts any path, does nothing and reports success, so no outside program is
        // started through it.
        exporter.SetDesktopOpener([](const std::string&) { return true; });
        const std::string databasePath = testsupport::BuildShippedDatabase(folder.file("db/DBServer.db"));
        db.InitDB();
        db.SetDBPath(databasePath);
        db.SetSoftLanguage(&texts);
        // OpenDB comes after the path and the texts are set, and 1 is its success value. The check
        // is non-fatal because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
        exporter.SetDBPath(databasePath);
    }

    std::string Version(const std::string& device) const
    {
        // The version is looked up in the database instead of being written into the tests, since
        // it forms part of a device's sheet name. If the query gives no recordset or no row, the
        // result is an empty string.
        const RecordsetPtr rs =
            db.AdoConn()->GetRecordset("SELECT Version FROM ZUNT_DeviceInf WHERE Device = ?", {device});
        return rs && !rs->IsEOF() ? rs->GetString("Version") : std::string();
    }

    std::string SoftLanguageWorkbook(const std::string& path)
    {
        // These locals hide the member keys, so preparing a workbook does not disturb what
        // ReadLanguage leaves there for the checks.
        std::vector<std::string> keys, english;
        EXPECT_EQ(db.ReadSoftLanguage(keys, english), 1);
        EXPECT_TRUE(io.WriteSoftLanguageWorkbook(path, "t", keys, english));
        return path;
    }
    std::string DeviceLanguageWorkbook(const std::string& path)
    {
        std::vector<std::string> keys, english;
        EXPECT_EQ(db.ReadDeviceLanguage("ZUNT0612", keys, english), 1);
        // The version comes from the same lookup that the tests use to name the device's sheet, so
        // the two agree whatever the database holds.
        EXPECT_TRUE(io.WriteDeviceLanguageWorkbook(path, "ZUNT0612", Version("ZUNT0612"), "t", keys, english));
        return path;
    }
    std::string FunCodeWorkbook(const std::string& path, int kind)
    {
        // The tables must be loaded before the write: WriteFunCodeWorkbook takes no table data and
        // works from what the exporter read for this kind.
        EXPECT_TRUE(exporter.ReadFunCodeTables(kind));
        EXPECT_TRUE(exporter.WriteFunCodeWorkbook(path, "V9.99", "2026.03.09", kind));
        return path;
    }
    std::string ParamValueWorkbook(const std::string& path)
    {
        EXPECT_TRUE(WriteParamValues(path));
        return path;
    }
    // Kept apart from ParamValueWorkbook, which expects success, so that the test of unwritable
    // paths can use the plain result.
    bool WriteParamValues(const std::string& path)
    {
        std::vector<strParamRec> records(3);
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].FunCode = "F0-0" + std::to_string(i);
            records[i].Name = "名称";
            records[i].Area = "0~100";
            records[i].UnitName = "Hz";
            // The values are 10, 11 and 12, all different from the -1 that ReadParamValues puts in
            // before an import.
            records[i].CurValue = static_cast<int>(10 + i);
        }
        return io.WriteParamValueWorkbook(path, DM_ZUNT0612, ENGINE_ASYNC, "V1.00", "t", records);
    }

    bool ReadLanguage(const std::string& path)
    {
        int kind = 0;
        std::string device, version;
        // Markers for a refused import: if both lists still hold just this one entry afterwards,
        // the import wrote nothing to them. They are set anew on each call, so an earlier import
        // cannot influence the check.
        keys = {"untouched"};
        readTexts = {"untouched"};
        return io.ReadLanguageWorkbook(kind, path, device, version, keys, readTexts);
    }
    bool ReadParamValues(const std::string& path)
    {
        int model = DM_NONE, engine = ENGINE_UNKNOWN;
        std::string version;
        values = std::vector<strParamRec>(3);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The codes repeat those of WriteParamValues, so each value can find its record, while
            // -1 stands in every record until a value is taken.
            values[i].FunCode = "F0-0" + std::to_string(i);
            values[i].CurValue = -1;
        }
        // The short circuit keeps the table from being read when the check refuses the workbook,
        // so a refusal there leads to one box and leaves the values at -1.
        return io.CheckParamValueWorkbook(path, model, engine, version)
               && io.ReadParamValueTable(model, engine, version, values);
    }

    // Members are destroyed in reverse order, so io, exporter and db go first, while the texts
    // they were given and the folder holding the database file still exist. Keep texts and folder
    // above them.
    const std::vector<std::string> texts = fxtest::numberedTexts(kUiTextCount);
    fxtest::TempFolder folder;
    MessageBoxRecorder boxes;
    CDBOper db;
    CFunCodeExcelExport exporter;
    CExcelDataIO io;
    std::vector<std::string> keys, readTexts;
    std::vector<strParamRec> values;
};

} // namespace

TEST_F(WorkbookTitles, ALanguageWorkbookWithMovedColumnsIsRefusedAndGivesNoText)
{
    struct Case {
        const char* what;
        bool soft;
        std::string sheet;
        std::uint32_t a, b;
        std::string shown;
    };
    const std::string deviceSheet = "ZUNT0612" + Version("ZUNT0612");
    // Columns count from zero, so 1 is shown as B. A swap puts two titles in the wrong place, but
    // the box names only the leftmost: swapping 1 and 2 reports B, not C. In the last case column
    // 3 has no title, so after the swap B is empty and the title found is "".
    const Case cases[] = {
        {"DefineLanguage and English swapped", true, "SoftWave_Language", 1, 2,
         movedBox("SoftWave_Language", "B", "DefineLanguage", "English")},
        {"sign and English swapped", true, "SoftWave_Language", 0, 1,
         movedBox("SoftWave_Language", "A", "English", "sign")},
        {"a device's DefineLanguage and English swapped", false, deviceSheet, 1, 2,
         movedBox(deviceSheet, "B", "DefineLanguage", "English")},
        {"the device's model and version swapped on Infor", false, "Infor", 1, 2,
         movedBox("Infor", "B", "FunVersion", "DeviceInf")},
        {"the save time moved before the signature's neighbour", true, "Infor", 1, 3,
         movedBox("Infor", "B", "", "SaveTime")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("language.xls");
        // Both helpers return the path, which is already known here and is dropped. From the
        // second round on they write over the workbook altered in the round before.
        c.soft ? SoftLanguageWorkbook(path) : DeviceLanguageWorkbook(path);
        swapColumns(path, c.sheet, c.a, c.b);
        // Cleared after the workbook is prepared, so the single box expected below can only come
        // from the import.
        boxes.clear();
        EXPECT_FALSE(ReadLanguage(path));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.shown});
        EXPECT_EQ(keys, std::vector<std::string>{"untouched"});
        EXPECT_EQ(readTexts, std::vector<std::string>{"untouched"});
    }
    for (const bool soft : {true, false}) {
        SCOPED_TRACE(soft ? "an extra sheet beside the UI texts" : "an extra sheet beside a device's texts");
        const std::string path = folder.file("extra.xls");
        soft ? SoftLanguageWorkbook(path) : DeviceLanguageWorkbook(path);
        addSheet(path);
        boxes.clear();
        EXPECT_TRUE(ReadLanguage(path));
        EXPECT_TRUE(boxes.texts().empty());
        // The marker list has exactly one entry, so more than one key proves that the import
        // filled the list.
        EXPECT_GT(keys.size(), 1u);
    }
}

// Each sheet of both workbooks the export writes, with its second and third columns swapped
// (the fault sheet's Chinese and English names among them); on Infor, where the model and the
// version swapped name no model (a workbook of no model this program imports), the version and
// the amend time.
TEST_F(WorkbookTitles, AFunCodeWorkbookWithMovedColumnsInAnySheetIsRefused)
{
    for (const int kind : {DM_ZUNT0408, DM_ZUNT0612}) {
        // The export runs once for each model, and every sheet is then altered in a fresh copy, so
        // that no workbook has more than one damaged sheet.
        const std::string written = FunCodeWorkbook(folder.file("written.xls"), kind);
        platform::WorkbookReadResult read = platform::readWorkbook(written);
        ASSERT_TRUE(read.ok()) << read.detail;
        for (const platform::Sheet& sheet : read.workbook.sheets()) {
            SCOPED_TRACE(std::to_string(kind) + " " + sheet.name());
            const std::vector<std::string> titles = CFunCodeExcelExport::WrittenTitles(kind, sheet.name());
            ASSERT_GE(titles.size(), 3u);
            // Ties the title list to the workbook itself: the expected boxes below are built from
            // titles, which would mean little if the sheet held other titles.
            EXPECT_EQ(sheet.cellText(0, 1).value_or(""), titles[1]);
            // On an ordinary sheet columns 1 and 2 are swapped, so B shows titles[2] where
            // titles[1] is expected. On Infor columns 2 and 3 are swapped, so C shows titles[3]
            // where titles[2] is expected.
            const std::uint32_t first = sheet.name() == "Infor" ? 2 : 1;
            const std::string path = folder.file("moved.xls");
            // The copy from the previous sheet is still there, and without overwrite_existing
            // copy_file would throw.
            fs::copy_file(written, path, fs::copy_options::overwrite_existing);
            swapColumns(path, sheet.name(), first, first + 1);
            boxes.clear();
            EXPECT_FALSE(io.ReadFunCodeWorkbook(path));
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{movedBox(sheet.name(), first == 1 ? "B" : "C",
                                                                       titles[first + 1], titles[first])});
        }
        SCOPED_TRACE("an extra sheet");
        const std::string path = folder.file("extra.xls");
        fs::copy_file(written, path, fs::copy_options::overwrite_existing);
        addSheet(path);
        boxes.clear();
        // The same import accepts the workbook once only a foreign sheet is added, so the refusals
        // above are due to the moved columns.
        EXPECT_TRUE(io.ReadFunCodeWorkbook(path));
        EXPECT_TRUE(boxes.texts().empty());
    }
    const std::string fault = "故障信息";
    // The loop takes its expected titles from the exporter; here one sheet's titles are spelled
    // out, so a wrong list cannot confirm itself.
    EXPECT_EQ(CFunCodeExcelExport::WrittenTitles(DM_ZUNT0612, fault),
              (std::vector<std::string>{"序号", "故障名称", "故障名称_英"}));
    // A sheet that the export does not write for a model, or a model it does not write at all,
    // gives an empty list and no failure.
    EXPECT_TRUE(CFunCodeExcelExport::WrittenTitles(DM_ZUNT0408, "40FloorFun").empty());
    EXPECT_TRUE(CFunCodeExcelExport::WrittenTitles(DM_ZUNT0920, "Infor").empty());
}

TEST_F(WorkbookTitles, AParameterValueWorkbookWithMovedColumnsIsRefusedAndTakesNoValue)
{
    struct Case {
        const char* what;
        std::string sheet;
        std::uint32_t a, b;
        std::string shown;
    };
    // As with the language workbooks, the leftmost wrong column is named: swapping 4 and 5 reports
    // E, where MinUnit is found and UnitName expected. The third case alters Infor, the other two
    // the table itself.
    const Case cases[] = {
        {"the value and the range swapped", "ZUNT0612_V1.00", 2, 3,
         movedBox("ZUNT0612_V1.00", "C", "ParameterValue", "ValueRange")},
        {"the unit and the minimum unit swapped", "ZUNT0612_V1.00", 4, 5,
         movedBox("ZUNT0612_V1.00", "E", "MinUnit", "UnitName")},
        {"the version and the motor type swapped on Infor", "Infor", 2, 3,
         movedBox("Infor", "C", "Engine", "FunVersion")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = ParamValueWorkbook(folder.file("values.xls"));
        swapColumns(path, c.sheet, c.a, c.b);
        boxes.clear();
        EXPECT_FALSE(ReadParamValues(path));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.shown});
        // ReadParamValues set every record to -1 before the import, so another value here means
        // that part of the table was taken before the refusal.
        for (const strParamRec& value : values)
            EXPECT_EQ(value.CurValue, -1) << value.FunCode;
    }
    SCOPED_TRACE("an extra sheet");
    const std::string path = ParamValueWorkbook(folder.file("extra.xls"));
    addSheet(path);
    boxes.clear();
    EXPECT_TRUE(ReadParamValues(path));
    EXPECT_TRUE(boxes.texts().empty());
    // The third record was written with 10 + 2 = 12, so the value really came from the workbook.
    EXPECT_EQ(values[2].CurValue, 12);
}

// Every sheet of every workbook an import reads, renamed or with a column deleted in a
// spreadsheet program: one box names the sheet that is missing, or the sheet and the column
// (through the titles where the writer puts titles there); nothing is taken.
TEST_F(WorkbookTitles, AWorkbookWithASheetRenamedOrAColumnDeletedGetsOneBoxNamingIt)
{
    struct Import {
        const char* what;
        std::function<std::string(const std::string&)> write; // writes the workbook at path
        std::function<bool(const std::string&)> read;
        // Looks at what the last read left behind, so it must be called right after the refused
        // import and before another one.
        std::function<bool()> nothingTaken;
    };
    // Captured by reference, so the lists are looked at when the check is called and not when it
    // is defined.
    const auto languageUntouched = [&] {
        return keys == std::vector<std::string>{"untouched"} && readTexts == std::vector<std::string>{"untouched"};
    };
    const auto noValue = [&] {
        // all_of is also true for an empty list, but ReadParamValues fills values with three
        // records before each import.
        return std::all_of(values.begin(), values.end(), [](const strParamRec& v) { return v.CurValue == -1; });
    };
    // The same io has just read the unchanged workbook, so a refused import has to leave DM_NONE
    // even after one that succeeded.
    const auto noModel = [&] { return io.m_nDeviceModel == DM_NONE; };
    const Import imports[] = {
        {"the UI texts", [&](const std::string& path) { return SoftLanguageWorkbook(path); },
         [&](const std::string& path) { return ReadLanguage(path); }, languageUntouched},
        {"a device's texts", [&](const std::string& path) { return DeviceLanguageWorkbook(path); },
         [&](const std::string& path) { return ReadLanguage(path); }, languageUntouched},
        {"the parameter values", [&](const std::string& path) { return ParamValueWorkbook(path); },
         [&](const std::string& path) { return ReadParamValues(path); }, noValue},
        {"ZUNT0408 function codes", [&](const std::string& path) { return FunCodeWorkbook(path, DM_ZUNT0408); },
         [&](const std::string& path) { return io.ReadFunCodeWorkbook(path); }, noModel},
        {"ZUNT0612 function codes", [&](const std::string& path) { return FunCodeWorkbook(path, DM_ZUNT0612); },
         [&](const std::string& path) { return io.ReadFunCodeWorkbook(path); }, noModel},
        {"ZUNT0920 function codes",
         [&](const std::string& path) {
             // This workbook is built by a test helper from the database, because the export has
             // no titles for this model and so cannot supply it.
             EXPECT_TRUE(platform::writeWorkbook(fxtest::Zunt0920Workbook(db), path).ok());
             return path;
         },
         [&](const std::string& path) { return io.ReadFunCodeWorkbook(path); }, noModel},
    };
    for (const Import& import : imports) {
        const std::string written = import.write(folder.file("written.xls"));
        // The sheets are listed from this copy in memory, which stays as written while the files
        // on disk are changed one after another.
        platform::WorkbookReadResult read = platform::readWorkbook(written);
        ASSERT_TRUE(read.ok()) << read.detail;
        {
            // The control run: the workbook is accepted before anything is altered, so each
            // refusal below comes from the one change made. The inner block ends the trace text
            // before the next one starts.
            SCOPED_TRACE(std::string(import.what) + ", as written");
            boxes.clear();
            EXPECT_TRUE(import.read(written));
            EXPECT_TRUE(boxes.texts().empty());
        }
        for (const platform::Sheet& sheet : read.workbook.sheets()) {
            const std::string path = folder.file("changed.xls");
            {
                SCOPED_TRACE(std::string(import.what) + ", sheet " + sheet.name() + " renamed");
                fs::copy_file(written, path, fs::copy_options::overwrite_existing);
                renameSheet(path, sheet.name(), "Sheet1");
                boxes.clear();
                EXPECT_FALSE(import.read(path));
                EXPECT_EQ(boxes.texts(), std::vector<std::string>{sheetMissingBox(sheet.name())});
                EXPECT_TRUE(import.nothingTaken());
            }
            // A sheet with titles names the column whose title is missing; one without (ZUNT0920's)
            // names the first column missing. The ID sheet of ZUNT0920 has a single column, and
            // Infor is read by its first cells only.
            std::uint32_t columns = 0;
            // The width is the highest column in use plus one, taken over all rows. Cells in
            // columns 0 to 5 give 6, so column 5 is deleted and the letter expected is F. A sheet
            // without cells stays at 0 and is skipped.
            for (const auto& [position, cell] : sheet.cells())
                columns = std::max(columns, position.column + 1);
            if (columns < 2 || sheet.name() == "Infor")
                continue;
            SCOPED_TRACE(std::string(import.what) + ", last column of " + sheet.name() + " deleted");
            fs::copy_file(written, path, fs::copy_options::overwrite_existing);
            deleteColumn(path, sheet.name(), columns - 1);
            boxes.clear();
            EXPECT_FALSE(import.read(path));
            ASSERT_EQ(boxes.texts().size(), 1u);
            const std::string column = ColumnLetters(static_cast<int>(columns - 1));
            const std::string box = boxes.texts().front();
            // Either form is accepted, as it depends on whether the sheet has titles. For the
            // moved-title box only the beginning is compared, up to the column: rfind with
            // position 0 can match nowhere but at the start.
            EXPECT_TRUE(box == columnsMissingBox(sheet.name(), column)
                        || box.rfind("T365\nT366 " + sheet.name() + ", T367 " + column, 0) == 0)
                << box;
            EXPECT_TRUE(import.nothingTaken());
        }
    }
}

TEST_F(WorkbookTitles, AWorkbookThatCannotBeReadOrWrittenGetsOneBoxNamingTheFileAndWhy)
{
    // Comma-separated text under a workbook's extension: the file opens, but its content is no
    // workbook. The empty file below is expected to get the same reason.
    const std::string noWorkbook = folder.file("no-workbook.xls");
    fxtest::writeFile(noWorkbook, "sign,English\n0,text\n");
    const std::string empty = folder.file("empty.xls");
    fxtest::writeFile(empty, "");
    fs::create_directory(folder.file("a-folder.xls"));
    struct ReadCase {
        std::string path;
        std::string reason;
    };
    // Two reasons cover four paths: T369 where there is no file to open, be it missing or a
    // folder, and T370 where a file is there but holds no workbook.
    const ReadCase reads[] = {{folder.file("missing.xls"), "T369"},
                              {noWorkbook, "T370"},
                              {empty, "T370"},
                              {folder.file("a-folder.xls"), "T369"}};
    struct Reader {
        const char* what;
        // The first line of the box, which differs from reader to reader; the path and the reason
        // on the second line have the same form for all three.
        std::string lead;
        std::function<bool(const std::string&)> read;
    };
    const Reader readers[] = {
        {"the parameter-value workbook", "T125", [&](const std::string& path) { return ReadParamValues(path); }},
        {"a language workbook", "T123", [&](const std::string& path) { return ReadLanguage(path); }},
        {"the function-code workbook", "T374", [&](const std::string& path) { return io.ReadFunCodeWorkbook(path); }},
    };
    for (const Reader& reader : readers)
        for (const ReadCase& c : reads) {
            SCOPED_TRACE(std::string(reader.what) + ", " + c.path);
            boxes.clear();
            EXPECT_FALSE(reader.read(c.path));
            // The list must hold exactly one box, so a reader that reports the failure at two
            // levels fails here.
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{reader.lead + "\n" + c.path + ": " + c.reason});
        }

    // Loaded once ahead of the loop, because the function-code writer needs the tables in place;
    // the only thing left to go wrong is the path.
    ASSERT_TRUE(exporter.ReadFunCodeTables(DM_ZUNT0612));
    // These locals hide the member keys and are what the writers below capture. They stay the same
    // throughout the loop, whereas the member holds the markers left by the readers above.
    std::vector<std::string> keys, english;
    ASSERT_EQ(db.ReadSoftLanguage(keys, english), 1);
    struct Writer {
        const char* what;
        // Calls the write functions directly, since the fixture's helpers that return a path
        // expect success and would record a failure of their own.
        std::function<bool(const std::string&)> write;
    };
    const Writer writers[] = {
        {"the parameter-value workbook", [&](const std::string& path) { return WriteParamValues(path); }},
        {"the UI-text workbook",
         [&](const std::string& path) { return io.WriteSoftLanguageWorkbook(path, "t", keys, english); }},
        {"a device's text workbook",
         [&](const std::string& path) {
             return io.WriteDeviceLanguageWorkbook(path, "ZUNT0612", Version("ZUNT0612"), "t", keys, english);
         }},
        {"the function-code workbook",
         [&](const std::string& path) {
             return exporter.WriteFunCodeWorkbook(path, "V9.99", "2026.03.09", DM_ZUNT0612);
         }},
    };
    // The true cause, with the system's reason: a folder that is not there, or a name that is
    // a folder and so no file that may be written.
    const struct {
        std::string path;
        // The system's part is taken from systemReason for the same error code, so the expected
        // text follows the platform's wording instead of a fixed copy.
        std::string reason;
    } failures[] = {
        {folder.file("no-such-folder/saved.xls"), "T371 (" + platform::systemReason(ENOENT) + ")"},
        {folder.file("a-folder.xls"), "T382 (" + platform::systemReason(EISDIR) + ")"},
    };
    for (const Writer& writer : writers)
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(writer.what) + ", " + failure.path);
            boxes.clear();
            EXPECT_FALSE(writer.write(failure.path));
            // Here the four writers share one lead, T332 with a colon, unlike the readers, which
            // each have their own. The path appears once, followed by the reason.
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T332:\n" + failure.path + ": " + failure.reason});
        }
}
