// A saved document counts as written only when all of it reached the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pages/logic/DocumentFile.h"
#include "tests/support/TempFolder.h"

namespace {

std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(DocumentFileTest, WrittenOnlyWhenOpenedWrittenAndClosedWithoutAFailure)
{
    using documents::DocumentWrite;
    testsupport::TempFolder folder;
    const std::string existing = folder.file("old.txt").string();
    std::ofstream(existing) << "an older and longer document";
    struct Case {
        const char* what;
        std::string path;
        bool writerSucceeds;
        DocumentWrite result;
        bool writerRuns;
    } cases[] = {
        {"a new file", folder.file("new.txt").string(), true, DocumentWrite::kWritten, true},
        {"an existing file is emptied first", existing, true, DocumentWrite::kWritten, true},
        {"the writer refuses", folder.file("refused.txt").string(), false, DocumentWrite::kRefused, true},
        {"a folder that is not there", folder.file("missing/inside.txt").string(), true, DocumentWrite::kNotCreated,
         false},
        // The bytes wait in the stream's buffer: the disk being full shows only at the close.
        {"a full disk", "/dev/full", true, DocumentWrite::kNotWritten, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        const DocumentWrite result = documents::WriteDocument(c.path, [&](std::ostream& file) {
            ran = true;
            file << "TXT";
            return c.writerSucceeds;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ran, c.writerRuns);
        if (c.result == DocumentWrite::kWritten) {
            EXPECT_EQ(contentOf(c.path), "TXT");
        }
    }
}

// What a page says after a save: its own texts for done and refused, otherwise one box that
// names the file once and why, in the session's language.
TEST(DocumentFileTest, AFailedSaveOrOpenNamesTheFileOnceAndWhy)
{
    using documents::DocumentWrite;
    UiTextTable texts(kUiTextsNamed);
    texts[kUiFileNotSaved] = "未能保存";
    texts[kUiFileNotRead] = "未读取";
    texts[kUiFolderNotWritable] = "文件夹";
    texts[kUiFileWriteFailed] = "磁盘";
    texts[kUiFileMissingOrUnreadable] = "不存在";
    const std::string path = "/no/such/folder/F.txt";
    EXPECT_EQ(documents::WriteResultText(&texts, path, DocumentWrite::kWritten, "Done", "Err"), "Done");
    EXPECT_EQ(documents::WriteResultText(&texts, path, DocumentWrite::kRefused, "Done", "Err"), "Err");
    EXPECT_EQ(documents::WriteResultText(&texts, path, DocumentWrite::kNotCreated, "Done", "Err"),
              "未能保存:\n/no/such/folder/F.txt: 文件夹");
    EXPECT_EQ(documents::WriteResultText(&texts, path, DocumentWrite::kNotWritten, "Done", "Err"),
              "未能保存:\n/no/such/folder/F.txt: 磁盘");
    EXPECT_EQ(documents::OpenFailureText(&texts, path), "未读取\n/no/such/folder/F.txt: 不存在");
}
