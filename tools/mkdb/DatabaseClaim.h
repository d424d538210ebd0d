#pragma once
// Holds a database file that is about to be replaced. While the claim stands no other
// connection has the file open: one that had it open when the claim was made is refused, one
// that comes later waits or fails. A write-ahead log that a killed program left is folded into
// the old file first, so the log and its index end with it.
#include <filesystem>

struct sqlite3;

class DatabaseClaim {
public:
    // Throws SeedError when another connection has the database open. A file that is no
    // database is claimed without a lock: nothing can have it open as a database.
    explicit DatabaseClaim(const std::filesystem::path& database);
    ~DatabaseClaim();
    DatabaseClaim(const DatabaseClaim&) = delete;
    DatabaseClaim& operator=(const DatabaseClaim&) = delete;

    // Removes the write-ahead log, its index and the rollback journal beside `database`:
    // SQLite would read any of them into a new file of that name at its next open.
    static void RemoveSideFiles(const std::filesystem::path& database);

private:
    sqlite3* db_ = nullptr;
};
