#pragma once
// What the tests of the data-management and fault-help pages share: a database built from the
// shipped seed tables (the demo models), the UI texts of a language read from it, message boxes
// recorded instead of shown, and screenshots.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "datastore/CDBOper.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/TsvTable.h"
#include "tests/support/QueryCells.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TempFolder.h"

namespace datapages {

// A seed table of res/tables, read as the database builder reads it.
inline platform::TsvTable SeedTable(const std::string& name)
{
    std::string error;
    auto table = platform::TsvTable::Read(std::string(VURN_SOURCE_DIR) + "/res/tables/" + name + ".tsv", error);
    EXPECT_TRUE(table.has_value()) << error;
    return table ? std::move(*table) : platform::TsvTable{};
}

// A cell of a seed table by column name; NULL and a missing column read as "".
inline std::string SeedCell(const platform::TsvTable& table, const platform::TsvRow& row, const std::string& column)
{
    const auto at = table.Column(column);
    if (!at || *at >= row.fields.size())
        return {};
    return row.fields[*at].value_or("");
}

class DataPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string databasePath = testsupport::BuildShippedDatabase((folder.path() / "DB/DBServer.db").string());
        db.InitDB();
        db.SetDBPath(databasePath);
        ASSERT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
        UseLanguage(LANG_CHINESE);
    }

    // The UI texts of a language, as the main window loads them after the login.
    void UseLanguage(int language)
    {
        texts.clear();
        ASSERT_EQ(db.LoadSoftLanguage(language, texts), 1);
        db.SetSoftLanguage(&texts);
        db.m_nLanguage = language;
    }

    void Execute(const std::string& sql, const SqlParams& params = {})
    {
        testsupport::ExecuteOrStop(*db.AdoConn(), sql, params);
    }

    // Every cell of a query as text, row by row.
    testsupport::CellRows Query(const std::string& sql, const SqlParams& params = {})
    {
        return testsupport::QueryCells(*db.AdoConn(), sql, params);
    }

    testsupport::TempFolder folder;
    CDBOper db;
    UiTextTable texts;
    platform::MessageBoxRecorder boxes;
};

} // namespace datapages
