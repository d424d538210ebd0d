// The seed database tool: schema, seed files, first user, and the refusals that keep a bad
// seed file or an existing database from turning into a broken or lost database.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "tests/datastore/TestDatabase.h"
#include "datastore/CDBOper.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "tools/mkdb/DatabaseClaim.h"
#include "tools/mkdb/SeedError.h"
#include "tools/mkdb/SqlScript.h"
#include "records/UiTextCatalogue.h"

using platform::ado::AdoError;
using platform::ado::Connection;
using namespace testdb;

namespace {

// Ordering by cid gives the columns as the table declares them, so a comparison with a list also
// checks their order. The table name is a bound value and needs no quoting, and a table that does
// not exist gives an empty list.
std::vector<std::string> columnsOf(Connection& db, const std::string& table)
{
    std::vector<std::string> names;
    const auto rows = db.Query("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
    for (; !rows->IsEOF(); rows->MoveNext())
        names.push_back(rows->GetString(0));
    return names;
}

// The order of a directory listing is unspecified: sort the result before comparing more than one
// name. A folder that does not exist throws, so check for it first where it may be absent.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A program that added a row and was then killed with the database open: its write-ahead log
// and index stay beside the file, the row only in the log.
void addRowAndDieWithTheDatabaseOpen(const fs::path& dbPath, const std::string& tableName)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* db = new Connection; // never closed: the process ends with it open
        db->OpenFile(dbPath.string());
        db->Execute("INSERT INTO ZUNT_ParamAmendSave (TableName) VALUES (?)", {tableName});
        // _exit skips destructors and exit handlers. A normal end could close the connection, and
        // SQLite would then fold the log into the file and remove it; it would also run the test
        // program's own exit work a second time in the child.
        _exit(0);
    }
    int status = 0;
    // Waiting here makes sure that the child is gone, and its file locks with it, before the
    // caller touches the database.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exception in the child ends it by a signal or a nonzero status, so both are checked
    // before the row counts as written.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(dbPath.string() + "-wal")) << "the killed program leaves its log";
}

// A forced rebuild of the database makeDatabase laid out in the folder, from the same resources.
SeedOptions forcedRebuildOf(const TempFolder& folder, const fs::path& dbPath)
{
    // No administrator password is set, so the build generates one. The resources are read again
    // at the time of the build, which lets a test change a seed file between two builds.
    SeedOptions options;
    options.resourceFolder = folder.file("res").string();
    options.requireEveryTable = false; // a few fixture tables only
    options.databasePath = dbPath.string();
    options.replaceExisting = true;
    return options;
}

// Opening the database also recovers a log left beside it, so a committed row that is still only
// in the log is counted. Use it on a database that should exist and hold the schema, since the
// query needs the table.
long rowsNamed(const fs::path& dbPath, const std::string& tableName)
{
    Connection db;
    db.OpenFile(dbPath.string());
    return db.Query("SELECT * FROM ZUNT_ParamAmendSave WHERE TableName = ?", {tableName})->RecordCount();
}

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    // Keyed by name, two of these maps are equal only when no file was added, removed or changed,
    // so one comparison covers the database, its log and its index.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = bytesOf(entry.path());
    return files;
}

// How many descriptors of this process have the file open.
int descriptorsOn(const fs::path& file)
{
    // Each entry of /proc/self/fd is a link to the open file, so the path passed in must be
    // canonical to match. Once the file is removed or replaced, Linux marks the link text as
    // deleted and it no longer matches: count before that happens. A descriptor closed during the
    // walk gives an error code and is skipped.
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == file && !error)
            ++count;
    }
    return count;
}

// A running program: a child process that keeps the database open (its log and index live
// beside it) until it is told to write one more row and end.
class ProgramHoldingTheDatabase {
public:
    // Returns once the child has committed its first row, so the log and index exist from then on.
    // It has to be another process: contentsOf opens and closes the database files, and under
    // POSIX rules closing a descriptor drops the locks that the same process holds on that file.
    explicit ProgramHoldingTheDatabase(const fs::path& dbPath)
    {
        // The child reports over ready that its row is in, and waits on go for the byte that lets
        // it continue. In each pair, index 0 is the reading end and index 1 the writing end.
        int ready[2], go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        child_ = fork();
        if (child_ == 0) {
            // Each side closes the ends it does not use. If the child kept go[1], its own read
            // would not see the end of the pipe when the parent closes it without sending, and the
            // child would wait forever.
            close(ready[0]);
            close(go[1]);
            // Failure is the starting value, so an exception, a broken pipe or an insert that does
            // not add exactly one row all reach the parent as a nonzero exit status.
            int status = 1;
            try {
                Connection db;
                db.OpenFile(dbPath.string());
                db.Execute("INSERT INTO ZUNT_ParamAmendSave (TableName) VALUES ('before')");
                char byte = 1;
                // The read blocks until the parent sends its byte, and the connection stays open
                // all that time. The second insert then shows whether the database still accepts
                // writes from a connection opened before the rebuild was tried.
                if (write(ready[1], &byte, 1) == 1 && read(go[0], &byte, 1) == 1)
                    status = db.Execute("INSERT INTO ZUNT_ParamAmendSave (TableName) VALUES ('after')") == 1 ? 0 : 1;
            } catch (const AdoError&) {
            }
            // The connection went out of scope with the try block, so it is gone before the
            // process ends, unlike in addRowAndDieWithTheDatabaseOpen.
            _exit(status);
        }
        // The parent must drop its copy of the writing end: otherwise a child that fails before
        // reporting would leave the read below waiting, where it now sees the end of the pipe and
        // fails the expectation.
        close(ready[1]);
        close(go[0]);
        goPipe_ = go[1];
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the program opened the database";
        close(ready[0]);
    }
    // Ends and reaps the child when a test leaves early. A goPipe_ of -1 means that
    // WriteOnceMoreAndEnd has already done so.
    ~ProgramHoldingTheDatabase()
    {
        if (goPipe_ >= 0)
            WriteOnceMoreAndEnd();
    }
    // True when the program's write went through.
    bool WriteOnceMoreAndEnd()
    {
        const char byte = 1;
        const bool sent = write(goPipe_, &byte, 1) == 1;
        close(goPipe_);
        // Marks the child as told to end, so that the destructor does not write to a closed
        // descriptor or wait for the same child twice.
        goPipe_ = -1;
        int status = 0;
        // waitpid stands first in the chain so that the child is reaped even when the byte could
        // not be sent.
        return waitpid(child_, &status, 0) == child_ && sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t child_ = -1;
    int goPipe_ = -1;
};

// Opens one database file as SQLite opens a file whose rights refuse this user: for reading
// only, or not at all. Installed as the default file system for as long as it lives.
class RefusedRights {
public:
    enum class Rights { ReadOnly, None };
    RefusedRights(const fs::path& file, Rights rights)
    {
        // The new file system is a copy of the default one with its own name and open function;
        // every other operation goes straight to the platform's code. The state that open needs is
        // static because SQLite calls it as a plain function, so only one object of this class may
        // live at a time.
        base_ = sqlite3_vfs_find(nullptr);
        // SQLite passes a full path to the open function, so the path kept for the comparison is
        // made absolute and free of links too.
        path_ = fs::canonical(file).string();
        rights_ = rights;
        vfs_ = *base_;
        vfs_.zName = "refused-rights";
        // The copied value links the default file system to its successor in SQLite's list;
        // registration gives this entry its own link.
        vfs_.pNext = nullptr;
        vfs_.xOpen = &RefusedRights::open;
        // The second argument makes it the default, so connections opened in this process from now
        // on go through it without naming it. A child process forked earlier keeps the normal one.
        // This also works for a test run as root, whom file permission bits would not stop.
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~RefusedRights() { sqlite3_vfs_unregister(&vfs_); }
    RefusedRights(const RefusedRights&) = delete;
    RefusedRights& operator=(const RefusedRights&) = delete;

private:
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        // Temporary files may come without a name, hence the null check. Logs, journals and
        // databases under other paths pass through unchanged, so a rebuild can still write its new
        // file.
        if (name != nullptr && (flags & SQLITE_OPEN_MAIN_DB) != 0 && path_ == name) {
            if (rights_ == Rights::None) {
                // SQLite closes a file whose pMethods is set even after a failed open; null tells
                // it that there is nothing to close.
                file->pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
            // Read-only excludes the read-write and create flags, so both are cleared before it is
            // set. The real open reports the resulting flags back, and SQLite then treats the
            // connection as one that cannot write.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        return base_->xOpen(base_, name, file, flags, outFlags);
    }

    static inline sqlite3_vfs* base_ = nullptr;
    static inline std::string path_;
    static inline Rights rights_ = Rights::ReadOnly;
    sqlite3_vfs vfs_{};
};

} // namespace

TEST(SeedDatabase, LoadsSeedFilesInFileOrderWithEscapesAndTypes)
{
    TempFolder folder;
    const fs::path dbPath =
        makeDatabase(folder, {"ZUNT_SoftLanguage.tsv", "ZUNT0612_RealTime.tsv", "ZUNT_DeviceInf.tsv"});

    // The mask 0777 keeps the permission bits and drops the file type that st_mode also carries.
    struct stat info {};
    ASSERT_EQ(stat(dbPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the database is readable by its owner only";
    EXPECT_EQ(filesIn(dbPath.parent_path()), std::vector<std::string>{"DBServer.db"}) << "no temporary file left";

    Connection db;
    db.OpenFile(dbPath.string());
    // Rows are inserted one after another, so rowid order is the order of the lines in the seed
    // file.
    const auto texts = db.Query("SELECT CountNum, \"Define\", English, Chinese FROM ZUNT_SoftLanguage ORDER BY rowid");
    ASSERT_EQ(texts->RecordCount(), 4);
    // Steps past the first row: the escapes are checked on the second, and NULL against empty text
    // on the third.
    texts->MoveNext();
    EXPECT_EQ(texts->GetString("Define"), "Tab\there");
    EXPECT_EQ(texts->GetString("English"), "Line\nbreak");
    EXPECT_EQ(texts->GetString("Chinese"), "反斜杠\\");
    texts->MoveNext();
    EXPECT_TRUE(texts->IsNull("Define")) << "\\N is NULL";
    EXPECT_FALSE(texts->IsNull("English")) << "an empty field is the empty text";
    EXPECT_EQ(texts->GetString("English"), "");

    // typeof gives the storage class of the stored value, which tells a real number from text that
    // merely looks like one.
    const auto items =
        db.Query("SELECT typeof(AddHi), typeof(MaxV), MaxV, typeof(MinV) FROM ZUNT0612_RealTime ORDER BY rowid");
    ASSERT_EQ(items->RecordCount(), 2);
    EXPECT_EQ(items->GetString(0), "integer");
    EXPECT_EQ(items->GetString(1), "real");
    EXPECT_EQ(items->GetDouble("MaxV"), 2.5);
    items->MoveNext();
    EXPECT_EQ(items->GetString(3), "null") << "an empty number in a column that allows NULL";

    const auto users = db.Query("SELECT UserName, UserPwd, UserLimit FROM ZUNT_UserInf");
    ASSERT_EQ(users->RecordCount(), 1);
    EXPECT_EQ(users->GetString(0), "admin");
    // rfind with position 0 matches only at the start, so this is a prefix test. The check after
    // it makes sure that the plain password does not appear anywhere in the stored text.
    EXPECT_EQ(users->GetString(1).rfind("$pbkdf2-sha256$", 0), 0u) << "the password is stored hashed";
    EXPECT_EQ(users->GetString(1).find("Start123"), std::string::npos);
    EXPECT_EQ(users->GetInt(2), UL_SUPER);
}

TEST(SeedDatabase, RefusesBadSeedFilesNamingFileAndLine)
{
    const std::string header = "FunCode\tAddHi\tAddLo\tName\tAreaInf\tMinUnit\tUnitName\tKind\tMinV\tMaxV\n";
    const std::string good = "D0-00\t16\t0\tSpeed\t\t2\tm/s\t0\t0\t2.5\n";
    struct Case {
        const char* what;
        std::string file;
        std::string content;
        std::string expected; // part of the message
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"unknown column", "ZUNT0612_RealTime.tsv", "FunCode\tAddHigh\n", "ZUNT0612_RealTime.tsv:1: table ZUNT0612_RealTime has no column AddHigh"},
        {"column named in another case", "ZUNT0612_RealTime.tsv", "Funcode\n", ":1: table ZUNT0612_RealTime has no column Funcode"},
        {"too few fields", "ZUNT0612_RealTime.tsv", header + good + "D0-01\t16\n", ":3: the row has 2 fields, the header names 10"},
        {"trailing tab", "ZUNT0612_RealTime.tsv", header + good + good.substr(0, good.size() - 1) + "\t\n", ":3: the row has 11 fields"},
        {"trailing tab in header", "ZUNT_DeviceInf.tsv", "Device\tVersion\t\n", ":1: an empty column name"},
        {"column twice", "ZUNT_DeviceInf.tsv", "Device\tDevice\n", ":1: column Device is named twice"},
        {"unknown table", "ZUNT0999_Param.tsv", "CountNum\n1\n", "ZUNT0999_Param.tsv: the schema has no table ZUNT0999_Param"},
        {"empty number where a value is required", "ZUNT_SoftLanguage.tsv", "CountNum\tEnglish\n\tx\n", ":2: column CountNum must hold a value"},
        {"NULL where a value is required", "ZUNT0612_RealTime.tsv", header + "\\N\t16\t0\tSpeed\t\t2\tm/s\t0\t0\t2.5\n", ":2: column FunCode must hold a value"},
        {"required column missing from header", "ZUNT0612_RealTime.tsv", "FunCode\tAddHi\nD0-00\t1\n", ":1: column Name must hold a value"},
        {"text in a whole-number column", "ZUNT0612_RealTime.tsv", header + "D0-00\tx16\t0\tSpeed\t\t2\tm/s\t0\t0\t2.5\n", ":2: column AddHi takes a whole number"},
        {"fraction in a whole-number column", "ZUNT0612_RealTime.tsv", header + "D0-00\t1.5\t0\tSpeed\t\t2\tm/s\t0\t0\t2.5\n", ":2: column AddHi takes a whole number"},
        {"text in a number column", "ZUNT0612_RealTime.tsv", header + "D0-00\t16\t0\tSpeed\t\t2\tm/s\t0\t0\t2,5\n", ":2: column MaxV takes a number"},
        {"unknown escape", "ZUNT_DeviceInf.tsv", "Device\nZUNT\\r0612\n", ":2: unknown escape \\r"},
        {"lone backslash", "ZUNT_DeviceInf.tsv", "Device\nZUNT0612\\\n", ":2: a field ends with a lone backslash"},
        {"CRLF line ends", "ZUNT_DeviceInf.tsv", "Device\r\nZUNT0612\r\n", ":1: carriage return found"},
        {"byte-order mark", "ZUNT_DeviceInf.tsv", "\xEF\xBB\xBF" "Device\n", ":1: the file starts with a byte-order mark"},
        {"not UTF-8", "ZUNT_DeviceInf.tsv", "Device\nZUNT\xC0\xAF\n", ":2: the text is not valid UTF-8"},
        {"empty file", "ZUNT_DeviceInf.tsv", "", ":1: the file is empty"},
        {"users from a file", "ZUNT_UserInf.tsv", "UserName\tUserPwd\tUserLimit\nroot\tpw\t0\n", "users are not seeded from files"},
        {"gap in the UI-text numbers", "ZUNT_SoftLanguage.tsv", "CountNum\tEnglish\n0\ta\n1\tb\n3\tc\n", "(line 4) has CountNum 3, expected 2"},
        {"UI texts not starting at 0", "ZUNT_SoftLanguage.tsv", "CountNum\tEnglish\n1\ta\n", "(line 2) has CountNum 1, expected 0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so neither a seed file nor a leftover of one case can
        // decide the outcome of the next.
        TempFolder folder;
        // The device list is sound at first. The case's file then either joins it or overwrites
        // it, so that the case's content is the only fault in the folder.
        const fs::path res = makeResources(folder, {"ZUNT_DeviceInf.tsv"});
        writeFile(res / "tables" / c.file, c.content);
        SeedOptions options;
        options.resourceFolder = res.string();
        options.requireEveryTable = false; // a few fixture tables only
        options.databasePath = folder.file("DB/DBServer.db").string();
        options.adminPassword = "pw";
        try {
            SeedDatabaseBuilder::Build(options);
            ADD_FAILURE() << "the build was not refused";
        } catch (const SeedError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
        EXPECT_TRUE(filesIn(folder.file("DB")).empty()) << "neither a database nor a temporary file is left";
    }
}

TEST(SeedDatabase, NeverReplacesADatabaseUnlessForced)
{
    TempFolder folder;
    const fs::path dbPath = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});
    {
        // The inner scope ends the connection before the build; otherwise the build could be
        // refused because the database is open, not because it exists.
        Connection db;
        db.OpenFile(dbPath.string());
        db.Execute("INSERT INTO ZUNT_ParamAmendSave (TableName) VALUES ('kept')");
    }
    SeedOptions options;
    options.resourceFolder = folder.file("res").string();
    options.requireEveryTable = false; // a few fixture tables only
    options.databasePath = dbPath.string();
    // replaceExisting is not set here, and that alone must be enough for the refusal: the
    // resources are the ones that built the database a moment ago.
    EXPECT_THROW(SeedDatabaseBuilder::Build(options), SeedError);
    {
        Connection db;
        db.OpenFile(dbPath.string());
        EXPECT_EQ(db.Query("SELECT * FROM ZUNT_ParamAmendSave")->RecordCount(), 1) << "the existing data is kept";
    }

    // A failing forced build leaves the old database byte for byte as it was, in its
    // write-ahead-log mode, with nothing beside it.
    writeFile(folder.file("res/tables/ZUNT_DeviceInf.tsv"), "Nonsense\n");
    options.replaceExisting = true;
    const auto before = contentsOf(dbPath.parent_path());
    // One file means that no log or index is left from the connections above, so the comparison
    // after the failed build starts from a database at rest.
    ASSERT_EQ(before.size(), 1u);
    EXPECT_THROW(SeedDatabaseBuilder::Build(options), SeedError);
    EXPECT_TRUE(contentsOf(dbPath.parent_path()) == before) << "the old file or the files beside it changed";
    {
        Connection db;
        db.OpenFile(dbPath.string());
        EXPECT_EQ(db.Query("SELECT * FROM ZUNT_ParamAmendSave")->RecordCount(), 1);
    }

    writeFile(folder.file("res/tables/ZUNT_DeviceInf.tsv"), "Device\nZUNT0408\n");
    const SeedResult result = SeedDatabaseBuilder::Build(options);
    // The options carry no password, so the build makes one up and says so in its result.
    EXPECT_TRUE(result.passwordGenerated);
    Connection db;
    db.OpenFile(dbPath.string());
    // The row added before the rebuild is gone and the device comes from the changed seed file:
    // the database was built anew, not updated in place.
    EXPECT_EQ(db.Query("SELECT * FROM ZUNT_ParamAmendSave")->RecordCount(), 0);
    EXPECT_EQ(db.Query("SELECT Device FROM ZUNT_DeviceInf")->GetString(0), "ZUNT0408");
}

TEST(SeedDatabase, ARebuildLeavesOnlyWhatItBuilt)
{
    TempFolder folder;
    const fs::path dbPath = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});
    SeedOptions options = forcedRebuildOf(folder, dbPath);

    // Forced over a database whose program was killed: the old log and index go with it.
    addRowAndDieWithTheDatabaseOpen(dbPath, "old");
    // Besides checking the row, this opens and closes the database as its last user, upon which
    // SQLite moves the log into the file. The next killed program therefore leaves a log with just
    // its own row.
    ASSERT_EQ(rowsNamed(dbPath, "old"), 1);
    addRowAndDieWithTheDatabaseOpen(dbPath, "in the log only");
    SeedDatabaseBuilder::Build(options);
    EXPECT_EQ(filesIn(dbPath.parent_path()), std::vector<std::string>{"DBServer.db"});
    EXPECT_EQ(rowsNamed(dbPath, "old"), 0);
    EXPECT_EQ(rowsNamed(dbPath, "in the log only"), 0);

    // A log and index left without their database do not reach a new one built in its place.
    addRowAndDieWithTheDatabaseOpen(dbPath, "orphaned");
    // Only the database file goes; its log and index stay. SQLite finds a log by the database's
    // name, so a new file under the same name could otherwise take in the old program's rows.
    fs::remove(dbPath);
    // The named file no longer exists, so the build has to succeed without being forced.
    options.replaceExisting = false;
    SeedDatabaseBuilder::Build(options);
    EXPECT_EQ(filesIn(dbPath.parent_path()), std::vector<std::string>{"DBServer.db"});
    EXPECT_EQ(rowsNamed(dbPath, "orphaned"), 0);
}

TEST(SeedDatabase, RefusesToReplaceADatabaseThatIsOpen)
{
    TempFolder folder;
    const fs::path dbPath = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});
    const SeedOptions options = forcedRebuildOf(folder, dbPath);

    Connection program; // as the program holds it for its whole session
    program.OpenFile(dbPath.string());
    program.Execute("INSERT INTO ZUNT_ParamAmendSave (TableName) VALUES ('kept')");
    try {
        SeedDatabaseBuilder::Build(options);
        ADD_FAILURE() << "a rebuild under an open database was not refused";
    } catch (const SeedError& error) {
        // Matching the text tells this refusal from one for another cause, such as a bad seed
        // file.
        EXPECT_NE(std::string(error.what()).find("is open in another program"), std::string::npos) << error.what();
    }
    EXPECT_EQ(program.Query("SELECT * FROM ZUNT_ParamAmendSave WHERE TableName = 'kept'")->RecordCount(), 1);
    // The refused attempt must not have cost the open connection its file or its locks, so it
    // writes once more after the refusal.
    program.Execute("INSERT INTO ZUNT_ParamAmendSave (TableName) VALUES ('still writable')");
    program.Close();
    EXPECT_EQ(rowsNamed(dbPath, "still writable"), 1);

    // Closed, it is replaced.
    SeedDatabaseBuilder::Build(options);
    // The same options that were refused before now succeed, so the open connection was the only
    // obstacle.
    EXPECT_EQ(rowsNamed(dbPath, "kept"), 0);
}

// A program that starts while a rebuild holds the old file waits for the rebuild's lock; by
// then the name belongs to the new file, or to none.
TEST(SeedDatabase, AProgramThatOpensDuringARebuildWorksOnTheNewFileOrOnNone)
{
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        TempFolder folder;
        // descriptorsOn compares link targets as text, so the path has to be canonical here.
        const fs::path dbPath = fs::canonical(makeDatabase(folder, {"ZUNT_DeviceInf.tsv"}));
        // The replacement is built in advance beside the old file and with another administrator
        // name. The name read later shows which of the two files the program worked on.
        SeedOptions rebuilt = forcedRebuildOf(folder, folder.file("new.db"));
        rebuilt.adminName = "chief";
        SeedDatabaseBuilder::Build(rebuilt);

        // The claim is taken before the program starts, so the program can open the old file but
        // cannot read it yet.
        std::optional<DatabaseClaim> claim(dbPath);
        // The claim itself has the file open, so the program's arrival shows as a count above this
        // one, not above zero.
        const int claimed = descriptorsOn(dbPath);
        // The thread writes these and the test reads them after join, so they need no lock.
        std::optional<std::string> userSeen, failure;
        bool wrote = false;
        // A thread, not a child process, because descriptorsOn sees the descriptors of this
        // process only. Exceptions are caught inside: one that left the thread would end the whole
        // test program.
        std::thread program([&] {
            try {
                Connection db;
                db.OpenFile(dbPath.string());
                userSeen = db.Query("SELECT UserName FROM ZUNT_UserInf")->GetString(0);
                wrote = db.Execute("INSERT INTO ZUNT_ParamAmendSave (TableName) VALUES ('program')") == 1;
            } catch (const AdoError& error) {
                failure = error.description();
            }
        });
        // Once the program has the file open its first read waits for the claim.
        for (int wait = 0; wait < 2000 && descriptorsOn(dbPath) == claimed; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The loop above gives up after 2000 waits of a millisecond, about two seconds, so a
        // program that does not open the file fails here and does not hang the test.
        EXPECT_GT(descriptorsOn(dbPath), claimed) << "the program did not open the file";
        if (replaced)
            fs::rename(folder.file("new.db"), dbPath);
        else
            fs::remove(dbPath);
        // The claim is released only after the name has changed hands. Released earlier, the
        // program could read the old file before the rename or removal.
        claim.reset();
        program.join();

        if (replaced) {
            // The text after << is evaluated only when the expectation fails, that is, when
            // failure holds a value.
            EXPECT_FALSE(failure) << *failure;
            EXPECT_EQ(userSeen, "chief") << "the program works on the new database";
            EXPECT_TRUE(wrote);
            EXPECT_EQ(rowsNamed(dbPath, "program"), 1);
        } else {
            EXPECT_FALSE(userSeen) << "the program read the removed file";
            // An assertion, not an expectation: the next line reads the value and must not run
            // without one.
            ASSERT_TRUE(failure);
            EXPECT_NE(failure->find(dbPath.string()), std::string::npos) << *failure;
            EXPECT_FALSE(fs::exists(dbPath)) << "no database is made in its place";
        }
    }
}

// The old file is replaced without a claim only when it is no database; any other failure to
// claim it refuses the rebuild and leaves every file, the running program's log and index
// among them, as it was.
TEST(SeedDatabase, AnOldFileThatCannotBeClaimedIsLeftAsItIs)
{
    struct Case {
        const char* what;
        RefusedRights::Rights rights;
        const char* reason;
    };
    const Case cases[] = {
        {"readable, not writable", RefusedRights::Rights::ReadOnly, "this user may not write it"},
        {"not readable", RefusedRights::Rights::None, "unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path dbPath = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});
        // The child is forked before RefusedRights is installed, so its connection uses the normal
        // file system and only the rebuild meets the refusal.
        ProgramHoldingTheDatabase program(dbPath);
        const auto before = contentsOf(dbPath.parent_path());
        // Without a log and index on disk the comparison below could not show that the rebuild
        // left them alone.
        ASSERT_TRUE(before.count("DBServer.db-wal") && before.count("DBServer.db-shm"));
        try {
            // The object is destroyed when the exception leaves the try block, so the checks that
            // follow open the database with the normal rights again.
            RefusedRights rights(dbPath, c.rights);
            SeedDatabaseBuilder::Build(forcedRebuildOf(folder, dbPath));
            ADD_FAILURE() << "the rebuild was not refused";
        } catch (const SeedError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("cannot be locked for the rebuild"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("it is left as it is"), std::string::npos) << message;
        }
        EXPECT_TRUE(contentsOf(dbPath.parent_path()) == before) << "a file changed or went";
        // A rebuild that replaced the file or removed its log would cut the program off; its
        // second row and the count of it below show that this did not happen.
        EXPECT_TRUE(program.WriteOnceMoreAndEnd()) << "the program's connection still writes";
        EXPECT_EQ(rowsNamed(dbPath, "before"), 1);
        EXPECT_EQ(rowsNamed(dbPath, "after"), 1);
    }

    // A damaged one is not: a program may still have it open. The refusal says what to do.
    {
        TempFolder folder;
        const fs::path damaged = makeDatabase(folder, {"ZUNT_DeviceInf.tsv"});
        std::string bytes = bytesOf(damaged);
        // The file must be longer than the range overwritten next, so that the replacement stays
        // within it and the size does not change.
        ASSERT_GT(bytes.size(), 4096U);
        // Bytes 0 to 99 are SQLite's file header and stay, so the file still counts as a database;
        // the 3996 bytes from 100 to 4095 are overwritten, and reading the schema fails. That
        // makes it a damaged database and not a file of another kind.
        bytes.replace(100, 4096 - 100, std::string(4096 - 100, '\xff')); // the schema's page, header kept
        writeFile(damaged, bytes);
        const auto before = contentsOf(damaged.parent_path());
        try {
            SeedDatabaseBuilder::Build(forcedRebuildOf(folder, damaged));
            ADD_FAILURE() << "a damaged database was replaced";
        } catch (const SeedError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("database disk image is malformed"), std::string::npos) << message;
            EXPECT_NE(message.find("remove it with its -wal and -shm by hand"), std::string::npos) << message;
        }
        EXPECT_TRUE(contentsOf(damaged.parent_path()) == before) << "a file changed or went";
    }

    // A file that is no database is replaced: nothing can hold it as one.
    TempFolder folder;
    makeResources(folder, {"ZUNT_DeviceInf.tsv"});
    const fs::path notes = folder.file("DB/DBServer.db");
    // The content lacks the SQLite header, which is what separates this case from the damaged
    // database above.
    writeFile(notes, std::string(4096, 'x'));
    EXPECT_NO_THROW(SeedDatabaseBuilder::Build(forcedRebuildOf(folder, notes)));
    EXPECT_EQ(filesIn(notes.parent_path()), std::vector<std::string>{"DBServer.db"});
    // A count of 0 also proves that the rebuild took place: the query would fail on a file without
    // the table.
    EXPECT_EQ(rowsNamed(notes, "anything"), 0);
}

TEST(SeedDatabase, TheClaimTakesOnlyANonDatabaseForAFileNoProgramHolds)
{
    using Failure = DatabaseClaim::Failure;
    // Extended codes stand beside the plain ones because they carry the plain code in their low
    // byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Only SQLITE_NOTADB lets
    // a rebuild go on without a claim, so a new code belongs under Refused unless it proves that
    // no program can hold the file.
    const std::pair<int, Failure> cases[] = {
        {SQLITE_NOTADB, Failure::NoDatabase},
        {SQLITE_BUSY, Failure::OpenElsewhere},
        {SQLITE_BUSY_SNAPSHOT, Failure::OpenElsewhere},
        {SQLITE_LOCKED, Failure::OpenElsewhere},
        {SQLITE_IOERR, Failure::Refused},
        {SQLITE_IOERR_LOCK, Failure::Refused},
        {SQLITE_IOERR_WRITE, Failure::Refused},
        {SQLITE_READONLY, Failure::Refused},
        {SQLITE_READONLY_DBMOVED, Failure::Refused},
        {SQLITE_CANTOPEN, Failure::Refused},
        {SQLITE_PERM, Failure::Refused},
        {SQLITE_CORRUPT, Failure::Refused},
        {SQLITE_FULL, Failure::Refused},
        {SQLITE_NOMEM, Failure::Refused},
    };
    for (const auto& [code, failure] : cases)
        EXPECT_EQ(DatabaseClaim::Classify(code), failure) << sqlite3_errstr(code);
}

TEST(SeedDatabase, FirstUserLogsInWithTheGivenOrRandomPassword)
{
    // Lives through the whole test, so the last check covers the logins as well as the refused
    // builds.
    platform::MessageBoxRecorder boxes;
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "given" : "random");
        TempFolder folder;
        SeedOptions options;
        options.resourceFolder = makeResources(folder, {}).string();
        options.requireEveryTable = false; // a few fixture tables only
        options.databasePath = folder.file("DBServer.db").string();
        options.adminName = "chief";
        // Left unset, the password is generated; set to an empty text, as further down, it is
        // refused.
        if (given)
            options.adminPassword = "Lift2026";
        const SeedResult result = SeedDatabaseBuilder::Build(options);
        EXPECT_EQ(result.passwordGenerated, !given);
        // The length and the alphabet are checked only for a generated password, as a given one is
        // free in both.
        if (!given) {
            EXPECT_EQ(result.adminPassword.size(), 16u);
            for (const char c : result.adminPassword)
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << result.adminPassword;
        }

        // The login goes through the program's own database class, so it shows that the hash the
        // tool stores is one the program accepts.
        CDBOper oper;
        oper.InitDB();
        oper.SetDBPath(options.databasePath);
        ASSERT_EQ(oper.OpenDB("DBServer", DB_ACCESS), 1);
        // -1 lets the check after the login show that CheckUser filled in the user's level.
        int limit = -1;
        EXPECT_EQ(oper.CheckUser("chief", result.adminPassword, limit), LOGIN_OK);
        EXPECT_EQ(limit, UL_SUPER);
        // One extra character is enough to be refused, so the password is compared in full and not
        // as a prefix.
        EXPECT_EQ(oper.CheckUser("chief", result.adminPassword + "x", limit), LOGIN_BAD_PASSWORD);
    }
    EXPECT_NE(SeedDatabaseBuilder::RandomPassword(), SeedDatabaseBuilder::RandomPassword());

    TempFolder folder;
    SeedOptions options;
    options.resourceFolder = makeResources(folder, {}).string();
    options.requireEveryTable = false; // a few fixture tables only
    options.databasePath = folder.file("DBServer.db").string();
    // Empty, with a space, with a line break, with a trailing dot, and with characters outside
    // ASCII: each must be refused while the password is still unset and so cannot be the cause.
    for (const char* badName : {"", "ad min", "admin\n", "chef.", "管理员"}) {
        options.adminName = badName;
        EXPECT_THROW(SeedDatabaseBuilder::Build(options), SeedError) << badName;
    }
    // A valid name again, so that the empty password is the only reason left for a refusal.
    options.adminName = "admin";
    options.adminPassword = "";
    EXPECT_THROW(SeedDatabaseBuilder::Build(options), SeedError);
    // One check covers all the refused builds above, as they share this path.
    EXPECT_FALSE(fs::exists(options.databasePath));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST(SeedDatabase, SchemaScriptSplitsIntoWholeStatements)
{
    // The script has semicolons in a line comment, a quoted name, a string and a block comment,
    // none of which ends a statement. Just two do, and the comment after the last one does not
    // count as a third.
    const auto statements = SplitSqlStatements("-- a note; with a semicolon\nCREATE TABLE \"a;b\" (x TEXT DEFAULT "
                                               "';');\n/* ; */ CREATE TABLE c (y);\n-- end\n",
                                               "s.sql");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_NE(statements[0].find("\"a;b\""), std::string::npos);
    EXPECT_NE(statements[1].find("CREATE TABLE c"), std::string::npos);
    // A last statement without its semicolon is refused, which catches a script that was cut
    // short.
    EXPECT_THROW(SplitSqlStatements("CREATE TABLE a (x);\nCREATE TABLE b (y)", "s.sql"), SeedError);
}

// The shipped schema and every seed file in res/ build a database whose tables carry the
// names and columns every reader of the database relies on, to the letter.
TEST(SeedDatabase, ShippedResourcesBuildTheDocumentedTables)
{
    TempFolder folder;
    SeedOptions options;
    // These are the real resources, and requireEveryTable keeps its default here, unlike in the
    // tests that work with a few fixture tables.
    options.resourceFolder = (sourceDir() / "res").string();
    options.databasePath = folder.file("DBServer.db").string();
    options.adminPassword = "Start123";
    SeedResult result;
    ASSERT_NO_THROW(result = SeedDatabaseBuilder::Build(options));

    using Columns = std::vector<std::string>;
    // Column lists shared by several models are written once; a change to one of them applies to
    // every table below that uses it.
    const Columns param = {"CountNum", "FunGroup", "FunCode", "AddrHi", "AddrLo",  "Name",
                           "AreaInf",  "Area",     "MinV",    "MaxV",   "MinUnit", "ValueV",
                           "UnitName", "Kind",     "Operate", "SerNum", "Explan"};
    const Columns language = {"CountNum",    "FunGroup", "FunCode",    "Name", "AreaInf",
                              "FunGroupDef", "NameDef",  "AreaInfDef", "Kind"};
    const Columns errInf = {"CountNum", "ErrInf", "ErrInfEng", "ErrInfDef"};
    const Columns realTime = {"FunCode", "AddHi",    "AddLo", "Name", "AreaInf",
                              "MinUnit", "UnitName", "Kind",  "MinV", "MaxV"};
    const Columns rtLanguage = {"FunCode", "Name", "AreaInf", "NameDef", "AreaInfDef", "Kind"};
    const Columns errDeal = {"ErrCount",    "ErrName",    "ErrCause",   "ErrDeal",     "ErrLevel",  "ErrNameEng",
                             "ErrCauseEng", "ErrDealEng", "ErrNameDef", "ErrCauseDef", "ErrDealDef"};
    // The map keeps its keys sorted, so the names collected from it can be compared directly with
    // the sorted names from the database. A table added to the schema needs an entry here, or the
    // test fails.
    const std::map<std::string, Columns> expected = {
        {"ZUNT_UserInf", {"UserName", "UserPwd", "UserLimit"}},
        {"ZUNT_DeviceInf", {"Device", "Version", "AmendTime"}},
        {"ZUNT_SoftLanguage", {"CountNum", "Define", "English", "Chinese"}},
        {"ZUNT_ParamAmendSave", {"DevKind", "Version", "SaveTime", "TableName", "Engine", "Explan"}},
        {"ZUNT_Wave",
         {"Device",    "SaveTime",     "TableName", "TimeUnit", "StartTime", "EndTime",      "Addr11",     "Addr12",
          "DateType1", "ChannelUnit1", "Addr21",    "Addr22",   "DateType2", "ChannelUnit2", "Addr31",     "Addr32",
          "DateType3", "ChannelUnit3", "Addr41",    "Addr42",   "DateType4", "ChannelUnit4", "ChannelNum", "Explan"}},
        {"ZUNT设备型号表", {"设备型号"}},
        {"ZUNT0408_Param", param},
        {"ZUNT0408_Language", language},
        {"ZUNT0408_ErrInf", errInf},
        {"ZUNT0408_RealTime", realTime},
        {"ZUNT0408_RTLanguage", rtLanguage},
        {"ZUNT0408_ErrDeal", errDeal},
        {"ZUNT0612_Param", param},
        {"ZUNT0612_Language", language},
        {"ZUNT0612_ErrInf", errInf},
        {"ZUNT0612_RealTime", realTime},
        {"ZUNT0612_RTLanguage", rtLanguage},
        {"ZUNT0612_ErrDeal", errDeal},
        {"ZUNT0612_40Floor",
         {"FunCode", "Name", "NameEng", "NameDef", "AreaInf", "AreaInfEng", "AreaInfDef", "Area", "MinUnit", "ValueV",
          "UnitName", "Kind", "Operate", "Explan"}},
        {"ZUNT0920_Param",
         {"CountNum", "FunGroup", "GroupId", "FunCode", "Id", "Area", "MinV", "MaxV", "AreaId", "MinUnit", "ValueV",
          "UnitName", "Operate", "Show", "Kind", "Explan"}},
        {"ZUNT0920_Language", {"Id", "Chn", "Eng", "Def"}},
        {"ZUNT0920_Sys", {"Name", "AreaId", "Kind"}},
        {"ZUNT0920_ErrDeal", errDeal},
        {"ZUNT0612_WaveInf", {"Name", "NameEng", "NameDef", "UnitName", "MaxV", "MinV", "MinUnit", "AddHi", "AddLo"}},
        {"ZUNT0920_WaveInf", {"Name", "NameEng", "NameDef", "UnitName", "MaxV", "MinV", "MinUnit", "AddHi"}},
    };

    Connection db;
    db.OpenFile(options.databasePath);
    const auto tables = db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    std::vector<std::string> present;
    for (; !tables->IsEOF(); tables->MoveNext())
        present.push_back(tables->GetString(0));
    std::vector<std::string> documented;
    for (const auto& [table, columns] : expected) {
        documented.push_back(table);
        EXPECT_EQ(columnsOf(db, table), columns) << table;
    }
    // Sorted again in C++ so that both lists follow the order of std::string, whatever collation
    // the query used.
    std::sort(present.begin(), present.end());
    // Comparing the whole lists fails for a table too many as well as for one missing; the loop
    // above alone would not notice an extra table.
    EXPECT_EQ(present, documented) << "the schema holds exactly the documented tables";
    for (const std::string& note : result.notes)
        std::printf("note: %s\n", note.c_str());
}

// The first `lines` lines of a file (its header line is the first), the rest cut away.
void cutToLines(const fs::path& file, int lines)
{
    // The file is read to the end of the kept part and closed before it is opened again for
    // writing, which empties it. The header counts as a line: 340 lines leave 339 rows. A file
    // with fewer lines is kept whole.
    std::ifstream in(file, std::ios::binary);
    std::string kept, line;
    for (int n = 0; n < lines && std::getline(in, line); ++n)
        kept += line + "\n";
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
}

// The device list without the row of one model.
void dropDeviceRow(const fs::path& file, const std::string& device)
{
    // The tab is part of the match, so a longer model name that begins with the same letters keeps
    // its row.
    std::ifstream in(file, std::ios::binary);
    std::string kept, line;
    while (std::getline(in, line))
        if (!line.starts_with(device + "\t"))
            kept += line + "\n";
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
}

// The file with the line of a number replaced by what `edit` makes of it (1 is the header).
void editLine(const fs::path& file, int number, const std::function<std::string(const std::string&)>& edit)
{
    // edit receives the line without its line break and must supply one itself. Returning an empty
    // string removes the line, and returning several lines inserts some. A number past the end
    // changes nothing.
    std::ifstream in(file, std::ios::binary);
    std::string kept, line;
    for (int n = 1; std::getline(in, line); ++n)
        kept += n == number ? edit(line) : line + "\n";
    in.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
}

// A resource folder that cannot serve a model or the program (a half-copied folder, a table
// cut to its header, a device list or UI-text table cut short) builds nothing: a rebuild
// leaves the working database byte for byte with nothing beside it, a new database is not
// made, and the message names each file at fault with what it lacks, and no other file.
TEST(SeedDatabase, AResourceFolderThatCannotServeEveryModelBuildsNothing)
{
    using Change = std::function<void(const fs::path& tables)>;
    // change works on a full copy of the shipped tables, and named lists what the refusal must
    // say. A text that begins with a colon carries a line number and follows the file's path
    // directly.
    struct Case {
        std::string what;
        Change change;                                          // to a copy of the shipped tables
        std::vector<std::pair<std::string, std::string>> named; // file, what the message says it lacks
    };
    // The list is taken from the folder, so a table added to the resources joins the cases without
    // a change here. Sorting gives the same order of cases on every machine.
    const std::vector<std::string> shipped = [] {
        std::vector<std::string> names = filesIn(sourceDir() / "res/tables");
        std::erase_if(names, [](const std::string& name) { return !name.ends_with(".tsv"); });
        std::sort(names.begin(), names.end());
        return names;
    }();
    // The returned function holds copies of the names, because it runs long after the arguments of
    // this call are gone. The same goes for cutting below.
    const auto removing = [](std::vector<std::string> names) {
        return [names](const fs::path& tables) {
            for (const std::string& name : names)
                fs::remove(tables / name);
        };
    };
    const auto cutting = [](std::string name, int lines) {
        return [name, lines](const fs::path& tables) { cutToLines(tables / name, lines); };
    };
    const std::string texts = "ZUNT_SoftLanguage.tsv", devices = "ZUNT_DeviceInf.tsv";
    // The expected counts are derived from the program's own constant. Cutting the file to
    // kUiTextsNamed lines leaves the header and one text fewer than the program names, the
    // smallest shortage there can be.
    const std::string textsNamed = std::to_string(kUiTextsNamed);
    std::vector<Case> cases = {
        {"a model's parameters missing", removing({"ZUNT0920_Param.tsv"}), {{"ZUNT0920_Param.tsv", "no such file"}}},
        {"two tables of a model missing",
         removing({"ZUNT0612_40Floor.tsv", "ZUNT0612_WaveInf.tsv"}),
         {{"ZUNT0612_40Floor.tsv", "no such file"}, {"ZUNT0612_WaveInf.tsv", "no such file"}}},
        {"the device list missing", removing({devices}), {{devices, "no such file"}}},
        {"the UI texts missing", removing({texts}), {{texts, "no such file"}}},
        {"the device list cut to its header", cutting(devices, 1), {{devices, "no rows"}}},
        {"the device list cut to its header, a model's parameters missing",
         [&](const fs::path& tables) {
             cutToLines(tables / devices, 1);
             fs::remove(tables / "ZUNT0920_Param.tsv");
         },
         {{devices, "no rows"}, {"ZUNT0920_Param.tsv", "no such file"}}},
        {"the device list without one model",
         [&](const fs::path& tables) { dropDeviceRow(tables / devices, "ZUNT0920"); },
         {{devices, "no row for ZUNT0920"}}},
        {"the UI texts cut to their header", cutting(texts, 1), {{texts, "no rows"}}},
        {"the UI texts cut to 340 lines",
         cutting(texts, 340),
         {{texts, "339 texts, where the program names " + textsNamed}}},
        {"the UI texts cut to 200 lines",
         cutting(texts, 200),
         {{texts, "199 texts, where the program names " + textsNamed}}},
        {"the UI texts one short",
         cutting(texts, kUiTextsNamed),
         {{texts, std::to_string(kUiTextsNamed - 1) + " texts, where the program names " + textsNamed}}},
        // The faults of a file's form, every file's in one run; the loader names file and line.
        {"two files with CRLF line ends and a byte-order mark",
         [&](const fs::path& tables) {
             editLine(tables / "ZUNT0408_Param.tsv", 3, [](const std::string& line) { return line + "\r\n"; });
             editLine(tables / devices, 1, [](const std::string& line) { return "\xEF\xBB\xBF" + line + "\n"; });
         },
         {{"ZUNT0408_Param.tsv", ":3: carriage return found"},
          {devices, ":1: the file starts with a byte-order mark"}}},
        {"a blank line and a row with a field too many",
         [&](const fs::path& tables) {
             editLine(tables / "ZUNT0612_Param.tsv", 4, [](const std::string& line) { return "\n" + line + "\n"; });
             editLine(tables / "ZUNT0920_Param.tsv", 2, [](const std::string& line) { return line + "\tx\n"; });
         },
         {{"ZUNT0612_Param.tsv", ":4: a blank line, where a row of"}, {"ZUNT0920_Param.tsv", ":2: the row has"}}},
        {"a gap in the UI-text numbers",
         [&](const fs::path& tables) { editLine(tables / texts, 202, [](const std::string&) { return ""; }); },
         {{texts, "no text numbered 200 (the numbers run from 0 without gaps)"}}},
        // The gaps are told without a walk through every number up to the one out of range.
        {"a text numbered far beyond the others",
         [&](const fs::path& tables) {
             editLine(tables / texts, 202,
                      [](const std::string& line) { return "99999999999" + line.substr(line.find('\t')) + "\n"; });
         },
         {{texts, "no texts numbered 200, 391, 392, 393"}}},
        {"a row written twice",
         [&](const fs::path& tables) {
             editLine(tables / "ZUNT0612_Param.tsv", 3,
                      [](const std::string& line) { return line + "\n" + line + "\n"; });
         },
         {{"ZUNT0612_Param.tsv", ":4: the same row as line 3 (every cell the same)"}}},
        {"a model listed twice, and a model without tables",
         [&](const fs::path& tables) {
             editLine(tables / devices, 3, [](const std::string& line) {
                 return line + "\n" + line.substr(0, line.find('\t'))
                        + "\tV9.99\t2026-01-01 00:00:00\nZUNT7777\tV1.00\t2026-01-01 00:00:00\n";
             });
         },
         {{devices, "line 4: ZUNT0612 is listed a second time (first on line 3)"},
          {devices, "line 5: ZUNT7777 has no tables in the schema"}}},
    };
    std::vector<std::pair<std::string, std::string>> everyTableMissing;
    for (const std::string& name : shipped) {
        everyTableMissing.emplace_back(name, "no such file");
        // The two files left out here have their own header-only cases in the list above.
        if (name != texts && name != devices)
            cases.push_back({name + " cut to its header", cutting(name, 1), {{name, "no rows"}}});
    }
    cases.push_back({"every table missing", removing(shipped), everyTableMissing});

    TempFolder folder;
    const fs::path res = makeResources(folder, {});
    for (const std::string& name : shipped)
        fs::copy_file(sourceDir() / "res/tables" / name, res / "tables" / name);
    SeedOptions options;
    options.resourceFolder = res.string();
    options.databasePath = folder.file("DB/DBServer.db").string();
    options.adminPassword = "Start123";
    // The untouched copy has to build first; only then can the later refusals be put down to the
    // change that each case makes.
    ASSERT_NO_THROW(SeedDatabaseBuilder::Build(options)) << "the whole folder builds";
    options.replaceExisting = true;
    const auto before = contentsOf(folder.file("DB"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases delete, cut and edit files, so the folder is made afresh for each one and no fault
        // carries over.
        fs::remove_all(res / "tables");
        fs::create_directory(res / "tables");
        for (const std::string& name : shipped)
            fs::copy_file(sourceDir() / "res/tables" / name, res / "tables" / name);
        c.change(res / "tables");

        for (const bool rebuild : {true, false}) {
            SCOPED_TRACE(rebuild ? "--force over a working database" : "a new database");
            // replaceExisting stays set for both runs. In the second the path has no file yet, so
            // the refusal has to come from the resources there too.
            options.databasePath = folder.file(rebuild ? "DB/DBServer.db" : "New/DBServer.db").string();
            try {
                SeedDatabaseBuilder::Build(options);
                ADD_FAILURE() << "the build was not refused";
            } catch (const SeedError& error) {
                const std::string message = error.what();
                // A lack follows the file and ": "; a fault of the file's form carries its line.
                for (const auto& [name, lack] : c.named)
                    EXPECT_NE(
                        message.find((res / "tables" / name).string() + (lack.starts_with(':') ? "" : ": ") + lack),
                        std::string::npos)
                        << message;
                for (const std::string& name : shipped) {
                    // A file that the case did not touch must not appear in the message, or a
                    // maintainer would look for a fault where there is none.
                    const bool named = std::any_of(c.named.begin(), c.named.end(),
                                                   [&](const auto& entry) { return entry.first == name; });
                    if (!named) {
                        EXPECT_EQ(message.find(name), std::string::npos) << message;
                    }
                }
                EXPECT_NE(message.find("nothing was built or replaced"), std::string::npos) << message;
            }
        }
        EXPECT_TRUE(contentsOf(folder.file("DB")) == before) << "the old file or the files beside it changed";
        EXPECT_FALSE(fs::exists(folder.file("New/DBServer.db")));
        // The build may or may not have made the folder. The existence test comes first because
        // listing a missing folder throws.
        EXPECT_TRUE(!fs::exists(folder.file("New")) || filesIn(folder.file("New")).empty());
    }
}
