// Storing and loading from the pages: a whole ZUNT0920 parameter snapshot through the
// parameter page's database commands, and a one-hour four-channel recording (36,000 samples
// per channel) through the waveform page's. A loaded recording grows across the plot frame by
// frame: the loads are timed from the click to the last slice painted on the shown page, with
// the event loop running the growth's timer, and one frame of the growth on its own. The record
// chooser and the file dialogs are answered from a script; the database is the demo database.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>

#include <chrono>

#include "bench/pages/PageBenchSession.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CChooseDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CWaveDlg.h"
#include "pages/PageStorageDialogs.h"
#include "pages/logic/wave/WaveGrowth.h"
#include "widgets/DialogResult.h"
#include "tests/doubles/MessageBoxRecorder.h"

namespace {

// Types a fresh name for every store and picks the first row for every load.
class BenchStorage : public PageStorageDialogs {
public:
    QString SaveFile(QWidget*, const FileRequest&) override { return txtPath; }
    QString OpenFile(QWidget*, const FileRequest&) override { return txtPath; }
    int RunChooser(CChooseDlg& chooser) override
    {
        chooser.OnInitDialog();
        if (chooser.m_nMode == CChooseDlg::kStoreSnapshot || chooser.m_nMode == CChooseDlg::kStoreWave)
            chooser.NameEdit()->setText(QStringLiteral("Bench%1").arg(++stored));
        else
            chooser.SelectRow(0);
        chooser.OnBnClickedOk();
        return chooser.result() == IDOK ? IDOK : IDCANCEL;
    }
    int stored = 0;
    QString txtPath; // the TXT wave file of the export and the import; none: cancelled
};

struct Session {
    Session()
    {
        pagebench::App("storage_bench");
        pagebench::OpenDemoDatabase(db, folder, LANG_ENGLISH, texts);
        db.SetSoftLanguage(&texts);
        txtIO.m_pSoftLanguage = &texts;
    }
    QTemporaryDir folder;
    CDBOper db;
    UiTextTable texts;
    CTxtDataIO txtIO;
    BenchStorage storage;
    platform::MessageBoxRecorder boxes;
};

Session& TheSession()
{
    static Session* session = new Session;
    return *session;
}

struct Kind3Page {
    Kind3Page()
    {
        CDBOper& db = s.db;
        db.m_nDeviceKind = DM_ZUNT0920;
        std::string version;
        db.ReadDeviceInf(version);
        db.LoadExtLanguageTexts(2);
        int paramCount = 0, bitCount = 0, monitorCount = 0, sysCount = 0;
        db.CountParamRowsExt(paramCount, bitCount, monitorCount, sysCount);
        db.LoadParamTablesExt(paramCount, params, bits, monitor, bitGroup, sys);
        for (strParamRec& record : params)
            record.CurValue = record.RefValue = 1;
        page.m_pSoftLanguage = &s.texts;
        page.m_nDeviceModel = DM_ZUNT0920;
        page.m_nEngineType = ENGINE_SYNC;
        page.m_pParams = &params;
        page.m_nParamCount = static_cast<int>(params.size());
        page.m_pBitParams = &bits;
        page.m_nBitParamCount = static_cast<int>(bits.size());
        page.m_pExtBitGroup = &bitGroup;
        page.m_pDBOper = &db;
        page.SetStorageDialogs(&s.storage);
        page.LoadDeviceParams();
        page.OnBnClickedShowParam();
    }
    Session& s = TheSession(); // the application before the page
    std::vector<strParamRec> params;
    std::vector<strBitParamRec> bits;
    std::vector<strExtRealTimeRec> monitor;
    strExtBitGroup bitGroup;
    std::vector<strSysRec> sys;
    CParamDlg page;
};

void BM_StoreKind3Snapshot(benchmark::State& state)
{
    Kind3Page p;
    for (auto _ : state)
        p.page.OnBnClickedUploadToDb();
    state.counters["parameters"] = static_cast<double>(p.params.size());
}
BENCHMARK(BM_StoreKind3Snapshot)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadKind3Snapshot(benchmark::State& state)
{
    Kind3Page p;
    p.page.OnBnClickedUploadToDb();
    for (auto _ : state)
        p.page.OnBnClickedImportFromDb();
    state.counters["parameters"] = static_cast<double>(p.params.size());
}
BENCHMARK(BM_LoadKind3Snapshot)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr int kHourSamples = 36000;

struct RecordingPage {
    RecordingPage()
    {
        int countA = 0, countB = 0;
        s.db.CountWaveInf(countA, countB);
        s.db.LoadWaveInf(LANG_ENGLISH, countA, countB, waveInf, waveInfExt);
        page.resize(1000, 680);
        page.m_pSoftLanguage = &s.texts;
        page.m_pDBOper = &s.db;
        page.m_pTxtIO = &s.txtIO;
        page.m_nDeviceModel = DM_ZUNT0612;
        page.m_pWaveInf = &waveInf;
        page.m_nWaveInfCount = countA;
        page.m_pExtWaveInf = &waveInfExt;
        page.m_nExtWaveInfCount = countB;
        page.m_nTabHeight = 26;
        page.m_nTabWidth = 166;
        page.SetStorageDialogs(&s.storage);
        page.LayoutControls(); // four channels bound to the first four definitions
        page.Plot().ResetTimeAxis();
        for (int k = 0; k < kHourSamples; ++k)
            page.Plot().AddSample(0, {k % 1000, (k * 7) % 1000, 500 - k % 500, k % 3});
    }
    Session& s = TheSession(); // the application before the page
    std::vector<strWaveInfRec> waveInf;
    std::vector<strWaveInfRec> waveInfExt;
    CWaveDlg page;
};

void BM_StoreHourRecording(benchmark::State& state)
{
    RecordingPage p;
    for (auto _ : state)
        p.page.OnBnClickedSaveToDb();
    state.counters["samples"] = static_cast<double>(p.page.Plot().Store().Samples(0).size());
}
BENCHMARK(BM_StoreHourRecording)->Unit(benchmark::kMillisecond)->Iterations(5);

// The load and the whole plot drawn in one step, as a load was shown before it grew: the
// figure to compare the growth's with.
void BM_LoadHourRecordingAndRedrawAtOnce(benchmark::State& state)
{
    RecordingPage p;
    p.page.OnBnClickedSaveToDb();
    for (auto _ : state) {
        p.page.OnBnClickedLoadFromDb();
        p.page.Plot().FinishGrowth();
        p.page.Plot().Render();
    }
    state.counters["samples"] = static_cast<double>(p.page.Plot().Store().Samples(0).size());
}
BENCHMARK(BM_LoadHourRecordingAndRedrawAtOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the click to the last slice of the growth painted on the shown page; the event loop
// runs the growth's frames. Counters: the frames painted, and the load itself up to the first
// frame (the rest is the growth's time).
template <typename Load>
void TimeLoadToLastSlice(benchmark::State& state, RecordingPage& p, Load load)
{
    using Clock = std::chrono::steady_clock;
    p.page.show();
    QCoreApplication::processEvents();
    double frames = 0;
    double loadMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        load();
        loadMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        int lastDrawn = -1;
        const CWavePlot& plot = p.page.Plot();
        while (p.page.Growing() || plot.LoadedColumnsDrawn() < plot.LoadedColumns()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (plot.LoadedColumnsDrawn() != lastDrawn) {
                lastDrawn = plot.LoadedColumnsDrawn();
                ++frames;
            }
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / runs;
    state.counters["load_ms"] = loadMs / runs;
    state.counters["samples"] = static_cast<double>(p.page.Plot().Store().Samples(0).size());
}

void BM_LoadHourRecordingFromDbToLastSlice(benchmark::State& state)
{
    RecordingPage p;
    p.page.OnBnClickedSaveToDb();
    TimeLoadToLastSlice(state, p, [&] { p.page.OnBnClickedLoadFromDb(); });
}
BENCHMARK(BM_LoadHourRecordingFromDbToLastSlice)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LoadHourRecordingFromTxtToLastSlice(benchmark::State& state)
{
    RecordingPage p;
    p.s.storage.txtPath = QDir(p.s.folder.path()).filePath(QStringLiteral("hour.txt"));
    p.page.OnBnClickedExportTxt();
    TimeLoadToLastSlice(state, p, [&] { p.page.OnBnClickedImportTxt(); });
    p.s.storage.txtPath.clear();
}
BENCHMARK(BM_LoadHourRecordingFromTxtToLastSlice)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One frame of the growth of a loaded hour: the next slice drawn (a tenth of the plot's
// columns over four channels) and the plot copied to the page.
void BM_LoadedGrowthFrame(benchmark::State& state)
{
    RecordingPage p;
    p.page.OnBnClickedSaveToDb();
    p.page.OnBnClickedLoadFromDb();
    CWavePlot& plot = p.page.Plot();
    const int columns = plot.LoadedColumns();
    const int slice = (columns + wave::GrowthSchedule::kFrames - 1) / wave::GrowthSchedule::kFrames;
    QImage screen(1000, 680, QImage::Format_RGB32);
    {
        QPainter painter(&screen);
        plot.Paint(painter, std::nullopt); // the growth's start, a frame before the timed ones
    }
    for (auto _ : state) {
        if (!plot.Growing()) {
            state.PauseTiming();
            plot.DrawLoaded();
            QPainter painter(&screen);
            plot.Paint(painter, std::nullopt);
            state.ResumeTiming();
        }
        plot.GrowLoaded(plot.LoadedColumnsShown() + slice);
        QPainter painter(&screen);
        plot.Paint(painter, std::nullopt);
    }
    state.counters["columns_per_frame"] = slice;
}
BENCHMARK(BM_LoadedGrowthFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
