// Storing and loading from the pages: a whole ZUNT0920 parameter snapshot through the
// parameter page's database commands, and a one-hour four-channel recording (36,000 samples
// per channel) through the waveform page's, the load including the redraw of the plot. The
// record chooser is answered from a script; the database is the demo database.
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "bench/pages/PageBenchSession.h"
#include "datastore/CDBOper.h"
#include "pages/CChooseDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CWaveDlg.h"
#include "pages/PageStorageDialogs.h"
#include "widgets/DialogResult.h"

namespace {

// Types a fresh name for every store and picks the first row for every load.
class BenchStorage : public PageStorageDialogs {
public:
    QString SaveFile(QWidget*, const FileRequest&) override { return {}; }
    QString OpenFile(QWidget*, const FileRequest&) override { return {}; }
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
};

struct Session {
    Session()
    {
        pagebench::App("storage_bench");
        pagebench::OpenDemoDatabase(db, folder, LANG_ENGLISH, texts);
        db.SetSoftLanguage(&texts);
    }
    QTemporaryDir folder;
    CDBOper db;
    UiTextTable texts;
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

void BM_LoadHourRecordingAndRedraw(benchmark::State& state)
{
    RecordingPage p;
    p.page.OnBnClickedSaveToDb();
    for (auto _ : state) {
        p.page.OnBnClickedLoadFromDb();
        p.page.Plot().Render();
    }
    state.counters["samples"] = static_cast<double>(p.page.Plot().Store().Samples(0).size());
}
BENCHMARK(BM_LoadHourRecordingAndRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
