#include "DesktopProgram.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool hasDesktopSession()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

bool OpenWithDesktopProgram(const std::string& path)
{
    if (!hasDesktopSession())
        return false;
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty())
        return false;
    // The path goes to the program as one argument, never through a shell, and absolute, so
    // that it cannot read as an option. Two forks: the program is nobody's child here, and no
    // child is left for this process to wait for.
    std::error_code error;
    std::string file = std::filesystem::absolute(path, error).string();
    if (error || file.empty())
        return false;
    char* const argv[] = {const_cast<char*>(opener.c_str()), file.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
