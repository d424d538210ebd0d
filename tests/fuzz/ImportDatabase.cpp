/*
 * Builds the seed database once, works on a copy of it, and hashes the copy to show whether its
 * content has changed. The constructor builds the pristine file, copies it to the path the store
 * opens, and takes the first fingerprint as the baseline. Fingerprints go through a separate
 * read-only connection, so they see what is committed to the file and not what the store still
 * holds open. restore() copies the pristine file back, which works only while nothing writes to
 * that file.
 */
#include "ImportDatabase.h"

#include <filesystem>
#include <vector>

#include <sqlite3.h>

#include "FuzzSupport.h"
#include "tests/support/ShippedDatabase.h"

namespace fuzzsupport {

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Carries the running hash through the reference, so successive calls act as one long input and
// their order matters. Zero bytes leave it unchanged; the multiplication wraps modulo 2^64.
void fold(std::uint64_t& hash, const void* bytes, std::size_t length)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ p[i]) * kFnvPrime;
}

// Folds every column of every row of a statement's result, with the type and length of each
// value so that no two different contents fold alike by accident of concatenation.
void foldRows(sqlite3_stmt* statement, std::uint64_t& hash)
{
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // The type must be read before the blob call, which may convert the value. It keeps an
            // integer 12 apart from the text "12", whose bytes and length are the same after
            // conversion.
            const int type = sqlite3_column_type(statement, c);
            fold(hash, &type, sizeof type);
            const void* blob = sqlite3_column_blob(statement, c);
            const int length = sqlite3_column_bytes(statement, c);
            fold(hash, &length, sizeof length);
            // NULL and zero-length blobs both give a null pointer; the type folded above still
            // tells them apart.
            if (blob != nullptr)
                fold(hash, blob, static_cast<std::size_t>(length));
        }
    }
}

} // namespace

ImportDatabase::ImportDatabase()
{
    folderPath_ = scratch_.path().string();
    pristinePath_ = scratch_.file("built.db").string();
    testsupport::BuildShippedDatabase(pristinePath_);
    path_ = scratch_.file("DB/DBServer.db").string();
    std::filesystem::create_directories(scratch_.file("DB"));
    std::filesystem::copy_file(pristinePath_, path_);
    open();
    // Taken after open(), so anything the store writes while opening belongs to the baseline.
    built_ = fingerprint();
}

ImportDatabase::~ImportDatabase() { store_.AdoConn()->CloseDb(); }

void ImportDatabase::open()
{
    store_.InitDB();
    store_.SetDBPath(path_);
    require(store_.OpenDB("DBServer", DB_ACCESS) == 1, "the fuzz database would not open");
}

std::uint64_t ImportDatabase::fingerprint() const
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("the fuzz database cannot be read");
    std::uint64_t hash = kFnvOffset;
    std::vector<std::string> tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < 3; ++c) {
            const unsigned char* text = sqlite3_column_text(statement, c);
            const int length = sqlite3_column_bytes(statement, c);
            fold(hash, &length, sizeof length);
            if (text != nullptr)
                fold(hash, text, static_cast<std::size_t>(length));
        }
        // Indexes, views and triggers add only their schema row; tables are also read row by row
        // below.
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "table")
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    sqlite3_finalize(statement);
    for (const std::string& table : tables) {
        // The closing quote is added with the query text: a"b is held here as "a""b.
        std::string quoted = "\"";
        for (const char c : table)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        const std::string sql = "SELECT * FROM " + quoted + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            // A table without rowid: its own order is its key's.
            const std::string plain = "SELECT * FROM " + quoted + "\"";
            if (sqlite3_prepare_v2(db, plain.c_str(), -1, &statement, nullptr) != SQLITE_OK)
                fail("a table of the fuzz database cannot be read");
        }
        foldRows(statement, hash);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return hash;
}

void ImportDatabase::restore()
{
    // The store must let go of the file before it is overwritten, or it could go on using pages of
    // the old content.
    store_.AdoConn()->CloseDb();
    std::filesystem::copy_file(pristinePath_, path_, std::filesystem::copy_options::overwrite_existing);
    std::error_code ignored;
    // A leftover journal or write-ahead log could be applied to the fresh copy on the next open.
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove(path_ + "-journal", ignored);
    std::filesystem::remove(path_ + "-wal", ignored);
    std::filesystem::remove(path_ + "-shm", ignored);
    open();
}

} // namespace fuzzsupport
