// A parameter-value workbook of 2000 parameters: the time to write it, the time to check and
// read it back, and the file size. When LibreOffice is installed, the time it takes to open
// the same file (converted to CSV) is given as a figure of a peer program.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/fileexchange/WorkbookBenchSupport.h"
#include "records/Enums.h"
#include "records/Records.h"
#include "fileexchange/CExcelDataIO.h"

namespace {

constexpr int kParams = 2000;

// Each field depends only on the index, so every run handles the same content. For i = 1234 the
// record is F12-34 with range 0~12340, unit Hz, MinUnit 4, Operate 1 and CurValue 8638. The number
// after the dash is not padded: i = 205 gives F2-5.
std::vector<strParamRec> parameters()
{
    std::vector<strParamRec> records(kParams);
    for (int i = 0; i < kParams; ++i) {
        strParamRec& r = records[static_cast<std::size_t>(i)];
        r.FunCode = "F" + std::to_string(i / 100) + "-" + std::to_string(i % 100);
        r.Name = "参数名称" + std::to_string(i);
        r.Area = "0~" + std::to_string(i * 10);
        r.UnitName = i % 2 ? "m/s" : "Hz";
        r.MinUnit = i % 5;
        r.Operate = i % 3;
        r.CurValue = i * 7;
    }
    return records;
}

// Computed anew on each call, yet always the same path, because the process id does not change;
// main therefore removes the very folder the benchmarks wrote to.
std::string benchFolder() { return workbookpeer::ProcessFolder("vurn-pvw-bench").string(); }

// Returns an empty string on success and the reason otherwise.
std::string writeOnce(CExcelDataIO& io, const std::string& path, const std::vector<strParamRec>& records)
{
    // Each write starts without a file at the path; a missing file is no error here. In the write
    // benchmark this removal is part of the measured time.
    std::filesystem::remove(path);
    return io.WriteParamValueWorkbook(path, DM_ZUNT0612, ENGINE_ASYNC, "V1.00", "2026_01_01__00_00_00", records)
               ? std::string()
               : "the workbook could not be written";
}

void BM_WriteParamValueWorkbook(benchmark::State& state)
{
    // Built before the loop, so making the 2000 records is not timed.
    const std::vector<strParamRec> records = parameters();
    const std::string path = benchFolder() + "/write.xls";
    CExcelDataIO io;
    for (auto _ : state) {
        if (const std::string error = writeOnce(io, path, records); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["rows"] = kParams;
}

void BM_ReadParamValueWorkbook(benchmark::State& state)
{
    const std::vector<strParamRec> source = parameters();
    const std::string path = benchFolder() + "/read.xls";
    CExcelDataIO io;
    // The input file is written once, untimed, under a name of its own, so the write benchmark
    // need not have run.
    if (const std::string error = writeOnce(io, path, source); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Starts with the same 2000 records that were written, and the same vector is handed to each
    // read.
    std::vector<strParamRec> target = source;
    for (auto _ : state) {
        int model = 0, engine = 0;
        std::string version;
        // The order matters: model, engine and version go through the check first and are then
        // passed to the table read, which is skipped when the check fails.
        if (!io.CheckParamValueWorkbook(path, model, engine, version)
            || !io.ReadParamValueTable(model, engine, version, target)) {
            state.SkipWithError("the workbook could not be read");
            return;
        }
        // Makes the vector's data count as used, so the compiler cannot drop work on it as having
        // no effect.
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// The peer: LibreOffice opens our file and stores it as CSV.
void BM_LibreOfficeOpensParamValueWorkbook(benchmark::State& state, std::string soffice)
{
    const std::string folder = benchFolder();
    const std::string path = folder + "/peer.xls";
    CExcelDataIO io;
    // Preparing the file is outside the timing; only the runs of LibreOffice are measured.
    if (const std::string error = writeOnce(io, path, parameters()); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The folder is passed twice: the LibreOffice profile goes below it and the CSV lands beside
    // the workbook.
    workbookpeer::TimeLibreOfficeOpens(state, soffice, folder, folder, path);
}

} // namespace

BENCHMARK(BM_WriteParamValueWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadParamValueWorkbook)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Without soffice on the PATH the peer benchmark is not registered at all, so the report lacks
    // it instead of showing an error.
    if (const auto soffice = workbookpeer::FindSoffice())
        benchmark::RegisterBenchmark("BM_LibreOfficeOpensParamValueWorkbook", BM_LibreOfficeOpensParamValueWorkbook,
                                     *soffice)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return workbookpeer::RunBenchmarksInFolder(argc, argv, benchFolder());
}
