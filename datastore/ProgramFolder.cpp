/*
 * Finds the executable's folder through Linux's /proc/self/exe link and builds the default
 * database path from it, independent of the working directory.
 */
#include "ProgramFolder.h"

#include <unistd.h>

#include <vector>

std::string ProgramFolder()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path without an error, so a completely filled buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

std::string DefaultDatabasePath()
{
    const std::string folder = ProgramFolder();
    return folder.empty() ? std::string() : folder + "SoftResoure/DB/DBServer.db";
}
