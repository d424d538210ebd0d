// Writing and reading back a parameter-sized workbook: 2000 rows of 8 columns, texts
// (half of them Chinese) and numbers. Reports the time per workbook and the file size.
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr std::uint32_t kRows = 2000;

platform::Workbook parameterWorkbook()
{
    platform::Workbook workbook;
    platform::Sheet& sheet = workbook.addSheet("功能规范-0612");
    for (std::uint32_t row = 0; row < kRows; ++row) {
        const std::string n = std::to_string(row);
        sheet.setText(row, 0, "F" + std::to_string(row / 100) + "-" + n);
        sheet.setText(row, 1, "参数名称" + n);
        sheet.setText(row, 2, "0~" + std::to_string(row * 10));
        sheet.setNumber(row, 3, row * 0.01);
        sheet.setText(row, 4, row % 2 ? "m/s" : "Hz");
        sheet.setNumber(row, 5, row % 5);
        sheet.setText(row, 6, "0:关闭#\n1:打开#\n", {true});
        sheet.setText(row, 7, "Explanation of parameter " + n + " and its effect on the run");
    }
    return workbook;
}

std::string benchPath()
{
    return (std::filesystem::temp_directory_path() / ("vurn-workbook-bench-" + std::to_string(::getpid()) + ".xls"))
        .string();
}

void BM_WriteWorkbook(benchmark::State& state)
{
    const platform::Workbook workbook = parameterWorkbook();
    const std::string path = benchPath();
    for (auto _ : state) {
        const auto result = platform::writeWorkbook(workbook, path);
        if (!result.ok()) {
            state.SkipWithError(result.detail.c_str());
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["rows"] = kRows;
    std::filesystem::remove(path);
}

void BM_ReadWorkbook(benchmark::State& state)
{
    const std::string path = benchPath();
    if (!platform::writeWorkbook(parameterWorkbook(), path).ok()) {
        state.SkipWithError("cannot write the workbook");
        return;
    }
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto result = platform::readWorkbook(path);
        if (!result.ok()) {
            state.SkipWithError(result.detail.c_str());
            break;
        }
        cells = result.workbook.sheets()[0].cells().size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
