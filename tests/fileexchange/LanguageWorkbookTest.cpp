// The language workbooks against the program's database: the texts exported for a translator,
// the DefineLanguage column filled by our own writer or by LibreOffice (as a translator's
// spreadsheet program saves it), imported back into the "Define" columns; and the workbooks
// the reader refuses, leaving what it was given as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "LanguageWorkbookFill.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/workbook/LibreOfficeRunner.h"

using platform::MessageBoxRecorder;

namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// What a translator writes for an English text.
std::string translated(const std::string& english) { return "译:" + english; }

// The program's database built from the seed tables, opened through the data store.
struct SeededDatabase {
    // The name gives each database its own folder, so two of them can be open in one test without
    // sharing data. The check is not fatal because the ASSERT macros cannot be used in a
    // constructor.
    explicit SeededDatabase(const fxtest::TempFolder& folder, const std::string& name)
    {
        const std::string databasePath = testsupport::BuildShippedDatabase(folder.file(name + "/DBServer.db"));
        db.InitDB();
        db.SetDBPath(databasePath);
        EXPECT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
    }

    // Every cell of a table in stored order, the columns split by whether their name ends in
    // "Def" (or is "Define"): the user-defined ones, or all the others.
    Rows Dump(const std::string& table, bool userDefined) const
    {
        Rows rows;
        // The fixed order lets dumps taken at different times, or from two databases, be compared
        // row by row.
        const RecordsetPtr rs = db.AdoConn()->GetRecordset("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        EXPECT_TRUE(rs) << table;
        if (!rs)
            return rows;
        const auto& names = rs->FieldNames();
        for (; !rs->IsEOF(); rs->MoveNext()) {
            std::vector<std::string> row;
            for (int c = 0; c < rs->FieldCount(); ++c) {
                const std::string& name = names[static_cast<std::size_t>(c)];
                // A name must be longer than the ending itself, so NameDef is user-defined and a
                // column called just Def is not. Each column falls into exactly one of the two
                // dumps, so together they cover the table.
                const bool isDef = name == "Define" || (name.size() > 3 && name.ends_with("Def"));
                if (isDef == userDefined)
                    row.push_back(rs->GetString(c));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    std::string Version(const std::string& device) const
    {
        const RecordsetPtr rs =
            db.AdoConn()->GetRecordset("SELECT Version FROM ZUNT_DeviceInf WHERE Device = ?", {device});
        // An unknown device gives an empty text, which the device round trip rules out before it
        // uses the version in a sheet name.
        return rs && !rs->IsEOF() ? rs->GetString("Version") : std::string();
    }

    CDBOper db;
};

// The tables a device-language import writes into.
std::vector<std::string> deviceTables(const std::string& device)
{
    // The two WaveInf tables are listed whatever the device is, so a test for one model also
    // notices changes there.
    std::vector<std::string> tables{device + "_Language", device + "_ErrInf", device + "_RTLanguage",
                                    device + "_ErrDeal",  "ZUNT0612_WaveInf", "ZUNT0920_WaveInf"};
    // The 40-floor table belongs to ZUNT0612 alone.
    if (device == "ZUNT0612")
        tables.push_back("ZUNT0612_40Floor");
    return tables;
}

// How the DefineLanguage column gets filled between export and import.
struct Filler {
    const char* name;
    // Lets a test leave out this way of filling when LibreOffice is not installed and still run
    // the other.
    bool needsLibreOffice;
    std::function<void(const std::string& path, const fxtest::TempFolder& scratch)> fill;
};

std::vector<Filler> fillers()
{
    return {
        {"our writer", false,
         [](const std::string& path, const fxtest::TempFolder&) { FillDefineColumn(path, translated); }},
        {"LibreOffice", true,
         [](const std::string& path, const fxtest::TempFolder& scratch) {
             FillDefineColumnWithLibreOffice(path, translated, scratch);
         }},
    };
}

// What a spreadsheet program does to the language sheet (the sheet that is not Infor) when a
// row is deleted (the rows below move up) or an empty row inserted (the rows from there move
// down); rows as it numbers them, the titles being row 1.
void moveRows(const std::string& path, std::uint32_t sheetRow, bool insert)
{
    platform::WorkbookReadResult read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    for (platform::Sheet& sheet : read.workbook.sheets()) {
        if (sheet.name() == "Infor")
            continue;
        // Spreadsheet row 7 is index 6. Deleting it drops the cells at 6 and moves those at 7 to
        // 6; inserting moves 6 to 7 and leaves 6 without cells.
        const std::uint32_t at = sheetRow - 1;
        // The cells are collected in a new sheet because moving them within the old one would
        // overwrite neighbours and change the container during the loop.
        platform::Sheet moved(sheet.name());
        for (const auto& [position, cell] : sheet.cells()) {
            if (!insert && position.row == at)
                continue;
            std::uint32_t row = position.row;
            if (row >= at)
                row = insert ? row + 1 : row - 1;
            moved.setCell(row, position.column, cell);
        }
        // Replaces the sheet at its old position, so the workbook keeps its order of sheets and,
        // through the constructor above, the name.
        sheet = moved;
    }
    const platform::WorkbookWriteResult written = platform::writeWorkbook(read.workbook, path);
    ASSERT_TRUE(written.ok()) << written.detail;
}

// texts is declared before io, which is given its address, and so lives longer. Its 340 entries
// also decide how messages read: a number below 340 shows as T<n>, a later one as the built-in
// English text.
class LanguageWorkbook : public ::testing::Test {
protected:
    LanguageWorkbook() { io.SetSoftLanguage(&texts); }

    bool HaveLibreOffice() const { return workbooktest::findSoffice().has_value(); }

    const std::vector<std::string> texts = fxtest::numberedTexts(340);
    fxtest::TempFolder folder;
    MessageBoxRecorder boxes;
    CExcelDataIO io;
};

} // namespace

TEST_F(LanguageWorkbook, UiTextsGoOutAndComeBackIntoTheDefineColumn)
{
    for (const Filler& filler : fillers()) {
        SCOPED_TRACE(filler.name);
        if (filler.needsLibreOffice && !HaveLibreOffice()) {
            std::cout << "LibreOffice (soffice) is not installed: its round trip is skipped\n";
            // Goes on instead of skipping the test, so the result with our own writer still
            // counts.
            continue;
        }
        // Every way of filling starts from its own database, or the second would find the Define
        // column already filled by the first.
        SeededDatabase store(folder, filler.name);
        // A text with quotes of both kinds must pass through the statements unchanged.
        ASSERT_EQ(store.db.AdoConn()->ExecuteSql("UPDATE ZUNT_SoftLanguage SET English = ? WHERE CountNum = 5",
                                                 {std::string("It's \"new\", user")}),
                  1);
        // Taken after the UPDATE, so the changed English text is part of the state that the import
        // has to leave alone.
        const Rows otherColumnsBefore = store.Dump("ZUNT_SoftLanguage", false);

        std::vector<std::string> keys, english;
        ASSERT_EQ(store.db.ReadSoftLanguage(keys, english), 1);
        // The closing End entry is a marker and not a text, so it counts neither as an exported
        // nor as an imported row.
        const std::size_t n = keys.size() - 1; // the lists end with "End"
        const std::string path = folder.file(std::string("soft-") + filler.name + ".xls");
        ASSERT_TRUE(io.WriteSoftLanguageWorkbook(path, "2026-3-9--14-5", keys, english));

        const auto written = platform::readWorkbook(path);
        ASSERT_TRUE(written.ok());
        const platform::Sheet* infor = written.workbook.findSheet("Infor");
        ASSERT_NE(infor, nullptr);
        EXPECT_EQ(infor->cellText(1, 0).value_or(""), "Language Inf Table of Quellan ZUNT_VUNS");
        EXPECT_EQ(infor->cellText(1, 1).value_or(""), "2026-3-9--14-5");
        const platform::Sheet* sheet = written.workbook.findSheet("SoftWave_Language");
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->rowCount(), n + 2) << "titles, n texts and End";
        EXPECT_EQ(sheet->cellText(0, 2).value_or(""), "DefineLanguage");
        // Row 0 holds the titles and rows 1 to n the texts, which puts End at n + 1.
        EXPECT_EQ(sheet->cellText(n + 1, 0).value_or(""), "End");
        EXPECT_EQ(sheet->cellText(n + 1, 1).value_or(""), "End");
        // The closing row has two cells here, whereas a device workbook has End in all three.
        EXPECT_FALSE(sheet->cellText(n + 1, 2).has_value());
        // The text changed above has CountNum 5. Counting starts at 0 and the titles take row 0,
        // so it stands in row 6.
        EXPECT_EQ(sheet->cellText(6, 1).value_or(""), "It's \"new\", user");

        filler.fill(path, folder);

        int kind = 0;
        std::string device = "keep", version = "keep";
        std::vector<std::string> readKeys, readTexts;
        ASSERT_TRUE(io.ReadLanguageWorkbook(kind, path, device, version, readKeys, readTexts));
        EXPECT_EQ(kind, CExcelDataIO::LANGUAGE_WORKBOOK_SOFT);
        ASSERT_EQ(readKeys.size(), n);
        // The reader returns the keys without End, so the exported list is compared without its
        // last element.
        EXPECT_EQ(readKeys, std::vector<std::string>(keys.begin(), keys.end() - 1));
        ASSERT_EQ(store.db.WriteSoftLanguage(readKeys, readTexts), 1);

        const Rows defines = store.Dump("ZUNT_SoftLanguage", true);
        ASSERT_EQ(defines.size(), n);
        // The dump and the exported list are in the same order, so position i means the same text
        // in both. at(0) is the Define column, and it would throw if the table had no such column.
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(defines[i].at(0), translated(english[i])) << "CountNum " << i;
        // The import may touch nothing but Define, and the quoted English text from above is among
        // the columns compared here.
        EXPECT_EQ(store.Dump("ZUNT_SoftLanguage", false), otherColumnsBefore);
        EXPECT_TRUE(boxes.texts().empty());
    }
}

// The import through a workbook writes what the data store writes from the same lists handed
// over directly; nothing but the user-defined columns changes.
TEST_F(LanguageWorkbook, DeviceTextsGoOutAndComeBackIntoTheDefColumns)
{
    for (const std::string device : {"ZUNT0408", "ZUNT0612"}) {
        for (const Filler& filler : fillers()) {
            SCOPED_TRACE(device + " through " + filler.name);
            if (filler.needsLibreOffice && !HaveLibreOffice())
                continue;
            // Two databases with the same content: store gets its texts through the workbook and
            // direct gets them straight from the lists. A difference between them at the end can
            // then come only from the way through the workbook.
            SeededDatabase store(folder, device + filler.name);
            SeededDatabase direct(folder, device + filler.name + "-direct");
            const std::string version = store.Version(device);
            ASSERT_FALSE(version.empty());
            // One dump per table, in the order of deviceTables, because the check at the end pairs
            // them by position.
            std::vector<Rows> otherColumnsBefore;
            for (const std::string& table : deviceTables(device))
                otherColumnsBefore.push_back(store.Dump(table, false));

            std::vector<std::string> keys, english;
            ASSERT_EQ(store.db.ReadDeviceLanguage(device, keys, english), 1);
            ASSERT_EQ(keys.back(), "End");
            const std::string path = folder.file(device + filler.name + ".xls");
            ASSERT_TRUE(io.WriteDeviceLanguageWorkbook(path, device, version, "2026-3-9--14-5", keys, english));

            const auto written = platform::readWorkbook(path);
            ASSERT_TRUE(written.ok());
            const platform::Sheet* infor = written.workbook.findSheet("Infor");
            ASSERT_NE(infor, nullptr);
            const std::vector<std::string> inforRow{"Language Inf Table of Quellan", device, version, "2026-3-9--14-5"};
            for (std::uint32_t c = 0; c < inforRow.size(); ++c)
                EXPECT_EQ(infor->cellText(1, c).value_or(""), inforRow[c]);
            const platform::Sheet* sheet = written.workbook.findSheet(device + version);
            ASSERT_NE(sheet, nullptr) << "the sheet is named by device and version";
            // keys includes its End. With 3 entries and End it has 4 elements, the entries fill
            // rows 1 to 3 and the closing row is row 4, so the last index equals keys.size().
            const std::uint32_t last = sheet->rowCount() - 1;
            EXPECT_EQ(last, keys.size()) << "titles, the entries before End, then End, End, End";
            for (std::uint32_t c = 0; c < 3; ++c)
                EXPECT_EQ(sheet->cellText(last, c).value_or(""), "End");

            filler.fill(path, folder);

            int kind = 0;
            std::string readDevice, readVersion;
            std::vector<std::string> readKeys, readTexts;
            ASSERT_TRUE(io.ReadLanguageWorkbook(kind, path, readDevice, readVersion, readKeys, readTexts));
            EXPECT_EQ(kind, CExcelDataIO::LANGUAGE_WORKBOOK_DEVICE);
            EXPECT_EQ(readDevice, device);
            EXPECT_EQ(readVersion, version);
            // Fatal because the same keys go into both databases below, and a wrong list would
            // make the two agree on wrong data.
            ASSERT_EQ(readKeys, std::vector<std::string>(keys.begin(), keys.end() - 1));
            ASSERT_EQ(store.db.WriteDeviceLanguage(readDevice, readVersion, readKeys, readTexts), 1);

            // The same lists handed to the data store directly.
            std::vector<std::string> expectedTexts;
            // Stops before End, as the reader does. Separators have an empty key and were not
            // filled, so an empty text is expected in their place, which keeps the list as long as
            // the keys.
            for (std::size_t i = 0; i + 1 < keys.size(); ++i)
                expectedTexts.push_back(keys[i].empty() ? std::string() : translated(english[i]));
            ASSERT_EQ(direct.db.WriteDeviceLanguage(device, version, readKeys, expectedTexts), 1);

            const auto tables = deviceTables(device);
            for (std::size_t t = 0; t < tables.size(); ++t) {
                SCOPED_TRACE(tables[t]);
                // The user-defined columns must match the direct import, and the line after it
                // compares the remaining columns with their state before the import.
                EXPECT_EQ(store.Dump(tables[t], true), direct.Dump(tables[t], true));
                EXPECT_EQ(store.Dump(tables[t], false), otherColumnsBefore[t]);
            }
            // The first visible parameter's name is the translated one.
            const RecordsetPtr first = store.db.AdoConn()->GetRecordset(
                "SELECT Name, NameDef FROM " + device + "_Language WHERE Kind <> 40 ORDER BY CountNum LIMIT 1");
            // The comparison with the direct import would also pass if both had written nothing.
            // This row shows that a translation really arrived in the database.
            ASSERT_TRUE(first && !first->IsEOF());
            EXPECT_EQ(first->GetString("NameDef"), translated(first->GetString("Name")));
            EXPECT_TRUE(boxes.texts().empty());
        }
    }
}

// The rows of an exported workbook deleted or inserted by the translator: the import names the
// first row whose key is not the one exported there, and writes nothing.
TEST_F(LanguageWorkbook, MovedRowsRefuseTheImportNamingTheRow)
{
    struct Case {
        const char* name;
        bool soft;
        bool insert;
    };
    const Case cases[] = {
        {"UI texts, a row deleted", true, false},
        {"UI texts, an empty row inserted", true, true},
        {"ZUNT0408 texts, a row deleted", false, false},
        {"ZUNT0408 texts, an empty row inserted", false, true},
    };
    for (const Filler& filler : fillers()) {
        if (filler.needsLibreOffice && !HaveLibreOffice())
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " through " + filler.name);
            // Names both the database folder and the workbook, for example "soft-in-our writer",
            // so no case meets the files of another.
            const std::string id =
                std::string(c.soft ? "soft" : "device") + (c.insert ? "-in-" : "-out-") + filler.name;
            SeededDatabase store(folder, id);
            const std::string device = "ZUNT0408";
            const std::string version = store.Version(device);
            const std::vector<std::string> tables =
                c.soft ? std::vector<std::string>{"ZUNT_SoftLanguage"} : deviceTables(device);
            std::vector<std::string> keys, english;
            ASSERT_EQ(c.soft ? store.db.ReadSoftLanguage(keys, english)
                             : store.db.ReadDeviceLanguage(device, keys, english),
                      1);
            const std::string path = folder.file(id + ".xls");
            ASSERT_TRUE(c.soft ? io.WriteSoftLanguageWorkbook(path, "t", keys, english)
                               : io.WriteDeviceLanguageWorkbook(path, device, version, "t", keys, english));
            // UI text 5 (row 7), or the second name of the device's parameters.
            const std::size_t entry =
                c.soft ? 5 : static_cast<std::size_t>(std::find(keys.begin(), keys.end(), "") - keys.begin()) + 2;
            // The entry after the chosen one must exist, since a deletion moves its key up into
            // the chosen row.
            ASSERT_LT(entry + 1, keys.size());
            // Spreadsheet rows count from 1 and the first is the titles, so entry 0 stands in row
            // 2 and entry 5 in row 7.
            const auto sheetRow = static_cast<std::uint32_t>(entry + 2);
            // After an insertion the row is empty; after a deletion it holds the key that stood
            // below it.
            const std::string found = c.insert ? std::string() : keys[entry + 1];
            const std::string shown = std::string(kBuiltInUiTexts[kUiLanguageRowsMoved]) + "\nrow "
                                      + std::to_string(sheetRow) + ": key \"" + found + "\", expected \"" + keys[entry]
                                      + "\"";
            // The rows move before the column is filled, so the translations stand beside the
            // right English texts and the position of the rows is the single fault in the
            // workbook.
            moveRows(path, sheetRow, c.insert);
            filler.fill(path, folder);

            std::vector<Rows> before;
            for (const std::string& table : tables)
                before.push_back(store.Dump(table, true));
            int kind = 0;
            std::string readDevice, readVersion;
            std::vector<std::string> readKeys, readTexts;
            // Reading succeeds, because the reader does not know which keys were exported. The
            // data store finds the shift when it compares them with its own.
            ASSERT_TRUE(io.ReadLanguageWorkbook(kind, path, readDevice, readVersion, readKeys, readTexts));
            boxes.clear();
            EXPECT_EQ(c.soft ? store.db.WriteSoftLanguage(readKeys, readTexts)
                             : store.db.WriteDeviceLanguage(readDevice, readVersion, readKeys, readTexts),
                      0);
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{shown});
            // Every table is checked, so an import that wrote a few rows or tables before it
            // noticed the shift would fail here.
            for (std::size_t t = 0; t < tables.size(); ++t)
                EXPECT_EQ(store.Dump(tables[t], true), before[t]) << tables[t];
        }
    }
}

TEST_F(LanguageWorkbook, DeviceWorkbookEdges)
{
    // A model without device texts: only the Infor row and the closing row.
    const std::string empty = folder.file("zunt0920.xls");
    ASSERT_TRUE(io.WriteDeviceLanguageWorkbook(empty, "ZUNT0920", "V2", "t", {}, {}));
    auto read = platform::readWorkbook(empty);
    ASSERT_TRUE(read.ok());
    const platform::Sheet* sheet = read.workbook.findSheet("ZUNT0920V2");
    ASSERT_NE(sheet, nullptr);
    // The titles and the closing row are written even when both lists are empty.
    EXPECT_EQ(sheet->rowCount(), 2u);
    EXPECT_EQ(sheet->cellText(1, 2).value_or(""), "End");

    // The list is written up to its End; what follows it is not.
    const std::string path = folder.file("zunt0408.xls");
    ASSERT_TRUE(io.WriteDeviceLanguageWorkbook(path, "ZUNT0408", "V2", "t", {"1", "", "End", "F0-00"},
                                               {"Basic", "", "End", "after"}));
    read = platform::readWorkbook(path);
    ASSERT_TRUE(read.ok());
    sheet = read.workbook.findSheet("ZUNT0408V2");
    ASSERT_NE(sheet, nullptr);
    // The titles, the entry, the separator and End make four rows; the F0-00 entry after End is
    // left out.
    EXPECT_EQ(sheet->rowCount(), 4u);
    EXPECT_EQ(sheet->cellText(1, 1).value_or(""), "Basic");
    EXPECT_FALSE(sheet->cellText(2, 0).has_value()) << "a separator's key stays empty";

    // Both signatures that device-language workbooks carry are read; the reading stops at the
    // first End row, and empty DefineLanguage cells come back empty in their place.
    for (const char* sign : {CExcelDataIO::kDeviceLanguageSign, CExcelDataIO::kDeviceLanguageSignOther}) {
        SCOPED_TRACE(sign);
        // Writes over the workbook exported above, and again on the second pass, so both
        // signatures are tried with the same rows.
        WriteLanguageWorkbookFile(path, {"Sign", "DeviceInf", "FunVersion", "SaveTime"}, {sign, "ZUNT0408", "V2", "t"},
                                  "ZUNT0408V2",
                                  {{"1", "Basic", "基本"},
                                   {"", "", ""},
                                   {"F0-00", "Mode", ""},
                                   {"End", "End", "End"},
                                   {"F0-01", "Late", "晚"}});
        int kind = 0;
        std::string device, version;
        std::vector<std::string> keys, texts;
        ASSERT_TRUE(io.ReadLanguageWorkbook(kind, path, device, version, keys, texts));
        EXPECT_EQ(kind, CExcelDataIO::LANGUAGE_WORKBOOK_DEVICE);
        EXPECT_EQ(device, "ZUNT0408");
        EXPECT_EQ(version, "V2");
        // The separator stays in the list as an empty key, and the row after End is missing from
        // it.
        EXPECT_EQ(keys, (std::vector<std::string>{"1", "", "F0-00"}));
        // As many texts as keys, which lets the import pair them by position. Leaving out the
        // empty ones would move later translations to other keys.
        EXPECT_EQ(texts, (std::vector<std::string>{"基本", "", ""}));
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LanguageWorkbook, RefusedWorkbooksLeaveTheListsAsTheyWere)
{
    const std::vector<std::string> softInfor{"Sign", "SaveTime"};
    const std::vector<std::vector<std::string>> rows{{"0", "Function code management", "功能码"}, {"End", "End", ""}};
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        // The number of entries is the number of boxes expected, and the last one is compared in
        // full. "{path}" stands for the workbook of the case, whose path is not known until the
        // loop runs.
        std::vector<std::string> messages;
    };
    // Texts past this table's end are the built-in English ones.
    const auto sheetMissing = [](const std::string& sheet) {
        return std::string(kBuiltInUiTexts[kUiWorkbookSheetMissing]) + "\n" + std::string(kBuiltInUiTexts[kUiSheetWord])
               + " " + sheet;
    };
    const Case cases[] = {
        // A file that is no workbook gets one box that names it and what is wrong with it.
        {"no file",
         [](const std::string&) {},
         {"T123\n{path}: " + std::string(kBuiltInUiTexts[kUiFileMissingOrUnreadable])}},
        {"not a workbook",
         [](const std::string& path) { fxtest::writeFile(path, "sign,English\n0,text\n"); },
         {"T123\n{path}: " + std::string(kBuiltInUiTexts[kUiFileNoWorkbook])}},
        {"no Infor sheet",
         [&](const std::string& path) { WriteLanguageWorkbookFile(path, {}, {}, "SoftWave_Language", rows); },
         {sheetMissing("Infor")}},
        {"a parameter-value workbook",
         [&](const std::string& path) {
             // The language sheet itself is in order here, so the refusal has to come from the
             // signature.
             WriteLanguageWorkbookFile(path, softInfor, {CExcelDataIO::kParamValueSign, "t"}, "SoftWave_Language",
                                       rows);
         },
         {"T127"}},
        {"no signature",
         [&](const std::string& path) { WriteLanguageWorkbookFile(path, softInfor, {}, "SoftWave_Language", rows); },
         {"T127"}},
        {"the language sheet missing",
         [&](const std::string& path) {
             WriteLanguageWorkbookFile(path, softInfor, {CExcelDataIO::kSoftLanguageSign, "t"}, "Other", rows);
         },
         {sheetMissing("SoftWave_Language")}},
        {"the device sheet missing",
         [&](const std::string& path) {
             // Infor says V9 while the sheet is named for V1. The reader must ask for ZUNT0408V9
             // and not settle for another sheet of the same device.
             WriteLanguageWorkbookFile(path, {"Sign", "DeviceInf", "FunVersion", "SaveTime"},
                                       {CExcelDataIO::kDeviceLanguageSign, "ZUNT0408", "V9"}, "ZUNT0408V1", rows);
         },
         {sheetMissing("ZUNT0408V9")}},
        {"a device and version that name no sheet",
         [&](const std::string& path) {
             // A slash is not allowed in a sheet name, so this version gets a message of its own
             // and not the one for a missing sheet.
             WriteLanguageWorkbookFile(path, {"Sign", "DeviceInf", "FunVersion", "SaveTime"},
                                       {CExcelDataIO::kDeviceLanguageSign, "ZUNT0408", "V1/2"}, "ZUNT0408V1", rows);
         },
         {"T128"}},
        {"rows without their DefineLanguage column",
         [&](const std::string& path) {
             // With two columns the title cell C1 is absent, which the message shows as an empty
             // text beside the expected title.
             WriteLanguageWorkbookFile(path, softInfor, {CExcelDataIO::kSoftLanguageSign, "t"}, "SoftWave_Language",
                                       {{"0", "Function code management"}, {"End", "End"}}, 2);
         },
         {std::string(kBuiltInUiTexts[kUiWorkbookTitlesMoved]) + "\n" + std::string(kBuiltInUiTexts[kUiSheetWord])
          + " SoftWave_Language, " + std::string(kBuiltInUiTexts[kUiColumnWord]) + " C: \"\" ("
          + std::string(kBuiltInUiTexts[kUiTitleExpected]) + " \"DefineLanguage\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".xls");
        c.make(path);
        boxes.clear();
        // The arguments start with values of their own, so a reader that clears or partly fills
        // its outputs before it refuses the workbook is noticed.
        int kind = 7;
        std::string device = "keep", version = "keep";
        std::vector<std::string> keys{"k"}, translatedTexts{"t"};
        EXPECT_FALSE(io.ReadLanguageWorkbook(kind, path, device, version, keys, translatedTexts));
        EXPECT_EQ(kind, 7);
        EXPECT_EQ(device, "keep");
        EXPECT_EQ(version, "keep");
        EXPECT_EQ(keys, std::vector<std::string>{"k"});
        EXPECT_EQ(translatedTexts, std::vector<std::string>{"t"});
        // One box, the reader's own text.
        const auto shown = boxes.texts();
        // Fatal because back() on an empty list is undefined; the text of the last box helps when
        // the number is wrong.
        ASSERT_EQ(shown.size(), c.messages.size()) << (shown.empty() ? "" : shown.back());
        std::string last = c.messages.back();
        // Some messages name no path, so the replacement depends on finding the mark; 6 is its
        // length.
        if (const std::size_t at = last.find("{path}"); at != std::string::npos)
            last.replace(at, 6, path);
        EXPECT_EQ(shown.back(), last);
        // A refusal must also end the reading, or the connection would still hold this workbook
        // when the next case starts.
        EXPECT_FALSE(io.AdoConn()->IsExcelReadOpen());
    }
}

TEST_F(LanguageWorkbook, ReadingWithTheDataStoresConnectionLeavesItsDatabaseOpen)
{
    SeededDatabase store(folder, "lent");
    std::vector<std::string> keys, english;
    ASSERT_EQ(store.db.ReadSoftLanguage(keys, english), 1);
    const std::string path = folder.file("soft.xls");
    ASSERT_TRUE(io.WriteSoftLanguageWorkbook(path, "t", keys, english));

    // From here on io reads through the connection that has the database open, so closing too much
    // after a workbook would cut off the data store.
    io.SetAdoConn(store.db.AdoConn());
    int kind = 0;
    std::string device, version;
    ASSERT_TRUE(io.ReadLanguageWorkbook(kind, path, device, version, keys, english));
    // A failed read follows the successful one because both have to give the connection back with
    // the database still open.
    EXPECT_FALSE(io.ReadLanguageWorkbook(kind, folder.file("missing.xls"), device, version, keys, english));
    EXPECT_TRUE(store.db.AdoConn()->IsDbOpen());
    std::vector<std::string> again, againTexts;
    // A real query shows more than the flag above: the database still answers.
    EXPECT_EQ(store.db.ReadSoftLanguage(again, againTexts), 1);
    // store is local and is destroyed at the end of this body, while io belongs to the fixture and
    // lives longer. Taking the connection back keeps io from holding that of a closed data store.
    io.SetAdoConn(nullptr);
}

TEST_F(LanguageWorkbook, AFailedExportLeavesNoWorkbook)
{
    const std::vector<std::string> keys{"0", "End"}, english{"Text", "End"};
    // No such folder; and a sheet name that the version cannot form.
    const std::string inMissingFolder = folder.file("no/such/folder/soft.xls");
    // The folders in the path do not exist, and the export is expected to fail and not to create
    // them.
    EXPECT_FALSE(io.WriteSoftLanguageWorkbook(inMissingFolder, "t", keys, english));
    EXPECT_FALSE(fs::exists(inMissingFolder));
    EXPECT_FALSE(boxes.texts().empty());

    boxes.clear();
    const std::string badVersion = folder.file("device.xls");
    // The sheet would be called ZUNT0408V1:2, and a colon is not allowed in a sheet name. The
    // folder itself can be written to, so the name is what makes this export fail.
    EXPECT_FALSE(io.WriteDeviceLanguageWorkbook(badVersion, "ZUNT0408", "V1:2", "t", keys, english));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T123"});
    // The refusal must come before a file is created, or an unusable workbook would stay behind
    // for the translator.
    EXPECT_FALSE(fs::exists(badVersion));
}
