// The device-model import: a function-code workbook read, refused or brought into the database
// as a model's tables, all or nothing, and the imported model accepted by the loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "ModelWorkbooks.h"
#include "datastore/CDBOper.h"
#include "datastore/DbTransaction.h"
#include "datastore/ModelTableSet.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "fileexchange/FunCodeCellRules.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/support/ShippedDatabase.h"

using platform::MessageBoxRecorder;
using platform::MsgAnswer;

namespace {

namespace fs = std::filesystem;

// A table of a model and the order its rows are compared in (the order the export reads).
struct TableOrder {
    // Appended to the device name to give the table name, as in ZUNT0408 + _Param.
    const char* suffix;
    // Put unquoted after ORDER BY, so it must be a column of that table or rowid.
    const char* orderBy;
};
// The order of the entries matters: the row-for-row test takes the first 6 for ZUNT0408 and all 7
// for ZUNT0612. _40Floor has to stay last, or ZUNT0408 would be checked for a table it does not
// have.
const TableOrder kRegisterOrders[] = {{"_Param", "CountNum"}, {"_Language", "CountNum"}, {"_ErrInf", "CountNum"},
                                      {"_RealTime", "rowid"}, {"_RTLanguage", "rowid"},  {"_ErrDeal", "ErrCount"},
                                      {"_40Floor", "rowid"}};

// The user-defined texts: a translator fills them later through the language import; the
// function-code workbook carries none of them.
bool isDefineColumn(const std::string& column)
{
    // Takes names that end in Def with at least one character before it. For NameDef the size is
    // 7, so the comparison starts at index 4 and finds Def; a column named just Def does not
    // count.
    return column.size() > 3 && column.compare(column.size() - 3, 3, "Def") == 0;
}

// Holds one seeded database, an exporter that makes workbooks from it and the importer under test.
// A test usually exports a model, perhaps edits the workbook, imports it into this or a second
// database and compares dumps or rows. The exporter reads by file path, so a test calls
// SetDBPath(source) before Export.
class DeviceModelImport : public ::testing::Test {
protected:
    DeviceModelImport()
    {
        io.SetSoftLanguage(&texts);
        exporter.SetSoftLanguage(&texts);
        // Stands in for the desktop opener and reports success, so an export in a test run starts
        // no other program.
        exporter.SetDesktopOpener([](const std::string&) { return true; });
        source = Seed(db, "source");
    }

    // Gives a store its own copy of the shipped database in a subfolder called name. Two stores in
    // one test therefore need different names, or they would share one file. The returned path is
    // what the exporter takes.
    std::string Seed(CDBOper& store, const std::string& name)
    {
        const std::string databasePath = testsupport::BuildShippedDatabase(folder.file(name + "/DBServer.db"));
        store.InitDB();
        store.SetDBPath(databasePath);
        store.SetSoftLanguage(&texts);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a string.
        EXPECT_EQ(store.OpenDB("DBServer", DB_ACCESS), 1);
        return databasePath;
    }

    static void Sql(CDBOper& store, const std::string& statement, const SqlParams& params = {})
    {
        // A failed ASSERT leaves only this helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(store.AdoConn()->ExecuteSql(statement, params), 1) << statement;
    }

    // The model's function-code workbook as the export writes it.
    std::string Export(int kind, const std::string& name)
    {
        const std::string path = folder.file(name + ".xls");
        // The tables are read into the exporter first and written out by the next call, so the
        // order of the two is fixed. Both get the same kind.
        EXPECT_TRUE(exporter.ReadFunCodeTables(kind));
        // The version and amend time differ from the shipped ones, so a registration reading V9.99
        // 2026-03-09 00:00:00 can only come from this workbook.
        EXPECT_TRUE(exporter.WriteFunCodeWorkbook(path, "V9.99", "2026.03.09", kind));
        return path;
    }

    // A copy of a workbook with some cells changed.
    std::string Edited(const std::string& from, const std::string& name,
                       const std::function<void(platform::Workbook&)>& edit)
    {
        // Reads the file anew on each call, so edits never add up over several cases. The result
        // goes to another file name, and the workbook at from stays usable.
        platform::WorkbookReadResult read = platform::readWorkbook(from);
        EXPECT_TRUE(read.ok()) << read.detail;
        edit(read.workbook);
        const std::string path = folder.file(name + ".xls");
        EXPECT_TRUE(platform::writeWorkbook(read.workbook, path).ok());
        return path;
    }

    // Every table of a database with its definition and its rows in stored order.
    static std::string Dump(CDBOper& store)
    {
        std::string dump;
        // Views are listed along with tables because some tests put a view in a table's place.
        // Sorting by name makes two dumps comparable even if tables were dropped and created again
        // in between.
        const RecordsetPtr tables = store.AdoConn()->GetRecordset(
            "SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name");
        for (; tables && !tables->IsEOF(); tables->MoveNext()) {
            // The CREATE statement is part of the dump, so a table rebuilt with the same rows but
            // another definition still counts as a change.
            dump += tables->GetString("sql") + "\n";
            // Rows come in rowid order, so a row deleted and inserted again at the end also shows
            // as a difference. The table name is quoted since some names are not plain ASCII.
            const RecordsetPtr rows = store.AdoConn()->GetRecordset(
                "SELECT * FROM " + platform::ado::QuoteIdentifier(tables->GetString("name")) + " ORDER BY rowid");
            for (; rows && !rows->IsEOF(); rows->MoveNext()) {
                for (int c = 0; c < rows->FieldCount(); ++c)
                    dump += rows->Field(c).toString() + "|";
                dump += "\n";
            }
        }
        return dump;
    }

    // The rows of a table, Define columns left out, each value with its stored type (i integer,
    // r real, t text, n null).
    static std::vector<std::string> Rows(CDBOper& store, const std::string& table, const std::string& orderBy)
    {
        using Type = platform::ado::Value::Type;
        std::vector<std::string> rows;
        const RecordsetPtr rs = store.AdoConn()->GetRecordset("SELECT * FROM " + platform::ado::QuoteIdentifier(table)
                                                              + " ORDER BY " + orderBy);
        // A null recordset is reported here and then skips the loop, so the caller gets an empty
        // list instead of a crash.
        EXPECT_TRUE(rs) << table;
        for (; rs && !rs->IsEOF(); rs->MoveNext()) {
            std::string& row = rows.emplace_back();
            for (int c = 0; c < rs->FieldCount(); ++c) {
                if (isDefineColumn(rs->FieldNames()[static_cast<std::size_t>(c)]))
                    continue;
                const platform::ado::Value& value = rs->Field(c);
                const Type type = value.type();
                // The type letter keeps values apart that print alike: an integer 5 gives i:5 and
                // a text 5 gives t:5. A number imported as text is therefore found even though
                // both look the same.
                row += std::string(type == Type::Integer ? "i:"
                                   : type == Type::Real  ? "r:"
                                   : type == Type::Text  ? "t:"
                                                         : "n:")
                       + value.toString() + "|";
            }
        }
        return rows;
    }

    // The same rows in the same order; the first rows that differ are named.
    static void ExpectSameRows(const std::vector<std::string>& imported, const std::vector<std::string>& original)
    {
        // A difference in length does not end the check. The loop below compares the rows both
        // lists have, which often tells more than the two counts.
        EXPECT_EQ(imported.size(), original.size());
        int shown = 0;
        // Stops after three differing rows, so that one shifted row does not fill the log with
        // every row after it.
        for (std::size_t i = 0; i < std::min(imported.size(), original.size()) && shown < 3; ++i)
            if (imported[i] != original[i]) {
                ADD_FAILURE() << "row " << i + 1 << "\n imported " << imported[i] << "\n original " << original[i];
                ++shown;
            }
    }

    // Column names, types and NOT NULL flags of a table.
    static std::string Columns(CDBOper& store, const std::string& table)
    {
        std::string columns;
        const RecordsetPtr rs =
            store.AdoConn()->GetRecordset("SELECT name, type, \"notnull\" FROM pragma_table_info(?)", {table});
        for (; rs && !rs->IsEOF(); rs->MoveNext())
            columns += rs->GetString("name") + " " + rs->GetString("type") + " " + rs->GetString("notnull") + ", ";
        return columns;
    }

    // The registration rows of a model: Device, Version, AmendTime.
    static std::vector<std::string> Registrations(CDBOper& store, const std::string& device)
    {
        // A model without a registration gives an empty list, and one registered twice gives two
        // entries, so comparing with a one-element list also checks that there is exactly one row.
        std::vector<std::string> rows;
        const RecordsetPtr rs = store.AdoConn()->GetRecordset(
            "SELECT Device, Version, AmendTime FROM ZUNT_DeviceInf WHERE Device = ? ORDER BY rowid", {device});
        for (; rs && !rs->IsEOF(); rs->MoveNext())
            rows.push_back(rs->GetString("Device") + " " + rs->GetString("Version") + " " + rs->GetString("AmendTime"));
        return rows;
    }

    bool Import(const std::string& path, CDBOper& into)
    {
        // The && means that a workbook refused while it is read never reaches the database.
        // Messages of both steps go to the same recorder.
        return io.ReadFunCodeWorkbook(path) && io.ImportDeviceModel(into);
    }

    bool Shown(const std::string& piece) const
    {
        // Looks for the piece inside each single message, so text spread over two message boxes
        // does not match. Use boxes.texts() where the exact messages and their number matter.
        for (const std::string& text : boxes.texts())
            if (text.find(piece) != std::string::npos)
                return true;
        return false;
    }
    std::string AllShown() const
    {
        std::string all;
        // Brackets mark where each message starts and ends, since the messages themselves contain
        // line breaks. The result is meant for failure output.
        for (const std::string& text : boxes.texts())
            all += "[" + text + "] ";
        return all;
    }

    // Declared first because db, exporter and io are given its address: members are destroyed in
    // reverse order, so the texts outlive their users. Stores created inside a test end before the
    // fixture does.
    const std::vector<std::string> texts = fxtest::numberedTexts(kUiTextCount);
    // Declared before db, so that the store is destroyed first and the folder with its database
    // file after it.
    fxtest::TempFolder folder;
    MessageBoxRecorder boxes;
    // Serves as the source of the exports and as the reference for comparisons. In the replacement
    // tests it is also the import's target.
    CDBOper db;
    std::string source;
    CFunCodeExcelExport exporter;
    CExcelDataIO io;
};

TEST_F(DeviceModelImport, ExportedModelsImportIntoAFreshDatabaseRowForRow)
{
    // The last field is how many entries of kRegisterOrders apply to the model.
    struct Case {
        int kind;
        std::string device;
        std::size_t tables;
    };
    for (const Case& c : {Case{DM_ZUNT0408, "ZUNT0408", 6}, Case{DM_ZUNT0612, "ZUNT0612", 7}}) {
        SCOPED_TRACE(c.device);
        exporter.SetDBPath(source);
        const std::string workbook = Export(c.kind, c.device);
        CDBOper fresh;
        Seed(fresh, "fresh" + c.device);
        // The second database is seeded like the first, so the model has to be removed before the
        // import. Otherwise the import would ask about replacing it, and the rows compared later
        // might be the seeded ones.
        ASSERT_TRUE(fxtest::RemoveModel(fresh, c.device));
        boxes.clear();

        ASSERT_TRUE(Import(workbook, fresh)) << AllShown();
        // With no registration to replace there is no question, so a successful import shows no
        // message at all.
        EXPECT_TRUE(boxes.texts().empty()) << AllShown();
        // The workbook's dotted date 2026.03.09 is registered in dashed form with a time of
        // midnight.
        EXPECT_EQ(Registrations(fresh, c.device), std::vector<std::string>{c.device + " V9.99 2026-03-09 00:00:00"});
        for (std::size_t t = 0; t < c.tables; ++t) {
            const std::string table = c.device + kRegisterOrders[t].suffix;
            SCOPED_TRACE(table);
            EXPECT_EQ(Columns(fresh, table), Columns(db, table)) << "the reference definition is the schema's";
            ExpectSameRows(Rows(fresh, table, kRegisterOrders[t].orderBy), Rows(db, table, kRegisterOrders[t].orderBy));
        }
        // The user-defined texts start empty: the language import fills them.
        const RecordsetPtr defined =
            fresh.AdoConn()->GetRecordset("SELECT count(*) AS n FROM " + c.device + "_RTLanguage WHERE NameDef <> ''");
        ASSERT_TRUE(defined);
        // Counts filled texts only. In SQL a null compared with '' is not true, so null and empty
        // texts both count as not filled.
        EXPECT_EQ(defined->GetInt("n"), 0);
    }
}

TEST_F(DeviceModelImport, RegisteredModelIsReplacedOnlyWhenTheUserAgrees)
{
    exporter.SetDBPath(source);
    // Exported before the row is changed below, so the workbook holds the shipped name and not
    // 'earlier'.
    const std::string workbook = Export(DM_ZUNT0612, "ZUNT0612");
    // The earlier model differs from the workbook's, so that a replacement shows.
    Sql(db, "UPDATE ZUNT0612_Param SET Name = 'earlier' WHERE CountNum = 1");
    // Its name begins with the model's name but has no underscore directly after it. A removal
    // that went by the bare prefix would take this table too.
    Sql(db, "CREATE TABLE ZUNT0612Value_keep (FunCode TEXT)");
    // Taken after both changes, so the dump includes the altered name and the extra table.
    const std::string before = Dump(db);

    // Cancel is the answer to the replacement question, UI text 97. The import must then return
    // false without showing anything else.
    boxes.scriptAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(Import(workbook, db));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T97"});
    EXPECT_EQ(Dump(db), before) << "declined: nothing changed";

    boxes.clear();
    boxes.scriptAnswer(MsgAnswer::Ok);
    ASSERT_TRUE(Import(workbook, db)) << AllShown();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T97"});
    EXPECT_EQ(Registrations(db, "ZUNT0612"), std::vector<std::string>{"ZUNT0612 V9.99 2026-03-09 00:00:00"});
    const RecordsetPtr first = db.AdoConn()->GetRecordset("SELECT Name FROM ZUNT0612_Param WHERE CountNum = 1");
    ASSERT_TRUE(first && !first->IsEOF());
    // The row with CountNum 1 was set to 'earlier' above, so another name here shows that the
    // table was filled from the workbook.
    EXPECT_NE(first->GetString("Name"), "earlier");
    EXPECT_NE(Dump(db).find("ZUNT0612Value_keep"), std::string::npos) << "only the model's own tables go";
    // The other models stay registered.
    EXPECT_EQ(Registrations(db, "ZUNT0408").size(), 1u);
}

TEST_F(DeviceModelImport, FailureWhileFillingLeavesTheEarlierModelAsItWas)
{
    exporter.SetDBPath(source);
    const std::string good = Export(DM_ZUNT0408, "ZUNT0408");
    // A fault level that is not a number in the fault help, the sixth table filled, after the
    // earlier model was removed and five new tables were filled.
    const std::string bad = Edited(
        good, "bad-level", [](platform::Workbook& workbook) { workbook.findSheet("故障帮助")->setText(7, 4, "high"); });
    // The dump still holds the earlier model with the shipped version, so a registration already
    // rewritten to V9.99 would be seen too.
    const std::string before = Dump(db);

    // No answer is scripted for question T97, yet the import goes on to the fault help. The
    // recorder's reply without a script therefore counts as agreement.
    EXPECT_FALSE(Import(bad, db));
    EXPECT_TRUE(Shown("T97")) << AllShown();
    // Cell positions in the edits count from 0 and the message counts rows from 1, so the cell at
    // row 7 is reported as row 8.
    EXPECT_TRUE(Shown("T122\n故障帮助, T341 8: T340")) << AllShown();
    EXPECT_EQ(Dump(db), before) << "the earlier model, its tables and its registration are as they were";

    // The database then takes the good workbook.
    boxes.clear();
    // Uses the same store again, so that anything the failed import had left pending in it would
    // show here.
    EXPECT_TRUE(Import(good, db)) << AllShown();
}

TEST_F(DeviceModelImport, WorkbooksThatCannotBeImportedAreRefusedBeforeAnythingChanges)
{
    exporter.SetDBPath(source);
    const std::string good = Export(DM_ZUNT0408, "ZUNT0408");
    // The parameter sheet of ZUNT0408. Lambdas that use it capture by reference, which holds
    // because the cases run within this function.
    const std::string params = "功能规范-0408";
    struct Case {
        const char* what;
        std::function<void(platform::Workbook&)> edit;
        // A piece that has to occur in one of the messages, not the whole list of messages.
        std::string shown;
    };
    // Each case changes one thing in an otherwise good workbook. The edits count rows and columns
    // from 0 while the messages count rows from 1: a bad code set at row 3 is expected as T341 4.
    // Where a text is too long, the message also gives the column's name and its limit, as in Name
    // and 40.
    const Case cases[] = {
        {"an unknown model", [](platform::Workbook& w) { w.findSheet("Infor")->setText(1, 1, "ZUNT9999"); }, "T96"},
        {"Infor without its second row",
         [](platform::Workbook& w) {
             // Clears the four cells of the second row and leaves the titles, so the sheet is
             // found but names no model.
             for (std::uint32_t c = 0; c < 4; ++c)
                 w.findSheet("Infor")->clearCell(1, c);
         },
         "T96"},
        {"a signature in other letter case",
         [](platform::Workbook& w) { w.findSheet("Infor")->setText(1, 0, "FunCode Inf Table of QUELLAN"); }, "T96"},
        {"the 40-floor variant",
         [](platform::Workbook& w) { w.findSheet("Infor")->setText(1, 1, "ZUNT0612(40Floor)"); }, "T342"},
        {"a sheet narrower than its layout",
         [&](platform::Workbook& w) {
             // Empties column index 11, the twelfth, in each row including the titles. The message
             // names it by its letter, L, and shows the empty title found there.
             platform::Sheet* sheet = w.findSheet(params);
             for (std::uint32_t r = 0; r < sheet->rowCount(); ++r)
                 sheet->clearCell(r, 11);
         },
         "T365\nT366 " + params + ", T367 L: \"\""},
        {"a missing sheet", [](platform::Workbook& w) { w.findSheet("故障帮助")->setName("Help"); },
         "T388\nT366 故障帮助"},
        {"a function code of the wrong shape",
         [&](platform::Workbook& w) { w.findSheet(params)->setText(3, 1, "F3-1"); },
         "T115\n" + params + ", T341 4: T338"},
        {"an empty function code", [&](platform::Workbook& w) { w.findSheet(params)->clearCell(5, 1); },
         "T115\n" + params + ", T341 6: T338"},
        {"a function code that is not hexadecimal",
         [&](platform::Workbook& w) { w.findSheet(params)->setText(2, 1, "G0-01"); },
         "T115\n" + params + ", T341 3: T338"},
        {"a monitor code that is not hexadecimal",
         [](platform::Workbook& w) { w.findSheet("特殊部分-0408")->setText(2, 0, "10-0G"); },
         "T118\n特殊部分-0408, T341 3: T338"},
        {"a minimum unit finer than 0.0001",
         [&](platform::Workbook& w) { w.findSheet(params)->setText(2, 5, "0.00001"); },
         "T115\n" + params + ", T341 3: T339"},
        {"a kind that is not a number", [&](platform::Workbook& w) { w.findSheet(params)->setText(2, 8, "one"); },
         "T115\n" + params + ", T341 3: T340"},
        {"a minimum unit with a point that is no number",
         [&](platform::Workbook& w) { w.findSheet(params)->setText(2, 5, "a.b"); },
         "T115\n" + params + ", T341 3: T340 (\"a.b\")"},
        {"a name longer than its column",
         [&](platform::Workbook& w) { w.findSheet(params)->setText(2, 2, std::string(41, 'N')); },
         "T115\n" + params + ", T341 3: T350 (Name, T351: 40)"},
        {"a Chinese name longer than its column",
         [&](platform::Workbook& w) {
             // Builds 41 characters, one over the limit of 40. In UTF-8 they take 123 bytes, while
             // the message still gives 40 as the limit.
             std::string name;
             for (int i = 0; i < 41; ++i)
                 name += "名";
             w.findSheet(params)->setText(2, 2, name);
         },
         "T115\n" + params + ", T341 3: T350 (Name, T351: 40)"},
        {"an English name longer than its column",
         [](platform::Workbook& w) { w.findSheet("功能规范-0408-英文")->setText(4, 2, std::string(151, 'n')); },
         "T116\n功能规范-0408-英文, T341 5: T350 (Name, T351: 150)"},
        {"a monitor unit longer than its column",
         [](platform::Workbook& w) { w.findSheet("特殊部分-0408")->setText(2, 4, "km/h/s"); },
         "T118\n特殊部分-0408, T341 3: T350 (UnitName, T351: 5)"},
        {"a fault code longer than its column",
         [](platform::Workbook& w) { w.findSheet("故障帮助")->setText(3, 0, "E-0123456789"); },
         "T122\n故障帮助, T341 4: T350 (ErrCount, T351: 10)"},
    };
    // The model being replaced is there, so that a late refusal would show in the database.
    const std::string before = Dump(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // The file refused.xls is written again for each case, always from the untouched good
        // workbook.
        const std::string path = Edited(good, "refused", c.edit);
        EXPECT_FALSE(Import(path, db));
        EXPECT_TRUE(Shown(c.shown)) << AllShown();
        // The same dump serves all cases, since a refusal must leave nothing behind for the next
        // one.
        EXPECT_EQ(Dump(db), before);
    }
}

TEST_F(DeviceModelImport, ModelTheLoaderWouldRefuseIsNotImported)
{
    exporter.SetDBPath(source);
    // Without F4-05 the connect cannot read the floor positions.
    const std::string path = Edited(Export(DM_ZUNT0612, "ZUNT0612"), "no-floors", [](platform::Workbook& w) {
        // The edit renames the code F4-05 to F4-99, which still has a valid shape. The cell rules
        // therefore accept the sheet, and the refusal has to come from the check that the model
        // can be loaded.
        platform::Sheet* sheet = w.findSheet("功能规范-0612");
        // Starts at 1 to pass over the title row; column 1 holds the function code.
        for (std::uint32_t r = 1; r < sheet->rowCount(); ++r)
            if (sheet->cellText(r, 1) == "F4-05")
                sheet->setText(r, 1, "F4-99");
    });
    const std::string before = Dump(db);
    EXPECT_FALSE(Import(path, db));
    // Two messages are expected: the loader's reason with the model and the row it needs, then the
    // import's own text 343.
    EXPECT_TRUE(Shown("ZUNT0612 cannot be used: the parameter table has no row F4-05")) << AllShown();
    EXPECT_TRUE(Shown("T343")) << AllShown();
    EXPECT_EQ(Dump(db), before);
}

TEST_F(DeviceModelImport, Zunt0920WorkbookInItsThreeSheetsImportsAndLoads)
{
    const std::string path = folder.file("ZUNT0920.xls");
    // The workbook is built from db's own tables, which is why the imported tables can be compared
    // with db afterwards.
    ASSERT_TRUE(platform::writeWorkbook(fxtest::Zunt0920Workbook(db), path).ok());
    CDBOper fresh;
    Seed(fresh, "fresh");
    ASSERT_TRUE(fxtest::RemoveModel(fresh, "ZUNT0920"));
    boxes.clear();

    ASSERT_TRUE(Import(path, fresh)) << AllShown();
    EXPECT_TRUE(boxes.texts().empty()) << AllShown();
    EXPECT_EQ(Registrations(fresh, "ZUNT0920"), std::vector<std::string>{"ZUNT0920 V3.10 2026-12-01 00:00:00"});
    // These two tables must match row for row. The language table is checked by its definition,
    // its row count and its Ids instead.
    for (const char* table : {"ZUNT0920_Param", "ZUNT0920_Sys"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Columns(fresh, table), Columns(db, table));
        ExpectSameRows(Rows(fresh, table, "rowid"), Rows(db, table, "rowid"));
    }
    // This local hides the fixture's member of the same name for the rest of the test.
    const RecordsetPtr texts =
        fresh.AdoConn()->GetRecordset("SELECT count(*) AS n, min(Id) AS first, max(Id) AS last FROM ZUNT0920_Language");
    ASSERT_TRUE(texts);
    const RecordsetPtr seedTexts = db.AdoConn()->GetRecordset("SELECT count(*) AS n FROM ZUNT0920_Language");
    EXPECT_EQ(texts->GetInt("n"), seedTexts->GetInt("n"));
    EXPECT_EQ(texts->GetInt("first"), 1);
    // The highest Id must equal the number of rows. Together with a lowest Id of 1 this means
    // numbering from 1 to n without gaps, as long as no Id occurs twice.
    EXPECT_EQ(texts->GetInt("last"), seedTexts->GetInt("n"));
    EXPECT_EQ(Columns(fresh, "ZUNT0920_Language"), Columns(db, "ZUNT0920_Language"));
    // Goes beyond comparing rows: the loader itself has to accept the model that was just
    // imported.
    EXPECT_EQ(fresh.CheckModelLoads(DM_ZUNT0920, "ZUNT0920"), 1);
}

TEST_F(DeviceModelImport, ReplacingZunt0920RemovesItsLegacyRowAndKeepsItsFaultHelp)
{
    const std::string path = folder.file("ZUNT0920.xls");
    ASSERT_TRUE(platform::writeWorkbook(fxtest::Zunt0920Workbook(db), path).ok());
    // One row for the model being replaced and one for another model, so the checks below can tell
    // removing a single row from emptying the table.
    Sql(db, "INSERT INTO \"ZUNT设备型号表\" VALUES ('ZUNT0920'), ('ZUNT0612')");
    // Counted before the import. The fault help table is not among the tables this workbook fills,
    // so its rows have to come through the replacement unchanged.
    const RecordsetPtr help = db.AdoConn()->GetRecordset("SELECT count(*) AS n FROM ZUNT0920_ErrDeal");
    const int helpRows = help->GetInt("n");

    // The model is registered in db, so the import replaces it and does not merely add it.
    ASSERT_TRUE(Import(path, db)) << AllShown();
    const RecordsetPtr legacy = db.AdoConn()->GetRecordset("SELECT \"设备型号\" AS m FROM \"ZUNT设备型号表\"");
    ASSERT_TRUE(legacy && !legacy->IsEOF());
    // Together with the next check, this shows that the row for ZUNT0920 went and the row for
    // ZUNT0612 stayed.
    EXPECT_EQ(legacy->RecordCount(), 1);
    EXPECT_EQ(legacy->GetString("m"), "ZUNT0612");
    EXPECT_EQ(db.AdoConn()->GetRecordset("SELECT count(*) AS n FROM ZUNT0920_ErrDeal")->GetInt("n"), helpRows);
    EXPECT_EQ(Registrations(db, "ZUNT0920"), std::vector<std::string>{"ZUNT0920 V3.10 2026-12-01 00:00:00"});
}

// The registration row carries the workbook's amend time when it is no date, an empty one
// too, and the next import of the model finds that row and replaces it.
TEST_F(DeviceModelImport, AmendTimeThatIsNoDateIsRegisteredAsTheWorkbookHasIt)
{
    // Built once, before the first import changes db. Later passes alter only the amend time cell.
    platform::Workbook workbook = fxtest::Zunt0920Workbook(db);
    const std::string path = folder.file("ZUNT0920.xls");
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"V1.2 beta",  "V1_2 beta"},
        {"",           ""},
        {"2024.13.45", "2024_13_45"},
        {"2026.12.01", "2026-12-01 00:00:00"},
    };
    // clang-format on
    for (const auto& [cell, registered] : cases) {
        SCOPED_TRACE(cell);
        // Row 1, column 3 of Infor is the amend time. An empty cell text is one of the cases.
        workbook.findSheet("Infor")->setText(1, 3, cell);
        ASSERT_TRUE(platform::writeWorkbook(workbook, path).ok());
        boxes.clear();
        ASSERT_TRUE(Import(path, db)) << AllShown();
        // Each pass has to find the registration the pass before it wrote, or the seeded one in
        // the first pass. If an odd amend time such as V1_2 beta kept the row from being found,
        // question T97 would not appear in the next pass.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T97"}) << "the earlier registration was found";
        // The list has exactly one entry, so the earlier row must be gone. For the empty amend
        // time the expected text ends in the space after V3.10.
        EXPECT_EQ(Registrations(db, "ZUNT0920"), std::vector<std::string>{std::string("ZUNT0920 V3.10 ") + registered});
    }
}

// A table of the model's name already in the way (left from an earlier model whose registration
// is gone): its CREATE fails, the data store says why, then the table's own message follows, and
// nothing of the import stays.
TEST_F(DeviceModelImport, StaleTableInTheWayStopsTheImportWithItsTablesMessage)
{
    exporter.SetDBPath(source);
    const std::string zunt0408 = Export(DM_ZUNT0408, "ZUNT0408");
    const std::string zunt0612 = Export(DM_ZUNT0612, "ZUNT0612");
    const std::string zunt0920 = folder.file("ZUNT0920.xls");
    ASSERT_TRUE(platform::writeWorkbook(fxtest::Zunt0920Workbook(db), zunt0920).ok());
    // A second database takes the imports, while db keeps the models the workbooks are made from.
    CDBOper target;
    Seed(target, "target");
    // With none of the three models registered, the import asks nothing and removes nothing, so a
    // table in its way is still there when the CREATE runs.
    for (const char* device : {"ZUNT0408", "ZUNT0612", "ZUNT0920"})
        ASSERT_TRUE(fxtest::RemoveModel(target, device)) << device;
    struct Case {
        const std::string* workbook;
        std::string table;
        // The UI text expected last. Two tables can share one: both _RTLanguage and _ErrDeal give
        // T104.
        std::string text;
    };
    // clang-format off
    const Case cases[] = {
        {&zunt0408, "ZUNT0408_Param", "T99"},      {&zunt0408, "ZUNT0408_Language", "T100"},
        {&zunt0408, "ZUNT0408_ErrInf", "T102"},    {&zunt0408, "ZUNT0408_RealTime", "T103"},
        {&zunt0408, "ZUNT0408_RTLanguage", "T104"}, {&zunt0408, "ZUNT0408_ErrDeal", "T104"},
        {&zunt0612, "ZUNT0612_40Floor", "T105"},
        {&zunt0920, "ZUNT0920_Param", "T99"},      {&zunt0920, "ZUNT0920_Language", "T100"},
        {&zunt0920, "ZUNT0920_Sys", "T101"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Sql(target, "CREATE TABLE " + c.table + " (Stale TEXT)");
        // Taken with the stale table in place, because the failed import must leave that table
        // alone as well.
        const std::string before = Dump(target);
        boxes.clear();
        EXPECT_FALSE(Import(*c.workbook, target));
        const std::vector<std::string> shown = boxes.texts();
        // Exactly three messages in a fixed order: SQLite's reason, the composed message of texts
        // 52 and 53, and the table's own text. A fourth would mean that the import went on after
        // the failure.
        ASSERT_EQ(shown.size(), 3u) << AllShown();
        EXPECT_NE(shown[0].find("already exists"), std::string::npos) << shown[0];
        EXPECT_EQ(shown[1].rfind("T52\r\nT53:", 0), 0u) << shown[1];
        EXPECT_EQ(shown[2], c.text);
        EXPECT_EQ(Dump(target), before) << "no registration and no table of the import stays";
        // Clears the way for the next case, which puts a different table in the way of the same
        // database.
        Sql(target, "DROP TABLE " + c.table);
    }
}

// Replacing a registered model whose tables cannot all be dropped: the removal stops at the
// table it cannot drop with that table's message, the import goes on, and the CREATE of a table
// still there fails with its own message; the earlier model stays whole.
TEST_F(DeviceModelImport, TableThatCannotBeRemovedLeavesTheEarlierModelWhole)
{
    exporter.SetDBPath(source);
    const std::string zunt0408 = Export(DM_ZUNT0408, "ZUNT0408");
    const std::string zunt0612 = Export(DM_ZUNT0612, "ZUNT0612");
    const std::string zunt0920 = folder.file("ZUNT0920.xls");
    ASSERT_TRUE(platform::writeWorkbook(fxtest::Zunt0920Workbook(db), zunt0920).ok());
    struct Case {
        const std::string* workbook;
        std::string table; // a view by this name: DROP TABLE refuses it
        // The text shown when this table cannot be dropped.
        std::string dropText;
        // The text of the first CREATE that then fails. It tells how far the removal got: with
        // ZUNT0408_ErrInf blocked, _Param has not been dropped yet and its CREATE fails with T99.
        // With ZUNT0408_RealTime blocked, _Param, _Language and _ErrInf are already gone, so the
        // first failure is T103.
        std::string createText;
    };
    // clang-format off
    const Case cases[] = {
        {&zunt0408, "ZUNT0408_ErrInf", "T111", "T99"},     {&zunt0408, "ZUNT0408_Language", "T112", "T99"},
        {&zunt0408, "ZUNT0408_Param", "T110", "T99"},      {&zunt0408, "ZUNT0408_RealTime", "T113", "T103"},
        {&zunt0612, "ZUNT0612_RTLanguage", "T114", "T104"}, {&zunt0612, "ZUNT0612_ErrDeal", "T315", "T104"},
        {&zunt0612, "ZUNT0612_40Floor", "T115", "T105"},
        {&zunt0920, "ZUNT0920_Sys", "T108", "T99"},        {&zunt0920, "ZUNT0920_Language", "T109", "T99"},
        {&zunt0920, "ZUNT0920_Param", "T110", "T99"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string copy = c.table + "_kept";
        // The rows move to the copy and a view takes over the name. Reading by the old name still
        // works, but SQLite refuses DROP TABLE on a view and says to use DROP VIEW.
        Sql(db, "ALTER TABLE " + c.table + " RENAME TO " + copy);
        Sql(db, "CREATE VIEW " + c.table + " AS SELECT * FROM " + copy);
        const std::string before = Dump(db);
        boxes.clear();
        boxes.scriptAnswer(MsgAnswer::Ok);
        EXPECT_FALSE(Import(*c.workbook, db));
        const std::vector<std::string> shown = boxes.texts();
        // One question, three messages for the table that cannot be dropped and three for the
        // CREATE that fails after it.
        ASSERT_EQ(shown.size(), 7u) << AllShown();
        EXPECT_EQ(shown[0], "T97");
        EXPECT_NE(shown[1].find("DROP VIEW"), std::string::npos) << shown[1];
        EXPECT_EQ(shown[2].rfind("T52\r\nT53:", 0), 0u) << shown[2];
        EXPECT_EQ(shown[3], c.dropText);
        EXPECT_NE(shown[4].find("already exists"), std::string::npos) << shown[4];
        EXPECT_EQ(shown[5].rfind("T52\r\nT53:", 0), 0u) << shown[5];
        EXPECT_EQ(shown[6], c.createText);
        // Tables dropped before the blocked one must be back as well, with their rows, so the
        // whole import has to be undone and not just its last step.
        EXPECT_EQ(Dump(db), before) << "the earlier model, its tables and its registration stay";
        // The view has to go first, because the table cannot be renamed back while the view holds
        // its name.
        Sql(db, "DROP VIEW " + c.table);
        Sql(db, "ALTER TABLE " + copy + " RENAME TO " + c.table);
    }
}

// The registration row cannot be written: the data store says why, then UI text 98; an earlier
// model that was to be replaced stays.
TEST_F(DeviceModelImport, RegistrationThatCannotBeWrittenChangesNothing)
{
    exporter.SetDBPath(source);
    const std::string workbook = Export(DM_ZUNT0408, "ZUNT0408");
    // The trigger stops every INSERT into the registration table, and its text 'locked' becomes
    // the database's error message. Deleting rows still works, so the removal of an earlier model
    // is not what fails.
    Sql(db, "CREATE TRIGGER refuse_models BEFORE INSERT ON ZUNT_DeviceInf BEGIN SELECT RAISE(ABORT, 'locked'); END");
    // The registered case has to run first: it must leave the model in place, and the second pass
    // then removes it.
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "replacing the registered model" : "a model not registered");
        if (!registered) {
            ASSERT_TRUE(fxtest::RemoveModel(db, "ZUNT0408"));
        }
        const std::string before = Dump(db);
        boxes.clear();
        // Used only in the first pass, since without a registration nothing is asked.
        boxes.scriptAnswer(MsgAnswer::Ok);
        EXPECT_FALSE(Import(workbook, db));
        std::vector<std::string> shown = boxes.texts();
        if (registered) {
            // Guards front() and begin() below, which must not be used on an empty list.
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), "T97");
            // With the question taken off, both passes can be checked against the same three
            // messages.
            shown.erase(shown.begin());
        }
        ASSERT_EQ(shown.size(), 3u) << AllShown();
        EXPECT_EQ(shown[0], "locked");
        EXPECT_EQ(shown[1].rfind("T52\r\nT53:", 0), 0u) << shown[1];
        EXPECT_EQ(shown[2], "T98");
        // In the first pass this covers the earlier model's tables and registration, in the second
        // that no table of the new model stays.
        EXPECT_EQ(Dump(db), before);
    }
}

// The registration found is the row whose Device is the workbook's model exactly, letter case
// included; the replacement deletes only the row found, by its exact model, version and amend
// time.
TEST_F(DeviceModelImport, RegistrationIsMatchedExactlyAndOnlyTheRowFoundIsReplaced)
{
    exporter.SetDBPath(source);
    const std::string workbook = Export(DM_ZUNT0612, "ZUNT0612");
    // The model's only registration at this point; at(0) throws if there is none. The rows added
    // below come after it in rowid order.
    const std::string shipped = Registrations(db, "ZUNT0612").at(0);
    // Near matches, one difference in each: the device in small letters, the version in small
    // letters, an amend time one second later and a space after the device name. A comparison that
    // ignores case, trims spaces or leaves out a column would take one of them for the real row.
    const std::vector<std::vector<std::string>> others{{"zunt0612", "V2.14", "2024-05-28 16:45:00"},
                                                       {"ZUNT0612", "v2.14", "2024-05-28 16:45:00"},
                                                       {"ZUNT0612", "V2.14", "2024-05-28 16:45:01"},
                                                       {"ZUNT0612 ", "V2.14", "2024-05-28 16:45:00"}};
    for (const auto& row : others)
        Sql(db, "INSERT INTO ZUNT_DeviceInf (Device, Version, AmendTime) VALUES (?, ?, ?)", {row[0], row[1], row[2]});
    // Reads the whole table, unlike Registrations, which filters by device. The brackets make the
    // space after a device name visible.
    const auto allRows = [this] {
        std::vector<std::string> rows;
        const RecordsetPtr rs =
            db.AdoConn()->GetRecordset("SELECT Device, Version, AmendTime FROM ZUNT_DeviceInf ORDER BY rowid");
        for (; rs && !rs->IsEOF(); rs->MoveNext())
            rows.push_back("[" + rs->GetString("Device") + "] " + rs->GetString("Version") + " "
                           + rs->GetString("AmendTime"));
        return rows;
    };
    std::vector<std::string> expected;
    // Works out the expected table before the import: all rows except the shipped one. As
    // Registrations joins the columns with spaces, substr(0, 8) is ZUNT0612 and substr(9) is the
    // version and amend time behind the space.
    for (const std::string& row : allRows())
        if (row != "[" + shipped.substr(0, 8) + "] " + shipped.substr(9))
            expected.push_back(row);
    // Expected last, because the new row is inserted after the others and the list is in rowid
    // order.
    expected.push_back("[ZUNT0612] V9.99 2026-03-09 00:00:00");

    boxes.scriptAnswer(MsgAnswer::Ok);
    ASSERT_TRUE(Import(workbook, db)) << AllShown();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"T97"});
    // Compares content and order, so it fails if a near match was deleted and also if the shipped
    // row stayed.
    EXPECT_EQ(allRows(), expected);

    // A row that names the model in other letters is not the model: no question, and it stays.
    ASSERT_TRUE(fxtest::RemoveModel(db, "ZUNT0612"));
    boxes.clear();
    ASSERT_TRUE(Import(workbook, db)) << AllShown();
    EXPECT_TRUE(boxes.texts().empty()) << AllShown();
    const std::vector<std::string> rows = allRows();
    // The count has to be exactly 1: the row in small letters is neither removed nor doubled by
    // importing a model whose name differs only in case.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "[zunt0612] V2.14 2024-05-28 16:45:00"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "[ZUNT0612] V9.99 2026-03-09 00:00:00"), 1);
}

// The filler's value rules on a few rows: the tables are filled inside a transaction that the
// test rolls back, without the loader's check, which needs a whole model.
TEST_F(DeviceModelImport, RegisterModelRowsFollowTheValueRules)
{
    // Built by hand, so each row can show one rule at a time. The expected rows further down are
    // these rows after the rules were applied.
    platform::Workbook workbook;
    // Each sheet's first row is replaced by the titles the export writes there, which the import
    // holds it to.
    const auto sheet = [&](const char* name, std::vector<std::vector<std::string>> rows) {
        // The rows are passed by value, so the first one can be overwritten here. That is why the
        // titles given below are mere placeholders. Each call must pass at least one row, since
        // front() needs one.
        rows.front() = CFunCodeExcelExport::WrittenTitles(DM_ZUNT0612, name);
        platform::Sheet& s = workbook.addSheet(name);
        for (std::uint32_t r = 0; r < rows.size(); ++r)
            for (std::uint32_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    s.setText(r, c, rows[r][c]);
    };
    const std::vector<std::string> title12(12, "t");
    // The amend time x is no date, so it is expected in the registration unchanged.
    sheet("Infor",
          {{"Sign", "DeviceInf", "FunVersion", "AmendTime"}, {"FunCode Inf Table of Quellan", "ZUNT0612", "V1", "x"}});
    // For f0-05 the code is put in capitals and F0 becomes 240. The range 0～F0-02 gets a narrow
    // separator, and its upper end, being a function code, becomes 65535. The unit 0.01 gives 2
    // decimals, a default that is no number gives -1, and ★ gives 1. F0-07 has kind 1 and no
    // options, so it takes those of the row before; its ☆ gives 0. Kind 40 keeps little more than
    // the code, and kind 22 drops the options and stores -1 as default.
    sheet("功能规范-0612",
          {title12,
           {"F0 基本", "f0-05", "名 称", "0:关#\n1:开#", "0～F0-02", "0.01", "机型确定", "m/s", "1", "★", "1", "注 释"},
           {"", "FP-01", "", "", "", "", "", "", "", "", "2", ""},
           {"", "F0-07", "N", "", "F0-03~100", "1.0", "5", "", "1", "☆", "3", ""},
           {"F1", "F1-00", "R", "0～1．5", "9~9", "1", "7", "Hz", "", "", "4", "e"},
           {"", "F1-01", "H", "x", "1~2", "0.1", "3", "u", "40", "★", "5", "e"},
           {"", "F1-02", "K", "", "0~50", "1", "3", "", "30", "★", "6", ""},
           {"", "F1-03", "P", "p", "0~9", "1", "3", "", "22", "☆", "7", ""}});
    // Feeds two places: the fault table itself, and the options of kind 30 rows, which are put
    // together from these numbers and names.
    sheet("故障信息", {{"序号", "故障名称", "故障名称_英"}, {"0", "无", "None"}, {"1", "过流", "Over\ncurrent"}});
    // Here too a kind 1 row without options takes those of the row before, and the kind 30 row
    // gets its options from the English fault names. G1 carries over to F1-02, whose group cell is
    // empty.
    sheet("功能规范-0612-英文", {{"a", "b", "c", "d", "e"},
                                 {"", "F0-05", "Na\nme", "0:Off#\n1:On#", "1"},
                                 {"G1", "F0-07", "N", "", "1"},
                                 {"", "F1-02", "K", "", "30"}});
    std::vector<std::vector<std::string>> monitor{{"a", "b", "c", "d", "e", "f"}};
    // Makes six rows, f1-0a and then 10-02 to 10-06, because the expected highest value differs
    // between rows: 4.5 for the first, 999.9 for the third and 0 for the sixth.
    for (int r = 1; r <= 6; ++r)
        monitor.push_back({r == 1 ? "f1-0a" : "10-0" + std::to_string(r), "M", "", "2", "", "1"});
    sheet("特殊部分-0612", monitor);
    sheet("特殊部分-0612-英文", {{"a", "b", "c", "d"}, {"f1-0a", "M\n", "0～1：x", "1"}});
    // Spaces are expected to go from the code, the name and the cause, while the line break in the
    // cause stays. The cells after them keep their spaces.
    sheet("故障帮助",
          {{"a", "b", "c", "d", "e", "f", "g", "h"}, {"E 01", "名 称", "原 因\n二", "处 理", "5", "N e", "C", "D"}});
    // The second row leaves both option cells empty and takes them from the row above. Its mark x
    // is neither star and is stored as 2, and 16.000000 becomes 16.
    sheet("40FloorFun",
          {title12,
           {"f6-00", "最高层", "Top\nfloor", "0：一#", "0:One#", "F6-01～40", "0", "16.000000", "", "1", "★", ""},
           {"F7-06", "测试", "Test", "", "", "0~40", "0", "0", "", "1", "x", "e 1"}});
    const std::string path = folder.file("rules.xls");
    ASSERT_TRUE(platform::writeWorkbook(workbook, path).ok());

    CDBOper fresh;
    Seed(fresh, "fresh");
    ASSERT_TRUE(fxtest::RemoveModel(fresh, "ZUNT0612"));
    ASSERT_TRUE(io.ReadFunCodeWorkbook(path)) << AllShown();
    // ImportDeviceModel is given its database by the caller. This test calls the steps below it
    // directly, so the importer needs the connection set first.
    io.SetAdoConn(fresh.AdoConn());
    // Declared after fresh, so it ends while the connection still exists. The queries below use
    // the same connection and therefore see the rows although they are not committed.
    DbTransaction transaction(*fresh.AdoConn());
    // Creates the empty tables and writes the registration row, which the next check reads. It has
    // to come before the filling.
    ASSERT_EQ(io.CreateDeviceTables(), 1) << AllShown();
    EXPECT_EQ(Registrations(fresh, "ZUNT0612"), std::vector<std::string>{"ZUNT0612 V1 x"});
    ASSERT_TRUE(io.FillDeviceTablesByKind()) << AllShown();

    // Joins the columns of each row with | in between, so an empty column shows as two bars in a
    // row.
    const auto rows = [&](const std::string& sql) {
        std::vector<std::string> out;
        const RecordsetPtr rs = fresh.AdoConn()->GetRecordset(sql);
        for (; rs && !rs->IsEOF(); rs->MoveNext()) {
            std::string row;
            for (int c = 0; c < rs->FieldCount(); ++c)
                row += (c > 0 ? "|" : "") + rs->Field(c).toString();
            out.push_back(row);
        }
        return out;
    };
    EXPECT_EQ(
        rows("SELECT * FROM ZUNT0612_Param ORDER BY rowid"),
        (std::vector<std::string>{// FP rows are skipped, the others keep their row numbers; the group is carried.
                                  "1|F0基本|F0-05|240|5|名称|0:关#1:开#|0~F0-02|0|65535|2|-1|m/s|1|1|1|注释",
                                  "3|F0基本|F0-07|240|7|N|0:关#1:开#|F0-03~100|0|100|1|5||1|0|3|",
                                  // A read-only row: its own options with narrow characters, no range, kind 0.
                                  "4|F1|F1-00|241|0|R|0~1.5||0|0|0|0|Hz|0|2|4|", "5|F1|F1-01|241|1||||0|0|0|0||40|0|5|",
                                  "6|F1|F1-02|241|2|K|0：无#1：过流#|0~50|0|50|0|3||30|1|6|",
                                  "7|F1|F1-03|241|3|P||0~9|0|9|0|-1||22|0|7|"}));
    // The last column is 1 where FunGroupDef is null, so the user-defined text is left null here
    // and not set to an empty text.
    EXPECT_EQ(
        rows("SELECT CountNum, FunGroup, FunCode, Name, AreaInf, Kind, FunGroupDef IS NULL FROM ZUNT0612_Language"),
        (std::vector<std::string>{"1|F1|F0-05|Name|0:Off#1:On#|1|1", "2|G1|F0-07|N|0:Off#1:On#|1|1",
                                  "3|G1|F1-02|K|0:None#1:Over\ncurrent#|30|1"}));
    const std::vector<std::string> monitorRows = rows("SELECT FunCode, AddHi, AddLo, MaxV FROM ZUNT0612_RealTime");
    // Stops the test before the fixed indexes below could reach past the end of the list.
    ASSERT_EQ(monitorRows.size(), 6u);
    // Both halves of a monitor code are hexadecimal: F1 gives 241 and 0A gives 10.
    EXPECT_EQ(monitorRows[0], "F1-0A|241|10|4.5");
    EXPECT_EQ(monitorRows[2], "10-03|16|3|999.9");
    EXPECT_EQ(monitorRows[5], "10-06|16|6|0");
    // The line break in the English fault name is taken out for this table, while the options
    // built from the same name above keep it.
    EXPECT_EQ(rows("SELECT * FROM ZUNT0612_ErrInf"), (std::vector<std::string>{"0|无|None|", "1|过流|Overcurrent|"}));
    EXPECT_EQ(rows("SELECT * FROM ZUNT0612_RTLanguage"), std::vector<std::string>{"F1-0A|M|0~1:x|||1"});
    EXPECT_EQ(rows("SELECT * FROM ZUNT0612_ErrDeal"), std::vector<std::string>{"E01|名称|原因\n二|处 理|5|N e|C|D|||"});
    EXPECT_EQ(rows("SELECT * FROM ZUNT0612_40Floor"),
              (std::vector<std::string>{"F6-00|最高层|Topfloor||0:一#|0:One#||F6-01~40|0|16||1|1|",
                                        "F7-06|测试|Test||0:一#|0:One#||0~40|0|0||1|2|e1"}));
}

// The count comes from the text, not from the value: 1.0 gives 1 decimal although it equals 1. An
// empty unit counts as none. Five decimals are refused as too fine, and a point without proper
// digits as no number.
TEST(FunCodeCellRules, MinimumUnitsGiveTheirDecimalCounts)
{
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        {"1", 0},      {"", 0},    {"0.1", 1}, {"0.01", 2},                      {"0.001", 3},
        {"0.0001", 4}, {"1.0", 1}, {"0.5", 1}, {"0.00001", funcode::kUnitTooFine}, {"0.x", funcode::kUnitNotANumber},
        {"a.b", funcode::kUnitNotANumber},     {".", funcode::kUnitNotANumber}};
    // clang-format on
    for (const auto& [unit, count] : cases)
        EXPECT_EQ(funcode::DecimalCount(unit), count) << unit;
}

// The parameter rule wants decimal digits after the dash and keeps them as text, such as 05. The
// monitor rule reads them as hexadecimal, so F1-0A is refused as a parameter but gives 10 as a
// monitor code.
TEST(FunCodeCellRules, FunctionCodesGiveRegisterAddressesOnlyInTheirShape)
{
    struct Case {
        const char* code;
        bool param;
        bool monitor;
        const char* high;
        const char* low;
    };
    const Case cases[] = {{"F0-05", true, true, "240", "05"}, {"F1-0A", false, true, "241", "10"},
                          {"0A-99", true, true, "10", "99"},  {"F3-1", false, false, "", ""},
                          {"", false, false, "", ""},         {"G0-01", false, false, "", ""},
                          {"F3-123", false, false, "", ""},   {"F3_12", false, false, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // New strings for each case, so no address from an earlier code can satisfy a check.
        std::string high;
        std::string low;
        EXPECT_EQ(funcode::ParamAddress(c.code, high, low), c.param);
        if (c.param) {
            EXPECT_EQ(high, c.high);
            EXPECT_EQ(low, c.low);
        }
        EXPECT_EQ(funcode::MonitorAddress(c.code, high, low), c.monitor);
        // Compared only for codes that the monitor rule alone accepts. For the others low is in
        // the parameter's form, such as 05, which the monitor rule need not return.
        if (c.monitor && !c.param) {
            EXPECT_EQ(low, c.low);
        }
    }
}

// Runs the two steps in the import's order: the cell text is first brought to the workbook form,
// then to the registered form. One-digit parts are padded, so 2011.3.5 gives 2011-03-05, and a
// date without a time gets midnight. The calendar is checked as well: month 13, 29 February 2023
// and hour 24 all make the text no date.
TEST(FunCodeCellRules, AmendTimesThatAreDatesTakeTheShippedFormAndOtherTextsStay)
{
    // The Infor cell as the workbook holds it, and the amend time the model is registered with.
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"20261216",              "2026-12-16 00:00:00"},
        {"2026.03.09",            "2026-03-09 00:00:00"},
        {"2026_03_09",            "2026-03-09 00:00:00"},
        {"2011.3.5",              "2011-03-05 00:00:00"},
        {"2024-05-28 16:45:00",   "2024-05-28 16:45:00"},
        {"2024/02/29 7:08",       "2024-02-29 07:08:00"},
        {"2024.05.28 16.45.00",   "2024-05-28 16:45:00"},
        {"2024_05_28__16_45_00",  "2024-05-28 16:45:00"},
        // No date: kept, every "." as "_".
        {"V1.2 beta",             "V1_2 beta"},
        {"not a date",            "not a date"},
        {"2024.13.45",            "2024_13_45"},
        {"",                      ""},
        {"V1",                    "V1"},
        {"20261316",              "20261316"},
        {"2023-02-29",            "2023-02-29"},
        {"2024-05-28 24:00:00",   "2024-05-28 24:00:00"},
        {"2024-05",               "2024-05"},
        {"202612160",             "202612160"},
        {"2024-05-28 16:45:00 x", "2024-05-28 16:45:00 x"},
    };
    // clang-format on
    for (const auto& [cell, registered] : cases)
        EXPECT_EQ(funcode::RegistrationAmendTime(funcode::WorkbookAmendTime(cell)), registered) << cell;
}

TEST(ModelTableSet, TextsFitTheirColumnsByCharacters)
{
    // The last value is the limit, 5 characters.
    const ModelColumn unit{"UnitName", ModelColumnType::Text, false, 5};
    // Given no limit, so even 5000 characters fit.
    const ModelColumn note{"Explan", ModelColumnType::Text};
    const ModelColumn kind{"Kind", ModelColumnType::Integer};
    using Misfit = ModelTableSet::Misfit;
    struct Case {
        const ModelColumn* column;
        std::string text;
        Misfit misfit;
    };
    // The limit counts characters and not bytes: 米每秒平方 has 5 characters in 15 bytes and fits, and
    // with one character more it is too long. An empty text fits a text column but is no number
    // for an integer column, and neither is 1.5.
    const Case cases[] = {{&unit, "km/hs", Misfit::None},      {&unit, "km/h/s", Misfit::TooLong},
                          {&unit, "米每秒平方", Misfit::None}, {&unit, "米每秒的平方", Misfit::TooLong},
                          {&unit, "", Misfit::None},           {&note, std::string(5000, 'x'), Misfit::None},
                          {&kind, "12", Misfit::None},         {&kind, "1.5", Misfit::NotANumber},
                          {&kind, "", Misfit::NotANumber}};
    for (const Case& c : cases) {
        platform::ado::Value value;
        EXPECT_EQ(ModelTableSet::ColumnValue(*c.column, c.text, value), c.misfit) << c.column->name << " " << c.text;
    }
}

// Everything behind the first separator belongs to the upper end, so 1~2~3 gives 1 and 2~3. An end
// that is a function code is replaced by the widest bound, 0 below and 65535 above. If the
// separator does not occur, the lower end is empty and the whole text becomes the upper end, as
// when 0~9999 is split at the wide sign.
TEST(FunCodeCellRules, SettingRangesSplitAtTheFirstSeparator)
{
    struct Case {
        const char* area;
        const char* separator;
        const char* low;
        const char* high;
    };
    const Case cases[] = {{"0~9999", "~", "0", "9999"},   {"0~F0-02", "~", "0", "65535"},
                          {"F0-03~100", "~", "0", "100"}, {"0～9999", "～", "0", "9999"},
                          {"0~9999", "～", "", "0~9999"}, {"1~2~3", "~", "1", "2~3"}};
    for (const Case& c : cases) {
        std::string low;
        std::string high;
        funcode::SplitRange(c.area, c.separator, low, high);
        EXPECT_EQ(low, c.low) << c.area;
        EXPECT_EQ(high, c.high) << c.area;
    }
}

} // namespace
