#include "platform/FileSave.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A chain of links longer than the system follows is refused as the system would refuse it.
constexpr int kMaxLinks = 40;

FileSaveResult failure(FileSaveError error, int code, const std::string& step, const std::string& path)
{
    return {error, code, step + " " + path + ": " + systemReason(code)};
}

bool isDiskFull(int code) { return code == ENOSPC || code == EDQUOT; }

// A failure while the bytes go to a file: a full disk or any other failure of the system.
FileSaveResult writeFailure(int code, const std::string& step, const std::string& path)
{
    return failure(isDiskFull(code) ? FileSaveError::DiskFull : FileSaveError::WriteFailed, code, step, path);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name that a save must write: the file at the end of a chain of symbolic links (which
// may not exist yet, for a link that points to a new file), or `path` itself.
bool followLinks(const std::string& path, std::string& target, int& code)
{
    target = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string next(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
        if (length < 0) {
            code = errno;
            return false;
        }
        next.resize(static_cast<std::size_t>(length));
        if (next.empty()) {
            code = ENOENT;
            return false;
        }
        target = next.front() == '/' ? next : folderOf(target) + "/" + next;
    }
    code = ELOOP;
    return false;
}

// The mode a newly created file gets: 0666 less the process's umask. Read from /proc so that
// no thread sees the umask changed for a moment.
mode_t newFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
    }
    return 0644;
}

bool writeAllAt(int fd, const std::uint8_t* bytes, std::size_t size, int& code)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            code = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::size_t size, std::vector<std::uint8_t>& bytes)
{
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::string& path)
{
    // Makes the new name itself durable; the file is complete whether or not this works.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

enum class Replaced { Done, Failed, NotPossible };

// Writes the bytes to a hidden file beside `target` and gives it that name. NotPossible when
// the folder takes no new file or the new file cannot take the earlier one's group and mode:
// the caller then writes in place. `existing` is null for a new file.
Replaced replaceByRename(const std::string& target, const struct stat* existing, const std::vector<std::uint8_t>& bytes,
                         FileSaveResult& result)
{
    std::string temporary = folderOf(target) + "/." + nameOf(target) + ".save-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (existing != nullptr && !isDiskFull(code))
            return Replaced::NotPossible;
        result = isDiskFull(code)
                     ? failure(FileSaveError::DiskFull, code, "cannot create a file beside", target)
                     : failure(FileSaveError::FolderNotWritable, code, "cannot create a file beside", target);
        return Replaced::Failed;
    }
    auto giveUp = [&](Replaced how) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return how;
    };
    struct stat created {};
    if (existing != nullptr) {
        // The group first: a change of group may clear the set-group-ID bit the mode sets again.
        if (::fstat(fd, &created) != 0
            || (created.st_gid != existing->st_gid && ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid) != 0)
            || ::fchmod(fd, existing->st_mode & 07777) != 0)
            return giveUp(Replaced::NotPossible);
    } else {
        ::fchmod(fd, newFileMode());
    }
    int code = 0;
    if (!writeAllAt(fd, bytes.data(), bytes.size(), code)) {
        result = writeFailure(code, "cannot write", temporary);
        return giveUp(Replaced::Failed);
    }
    if (::fsync(fd) != 0) {
        result = writeFailure(errno, "cannot flush", temporary);
        return giveUp(Replaced::Failed);
    }
    if (::close(fd) != 0) {
        result = writeFailure(errno, "cannot close", temporary);
        ::unlink(temporary.c_str());
        return Replaced::Failed;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        if (existing != nullptr && (code == EPERM || code == EACCES))
            return Replaced::NotPossible;
        result = writeFailure(code, "cannot give its name " + target + " to", temporary);
        return Replaced::Failed;
    }
    syncFolder(target);
    return Replaced::Done;
}

// Writes the bytes over the file open on `fd`, keeping the file itself (its names, owner,
// group and mode). Room for the new bytes is reserved first, so a full disk is known before
// anything is overwritten; a write that fails after all puts the earlier bytes back.
FileSaveResult overwriteInPlace(int fd, const std::string& target, const struct stat& existing,
                                const std::vector<std::uint8_t>& bytes)
{
    const auto oldSize = static_cast<std::size_t>(existing.st_size);
    std::vector<std::uint8_t> earlier;
    const bool kept = readAll(fd, oldSize, earlier);
    if (bytes.size() > oldSize) {
        const int code = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (code != 0 && code != EOPNOTSUPP && code != EINVAL) {
            (void)::ftruncate(fd, static_cast<off_t>(oldSize));
            return writeFailure(code, "no room for", target);
        }
    }
    int code = 0;
    FileSaveResult result;
    if (!writeAllAt(fd, bytes.data(), bytes.size(), code))
        result = writeFailure(code, "cannot write", target);
    else if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        result = writeFailure(errno, "cannot shorten", target);
    else if (::fsync(fd) != 0)
        result = writeFailure(errno, "cannot flush", target);
    if (!result.ok() && kept) {
        int ignored = 0;
        if (writeAllAt(fd, earlier.data(), earlier.size(), ignored))
            (void)::ftruncate(fd, static_cast<off_t>(oldSize));
        ::fsync(fd);
    }
    return result;
}

// A device or a pipe: the bytes go to it as they are.
FileSaveResult writeToDevice(const std::string& target, const std::vector<std::uint8_t>& bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failure(FileSaveError::FileNotWritable, errno, "cannot open", target);
    FileSaveResult result;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = writeFailure(errno, "cannot write", target);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && result.ok())
        result = writeFailure(errno, "cannot close", target);
    return result;
}

} // namespace

std::string systemReason(int systemError) { return systemError != 0 ? std::strerror(systemError) : std::string(); }

FileSaveResult saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (path.empty() || path.back() == '/')
        return failure(FileSaveError::FileNotWritable, EISDIR, "no file name in", "'" + path + "'");

    std::string target;
    int code = 0;
    if (!followLinks(path, target, code))
        return failure(FileSaveError::FileNotWritable, code, "cannot follow the link", path);

    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) {
        code = errno;
        if (code != ENOENT)
            return failure(code == EACCES || code == ENOTDIR ? FileSaveError::FolderNotWritable
                                                             : FileSaveError::WriteFailed,
                           code, "cannot look at", target);
        FileSaveResult result;
        replaceByRename(target, nullptr, bytes, result);
        return result;
    }
    if (S_ISDIR(existing.st_mode))
        return failure(FileSaveError::FileNotWritable, EISDIR, "cannot write", target);
    if (!S_ISREG(existing.st_mode))
        return writeToDevice(target, bytes);

    // Whatever way the file is then written, this user must be allowed to write it.
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == EACCES)
        fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        code = errno;
        return failure(code == EACCES || code == EPERM || code == EROFS || code == ETXTBSY
                           ? FileSaveError::FileNotWritable
                           : FileSaveError::WriteFailed,
                       code, "cannot write", target);
    }
    // What was looked at must be what was opened (the file may have been replaced meanwhile).
    if (::fstat(fd, &existing) != 0 || !S_ISREG(existing.st_mode)) {
        code = errno != 0 ? errno : EINVAL;
        ::close(fd);
        return failure(FileSaveError::WriteFailed, code, "cannot look at", target);
    }

    if (existing.st_nlink == 1 && existing.st_uid == ::geteuid()) {
        FileSaveResult result;
        switch (replaceByRename(target, &existing, bytes, result)) {
        case Replaced::Done:
        case Replaced::Failed:
            ::close(fd);
            return result;
        case Replaced::NotPossible:
            break;
        }
    }
    FileSaveResult result = overwriteInPlace(fd, target, existing, bytes);
    if (::close(fd) != 0 && result.ok())
        result = writeFailure(errno, "cannot close", target);
    return result;
}

} // namespace platform
