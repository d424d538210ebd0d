// The device-model import against the program's database built from res/: each demo model read
// from its function-code workbook and brought in (replacing the model already there, the
// loader's check included), and a ZUNT0612 workbook grown to 1,000 .. 5,000 parameters to show
// how the import grows with the parameter count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/fileexchange/WorkbookBenchSupport.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "platform/MessageBoxService.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "records/Enums.h"
#include "tests/fileexchange/ModelWorkbooks.h"
#include "tests/support/ShippedDatabase.h"

namespace {

namespace fs = std::filesystem;

const fs::path& benchFolder()
{
    static const fs::path folder = workbookpeer::ProcessFolder("vurn-import-bench");
    return folder;
}

std::string seededDatabase(const std::string& name)
{
    return testsupport::BuildShippedDatabase((benchFolder() / name / "DBServer.db").string(), true);
}

bool openStore(CDBOper& db, const std::string& path)
{
    db.InitDB();
    db.SetDBPath(path);
    return db.OpenDB("DBServer", DB_ACCESS) == 1;
}

// The model's workbook: the export's for ZUNT0408 and ZUNT0612, the three sheets for ZUNT0920.
std::string demoWorkbook(int kind)
{
    CDBOper db;
    const std::string database = seededDatabase("source");
    if (!openStore(db, database))
        return {};
    const std::string path = (benchFolder() / ("model-" + std::to_string(kind) + ".xls")).string();
    if (kind == DM_ZUNT0920)
        return platform::writeWorkbook(fxtest::Zunt0920Workbook(db), path).ok() ? path : std::string();
    CFunCodeExcelExport exporter;
    exporter.SetDBPath(database);
    exporter.SetDesktopOpener([](const std::string&) { return true; });
    return exporter.ReadFunCodeTables(kind) && exporter.WriteFunCodeWorkbook(path, "V1", "20261216", kind)
               ? path
               : std::string();
}

// The ZUNT0612 workbook with parameters of Kind 0 appended (and their English rows) until it
// holds `parameters` rows; their serial numbers go on from the last one.
std::string grownWorkbook(int parameters)
{
    platform::WorkbookReadResult read = platform::readWorkbook(demoWorkbook(DM_ZUNT0612));
    platform::Sheet* params = read.workbook.findSheet("功能规范-0612");
    platform::Sheet* english = read.workbook.findSheet("功能规范-0612-英文");
    if (!read.ok() || params == nullptr || english == nullptr)
        return {};
    const std::uint32_t first = params->rowCount();
    int serial = std::stoi(params->cellText(first - 1, 10).value_or("0"));
    for (std::uint32_t r = first; r <= static_cast<std::uint32_t>(parameters); ++r) {
        char code[8];
        std::snprintf(code, sizeof code, "%02X-%02u", 0x20 + (r / 100) % 0xC0, r % 100);
        const std::string name = "扩展参数" + std::to_string(r);
        const char* const cells[] = {"FX扩展", code, name.c_str(), "", "0~65535", "1", "0.000000", "", "0", "☆"};
        for (std::uint32_t c = 0; c < 10; ++c)
            params->setText(r, c, cells[c]);
        params->setText(r, 10, std::to_string(++serial));
        english->setText(r, 0, "FX extension");
        english->setText(r, 1, code);
        english->setText(r, 2, "Extension " + std::to_string(r));
        english->setText(r, 4, "0");
    }
    const std::string path = (benchFolder() / ("grown-" + std::to_string(parameters) + ".xls")).string();
    return platform::writeWorkbook(read.workbook, path).ok() ? path : std::string();
}

void runImports(benchmark::State& state, const std::string& workbook)
{
    platform::MessageBoxRecorder boxes; // the replacement is agreed to
    CDBOper db;
    if (workbook.empty() || !openStore(db, seededDatabase("target"))) {
        state.SkipWithError("no workbook or database");
        return;
    }
    CExcelDataIO io;
    for (auto _ : state) {
        if (!io.ReadFunCodeWorkbook(workbook) || !io.ImportDeviceModel(db)) {
            state.SkipWithError(boxes.texts().empty() ? "import failed" : boxes.texts().back().c_str());
            return;
        }
    }
    state.counters["parameters"] = io.m_nParamRows - 1;
}

void BM_ImportDemoModel(benchmark::State& state)
{
    static const std::string workbooks[] = {demoWorkbook(DM_ZUNT0408), demoWorkbook(DM_ZUNT0612),
                                            demoWorkbook(DM_ZUNT0920)};
    runImports(state, workbooks[state.range(0)]);
}
BENCHMARK(BM_ImportDemoModel)->ArgName("ZUNT0408_0612_0920")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ImportGrownZunt0612(benchmark::State& state)
{
    runImports(state, grownWorkbook(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportGrownZunt0612)
    ->ArgName("parameters")
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) { return workbookpeer::RunBenchmarksInFolder(argc, argv, benchFolder()); }
