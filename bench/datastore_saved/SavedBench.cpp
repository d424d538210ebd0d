// Time to store and read back a 1000-parameter snapshot and a one-hour recording (36,000
// samples of four channels) in a database file built from the real schema and UI texts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "datastore/CDBOper.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tools/mkdb/SeedDatabaseBuilder.h"

namespace fs = std::filesystem;

namespace {

// Owns a temporary folder and the open store on the database in it; each benchmark function makes
// its own, so nothing saved by one is seen by another.
class BenchDatabase {
public:
    BenchDatabase()
    {
        std::string pattern = (fs::temp_directory_path() / "vurn-saved-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        const fs::path res = folder_ / "res";
        fs::create_directories(res / "tables");
        fs::copy_file(fs::path(VURN_SOURCE_DIR) / "res/schema.sql", res / "schema.sql");
        // The only table file put into the folder, which is why the build below must not insist on
        // the others.
        fs::copy_file(fs::path(VURN_SOURCE_DIR) / "res/tables/ZUNT_SoftLanguage.tsv",
                      res / "tables/ZUNT_SoftLanguage.tsv");
        SeedOptions options;
        options.resourceFolder = res.string();
        options.databasePath = (folder_ / "DBServer.db").string();
        options.adminPassword = "Bench123";
        options.requireEveryTable = false; // the UI texts only
        SeedDatabaseBuilder::Build(options);
        // The store is opened only after Build() has written the file, and the path has to be set
        // before OpenDB().
        oper.InitDB();
        oper.SetDBPath(options.databasePath);
        oper.OpenDB("DBServer", DB_ACCESS);
    }
    ~BenchDatabase()
    {
        // Closed by hand because the member `oper` is destroyed only after this body has run,
        // which would be after the folder with its database file is gone.
        oper.AdoConn()->CloseDb();
        fs::remove_all(folder_);
    }

    CDBOper oper;

private:
    fs::path folder_;
};

// Codes are distinct and not zero-padded: i = 205 gives "F2-5" with value 1435. Every fiftieth row
// is hidden, the first at i = 49, which makes 20 of the 1000.
std::vector<strParamRec> thousandParams()
{
    std::vector<strParamRec> params(1000);
    for (int i = 0; i < 1000; ++i) {
        params[i].FunCode = "F" + std::to_string(i / 100) + "-" + std::to_string(i % 100);
        params[i].CurValue = i * 7;
        params[i].Kind = i % 50 == 49 ? PK_HIDDEN : PK_NUMBER;
        params[i].UnitName = "Hz";
    }
    return params;
}

// Sample times run from 100 to 100 * 36000 = 3600000 in steps of 100, so they agree with
// StartTime, TimeUnit and EndTime; a change to one needs the others changed too. The raw value
// climbs from 0 to 2999 and starts again, with the float a hundredth of it: k = 3456 gives 456 and
// 4.56.
struct HourRecording {
    strWaveTiming timing;
    WaveChannels channels;
    WaveSampleLists samples;
    HourRecording()
    {
        timing.TimeUnit = 100;
        timing.StartTime = 100;
        timing.EndTime = 3600000;
        for (int c = 0; c < kWaveChannelCount; ++c) {
            channels[c].bEnabled = 1;
            channels[c].AddHi = 16;
            channels[c].AddLo = static_cast<std::uint8_t>(16 + c);
            channels[c].MinUnit = c % 3;
            for (int k = 0; k < 36000; ++k)
                samples[c].push_back({100 * (k + 1), k % 3000, static_cast<float>(k % 3000) / 100.0f});
        }
    }
};

void BM_StoreSnapshot1000(benchmark::State& state)
{
    platform::MessageBoxRecorder quiet;
    BenchDatabase db;
    const auto params = thousandParams();
    int n = 0;
    for (auto _ : state) {
        // The running number gives each iteration a new name (S0, S1, ...), so none meets a
        // snapshot stored earlier in this database, which grows by one snapshot per pass.
        if (db.oper.SaveParamValuesToDB(1000, DM_ZUNT0612, "V1", params, "S" + std::to_string(n++), "1", "", "t") != 1)
            state.SkipWithError("store failed");
    }
}
BENCHMARK(BM_StoreSnapshot1000)->Unit(benchmark::kMillisecond);

void BM_ReadSnapshot1000(benchmark::State& state)
{
    platform::MessageBoxRecorder quiet;
    BenchDatabase db;
    auto params = thousandParams();
    // Stored once, outside the timing. The loop then asks for it as "ZUNT0612Value_S", the name
    // given here behind a prefix for the model and the sort of data.
    db.oper.SaveParamValuesToDB(1000, DM_ZUNT0612, "V1", params, "S", "1", "", "t");
    db.oper.m_nDeviceKind = DM_ZUNT0612;
    for (auto _ : state) {
        if (db.oper.ReadSavedParamTable(1000, params, "ZUNT0612Value_S") != 1)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadSnapshot1000)->Unit(benchmark::kMillisecond);

void BM_StoreRecordingHour(benchmark::State& state)
{
    platform::MessageBoxRecorder quiet;
    BenchDatabase db;
    // Filled before the loop, so that making its 36,000 samples per channel is not timed.
    const HourRecording r;
    int n = 0;
    for (auto _ : state) {
        if (db.oper.SaveWaveToDB(DM_ZUNT0612, "W" + std::to_string(n++), "", "t", r.timing, r.channels, r.samples) != 1)
            state.SkipWithError("store failed");
    }
}
BENCHMARK(BM_StoreRecordingHour)->Unit(benchmark::kMillisecond);

void BM_ReadRecordingHour(benchmark::State& state)
{
    platform::MessageBoxRecorder quiet;
    BenchDatabase db;
    // Not const here, unlike in the store benchmark: it supplies the recording saved once below
    // and then takes what each iteration reads back.
    HourRecording r;
    db.oper.SaveWaveToDB(DM_ZUNT0612, "W", "", "t", r.timing, r.channels, r.samples);
    for (auto _ : state) {
        int kind = 0;
        if (db.oper.ReadSavedWave(kind, "ZUNT0612Wave_W", r.timing, r.channels, r.samples) != 1)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_ReadRecordingHour)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
