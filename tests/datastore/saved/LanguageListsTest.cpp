// Language lists: exporting the English texts, importing translated texts back into the
// user-defined columns, and that an export imported back lands every text where it came from.
#include <gtest/gtest.h>

#include "SavedTestDatabase.h"
#include "tests/support/ShippedDatabase.h"
#include "datastore/AreaInfSplit.h"
#include "tests/doubles/MessageBoxRecorder.h"

using namespace saveddb;

namespace {

// What the workbook reader hands back for an exported list whose translator wrote "D:" before
// every English text: the rows up to "End", separators as empty rows.
void translate(std::vector<std::string>& keys, std::vector<std::string>& texts)
{
    // back() on an empty vector is undefined, so the emptiness check has to come first. A failed
    // ASSERT here leaves only translate; the calling test is marked failed but runs on.
    ASSERT_FALSE(keys.empty());
    ASSERT_EQ(keys.back(), "End");
    // "End" closes the exported lists but is not part of what the import takes. It is dropped from
    // both lists so that keys and texts stay the same length and keys[i] still belongs to
    // texts[i].
    keys.pop_back();
    texts.pop_back();
    // The key decides, not the text: a separator (key "") gets an empty text, while a row with a
    // key gets the prefix even when its English text is empty, giving "D:". With key "1", "F0
    // Basic" becomes "D:F0 Basic".
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = keys[i].empty() ? std::string() : "D:" + texts[i];
}

using Rows = std::vector<std::vector<std::string>>;

} // namespace

class LanguageListsTest : public SavedRecordsTest {};

// The prefix makes a misplaced text visible: a define column must end up as "D:" plus the English
// text of its own row, so a shift by one entry in any section shows up in the comparisons below.
TEST_F(LanguageListsTest, Zunt0612ExportImportedBackLandsEveryTextWhereItCameFrom)
{
    // The leftover entry checks that the export replaces what the lists held: if it were kept,
    // keys would be one longer than texts and the size check below would fail.
    std::vector<std::string> keys{"stale"};
    std::vector<std::string> texts;
    ASSERT_EQ(oper_.ReadDeviceLanguage("ZUNT0612", keys, texts), 1);
    ASSERT_EQ(keys.size(), texts.size());
    // Separators stand between sections only, so twelve sections give eleven empty keys; the end
    // of the list is marked by "End" instead.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), ""), 11) << "twelve sections";
    // Section 1: one entry per visible group; the group only hidden rows use is left out.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
              (std::vector<std::string>{"F0 Basic", "F1 Motor", "F3 Terminals", "FE Status", ""}));

    translate(keys, texts);
    // The version has to be one registered for the device; another test in this suite passes "V7"
    // and gets 0.
    ASSERT_EQ(oper_.WriteDeviceLanguage("ZUNT0612", "V1", keys, texts), 1);

    // One exported group entry is written to every row of that group, so "D:F0 Basic" appears four
    // times, also on the row whose name stays empty. The row with three empty cells belongs to the
    // group that was not exported. Options come back numbered from 0, with "Bit" before the number
    // for the input bits. "A:Run#B:Stop#" carries no "D:", so those options did not come from the
    // imported list.
    EXPECT_EQ(query("SELECT FunGroupDef, NameDef, AreaInfDef FROM ZUNT0612_Language ORDER BY CountNum"),
              (Rows{{"D:F0 Basic", "D:Control mode", "0:D:Keypad#1:D:Terminal#"},
                    {"D:F0 Basic", "D:Run direction", "0:D:Forward#1:D:Reverse#"},
                    {"D:F0 Basic", "D:Stop direction", "0:D:Forward#1:D:Reverse#"},
                    {"D:F0 Basic", "", ""},
                    {"D:F1 Motor", "D:Rated power", ""},
                    {"D:F1 Motor", "D:Async option", "0:D:Slip off#1:D:Slip on#"},
                    {"D:F1 Motor", "D:Sync option", "0:D:Angle off#1:D:Angle on#"},
                    {"", "", ""},
                    {"D:F3 Terminals", "D:Input bits", "Bit0:D:Up#Bit1:D:Down#Bit2:D:Door#"},
                    {"D:F3 Terminals", "D:Rated power", ""},
                    {"D:FE Status", "D:Status word", "A:Run#B:Stop#"},
                    {"D:FE Status", "D:Fault code", "0:D:No fault#1:D:Over current#"}}));
    EXPECT_EQ(query("SELECT ErrInfDef FROM ZUNT0612_ErrInf ORDER BY rowid"),
              (Rows{{"D:No fault"}, {"D:Over current"}}));
    // Two forms of option text meet here: the input and output words are numbered as bits, while
    // the status row keeps its own labels R1 and R2 in front of the translated text.
    EXPECT_EQ(query("SELECT NameDef, AreaInfDef FROM ZUNT0612_RTLanguage ORDER BY rowid"),
              (Rows{{"D:Speed", ""},
                    {"D:Input word", "Bit0:D:Up#Bit1:D:Down#"},
                    {"D:Output word", "Bit0:D:Brake#Bit1:D:Fan#"},
                    {"D:Status", "R1:D:Running#R2:D:Door open#"},
                    {"D:Mode", ""}}));
    // The options of "Display" have no "D:", so this table takes only names from the list and its
    // define options stay as they were.
    EXPECT_EQ(query("SELECT NameDef, AreaInfDef FROM ZUNT0612_40Floor ORDER BY rowid"),
              (Rows{{"D:Floor 50", ""}, {"D:Display", "0:甲#1:乙#"}, {"", ""}}));
    EXPECT_EQ(query("SELECT NameDef FROM ZUNT0612_WaveInf ORDER BY rowid"), (Rows{{"D:Speed"}, {"D:Current"}}));
    // Importing the list of ZUNT0612 also fills the channel names of ZUNT0920, so a change to that
    // section affects more than one model's table.
    EXPECT_EQ(query("SELECT NameDef FROM ZUNT0920_WaveInf"), (Rows{{"D:Torque"}}));
    EXPECT_EQ(query("SELECT ErrNameDef, ErrCauseDef, ErrDealDef FROM ZUNT0612_ErrDeal ORDER BY rowid"),
              (Rows{{"D:Over current", "D:Heavy load", "D:Check load"},
                    {"D:Over voltage", "D:Mains high", "D:Check mains"}}));
}

TEST_F(LanguageListsTest, Zunt0408KeepsItsMonitorOptionRowsApartFromTheStatusWord)
{
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    ASSERT_EQ(oper_.ReadDeviceLanguage("ZUNT0408", keys, texts), 1);
    // As with the twelve sections of ZUNT0612, the separators number one less than the sections:
    // 11 - 1 = 10.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), ""), 10) << "eleven sections, no 40-floor names";
    translate(keys, texts);
    ASSERT_EQ(oper_.WriteDeviceLanguage("ZUNT0408", "V2", keys, texts), 1);
    // "Door" has its options renumbered from 0 and "Status" keeps the labels S1 and S2. If the two
    // were treated alike, either the labels would be lost or the numbers would be missing.
    EXPECT_EQ(query("SELECT NameDef, AreaInfDef FROM ZUNT0408_RTLanguage ORDER BY rowid"),
              (Rows{{"D:Door", "0:D:Closed#1:D:Open#"}, {"D:Status", "S1:D:Up#S2:D:Down#"}, {"D:Load", ""}}));
    // The channel names live in a table named after ZUNT0612, yet the import for ZUNT0408 writes
    // them too. The "D:" proves it, since only translate adds that prefix. cell() returns the
    // first row's value, here the first channel.
    EXPECT_EQ(cell("SELECT NameDef FROM ZUNT0612_WaveInf ORDER BY rowid"), "D:Speed");
    EXPECT_EQ(cell("SELECT ErrDealDef FROM ZUNT0408_ErrDeal"), "D:Check supply");
}

TEST_F(LanguageListsTest, ImportIsRefusedOrUndoneAsAWhole)
{
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    ASSERT_EQ(oper_.ReadDeviceLanguage("ZUNT0612", keys, texts), 1);
    translate(keys, texts);
    // Collects define columns from two tables that the import writes at different stages, so an
    // undo that covered only one of them would be noticed. The rows have three cells or one, which
    // Rows allows, and equality still compares them cell by cell.
    const auto defines = [&] {
        auto rows = query("SELECT NameDef, AreaInfDef, FunGroupDef FROM ZUNT0612_Language ORDER BY rowid");
        for (auto& row : query("SELECT ErrNameDef FROM ZUNT0612_ErrDeal ORDER BY rowid"))
            rows.push_back(row);
        return rows;
    };
    const auto before = defines();
    EXPECT_EQ(oper_.WriteDeviceLanguage("ZUNT0612", "V7", keys, texts), 0) << "version not registered";
    EXPECT_EQ(defines(), before);

    // The fault-help table refuses its update, after every other section was written.
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON ZUNT0612_ErrDeal BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Earlier calls may have shown messages, so the recorder is emptied to make the check below
    // speak for this import alone.
    boxes_.clear();
    // RAISE(ABORT) takes back only the statement that fired the trigger and leaves an open
    // transaction as it is. The sections written before it vanish only if the import itself rolls
    // back, which is what the comparison with the earlier state proves.
    EXPECT_EQ(oper_.WriteDeviceLanguage("ZUNT0612", "V1", keys, texts), 0);
    EXPECT_FALSE(boxes_.texts().empty());
    EXPECT_EQ(defines(), before);
}

TEST_F(LanguageListsTest, SoftLanguageGoesByPositionAndAShortListChangesOnlyItsRows)
{
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    ASSERT_EQ(oper_.ReadSoftLanguage(keys, texts), 1);
    // One entry per UI text, numbered from 0, and the closing End.
    const std::size_t uiTexts = std::stoul(cell("SELECT COUNT(*) FROM ZUNT_SoftLanguage"));
    // The indexes 82 and 330 are read below, so the table must hold at least 331 texts; more may
    // be added without breaking the test.
    ASSERT_GE(uiTexts, 331u);
    ASSERT_EQ(keys.size(), uiTexts + 1);
    EXPECT_EQ(keys[330], "330");
    EXPECT_EQ(keys[uiTexts - 1], std::to_string(uiTexts - 1));
    EXPECT_EQ(keys.back(), "End");
    EXPECT_EQ(texts.back(), "End");
    // The table holds the real wording, whereas a message box in this fixture shows the same entry
    // as "T82".
    EXPECT_EQ(texts[82], "This record name is already used.");

    // Read before the import, so that the third row can be compared with its own earlier content.
    // CountNum starts at 0, which makes CountNum 2 the first row past the two imported ones.
    const std::string define331 = cell("SELECT \"Define\" FROM ZUNT_SoftLanguage WHERE CountNum = 2");
    // A list without "End" and shorter than the table is accepted. "Null" must be stored as that
    // word and not turned into a missing value, and an empty text must overwrite what was there.
    ASSERT_EQ(oper_.WriteSoftLanguage({"0", "1"}, {"Null", ""}), 1);
    EXPECT_EQ(query("SELECT \"Define\" FROM ZUNT_SoftLanguage WHERE CountNum < 3 ORDER BY CountNum"),
              (Rows{{"Null"}, {""}, {define331}}));

    execute("DELETE FROM ZUNT_SoftLanguage");
    // The lists still hold the first export; emptying them means that anything found afterwards
    // was added by the failing read.
    keys.clear();
    texts.clear();
    EXPECT_EQ(oper_.ReadSoftLanguage(keys, texts), 0);
    EXPECT_TRUE(keys.empty());
}

// A translator who deletes or inserts a row in a spreadsheet program shifts every later row:
// the first row whose key is not the one exported in its place refuses the whole import.
TEST_F(LanguageListsTest, MovedRowsRefuseTheImportAndChangeNothing)
{
    // Copies the whole database as text, every table with every row, so a stray write anywhere
    // fails the comparison and not just one in the language tables.
    const auto everything = [this] {
        Rows all;
        for (const auto& table : query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            for (auto& row : query("SELECT * FROM \"" + table[0] + "\" ORDER BY rowid")) {
                // The table name goes in front of each row so that the same row turning up in a
                // different table does not compare equal.
                row.insert(row.begin(), table[0]);
                all.push_back(std::move(row));
            }
        return all;
    };
    enum class Edit { Delete, InsertEmpty, InsertCopy };
    struct Case {
        const char* name;
        bool soft;
        Edit edit;
        std::size_t sheetRow; // as the spreadsheet numbers it: the titles are row 1
        std::string shown;    // what follows the message's first line
    };
    // UI text 5 is element 5 and therefore sheet row 7. Deleting it moves key "6" up to row 7;
    // copying it leaves row 7 correct, so the first mismatch is row 8, where "5" stands in place
    // of "6". In the device list the four groups and a separator fill elements 0 to 4, F0-00 is
    // element 5 and F0-01 is element 6, which is sheet row 8.
    const Case cases[] = {
        {"UI text 5 deleted", true, Edit::Delete, 7, "row 7: key \"6\", expected \"5\""},
        {"an empty row before UI text 5", true, Edit::InsertEmpty, 7, "row 7: key \"\", expected \"5\""},
        {"UI text 5 copied below itself", true, Edit::InsertCopy, 7, "row 8: key \"5\", expected \"6\""},
        {"the name of F0-01 deleted", false, Edit::Delete, 8, "row 8: key \"F0-02\", expected \"F0-01\""},
        {"an empty row before the name of F0-01", false, Edit::InsertEmpty, 8, "row 8: key \"\", expected \"F0-01\""},
        // The groups all carry the key 1: the shift shows where the section ends.
        {"the second function group deleted", false, Edit::Delete, 3, "row 5: key \"\", expected \"1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> keys;
        std::vector<std::string> texts;
        if (c.soft) {
            ASSERT_EQ(oper_.ReadSoftLanguage(keys, texts), 1);
        } else {
            ASSERT_EQ(oper_.ReadDeviceLanguage("ZUNT0612", keys, texts), 1);
        }
        translate(keys, texts);
        // Two is taken off because the titles use row 1 and vectors count from 0: sheet row 7 is
        // element 5.
        const auto at = static_cast<std::ptrdiff_t>(c.sheetRow - 2);
        switch (c.edit) {
        case Edit::Delete:
            // Each edit is made to keys and texts alike. The lists keep equal lengths, so the
            // refusal has to come from comparing keys and not from a difference in size.
            keys.erase(keys.begin() + at);
            texts.erase(texts.begin() + at);
            break;
        case Edit::InsertEmpty:
            keys.insert(keys.begin() + at, std::string());
            texts.insert(texts.begin() + at, std::string());
            break;
        case Edit::InsertCopy:
            // The inserted value is a reference into the vector that grows; the standard requires
            // insert to handle that, so no copy is taken first.
            keys.insert(keys.begin() + at, keys[static_cast<std::size_t>(at)]);
            texts.insert(texts.begin() + at, texts[static_cast<std::size_t>(at)]);
            break;
        }
        const Rows before = everything();
        boxes_.clear();
        EXPECT_EQ(c.soft ? oper_.WriteSoftLanguage(keys, texts)
                         : oper_.WriteDeviceLanguage("ZUNT0612", "V1", keys, texts),
                  0);
        // Comparing the whole list demands exactly one message, naming the first wrong row only.
        // The first line is the built-in text, not one of the fixture's "T" texts.
        EXPECT_EQ(boxes_.texts(),
                  std::vector<std::string>{std::string(kBuiltInUiTexts[kUiLanguageRowsMoved]) + "\n" + c.shown});
        EXPECT_EQ(everything(), before);
    }
}

namespace {

// The shipped seed tables, demo models included.
class DemoModelLanguageTest : public ::testing::Test {
protected:
    // The path must be set before OpenDB, since the connection is opened on that file. A failed
    // ASSERT in SetUp makes GoogleTest skip the test body, so no query runs on a closed
    // connection.
    void SetUp() override
    {
        const std::string databasePath = testsupport::BuildShippedDatabase(folder_.file("DBServer.db").string());
        oper_.InitDB();
        oper_.SetDBPath(databasePath);
        ASSERT_EQ(oper_.OpenDB("DBServer", DB_ACCESS), 1);
    }
    Rows query(const std::string& sql) { return testsupport::QueryCells(*oper_.AdoConn(), sql); }
    // Rows where the user-defined column is not "D:" + the English one.
    Rows misplaced(const std::string& table, const std::string& english, const std::string& defined,
                   const std::string& where = "1")
    {
        // || binds tighter than IS NOT, so the column is compared with the joined text. IS NOT
        // also reports a NULL define, which <> would silently drop. The brackets keep an OR inside
        // the condition from reaching past it, and the rowid names the wrong row when a test
        // fails.
        return query("SELECT rowid, " + english + ", " + defined + " FROM " + table + " WHERE (" + where + ") AND "
                     + defined + " IS NOT 'D:' || " + english);
    }

    // Members are destroyed in reverse order, so oper_ goes before the folder that holds its
    // database file.
    testdb::TempFolder folder_;
    CDBOper oper_;
    platform::MessageBoxRecorder boxes_;
};

} // namespace

TEST_F(DemoModelLanguageTest, ExportImportedBackLandsEveryTextWhereItCameFrom)
{
    // Both models go through the same database one after the other, so the second round also runs
    // on tables that the first import has already written.
    for (const std::string device : {"ZUNT0408", "ZUNT0612"}) {
        SCOPED_TRACE(device);
        // The version is looked up rather than written out, so the test keeps working when the
        // shipped tables register a different one; the first row found is used.
        const Rows registered = query("SELECT Version FROM ZUNT_DeviceInf WHERE Device = '" + device + "'");
        ASSERT_FALSE(registered.empty());
        std::vector<std::string> keys;
        std::vector<std::string> texts;
        ASSERT_EQ(oper_.ReadDeviceLanguage(device, keys, texts), 1);
        translate(keys, texts);
        ASSERT_EQ(oper_.WriteDeviceLanguage(device, registered[0][0], keys, texts), 1);
        EXPECT_TRUE(boxes_.texts().empty());

        EXPECT_EQ(misplaced(device + "_Language", "Name", "NameDef", "Kind <> 40"), Rows{});
        // A group counts as exported as soon as one row of another Kind than 40 uses it, and then
        // its Kind 40 rows must carry the translation as well. A group used by Kind 40 rows alone
        // is left out of the check.
        EXPECT_EQ(misplaced(device + "_Language", "FunGroup", "FunGroupDef",
                            "FunGroup IN (SELECT FunGroup FROM " + device + "_Language WHERE Kind <> 40)"),
                  Rows{});
        EXPECT_EQ(misplaced(device + "_ErrInf", "ErrInfEng", "ErrInfDef"), Rows{});
        EXPECT_EQ(misplaced(device + "_RTLanguage", "Name", "NameDef"), Rows{});
        // The table name is fixed and does not depend on device, because both imports write the
        // channel names there.
        EXPECT_EQ(misplaced("ZUNT0612_WaveInf", "NameEng", "NameDef"), Rows{});
        EXPECT_EQ(misplaced(device + "_ErrDeal", "ErrCauseEng", "ErrCauseDef"), Rows{});
        if (device == "ZUNT0612") {
            EXPECT_EQ(misplaced("ZUNT0612_40Floor", "NameEng", "NameDef", "Kind <> 40"), Rows{});
        }

        // Option texts: each item of a row's English text comes back numbered, in its place.
        for (const auto& row : query("SELECT AreaInf, AreaInfDef, Kind FROM " + device
                                     + "_Language WHERE Kind IN (1, 2, 3, 4, 5, 12, 13) AND AreaInf <> ''")) {
            // The expected text is rebuilt from the English one: each item loses its label and
            // gets its position instead. Items "Keypad" and "Terminal" give
            // "0:D:Keypad#1:D:Terminal#". Rows of Kind 2 then pass through AddBitPrefix; the Kind
            // is compared as "2" because query returns text.
            std::string expected;
            int i = 0;
            for (const std::string& piece : AreaInfSplit::HashItems(row[0]))
                expected += std::to_string(i++) + ":D:" + AreaInfSplit::ItemWithoutLabel(piece) + "#";
            EXPECT_EQ(row[1], row[2] == "2" ? CDBOper::AddBitPrefix(expected) : expected) << row[0];
        }
        for (const auto& row : query("SELECT AreaInf, AreaInfDef FROM " + device + "_RTLanguage WHERE Kind = 25")) {
            // Rows of Kind 25 are not renumbered: each item keeps the label it had in English and
            // only the text after it is replaced, as in "R1:D:Running#".
            std::string expected;
            for (const std::string& piece : AreaInfSplit::HashItems(row[0]))
                expected += AreaInfSplit::ItemLabel(piece) + "D:" + AreaInfSplit::ItemWithoutLabel(piece) + "#";
            EXPECT_EQ(row[1], expected);
        }
    }
}
