// Saving a file the user picked, through every writer of documents (the plain save under all of
// them, the TXT documents, the workbooks): what a real folder holds stays what it was (a link
// stays a link, every name of a file gets the content, owner, group and mode stay), a file in a
// shared sticky folder is saved, a write-protected file is not replaced, and a save that fails
// leaves the earlier content whole with its true cause.
//
// Permissions decide only for an ordinary user, so each save runs in a child process: as root
// the child takes the user nobody first. Files of other users can only be arranged by root;
// those cases are skipped otherwise.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pages/logic/DocumentFile.h"
#include "platform/FileSave.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::FileSaveError;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kSecondGroup = 100; // "users": a second group nobody is given as root
const char* const kEarlier = "the earlier content, saved yesterday";

bool asRoot() { return ::geteuid() == 0; }
// The user the saves run as, and the group of its new files.
uid_t actingUser() { return asRoot() ? kNobody : ::geteuid(); }
gid_t actingGroup() { return asRoot() ? kNogroup : ::getegid(); }

std::string contentOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& text, mode_t mode, uid_t owner, gid_t group)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void folder(const fs::path& path, mode_t mode, uid_t owner)
{
    fs::create_directory(path);
    ASSERT_EQ(::chown(path.c_str(), owner, static_cast<gid_t>(-1)), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

struct stat statOf(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// A writer of documents: saves its content at a path and says how it went.
struct Writer {
    const char* name;
    std::function<FileSaveError(const std::string& path)> save;
};

FileSaveError fromWorkbook(platform::WorkbookWriteError error)
{
    switch (error) {
    case platform::WorkbookWriteError::None:
        return FileSaveError::None;
    case platform::WorkbookWriteError::FileNotWritable:
        return FileSaveError::FileNotWritable;
    case platform::WorkbookWriteError::FolderNotWritable:
        return FileSaveError::FolderNotWritable;
    case platform::WorkbookWriteError::DiskFull:
        return FileSaveError::DiskFull;
    default:
        return FileSaveError::WriteFailed;
    }
}

platform::Workbook sampleWorkbook()
{
    platform::Workbook workbook;
    platform::Sheet& sheet = workbook.addSheet("Infor");
    for (std::uint32_t row = 0; row < 40; ++row)
        sheet.setText(row, 0, "F0-" + std::to_string(row));
    return workbook;
}

std::vector<Writer> writers()
{
    return {
        {"plain save",
         [](const std::string& path) {
             const std::string text = "FunCode\tValue\r\nF0-00\t12\r\nF0-01\t3\r\nF0-02\t50\r\nF0-03\t1\r\n";
             return platform::saveFile(path, std::vector<std::uint8_t>(text.begin(), text.end())).error;
         }},
        {"TXT document",
         [](const std::string& path) {
             return documents::WriteDocument(
                        path,
                        [](std::ostream& file) {
                            file << "ZUNT0612\r\nF0-00 = 12\r\nF0-01 = 3\r\nF0-02 = 50\r\nF0-03 = 1\r\n";
                            return true;
                        })
                 .save.error;
         }},
        {"workbook",
         [](const std::string& path) { return fromWorkbook(platform::writeWorkbook(sampleWorkbook(), path).error); }},
    };
}

// Runs one save as the acting user in a child process, with a file size limit where given.
FileSaveError saveAsActingUser(const Writer& writer, const std::string& path, rlim_t sizeLimit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (asRoot()) {
            const gid_t groups[] = {kNogroup, kSecondGroup};
            if (::setgroups(2, groups) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)
                ::_exit(100);
        }
        ::umask(022);
        if (sizeLimit != 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{sizeLimit, sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::_exit(static_cast<int>(writer.save(path)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 100) << "the save did not run as the acting user";
    return static_cast<FileSaveError>(WEXITSTATUS(status));
}

// What a case arranges in its folder and what must hold after the save.
struct Scene {
    fs::path work;               // a folder of the acting user's
    std::string picked;          // the name the user picks
    std::vector<fs::path> names; // every name that must hold the new content (or the earlier one)
    std::vector<fs::path> links; // what must still be a symbolic link
    fs::path file;               // the file whose owner, group and mode must stay, where it existed
    rlim_t sizeLimit = 0;        // a file size limit for the save, to make a write fail
};

struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    FileSaveError expected;
};

void runCases(const std::vector<Case>& cases)
{
    for (const Writer& writer : writers()) {
        // The content this writer saves, as it writes it to a new file.
        testsupport::TempFolder reference;
        ASSERT_EQ(writer.save(reference.file("reference").string()), FileSaveError::None) << writer.name;
        const std::string content = contentOf(reference.file("reference"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ": " + c.what);
            testsupport::TempFolder top;
            ::chmod(top.path().c_str(), 0755);
            Scene scene;
            scene.work = top.file("work");
            folder(scene.work, 0755, actingUser());
            c.arrange(scene);
            const bool existed = !scene.file.empty() && fs::exists(scene.file);
            const struct stat before = statOf(scene.file);
            std::vector<std::string> entriesBefore;
            for (const auto& entry : fs::recursive_directory_iterator(top.path()))
                entriesBefore.push_back(entry.path().string());

            const FileSaveError result = saveAsActingUser(writer, scene.picked, scene.sizeLimit);
            EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.expected));

            // (A workbook's bytes are not printed: the name and the size tell enough.)
            const std::string expected = result == FileSaveError::None ? content : std::string(kEarlier);
            for (const fs::path& name : scene.names) {
                const std::string held = contentOf(name);
                EXPECT_TRUE(held == expected)
                    << name << " holds " << held.size() << " bytes, expected " << expected.size()
                    << (result == FileSaveError::None ? " new" : " earlier");
            }
            for (const fs::path& link : scene.links)
                EXPECT_TRUE(fs::is_symlink(link)) << link;
            if (existed) {
                const struct stat after = statOf(scene.file);
                EXPECT_EQ(after.st_uid, before.st_uid) << "owner";
                EXPECT_EQ(after.st_gid, before.st_gid) << "group";
                EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "mode";
            } else if (result == FileSaveError::None && !scene.file.empty()) {
                const struct stat after = statOf(scene.file);
                EXPECT_EQ(after.st_uid, actingUser());
                EXPECT_EQ(after.st_mode & 07777, 0644u) << "a new file's mode";
            }
            // Nothing is left beside the file; a new file is the only entry added.
            std::vector<std::string> entriesAfter;
            for (const auto& entry : fs::recursive_directory_iterator(top.path()))
                entriesAfter.push_back(entry.path().string());
            if (!existed && result == FileSaveError::None && !scene.file.empty())
                entriesBefore.push_back(scene.file.string());
            std::sort(entriesBefore.begin(), entriesBefore.end());
            std::sort(entriesAfter.begin(), entriesAfter.end());
            EXPECT_EQ(entriesAfter, entriesBefore);
            // Folders a case closed are opened again, so that the scratch folder can go.
            for (const auto& entry : fs::recursive_directory_iterator(top.path()))
                if (entry.is_directory() && !entry.is_symlink())
                    ::chmod(entry.path().c_str(), 0755);
        }
    }
}

// A file of the acting user's with the earlier content.
fs::path ownFile(Scene& scene, const std::string& name, mode_t mode = 0644)
{
    const fs::path path = scene.work / name;
    put(path, kEarlier, mode, actingUser(), actingGroup());
    return path;
}

void pick(Scene& scene, const fs::path& path)
{
    scene.picked = path.string();
    scene.names = {path};
    scene.file = path;
}

// The user picks the first of `links`, a chain of symbolic links that ends at `target`: the links
// must stay links, and the target must get the content.
void pickThroughLinks(Scene& scene, const std::vector<fs::path>& links, const fs::path& target)
{
    scene.picked = links.front().string();
    scene.names = {target};
    scene.links = links;
    scene.file = target;
}

} // namespace

TEST(FileSaveWritersTest, WhatTheUsersOwnFolderHoldsStaysWhatItWas)
{
    const std::vector<Case> cases = {
        {"a new file",
         [](Scene& s) {
             s.picked = (s.work / "new.txt").string();
             s.file = s.work / "new.txt";
         },
         FileSaveError::None},
        {"an own file keeps its mode", [](Scene& s) { pick(s, ownFile(s, "values.txt", 0604)); }, FileSaveError::None},
        {"a symbolic link stays a link and its target gets the content",
         [](Scene& s) {
             folder(s.work / "kept", 0755, actingUser());
             const fs::path target = ownFile(s, "kept/values.txt", 0640);
             fs::create_symlink("kept/values.txt", s.work / "link.txt");
             pickThroughLinks(s, {s.work / "link.txt"}, target);
         },
         FileSaveError::None},
        {"a chain of two links",
         [](Scene& s) {
             const fs::path target = ownFile(s, "values.txt");
             fs::create_symlink(target, s.work / "first.txt");
             fs::create_symlink("first.txt", s.work / "second.txt");
             pickThroughLinks(s, {s.work / "second.txt", s.work / "first.txt"}, target);
         },
         FileSaveError::None},
        {"a link to a file not there yet creates the file",
         [](Scene& s) {
             fs::create_symlink("later.txt", s.work / "link.txt");
             pickThroughLinks(s, {s.work / "link.txt"}, s.work / "later.txt");
         },
         FileSaveError::None},
        {"every name of a file with a second hard link",
         [](Scene& s) {
             pick(s, ownFile(s, "values.txt"));
             fs::create_hard_link(s.work / "values.txt", s.work / "other-name.txt");
             s.names.push_back(s.work / "other-name.txt");
         },
         FileSaveError::None},
        {"an own file in a shared sticky folder",
         [](Scene& s) {
             folder(s.work / "shared", 01777, asRoot() ? 0 : actingUser());
             pick(s, ownFile(s, "shared/values.txt"));
         },
         FileSaveError::None},
        {"a write-protected file is not replaced", [](Scene& s) { pick(s, ownFile(s, "values.txt", 0444)); },
         FileSaveError::FileNotWritable},
        {"a link to a write-protected file",
         [](Scene& s) {
             const fs::path target = ownFile(s, "values.txt", 0444);
             fs::create_symlink(target, s.work / "link.txt");
             pickThroughLinks(s, {s.work / "link.txt"}, target);
         },
         FileSaveError::FileNotWritable},
        {"a writable file in a folder that takes no new file",
         [](Scene& s) {
             folder(s.work / "closed", 0755, actingUser());
             pick(s, ownFile(s, "closed/values.txt", 0640));
             ::chmod((s.work / "closed").c_str(), 0555);
         },
         FileSaveError::None},
        {"a new file in a folder that takes none",
         [](Scene& s) {
             folder(s.work / "closed", 0555, actingUser());
             s.picked = (s.work / "closed/new.txt").string();
         },
         FileSaveError::FolderNotWritable},
        {"a folder that is not there", [](Scene& s) { s.picked = (s.work / "missing/new.txt").string(); },
         FileSaveError::FolderNotWritable},
        {"the disk is full", [](Scene& s) { s.picked = "/dev/full"; }, FileSaveError::DiskFull},
        {"a write that fails keeps the earlier content",
         [](Scene& s) {
             pick(s, ownFile(s, "values.txt"));
             s.sizeLimit = 8;
         },
         FileSaveError::WriteFailed},
        {"a write in place that fails keeps the earlier content",
         [](Scene& s) {
             folder(s.work / "closed", 0755, actingUser());
             pick(s, ownFile(s, "closed/values.txt"));
             fs::create_hard_link(s.work / "closed/values.txt", s.work / "other-name.txt");
             s.names.push_back(s.work / "other-name.txt");
             ::chmod((s.work / "closed").c_str(), 0555);
             s.sizeLimit = std::string(kEarlier).size() + 4;
         },
         FileSaveError::WriteFailed},
    };
    runCases(cases);
}

TEST(FileSaveWritersTest, FilesOfOtherUsersAndGroupsKeepTheirOwners)
{
    if (!asRoot())
        GTEST_SKIP() << "only root can arrange files of another user and group for the ordinary user nobody";
    const std::vector<Case> cases = {
        {"a group's shared file of another owner",
         [](Scene& s) {
             const fs::path path = s.work / "shared.txt";
             put(path, kEarlier, 0664, 0, kNogroup);
             pick(s, path);
         },
         FileSaveError::None},
        {"another user's file in a shared sticky folder",
         [](Scene& s) {
             folder(s.work / "drop", 01777, 0);
             const fs::path path = s.work / "drop/values.txt";
             put(path, kEarlier, 0666, 0, 0);
             pick(s, path);
         },
         FileSaveError::None},
        {"an own file of a second group",
         [](Scene& s) {
             const fs::path path = s.work / "values.txt";
             put(path, kEarlier, 0640, kNobody, kSecondGroup);
             pick(s, path);
         },
         FileSaveError::None},
        {"another user's file this user may not write",
         [](Scene& s) {
             const fs::path path = s.work / "theirs.txt";
             put(path, kEarlier, 0644, 0, 0);
             pick(s, path);
         },
         FileSaveError::FileNotWritable},
    };
    runCases(cases);
}
