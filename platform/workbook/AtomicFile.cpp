#include "platform/workbook/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string reason(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

// The mode a newly created file gets: 0666 less the process's umask. Read from /proc so
// that no thread sees the umask changed for a moment.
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

std::string parentDirectory(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes, int& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

AtomicFileResult writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    using Error = AtomicFileResult::Error;

    if (path.empty() || path.back() == '/')
        return {Error::CannotCreate, "no file name given: '" + path + "'"};

    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {Error::CannotCreate, reason("cannot create a file beside", path, errno)};

    auto fail = [&](Error error, const std::string& what, int code) {
        ::unlink(temporary.c_str());
        return AtomicFileResult{error, reason(what, temporary, code)};
    };

    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    ::fchmod(fd, mode);

    int error = 0;
    if (!writeAll(fd, bytes, error)) {
        ::close(fd);
        return fail(Error::WriteFailed, "cannot write", error);
    }
    if (::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return fail(Error::WriteFailed, "cannot flush", error);
    }
    if (::close(fd) != 0)
        return fail(Error::WriteFailed, "cannot close", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(Error::RenameFailed, "cannot give its name " + path + " to", errno);

    // Make the new name itself durable; the file is complete whether or not this works.
    const int dir = ::open(parentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace platform
