// The device-model import as the user runs it: the administration's function-code page, from the
// click on its import button to its "OK" box, on a database built as mkdb builds it
// (SoftResoure/DB/DBServer.db in a folder of its own) and opened as the main window opens it.
// Each demo model comes in from its workbook: ZUNT0408 and ZUNT0612 as the page's export writes
// them, ZUNT0920 in its three sheets; then a ZUNT0612 workbook grown to 1,000 .. 5,000
// parameters shows how the import grows with the parameter count. Every run replaces the model
// registered, the replacement agreed to, as on the shipped database.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/admin/AdminFileDialogs.h"
#include "app/admin/CAdminDlg.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "platform/MessageBoxService.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "records/Enums.h"
#include "tests/fileexchange/ModelWorkbooks.h"
#include "tools/mkdb/SeedDatabaseBuilder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kAdminPassword[] = "Bench123";

const fs::path& benchFolder()
{
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / ("vurn-model-import-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// The program's database as mkdb lays it below a program folder of its own.
std::string builtDatabase(const std::string& programFolder)
{
    SeedOptions options;
    options.resourceFolder = std::string(VURN_SOURCE_DIR) + "/res";
    options.databasePath = (benchFolder() / programFolder / "SoftResoure/DB/DBServer.db").string();
    options.adminPassword = std::string(kAdminPassword);
    options.replaceExisting = true;
    SeedDatabaseBuilder::Build(options);
    return options.databasePath;
}

bool openStore(CDBOper& db, const std::string& path)
{
    db.InitDB();
    db.SetDBPath(path);
    return db.OpenDB("DBServer", DB_ACCESS) == 1;
}

// The model's workbook: the page's export for ZUNT0408 and ZUNT0612 (amend time as its eight
// digits), the three sheets for ZUNT0920, which the export does not write.
std::string demoWorkbook(int kind)
{
    const std::string database = builtDatabase("source");
    CDBOper db;
    if (!openStore(db, database))
        return {};
    const std::string path = (benchFolder() / ("model-" + std::to_string(kind) + ".xls")).string();
    if (kind == DM_ZUNT0920)
        return platform::writeWorkbook(fxtest::Zunt0920Workbook(db), path).ok() ? path : std::string();
    CFunCodeExcelExport exporter;
    exporter.SetDBPath(database);
    exporter.SetDesktopOpener([](const std::string&) { return true; });
    return exporter.ReadFunCodeTables(kind) && exporter.WriteFunCodeWorkbook(path, "V9.00", "20261216", kind)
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

// The chosen workbook, every time the page asks.
class ChosenWorkbook final : public AdminFileDialogs {
public:
    explicit ChosenWorkbook(std::string path) : m_path(QString::fromStdString(std::move(path))) {}
    QString SaveWorkbook(QWidget*, const QString&, const QString&) override { return {}; }
    QString OpenWorkbook(QWidget*, const QString&) override { return m_path; }

private:
    QString m_path;
};

// Agrees to every question and notes when the page's "OK" box comes; any other box is kept as
// the reason the import stopped.
class ImportBoxes final : public platform::MessageBoxService {
public:
    ImportBoxes() { platform::setMessageBoxService(this); }
    ~ImportBoxes() override { platform::setMessageBoxService(nullptr); }
    ImportBoxes(const ImportBoxes&) = delete;
    ImportBoxes& operator=(const ImportBoxes&) = delete;

    platform::MsgAnswer show(const platform::MessageRequest& request) override
    {
        if (request.text == "OK")
            okShown = Clock::now();
        else if (request.buttons == platform::MsgButtons::Ok)
            failure = request.text;
        return platform::MsgAnswer::Ok;
    }

    std::optional<Clock::time_point> okShown;
    std::string failure;
};

// Clicks the page's import button once per iteration; the time is the click's to the "OK" box.
void timeImports(benchmark::State& state, const std::string& workbook)
{
    CDBOper db;
    std::vector<std::string> texts;
    if (workbook.empty() || !openStore(db, builtDatabase("program")) || db.LoadSoftLanguage(LANG_CHINESE, texts) != 1) {
        state.SkipWithError("no workbook or database");
        return;
    }
    db.SetSoftLanguage(&texts);
    CExcelDataIO io;
    io.SetSoftLanguage(&texts);
    ChosenWorkbook chosen(workbook);
    ImportBoxes boxes;

    CAdminDlg dialog;
    strUserInfor user;
    user.nUserLimit = UL_SUPER;
    user.UserName = "admin";
    dialog.SetLoginUser(user);
    dialog.m_pDBOper = &db;
    dialog.m_pExcelDataIO = &io;
    dialog.m_pSoftLanguage = &texts;
    dialog.m_pFileDialogs = &chosen;
    dialog.show();
    dialog.OnBnClickedFunCodeManage();
    auto* importButton = static_cast<QAbstractButton*>(dialog.Control(CAdminDlg::IDC_IMPORT_FUNCODE_OK));
    for (auto _ : state) {
        dialog.OnBnClickedBrowseFunCode();
        boxes.okShown.reset();
        const Clock::time_point clicked = Clock::now();
        importButton->click();
        if (!boxes.okShown) {
            state.SkipWithError(boxes.failure.empty() ? "no OK box" : boxes.failure.c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*boxes.okShown - clicked).count());
        QCoreApplication::processEvents();
    }
    state.counters["parameters"] = io.m_nParamRows - 1;
}

void BM_ImportDemoModel(benchmark::State& state)
{
    static const std::string workbooks[] = {demoWorkbook(DM_ZUNT0408), demoWorkbook(DM_ZUNT0612),
                                            demoWorkbook(DM_ZUNT0920)};
    timeImports(state, workbooks[state.range(0)]);
}
BENCHMARK(BM_ImportDemoModel)
    ->ArgName("ZUNT0408_0612_0920")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ImportGrownZunt0612(benchmark::State& state)
{
    timeImports(state, grownWorkbook(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportGrownZunt0612)
    ->ArgName("parameters")
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(benchFolder(), ignored);
    return 0;
}
