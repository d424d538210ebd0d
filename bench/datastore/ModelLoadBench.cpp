// Loading a device model from the database into the records, as a connect does: the demo
// models under res/ and made-up register models of growing size. Reports the time and the
// peak of heap memory in use during one load (counter peak_bytes).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "datastore/CDBOper.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/datastore/load/SyntheticModel.h"
#include "tests/support/ShippedDatabase.h"

namespace fs = std::filesystem;

// Heap bytes in use and their peak, counted by the global allocation functions.
namespace {
// Atomic because allocations can come from several threads at once; both counters are in bytes.
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void* counted(std::size_t size)
{
    // malloc(0) may return null, which the next check would take for exhausted memory, while
    // operator new must give a real pointer even for size 0.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    // Counts the usable size of the block, not the size asked for, because uncounted() can ask for
    // the same figure again when the block is freed. Both sides then match without a header stored
    // in front of each block.
    const long long now = g_inUse += static_cast<long long>(malloc_usable_size(block));
    // A failed exchange loads the current peak into `peak`, so the condition is tested afresh.
    // With now = 500 and peak = 400, another thread raising the peak to 600 makes the exchange
    // fail, and the loop ends with 600 kept.
    for (long long peak = g_peak; now > peak && !g_peak.compare_exchange_weak(peak, now);) {
    }
    return block;
}

void uncounted(void* block)
{
    // Deleting a null pointer is legal and must leave the count alone.
    if (block) {
        g_inUse -= static_cast<long long>(malloc_usable_size(block));
        std::free(block);
    }
}
} // namespace

// These replace the operators for the whole program, so containers and strings inside the
// datastore code are counted too. Memory that a C library takes straight from malloc stays out of
// the figures.
void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { uncounted(block); }

namespace {

// A database in a temporary folder, removed at exit.
struct BenchDatabase {
    fs::path folder;
    std::string path;

    // With tables given, the database holds that model plus the shared tables; with null it is the
    // shipped database.
    explicit BenchDatabase(const synth::Tables* tables)
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "vurn-loadbench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        if (tables) {
            synth::Tables all = *tables;
            for (auto& [name, table] : synth::SharedTables())
                all.emplace(name, table);
            path = synth::BuildDatabase(folder, all).string();
        } else {
            path = testsupport::BuildShippedDatabase((folder / "DB/DBServer.db").string());
        }
    }
    ~BenchDatabase() { fs::remove_all(folder); }
};

const BenchDatabase& demoDatabase()
{
    // Built at the first call and then shared by the three demo benchmarks; as a static it is
    // destroyed at program exit, which removes its folder.
    static const BenchDatabase database(nullptr);
    return database;
}

// One connect's load of a register model: count, load, overlay in English.
void loadRegister(benchmark::State& state, const std::string& dbPath, int kind)
{
    platform::MessageBoxRecorder boxes;
    CDBOper oper;
    oper.SetDBPath(dbPath);
    if (!oper.OpenDB("DBServer", DB_ACCESS)) {
        state.SkipWithError("database");
        return;
    }
    long long peak = 0;
    long long params = 0;
    for (auto _ : state) {
        // Restarting the peak at the bytes now in use makes g_peak - before the growth of this
        // load alone. With 10 MB in use before and a peak of 14 MB, the load counts as 4 MB,
        // whatever the database object already holds.
        const long long before = g_inUse;
        g_peak = before;
        oper.m_nDeviceKind = kind;
        oper.m_nLanguage = LANG_ENGLISH;
        std::string version;
        oper.ReadDeviceInf(version);
        int paramCount = 0, bits = 0, monitor = 0, floors = 0;
        // The count comes first because its paramCount is handed to both the load and the language
        // overlay below.
        oper.CountParamRows(paramCount, bits, monitor, floors);
        // Declared inside the loop so that each load starts with empty vectors and pays for its
        // own allocations; freeing them at the end of the pass is timed as well.
        std::vector<strParamRec> records;
        std::vector<strBitParamRec> bitRows;
        std::vector<strRealTimeRec> items;
        strStatusWordText status;
        std::vector<str40FloorParamRec> floorRows;
        if (!oper.LoadParamTables(ENGINE_ASYNC, paramCount, records, bitRows, items, status, floorRows)) {
            // The last message box text, if there was one, tells why the load was refused.
            state.SkipWithError(boxes.texts().empty() ? "refused" : boxes.texts().back().c_str());
            return;
        }
        oper.ApplyParamLanguage(LANG_ENGLISH, ENGINE_ASYNC, paramCount, monitor, records, bitRows, items, status);
        benchmark::DoNotOptimize(records.data());
        // Keeps the largest growth of all iterations, not the last or the mean.
        peak = std::max(peak, g_peak - before);
        params = static_cast<long long>(records.size());
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["params"] = static_cast<double>(params);
}

void BM_LoadDemo0408(benchmark::State& state) { loadRegister(state, demoDatabase().path, DM_ZUNT0408); }
void BM_LoadDemo0612(benchmark::State& state) { loadRegister(state, demoDatabase().path, DM_ZUNT0612); }

// The extended model has its own count and load calls and record types, so it cannot go through
// loadRegister(); the peak is measured in the same way.
void BM_LoadDemo0920(benchmark::State& state)
{
    platform::MessageBoxRecorder boxes;
    CDBOper oper;
    oper.SetDBPath(demoDatabase().path);
    oper.OpenDB("DBServer", DB_ACCESS);
    long long peak = 0;
    for (auto _ : state) {
        const long long before = g_inUse;
        g_peak = before;
        oper.LoadExtLanguageTexts(2);
        int params = 0, bits = 0, monitor = 0, sys = 0;
        oper.CountParamRowsExt(params, bits, monitor, sys);
        std::vector<strParamRec> records;
        std::vector<strBitParamRec> bitRows;
        std::vector<strExtRealTimeRec> items;
        strExtBitGroup group;
        std::vector<strSysRec> sysRows;
        if (!oper.LoadParamTablesExt(params, records, bitRows, items, group, sysRows)) {
            state.SkipWithError("refused");
            return;
        }
        benchmark::DoNotOptimize(records.data());
        peak = std::max(peak, g_peak - before);
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
}

// Made-up ZUNT0612 models of about state.range(0) parameters.
void BM_LoadSynthetic(benchmark::State& state)
{
    synth::RegisterShape shape;
    // The other rows of the shape are taken off first, so that the total stays near the argument:
    // 625 leaves 594 plain rows less motorPairs.
    shape.plainRows = static_cast<int>(state.range(0)) - 31 - shape.motorPairs;
    const synth::Tables tables = synth::RegisterModel(shape);
    // Built outside the timed loop and removed when the function returns, so each call works on a
    // database of its own.
    const BenchDatabase database(&tables);
    loadRegister(state, database.path, DM_ZUNT0612);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_LoadDemo0408)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDemo0612)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDemo0920)->Unit(benchmark::kMillisecond);
// Each size doubles the one before, so a load that grows linearly should take about twice as long
// at each step; the fit uses the N set by SetComplexityN.
BENCHMARK(BM_LoadSynthetic)
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
