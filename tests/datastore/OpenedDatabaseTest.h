#pragma once
// The fixture of the data-store tests that work on one database file: the derived fixture builds
// the database in a fresh folder, and a CDBOper opens it with UI texts "T0".."T330", so that a
// test can name the messages; message boxes are recorded instead of shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datastore/CDBOper.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/datastore/TestDatabase.h"
#include "tests/support/NumberedUiTexts.h"
#include "tests/support/QueryCells.h"

namespace testdb {

class OpenedDatabaseTest : public ::testing::Test {
protected:
    // The database the test opens, built in folder_.
    virtual fs::path BuildDatabase() = 0;

    void SetUp() override
    {
        dbPath_ = BuildDatabase();
        oper_.InitDB();
        oper_.SetDBPath(dbPath_.string());
        ASSERT_EQ(oper_.OpenDB("DBServer", DB_ACCESS), 1);
        oper_.SetSoftLanguage(&texts_);
    }

    void execute(const std::string& sql, const SqlParams& params = {})
    {
        testsupport::ExecuteOrStop(*oper_.AdoConn(), sql, params);
    }

    // Every cell of a query as text, row by row.
    testsupport::CellRows query(const std::string& sql, const SqlParams& params = {})
    {
        return testsupport::QueryCells(*oper_.AdoConn(), sql, params);
    }

    TempFolder folder_;
    fs::path dbPath_;
    std::vector<std::string> texts_ = testsupport::NumberedUiTexts(331);
    CDBOper oper_;
    platform::MessageBoxRecorder boxes_;
};

} // namespace testdb
