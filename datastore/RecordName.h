#pragma once
// Rules for the names of saved records, which become part of their table names.
#include <string>
#include <vector>

// A snapshot name: non-empty, only the ASCII letters A-Z, a-z and the digits 0-9.
bool IsSnapshotRecordName(const std::string& name);
// A name that can be part of a table name that every part of the program reads back the
// same: non-empty, valid UTF-8, no control characters.
bool IsUsableRecordName(const std::string& name);
// Equal as the database compares table names: ASCII letters without regard to case, every
// other byte exactly.
bool SameTableName(const std::string& a, const std::string& b);
// True when names holds a table name equal to tableName in that sense.
bool TableNameTaken(const std::vector<std::string>& names, const std::string& tableName);
