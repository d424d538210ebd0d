// The workbooks of the administration against the program's database built from res/: the
// function-code export of ZUNT0612 (all eight sheets), and the UI texts exported to a language
// workbook and imported back from it. Each reports its time and the file size; where LibreOffice
// is installed, the time it takes to open the same file (converted to CSV) is the peer figure.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/fileexchange/WorkbookBenchSupport.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "records/Enums.h"
#include "tests/support/ShippedDatabase.h"

namespace {

namespace fs = std::filesystem;

// The path is fixed on the first call and the reference stays valid until exit, so the workbooks,
// the database and the clean-up in main all use one folder.
const fs::path& benchFolder()
{
    static const fs::path folder = workbookpeer::ProcessFolder("vurn-langfun-bench");
    return folder;
}

// The seeded database, built once.
const std::string& databasePath()
{
    // The benchmark functions ask for this path before their timed loops, so the build is not
    // measured. The static also spares it when the library calls a function again to settle the
    // iteration count.
    static const std::string path =
        testsupport::BuildShippedDatabase((benchFolder() / "DB/DBServer.db").string(), true);
    return path;
}

// The folder path is set before OpenDB, and only a result of 1 counts as open.
bool openStore(CDBOper& db)
{
    db.InitDB();
    db.SetDBPath(databasePath());
    return db.OpenDB("DBServer", DB_ACCESS) == 1;
}

// An empty string means success, otherwise the text is the reason given to SkipWithError. Both
// steps run in each iteration, so the measured time covers reading the tables as well as writing
// the sheets.
std::string funCodeWorkbook(CFunCodeExcelExport& exporter, const std::string& path)
{
    if (!exporter.ReadFunCodeTables(DM_ZUNT0612))
        return "the tables could not be read";
    return exporter.WriteFunCodeWorkbook(path, "V2.14", "20260309", DM_ZUNT0612) ? std::string()
                                                                                 : "the workbook could not be written";
}

// Same convention as funCodeWorkbook: empty on success. The texts are read from the database on
// each call, so that query is part of the export's time.
std::string softLanguageWorkbook(CDBOper& db, CExcelDataIO& io, const std::string& path)
{
    std::vector<std::string> keys, english;
    if (db.ReadSoftLanguage(keys, english) != 1)
        return "the UI texts could not be read";
    fs::remove(path); // a workbook already there holds the sheets a new one creates
    return io.WriteSoftLanguageWorkbook(path, "2026-3-9--14-5", keys, english) ? std::string()
                                                                               : "the workbook could not be written";
}

void BM_FunCodeExportZunt0612(benchmark::State& state)
{
    const std::string path = (benchFolder() / "funcode.xls").string();
    CFunCodeExcelExport exporter;
    exporter.SetDBPath(databasePath());
    // Replaces the desktop opener with one that reports success and starts nothing, so no viewer
    // is launched by the export.
    exporter.SetDesktopOpener([](const std::string&) { return true; });
    for (auto _ : state) {
        if (const std::string error = funCodeWorkbook(exporter, path); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    // Taken after the loop, outside the timing, from the file the last iteration left; the error
    // path returns before it.
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_SoftLanguageExport(benchmark::State& state)
{
    const std::string path = (benchFolder() / "soft-export.xls").string();
    CDBOper db;
    CExcelDataIO io;
    if (!openStore(db)) {
        state.SkipWithError("the database could not be opened");
        return;
    }
    // The store is opened once above; an iteration reads the texts, removes the previous file and
    // writes a new one.
    for (auto _ : state) {
        if (const std::string error = softLanguageWorkbook(db, io, path); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_SoftLanguageImport(benchmark::State& state)
{
    const std::string path = (benchFolder() / "soft-import.xls").string();
    CDBOper db;
    CExcelDataIO io;
    // Writes its own workbook, untimed, so this benchmark also works when a filter leaves the
    // export out. The || skips the writing when the store did not open.
    if (!openStore(db) || !softLanguageWorkbook(db, io, path).empty()) {
        state.SkipWithError("the workbook could not be prepared");
        return;
    }
    for (auto _ : state) {
        // Declared inside the loop so that each import starts from empty lists and not from the
        // rows of the previous one.
        int kind = 0;
        std::string device, version;
        std::vector<std::string> keys, texts;
        // The database is written only after the workbook was read; the time covers both halves.
        if (!io.ReadLanguageWorkbook(kind, path, device, version, keys, texts)
            || db.WriteSoftLanguage(keys, texts) != 1) {
            state.SkipWithError("the workbook could not be imported");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}

// The peer: LibreOffice opens the workbook we wrote and stores it as CSV.
void BM_LibreOfficeOpens(benchmark::State& state, std::string soffice, std::string file)
{
    // Only looks for the file and does not create it: with a filter that selects this benchmark
    // alone, the export has not run and the benchmark is skipped with a message.
    const fs::path path = benchFolder() / file;
    if (!fs::exists(path)) {
        state.SkipWithError("run the export first");
        return;
    }
    const std::string folder = benchFolder().string();
    workbookpeer::TimeLibreOfficeOpens(state, soffice, folder, folder + "/csv", path.string());
}

} // namespace

// These register during static initialisation, before main adds the LibreOffice runs, so in the
// default order the exports have left their files by then.
BENCHMARK(BM_FunCodeExportZunt0612)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftLanguageExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftLanguageImport)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (const auto soffice = workbookpeer::FindSoffice()) {
        // The names must match those used by the two export benchmarks. Three fixed iterations
        // keep the library from repeating a slow program start to find a count.
        for (const char* file : {"funcode.xls", "soft-export.xls"})
            benchmark::RegisterBenchmark((std::string("BM_LibreOfficeOpens/") + file).c_str(), BM_LibreOfficeOpens,
                                         *soffice, std::string(file))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    return workbookpeer::RunBenchmarksInFolder(argc, argv, benchFolder());
}
