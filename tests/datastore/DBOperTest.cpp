// The database-operations object against real database files: path, users, catalogue,
// table names, UI texts, fault help and snapshot value updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "OpenedDatabaseTest.h"
#include "TestDatabase.h"
#include "datastore/CDBOper.h"
#include "datastore/PasswordHash.h"
#include "datastore/ProgramFolder.h"
#include "platform/ado/Connection.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "records/UiTextCatalogue.h"
#include "tests/support/NumberedUiTexts.h"

using platform::MessageBoxRecorder;
using namespace testdb;

namespace {

std::vector<std::string> numberedTexts(int count) { return testsupport::NumberedUiTexts(count); }

// A database from the real schema and the fixture tables, opened by a CDBOper.
class DBOperTest : public OpenedDatabaseTest {
protected:
    // The named tables get rows. Others exist from the schema but stay empty, among them
    // ZUNT0408_ErrDeal, which the fault-help test counts on.
    fs::path BuildDatabase() override
    {
        return makeDatabase(folder_, {"ZUNT_SoftLanguage.tsv", "ZUNT0612_ErrDeal.tsv", "ZUNT_DeviceInf.tsv"});
    }
};

} // namespace

// Both sides are normalized before comparing, since the same folder can be spelled in several
// ways; canonical also resolves symbolic links in the configured program folder.
TEST(DBOperPath, DatabaseLiesBelowTheProgramFolder)
{
    CDBOper oper;
    oper.BuildDBPath();
    EXPECT_EQ(fs::path(oper.DBPath()).parent_path().lexically_normal(),
              (fs::canonical(VURN_PROGRAM_DIR) / "SoftResoure/DB").lexically_normal());
    EXPECT_EQ(fs::path(oper.DBPath()).filename(), "DBServer.db");
    // The folder ends in a slash, so a file name can be appended to it directly.
    EXPECT_EQ(ProgramFolder().back(), '/');

    // A path set before InitDB is lost. Code that wants another database has to set its path after
    // InitDB.
    oper.SetDBPath("/elsewhere.db");
    oper.InitDB();
    EXPECT_EQ(oper.DBPath(), DefaultDatabasePath()) << "InitDB builds the path anew";
}

// Cleaning takes spaces and line feeds out of a stored name or plain-text password but leaves a
// carriage return in. What the user types is not cleaned: "ad min" finds nobody although a row is
// stored that way, while "admin" finds it. Letter case counts in both name and password.
TEST_F(DBOperTest, CheckUserPicksTheFirstRowWhoseCleanedNameMatches)
{
    execute("DELETE FROM ZUNT_UserInf");
    const std::string hashed = PasswordHash::Make("Hashed1", 1000);
    // The order is part of the test, because the first match wins. Both of the first two rows read
    // as "admin" once cleaned, so the password "other" of the second can't log anyone in.
    const std::vector<SqlParams> rows = {
        {"ad min\n", "secret", 1}, // cleaned: "admin"
        {"admin", "other", 0},     // shadowed by the row before
        {"Admin", hashed, 2},
        {"crlf\r\n", "x", 2}, // cleaned: "crlf\r"
        {"blank", " ", 2},
        {"spaced", " pa ss\n", 1},
        {"textlimit", "p", "abc"}, // a damaged rights cell
        {"highlimit", "p", 7},
        {"damaged", "$pbkdf2-sha256$999999999$AAAA$AAAA", 0},
        {"badhash", "$pbkdf2-sha256$1000$not-base64$AAAA", 0},
    };
    for (const SqlParams& row : rows)
        execute("INSERT INTO ZUNT_UserInf (UserName, UserPwd, UserLimit) VALUES (?, ?, ?)", row);

    struct Case {
        const char* name;
        const char* password;
        int result;
        int limit; // when the result is LOGIN_OK
    };
    // Rights that can't be used, the text "abc" or the number 7, give UL_USER and never more. A
    // stored value in hash form that can't be verified refuses every password tried here, its own
    // text included, so it is not compared as plain text instead. The order within a name matters
    // too: a successful plain-text login replaces the stored password with a hash, so " pa ss\n"
    // is tried after "pass" has already done so.
    const Case cases[] = {
        {"admin", "secret", LOGIN_OK, UL_ADMIN},
        {"admin", "other", LOGIN_BAD_PASSWORD, 0},
        {"ad min", "secret", LOGIN_NO_USER, 0},
        {"admin\n", "secret", LOGIN_NO_USER, 0},
        {"ADMIN", "secret", LOGIN_NO_USER, 0},
        {"Admin", "Hashed1", LOGIN_OK, UL_USER},
        {"Admin", "hashed1", LOGIN_BAD_PASSWORD, 0},
        {"Admin", "Hashed1 ", LOGIN_BAD_PASSWORD, 0},
        {"Admin", hashed.c_str(), LOGIN_BAD_PASSWORD, 0},
        {"crlf", "x", LOGIN_NO_USER, 0},
        {"crlf\r", "x", LOGIN_OK, UL_USER},
        {"blank", "", LOGIN_OK, UL_USER},
        {"blank", " ", LOGIN_BAD_PASSWORD, 0},
        {"spaced", "pass", LOGIN_OK, UL_ADMIN},
        {"spaced", " pa ss\n", LOGIN_BAD_PASSWORD, 0},
        {"textlimit", "p", LOGIN_OK, UL_USER},
        {"highlimit", "p", LOGIN_OK, UL_USER},
        {"damaged", "anything", LOGIN_BAD_PASSWORD, 0},
        {"damaged", "$pbkdf2-sha256$999999999$AAAA$AAAA", LOGIN_BAD_PASSWORD, 0},
        {"badhash", "", LOGIN_BAD_PASSWORD, 0},
        {"nobody", "secret", LOGIN_NO_USER, 0},
        {"", "", LOGIN_NO_USER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        // No rights value is 99, so finding it again after a refused login proves that CheckUser
        // leaves the caller's variable alone.
        int limit = 99;
        EXPECT_EQ(oper_.CheckUser(c.name, c.password, limit), c.result);
        EXPECT_EQ(limit, c.result == LOGIN_OK ? c.limit : 99);
    }
    // A wrong name or password is an ordinary result here. Showing it to the user is left to the
    // caller.
    EXPECT_TRUE(boxes_.texts().empty());
}

// New names are compared loosely and existing ones strictly. InsertUser refuses a name that equals
// a stored one after cleaning and ignoring letter case, while UpdateUserPwd, DeleteUser and
// CheckUser want the exact spelling.
TEST_F(DBOperTest, UserWritesTouchExactlyTheRowTheLoginWouldUse)
{
    execute("DELETE FROM ZUNT_UserInf");
    // These two rows differ in letter case alone. InsertUser would refuse the second, so they are
    // written by SQL to stand for a database that already holds such a pair.
    execute("INSERT INTO ZUNT_UserInf VALUES ('admin', 'old', 0)");
    execute("INSERT INTO ZUNT_UserInf VALUES ('ADMIN', 'other', 1)");
    int limit = -1;

    // New users: hashed, one identity per name whatever the letter case.
    EXPECT_EQ(oper_.InsertUser("Fitter1", "Pw123", "2"), 1);
    EXPECT_EQ(oper_.CheckUser("Fitter1", "Pw123", limit), LOGIN_OK);
    EXPECT_EQ(limit, UL_USER);
    // The rights were passed as the text "2" but must be stored as a number, which typeof shows.
    const auto stored = query("SELECT UserPwd, typeof(UserLimit) FROM ZUNT_UserInf WHERE UserName = 'Fitter1'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(PasswordHash::IsHashed(stored[0][0]));
    EXPECT_EQ(stored[0][1], "integer");
    // "ad min" clashes because it cleans to "admin"; the others clash by letter case.
    for (const char* clash : {"fitter1", "FITTER1", "Admin", "ad min"})
        EXPECT_EQ(oper_.InsertUser(clash, "x", "1"), 0) << clash;
    // The text must be exactly one of the known digits. "01" is refused although it would convert
    // to 1.
    for (const char* badLimit : {"", "3", "-1", "01", "x"})
        EXPECT_EQ(oper_.InsertUser("Other", "x", badLimit), 0) << badLimit;
    // The two rows from the start and Fitter1: none of the nine refused inserts left anything
    // behind.
    EXPECT_EQ(query("SELECT * FROM ZUNT_UserInf").size(), 3u);

    // The password change reaches "admin" only; "ADMIN" keeps its own.
    EXPECT_EQ(oper_.UpdateUserPwd("admin", "New1"), 1);
    EXPECT_EQ(oper_.CheckUser("admin", "New1", limit), LOGIN_OK);
    EXPECT_EQ(oper_.CheckUser("ADMIN", "other", limit), LOGIN_OK);
    EXPECT_EQ(limit, UL_ADMIN);
    // "Admin" is spelled like neither "admin" nor "ADMIN", so nothing is updated, and 0 tells the
    // caller so.
    EXPECT_EQ(oper_.UpdateUserPwd("Admin", "New2"), 0) << "no row is that user";
    EXPECT_EQ(oper_.UpdateUserPwd("nobody", "New2"), 0);

    EXPECT_EQ(oper_.DeleteUser("ADMIN"), 1);
    EXPECT_EQ(oper_.CheckUser("admin", "New1", limit), LOGIN_OK);
    EXPECT_EQ(oper_.CheckUser("ADMIN", "other", limit), LOGIN_NO_USER);
    EXPECT_EQ(oper_.DeleteUser("ADMIN"), 0) << "a second delete finds nobody";
    // The trailing space is not trimmed, so this doesn't reach Fitter1, who still appears in the
    // list below.
    EXPECT_EQ(oper_.DeleteUser("Fitter1 "), 0);
    EXPECT_TRUE(boxes_.texts().empty());

    // The list: rights order, and no passwords in it.
    EXPECT_EQ(oper_.InsertUser("Boss", "Pw", "1"), 1);
    const RecordsetPtr list = oper_.GetUserRecordset();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->HasField("UserPwd"));
    std::vector<std::string> names;
    for (; !list->IsEOF(); list->MoveNext())
        names.push_back(list->GetString("UserName") + "/" + list->GetString("UserLimit"));
    EXPECT_EQ(names, (std::vector<std::string>{"admin/0", "Boss/1", "Fitter1/2"}));
}

// The hash is made from the cleaned password, because that is what the user has been typing. A row
// stored as " Pw 1\n" accepts "Pw1" both before and after the change.
TEST_F(DBOperTest, APlainTextPasswordIsStoredHashedAtItsFirstSuccessfulLogin)
{
    execute("DELETE FROM ZUNT_UserInf");
    execute("INSERT INTO ZUNT_UserInf VALUES ('fitter', ' Pw 1\n', 2)");
    execute("INSERT INTO ZUNT_UserInf VALUES ('other', 'Pw2', 1)");
    // Gives a marker text unless exactly one row has the name, so a lost or doubled row fails the
    // comparison instead of passing unnoticed.
    const auto passwordOf = [this](const std::string& name) {
        const auto rows = query("SELECT UserPwd FROM ZUNT_UserInf WHERE UserName = '" + name + "'");
        return rows.size() == 1 ? rows[0][0] : std::string("<no single row>");
    };
    int limit = -1;

    EXPECT_EQ(oper_.CheckUser("fitter", "wrong", limit), LOGIN_BAD_PASSWORD);
    EXPECT_EQ(passwordOf("fitter"), " Pw 1\n") << "a failed login rewrites nothing";

    EXPECT_EQ(oper_.CheckUser("fitter", "Pw1", limit), LOGIN_OK);
    EXPECT_EQ(limit, UL_USER);
    const std::string stored = passwordOf("fitter");
    EXPECT_TRUE(PasswordHash::IsHashed(stored)) << stored;
    EXPECT_EQ(stored.find("Pw1"), std::string::npos);
    EXPECT_EQ(passwordOf("other"), "Pw2") << "only the user who logged in";

    // The hashed row keeps the same password, and is not rewritten again.
    EXPECT_EQ(oper_.CheckUser("fitter", "Pw1", limit), LOGIN_OK);
    // The raw spelling with its blanks was never a valid entry, and hashing must not make it one.
    EXPECT_EQ(oper_.CheckUser("fitter", " Pw 1\n", limit), LOGIN_BAD_PASSWORD);
    // Comparing the whole stored text shows that the second login made no new hash.
    EXPECT_EQ(passwordOf("fitter"), stored);
    EXPECT_TRUE(boxes_.texts().empty());

    // A database that refuses the write still lets the user in; the row stays as it was.
    execute("CREATE TRIGGER refuse_writes BEFORE UPDATE ON ZUNT_UserInf BEGIN SELECT RAISE(FAIL, 'read-only'); END");
    // Saving the hash is a side step of the login. If its failure counted, users of a database
    // that can't be written would be locked out.
    EXPECT_EQ(oper_.CheckUser("other", "Pw2", limit), LOGIN_OK);
    EXPECT_EQ(limit, UL_ADMIN);
    EXPECT_EQ(passwordOf("other"), "Pw2");
    EXPECT_FALSE(boxes_.texts().empty()) << "the failed write is reported";
}

// Without a user of rights 0 nobody reaches the function-code administration again, so the
// last one stays, whoever asks (another program on the same database included).
TEST_F(DBOperTest, TheLastUserOfRightsZeroIsNeverDeleted)
{
    execute("DELETE FROM ZUNT_UserInf");
    execute("INSERT INTO ZUNT_UserInf VALUES ('admin', 'a', 0)");
    // The rights are given as the text '0' here, and the count below must include this row as well
    // as the one with the number.
    execute("INSERT INTO ZUNT_UserInf VALUES ('root', 'r', '0')");
    execute("INSERT INTO ZUNT_UserInf VALUES ('boss', 'b', 1)");
    const auto names = [this] {
        std::vector<std::string> left;
        for (const auto& row : query("SELECT UserName FROM ZUNT_UserInf ORDER BY rowid"))
            left.push_back(row[0]);
        return left;
    };
    // Two users have rights 0, so the first delete goes through and brings the count to 1. From
    // then on DeleteUser answers 0 for the one left, even when no other user of any rights
    // remains.
    EXPECT_EQ(oper_.CountSuperUsers(), 2);

    EXPECT_EQ(oper_.DeleteUser("admin"), 1) << "another one remains";
    EXPECT_EQ(oper_.CountSuperUsers(), 1);
    EXPECT_EQ(oper_.DeleteUser("root"), 0);
    // Checked by name as well as by result, so a delete that reports 0 but removes the row would
    // be noticed.
    EXPECT_EQ(names(), (std::vector<std::string>{"root", "boss"}));
    EXPECT_EQ(oper_.DeleteUser("boss"), 1) << "other rights as before";
    EXPECT_EQ(oper_.DeleteUser("root"), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"root"});
    EXPECT_EQ(oper_.CountSuperUsers(), 1);
    EXPECT_TRUE(boxes_.texts().empty()) << "a refusal, not a database error";
}

// The results alone don't tell a closed database from an ordinary refusal: CheckUser reports an
// unknown user and the writes report 0, as they do for a name that isn't there. CountSuperUsers is
// different, with -1 for "could not count", so that it isn't taken for a real count of none.
TEST_F(DBOperTest, UserOperationsFailOnAClosedDatabase)
{
    oper_.AdoConn()->CloseDb();
    int limit = 99;
    EXPECT_EQ(oper_.CheckUser("admin", "Start123", limit), LOGIN_NO_USER);
    EXPECT_EQ(limit, 99);
    EXPECT_EQ(oper_.InsertUser("x", "y", "2"), 0);
    EXPECT_EQ(oper_.UpdateUserPwd("admin", "y"), 0);
    EXPECT_EQ(oper_.DeleteUser("admin"), 0);
    EXPECT_EQ(oper_.CountSuperUsers(), -1);
    EXPECT_EQ(oper_.GetUserRecordset(), nullptr);
    for (const std::string& text : boxes_.texts())
        EXPECT_EQ(text, "T46");
}

// Every commit reaches the disk (synchronous FULL) with one sync of the write-ahead log, not the
// four of a rollback journal; the mode stays with the file, and closing leaves the file alone in
// its folder.
TEST_F(DBOperTest, TheDatabaseKeepsAWriteAheadLogSyncedAtEveryCommit)
{
    EXPECT_EQ(query("PRAGMA journal_mode"), (testsupport::CellRows{{"wal"}}));
    EXPECT_EQ(query("PRAGMA synchronous"), (testsupport::CellRows{{"2"}}));
    // A committed change gives the log something to hold, so the close has real work to do.
    execute("INSERT INTO ZUNT_DeviceInf (Device, Version, AmendTime) VALUES ('ZUNT0999', 'V1', 'x')");
    // SQLite moves the log into the main file and deletes it when the last connection closes. A
    // connection still open on this file would leave extra files in the folder and fail the
    // listing below.
    oper_.AdoConn()->CloseDb();
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dbPath_.parent_path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"DBServer.db"}) << "the log is folded into the file at the close";

    // The file's format bytes 18 and 19 say 2 for a write-ahead log.
    std::ifstream file(dbPath_, std::ios::binary);
    // Twenty bytes reach just past offsets 18 and 19, the two that are read.
    char header[20] = {};
    ASSERT_TRUE(file.read(header, sizeof header));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    // A separate connection reads the file afresh, so the row it finds can't come from anything
    // that the closed connection kept in memory.
    platform::ado::Connection reopened;
    reopened.OpenFile(dbPath_.string());
    EXPECT_EQ(reopened.Query("SELECT count(*) FROM ZUNT_DeviceInf WHERE Device = 'ZUNT0999'")->Field(0).toInt64(), 1);
}

TEST_F(DBOperTest, CatalogueAndFamilyTableNames)
{
    // A value that no catalogue row has, so the read must replace it.
    std::string version = "stale";
    oper_.m_nDeviceKind = DM_ZUNT0612;
    EXPECT_EQ(oper_.ReadDeviceInf(version), 1);
    EXPECT_EQ(oper_.m_strTablePrefix, "ZUNT0612");
    EXPECT_EQ(version, "V1.2");
    EXPECT_EQ(oper_.m_strAmendTime, "2026_01_05");

    // A model without a catalogue row is still a success. The table prefix comes from the model
    // alone, while version and date are emptied, so the values of the model read before don't
    // linger.
    oper_.m_nDeviceKind = DM_ZUNT0408; // not in the catalogue
    EXPECT_EQ(oper_.ReadDeviceInf(version), 1);
    EXPECT_EQ(oper_.m_strTablePrefix, "ZUNT0408");
    EXPECT_EQ(version, "");
    EXPECT_EQ(oper_.m_strAmendTime, "");
    // With no model chosen there is no prefix to build, and the call fails.
    oper_.m_nDeviceKind = DM_NONE;
    EXPECT_EQ(oper_.ReadDeviceInf(version), 0);

    const RecordsetPtr catalogue = oper_.GetDeviceInfRecordset();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->RecordCount(), 1);

    // These names vary in letter case, prefix and kind. The first two must be listed despite their
    // case; ZUN_T and other lack the prefix, and ZUNT_View has it but is a view, not a table.
    execute("CREATE TABLE \"zunt0612Value_a\" (FunCode TEXT)");
    execute("CREATE TABLE \"Zunt0408Wave_b\" (Channel1 REAL)");
    execute("CREATE TABLE \"ZUN_T\" (x)");
    execute("CREATE TABLE \"other\" (x)");
    execute("CREATE VIEW \"ZUNT_View\" AS SELECT 1");
    std::vector<std::string> names = {"kept"};
    EXPECT_EQ(oper_.GetFamilyTableNames(names), 1);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "kept") << "names already in the list stay in front";
    // Leaves out the "kept" entry, so the searches and positions below concern only what the call
    // added.
    const std::vector<std::string> listed(names.begin() + 1, names.end());
    for (const char* expected : {"zunt0612Value_a", "Zunt0408Wave_b", "ZUNT_UserInf", "ZUNT设备型号表"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), expected), listed.end()) << expected;
    for (const char* absent : {"ZUN_T", "other", "ZUNT_View"})
        EXPECT_EQ(std::find(listed.begin(), listed.end(), absent), listed.end()) << absent;
    auto position = [&](const std::string& name) {
        return std::find(listed.begin(), listed.end(), name) - listed.begin();
    };
    // In plain byte order "ZUNT0612_Param" would come first, because a capital U sorts before a
    // small u. Ignoring case, 0408 comes before 0612.
    EXPECT_LT(position("Zunt0408Wave_b"), position("ZUNT0612_Param")) << "ordered by name ignoring case";
    // The names agree up to the underscore and the V. SQLite's NOCASE compares in small letters,
    // where the underscore sorts before v; a comparison in capitals would put V before the
    // underscore and turn the order round.
    EXPECT_LT(position("ZUNT0612_Param"), position("zunt0612Value_a"));

    const std::size_t once = names.size();
    EXPECT_EQ(oper_.GetFamilyTableNames(names), 1);
    // The first call left one kept name and n listed ones, the second adds n more: with 10 tables,
    // 11 becomes 21. A caller that wants a fresh list has to clear it first.
    EXPECT_EQ(names.size(), 2 * once - 1) << "a second call appends every name again";

    // A listing that cannot run is a failure, never an empty list.
    oper_.AdoConn()->CloseDb();
    boxes_.clear();
    std::vector<std::string> none;
    EXPECT_EQ(oper_.GetFamilyTableNames(none), 0);
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(boxes_.requests().size(), 1u);
    EXPECT_EQ(boxes_.requests()[0].text, "T46");
    EXPECT_EQ(boxes_.requests()[0].caption, platform::MsgCaption::None) << "an ownerless box with an empty caption";
}

// A text's index is its place in the order of the row numbers, not the number itself. The two
// agree only while the numbers run from 0 without a gap.
TEST_F(DBOperTest, UiTextsLoadByNumberOrderIntoTheChosenColumn)
{
    // The fixture's four rows, as loaded by the seed tool.
    std::vector<std::string> texts;
    EXPECT_EQ(oper_.LoadSoftLanguage(LANG_ENGLISH, texts), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"OK", "Line\nbreak", "", "last"}));
    texts.clear();
    EXPECT_EQ(oper_.LoadSoftLanguage(LANG_DEFINE, texts), 1);
    EXPECT_EQ(texts[2], "") << "a NULL cell reads as an empty text";

    // An older table: stored out of order and with a gap.
    execute("DELETE FROM ZUNT_SoftLanguage");
    // Stored as 4, 0, 2, 1 to show that the reader sorts. The letters D, E and C mark the column
    // that a text was taken from.
    for (const int number : {4, 0, 2, 1})
        execute("INSERT INTO ZUNT_SoftLanguage VALUES (?, ?, ?, ?)",
                {number, "D" + std::to_string(number), "E" + std::to_string(number), "C" + std::to_string(number)});
    texts = {"before"};
    EXPECT_EQ(oper_.LoadSoftLanguage(LANG_CHINESE, texts), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"before", "C0", "C1", "C2", "C4"})) << "text 3 is the row numbered 4";
    EXPECT_EQ(oper_.LoadSoftLanguage(LANG_CHINESE, texts), 1);
    // One text from before and four from each of the two loads. Loading another language into a
    // used list therefore leaves the old texts at the front, where the indexes still find them.
    EXPECT_EQ(texts.size(), 9u) << "texts are appended";

    texts.clear();
    // Numbers on either side of the valid languages are refused, and nothing is appended.
    EXPECT_EQ(oper_.LoadSoftLanguage(3, texts), 0);
    EXPECT_EQ(oper_.LoadSoftLanguage(-1, texts), 0);
    execute("DELETE FROM ZUNT_SoftLanguage");
    // A table without rows counts as a failure, so the caller can tell it from a successful load.
    // No box is shown for it.
    EXPECT_EQ(oper_.LoadSoftLanguage(LANG_ENGLISH, texts), 0);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(boxes_.texts().empty());
}

// Each list takes the rows 8, 9, 28, 167, one row of its own, 171 and 329. The row of its own is
// 168 for Chinese, 169 for English and 170 for the defined language.
TEST_F(DBOperTest, LoginTextsComeFromTheirFixedRows)
{
    execute("DELETE FROM ZUNT_SoftLanguage");
    // One transaction for all 331 rows. Outside it each insert would be a commit of its own,
    // synced to the disk.
    execute("BEGIN");
    for (int n = 0; n < 331; ++n)
        execute("INSERT INTO ZUNT_SoftLanguage VALUES (?, ?, ?, ?)",
                {n, "D" + std::to_string(n), "E" + std::to_string(n), "C" + std::to_string(n)});
    execute("COMMIT");
    struct Case {
        int rows;
        std::vector<std::string> define, chinese, english;
    };
    // The row counts must fall from case to case, since each one deletes from what the last left.
    // With 169 rows the numbers end at 168, so Chinese still has its own row and the other two
    // don't. An absent row is left out and not filled with a blank, so the lists differ in length.
    const Case cases[] = {
        {331,
         {"D8", "D9", "D28", "D167", "D170", "D171", "D329"},
         {"C8", "C9", "C28", "C167", "C168", "C171", "C329"},
         {"E8", "E9", "E28", "E167", "E169", "E171", "E329"}},
        {169, {"D8", "D9", "D28", "D167"}, {"C8", "C9", "C28", "C167", "C168"}, {"E8", "E9", "E28", "E167"}},
        {20, {"D8", "D9"}, {"C8", "C9"}, {"E8", "E9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        execute("DELETE FROM ZUNT_SoftLanguage WHERE CountNum >= ?", {c.rows});
        std::vector<std::string> define, chinese, english;
        EXPECT_EQ(oper_.LoadLoginLanguage(define, chinese, english), 1);
        EXPECT_EQ(define, c.define);
        EXPECT_EQ(chinese, c.chinese);
        EXPECT_EQ(english, c.english);
    }
    execute("DELETE FROM ZUNT_SoftLanguage");
    std::vector<std::string> define, chinese, english;
    // Some missing rows are accepted, but a table with no rows at all is a failure.
    EXPECT_EQ(oper_.LoadLoginLanguage(define, chinese, english), 0);
    EXPECT_TRUE(define.empty() && chinese.empty() && english.empty());
}

TEST_F(DBOperTest, FaultHelpReadsTheLanguageColumnsInStoredOrder)
{
    // A count of 0 has several meanings: an empty table, an unknown model such as 7, and, further
    // down, a table that can't be read. Only the last of these shows a box.
    EXPECT_EQ(oper_.GetErrDealCount(DM_ZUNT0612), 2);
    EXPECT_EQ(oper_.GetErrDealCount(DM_ZUNT0408), 0) << "an empty table";
    EXPECT_EQ(oper_.GetErrDealCount(7), 0);

    struct Case {
        int language;
        const char* firstName;
        const char* secondRemedy;
    };
    for (const Case& c : {Case{LANG_CHINESE, "过流", "延长减速时间"},
                          Case{LANG_ENGLISH, "Overcurrent", "Lengthen the deceleration time"},
                          Case{LANG_DEFINE, "Def-Overcurrent", "Def-remedy 2"}}) {
        SCOPED_TRACE(c.language);
        // The first row is checked by its name and the second by its remedy, so both columns must
        // follow the language. Code and level are the same whichever language is chosen.
        std::vector<strErrDealRec> records(2);
        EXPECT_EQ(oper_.ReadErrDealTable(DM_ZUNT0612, c.language, 2, records), 1);
        EXPECT_EQ(records[0].ErrCount, "E01");
        EXPECT_EQ(records[0].ErrLevel, 1);
        EXPECT_EQ(records[0].ErrName, c.firstName);
        EXPECT_EQ(records[1].ErrLevel, 2);
        EXPECT_EQ(records[1].ErrDeal, c.secondRemedy);
    }

    // More records asked for than rows: the rest stay as constructed; the list grows to count.
    std::vector<strErrDealRec> records;
    // The list starts empty and four records are asked for, while the table has two rows. The call
    // still succeeds, so its result doesn't say how many records were filled; GetErrDealCount
    // gives that number.
    EXPECT_EQ(oper_.ReadErrDealTable(DM_ZUNT0612, LANG_ENGLISH, 4, records), 1);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].ErrCount, "E02");
    EXPECT_EQ(records[2].ErrCount, "");
    EXPECT_EQ(records[3].ErrLevel, 0);
    // An unknown language is refused without a box, unlike the database errors below.
    EXPECT_EQ(oper_.ReadErrDealTable(DM_ZUNT0612, 5, 2, records), 0);
    EXPECT_TRUE(boxes_.texts().empty());

    // A table without a language's columns reads nothing and says why.
    execute("DROP TABLE ZUNT0920_ErrDeal");
    execute("CREATE TABLE ZUNT0920_ErrDeal (ErrCount TEXT, ErrLevel INTEGER, ErrName TEXT)");
    execute("INSERT INTO ZUNT0920_ErrDeal VALUES ('E9', 3, 'x')");
    std::vector<strErrDealRec> partial(1);
    EXPECT_EQ(oper_.ReadErrDealTable(DM_ZUNT0920, LANG_CHINESE, 1, partial), 0);
    EXPECT_EQ(partial[0].ErrCount, "") << "nothing is filled from a table that cannot be read";
    EXPECT_EQ(boxes_.texts().size(), 1u);

    // A missing table: the connection object reports it; the count is 0.
    boxes_.clear();
    execute("DROP TABLE ZUNT0408_ErrDeal");
    EXPECT_EQ(oper_.GetErrDealCount(DM_ZUNT0408), 0);
    EXPECT_EQ(oper_.ReadErrDealTable(DM_ZUNT0408, LANG_CHINESE, 1, partial), 0);
    // One box from the count and one from the read, as each call runs into the missing table by
    // itself.
    EXPECT_EQ(boxes_.texts().size(), 2u);
}

// A snapshot can be written only when ZUNT_ParamAmendSave lists its table. The value then goes to
// the rows with the record's function code, and the result is 1 only if a row matched.
TEST_F(DBOperTest, UpdateParamValueChangesTheMatchingRowsOfASnapshot)
{
    // The second name holds a single quote, double quotes, a space and a bracket. It has to work
    // both as a bound value in the catalogue lookup and as a quoted identifier in the UPDATE.
    for (const std::string table : {"ZUNT0612Value_Lift3", "ZUNT0612Value_it's \"x\"]"}) {
        SCOPED_TRACE(table);
        const std::string quoted = platform::ado::QuoteIdentifier(table);
        execute("INSERT INTO ZUNT_ParamAmendSave (DevKind, TableName) VALUES (2, ?)", {table});
        execute("CREATE TABLE " + quoted
                + " (FunCode TEXT, ValueV INTEGER, MinUnit INTEGER, Unit TEXT, Amend INTEGER, Kind INTEGER)");
        execute("INSERT INTO " + quoted + " VALUES ('F0-00', 5, 0, '', 0, 0)");
        execute("INSERT INTO " + quoted + " VALUES ('F0-01', 7, 1, 'Hz', 0, 0)");

        strParamRec record;
        record.FunCode = "F0-01";
        record.CurValue = -1234;
        EXPECT_EQ(oper_.UpdateParamValue(table, record), 1);
        record.FunCode = "F9-99";
        EXPECT_EQ(oper_.UpdateParamValue(table, record), 0) << "no row matched";
        // Pasted into the SQL, this condition would be true for every row and overwrite both
        // values. Bound as a value it is just a code that no row has.
        record.FunCode = "F0-01' OR '1'='1";
        EXPECT_EQ(oper_.UpdateParamValue(table, record), 0);
        EXPECT_EQ(query("SELECT FunCode, ValueV FROM " + quoted + " ORDER BY rowid"),
                  (std::vector<std::vector<std::string>>{{"F0-00", "5"}, {"F0-01", "-1234"}}));
    }
    EXPECT_TRUE(boxes_.texts().empty());

    // The two motor types' rows of one code: a motor-specific record changes its own row only.
    execute("INSERT INTO ZUNT_ParamAmendSave (DevKind, TableName) VALUES (2, 'ZUNT0612Value_Motors')");
    execute("CREATE TABLE \"ZUNT0612Value_Motors\" (FunCode TEXT, ValueV INTEGER, MinUnit INTEGER, Unit TEXT, "
            "Amend INTEGER, Kind INTEGER)");
    // Both rows carry the code F1-00 and differ in Kind, 10 and 11. Matching by code alone would
    // write 99 into both and lose the other motor type's value.
    execute("INSERT INTO \"ZUNT0612Value_Motors\" VALUES ('F1-00', 10, 0, '', 0, 10), ('F1-00', 11, 0, '', 0, 11)");
    {
        strParamRec sync;
        sync.FunCode = "F1-00";
        sync.Kind = PK_NUMBER_SYNC;
        sync.CurValue = 99;
        EXPECT_EQ(oper_.UpdateParamValue("ZUNT0612Value_Motors", sync), 1);
        EXPECT_EQ(query("SELECT Kind, ValueV FROM \"ZUNT0612Value_Motors\" ORDER BY rowid"),
                  (std::vector<std::vector<std::string>>{{"10", "10"}, {"11", "99"}}));
    }

    // Listed, but its table is gone.
    execute("INSERT INTO ZUNT_ParamAmendSave (DevKind, TableName) VALUES (2, 'ZUNT0612Value_gone')");
    strParamRec record;
    record.FunCode = "F0-00";
    // The catalogue check passes here, so the UPDATE itself fails, and the connection object
    // reports it with its usual pair of boxes for a command.
    EXPECT_EQ(oper_.UpdateParamValue("ZUNT0612Value_gone", record), 0);
    EXPECT_EQ(boxes_.texts().size(), 2u) << "the failed command's two messages";
}

// Each of these tables is refused before any UPDATE runs, which the single box with text 87 shows:
// a failed command would have raised two others.
TEST_F(DBOperTest, UpdateParamValueWritesOnlyIntoSnapshotsTheCatalogueLists)
{
    // A model's factory values, and a snapshot-shaped table that no catalogue row names.
    execute("INSERT INTO ZUNT0612_Param (CountNum, FunCode, Name, ValueV) VALUES (1, 'F0-01', 'Speed', 50)");
    execute("CREATE TABLE ZUNT0612Value_unlisted (FunCode TEXT, ValueV INTEGER, MinUnit INTEGER, Unit TEXT, Amend "
            "INTEGER, Kind INTEGER)");
    execute("INSERT INTO ZUNT0612Value_unlisted VALUES ('F0-01', 7, 1, 'Hz', 0, 0)");
    // A recording's catalogue row does not make its name a snapshot.
    execute("INSERT INTO ZUNT_Wave (Device, TableName) VALUES ('ZUNT0612', 'ZUNT0612Value_unlisted')");

    strParamRec record;
    record.FunCode = "F0-01";
    record.CurValue = 999;
    // The cases are a factory table, a table listed only as a recording, the user table and an
    // empty name.
    for (const std::string table : {"ZUNT0612_Param", "ZUNT0612Value_unlisted", "ZUNT_UserInf", ""}) {
        SCOPED_TRACE(table);
        boxes_.clear();
        EXPECT_EQ(oper_.UpdateParamValue(table, record), 0);
        EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"T87"}));
    }
    EXPECT_EQ(query("SELECT ValueV FROM ZUNT0612_Param"), (std::vector<std::vector<std::string>>{{"50"}}));
    EXPECT_EQ(query("SELECT ValueV FROM ZUNT0612Value_unlisted"), (std::vector<std::vector<std::string>>{{"7"}}));
}

// No database is opened, so both calls must report success without needing one, and the lists
// passed in come back as they were.
TEST(DBOperLanguages, Model0920LanguageTransfersChangeNothing)
{
    CDBOper oper;
    std::vector<std::string> keys{"k"}, texts{"t"}, third;
    EXPECT_EQ(oper.WriteDeviceLanguageExt("ZUNT0920", "V1", keys, texts), 1);
    EXPECT_EQ(oper.ReadDeviceLanguageExt("ZUNT0920", keys, texts, third), 1);
    EXPECT_EQ(keys, std::vector<std::string>{"k"});
    EXPECT_EQ(texts, std::vector<std::string>{"t"});
    EXPECT_TRUE(third.empty());
}

TEST(DBOperTexts, ShortOrMissingUiTextTableShowsTheBuiltInEnglishText)
{
    std::vector<std::string> emptyCell = numberedTexts(331);
    emptyCell[kUiConnectionNotOpen].clear(); // a NULL cell loads as an empty text
    // The table of 46 texts is the edge case: its last index is 45, one short of the text needed.
    // The full table with an emptied cell shows that an empty text counts as missing, since a box
    // without words would tell the user nothing.
    const std::vector<std::string> tables[] = {numberedTexts(0), numberedTexts(10), numberedTexts(46), emptyCell};
    for (const std::vector<std::string>& texts : tables) {
        SCOPED_TRACE(texts.size());
        MessageBoxRecorder boxes;
        CDBOper oper;
        oper.SetSoftLanguage(&texts);
        std::vector<std::string> names;
        // The database was never opened, so this call and the login below fail with the same
        // message, which makes the two equal boxes expected at the end.
        EXPECT_EQ(oper.GetFamilyTableNames(names), 0);
        int limit = 0;
        EXPECT_EQ(oper.CheckUser("admin", "x", limit), LOGIN_NO_USER);
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>(2, std::string(kBuiltInUiTexts[kUiConnectionNotOpen]))));
    }
}
