// Peak memory of one workbook read, apart from what the process held before it:
//   workbook_read_peak make NAME PATH   writes the benchmark workbook NAME to PATH
//   workbook_read_peak read PATH        reads PATH once, prints the time and the peak
//   workbook_read_peak connection NAME PATH
//                                       the same through the Excel connection (NAME names the
//                                       benchmark workbook, for its sheet)
// Making and reading run as separate processes, so that the writer's memory is not counted.
#include "BenchWorkbooks.h"

#include "platform/ado/Connection.h"
#include "platform/workbook/WorkbookReader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "make") == 0)
        return workbookbench::writeBenchFile(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "connection") == 0) {
        // The database engine's code and first set-up are the process's, not the read's.
        {
            platform::ado::Connection warmUp;
            warmUp.OpenInMemory();
            warmUp.Execute("CREATE TABLE t (F1 TEXT)");
            warmUp.Execute("INSERT INTO t VALUES ('x')");
            warmUp.Query("SELECT rowid, * FROM t");
        }
        const long before = residentKb();
        const auto start = std::chrono::steady_clock::now();
        const auto cells = workbookbench::readThroughConnection(argv[2], argv[3]);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s through the connection ok=%d cells=%zu ms=%.3f peak_kb=%ld\n", argv[3], cells ? 1 : 0,
                    cells.value_or(0), ms, peakKb() - before);
        return cells ? 0 : 1;
    }
    if (argc != 3 || std::strcmp(argv[1], "read") != 0) {
        std::fprintf(stderr, "usage: %s make NAME PATH | read PATH | connection NAME PATH\n", argv[0]);
        return 2;
    }
    const long before = residentKb();
    const auto start = std::chrono::steady_clock::now();
    const auto result = platform::readWorkbook(argv[2]);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::size_t cells = 0;
    for (const platform::Sheet& sheet : result.workbook.sheets())
        cells += sheet.cells().size();
    std::printf("%s ok=%d cells=%zu ms=%.3f peak_kb=%ld\n", argv[2], result.ok() ? 1 : 0, cells, ms, peakKb() - before);
    return result.ok() ? 0 : 1;
}
