#include "Connection.h"

#include <sqlite3.h>

#include "platform/ado/AdoError.h"

namespace platform::ado {

namespace {

[[noreturn]] void throwFrom(sqlite3* db, int code)
{
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw AdoError(code, message ? message : "", sqlite3_errstr(code));
}

// Finalises a prepared statement on every path.
struct StatementGuard {
    sqlite3_stmt* statement = nullptr;
    ~StatementGuard() { sqlite3_finalize(statement); }
};

bool onlySeparatorsRemain(const char* from, const char* end)
{
    for (const char* p = from; p < end; ++p) {
        const char c = *p;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f' && c != ';')
            return false;
    }
    return true;
}

sqlite3_stmt* prepareOne(sqlite3* db, std::string_view sql)
{
    if (!db)
        throw AdoError(SQLITE_MISUSE, "the connection is not open", sqlite3_errstr(SQLITE_MISUSE));
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, &tail);
    if (rc != SQLITE_OK)
        throwFrom(db, rc);
    StatementGuard guard{statement};
    if (!statement)
        throw AdoError(SQLITE_MISUSE, "the statement text is empty", sqlite3_errstr(SQLITE_MISUSE));
    if (!onlySeparatorsRemain(tail, sql.data() + sql.size()))
        throw AdoError(SQLITE_MISUSE, "only one statement may run per call", sqlite3_errstr(SQLITE_MISUSE));
    guard.statement = nullptr;
    return statement;
}

void bindAll(sqlite3* db, sqlite3_stmt* statement, const Params& params)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(params.size()))
        throw AdoError(SQLITE_RANGE,
                       "the statement takes " + std::to_string(expected) + " values, " + std::to_string(params.size())
                           + " were given",
                       sqlite3_errstr(SQLITE_RANGE));
    for (int i = 0; i < expected; ++i) {
        const Value& value = params[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        switch (value.type()) {
        case Value::Type::Null:
            rc = sqlite3_bind_null(statement, i + 1);
            break;
        case Value::Type::Integer:
            rc = sqlite3_bind_int64(statement, i + 1, value.toInt64());
            break;
        case Value::Type::Real:
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        case Value::Type::Text: {
            const std::string text = value.toString();
            rc = sqlite3_bind_text64(statement, i + 1, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            throwFrom(db, rc);
    }
}

Value cellAt(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    default: {
        // Text, and blobs read as their bytes.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return Value(std::string(bytes ? bytes : "", bytes ? static_cast<std::size_t>(size) : 0));
    }
    }
}

} // namespace

Connection::~Connection() { Close(); }

void Connection::openWithFlags(const std::string& path, int flags, Kind kind)
{
    Close();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        AdoError error(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), sqlite3_errstr(rc));
        sqlite3_close(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    db_ = db;
    kind_ = kind;
}

void Connection::OpenFile(const std::string& path)
{
    // An empty name would open a private temporary database instead of a file.
    if (path.empty())
        throw AdoError(SQLITE_CANTOPEN, "no database file named", sqlite3_errstr(SQLITE_CANTOPEN));
    try {
        // A rebuild of the database holds the old file locked until the new one has taken its
        // name: a first read that waited for it has read the replaced file, so the name is
        // opened again.
        for (int attempt = 1;; ++attempt) {
            openWithFlags(path, SQLITE_OPEN_READWRITE, Kind::DatabaseFile);
            // SQLite reads the file only when it must; read its catalogue now, so that a file
            // that is not a database fails at open. An empty file would silently become a new
            // database.
            Query("SELECT count(*) FROM sqlite_master");
            const auto pages = Query("PRAGMA page_count");
            if (pages->IsEOF() || pages->Field(0).toInt64() <= 0)
                throw AdoError(SQLITE_NOTADB, "file is empty", sqlite3_errstr(SQLITE_NOTADB));
            keepWriteAheadLog();
            // From here the log's shared lock keeps a rebuild from claiming the file.
            if (!fileHasMoved())
                break;
            if (attempt == kOpenAttempts)
                throw AdoError(SQLITE_CANTOPEN, "the database file was replaced while it was being opened",
                               sqlite3_errstr(SQLITE_CANTOPEN));
        }
    } catch (const AdoError& error) {
        Close();
        // Name the file, as the reader of the message needs to know which one.
        throw AdoError(error.code(), error.description() + ": " + path, error.systemText());
    }
}

bool Connection::fileHasMoved() const
{
    int moved = 0;
    return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void Connection::keepWriteAheadLog()
{
    // In a write-ahead log a commit syncs the disk once, where the rollback journal syncs it
    // four times, and a busy disk can hold up every sync; with FULL each commit is still on
    // the disk when it returns. The mode stays with the file. A file another program holds
    // open keeps the mode it has: its commits are as safe, only slower.
    try {
        Query("PRAGMA journal_mode = WAL");
    } catch (const AdoError&) {
    }
    Execute("PRAGMA synchronous = FULL");
}

void Connection::OpenOrCreateFile(const std::string& path)
{
    if (path.empty())
        throw AdoError(SQLITE_CANTOPEN, "no database file named", sqlite3_errstr(SQLITE_CANTOPEN));
    try {
        openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Kind::DatabaseFile);
        Query("SELECT count(*) FROM sqlite_master");
    } catch (const AdoError& error) {
        Close();
        throw AdoError(error.code(), error.description() + ": " + path, error.systemText());
    }
}

void Connection::OpenInMemory()
{
    openWithFlags(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Kind::InMemory);
}

void Connection::Close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    kind_ = Kind::Closed;
}

std::shared_ptr<Recordset> Connection::Query(std::string_view sql, const Params& params)
{
    StatementGuard guard{prepareOne(db_, sql)};
    bindAll(db_, guard.statement, params);
    const int columns = sqlite3_column_count(guard.statement);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(guard.statement, c);
        names.emplace_back(name ? name : "");
    }
    std::vector<std::vector<Value>> rows;
    for (;;) {
        const int rc = sqlite3_step(guard.statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throwFrom(db_, rc);
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(cellAt(guard.statement, c));
        rows.push_back(std::move(row));
    }
    return std::make_shared<Recordset>(std::move(names), std::move(rows));
}

std::int64_t Connection::Execute(std::string_view sql, const Params& params)
{
    StatementGuard guard{prepareOne(db_, sql)};
    bindAll(db_, guard.statement, params);
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
    for (;;) {
        const int rc = sqlite3_step(guard.statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) // a command that returns rows: they are dropped
            throwFrom(db_, rc);
    }
    return sqlite3_total_changes64(db_) - changesBefore;
}

void Connection::Begin()
{
    if (InTransaction())
        throw AdoError(SQLITE_MISUSE, "a transaction is already open", sqlite3_errstr(SQLITE_MISUSE));
    Execute("BEGIN IMMEDIATE");
}

void Connection::Commit()
{
    if (!InTransaction())
        throw AdoError(SQLITE_MISUSE, "no transaction is open", sqlite3_errstr(SQLITE_MISUSE));
    Execute("COMMIT");
}

void Connection::Rollback()
{
    if (!InTransaction())
        throw AdoError(SQLITE_MISUSE, "no transaction is open", sqlite3_errstr(SQLITE_MISUSE));
    Execute("ROLLBACK");
}

bool Connection::InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

std::string QuoteIdentifier(std::string_view name)
{
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted.push_back('"');
    for (const char c : name) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    quoted.push_back('"');
    return quoted;
}

} // namespace platform::ado
