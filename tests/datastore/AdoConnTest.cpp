// The connection object: what it opens, what it refuses and the messages the user sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDatabase.h"
#include "datastore/CAdoConn.h"
#include "records/Enums.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "records/UiTextCatalogue.h"
#include "tests/support/DamagedDatabase.h"
#include "tests/support/NumberedUiTexts.h"

using platform::MessageBoxRecorder;
using namespace testdb;

namespace {

// UI texts where text n reads "T<n>", so a message shows which texts it was built from.
std::vector<std::string> numberedTexts(int count) { return testsupport::NumberedUiTexts(count); }

// Copies the built-in English text of one number into a string, so that the expected messages
// below can be put together with +.
std::string english(UiTextId text) { return std::string(kBuiltInUiTexts[text]); }

// What a failed query and a failed command show on a connection to the database, with the
// UI-text table given (none: not handed over).
struct FailureBoxes {
    // The boxes that the failing GetRecordset raised, in the order shown.
    std::vector<std::string> query;
    // The boxes that the failing ExecuteSql raised, kept apart because a command can show two
    // boxes where a query shows one.
    std::vector<std::string> command;
};

// Opens a fresh connection for each call, so no state of an earlier failure reaches the next case.
// Both statements must fail: GetRecordset answers with a null result and ExecuteSql with 0, and
// whatever they show is returned for the caller to compare.
FailureBoxes failureBoxes(const fs::path& dbPath, const std::vector<std::string>* texts, const std::string& query,
                          const std::string& command)
{
    CAdoConn conn;
    if (texts != nullptr)
        conn.SetSoftLanguage(texts);
    conn.CreateDbConnection();
    EXPECT_EQ(conn.OpenDatabase(dbPath.string(), DB_ACCESS), 1);
    FailureBoxes shown;
    MessageBoxRecorder boxes;
    EXPECT_EQ(conn.GetRecordset(query), nullptr);
    shown.query = boxes.texts();
    // Without this the command's list would begin with the query's box.
    boxes.clear();
    EXPECT_EQ(conn.ExecuteSql(command), 0);
    shown.command = boxes.texts();
    for (const auto& request : boxes.requests())
        EXPECT_EQ(request.caption, platform::MsgCaption::Application);
    return shown;
}

} // namespace

// Both files fail alike: result 0, a closed connection, and one box that names the path. DbPath
// still returns the path that was tried, so a caller can't take a filled path as a sign of an open
// database.
TEST(AdoConn, OpensOnlyAnExistingDatabaseAndSaysWhyNot)
{
    TempFolder folder;
    writeFile(folder.file("notes.txt"), "not a database\n");
    const std::vector<std::string> texts = numberedTexts(331);
    for (const char* name : {"missing.db", "notes.txt"}) {
        SCOPED_TRACE(name);
        MessageBoxRecorder boxes;
        CAdoConn conn;
        conn.SetSoftLanguage(&texts);
        conn.CreateDbConnection();
        const std::string path = folder.file(name).string();
        EXPECT_EQ(conn.OpenDatabase(path, DB_ACCESS), 0);
        EXPECT_FALSE(conn.IsDbOpen());
        EXPECT_EQ(conn.DbPath(), path);
        // An assertion rather than an expectation, because the next lines read element 0, which
        // doesn't exist when no box was shown.
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find(path), std::string::npos) << boxes.texts()[0];
        EXPECT_EQ(boxes.requests()[0].caption, platform::MsgCaption::Application);
    }
    // SQLite's plain open creates a file that is missing, which would leave an empty database
    // where the user mistyped a path.
    EXPECT_FALSE(fs::exists(folder.file("missing.db"))) << "a missing database is not created";

    MessageBoxRecorder boxes;
    CAdoConn conn;
    conn.CreateDbConnection();
    const fs::path dbPath = makeDatabase(folder, {});
    // The file is good and only the kind differs, so the 0 comes from the kind. The same object
    // then opens the file with DB_ACCESS, which shows that a refused open doesn't spoil the
    // connection.
    EXPECT_EQ(conn.OpenDatabase(dbPath.string(), 2), 0) << "only the program's own kind of database";
    EXPECT_EQ(conn.OpenDatabase(dbPath.string(), DB_ACCESS), 1);
    EXPECT_TRUE(conn.IsDbOpen());
    conn.CloseDb();
    EXPECT_FALSE(conn.IsDbOpen());
}

// Text 46 is a message of UI texts alone: before the table is handed over it is not shown.
TEST(AdoConn, ClosedDatabaseShowsText46OnceTheTextsAreHandedOver)
{
    const std::vector<std::string> texts = numberedTexts(331);
    MessageBoxRecorder boxes;
    CAdoConn conn;
    EXPECT_EQ(conn.GetRecordset("SELECT 1"), nullptr);
    EXPECT_EQ(conn.ExecuteSql("DELETE FROM ZUNT_Wave"), 0);
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts().front();

    conn.SetSoftLanguage(&texts);
    EXPECT_EQ(conn.GetRecordset("SELECT 1"), nullptr);
    EXPECT_EQ(conn.ExecuteSql("DELETE FROM ZUNT_Wave"), 0);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"T46", "T46"}));
}

// A failed query shows one box: text 54, then text 53 with SQLite's general error text, then the
// detail of this statement. A failed command shows two: the detail alone, then text 52 with text
// 53 and the general error text. Without a table the label texts are left out, but the error texts
// still appear.
TEST(AdoConn, FailedStatementsShowTheComposedMessages)
{
    TempFolder folder;
    const fs::path dbPath = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});

    struct Case {
        const char* what;
        int textCount; // size of the UI-text table; 0: none handed over
        std::vector<std::string> queryBoxes;
        std::vector<std::string> commandBoxes;
    };
    // SQLite's fixed text for its general error code. The two details below it depend on the
    // statement that failed.
    const std::string sysText = "SQL logic error";
    const std::string queryDetail = "no such table: Nowhere";
    const std::string commandDetail = "near \"INSERTT\": syntax error";
    // Where the table lacks a text, the built-in English one stands in.
    const std::string queryFailed = english(kUiQueryFailed);
    const std::string commandFailed = english(kUiCommandFailed);
    const std::string errorLabel = english(kUiErrorLabel);
    // A table of n texts holds the numbers 0 to n-1. With 50 texts, 52, 53 and 54 are all absent
    // and each falls back to English. With 54 texts, 52 and 53 are present and only 54 falls back,
    // so the query's box mixes both sources while the command's boxes are wholly from the table.
    const std::vector<Case> cases = {
        {"all texts", 331, {"T54\r\nT53:" + sysText + "\r\n" + queryDetail}, {commandDetail, "T52\r\nT53:" + sysText}},
        {"no texts yet", 0, {sysText + "\r\n" + queryDetail}, {commandDetail, sysText}},
        {"a short table",
         50,
         {queryFailed + "\r\n" + errorLabel + ":" + sysText + "\r\n" + queryDetail},
         {commandDetail, commandFailed + "\r\n" + errorLabel + ":" + sysText}},
        {"a table ending at text 53",
         54,
         {queryFailed + "\r\nT53:" + sysText + "\r\n" + queryDetail},
         {commandDetail, "T52\r\nT53:" + sysText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> texts = numberedTexts(c.textCount);
        const FailureBoxes shown = failureBoxes(dbPath, c.textCount > 0 ? &texts : nullptr, "SELECT * FROM Nowhere",
                                                "INSERTT INTO ZUNT_DeviceInf VALUES (1, 2, 3)");
        EXPECT_EQ(shown.query, c.queryBoxes);
        EXPECT_EQ(shown.command, c.commandBoxes);
    }
}

// A damaged file: SQLite's description of the failure is the fixed text of its code, and
// each box carries it once.
TEST(AdoConn, ADamagedTableShowsTheErrorTextOnce)
{
    TempFolder folder;
    const fs::path dbPath = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});
    // The damage is done to the finished file before a connection opens it, so opening still
    // succeeds and the failure comes from the statements.
    testsupport::DamageTable(dbPath.string(), "ZUNT_DeviceInf");
    const std::string malformed = "database disk image is malformed";
    struct Case {
        const char* what;
        bool textsHandedOver;
        std::vector<std::string> queryBoxes;
        std::vector<std::string> commandBoxes;
    };
    // Here the detail equals the general error text. The query's box therefore drops its detail
    // line. With texts, the command still shows two boxes, as the second adds the labels; without
    // them both would read the same, so just one is shown.
    const Case cases[] = {
        {"texts handed over", true, {"T54\r\nT53:" + malformed}, {malformed, "T52\r\nT53:" + malformed}},
        {"no texts yet", false, {malformed}, {malformed}},
    };
    const std::vector<std::string> texts = numberedTexts(331);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FailureBoxes shown = failureBoxes(dbPath, c.textsHandedOver ? &texts : nullptr,
                                                "SELECT * FROM ZUNT_DeviceInf", "DELETE FROM ZUNT_DeviceInf");
        EXPECT_EQ(shown.query, c.queryBoxes);
        EXPECT_EQ(shown.command, c.commandBoxes);
    }
}

// The order of steps matters: the catalogue is read first, then the table is changed, and the
// first result is looked at again at the end.
TEST(AdoConn, RunsOneStatementWithBoundValuesAndKeepsEarlierResults)
{
    TempFolder folder;
    const fs::path dbPath = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});
    MessageBoxRecorder boxes;
    CAdoConn conn;
    conn.CreateDbConnection();
    ASSERT_EQ(conn.OpenDatabase(dbPath.string(), DB_ACCESS), 1);

    const RecordsetPtr catalogue = conn.GetRecordset("SELECT * FROM ZUNT_DeviceInf ORDER BY rowid");
    ASSERT_NE(catalogue, nullptr);

    // Were this text pasted into the SQL, its quote would end the literal and the rest would run
    // as a statement. As a bound value it is stored as it stands, and the later query finds it by
    // the same text.
    const std::string hostile = "ZUNT0408'; DROP TABLE ZUNT_UserInf; --";
    // Starts at a value that neither call reports, so the 1 and the 0 below must have been written
    // by ExecuteSql.
    std::int64_t affected = -1;
    EXPECT_EQ(conn.ExecuteSql("INSERT INTO ZUNT_DeviceInf VALUES (?, ?, ?)", {hostile, "V1", "now"}, &affected), 1);
    EXPECT_EQ(affected, 1);
    // Matching no row is a success with a count of 0. A caller that needs to know whether
    // something changed must look at the count, not at the result.
    EXPECT_EQ(conn.ExecuteSql("DELETE FROM ZUNT_DeviceInf WHERE Device = 'none'", {}, &affected), 1);
    EXPECT_EQ(affected, 0);
    // The whole text is refused, not just its second half: the row inserted above is still found
    // afterwards, so the leading DELETE didn't run either. The two boxes are the detail and the
    // general error text, as no UI texts were handed over.
    EXPECT_EQ(conn.ExecuteSql("DELETE FROM ZUNT_DeviceInf; DROP TABLE ZUNT_UserInf"), 0);
    EXPECT_EQ(boxes.requests().size(), 2u) << "a second statement is refused like any failed command";

    const RecordsetPtr after = conn.GetRecordset("SELECT Device FROM ZUNT_DeviceInf WHERE Device = ?", {hostile});
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->RecordCount(), 1);
    EXPECT_NE(conn.GetRecordset("SELECT count(*) FROM ZUNT_UserInf"), nullptr) << "nothing was dropped";

    // The first result is still readable after the later queries.
    ASSERT_EQ(catalogue->RecordCount(), 1);
    // The table has two rows by now, but this result still has the single row it was read with.
    EXPECT_EQ(catalogue->GetString("Device"), "ZUNT0612");
}
