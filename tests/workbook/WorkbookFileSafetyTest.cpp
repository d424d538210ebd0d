// Files on disk: a failed write leaves an existing workbook untouched and no temporary file
// behind; the reader tells a missing file from one that is no workbook, and never trusts a
// damaged file.
#include "FileSizeLimit.h"
#include "WorkbookTestSupport.h"

#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using workbooktest::FileSizeLimit;
using workbooktest::readFile;
using workbooktest::TempDir;
using workbooktest::writeFile;

namespace {

// With the default 2000 rows of one text and one number each, the file is far larger than the 8192
// bytes that the interrupted write below allows. Tests that only need some valid content pass a
// smaller count.
Workbook sampleWorkbook(int rows = 2000)
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("功能规范-0612");
    for (int row = 0; row < rows; ++row) {
        sheet.setText(static_cast<std::uint32_t>(row), 0, "F" + std::to_string(row));
        sheet.setNumber(static_cast<std::uint32_t>(row), 1, row * 0.5);
    }
    return workbook;
}

} // namespace

TEST(WorkbookWriterFiles, FailedWritesLeaveTheOldFileAndNoTemporaryFile)
{
    {
        SCOPED_TRACE("the folder does not exist");
        TempDir dir;
        // The writer reports the missing folder and must not create it, which the check for an
        // empty directory confirms.
        const auto result = writeWorkbook(sampleWorkbook(), dir.file("missing/book.xls"));
        EXPECT_EQ(result.error, WorkbookWriteError::FolderNotWritable);
        EXPECT_NE(result.detail.find("missing"), std::string::npos) << result.detail;
        EXPECT_TRUE(dir.entries().empty());
    }
    {
        SCOPED_TRACE("a folder instead of a file name");
        TempDir dir;
        const auto result = writeWorkbook(sampleWorkbook(), dir.path().string() + "/");
        // The folder itself exists and can be written, but the path ends in a slash and leaves no
        // file name. The error therefore concerns the file, not the folder.
        EXPECT_EQ(result.error, WorkbookWriteError::FileNotWritable);
        EXPECT_TRUE(dir.entries().empty());
    }
    {
        SCOPED_TRACE("the disk takes no more bytes halfway through");
        TempDir dir;
        const std::string path = dir.file("book.xls");
        writeFile(path, "the old workbook");
        // Declared outside the inner block so that the result outlives the limit.
        WorkbookWriteResult result;
        {
            // The limit object exists only during the write and is gone before the checks read
            // files again. 8192 bytes let the write begin but not finish, so the failure comes
            // after some output was already produced.
            FileSizeLimit limit(8192);
            result = writeWorkbook(sampleWorkbook(), path);
        }
        EXPECT_EQ(result.error, WorkbookWriteError::WriteFailed);
        EXPECT_EQ(readFile(path), "the old workbook");
        // A partly written temporary file would show up here as a second entry.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
    }
    {
        SCOPED_TRACE("the name is taken by a folder");
        TempDir dir;
        const std::string path = dir.file("book.xls");
        // A file cannot be renamed over a directory, so this write can fail as late as the last
        // step. The file inside shows that the writer does not clear the folder out of its way,
        // and the directory listing shows that it cleans up after itself.
        std::filesystem::create_directory(path);
        writeFile(path + "/inside.txt", "kept");
        const auto result = writeWorkbook(sampleWorkbook(), path);
        EXPECT_EQ(result.error, WorkbookWriteError::FileNotWritable);
        EXPECT_EQ(readFile(path + "/inside.txt"), "kept");
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
    }
}

// The folder of the path is a regular file, so nothing can be created there whoever runs the
// test (root writes into folders without write bits).
TEST(WorkbookWriterFiles, FolderThatCannotBeWrittenLeavesTheOldFile)
{
    TempDir dir;
    const std::string old = dir.file("book.xls");
    writeFile(old, "the old workbook");
    const auto result = writeWorkbook(sampleWorkbook(), old + "/book.xls");
    // A parent that is a regular file gives the same error as a parent that does not exist.
    EXPECT_EQ(result.error, WorkbookWriteError::FolderNotWritable);
    EXPECT_EQ(readFile(old), "the old workbook");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
}

TEST(WorkbookWriterFiles, ReplacesAnExistingFileKeepingItsPermissions)
{
    TempDir dir;
    const std::string path = dir.file("book.xls");
    writeFile(path, "the old workbook");
    ::chmod(path.c_str(), 0640);

    ASSERT_TRUE(writeWorkbook(sampleWorkbook(10), path).ok());
    const auto read = readWorkbook(path);
    ASSERT_TRUE(read.ok()) << read.detail;
    // Row 9 is the last of the ten rows, so finding F9 shows that the new content replaced the old
    // text completely.
    EXPECT_EQ(read.workbook.sheets()[0].cellText(9, 0), "F9");

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask 0777 drops the file type bits that st_mode also carries. 0640 differs from the 0644
    // expected of a new file below, so a writer that merely applied its default would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // The permissions of a new file depend on the process-wide umask, so the test fixes it: 0666
    // without the bits of 022 is 0644. The old mask is kept because later tests in the same
    // process share it.
    const mode_t previous = ::umask(022);
    const std::string fresh = dir.file("fresh.xls");
    ASSERT_TRUE(writeWorkbook(sampleWorkbook(10), fresh).ok());
    ::umask(previous);
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"book.xls", "fresh.xls"}));
}

TEST(WorkbookReader, TellsMissingFilesFromFilesThatAreNoWorkbook)
{
    TempDir dir;
    const std::string good = dir.file("good.xls");
    // 300 rows make the file long enough for the cases that cut it or overwrite bytes 512 to 1023.
    ASSERT_TRUE(writeWorkbook(sampleWorkbook(300), good).ok());
    const std::string bytes = readFile(good);

    const struct {
        const char* what;
        // Each function runs in the loop just before its path is read, not while the table is
        // built. They capture the folder and the bytes by reference, so both have to be declared
        // before the table.
        std::function<std::string()> make; // returns the path to read
        WorkbookReadStatus expected;
        // clang-format off
    } cases[] = {
        {"no file", [&] { return dir.file("nothing.xls"); }, WorkbookReadStatus::FileMissing},
        {"an empty file", [&] { writeFile(dir.file("empty.xls"), ""); return dir.file("empty.xls"); },
         WorkbookReadStatus::NotAWorkbook},
        {"a text file", [&] { writeFile(dir.file("text.xls"), "FunCode,Name\r\nF0-00,x\r\n"); return dir.file("text.xls"); },
         WorkbookReadStatus::NotAWorkbook},
        {"a folder", [&] { std::filesystem::create_directory(dir.file("folder.xls")); return dir.file("folder.xls"); },
         WorkbookReadStatus::NotAWorkbook},
        {"only the header of a workbook",
         [&] { writeFile(dir.file("head.xls"), bytes.substr(0, 512)); return dir.file("head.xls"); },
         WorkbookReadStatus::NotAWorkbook},
        {"a workbook cut short",
         [&] { writeFile(dir.file("cut.xls"), bytes.substr(0, bytes.size() / 2)); return dir.file("cut.xls"); },
         WorkbookReadStatus::NotAWorkbook},
        {"a workbook whose stream is overwritten",
         [&] {
             // Changes a copy, because the other cases cut their files from the same bytes.
             std::string damaged = bytes;
             // Overwrites the first 512-byte sector after the header and leaves the header whole.
             // The file still looks like a compound document at its start, so the reader has to
             // notice the damage further in.
             for (std::size_t i = 512; i < 1024; ++i)
                 damaged[i] = static_cast<char>(0xA5);
             writeFile(dir.file("damaged.xls"), damaged);
             return dir.file("damaged.xls");
         },
         WorkbookReadStatus::NotAWorkbook},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto result = readWorkbook(c.make());
        EXPECT_EQ(result.status, c.expected) << c.what;
        // A missing file needs an explanation too, not only a damaged one.
        EXPECT_FALSE(result.detail.empty()) << c.what;
        // A refused file must not hand over the sheets that were read before the problem was
        // found.
        EXPECT_TRUE(result.workbook.sheets().empty()) << c.what;
    }
}
