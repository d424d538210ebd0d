#include "DatabaseClaim.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "tools/mkdb/SeedError.h"

namespace fs = std::filesystem;

DatabaseClaim::Failure DatabaseClaim::Classify(int sqliteResultCode)
{
    switch (sqliteResultCode & 0xff) {
    case SQLITE_NOTADB:
        return Failure::NoDatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::OpenElsewhere;
    default:
        return Failure::Refused;
    }
}

DatabaseClaim::DatabaseClaim(const fs::path& database)
{
    const std::string path = database.string();
    const int opened = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        fail(path, opened);
        return;
    }
    sqlite3_extended_result_codes(db_, 1);
    // SQLite opens a file it may not write for reading only; such a connection cannot take
    // the write lock, so it could not keep another program out.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        fail(path, SQLITE_READONLY);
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
        if (rc != SQLITE_OK) {
            fail(path, rc);
            return;
        }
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
    if (!left)
        fail(path, SQLITE_BUSY);
}

DatabaseClaim::~DatabaseClaim() { sqlite3_close(db_); }

void DatabaseClaim::fail(const std::string& path, int rc)
{
    const std::string reason = rc == SQLITE_READONLY ? std::string("this user may not write it")
                               : db_ != nullptr      ? std::string(sqlite3_errmsg(db_))
                                                     : std::string(sqlite3_errstr(rc));
    sqlite3_close(db_);
    db_ = nullptr;
    switch (Classify(rc)) {
    case Failure::NoDatabase:
        return;
    case Failure::OpenElsewhere:
        throw SeedError(path + " is open in another program (close the service tool first); it is left as it is");
    case Failure::Refused:
        break;
    }
    // A damaged file may still be open in a program, so it is not replaced on a guess; the user
    // can remove it once he knows that none has it.
    const std::string remedy = (rc & 0xff) == SQLITE_CORRUPT ? "; with the service tool closed, remove it with its "
                                                               "-wal and -shm by hand and build a new one"
                                                             : "";
    throw SeedError(path + " cannot be locked for the rebuild (" + reason + "); it is left as it is" + remedy);
}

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
