// The Excel sides of the connection object: what they refuse, the messages they show, and a
// write that fails at the close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "datastore/CAdoConn.h"
#include "tests/doubles/MessageBoxRecorder.h"

using platform::MessageBoxRecorder;

// Neither side has been created or opened here, so both calls must stop before running their
// statement. Each one shows UI text 46, which is why the recorder ends with two entries for two
// calls.
TEST(AdoConnExcel, ClosedSidesShowTextFortySixAndRunNothing)
{
    const auto texts = fxtest::numberedTexts();
    MessageBoxRecorder boxes;
    CAdoConn conn;
    conn.SetSoftLanguage(&texts);
    // Starts at 1 so that the 0 checked after the call must have been written by the call itself.
    std::uint8_t ok = 1;
    EXPECT_EQ(conn.GetExcelRecordset("Select * From [Infor$]", ok), nullptr);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(conn.ExecuteExcelSql("Create Table Infor (Sign text)"), 0);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"T46", "T46"}));
    EXPECT_EQ(conn.CloseExcelWrite(), 1) << "closing a side that never opened is no failure";
}

TEST(AdoConnExcel, FailuresBecomeMessagesAndResults)
{
    fxtest::TempFolder folder;
    const auto texts = fxtest::numberedTexts();
    MessageBoxRecorder boxes;
    CAdoConn conn;
    conn.SetSoftLanguage(&texts);

    conn.CreateExcelReadConnection();
    EXPECT_EQ(conn.OpenExcelRead(folder.file("missing.xls")), 0);
    EXPECT_FALSE(conn.IsExcelReadOpen());
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("missing.xls"), std::string::npos);

    boxes.clear();
    conn.CreateExcelWriteConnection();
    ASSERT_EQ(conn.OpenExcelWrite(folder.file("book.xls")), 1);
    EXPECT_EQ(conn.ExecuteExcelSql("Drop Table Infor"), 0);
    ASSERT_EQ(boxes.texts().size(), 1u) << "a failed workbook command shows its description alone";
    EXPECT_EQ(conn.CloseExcelWrite(), 1);
    // The only command on this workbook failed, so closing succeeds but leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.file("book.xls")));

    // A query that fails shows the composed message of texts 54 and 53.
    boxes.clear();
    conn.CreateExcelWriteConnection();
    ASSERT_EQ(conn.OpenExcelWrite(folder.file("book.xls")), 1);
    // Infor is the workbook's only table, so the later query on Nowhere fails at the sheet name
    // and not at opening the file.
    ASSERT_EQ(conn.ExecuteExcelSql("Create Table Infor (Sign text)"), 1);
    ASSERT_EQ(conn.CloseExcelWrite(), 1);
    conn.CreateExcelReadConnection();
    ASSERT_EQ(conn.OpenExcelRead(folder.file("book.xls")), 1);
    std::uint8_t ok = 1;
    EXPECT_EQ(conn.GetExcelRecordset("Select * From [Nowhere$]", ok), nullptr);
    EXPECT_EQ(ok, 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // description after T53 free.
    EXPECT_EQ(boxes.texts()[0].rfind("T54\r\nT53:", 0), 0u) << boxes.texts()[0];
}

TEST(AdoConnExcel, AWriteThatFailsAtTheCloseIsReported)
{
    fxtest::TempFolder folder;
    MessageBoxRecorder boxes;
    CAdoConn conn;
    conn.CreateExcelWriteConnection();
    // The folder of the file is gone by the time the workbook is written.
    std::filesystem::create_directories(folder.path() / "gone");
    ASSERT_EQ(conn.OpenExcelWrite(folder.file("gone/book.xls")), 1);
    ASSERT_EQ(conn.ExecuteExcelSql("Create Table Infor (Sign text)"), 1);
    // std::filesystem::remove deletes only an empty folder and throws otherwise. Getting past this
    // line therefore shows that opening and creating the table wrote nothing yet, and that the
    // file is first written at the close.
    std::filesystem::remove(folder.path() / "gone");
    EXPECT_EQ(conn.CloseExcelWrite(), 0);
    EXPECT_EQ(boxes.texts().size(), 1u);
    // A failed close still ends the connection, so the write side does not stay open.
    EXPECT_FALSE(conn.IsExcelWriteOpen());
}
