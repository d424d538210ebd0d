#pragma once
// A database from the real schema, the real UI texts and this folder's small model tables,
// opened by a CDBOper whose UI texts are "T0".."T330" so that tests can name the messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../TestDatabase.h"
#include "tests/datastore/OpenedDatabaseTest.h"

namespace saveddb {

namespace fs = std::filesystem;

inline fs::path makeSavedDatabase(const testdb::TempFolder& folder)
{
    const fs::path res = folder.file("res");
    fs::create_directories(res / "tables");
    fs::copy_file(testdb::sourceDir() / "res/schema.sql", res / "schema.sql");
    fs::copy_file(testdb::sourceDir() / "res/tables/ZUNT_SoftLanguage.tsv", res / "tables/ZUNT_SoftLanguage.tsv");
    for (const auto& entry : fs::directory_iterator(testdb::sourceDir() / "tests/datastore/saved/fixtures/tables"))
        fs::copy_file(entry.path(), res / "tables" / entry.path().filename());
    SeedOptions options;
    options.resourceFolder = res.string();
    options.databasePath = folder.file("DB/DBServer.db").string();
    options.adminPassword = "Start123";
    options.requireEveryTable = false; // the UI texts and the saved-record fixtures only
    SeedDatabaseBuilder::Build(options);
    return options.databasePath;
}

class SavedRecordsTest : public testdb::OpenedDatabaseTest {
protected:
    fs::path BuildDatabase() override { return makeSavedDatabase(folder_); }

    std::string cell(const std::string& sql, const SqlParams& params = {})
    {
        const auto rows = query(sql, params);
        return rows.empty() || rows.front().empty() ? std::string("<none>") : rows.front().front();
    }

    // Names of every table and the rows of both catalogues: what "nothing changed" compares.
    std::vector<std::vector<std::string>> databaseShape()
    {
        auto shape = query("SELECT type, name FROM sqlite_master ORDER BY name");
        for (auto& row : query("SELECT * FROM ZUNT_ParamAmendSave ORDER BY rowid"))
            shape.push_back(row);
        for (auto& row : query("SELECT * FROM ZUNT_Wave ORDER BY rowid"))
            shape.push_back(row);
        return shape;
    }
};

} // namespace saveddb
