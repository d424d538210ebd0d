#pragma once
// What the workbook benchmarks of the file exchange share: a folder of the process's own for
// their files, LibreOffice as the peer that opens the same files, and their main.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace workbookpeer {

// `prefix`-<pid> under the temporary folder, made when missing.
inline std::filesystem::path ProcessFolder(const std::string& prefix)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// soffice on the PATH; none when LibreOffice is not installed.
inline std::optional<std::string> FindSoffice()
{
    std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/soffice";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// The peer's figure: LibreOffice, with its profile under `folder`, opens the workbook at `path`
// and stores it as CSV in `csvFolder`, once per iteration. Reports the workbook's size.
inline void TimeLibreOfficeOpens(benchmark::State& state, const std::string& soffice, const std::string& folder,
                                 const std::string& csvFolder, const std::string& path)
{
    const std::string command = "'" + soffice + "' -env:UserInstallation=file://" + folder
                                + "/profile --headless --norestore --convert-to csv --outdir '" + csvFolder + "' '"
                                + path + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("LibreOffice could not open the workbook");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// Runs the registered benchmarks with their own options, then removes `folder` with the files
// they left.
inline int RunBenchmarksInFolder(int argc, char** argv, const std::filesystem::path& folder)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

} // namespace workbookpeer
