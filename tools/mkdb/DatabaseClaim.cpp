#include "DatabaseClaim.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "tools/mkdb/SeedError.h"

namespace fs = std::filesystem;

namespace {

bool isLockedOut(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

SeedError openElsewhere(const std::string& path)
{
    return SeedError(path + " is open in another program (close the service tool first); it is left as it is");
}

} // namespace

DatabaseClaim::DatabaseClaim(const fs::path& database)
{
    const std::string path = database.string();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // Not openable as a database (no rights are checked here: the rename decides).
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 0);
    // The exclusive locking mode keeps every lock taken until the connection closes. Leaving
    // write-ahead-log mode needs the only connection to the file, checkpoints the log into the
    // file and deletes it; the exclusive transaction then takes the file's write lock, which
    // the locking mode holds past its end.
    const char* const steps[] = {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA journal_mode = DELETE", "BEGIN EXCLUSIVE",
                                 "COMMIT"};
    for (const char* step : steps) {
        const int rc = sqlite3_exec(db_, step, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            continue;
        sqlite3_close(db_);
        db_ = nullptr;
        if (isLockedOut(rc))
            throw openElsewhere(path);
        return; // not a database: nothing holds it as one
    }
    // A mode that did not change would leave the log in use by someone else.
    sqlite3_stmt* mode = nullptr;
    bool left = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK
        && sqlite3_step(mode) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        left = text && std::string(text) == "delete";
    }
    sqlite3_finalize(mode);
    if (!left) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw openElsewhere(path);
    }
}

DatabaseClaim::~DatabaseClaim() { sqlite3_close(db_); }

void DatabaseClaim::RemoveSideFiles(const fs::path& database)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = database.string() + suffix;
        std::error_code error;
        fs::remove(side, error);
        if (error)
            throw SeedError(side.string() + ": cannot be removed: " + error.message());
    }
}
