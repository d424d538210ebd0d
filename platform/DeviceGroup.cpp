/*
 * Reads the node's group and mode with stat, then asks the group database for that group's name.
 */
#include "DeviceGroup.h"

#include <cerrno>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> groupGrantingAccess(const std::string& path)
{
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0)
        return std::nullopt;
    // Both bits are needed: mode 0660 passes, 0640 does not.
    if ((node.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP) || node.st_gid == 0)
        return std::nullopt;
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 4096));
    group entry{};
    group* found = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles and the lookup repeats until it
    // reaches 1 MiB.
    while (::getgrgid_r(node.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE
           && buffer.size() < (1U << 20))
        buffer.resize(buffer.size() * 2);
    if (found != nullptr && found->gr_name != nullptr && *found->gr_name != '\0')
        return std::string(found->gr_name);
    return std::to_string(node.st_gid);
}

} // namespace platform
