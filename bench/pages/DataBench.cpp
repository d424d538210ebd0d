// The data-management page's cost over a database with 1,000 stored snapshots and 200 wave
// recordings (not run by ctest):
//
//   BM_ShowPageFirstTime   the first showing: the record list filled and the model tables read
//   BM_ShowPage            every later showing: the record list filled again
//   BM_OpenSnapshot        choosing a ZUNT0612 snapshot whose table holds 424 rows: its values
//                          read, the group tree rebuilt and the first group listed
//   BM_ApplyEdit           one typed value applied: checked, shown and written into the table
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "bench/pages/PageBenchSession.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CDateOperDlg.h"
#include "pages/controls/ClistCtrlX.h"
#include "tests/doubles/MessageBoxRecorder.h"

namespace {

// The constructor must store exactly these numbers, since BM_ShowPageFirstTime expects 1000 + 200
// = 1200 rows in the list.
constexpr int kSnapshots = 1000;
constexpr int kRecordings = 200;
constexpr int kOpenedRows = 424;

// Turns n seconds after midnight into a save time: 999 gives 2024_01_01__00_16_39. The hour wraps
// at 24, so times repeat only from n = 86400 on.
std::string SaveTime(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "2024_01_01__%02d_%02d_%02d", n / 3600 % 24, n / 60 % 60, n % 60);
    return text;
}

// The set-up shared by all benchmarks here: a filled database and the objects the page points to.
// Its pages hold raw pointers to these members, so it must outlive them.
struct DataBench {
    DataBench()
    {
        pagebench::App("data_bench");
        pagebench::OpenDemoDatabase(db, folder, LANG_CHINESE, texts);
        db.SetSoftLanguage(&texts);

        std::vector<strParamRec> params;
        std::vector<str40FloorParamRec> unused;
        db.ReadModelParamTable(DM_ZUNT0612, LANG_CHINESE, db.GetModelParamCount(DM_ZUNT0612), params, unused);
        // Gives the saved parameters the values 0 to 4 in turn.
        for (std::size_t i = 0; i < params.size(); ++i)
            params[i].CurValue = static_cast<int>(i % 5);
        // Two whole snapshots to switch between, their tables padded to the benchmark's size
        // with rows of codes the model does not have; the rest small (the list reads only the
        // catalogue).
        for (const char* name : {"BigA", "BigB"}) {
            db.SaveParamValuesToDB(static_cast<int>(params.size()), DM_ZUNT0612, "V2.0", params, name, "2", "",
                                   SaveTime(0));
            const std::string table = std::string("ZUNT0612Value_") + name;
            // Counts what the save stored and adds only the difference. With 300 rows present, the
            // loop would add X300 to X423 and end at 424; with 424 or more it adds nothing.
            const int have = db.AdoConn()->GetRecordset("SELECT count(*) FROM \"" + table + "\"")->Field(0).toInt32();
            for (int i = have; i < kOpenedRows; ++i)
                db.AdoConn()->ExecuteSql("INSERT INTO \"" + table + "\" VALUES (?, 0, 0, '', 0, 0)",
                                         {"X" + std::to_string(i)});
        }
        // Starts at 2 because BigA and BigB are the first two snapshots: 2 to 999 adds 998 and
        // makes 1000. Every third one is filed under ZUNT0408, so the list mixes both models.
        for (int n = 2; n < kSnapshots; ++n)
            db.SaveParamValuesToDB(5, n % 3 == 0 ? DM_ZUNT0408 : DM_ZUNT0612, "V2.0", params, "S" + std::to_string(n),
                                   "1", "comment " + std::to_string(n), SaveTime(n));
        strWaveTiming timing;
        timing.TimeUnit = 100;
        timing.StartTime = 100;
        timing.EndTime = 200;
        WaveChannels channels;
        channels[0].bEnabled = 1;
        WaveSampleLists samples;
        // One enabled channel with two samples, placed at the start and end time set above, is
        // enough, as these benchmarks only list the recordings and never open one.
        samples[0] = {{100, 1, 1.0f}, {200, 2, 2.0f}};
        for (int n = 0; n < kRecordings; ++n)
            db.SaveWaveToDB(DM_ZUNT0612, "W" + std::to_string(n), "", SaveTime(n), timing, channels, samples);

        excel.SetSoftLanguage(&texts);
        txt.m_pSoftLanguage = &texts;
    }

    // Wires the page to the shared objects before showing it, but does not fill it: the caller has
    // to call RefreshPage, which lets BM_ShowPageFirstTime time that step alone.
    std::unique_ptr<CDateOperDlg> NewPage()
    {
        auto page = std::make_unique<CDateOperDlg>();
        page->m_pDBOper = &db;
        page->m_pTxtIO = &txt;
        page->m_pExcelIO = &excel;
        page->m_pSoftLanguage = &texts;
        page->setGeometry(0, 0, 994, 628);
        page->show();
        return page;
    }
    // Finds a snapshot by its table name, as its position in the list is not known beforehand. The
    // page must have been refreshed first; -1 means no such row.
    int RowOf(const CDateOperDlg& page, const std::string& table) const
    {
        for (std::size_t i = 0; i < page.RecordRows().size(); ++i)
            if (page.RecordRows()[i].TableName == table)
                return static_cast<int>(i);
        return -1;
    }

    QTemporaryDir folder;
    CDBOper db;
    UiTextTable texts;
    CTxtDataIO txt;
    CExcelDataIO excel;
    // Collects the message boxes raised while the benchmarks run; BM_ApplyEdit reads an empty list
    // as a sign that no edit was refused.
    platform::MessageBoxRecorder boxes;
};

// One object serves every benchmark, so what one of them writes to the database is still there for
// the next.
DataBench& Bench()
{
    static DataBench* bench = new DataBench;
    return *bench;
}

void BM_ShowPageFirstTime(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new page for each iteration, because the model tables are read only at a page's first
        // showing. Creating and destroying it happen while the timer is paused.
        auto page = Bench().NewPage();
        state.ResumeTiming();
        page->RefreshPage();
        // Handles the pending events inside the timing, so the repaint they trigger counts as part
        // of the showing.
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (page->RecordList()->GetItemCount() != kSnapshots + kRecordings)
            state.SkipWithError("the list is not full");
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowPageFirstTime)->Unit(benchmark::kMillisecond);

void BM_ShowPage(benchmark::State& state)
{
    auto page = Bench().NewPage();
    // This untimed first showing takes the reading of the model tables out of the measurement.
    page->RefreshPage();
    for (auto _ : state) {
        page->RefreshPage();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ShowPage)->Unit(benchmark::kMillisecond);

void BM_OpenSnapshot(benchmark::State& state)
{
    auto page = Bench().NewPage();
    page->RefreshPage();
    const int rows[] = {Bench().RowOf(*page, "ZUNT0612Value_BigA"), Bench().RowOf(*page, "ZUNT0612Value_BigB")};
    int next = 0;
    for (auto _ : state) {
        page->ChooseRecordRow(rows[next]);
        QCoreApplication::processEvents();
        // Alternates between 0 and 1, so each iteration opens the other snapshot and never the one
        // already shown.
        next ^= 1;
    }
    // Checked once after the loop, so the check costs no measured time.
    if (page->ShownParams().empty() || page->ValueList()->GetItemCount() == 0)
        state.SkipWithError("no values shown");
}
BENCHMARK(BM_OpenSnapshot)->Unit(benchmark::kMillisecond);

void BM_ApplyEdit(benchmark::State& state)
{
    auto page = Bench().NewPage();
    page->RefreshPage();
    page->ChooseRecordRow(Bench().RowOf(*page, "ZUNT0612Value_BigA"));
    page->ChooseValueRow(3); // F0-03, a number with three decimals
    // Two different values in turn, so each apply changes what the previous one left.
    const QString values[] = {QStringLiteral("1.250"), QStringLiteral("1.500")};
    int next = 0;
    for (auto _ : state) {
        page->ValueEdit()->setText(values[next]);
        page->OnBnClickedApplyValue();
        QCoreApplication::processEvents();
        next ^= 1;
    }
    // The recorder is shared and not cleared here, so a box raised earlier in the process also
    // fails this check.
    if (page->EditMode() != 6 || !Bench().boxes.texts().empty())
        state.SkipWithError("the edit was not applied");
}
BENCHMARK(BM_ApplyEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    pagebench::App("data_bench");
    benchmark::Initialize(&argc, argv);
    // Builds the shared set-up before the run, so that filling the database does not fall into the
    // first benchmark that asks for it.
    Bench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
