// Writing a parameter-sized workbook, and reading back each of the benchmark workbooks
// (see BenchWorkbooks.h). Reports the time per workbook, the file size and the cells read.
#include "BenchWorkbooks.h"

#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

std::string benchPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path()
            / ("vurn-workbook-bench-" + std::to_string(::getpid()) + "-" + name + ".xls"))
        .string();
}

void BM_WriteWorkbook(benchmark::State& state)
{
    const platform::Workbook workbook = workbookbench::parameterWorkbook();
    const std::string path = benchPath("write");
    for (auto _ : state) {
        const auto result = platform::writeWorkbook(workbook, path);
        if (!result.ok()) {
            state.SkipWithError(result.detail.c_str());
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// Writes the named benchmark workbook, then times `read` of it: the cells it met, or nullopt
// with `refusal` saying why not. Reports the cells, and the file size when `withFileSize`.
template <typename Read>
void TimeReads(benchmark::State& state, const char* name, Read read, bool withFileSize)
{
    const std::string path = benchPath(name);
    if (!workbookbench::writeBenchFile(name, path)) {
        state.SkipWithError("cannot write the workbook");
        return;
    }
    std::size_t cells = 0;
    std::string refusal;
    for (auto _ : state) {
        const std::optional<std::size_t> got = read(path, refusal);
        if (!got) {
            state.SkipWithError(refusal.c_str());
            break;
        }
        cells = *got;
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = static_cast<double>(cells);
    if (withFileSize)
        state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_ReadWorkbook(benchmark::State& state, const char* name)
{
    TimeReads(
        state, name,
        [](const std::string& path, std::string& refusal) -> std::optional<std::size_t> {
            const auto result = platform::readWorkbook(path);
            if (!result.ok()) {
                refusal = result.detail;
                return std::nullopt;
            }
            std::size_t cells = 0;
            for (const platform::Sheet& sheet : result.workbook.sheets())
                cells += sheet.cells().size();
            return cells;
        },
        true);
}

// The same workbooks through the Excel connection: open, SELECT * FROM the sheet, the first
// 17 columns of every row of the answer looked at.
void BM_ReadThroughConnection(benchmark::State& state, const char* name)
{
    TimeReads(
        state, name,
        [name](const std::string& path, std::string& refusal) {
            const std::optional<std::size_t> cells = workbookbench::readThroughConnection(name, path);
            if (!cells)
                refusal = "the connection refused the workbook";
            return cells;
        },
        false);
}

} // namespace

BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWorkbook, parameters_2000, "parameters-2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWorkbook, rows_65536, "rows-65536")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWorkbook, cell_IV65536, "cell-IV65536")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWorkbook, claimed_65536x256, "claimed-65536x256")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ReadThroughConnection, parameters_2000, "parameters-2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadThroughConnection, rows_65536, "rows-65536")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadThroughConnection, cell_IV65536, "cell-IV65536")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadThroughConnection, claimed_65536x256, "claimed-65536x256")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
