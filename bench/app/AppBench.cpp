// The program's start-up to the login window, and a connect from the connect button to the
// monitor worker's first data message against the simulated controller at 38400 baud.
//
// Start-up is measured twice: in-process (constructing the main window until its login window
// is shown) and as a process (spawning this program in its child mode, which runs the
// application object as vurn does, until the login window is shown). The login is cancelled at
// once, so nothing after it is timed.
//
// The connect runs the main window's own connect with scripted answers (COM1, baud index 2).
// Its floor is the sum of the fixed reply waits of the exchanges the simulator logged up to the
// first data message; a pty moves bytes at no line speed, so no wire time is added to it.
#include <QApplication>
#include <QWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/CKVTDlg_2App.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "widgets/CButX.h"
#include "bench/LoggedInWindow.h"
#include "bench/PaintGapProbe.h"
#include "bench/SimOnCom1.h"
#include "bench/app/FirstMessageWatch.h"
#include "bench/app/LoginShownWatch.h"
#include "bench/app/ProtocolWaitFloor.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/SerialLine.h"
#include "tests/support/ScriptedPrompts.h"
#include "tools/mkdb/SeedDatabaseBuilder.h"
#include "tools/sim/SimController.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::ScriptedPrompts;
using Clock = std::chrono::steady_clock;

constexpr const char* kLoginChildFlag = "--login-child";
constexpr const char* kLoginFdVariable = "VURN_BENCH_LOGIN_FD";
// Sanity bounds only: a run that passes them is reported as an error, not timed.
constexpr int kChildBoundMs = 30000;
constexpr auto kFirstDataBound = std::chrono::seconds(30);

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vurn-appbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder()
    {
        if (!path_.empty())
            fs::remove_all(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A database from the shipped seed tables; its first user gets a random password.
struct BenchDatabase {
    TempFolder folder;
    std::string path;
    std::string adminPassword;

    bool build(std::string& error)
    {
        if (folder.path().empty()) {
            error = "no temporary folder";
            return false;
        }
        SeedOptions options;
        options.resourceFolder = (fs::path(VURN_SOURCE_DIR) / "res").string();
        options.databasePath = (folder.path() / "DB/DBServer.db").string();
        try {
            adminPassword = SeedDatabaseBuilder::Build(options).adminPassword;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
        path = options.databasePath;
        return true;
    }

    // The main window on this database, logged in as its first user.
    std::unique_ptr<CKVTDlg_2Dlg> openLoggedIn(ConnectPrompts& prompts) const
    {
        CKVTDlg_2Dlg::Environment environment;
        environment.databasePath = QString::fromStdString(path);
        environment.prompts = &prompts;
        return benchsupport::OpenLoggedIn(environment, QString::fromStdString(adminPassword));
    }
};

// Presses the login window's Cancel once, whichever watch event asks first.
void cancelLoginOnce(QObject* login)
{
    QPointer<CLoadDlg> dialog(qobject_cast<CLoadDlg*>(login));
    QTimer::singleShot(0, [dialog] {
        if (dialog && dialog->isVisible())
            dialog->CancelButton()->click();
    });
}

void StartupInProcess(benchmark::State& state)
{
    BenchDatabase database;
    std::string error;
    if (!database.build(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::MessageBoxRecorder boxes;
    ScriptedPrompts prompts;
    // Cancel at the first paint; a platform that never paints is cancelled a second after the show.
    LoginShownWatch watch(
        [](QObject* login) {
            QPointer<QObject> guard(login);
            QTimer::singleShot(1000, [guard] {
                if (guard)
                    cancelLoginOnce(guard);
            });
        },
        cancelLoginOnce);

    double paintedMs = 0;
    int painted = 0;
    for (auto _ : state) {
        watch.Arm();
        CKVTDlg_2Dlg::Environment environment;
        environment.databasePath = QString::fromStdString(database.path);
        environment.prompts = &prompts;
        const Clock::time_point start = Clock::now();
        auto window = std::make_unique<CKVTDlg_2Dlg>(environment);
        const bool loggedIn = window->OnInitDialog();
        if (loggedIn || !watch.Shown()) {
            state.SkipWithError("the login window did not show, or the login was not cancelled");
            break;
        }
        state.SetIterationTime(msBetween(start, *watch.Shown()) / 1000.0);
        if (watch.Painted()) {
            paintedMs += msBetween(start, *watch.Painted());
            ++painted;
        }
        window.reset();
        QCoreApplication::processEvents();
    }
    state.counters["painted_ms"] = painted > 0 ? paintedMs / painted : 0;
}

// Spawns this program in its child mode and waits for the child's word that its login window
// is shown ('S') and painted ('P'); the child ends itself then.
void StartupProcess(benchmark::State& state)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    double paintedMs = 0;
    int painted = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's write end under a known number, without close-on-exec.
        constexpr int kChildFd = 3;
        posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
        const std::string variable = std::string(kLoginFdVariable) + "=" + std::to_string(kChildFd);
        std::vector<std::string> environment{variable};
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::strncmp(*entry, kLoginFdVariable, std::strlen(kLoginFdVariable)) != 0)
                environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        char flag[32];
        std::strcpy(flag, kLoginChildFlag);
        char* argv[] = {self, flag, nullptr};

        const Clock::time_point start = Clock::now();
        pid_t child = 0;
        const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            state.SkipWithError("cannot start the child");
            break;
        }
        std::optional<Clock::time_point> shown;
        std::optional<Clock::time_point> paintedAt;
        pollfd readable{fds[0], POLLIN, 0};
        while (!paintedAt && poll(&readable, 1, kChildBoundMs) > 0) {
            char word = 0;
            if (read(fds[0], &word, 1) != 1)
                break; // the child ended
            if (word == 'S')
                shown = Clock::now();
            else if (word == 'P')
                paintedAt = Clock::now();
        }
        close(fds[0]);
        if (!paintedAt)
            kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!shown) {
            state.SkipWithError("the child's login window did not show");
            break;
        }
        state.SetIterationTime(msBetween(start, *shown) / 1000.0);
        if (paintedAt) {
            paintedMs += msBetween(start, *paintedAt);
            ++painted;
        }
    }
    state.counters["painted_ms"] = painted > 0 ? paintedMs / painted : 0;
}

// What a connect benchmark connects with: the database, on COM1 the simulated controller of
// `kind` (kind 0: a pty nobody answers), and the main window logged in with scripted prompts.
class ConnectSetUp {
public:
    ConnectSetUp() = default;
    ConnectSetUp(const ConnectSetUp&) = delete;
    ConnectSetUp& operator=(const ConnectSetUp&) = delete;
    ~ConnectSetUp() { Finish(); }

    // Empty when all is ready, else what failed.
    std::string Start(int kind)
    {
        std::string error;
        if (!database.build(error))
            return error;
        if (kind == 0) {
            silentMaster_ = posix_openpt(O_RDWR | O_NOCTTY);
            if (silentMaster_ < 0 || grantpt(silentMaster_) != 0 || unlockpt(silentMaster_) != 0)
                return "no pty";
            platform::setSerialDevicePath("COM1", ptsname(silentMaster_));
        } else {
            sim = benchsupport::StartModelOnCom1(kind, error);
            if (!sim)
                return error;
        }
        window = database.openLoggedIn(prompts);
        return window ? std::string() : "login failed";
    }

    // Closes the window, then stops what answered on COM1.
    void Finish()
    {
        if (finished_)
            return;
        finished_ = true;
        window.reset();
        QCoreApplication::processEvents();
        if (sim)
            sim->stop();
        if (silentMaster_ >= 0)
            close(silentMaster_);
        platform::setSerialDevicePath("COM1", "");
    }

    BenchDatabase database;
    std::unique_ptr<zuntsim::SimController> sim;
    platform::MessageBoxRecorder boxes;
    ScriptedPrompts prompts;
    std::unique_ptr<CKVTDlg_2Dlg> window;

private:
    int silentMaster_ = -1;
    bool finished_ = false;
};

void ConnectToMonitor(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const bool extended = kind == 3;
    ConnectSetUp setUp;
    if (const std::string error = setUp.Start(kind); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    zuntsim::SimController& sim = *setUp.sim;
    platform::MessageBoxRecorder& boxes = setUp.boxes;
    CKVTDlg_2Dlg* const window = setUp.window.get();
    FirstMessageWatch firstData({platform::WM_MONITOR_DATA, platform::WM_MONITOR_DATA_EXT});
    boxes.clear();

    double connectMs = 0;
    double connectFloorMs = 0;
    double floorMs = 0;
    std::size_t connectExchanges = 0;
    std::size_t exchanges = 0;
    std::size_t unanswered = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        sim.clearLog();
        firstData.Arm();
        const Clock::time_point start = Clock::now();
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        const Clock::time_point connected = Clock::now();
        if (!window->m_bOnline) {
            state.SkipWithError("the connect failed");
            break;
        }
        const Clock::time_point bound = connected + kFirstDataBound;
        while (!firstData.First() && Clock::now() < bound)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!firstData.First()) {
            state.SkipWithError("no monitor data arrived");
            break;
        }
        const Clock::time_point first = *firstData.First();
        state.SetIterationTime(msBetween(start, first) / 1000.0);

        const auto log = sim.requestLog();
        const ProtocolWaitFloor::Sum toConnected = ProtocolWaitFloor::SumUntil(log, extended, connected);
        const ProtocolWaitFloor::Sum toFirstData = ProtocolWaitFloor::SumUntil(log, extended, first);
        connectMs += msBetween(start, connected);
        connectFloorMs += toConnected.waitMs;
        connectExchanges += toConnected.exchanges;
        floorMs += toFirstData.waitMs;
        exchanges += toFirstData.exchanges;
        unanswered += toFirstData.unanswered;

        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        QCoreApplication::processEvents();
    }
    setUp.Finish();

    const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["kind"] = kind;
    state.counters["floor_ms"] = floorMs / runs;
    state.counters["exchanges"] = static_cast<double>(exchanges) / runs;
    state.counters["unanswered"] = static_cast<double>(unanswered) / runs;
    state.counters["connect_ms"] = connectMs / runs;
    state.counters["connect_floor_ms"] = connectFloorMs / runs;
    state.counters["connect_exchanges"] = static_cast<double>(connectExchanges) / runs;
    state.counters["boxes"] = static_cast<double>(boxes.texts().size());
}

// The longest time the program's windows go without a paint while a connect runs on the UI
// thread. Arg 0: a silent port (a pty nobody answers: every probe waits in vain, then the "no
// device" box); 2 and 3: the simulated controller of that kind. A probe window asks for a
// repaint every 2 ms; the goal is no gap longer than one exchange's longest wait + 30 ms.
void ConnectPaintGap(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    ConnectSetUp setUp;
    if (const std::string error = setUp.Start(kind); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::MessageBoxRecorder& boxes = setUp.boxes;
    CKVTDlg_2Dlg* const window = setUp.window.get();
    benchsupport::PaintGapProbe probe;

    double longestMs = 0;
    double connectMs = 0;
    int paints = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        boxes.clear();
        probe.Arm();
        const Clock::time_point start = Clock::now();
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        const Clock::time_point end = Clock::now();
        probe.Disarm();
        if (window->m_bOnline != (kind != 0)) {
            state.SkipWithError("the connect did not end as expected");
            break;
        }
        state.SetIterationTime(probe.LongestGapMs() / 1000.0);
        longestMs = std::max(longestMs, probe.LongestGapMs());
        connectMs += msBetween(start, end);
        paints += probe.Paints();
        if (window->m_bOnline)
            window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        QCoreApplication::processEvents();
    }
    setUp.Finish();

    // The longest fixed wait of one exchange the connect makes: the probes' 80 ms, and for the
    // kind-3 reads and writes 120 ms.
    const double exchangeWaitMs = kind == 3 ? 120 : 80;
    const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["kind"] = kind;
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["goal_ms"] = exchangeWaitMs + 30;
    state.counters["connect_ms"] = connectMs / runs;
    state.counters["paints"] = paints / runs;
}

// Child mode: tell the parent through its pipe when the login window shows and paints.
void signalLoginToParent()
{
    const char* fdText = std::getenv(kLoginFdVariable);
    if (fdText == nullptr)
        return;
    const int fd = std::atoi(fdText);
    new LoginShownWatch([fd](QObject*) { (void)!write(fd, "S", 1); },
                        [fd](QObject*) {
                            (void)!write(fd, "P", 1);
                            _exit(0);
                        });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(signalLoginToParent)

BENCHMARK(StartupInProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartupProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConnectToMonitor)->Arg(2)->Arg(3)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConnectPaintGap)->Arg(0)->Arg(2)->Arg(3)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kLoginChildFlag) == 0) {
        int childArgc = 1;
        CKVTDlg_2App app;
        return app.InitInstance(childArgc, argv);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
