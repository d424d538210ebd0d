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
    testsupport::TempFolder folder;
    const std::string existing = folder.file("old.txt").string();
    std::ofstream(existing) << "an older and longer document";
    struct Case {
        const char* what;
        std::string path;
        bool writerSucceeds;
        bool written;
        bool writerRuns;
    } cases[] = {
        {"a new file", folder.file("new.txt").string(), true, true, true},
        {"an existing file is emptied first", existing, true, true, true},
        {"the writer fails", folder.file("refused.txt").string(), false, false, true},
        {"a folder that is not there", folder.file("missing/inside.txt").string(), true, false, false},
        // The bytes wait in the stream's buffer: the disk being full shows only at the close.
        {"a full disk", "/dev/full", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ran = false;
        const bool written = documents::WriteDocument(c.path, [&](std::ostream& file) {
            ran = true;
            file << "TXT";
            return c.writerSucceeds;
        });
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(ran, c.writerRuns);
        if (c.written) {
            EXPECT_EQ(contentOf(c.path), "TXT");
        }
    }
}
