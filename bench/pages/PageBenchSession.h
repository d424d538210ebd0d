#pragma once
// What the page benchmarks share: the offscreen application, the demo database and its tables,
// the pictures, the process's CPU time, and a session of the whole program logged in and
// connected to a zuntsim of its own process on a pty link.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/DeviceConnector.h"
#include "app/shell/DeviceTables.h"
#include "bench/LoggedInWindow.h"
#include "datastore/CDBOper.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/SerialLine.h"
#include "tests/support/ScriptedPrompts.h"
#include "tools/mkdb/SeedDatabaseBuilder.h"
#include "tools/sim/SimController.h"
#include "widgets/CButX.h"

namespace pagebench {

inline constexpr const char* kAdminPassword = "Bench123";

// The one application, on the offscreen platform unless the caller chose another.
inline QApplication& App(const char* programName)
{
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline std::string BuildDatabase(const QTemporaryDir& folder)
{
    SeedOptions options;
    options.resourceFolder = std::string(VURN_SOURCE_DIR) + "/res";
    options.databasePath = QDir(folder.path()).filePath(QStringLiteral("DB/DBServer.db")).toStdString();
    options.adminPassword = kAdminPassword;
    SeedDatabaseBuilder::Build(options);
    return options.databasePath;
}

// Builds the demo database in `folder`, opens `db` on it and loads its UI texts of `language`.
inline void OpenDemoDatabase(CDBOper& db, const QTemporaryDir& folder, int language, UiTextTable& texts)
{
    db.InitDB();
    db.SetDBPath(BuildDatabase(folder));
    db.OpenDB("DBServer", DB_ACCESS);
    db.LoadSoftLanguage(language, texts);
}

inline QString PictureFolder() { return QStringLiteral(VURN_PROGRAM_DIR "/SoftResoure/Pic"); }

// User and system CPU time of the whole process, worker threads included.
inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct CpuShare {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double Percent() const { return wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0.0; }
};

// Runs the event loop for `seconds` and measures what the process spent meanwhile.
inline CpuShare RunEventLoopFor(QApplication& app, int seconds)
{
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    return {CpuSeconds() - cpuBefore,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count()};
}

// The demo database opened with its Chinese UI texts and the ZUNT0612 tables loaded from it, as
// the connect loads them; a page benchmark's page points at these. `loaded` says whether the
// tables loaded.
struct DemoTables {
    explicit DemoTables(const char* programName, int kind = DM_ZUNT0612, int language = LANG_CHINESE)
    {
        App(programName);
        OpenDemoDatabase(db, folder, language, texts);
        DeviceConnector connector(probe, reg, ext, db);
        std::string version;
        loaded = connector.LoadDeviceTables(kind, language, ENGINE_SYNC, tables, version);
    }
    DemoTables(const DemoTables&) = delete;
    DemoTables& operator=(const DemoTables&) = delete;

    platform::MessageBoxRecorder boxes;
    QTemporaryDir folder;
    CDBOper db;
    UiTextTable texts;
    CDeviceComm probe;
    CRegisterComm reg;
    CExtComm ext;
    DeviceTables tables;
    bool loaded = false;
};

// zuntsim of `kind` in its own process, the main window logged in as the super user and
// connected to it at 38400 baud; the monitor page is shown. Connected() says whether all went
// well (what did not is on stderr).
class Session {
public:
    explicit Session(int kind)
    {
        const QString link = QDir(folder_.path()).filePath(QStringLiteral("zuntsim-link"));
        sim_.start(QStringLiteral(VURN_PROGRAM_DIR "/zuntsim"),
                   {QStringLiteral("--kind"), QString::number(kind), QStringLiteral("--model-dir"),
                    QString::fromStdString(zuntsim::SimController::defaultModelDir()), QStringLiteral("--link"), link});
        for (int i = 0; i < 100 && !QFileInfo::exists(link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!QFileInfo::exists(link)) {
            std::fprintf(stderr, "zuntsim did not start\n");
            return;
        }
        platform::setSerialDevicePath("COM1", link.toStdString());

        environment_.databasePath = QString::fromStdString(BuildDatabase(folder_));
        environment_.pictureFolder = PictureFolder();
        environment_.prompts = &prompts_;
        window_ = benchsupport::OpenLoggedIn(environment_, QString::fromLatin1(kAdminPassword));
        if (!window_) {
            std::fprintf(stderr, "the login did not succeed\n");
            return;
        }
        window_->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        if (!window_->m_bOnline) {
            std::fprintf(stderr, "no connection to zuntsim\n");
            return;
        }
        connected_ = true;
    }
    ~Session()
    {
        window_.reset();
        sim_.terminate();
        sim_.waitForFinished(3000);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Connected() const { return connected_; }
    CKVTDlg_2Dlg& Window() { return *window_; }
    std::size_t MessageBoxCount() const { return boxes_.texts().size(); }

private:
    QTemporaryDir folder_;
    QProcess sim_;
    platform::MessageBoxRecorder boxes_;
    testsupport::ScriptedPrompts prompts_;
    CKVTDlg_2Dlg::Environment environment_;
    std::unique_ptr<CKVTDlg_2Dlg> window_;
    bool connected_ = false;
};

// The Google benchmarks of a page benchmark, with their own options.
inline int RunGoogleBenchmarks(int argc, char** argv, const char* programName)
{
    App(programName); // before any widget or pixmap
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main of a page benchmark: `--cpu-seconds N` runs measureCpuShare(N), anything else the
// Google benchmarks.
inline int BenchMain(int argc, char** argv, const char* programName, int (*measureCpuShare)(int seconds))
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cpu-seconds") == 0)
            return measureCpuShare(std::atoi(argv[i + 1]));
    return RunGoogleBenchmarks(argc, argv, programName);
}

} // namespace pagebench
