// The parameter-value workbook and the import-export object it belongs to: what is written,
// what comes back, what is refused, and whose connection the object may close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "datastore/CAdoConn.h"
#include "records/Enums.h"
#include "records/Records.h"
#include "fileexchange/CExcelDataIO.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/ado/Connection.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"

using platform::MessageBoxRecorder;

namespace {

// The value is the raw integer count of minimum units and minUnit the number of decimals, so 123
// with 2 stands for 1.23. The defaults give a whole number that may be changed at any time.
strParamRec param(std::string funCode, int kind, int value, int minUnit = 0, int operate = OP_ANYTIME)
{
    strParamRec record;
    record.FunCode = std::move(funCode);
    // Built from record.FunCode, because funCode has already been moved from.
    record.Name = "名称 " + record.FunCode;
    record.Area = "0~100";
    record.UnitName = "Hz";
    record.Kind = kind;
    record.CurValue = value;
    record.MinUnit = minUnit;
    record.Operate = operate;
    return record;
}

// Mixes the cases the writer and reader treat differently: decimals, a -1 for a value never read,
// a hidden parameter, and one parameter for each motor type. The round-trip test addresses these
// records by index, so a new one belongs at the end, and the expected table of the write test has
// to follow any change.
std::vector<strParamRec> sampleRecords()
{
    return {param("F0-00", PK_NUMBER, 123, 2, OP_ANYTIME),
            param("F0-01", PK_OPTION, 123, 0, OP_STOPPED),
            param("F0-02", PK_NUMBER, -1, 0, OP_READONLY),
            param("F0-03", PK_HIDDEN, 5),
            param("F0-04", PK_NUMBER_SYNC, 6),
            param("F0-05", PK_OPTION_ASYNC, 7, 4),
            param("F0-06", PK_NUMBER, 1, 4, OP_ANYTIME)};
}

// A hand-made parameter-value workbook: Infor with the given cells, and a value table.
void writeHandMade(const std::string& path, const std::vector<std::string>& infor, const std::string& table,
                   const std::vector<std::vector<std::string>>& rows)
{
    platform::Workbook workbook;
    platform::Sheet& sheet = workbook.addSheet("Infor");
    const char* heads[] = {"Sign", "DeviceInf", "FunVersion", "Engine", "SaveTime"};
    for (std::uint32_t c = 0; c < 5; ++c)
        sheet.setText(0, c, heads[c]);
    // The list may be shorter than the heads: cells left out are never set, and an empty list
    // gives a sheet with heads alone.
    for (std::uint32_t c = 0; c < infor.size(); ++c)
        sheet.setText(1, c, infor[c]);
    platform::Sheet& values = workbook.addSheet(table);
    const char* columns[] = {"FunCode",  "ParameterName", "ValueRange", "ParameterValue",
                             "UnitName", "MinUnit",       "AmendKind"};
    for (std::uint32_t c = 0; c < 7; ++c)
        values.setText(0, c, columns[c]);
    // Data starts below the heads, so rows[0] is the sheet's second row when counted from 1, as
    // the messages count.
    for (std::uint32_t r = 0; r < rows.size(); ++r)
        for (std::uint32_t c = 0; c < rows[r].size(); ++c)
            values.setText(r + 1, c, rows[r][c]);
    // A fatal assertion in a helper leaves only the helper: the test is marked failed, but its
    // caller runs on.
    ASSERT_TRUE(platform::writeWorkbook(workbook, path).ok());
}

// Gives each test its own import-export object, folder and box recorder. The object is handed a
// pointer to texts, so texts is declared before it and destroyed after it; io is declared last and
// therefore goes first, while the folder still exists. The numbered texts let a test tell messages
// apart by number, such as T125.
class ParamValueWorkbook : public ::testing::Test {
protected:
    ParamValueWorkbook() { io.SetSoftLanguage(&texts); }

    const std::vector<std::string> texts = fxtest::numberedTexts();
    fxtest::TempFolder folder;
    MessageBoxRecorder boxes;
    CExcelDataIO io;
};

} // namespace

TEST_F(ParamValueWorkbook, WritesInforAndTheValueTable)
{
    const std::string path = folder.file("values.xls");
    ASSERT_TRUE(
        io.WriteParamValueWorkbook(path, DM_ZUNT0408, ENGINE_ASYNC, "V1.0", "2026_03_07__09_05_03", sampleRecords()));
    EXPECT_TRUE(boxes.texts().empty());

    const auto read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok());
    const platform::Sheet* infor = read.workbook.findSheet("Infor");
    ASSERT_NE(infor, nullptr);
    // The motor type is stored as its number followed by a label; the check test further down
    // shows that a bare number is read as well.
    const std::vector<std::string> inforRow{"FunCode Value Table of Quellan", "ZUNT0408", "V1.0",
                                            "1: Asynchronous motor", "2026_03_07__09_05_03"};
    // The "<empty>" fallback makes a cell that was never set show up as a mismatch instead of
    // passing for an empty text.
    for (std::uint32_t c = 0; c < inforRow.size(); ++c)
        EXPECT_EQ(infor->cellText(1, c).value_or("<empty>"), inforRow[c]) << c;
    EXPECT_EQ(infor->cellText(0, 4).value_or(""), "SaveTime");

    // The value sheet is named after the model and the version, joined by an underscore, and the
    // reader has to build the same name to find it.
    const platform::Sheet* table = read.workbook.findSheet("ZUNT0408_V1.0");
    ASSERT_NE(table, nullptr);
    // Five of the seven samples appear: F0-03 is hidden and F0-04 belongs to the synchronous
    // motor, while this workbook is for the asynchronous one. Values are scaled by their decimals,
    // so 123 with 2 becomes 1.23 and 7 with 4 becomes 0.0007, but the -1 of F0-02 stays -1. The
    // last column turns the three operate modes into T155, T156 and T157.
    const std::vector<std::vector<std::string>> expected{
        {"FunCode", "ParameterName", "ValueRange", "ParameterValue", "UnitName", "MinUnit", "AmendKind"},
        {"F0-00", "名称 F0-00", "0~100", "1.23", "Hz", "2", "T155"},
        {"F0-01", "名称 F0-01", "0~100", "123", "Hz", "0", "T156"},
        {"F0-02", "名称 F0-02", "0~100", "-1", "Hz", "0", "T157"},
        {"F0-05", "名称 F0-05", "0~100", "0.0007", "Hz", "4", "T155"},
        {"F0-06", "名称 F0-06", "0~100", "0.0001", "Hz", "4", "T155"},
    };
    // Comparing the row count first catches extra rows, which the cell loop below would never
    // visit.
    ASSERT_EQ(table->rowCount(), expected.size());
    for (std::uint32_t r = 0; r < expected.size(); ++r)
        for (std::uint32_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(table->cellText(r, c).value_or("<empty>"), expected[r][c]) << r << "," << c;
}

TEST_F(ParamValueWorkbook, RoundTripPerModelAndMotorType)
{
    struct Case {
        int model;
        int engine;
        std::string table;
    };
    // The ZUNT0920 case has no motor type, so its workbook carries the rows of both types, and the
    // expectations on F0-04 and F0-05 below depend on that.
    for (const Case& c : {Case{DM_ZUNT0408, ENGINE_ASYNC, "ZUNT0408_V1"}, Case{DM_ZUNT0612, ENGINE_SYNC, "ZUNT0612_V1"},
                          Case{DM_ZUNT0920, ENGINE_UNKNOWN, "ZUNT0920_V1"},
                          Case{DM_ZUNT0612_40FLOOR, ENGINE_SYNC, "ZUNT0612_40Floor_V1"}}) {
        SCOPED_TRACE(c.table);
        const std::string path = folder.file(c.table + ".xls");
        const std::vector<strParamRec> source = sampleRecords();
        ASSERT_TRUE(io.WriteParamValueWorkbook(path, c.model, c.engine, "V1", "now", source));
        ASSERT_TRUE(platform::readWorkbook(path).workbook.findSheet(c.table) != nullptr);

        // The outputs must be preset, because the check leaves engine alone when the Engine cell
        // is empty.
        int model = 0, engine = 0;
        std::string version;
        ASSERT_TRUE(io.CheckParamValueWorkbook(path, model, engine, version));
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(engine, c.engine) << "an empty Engine cell leaves the preset 0";
        EXPECT_EQ(version, "V1");
        EXPECT_TRUE(io.AdoConn()->IsExcelReadOpen()) << "the checked workbook stays open for the read";

        std::vector<strParamRec> target = sampleRecords();
        // 42 occurs nowhere in the samples, so a record that still holds it was not touched by the
        // read.
        for (strParamRec& record : target)
            record.CurValue = 42;
        // Reads from the workbook the check left open, using the model, engine and version it
        // returned, and closes it afterwards. The check therefore has to come first.
        ASSERT_TRUE(io.ReadParamValueTable(model, engine, version, target));
        EXPECT_FALSE(io.AdoConn()->IsExcelReadOpen());
        EXPECT_EQ(target[0].CurValue, 123);
        EXPECT_EQ(target[1].CurValue, 123);
        EXPECT_EQ(target[2].CurValue, 42) << "a value never read is not taken over";
        EXPECT_EQ(target[3].CurValue, 42) << "hidden parameters are not in the table";
        // The synchronous row is missing only from the asynchronous workbook; with an unknown
        // motor type it is read back as 6. The next line is the mirror image for the asynchronous
        // row.
        EXPECT_EQ(target[4].CurValue, c.engine == ENGINE_ASYNC ? 42 : 6);
        EXPECT_EQ(target[5].CurValue, c.engine == ENGINE_SYNC ? 42 : 7);
        EXPECT_EQ(target[6].CurValue, 1);
    }
    // The streamed message is evaluated only on failure, when there is at least one text, so the
    // index 0 is valid.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0];
}

TEST_F(ParamValueWorkbook, CheckRefusesWhatIsNoParameterValueWorkbook)
{
    const std::string wrongSign = folder.file("wrong-sign.xls");
    // The sign differs from the accepted one by a single trailing space, which shows that it is
    // compared exactly and not trimmed.
    writeHandMade(wrongSign, {"FunCode Value Table of Quellan ", "ZUNT0408", "V1", "1"}, "ZUNT0408_V1", {});
    const std::string noInfor = folder.file("no-infor.xls");
    {
        platform::Workbook workbook;
        workbook.addSheet("Other").setText(0, 0, "x");
        ASSERT_TRUE(platform::writeWorkbook(workbook, noInfor).ok());
    }
    const std::string onlyHeads = folder.file("only-heads.xls");
    // With no second row there is no sign to compare, so this is refused with the same text as a
    // wrong sign.
    writeHandMade(onlyHeads, {}, "ZUNT0408_V1", {});
    // A file that cannot be opened as a workbook gets one box, in the user's language, that
    // names the file once and what is wrong with it.
    const std::string randomBytes = folder.file("random.xls");
    // The length is given because the bytes contain a zero: without it the string would end after
    // two bytes. The temporary stream closes at the end of the statement, so the file is complete
    // before it is checked.
    std::ofstream(randomBytes, std::ios::binary) << std::string("\x13\xfe\x00\x7fnot a workbook at all", 25);
    const std::string empty = folder.file("empty.xls");
    std::ofstream(empty, std::ios::binary).close();
    // Only the path is made; no file is ever written there.
    const std::string missing = folder.file("missing.xls");
    struct Case {
        std::string path;
        std::string lastText;
        bool onlyBox; // the check's box is the only one
    };
    // The first line of a box, T125, comes from the fixture's numbered texts, whereas the detail
    // after it is expected from the built-in table.
    const std::string noFile(kBuiltInUiTexts[kUiFileMissingOrUnreadable]),
        noWorkbook(kBuiltInUiTexts[kUiFileNoWorkbook]);
    // A workbook without the sheet of the program's name gets one box naming that sheet.
    const std::string noInforSheet = std::string(kBuiltInUiTexts[kUiWorkbookSheetMissing]) + "\n"
                                     + std::string(kBuiltInUiTexts[kUiSheetWord]) + " Infor";
    for (const Case& c : {Case{wrongSign, "T125", true}, Case{noInfor, noInforSheet, true},
                          Case{onlyHeads, "T125", true}, Case{missing, "T125\n" + missing + ": " + noFile, true},
                          Case{randomBytes, "T125\n" + randomBytes + ": " + noWorkbook, true},
                          Case{empty, "T125\n" + empty + ": " + noWorkbook, true}}) {
        SCOPED_TRACE(c.path);
        boxes.clear();
        int model = 0, engine = 0;
        // Presets that a refusal must leave as they are; the expectations after the call compare
        // against them.
        std::string version = "kept";
        EXPECT_FALSE(io.CheckParamValueWorkbook(c.path, model, engine, version));
        // Fatal, because back() on an empty list below would be undefined.
        ASSERT_FALSE(boxes.texts().empty());
        EXPECT_EQ(boxes.texts().back(), c.lastText);
        if (c.onlyBox) {
            EXPECT_EQ(boxes.texts().size(), 1u) << testing::PrintToString(boxes.texts());
        }
        EXPECT_EQ(boxes.requests().back().caption, platform::MsgCaption::None);
        EXPECT_EQ(model, 0);
        EXPECT_EQ(engine, 0);
        EXPECT_EQ(version, "kept");
        // A refused workbook must not stay open, unlike an accepted one, which is kept for the
        // read.
        EXPECT_FALSE(io.AdoConn()->IsExcelReadOpen());
    }
}

// A successful check says only that the sign fits. ZUNT0816 and the lower-case zunt0408 both give
// model 0 and "3: other" gives engine 0, yet the call returns true, so it is the caller who has to
// compare both numbers with its own.
TEST_F(ParamValueWorkbook, CheckGivesModelAndMotorTheCallerComparesWith)
{
    // What a caller refuses (another model, another motor type) it can only tell from these.
    struct Case {
        std::string device;
        std::string engineCell;
        int model;
        int engine;
    };
    // The leading number of the engine cell is enough: "1" gives 1 and "2: Sync motor" gives 2. An
    // empty cell leaves the preset 0.
    for (const Case& c : {Case{"ZUNT0612_40Floor", "2: Sync motor", 4, 2}, Case{"ZUNT0816", "1", 0, 1},
                          Case{"ZUNT0920", "", 3, 0}, Case{"zunt0408", "3: other", 0, 0}}) {
        SCOPED_TRACE(c.device);
        const std::string path = folder.file("check.xls");
        // The path is reused for each case, so the old file goes first; otherwise a failed write
        // would leave the previous case's workbook to be checked.
        std::filesystem::remove(path);
        // The sheet is called "Values" and not after model and version, and the check still
        // succeeds: finding the value table is left to the read.
        writeHandMade(path, {"FunCode Value Table of Quellan", c.device, "V9", c.engineCell}, "Values", {});
        int model = 0, engine = 0;
        std::string version;
        ASSERT_TRUE(io.CheckParamValueWorkbook(path, model, engine, version));
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(engine, c.engine);
        EXPECT_EQ(version, "V9");
    }
}

TEST_F(ParamValueWorkbook, ReadTakesRowsUpToTheRecordCountAndIgnoresUnknownCodes)
{
    const std::string path = folder.file("edited.xls");
    // Five records mean five rows are read, and the unknown F9-99 and the blank row use up two of
    // them. That leaves the last row, F0-00 with 99, out of reach. -0.01 with two decimals is -1,
    // the mark of a value never read, and is skipped.
    writeHandMade(path, {"FunCode Value Table of Quellan", "ZUNT0612", "V2", "1"}, "ZUNT0612_V2",
                  {{"F9-99", "", "", "5", "", "0"},
                   {"F0-00", "", "", "-0.01", "", "2"},
                   {"F0-01", "", "", " 2.5 ", "", "1"},
                   {"", "", "", "", "", ""},
                   {"F0-02", "", "", "655.35", "", "2"},
                   {"F0-00", "", "", "99", "", "0"}});
    // These records have no decimals of their own, so the results below come from the MinUnit
    // cells in the file: 2.5 with 1 gives 25, the blanks around it being ignored, and 655.35 with
    // 2 gives 65535, the highest value accepted.
    std::vector<strParamRec> records{param("F0-00", PK_NUMBER, 11), param("F0-01", PK_NUMBER, 12),
                                     param("F0-02", PK_NUMBER, 13), param("F0-03", PK_NUMBER, 14),
                                     param("F0-04", PK_NUMBER, 15)};
    int model = 0, engine = 0;
    std::string version;
    ASSERT_TRUE(io.CheckParamValueWorkbook(path, model, engine, version));
    ASSERT_TRUE(io.ReadParamValueTable(model, engine, version, records));
    EXPECT_EQ(records[0].CurValue, 11) << "-1 (never read) is not taken; the sixth row is past the record count";
    EXPECT_EQ(records[1].CurValue, 25) << "a blank row carries nothing";
    EXPECT_EQ(records[2].CurValue, 65535);
    EXPECT_EQ(records[3].CurValue, 14);
    EXPECT_TRUE(boxes.texts().empty());
}

// A table that holds both motor types' rows (the data page's) carries the shared codes twice:
// the workbook's value goes to the row of its own motor type, whichever comes first.
TEST_F(ParamValueWorkbook, ASharedCodeFillsTheRowOfTheWorkbooksMotorType)
{
    const std::vector<strParamRec> both{param("F1-00", PK_OPTION_ASYNC, 1), param("F1-00", PK_OPTION_SYNC, 2),
                                        param("F1-06", PK_NUMBER_ASYNC, 3, 2), param("F1-06", PK_NUMBER_SYNC, 4, 2),
                                        param("F1-12", PK_NUMBER, 5)};
    struct Case {
        int engine;
        std::vector<int> read; // the values of `both` after reading into a table of -1
    };
    // The writer takes only the rows of its own motor type plus the neutral F1-12. For the
    // asynchronous motor that is 1, 3 and 5, and the synchronous rows keep their -1 although they
    // share the codes.
    const Case cases[] = {{ENGINE_ASYNC, {1, -1, 3, -1, 5}}, {ENGINE_SYNC, {-1, 2, -1, 4, 5}}};
    for (const int model : {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0612_40FLOOR})
        for (const Case& c : cases) {
            SCOPED_TRACE("model " + std::to_string(model) + ", motor " + std::to_string(c.engine));
            const std::string path =
                folder.file("both-" + std::to_string(model) + "-" + std::to_string(c.engine) + ".xls");
            ASSERT_TRUE(io.WriteParamValueWorkbook(path, model, c.engine, "V1", "now", both));
            int readModel = 0, engine = 0;
            std::string version;
            ASSERT_TRUE(io.CheckParamValueWorkbook(path, readModel, engine, version));
            // Fatal, since the read uses this motor type to decide which of two rows with the same
            // code gets the value.
            ASSERT_EQ(engine, c.engine);
            // The lambda receives the table to fill and passes on the outcome of the read; what is
            // compared is the list of values afterwards, in the order of `both`.
            EXPECT_EQ(
                fxtest::valuesReadInto(
                    both, [&](auto& target) { return io.ReadParamValueTable(readModel, engine, version, target); }),
                c.read);
        }
}

TEST_F(ParamValueWorkbook, AFormulaValueCellGivesItsStoredResult)
{
    // Made by LibreOffice (tests/fixtures/workbook/make-fixtures.sh): F0-00's value cell
    // holds =D3+0.23 with the stored result 1.23, F0-01's the number 1.
    const std::string path = std::string(VURN_SOURCE_DIR) + "/tests/fixtures/workbook/lo-param-values.xls";
    // D3 is the value cell of the second data row, F0-01's 1, which makes the formula 1 + 0.23 =
    // 1.23. The starting values 11 and 12 differ from both results, so a cell that was skipped
    // would show.
    std::vector<strParamRec> records{param("F0-00", PK_NUMBER, 11, 2), param("F0-01", PK_NUMBER, 12)};
    int model = 0, engine = 0;
    std::string version;
    ASSERT_TRUE(io.CheckParamValueWorkbook(path, model, engine, version));
    EXPECT_EQ(model, DM_ZUNT0408);
    EXPECT_EQ(engine, ENGINE_ASYNC);
    ASSERT_TRUE(io.ReadParamValueTable(model, engine, version, records));
    EXPECT_EQ(records[0].CurValue, 123) << "1.23 with two decimals, not 0";
    EXPECT_EQ(records[1].CurValue, 1);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ParamValueWorkbook, ARowThatCannotBeReadRefusesTheTable)
{
    // Covers two kinds of refusal: a MinUnit cell that is no whole number from 0 to 4 makes the
    // whole table unreadable, while a bad value is reported with its row, code and text.
    struct Case {
        std::string value;
        std::string minUnit;
        bool valueNamed; // the message names the row's value; else the table is unreadable
    };
    // A value that is no whole number of minimum units from 0 to 65535 (the writer's -1 of a
    // value never read apart) would reach the controller cut to 16 bits.
    // clang-format off
    const Case cases[] = {
        {"1.5", "5", false}, {"1.5", "-1", false}, {"1.5", "1.5", false},
        {"abc", "0", true}, {"99999999999", "0", true}, {"99999", "0", true}, {"65536", "0", true},
        {"-5", "0", true}, {"-0.05", "2", true}, {"-2", "0", true}, {"655.36", "2", true}, {"1.234", "2", true},
        {"1.5", "0", true}, {"", "0", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " / " + c.minUnit);
        const std::string path = folder.file("bad.xls");
        std::filesystem::remove(path);
        // The good row comes first on purpose: its 7 must not reach records[0] when the second row
        // is refused, so a table is taken over as a whole or not at all.
        writeHandMade(path, {"FunCode Value Table of Quellan", "ZUNT0612", "V2", "1"}, "ZUNT0612_V2",
                      {{"F0-00", "", "", "7", "", "0"}, {"F0-01", "", "", c.value, "", c.minUnit}});
        std::vector<strParamRec> records{param("F0-00", PK_NUMBER, 11), param("F0-01", PK_NUMBER, 12)};
        int model = 0, engine = 0;
        std::string version;
        ASSERT_TRUE(io.CheckParamValueWorkbook(path, model, engine, version));
        // Drops whatever came before, so that the comparison below sees only the boxes of the
        // read.
        boxes.clear();
        EXPECT_FALSE(io.ReadParamValueTable(model, engine, version, records));
        // Row 3 counts from 1 and includes the heads: heads, F0-00, F0-01. For the empty value the
        // expected text simply ends in the blank after the code.
        EXPECT_EQ(boxes.texts(),
                  (std::vector<std::string>{c.valueNamed ? UiText(&texts, kUiParamFileBadValue) + "\nZUNT0612_V2, "
                                                               + UiText(&texts, kUiRowWord) + " 3: F0-01 " + c.value
                                                         : "T126"}));
        EXPECT_EQ(records[0].CurValue, 11);
        EXPECT_EQ(records[1].CurValue, 12);
        // The read closes the workbook on failure as well, so the next case can replace the file.
        EXPECT_FALSE(io.AdoConn()->IsExcelReadOpen());
    }
}

TEST_F(ParamValueWorkbook, AVersionThatCannotNameASheetWritesNothing)
{
    // Excel sheet names may not contain a colon, square brackets or a slash and hold at most 31
    // characters. "ZUNT0612_" takes nine, so a version of 30 gives 39.
    for (const std::string& version : std::vector<std::string>{"V1:2", "V[1]", "a/b", std::string(30, 'v')}) {
        SCOPED_TRACE(version);
        boxes.clear();
        const std::string path = folder.file("refused.xls");
        EXPECT_FALSE(io.WriteParamValueWorkbook(path, DM_ZUNT0612, ENGINE_ASYNC, version, "now", sampleRecords()));
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"T125"}));
        // The refusal has to come before anything is written, so not even an empty workbook may be
        // left behind.
        EXPECT_FALSE(std::filesystem::exists(path));

        std::vector<strParamRec> records = sampleRecords();
        boxes.clear();
        // No check precedes this read, so no workbook is open; it must answer with its own T126
        // instead of the writer's T125.
        EXPECT_FALSE(io.ReadParamValueTable(DM_ZUNT0612, ENGINE_UNKNOWN, version, records));
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"T126"}));
    }
}

TEST_F(ParamValueWorkbook, WriteFailuresAreReported)
{
    // A folder that is not there: the write at the close fails and says so.
    EXPECT_FALSE(io.WriteParamValueWorkbook(folder.file("no/such/folder.xls"), DM_ZUNT0612, ENGINE_ASYNC, "V3", "now",
                                            sampleRecords()));
    // Fixes only that there is exactly one box, not its wording.
    EXPECT_EQ(boxes.texts().size(), 1u);
}

TEST(ExcelDataIO, ALentConnectionOutlivesTheObject)
{
    fxtest::TempFolder folder;
    const std::string dbPath = folder.file("store.db");
    {
        // The inner scope closes the maker's connection before the store opens the same file.
        platform::ado::Connection maker;
        maker.OpenOrCreateFile(dbPath);
        maker.Execute("CREATE TABLE ZUNT_DeviceInf (Device text, Version text, AmendTime text)");
    }
    CAdoConn store;
    store.CreateDbConnection();
    ASSERT_EQ(store.OpenDatabase(dbPath, DB_ACCESS), 1);
    {
        // The scope ends the object's life while the store lives on. OpenDB reports success here
        // although the name it gets is not the path opened above, and the connection in use must
        // still be the lent one.
        CExcelDataIO io;
        io.SetAdoConn(&store);
        EXPECT_TRUE(io.IsBorrowing());
        io.InitDB();
        EXPECT_EQ(io.OpenDB("DBServer", DB_ACCESS), 1);
        EXPECT_EQ(io.AdoConn(), &store);
    }
    EXPECT_TRUE(store.IsDbOpen());
    // A real statement shows that the connection still works and is not merely flagged as open.
    EXPECT_EQ(store.ExecuteSql("INSERT INTO ZUNT_DeviceInf VALUES (?,?,?)", {"ZUNT0612", "V1", "now"}), 1);
}

TEST(ExcelDataIO, SmallHelpers)
{
    struct Case {
        std::string text;
        bool converted;
        std::string result;
    };
    // Only the first two characters count and either case is accepted: "1A" is 1 * 16 + 10 = 26,
    // and "1A7" gives the same. With fewer than two characters or a non-hex digit the call returns
    // false and leaves the text as it was.
    for (const Case& c :
         {Case{"1A", true, "26"}, Case{"FF", true, "255"}, Case{"09", true, "9"}, Case{"ff", true, "255"},
          Case{"1A7", true, "26"}, Case{"G1", false, "G1"}, Case{"F", false, "F"}, Case{"", false, ""}}) {
        SCOPED_TRACE(c.text);
        // A copy, because the conversion replaces the text in place.
        std::string text = c.text;
        EXPECT_EQ(CExcelDataIO::HexPairToDec(text), c.converted);
        EXPECT_EQ(text, c.result);
    }

    CExcelDataIO io;
    io.BuildDBPath();
    const std::string suffix = "SoftResoure/DB/DBServer.db";
    // Fatal, because with a shorter path the unsigned subtraction below would wrap around and
    // substr would throw.
    ASSERT_GT(io.DBPath().size(), suffix.size());
    EXPECT_EQ(io.DBPath().substr(io.DBPath().size() - suffix.size()), suffix);
    EXPECT_EQ(io.DBPath().substr(0, io.DBPath().size() - suffix.size()),
              std::filesystem::path(VURN_PROGRAM_DIR).string() + "/");
}
