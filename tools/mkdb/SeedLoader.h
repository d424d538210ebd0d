#pragma once
// Loads seed files into the tables of a database whose schema already stands. Each field is
// checked against its column: the header must name existing columns exactly, numeric columns
// take numbers only, and NULL or an empty number goes only where the column allows NULL.
#include <cstddef>
#include <string>

#include "tools/mkdb/TsvTable.h"

namespace platform::ado {
class Connection;
}

class SeedLoader {
public:
    explicit SeedLoader(platform::ado::Connection& db) : db_(db) {}

    // Loads res/tables/<TableName>.tsv into <TableName>; returns the number of rows. Rows go
    // in in file order, which becomes the table's stored order. Throws SeedError.
    std::size_t LoadFile(const std::string& path);
    std::size_t Load(const TsvTable& table, const std::string& tableName);

private:
    platform::ado::Connection& db_;
};
