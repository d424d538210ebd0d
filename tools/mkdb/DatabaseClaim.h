#pragma once
// Holds a database file that is about to be replaced. While the claim stands no other
// connection has the file open: one that had it open when the claim was made is refused, one
// that comes later waits or fails. A write-ahead log that a killed program left is folded into
// the old file first, so the log and its index end with it.
#include <filesystem>
#include <string>

struct sqlite3;

class DatabaseClaim {
public:
    // What a failed step of the claim means for the rebuild.
    enum class Failure {
        NoDatabase,    // the file is no database: nothing can have it open as one
        OpenElsewhere, // another connection holds it
        Refused,       // anything else (no rights, a disk error, damage): the claim cannot be made
    };
    static Failure Classify(int sqliteResultCode);

    // Throws SeedError when the file cannot be claimed: another connection has it open, or a
    // step fails for any reason but the file being no database (such a file is claimed
    // without a lock). A refusal leaves the file and everything beside it as they were.
    explicit DatabaseClaim(const std::filesystem::path& database);
    ~DatabaseClaim();
    DatabaseClaim(const DatabaseClaim&) = delete;
    DatabaseClaim& operator=(const DatabaseClaim&) = delete;

    // Removes the write-ahead log, its index and the rollback journal beside `database`:
    // SQLite would read any of them into a new file of that name at its next open.
    static void RemoveSideFiles(const std::filesystem::path& database);

private:
    // Closes the connection; throws the refusal that `rc` stands for, or returns when the file
    // is no database.
    void fail(const std::string& path, int rc);

    sqlite3* db_ = nullptr;
};
