#pragma once
// A connection to one SQLite database. Every call runs exactly one statement whose values are
// bound as parameters ('?' placeholders, in order); a text holding a second statement is
// refused. Failures are thrown as AdoError.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ado/Recordset.h"
#include "platform/ado/Value.h"

struct sqlite3;

namespace platform::ado {

class Connection {
public:
    // What the connection was opened on. Workbooks opened as databases join this list.
    enum class Kind { Closed, DatabaseFile, InMemory };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file for reading and writing. A missing file is not created,
    // and a file that is not a database (or is empty) fails here, not at the first query. The
    // file is kept in write-ahead-log mode (its -wal and -shm files lie beside it while it is
    // open) with every commit synced to the disk. A file that another name took the place of
    // while it was being opened (a rebuild of the database) is left for the file that now has
    // the name.
    void OpenFile(const std::string& path);
    // Opens a database file, making a new one when it is missing or empty (for the tool that
    // builds databases; the program itself only opens existing ones).
    void OpenOrCreateFile(const std::string& path);
    // Opens a fresh private database in memory.
    void OpenInMemory();
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    Kind kind() const { return kind_; }

    // Runs a query and returns all its rows.
    std::shared_ptr<Recordset> Query(std::string_view sql, const Params& params = {});
    // Runs a command; returns the number of rows it inserted, changed or deleted.
    std::int64_t Execute(std::string_view sql, const Params& params = {});

    // One transaction at a time: Begin starts it (refused while one is open), Commit makes
    // its changes permanent, Rollback drops them. Commit and Rollback without an open
    // transaction are refused.
    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const;

private:
    void openWithFlags(const std::string& path, int flags, Kind kind);
    void keepWriteAheadLog();
    // The file this connection reads no longer has its name (renamed over or removed).
    bool fileHasMoved() const;

    static constexpr int kOpenAttempts = 3;

    sqlite3* db_ = nullptr;
    Kind kind_ = Kind::Closed;
};

// A name written as a delimited identifier: in double quotes, embedded double quotes doubled.
std::string QuoteIdentifier(std::string_view name);

} // namespace platform::ado
