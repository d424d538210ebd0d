// The monitor page's cost (not run by ctest).
//
//   monitor_bench                      one kind-2 monitor data message handled: decode, list
//                                      update and the repaint of what changed
//   monitor_bench --cpu-seconds 60     the process's CPU share while the program monitors a
//                                      kind-2 controller (zuntsim in a process of its own)
//                                      for that long, with a car call every 8 s
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "app/shell/ConnectPrompts.h"
#include "app/shell/DeviceConnector.h"
#include "widgets/CButX.h"
#include "widgets/CPicDraw.h"
#include "datastore/CDBOper.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CStateDlg.h"
#include "pages/monitor/CButShape.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialLine.h"
#include "tools/mkdb/SeedDatabaseBuilder.h"
#include "tools/sim/SimController.h"

namespace {

constexpr const char* kAdminPassword = "Bench123";

QApplication& App()
{
    static int argc = 1;
    static char name[] = "monitor_bench";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::string BuildDatabase(const QTemporaryDir& folder)
{
    SeedOptions options;
    options.resourceFolder = std::string(VURN_SOURCE_DIR) + "/res";
    options.databasePath = QDir(folder.path()).filePath(QStringLiteral("DB/DBServer.db")).toStdString();
    options.adminPassword = kAdminPassword;
    SeedDatabaseBuilder::Build(options);
    return options.databasePath;
}

QString PictureFolder()
{
    return QStringLiteral(VURN_PROGRAM_DIR "/SoftResoure/Pic");
}

// The page with the demo ZUNT0612 tables, laid out as the main window lays it out.
struct PageBench {
    PageBench()
    {
        App();
        db.InitDB();
        db.SetDBPath(BuildDatabase(folder));
        db.OpenDB("DBServer", DB_ACCESS);
        db.LoadSoftLanguage(LANG_CHINESE, texts);
        DeviceConnector connector(probe, reg, ext, db);
        std::string version;
        loaded = connector.LoadDeviceTables(DM_ZUNT0612, LANG_CHINESE, ENGINE_SYNC, tables, version);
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

    platform::MessageBoxRecorder boxes;
    QTemporaryDir folder;
    CDBOper db;
    std::vector<std::string> texts;
    CDeviceComm probe;
    CRegisterComm reg;
    CExtComm ext;
    DeviceTables tables;
    bool loaded = false;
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

class BenchPrompts : public ConnectPrompts {
public:
    bool ChoosePort(int& port, int& baud) override
    {
        port = 0;
        baud = 2;
        return true;
    }
    bool AskDevicePassword(CDeviceComm&, int, int) override { return false; }
    bool ConfirmDisconnect() override { return true; }
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int MeasureCpuShare(int seconds)
{
    QApplication& app = App();
    QTemporaryDir folder;
    const QString link = QDir(folder.path()).filePath(QStringLiteral("zuntsim-link"));
    QProcess sim;
    sim.start(QStringLiteral(VURN_PROGRAM_DIR "/zuntsim"),
              {QStringLiteral("--kind"), QStringLiteral("2"), QStringLiteral("--model-dir"),
               QString::fromStdString(zuntsim::SimController::defaultModelDir()), QStringLiteral("--link"), link});
    for (int i = 0; i < 100 && !QFileInfo::exists(link); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!QFileInfo::exists(link)) {
        std::fprintf(stderr, "zuntsim did not start\n");
        return 1;
    }
    platform::setSerialDevicePath("COM1", link.toStdString());

    platform::MessageBoxRecorder boxes;
    BenchPrompts prompts;
    CKVTDlg_2Dlg::Environment environment;
    environment.databasePath = QString::fromStdString(BuildDatabase(folder));
    environment.pictureFolder = PictureFolder();
    environment.prompts = &prompts;
    auto window = std::make_unique<CKVTDlg_2Dlg>(environment);
    QTimer::singleShot(0, window.get(), [&window] {
        CLoadDlg& login = window->LoginDialog();
        login.UserNameEdit()->setText(QStringLiteral("admin"));
        login.PasswordEdit()->setText(QString::fromLatin1(kAdminPassword));
        login.OkButton()->click();
    });
    QTimer leaveAdministration;
    QObject::connect(&leaveAdministration, &QTimer::timeout, [&leaveAdministration] {
        if (auto* admin = qobject_cast<CAdminDlg*>(QApplication::activeModalWidget())) {
            admin->OnBnClickedOk();
            leaveAdministration.stop();
        }
    });
    leaveAdministration.start(10);
    if (!window->OnInitDialog()) {
        std::fprintf(stderr, "the login did not succeed\n");
        return 1;
    }
    window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
    if (!window->m_bOnline) {
        std::fprintf(stderr, "no connection to zuntsim\n");
        return 1;
    }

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

    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    std::printf("monitoring a kind-2 controller for %.1f s: CPU %.2f s = %.1f %% of one core; %d car calls, "
                "%d floor changes shown, %zu message boxes\n",
                wall, cpu, 100.0 * cpu / wall, calls, floorChanges, boxes.texts().size());
    window.reset();
    sim.terminate();
    sim.waitForFinished(3000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cpu-seconds") == 0)
            return MeasureCpuShare(std::atoi(argv[i + 1]));
    App(); // before any widget or pixmap
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
