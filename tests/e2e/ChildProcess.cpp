/*
 * Runs a program with its standard output on a pipe, hands that output over line by line within a
 * time limit, and ends the program again. start, readLine and stop share the process id, the read
 * end of the pipe and the text not yet handed out. Two helpers find a program on the search path
 * and wait for a file to appear.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& argv)
{
    // An earlier child is ended first, otherwise its id and pipe would be lost.
    stop();
    int out[2];
    // The child must not inherit the two pipe ends themselves; the duplicate made on its standard
    // output does not carry the close-on-exec flag.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // posix_spawn wants writable char pointers, so they point into this copy, which must not
    // change until the call is over.
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& a : args)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] has to be a path, and argv must not be empty.
    const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers.data(), environ);
    // The parent also gives up its write end here; while it held that, the end of the child's
    // output would never be seen.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return false;
    }
    pid_ = pid;
    stdout_ = out[0];
    return true;
}

std::string ChildProcess::readLine(std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    // A line already buffered is returned at once, whatever the time-out.
    while (buffered_.find('\n') == std::string::npos && stdout_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{stdout_, POLLIN, 0};
        // Each poll gets only the time that is left, so output in small pieces cannot stretch the
        // limit. A partial line stays buffered for the next call.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char chunk[256];
        const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
    const auto end = buffered_.find('\n');
    if (end == std::string::npos)
        return {};
    std::string line = buffered_.substr(0, end);
    // Only the line and its newline go: "a\nb" gives "a" and leaves "b".
    buffered_.erase(0, end + 1);
    return line;
}

void ChildProcess::stop()
{
    // The check matters, as kill with -1 would signal every process it may.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        bool reaped = false;
        // Up to 100 rounds of 10 ms give the child about a second to end before SIGKILL; reaping
        // it leaves no zombie.
        for (int i = 0; i < 100 && !reaped; ++i) {
            reaped = ::waitpid(pid_, &status, WNOHANG) == pid_;
            if (!reaped)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reaped) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    if (stdout_ >= 0)
        ::close(stdout_);
    stdout_ = -1;
    buffered_.clear();
}

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry in PATH means the current directory.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool waitForPath(const std::string& path, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    struct stat info {};
    // The path is tested before the time, so an existing one succeeds even with a time-out of 0.
    while (::stat(path.c_str(), &info) != 0) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace e2e
