// Saving a workbook under the name of a file that is already there, once the user has agreed
// to replace it: the new workbook takes the old file's place whole, whatever the old file
// held, and a write that fails on the way leaves the old file byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "fileexchange/CExcelDataIO.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "records/Enums.h"
#include "records/Records.h"
#include "tests/workbook/FileSizeLimit.h"

using platform::MessageBoxRecorder;

namespace {

// More than a cell holds: the insert of the last row fails after every sheet was begun.
const std::string kTooLongForACell(40000, 'x');

// Non-fatal checks are used because gtest's ASSERT macros compile only in functions that return
// void. A failed read is therefore recorded with its detail, and the names are still gathered from
// whatever the result holds. They come in workbook order, so callers compare order as well as
// content.
std::vector<std::string> sheetNames(const std::string& path)
{
    const auto read = platform::readWorkbook(path);
    EXPECT_TRUE(read.ok()) << read.detail;
    std::vector<std::string> names;
    for (const platform::Sheet& sheet : read.workbook.sheets())
        names.push_back(sheet.name());
    return names;
}

// Name is derived from the code and the other fields are fixed, so two records differ only in what
// the caller passes. The read-back check builds its records the same way, with the value -1 in
// place of the written one.
strParamRec param(const std::string& funCode, int value, int minUnit)
{
    strParamRec record;
    record.FunCode = funCode;
    record.Name = "Name " + funCode;
    record.Area = "0~100";
    record.Kind = PK_NUMBER;
    record.CurValue = value;
    record.MinUnit = minUnit;
    return record;
}

// One of the program's workbook writers: how it writes (spoiled: its last row holds a text no
// cell can hold) and how its workbook is checked once read back.
struct Writer {
    const char* name;
    // Returns the writer's own verdict and asserts nothing, so that the same function serves the
    // saves that must succeed and those that must fail.
    std::function<bool(CExcelDataIO& io, const std::string& path, bool spoiled)> write;
    // Its ASSERT checks end only this function; the test that called it goes on with its next
    // check.
    std::function<void(CExcelDataIO& io, const std::string& path)> readBack;
};

std::vector<Writer> writers()
{
    return {
        {"software-language workbook",
         [](CExcelDataIO& io, const std::string& path, bool spoiled) {
             // Both lists close with "End", which ends the list and does not come back as a key:
             // four entries go in and three keys are read. The spoiled text sits in the last row
             // before that marker.
             return io.WriteSoftLanguageWorkbook(path, "2026-3-9--14-5", {"0", "1", "2", "End"},
                                                 {"Save", "Load", spoiled ? kTooLongForACell : "Close", "End"});
         },
         [](CExcelDataIO& io, const std::string& path) {
             // The whole list is compared, so a sheet left over from the old file fails here just
             // as a missing one does.
             EXPECT_EQ(sheetNames(path), (std::vector<std::string>{"Infor", "SoftWave_Language"}));
             int kind = 0;
             std::string device, version;
             std::vector<std::string> keys, texts;
             ASSERT_TRUE(io.ReadLanguageWorkbook(kind, path, device, version, keys, texts));
             EXPECT_EQ(kind, CExcelDataIO::LANGUAGE_WORKBOOK_SOFT);
             EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "2"}));
             const auto read = platform::readWorkbook(path);
             ASSERT_TRUE(read.ok());
             // Rows and columns count from zero. Row 0 holds the titles, so the third text,
             // "Close", is in row 3, and column 1 holds the texts.
             EXPECT_EQ(read.workbook.findSheet("SoftWave_Language")->cellText(3, 1).value_or(""), "Close");
         }},
        {"device-language workbook",
         [](CExcelDataIO& io, const std::string& path, bool spoiled) {
             // The second pair is empty in both lists. It must come back as an empty key between
             // "1" and "F0-00", which shows that a blank row does not end the list; only "End"
             // does.
             return io.WriteDeviceLanguageWorkbook(path, "ZUNT0408", "V2", "2026-3-9--14-5", {"1", "", "F0-00", "End"},
                                                   {"Basic", "", spoiled ? kTooLongForACell : "Mode", "End"});
         },
         [](CExcelDataIO& io, const std::string& path) {
             // The sheet's name is the device and the version joined without a separator:
             // "ZUNT0408" and "V2" give "ZUNT0408V2". The parameter-value workbook puts an
             // underscore between them.
             EXPECT_EQ(sheetNames(path), (std::vector<std::string>{"Infor", "ZUNT0408V2"}));
             int kind = 0;
             std::string device, version;
             std::vector<std::string> keys, texts;
             ASSERT_TRUE(io.ReadLanguageWorkbook(kind, path, device, version, keys, texts));
             EXPECT_EQ(kind, CExcelDataIO::LANGUAGE_WORKBOOK_DEVICE);
             EXPECT_EQ(device, "ZUNT0408");
             EXPECT_EQ(version, "V2");
             EXPECT_EQ(keys, (std::vector<std::string>{"1", "", "F0-00"}));
         }},
        {"parameter-value workbook",
         [](CExcelDataIO& io, const std::string& path, bool spoiled) {
             std::vector<strParamRec> records{param("F0-00", 123, 2), param("F0-01", 7, 0)};
             // Only the last record is spoiled, so the rows before it are good and the failure
             // comes late in the write.
             if (spoiled)
                 records.back().Name = kTooLongForACell;
             return io.WriteParamValueWorkbook(path, DM_ZUNT0408, ENGINE_ASYNC, "V1", "2026_03_09__14_05_00", records);
         },
         [](CExcelDataIO& io, const std::string& path) {
             EXPECT_EQ(sheetNames(path), (std::vector<std::string>{"Infor", "ZUNT0408_V1"}));
             int model = 0, engine = 0;
             std::string version;
             // The check has to come first: it is the call that gets the path, and it yields the
             // model, engine and version that the table read takes next.
             ASSERT_TRUE(io.CheckParamValueWorkbook(path, model, engine, version));
             EXPECT_EQ(model, DM_ZUNT0408);
             EXPECT_EQ(engine, ENGINE_ASYNC);
             EXPECT_EQ(version, "V1");
             // The codes and minimum units match the written records, but the values start at -1,
             // so a record that the read passes over cannot look right. The first comes back as
             // the integer 123 although its minimum unit is 2.
             std::vector<strParamRec> records{param("F0-00", -1, 2), param("F0-01", -1, 0)};
             ASSERT_TRUE(io.ReadParamValueTable(model, engine, version, records));
             EXPECT_EQ(records[0].CurValue, 123);
             EXPECT_EQ(records[1].CurValue, 7);
         }},
    };
}

// What may be at the path before the save.
struct OldFile {
    const char* name;
    std::function<void(const Writer& writer, CExcelDataIO& io, const std::string& path)> make;
};

std::vector<OldFile> oldFiles()
{
    return {
        {"the same writer's earlier workbook",
         [](const Writer& writer, CExcelDataIO& io, const std::string& path) {
             ASSERT_TRUE(writer.write(io, path, false));
         }},
        {"another program's workbook",
         [](const Writer&, CExcelDataIO&, const std::string& path) {
             // Called without options, copy_file throws if the target exists, so the path must be
             // free when this runs.
             std::filesystem::copy_file(std::string(VURN_SOURCE_DIR) + "/tests/fixtures/workbook/lo-sheets.xls", path);
         }},
        {"a file that is no workbook",
         [](const Writer&, CExcelDataIO&, const std::string& path) {
             fxtest::writeFile(path, "notes, not a sheet\n");
         }},
    };
}

class WorkbookReplace : public ::testing::Test {
protected:
    // The body runs once all members are built. texts is declared before io and so is destroyed
    // after it, which keeps the address passed here valid for as long as io lives.
    WorkbookReplace() { io.SetSoftLanguage(&texts); }

    const std::vector<std::string> texts = fxtest::numberedTexts(344);
    fxtest::TempFolder folder;
    MessageBoxRecorder boxes;
    CExcelDataIO io;
};

} // namespace

TEST_F(WorkbookReplace, TheNewWorkbookTakesTheOldFilesPlace)
{
    for (const Writer& writer : writers()) {
        for (const OldFile& old : oldFiles()) {
            SCOPED_TRACE(std::string(writer.name) + " over " + old.name);
            const std::string path = folder.file("book.xls");
            // All nine rounds use one file name, so the last round's workbook has to go before the
            // next old file is made. In the first round there is nothing to remove, which is no
            // error.
            std::filesystem::remove(path);
            old.make(writer, io, path);
            // Making the old file may itself run a writer, so the record is emptied here and only
            // boxes from the save under test count.
            boxes.clear();

            ASSERT_TRUE(writer.write(io, path, false));
            // The streamed message is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front();
            writer.readBack(io, path);
            EXPECT_EQ(folder.entries(), std::vector<std::string>{"book.xls"}) << "no temporary file is left";
        }
    }
}

TEST_F(WorkbookReplace, AWriteThatFailsOnTheWayLeavesTheOldFileAsItWas)
{
    struct Failure {
        const char* name;
        std::function<bool(const Writer& writer, CExcelDataIO& io, const std::string& path)> write;
    };
    const Failure failures[] = {
        {"a row that no sheet can hold",
         [](const Writer& writer, CExcelDataIO& io, const std::string& path) { return writer.write(io, path, true); }},
        {"the disk takes no more bytes",
         [](const Writer& writer, CExcelDataIO& io, const std::string& path) {
             // Every workbook is larger than this (the file's header alone takes 512 bytes).
             workbooktest::FileSizeLimit limit(1024);
             // The result is computed before limit is destroyed, so the limit covers the whole
             // write and is gone when the test reads the file afterwards. The old file is made
             // outside this function and is not held to 1024 bytes.
             return writer.write(io, path, false);
         }},
    };
    for (const Writer& writer : writers()) {
        for (const OldFile& old : oldFiles()) {
            for (const Failure& failure : failures) {
                SCOPED_TRACE(std::string(writer.name) + " over " + old.name + ": " + failure.name);
                const std::string path = folder.file("book.xls");
                std::filesystem::remove(path);
                old.make(writer, io, path);
                // Taken after the old file is made and before the failing save, as the reference
                // for the byte comparison below.
                const std::string before = fxtest::readFile(path);
                boxes.clear();

                EXPECT_FALSE(failure.write(writer, io, path));
                EXPECT_FALSE(boxes.texts().empty()) << "the failure is shown";
                EXPECT_EQ(fxtest::readFile(path), before);
                EXPECT_EQ(folder.entries(), std::vector<std::string>{"book.xls"}) << "no temporary file is left";
                // One io serves all eighteen rounds. A workbook still open for writing after a
                // failure would carry over into the next round's save.
                EXPECT_FALSE(io.AdoConn()->IsExcelWriteOpen());
            }
        }
    }
}
