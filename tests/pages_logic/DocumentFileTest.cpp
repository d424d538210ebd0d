// A saved document counts as written only when all of it reached the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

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
        {"an existing file is replaced whole", existing, true, DocumentWrite::kWritten, true},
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
    // Nothing is left beside the documents.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.txt", "old.txt"}));
}

// A save that fails leaves the document saved before as it was: the writer refusing its
// content, or the bytes not reaching the disk.
TEST(DocumentFileTest, ASaveThatFailsKeepsTheEarlierFile)
{
    using documents::DocumentWrite;
    testsupport::TempFolder folder;
    const std::string path = folder.file("values.txt").string();
    std::ofstream(path, std::ios::binary) << "the values saved yesterday";
    EXPECT_EQ(documents::WriteDocument(path,
                                       [](std::ostream& file) {
                                           file << "half of";
                                           return false;
                                       }),
              DocumentWrite::kRefused);
    EXPECT_EQ(contentOf(path), "the values saved yesterday");
    EXPECT_EQ(documents::WriteDocument(path,
                                       [](std::ostream& file) {
                                           file << "half of";
                                           file.setstate(std::ios::badbit);
                                           return true;
                                       }),
              DocumentWrite::kNotWritten);
    EXPECT_EQ(contentOf(path), "the values saved yesterday");
    // A file that may not be written is not replaced.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    if (::access(path.c_str(), W_OK) != 0) {
        EXPECT_EQ(documents::WriteDocument(path, [](std::ostream&) { return true; }), DocumentWrite::kNotCreated);
        EXPECT_EQ(contentOf(path), "the values saved yesterday");
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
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

// A document is opened for reading only when it is a file that may be read; a folder of that
// name would read as an empty file.
TEST(DocumentFileTest, OnlyAFileThatMayBeReadOpens)
{
    testsupport::TempFolder folder;
    const std::string file = folder.file("values.txt").string();
    std::ofstream(file, std::ios::binary) << "TXT";
    std::filesystem::create_directory(folder.file("folder.txt"));
    const struct {
        const char* what;
        std::string path;
        bool opens;
    } cases[] = {
        {"a file", file, true},
        {"no such file", folder.file("missing.txt").string(), false},
        {"a folder", folder.file("folder.txt").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ifstream in;
        EXPECT_EQ(documents::OpenDocument(c.path, in), c.opens);
        EXPECT_EQ(in.is_open(), c.opens);
    }
}
