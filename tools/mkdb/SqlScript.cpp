#include "SqlScript.h"

#include <sqlite3.h>

#include "tools/mkdb/SeedError.h"

std::vector<std::string> SplitSqlStatements(const std::string& script, const std::string& fileName)
{
    std::vector<std::string> statements;
    std::string pending;
    for (const char c : script) {
        pending.push_back(c);
        // A ';' ends a statement unless it stands in a quote, a comment or a trigger body;
        // sqlite3_complete knows these rules.
        if (c == ';' && sqlite3_complete(pending.c_str())) {
            statements.push_back(pending);
            pending.clear();
        }
    }
    // What is left may only be blanks and comments: a statement of them alone is empty.
    sqlite3* scratch = nullptr;
    if (sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(scratch);
        throw SeedError(fileName + ": cannot check the end of the script");
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(scratch, (pending + ";").c_str(), -1, &statement, nullptr);
    const bool empty = rc == SQLITE_OK && statement == nullptr;
    sqlite3_finalize(statement);
    sqlite3_close(scratch);
    if (!empty)
        throw SeedError(fileName + ": the last statement has no closing ';'");
    return statements;
}
