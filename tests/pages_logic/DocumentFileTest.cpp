// A saved document counts as written only when all of it reached the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "pages/logic/DocumentFile.h"
#include "tests/support/TempFolder.h"

namespace {

// Reads every byte through stream iterators. A file that cannot be opened gives an empty string
// too, so an empty result does not tell a missing file from an empty one.
std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(DocumentFileTest, WrittenOnlyWhenTheWriterAcceptedAndAllOfItIsOnDisk)
{
    using documents::DocumentWrite;
    testsupport::TempFolder folder;
    const std::string existing = folder.file("old.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first save. It is longer than "TXT": written over it without truncation, the file would read
    // "TXTolder and longer document".
    std::ofstream(existing) << "an older and longer document";
    // What the writer does: writes and accepts its content, refuses it, or leaves its stream
    // failed while saying it is done.
    enum Writer { kAccepts, kRefuses, kStreamFails };
    struct Case {
        const char* what;
        std::string path;
        Writer writer;
        DocumentWrite::Outcome result;
        platform::FileSaveError cause;
        std::string onDisk;
    } cases[] = {
        {"a new file", folder.file("new.txt").string(), kAccepts, DocumentWrite::kWritten,
         platform::FileSaveError::None, "TXT"},
        {"an existing file is replaced whole", existing, kAccepts, DocumentWrite::kWritten,
         platform::FileSaveError::None, "TXT"},
        {"the writer refuses: the earlier file stays", existing, kRefuses, DocumentWrite::kRefused,
         platform::FileSaveError::None, "TXT"},
        {"the stream fails: the earlier file stays", existing, kStreamFails, DocumentWrite::kRefused,
         platform::FileSaveError::None, "TXT"},
        {"the writer refuses: nothing is created", folder.file("refused.txt").string(), kRefuses,
         DocumentWrite::kRefused, platform::FileSaveError::None, ""},
        {"a folder that is not there", folder.file("missing/inside.txt").string(), kAccepts, DocumentWrite::kNotSaved,
         platform::FileSaveError::FolderNotWritable, ""},
        {"a full disk", "/dev/full", kAccepts, DocumentWrite::kNotSaved, platform::FileSaveError::DiskFull, ""},
    };
    // The order of the rows matters, because three of them share the existing file. The first
    // replaces it with "TXT", which is why the refusing and the failing row after it expect "TXT"
    // and not the text the file started with.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentWrite result = documents::WriteDocument(c.path, [&](std::ostream& file) {
            // A writer that refuses or fails has already put "half of" into the stream, so content
            // that reached the document too early would show up in the comparison.
            file << (c.writer == kAccepts ? "TXT" : "half of");
            // The writer still returns true here, so the state of the stream is the only sign of
            // the failure.
            if (c.writer == kStreamFails)
                file.setstate(std::ios::badbit);
            return c.writer != kRefuses;
        });
        EXPECT_EQ(result.outcome, c.result);
        EXPECT_EQ(result.save.error, c.cause);
        // An empty onDisk means the content is not compared. /dev/full in particular must not be
        // read back: it delivers null bytes without end, and contentOf would never return.
        if (!c.onDisk.empty()) {
            EXPECT_EQ(contentOf(c.path), c.onDisk);
        }
    }
    // Nothing is left beside the documents.
    std::vector<std::string> names;
    // The exact list also proves that refused.txt and the folder "missing" were not created.
    // Directory order is unspecified, hence the sort before comparing.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.txt", "old.txt"}));
}

// What a page says after a save: its own texts for done and refused, otherwise one box that
// names the file once and the true cause with the system's reason, in the session's language.
TEST(DocumentFileTest, AFailedSaveOrOpenNamesTheFileOnceAndWhy)
{
    using documents::DocumentWrite;
    using platform::FileSaveError;
    UiTextTable texts(kUiTextsNamed);
    texts[kUiFileNotSaved] = "未能保存";
    texts[kUiFileNotRead] = "未读取";
    texts[kUiFolderNotWritable] = "文件夹";
    texts[kUiFileNotWritable] = "不允许写入";
    texts[kUiDiskFull] = "磁盘已满";
    texts[kUiFileWriteFailed] = "无法写入";
    texts[kUiFileMissingOrUnreadable] = "不存在";
    const std::string path = "/no/such/folder/F.txt";
    EXPECT_EQ(documents::WriteResultText(&texts, path, DocumentWrite::kWritten, "Done", "Err"), "Done");
    EXPECT_EQ(documents::WriteResultText(&texts, path, DocumentWrite::kRefused, "Done", "Err"), "Err");
    // The expected reason goes through platform::systemReason, so the test does not depend on the
    // system's wording for an errno value.
    const struct {
        FileSaveError cause;
        int systemError;
        std::string reason;
    } failures[] = {
        {FileSaveError::FolderNotWritable, ENOENT, "文件夹 (" + platform::systemReason(ENOENT) + ")"},
        {FileSaveError::FileNotWritable, EACCES, "不允许写入 (" + platform::systemReason(EACCES) + ")"},
        {FileSaveError::DiskFull, ENOSPC, "磁盘已满 (" + platform::systemReason(ENOSPC) + ")"},
        {FileSaveError::WriteFailed, EIO, "无法写入 (" + platform::systemReason(EIO) + ")"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.reason);
        // The outcome is built by hand, no save runs. "detail" is absent from the expected text,
        // so the comparison also fails if it leaks into the message.
        const DocumentWrite result(DocumentWrite::kNotSaved, {f.cause, f.systemError, "detail"});
        EXPECT_EQ(documents::WriteResultText(&texts, path, result, "Done", "Err"),
                  "未能保存:\n/no/such/folder/F.txt: " + f.reason);
    }
    // Unlike a failed save, this message has no colon after its heading and no system reason in
    // brackets.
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
        // A new stream for each row, so a file opened by an earlier one cannot make is_open true.
        std::ifstream in;
        EXPECT_EQ(documents::OpenDocument(c.path, in), c.opens);
        EXPECT_EQ(in.is_open(), c.opens);
    }
}
