#pragma once
// Fault injection for the stores: every database connection opened while an instance lives
// refuses the inserts into tables whose names start with a prefix once a number of them has
// been allowed, as a full disk or a locked file would at some row.
#include <sqlite3.h>

#include <string>

namespace saveddb {

class FailingInserts {
public:
    FailingInserts(std::string tablePrefix, int allowed)
    {
        prefix() = std::move(tablePrefix);
        allowedCount() = allowed;
        seenCount() = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ~FailingInserts() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    FailingInserts(const FailingInserts&) = delete;
    FailingInserts& operator=(const FailingInserts&) = delete;

private:
    static std::string& prefix()
    {
        static std::string value;
        return value;
    }
    static int& allowedCount()
    {
        static int value = 0;
        return value;
    }
    static int& seenCount()
    {
        static int value = 0;
        return value;
    }
    static int authorize(void*, int action, const char* table, const char*, const char*, const char*)
    {
        if (action == SQLITE_INSERT && table && std::string(table).rfind(prefix(), 0) == 0
            && ++seenCount() > allowedCount())
            return SQLITE_DENY;
        return SQLITE_OK;
    }
    static int install(sqlite3* db, char**, const sqlite3_api_routines*)
    {
        sqlite3_set_authorizer(db, &authorize, nullptr);
        return SQLITE_OK;
    }
};

} // namespace saveddb
