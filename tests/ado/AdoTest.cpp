// The database layer over real SQLite files: opening, one statement per call, bound values,
// delimited identifiers and the materialised recordset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "tests/support/TempFolder.h"

using platform::ado::AdoError;
using platform::ado::Connection;
using platform::ado::Params;
using platform::ado::QuoteIdentifier;
using platform::ado::Value;
namespace fs = std::filesystem;

namespace {

using TempFolder = testsupport::TempFolder;

// Saves an empty table t (a INTEGER, b TEXT) as test.db in the folder and returns its path. The
// tests need such a ready file because OpenFile refuses missing and empty ones. Call it once per
// folder: VACUUM INTO fails when its target already holds data.
fs::path makeDatabase(const TempFolder& folder)
{
    const fs::path path = folder.file("test.db");
    Connection maker;
    // A file database is made by the seed tool; here an in-memory one is saved to disk.
    maker.OpenInMemory();
    maker.Execute("CREATE TABLE t (a INTEGER, b TEXT)");
    // VACUUM INTO takes an expression as its target, so the path can be bound and needs no
    // quoting.
    maker.Execute("VACUUM INTO ?", {path.string()});
    return path;
}

} // namespace

// Each refused name stands for a different reason: no file, a file with other content, zero bytes,
// a folder. The good database at the end shows that OpenFile does not simply refuse everything.
TEST(AdoOpen, RefusesWhatIsNotAnExistingDatabase)
{
    TempFolder folder;
    std::ofstream(folder.file("notes.txt")) << "UserName\tUserPwd\nadmin\tsecret\n";
    // Closing at once leaves a file of zero bytes on disk. SQLite itself takes such a file for a
    // new, empty database, so the refusal has to come from the layer above it.
    std::ofstream(folder.file("empty.db")).close();
    fs::create_directory(folder.file("folder.db"));

    struct Case {
        const char* name;
        bool mustStayMissing;
    };
    for (const Case& c :
         {Case{"missing.db", true}, Case{"notes.txt", false}, Case{"empty.db", false}, Case{"folder.db", false}}) {
        SCOPED_TRACE(c.name);
        Connection connection;
        EXPECT_THROW(connection.OpenFile(folder.file(c.name).string()), AdoError);
        EXPECT_FALSE(connection.IsOpen());
        if (c.mustStayMissing) {
            // SQLite can create a missing file on opening; a mistyped path must not leave a new
            // database behind.
            EXPECT_FALSE(fs::exists(folder.file(c.name)));
        }
    }
    EXPECT_EQ(fs::file_size(folder.file("empty.db")), 0u) << "an empty file must not become a database";

    Connection connection;
    connection.OpenFile(makeDatabase(folder).string());
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(connection.kind(), Connection::Kind::DatabaseFile);
}

// After its one statement a text may hold further semicolons, white space and a comment. A second
// statement, or no statement at all, makes Execute throw.
TEST(AdoStatements, RunExactlyOneStatementPerCall)
{
    TempFolder folder;
    Connection db;
    db.OpenFile(makeDatabase(folder).string());

    struct Case {
        const char* sql;
        bool accepted;
    };
    const Case cases[] = {
        {"INSERT INTO t VALUES (1, 'x')", true},
        {"INSERT INTO t VALUES (2, 'x');", true},
        {"INSERT INTO t VALUES (3, 'x') ; \r\n\t;", true},
        {"INSERT INTO t VALUES (4, 'x'); DROP TABLE t", false},
        {"INSERT INTO t VALUES (5, 'x'); INSERT INTO t VALUES (6, 'y')", false},
        {"INSERT INTO t VALUES (4, 'x') -- a trailing note is no statement", true},
        {"", false},
        {" ; ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.accepted) {
            // The result is the number of rows changed, here the one inserted.
            EXPECT_EQ(db.Execute(c.sql), 1);
        } else {
            EXPECT_THROW(db.Execute(c.sql), AdoError);
        }
    }
    // A refused text runs nothing at all, not even its first statement.
    const auto rows = db.Query("SELECT a FROM t ORDER BY rowid");
    // The value 4 stands in two texts: the refused one with DROP TABLE and the accepted one with
    // the trailing note. Had a refused text run its first part, the list would hold a second 4 or
    // a 5.
    std::vector<int> seen;
    for (; !rows->IsEOF(); rows->MoveNext())
        seen.push_back(rows->GetInt("a"));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(db.Query("SELECT 1; SELECT 2"), AdoError);

    // A statement text with a NUL inside is refused, whatever follows the NUL.
    const std::string withNul("SELECT 1\0; DROP TABLE t", 23);
    // The explicit length 23 covers the 8 characters of SELECT 1, the NUL and the 14 after it.
    // Without it the string would end at the NUL and look like a plain, acceptable SELECT 1.
    EXPECT_THROW(db.Query(withNul), AdoError);
    // Table t must still be there, so nothing behind the NUL has run.
    EXPECT_NO_THROW(db.Query("SELECT * FROM t"));
}

TEST(AdoStatements, BindValuesVerbatimAndCountThem)
{
    Connection db;
    db.OpenInMemory();
    db.Execute("CREATE TABLE t (a INTEGER, b TEXT, c REAL)");
    // Spliced into the SQL text, this would close the literal and drop the table. As a bound value
    // it is only text.
    const std::string hostile = "x'); DROP TABLE t; --";
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (?, ?, ?)", {Value(7), Value(hostile), Value(0.25)}), 1);
    // A default-made Value is bound as NULL, here for the number columns a and c.
    EXPECT_EQ(db.Execute("INSERT INTO t VALUES (?, ?, ?)", {Value(), Value("电梯"), Value()}), 1);

    // Finding the row by the same text proves that it was stored unchanged.
    const auto rows = db.Query("SELECT * FROM t WHERE b = ?", {hostile});
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->GetInt("a"), 7);
    EXPECT_EQ(rows->GetDouble("c"), 0.25);

    // The number of values must match the placeholders: one value for three is refused, and so is
    // one value for none.
    EXPECT_THROW(db.Execute("INSERT INTO t VALUES (?, ?, ?)", {Value(1)}), AdoError);
    EXPECT_THROW(db.Query("SELECT * FROM t", {Value(1)}), AdoError);
    EXPECT_EQ(db.Execute("UPDATE t SET a = 1 WHERE b = ?", {"nobody"}), 0);
    // The count of 2 also shows that the refused INSERT above added no row.
    EXPECT_EQ(db.Execute("UPDATE t SET a = 1"), 2);
}

// QuoteIdentifier wraps a name in double quotes and doubles each quote inside, so a\"b becomes
// \"a\"\"b\". Quoted this way, brackets, blanks and semicolons are ordinary characters of the
// name.
TEST(AdoStatements, QuotedIdentifiersHoldAnyCharacters)
{
    Connection db;
    db.OpenInMemory();
    // clang-format off
    const std::vector<std::string> names = {
        "ZUNT0612Value_plain", "it's", "say \"hi\"", "a]b", "[bracketed]", "with  blanks ",
        "ZUNT设备型号表", "\"", "x\"; DROP TABLE victim; --",
    };
    // clang-format on
    db.Execute("CREATE TABLE victim (v INTEGER)");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string table = QuoteIdentifier(name);
        const std::string column = QuoteIdentifier(name + " col");
        db.Execute("CREATE TABLE " + table + " (" + column + " TEXT)");
        // The same name goes in as a bound value here and as quoted identifiers around it; the two
        // ways must not be mixed up.
        db.Execute("INSERT INTO " + table + " VALUES (?)", {name});
        const auto rows = db.Query("SELECT " + column + " FROM " + table);
        ASSERT_EQ(rows->RecordCount(), 1);
        // The recordset knows its columns by their plain names, without the quotes used in the
        // SQL.
        EXPECT_EQ(rows->GetString(name + " col"), name);
        // sqlite_master holds the plain table name, so an exact match shows that no character was
        // lost or added.
        const auto listed = db.Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {name});
        EXPECT_EQ(listed->RecordCount(), 1);
    }
    EXPECT_EQ(db.Query("SELECT name FROM sqlite_master WHERE name = 'victim'")->RecordCount(), 1);
    EXPECT_EQ(QuoteIdentifier("a\"b"), "\"a\"\"b\"");
}

// Query copies its whole result, so a recordset depends neither on later statements nor on the
// table's rows. Cells of NULL read as an empty string or zero; IsNull tells them apart from real
// values.
TEST(AdoRecordset, StaysValidAndReadsCellsByNameAndPosition)
{
    Connection db;
    db.OpenInMemory();
    db.Execute("CREATE TABLE t (Num INTEGER, Txt TEXT, Real REAL)");
    db.Execute("INSERT INTO t VALUES (1, 'one', 1.5)");
    db.Execute("INSERT INTO t VALUES (NULL, NULL, NULL)");
    db.Execute("INSERT INTO t VALUES (3, '三', -2.5)");

    const auto first = db.Query("SELECT * FROM t ORDER BY rowid");
    const auto second = db.Query("SELECT count(*) FROM t");
    db.Execute("DELETE FROM t");
    // The first result is untouched by the later query and by the deletion.
    ASSERT_EQ(first->RecordCount(), 3);
    EXPECT_EQ(second->GetInt(0), 3);

    EXPECT_EQ(first->GetString("txt"), "one") << "names ignore letter case";
    EXPECT_EQ(first->GetInt(0), 1);
    EXPECT_EQ(first->GetString("Real"), "1.5");
    first->MoveNext();
    EXPECT_TRUE(first->IsNull("Num"));
    EXPECT_EQ(first->GetString("Num"), "");
    EXPECT_EQ(first->GetInt("Txt"), 0);
    EXPECT_EQ(first->GetDouble("Real"), 0.0);
    first->MoveLast();
    EXPECT_EQ(first->GetString(1), "三");
    EXPECT_EQ(first->GetInt("Real"), -3) << "halves round away from zero";
    EXPECT_THROW(first->Field("Missing"), AdoError);
    // With three columns the valid positions are 0 to 2, so 3 and -1 lie just outside.
    EXPECT_THROW(first->Field(3), AdoError);
    EXPECT_THROW(first->Field(-1), AdoError);
    first->MoveNext();
    EXPECT_TRUE(first->IsEOF());
    // Moving on at the end is harmless and stays there, while reading a cell there throws.
    first->MoveNext();
    EXPECT_TRUE(first->IsEOF());
    EXPECT_THROW(first->Field("Num"), AdoError);

    first->MoveFirst();
    first->MoveNext();
    // GetRows collects from the current row on, here rows 2 and 3 of 3, and leaves the recordset
    // at its end.
    const auto rest = first->GetRows();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_TRUE(rest[0][0].isNull());
    EXPECT_EQ(rest[1][1].toString(), "三");
    EXPECT_TRUE(first->IsEOF());

    const auto none = db.Query("SELECT * FROM t");
    EXPECT_TRUE(none->IsEOF());
    EXPECT_EQ(none->RecordCount(), 0);
    // The column names are known even when no row was found.
    EXPECT_EQ(none->FieldCount(), 3);
}

TEST(AdoRecordset, ASparseRecordsetReadsTheRowsItDoesNotHoldAsNulls)
{
    using platform::ado::Recordset;
    // Two stored rows are placed at the zero-based positions 1 and 4 of six; the other four have
    // no storage and read as NULL.
    Recordset rows({"F1", "F2"}, {{Value("a"), Value()}, {Value(), Value(7)}}, {1, 4}, 6);
    EXPECT_EQ(rows.RecordCount(), 6);
    std::vector<std::string> seen;
    // Each entry is F1, a slash, F2 and a sign that is minus when F1 is NULL. Row 4 holds only the
    // 7 in F2 and so gives /7-.
    for (; !rows.IsEOF(); rows.MoveNext())
        seen.push_back(rows.GetString(0) + "/" + rows.GetString(1) + (rows.Field(0).isNull() ? "-" : "+"));
    EXPECT_EQ(seen, (std::vector<std::string>{"/-", "a/+", "/-", "/-", "/7-", "/-"}));
    // Jumps back and forth find the same rows.
    rows.MoveLast();
    EXPECT_TRUE(rows.Field(1).isNull());
    rows.MoveFirst();
    rows.MoveNext();
    EXPECT_EQ(rows.GetString("F1"), "a");
    EXPECT_THROW(rows.Field(2), AdoError);
    // From row 1 of six, five rows remain, the unstored ones among them.
    EXPECT_EQ(rows.GetRows().size(), 5u);

    EXPECT_EQ(Recordset({"F1"}, {}, {}, 3).GetRows(), (std::vector<std::vector<Value>>(3, {Value()})));
    // Row numbers that cannot be placed are refused.
    const struct {
        std::vector<std::size_t> rowNumbers;
        std::size_t count;
    } refused[] = {{{2, 1}, 5}, {{1, 1}, 5}, {{1, 5}, 5}, {{1}, 5}};
    // The four sets fail in turn for falling order, a repeated number, number 5 where 0 to 4 are
    // valid, and one number for two rows.
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::PrintToString(c.rowNumbers));
        EXPECT_THROW(Recordset({"F1"}, {{Value(1)}, {Value(2)}}, c.rowNumbers, c.count), AdoError);
    }
}

// Text converts by its leading number, after blanks and one sign; without one it gives 0. Whole
// numbers are rounded with halves away from zero (-2.5 gives -3), and values beyond the integer
// range stop at its limit.
TEST(AdoValue, ConvertsLikeTheCallersExpect)
{
    struct Case {
        Value value;
        const char* text;
        long long whole;
        double number;
    };
    const Case cases[] = {
        {Value(), "", 0, 0.0},
        {Value(42), "42", 42, 42.0},
        {Value(0.1), "0.1", 0, 0.1},
        {Value(12.0), "12", 12, 12.0},
        {Value(-2.5), "-2.5", -3, -2.5},
        {Value("12.6"), "12.6", 13, 12.6},
        {Value("  -7 floors"), "  -7 floors", -7, -7.0},
        {Value("+5"), "+5", 5, 5.0},
        {Value("abc"), "abc", 0, 0.0},
        {Value("--1"), "--1", 0, 0.0},
        {Value(""), "", 0, 0.0},
        {Value(1e300), "1e+300", INT64_MAX, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.toString(), c.text);
        EXPECT_EQ(c.value.toInt64(), c.whole);
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.number);
    }
    // Five thousand million does not fit into 32 bits; it is held at the limit instead of wrapping
    // round.
    EXPECT_EQ(Value(5000000000LL).toInt32(), INT32_MAX);
    EXPECT_EQ(Value(-5000000000LL).toInt32(), INT32_MIN);
}

TEST(AdoTransaction, RollbackDropsRowsAndTablesCommitKeepsThem)
{
    TempFolder folder;
    const fs::path path = makeDatabase(folder);
    {
        Connection db;
        db.OpenFile(path.string());
        EXPECT_FALSE(db.InTransaction());

        db.Begin();
        EXPECT_TRUE(db.InTransaction());
        db.Execute("INSERT INTO t VALUES (1, 'dropped')");
        db.Execute("CREATE TABLE made_then_dropped (x INTEGER)");
        // The refused second Begin leaves the first transaction open, as the Rollback after it
        // still succeeds.
        EXPECT_THROW(db.Begin(), AdoError); // no nesting
        db.Rollback();
        EXPECT_FALSE(db.InTransaction());
        EXPECT_EQ(db.Query("SELECT * FROM t")->RecordCount(), 0);
        // Creating a table is part of the transaction too, so the rollback removes it along with
        // the row.
        EXPECT_EQ(db.Query("SELECT name FROM sqlite_master WHERE name = 'made_then_dropped'")->RecordCount(), 0);

        db.Begin();
        db.Execute("INSERT INTO t VALUES (2, 'kept')");
        db.Execute("CREATE TABLE made_and_kept (x INTEGER)");
        db.Commit();
        // Commit has ended the transaction, so neither a second Commit nor a Rollback has anything
        // to act on.
        EXPECT_THROW(db.Commit(), AdoError);
        EXPECT_THROW(db.Rollback(), AdoError);
    }
    // What was committed is in the file for the next connection.
    Connection reopened;
    reopened.OpenFile(path.string());
    const auto rows = reopened.Query("SELECT b FROM t");
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->GetString("b"), "kept");
    EXPECT_EQ(reopened.Query("SELECT name FROM sqlite_master WHERE name = 'made_and_kept'")->RecordCount(), 1);
}

TEST(AdoTransaction, ClosingWithAnOpenTransactionKeepsNothingOfIt)
{
    TempFolder folder;
    const fs::path path = makeDatabase(folder);
    {
        Connection db;
        db.OpenFile(path.string());
        // The block ends without Commit or Rollback, so the connection is destroyed with its
        // transaction open. A fresh connection must then find neither the row nor an open
        // transaction.
        db.Begin();
        db.Execute("INSERT INTO t VALUES (3, 'never committed')");
    }
    Connection reopened;
    reopened.OpenFile(path.string());
    EXPECT_EQ(reopened.Query("SELECT * FROM t")->RecordCount(), 0);
    EXPECT_FALSE(reopened.InTransaction());
}
