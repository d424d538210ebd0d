#pragma once
// Small helpers for the data-store tests: a temporary folder and a database built from the
// real schema with chosen seed files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "tools/mkdb/SeedDatabaseBuilder.h"
#include "tests/support/TempFolder.h"

namespace testdb {

namespace fs = std::filesystem;

inline fs::path sourceDir() { return VURN_SOURCE_DIR; }
inline fs::path fixtureTables() { return sourceDir() / "tests/datastore/fixtures/tables"; }

using TempFolder = testsupport::TempFolder;

inline void writeFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A resource folder with the real schema and the named fixture tables.
inline fs::path makeResources(const TempFolder& folder, std::initializer_list<const char*> fixtureNames)
{
    const fs::path res = folder.file("res");
    fs::create_directories(res / "tables");
    fs::copy_file(sourceDir() / "res/schema.sql", res / "schema.sql");
    for (const char* name : fixtureNames)
        fs::copy_file(fixtureTables() / name, res / "tables" / name);
    return res;
}

// A database from the real schema and the named fixture tables; its first user is
// admin / password "Start123".
inline fs::path makeDatabase(const TempFolder& folder, std::initializer_list<const char*> fixtureNames)
{
    SeedOptions options;
    options.resourceFolder = makeResources(folder, fixtureNames).string();
    options.databasePath = folder.file("DB/DBServer.db").string();
    options.adminPassword = "Start123";
    options.requireEveryTable = false; // a few fixture tables only
    SeedDatabaseBuilder::Build(options);
    return options.databasePath;
}

} // namespace testdb
