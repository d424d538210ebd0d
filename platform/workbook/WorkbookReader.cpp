/*
 * Loads a whole file into memory and hands the bytes to xls::readWorkbookFile. A failing system
 * call is reported as FileMissing; a file that is not regular, or content the parser refuses, as
 * NotAWorkbook. Either way the detail begins with the path and the workbook in the result stays
 * empty.
 */
#include "platform/workbook/WorkbookReader.h"

#include "platform/workbook/BiffWorkbookReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

WorkbookReadResult failure(WorkbookReadStatus status, std::string detail)
{
    WorkbookReadResult result;
    result.status = status;
    result.detail = std::move(detail);
    return result;
}

WorkbookReadResult notAWorkbook(const std::string& path, const std::string& why)
{
    return failure(WorkbookReadStatus::NotAWorkbook, path + ": " + why);
}

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time, perhaps after the number was reused
    // for another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

WorkbookReadResult readWorkbook(const std::string& path)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return failure(WorkbookReadStatus::FileMissing, path + ": " + std::strerror(errno));
    // Asks the open descriptor, not the path, so type and size belong to the file being read even
    // if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failure(WorkbookReadStatus::FileMissing, path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return notAWorkbook(path, "not a regular file");

    // The size is fixed here: bytes appended to the file later are not read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // A read may deliver less than asked, so each round continues at the first unfilled byte.
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failure(WorkbookReadStatus::FileMissing, path + ": " + std::strerror(errno));
        if (got == 0)
            break; // the file shrank while we read it
        filled += static_cast<std::size_t>(got);
    }
    // Drops the zero bytes left at the end when the file turned out shorter than its reported
    // size.
    bytes.resize(filled);

    WorkbookReadResult result;
    std::string problem;
    auto workbook = xls::readWorkbookFile(std::move(bytes), problem);
    if (!workbook)
        return notAWorkbook(path, problem);
    result.workbook = std::move(*workbook);
    return result;
}

} // namespace platform
