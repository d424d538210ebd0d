#pragma once
// A database file that opens but whose table cannot be read: the first page of the table is
// overwritten with bytes that no page holds.
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/ado/Connection.h"

namespace testsupport {

inline void DamageTable(const std::string& dbPath, const std::string& table)
{
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    {
        platform::ado::Connection db;
        db.OpenFile(dbPath);
        const auto root = db.Query("SELECT rootpage FROM sqlite_master WHERE name = ?", {table});
        if (root->IsEOF())
            throw std::runtime_error("no table " + table + " in " + dbPath);
        page = root->Field(0).toInt64();
        pageSize = db.Query("PRAGMA page_size")->Field(0).toInt64();
    }
    std::fstream file(dbPath, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp((page - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xff');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    if (!file.good())
        throw std::runtime_error("cannot damage " + dbPath);
}

} // namespace testsupport
