// The monitor page's cost (not run by ctest).
//
//   monitor_bench                      one kind-2 monitor data message handled: decode, list
//                                      update and the repaint of what changed
//   monitor_bench --cpu-seconds 60     the process's CPU share while the program monitors a
//                                      kind-2 controller (zuntsim in a process of its own)
//                                      for that long, with a car call every 8 s
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "bench/pages/PageBenchSession.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CStateDlg.h"
#include "pages/monitor/CButShape.h"
#include "widgets/CPicDraw.h"

namespace {

using pagebench::App;
using pagebench::PictureFolder;

// The page with the demo ZUNT0612 tables, laid out as the main window lays it out.
struct PageBench : pagebench::DemoTables {
    PageBench() : DemoTables("monitor_bench")
    {
        for (int i = 0; i < 56; ++i)
            floors[static_cast<std::size_t>(i)].FloorText = std::to_string(i + 1);
        painter.LoadResources(PictureFolder());
        painter.m_nDeviceModel = DM_ZUNT0612;
        painter.m_pFloors = &floors;
        painter.m_pRealTimeExtra = tables.realTimeExtra.get();
        painter.m_nShaftHeight = 15 * 3000;

        page.m_pSoftLanguage = &texts;
        page.m_nWndWidth = 1000;
        page.m_nPageHeight = 654;
        page.m_nTabWidth = 166;
        page.m_nDeviceModel = DM_ZUNT0612;
        page.m_nBottomFloor = 1;
        page.m_nTopFloor = 16;
        page.m_nFloorCount = 16;
        page.m_pFloors = &floors;
        page.m_pRealTime = &tables.realTime;
        page.m_nRealTimeCount = static_cast<int>(tables.realTime.size());
        page.m_pStatusWordText = tables.statusWordText.get();
        page.m_pRealTimeExtra = tables.realTimeExtra.get();
        page.m_pCarCallWords = carWords;
        page.m_pHallCallWords = hallWords;
        page.m_pPicDraw = &painter;
        page.m_pRegComm = &reg;
        page.m_pExtComm = &ext;
        page.m_pComm = &reg;
        page.setGeometry(0, 0, 1000, 654);
        page.show();
        page.HideFloorControls();
        page.LayoutFloorControls();
        page.SetupValueList();
        page.repaint();
        QCoreApplication::processEvents();

        reg.m_RealTime = tables.realTime;
        reg.m_pRealTimeExtra = tables.realTimeExtra.get();
        reg.m_CarCallWords = carWords;
        reg.m_HallCallWords = hallWords;
    }

    // What one pass of the worker leaves behind, a little different each time.
    void FillPass(std::int64_t n)
    {
        std::lock_guard lock(reg.TableLock());
        for (std::size_t row = 0; row < tables.realTime.size(); ++row)
            tables.realTime[row].Value = static_cast<int>((n * 7 + static_cast<std::int64_t>(row) * 13) % 900);
        if (tables.realTime.size() > 8)
            tables.realTime[8].Value = static_cast<int>(1 + n % 16);
        carWords[0] = static_cast<std::int32_t>(n & 0xFF);
        hallWords[1] = static_cast<std::int32_t>((n >> 2) & 0xFF);
        reg.m_byMonitorPhase = static_cast<std::uint8_t>(n & 1);
        reg.m_nCarPosition = static_cast<std::int32_t>(100000 + (n * 37) % 45000);
    }

    std::vector<strFloorRec> floors = std::vector<strFloorRec>(56);
    CPicDraw painter;
    std::array<std::int32_t, 4> carWords{};
    std::array<std::int32_t, 8> hallWords{};
    CStateDlg page;
};

void BM_MonitorDataMessageKind2(benchmark::State& state)
{
    static PageBench* bench = new PageBench();
    if (!bench->loaded) {
        state.SkipWithError("the demo ZUNT0612 tables did not load");
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
        bench->FillPass(n++);
        bench->page.OnMonitorData(0, reinterpret_cast<platform::LParam>(&bench->reg));
        // The repaint of the changed list cells, buttons and shaft picture.
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(bench->tables.realTime.size());
}
BENCHMARK(BM_MonitorDataMessageKind2)->Unit(benchmark::kMicrosecond);

int MeasureCpuShare(int seconds)
{
    QApplication& app = App("monitor_bench");
    pagebench::Session session(2);
    if (!session.Connected())
        return 1;
    CKVTDlg_2Dlg* window = &session.Window();

    // Keep the car travelling: alternately call the top and the bottom floor.
    CStateDlg& page = *window->StatePage();
    int calls = 0;
    QTimer caller;
    QObject::connect(&caller, &QTimer::timeout, [&] {
        const int floor = calls++ % 2 == 0 ? page.m_nTopFloor : page.m_nBottomFloor;
        if (CButShape* button = page.CarCallButton(floor - 1))
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    });
    caller.start(8000);
    int floorChanges = 0;
    int lastFloor = page.CurrentFloor();
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (page.CurrentFloor() != lastFloor) {
            ++floorChanges;
            lastFloor = page.CurrentFloor();
        }
    });
    watcher.start(100);

    const pagebench::CpuShare share = pagebench::RunEventLoopFor(app, seconds);
    std::printf("monitoring a kind-2 controller for %.1f s: CPU %.2f s = %.1f %% of one core; %d car calls, "
                "%d floor changes shown, %zu message boxes\n",
                share.wallSeconds, share.cpuSeconds, share.Percent(), calls, floorChanges, session.MessageBoxCount());
    return 0;
}

} // namespace

int main(int argc, char** argv) { return pagebench::BenchMain(argc, argv, "monitor_bench", MeasureCpuShare); }
