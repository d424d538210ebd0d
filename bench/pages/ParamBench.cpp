// The parameter page's cost (not run by ctest).
//
//   param_bench              one parameter data message of a 40-row kind-2 group handled:
//                            value refresh of the list and the repaint of what changed
//   param_bench --upload     the whole-table upload of the first showing after a connect, per
//                            kind, against zuntsim at 38400 baud: its time against the sum of
//                            the fixed reply waits of the exchanges it made; the longest time
//                            a window that asks for a repaint every 2 ms went undrawn while it
//                            ran, and the longest gap between two paints of the program's own
//                            windows (the progress bar standing still)
//   param_bench --benchmark_filter=TerminalButton/
//                            a click of the terminal button on the offline page with the demo
//                            tables of ZUNT0408, ZUNT0612 and ZUNT0920 in both UI languages: the
//                            first after a connection or language (every text of the view built
//                            and measured) and a repeated one (the kept measures laid out); the
//                            10 ms the page waits after stopping its worker is left out (virtual
//                            time)
//   param_bench --benchmark_filter=TerminalButtonOnline
//                            per kind, against zuntsim at 38400 baud with the reading worker
//                            running: from the first click of the terminal button after a
//                            connect to the first paint of the list in its terminal layout
//                            (the click's own handling as returned_ms), and the same for a
//                            later click after going back to the parameter view
//   param_bench --benchmark_filter=TreeGroupOnline
//                            per kind, the same for a group chosen in the parameter tree, first
//                            and later; kind 3 also for the groups of its terminal tree
//   param_bench --benchmark_filter=QuickClicks
//                            per kind, every group of the parameter tree chosen 0.2 s apart with
//                            the reading worker running: from the last choice to the list's
//                            first paint of its group, and to its first paint of a value read
//   param_bench --benchmark_filter=Download
//                            the download with the page's own questions answered at once: from
//                            the answer that starts it to the progress box's first paint, and to
//                            the main window's first paint where the question stood (kinds 2
//                            and 3; offscreen unless QT_QPA_PLATFORM says otherwise)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "bench/LoggedInWindow.h"
#include "bench/PaintGapProbe.h"
#include "bench/SimOnCom1.h"
#include "bench/pages/PageBenchSession.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CParamDlg.h"
#include "pages/logic/ParamListFiller.h"
#include "pages/controls/ClistCtrlX.h"
#include "tests/doubles/FakeClock.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tools/sim/SimController.h"
#include "widgets/CButX.h"
#include "widgets/CShowOnlyDlg.h"
#include "widgets/CShowSureDlg.h"

namespace {

constexpr int kGroupRows = 40;

QApplication& App() { return pagebench::App("param_bench"); }

using pagebench::BuildDatabase;

// The page offline with the demo tables of `kind` (their values read), `size` large, in the
// parameter view as the main window shows it.
void ShowWithTables(CParamDlg& page, pagebench::DemoTables& demo, int kind, QSize size)
{
    for (strParamRec& rec : demo.tables.params)
        rec.CurValue = rec.RefValue = 0;
    page.m_pSoftLanguage = &demo.texts;
    page.m_nWndWidth = size.width();
    page.m_nPageHeight = size.height();
    page.m_nDeviceModel = kind;
    page.m_pParams = &demo.tables.params;
    page.m_nParamCount = static_cast<int>(demo.tables.params.size());
    page.m_pBitParams = &demo.tables.bitParams;
    page.m_nBitParamCount = static_cast<int>(demo.tables.bitParams.size());
    page.m_pRealTime = &demo.tables.realTime;
    page.m_pExtBitGroup = demo.tables.extBitGroup.get();
    page.m_pRegComm = &demo.reg;
    page.m_pExtComm = &demo.ext;
    page.m_pComm = kind == DM_ZUNT0920 ? static_cast<CDeviceComm*>(&demo.ext) : static_cast<CDeviceComm*>(&demo.reg);
    page.setGeometry(QRect(QPoint(0, 0), size));
    page.LoadDeviceParams();
    page.show();
    page.OnBnClickedShowParam();
}

// The page with the demo ZUNT0612 tables, offline, showing a group of 40 records.
struct PageBench : pagebench::DemoTables {
    PageBench() : DemoTables("param_bench")
    {
        // The first group of at least 40 records keeps its first 40.
        std::size_t first = 0;
        while (loaded && first < tables.params.size()) {
            std::size_t end = first;
            while (end < tables.params.size() && tables.params[end].FunGroup == tables.params[first].FunGroup)
                ++end;
            if (end - first >= kGroupRows) {
                for (std::size_t i = first + kGroupRows; i < end; ++i)
                    tables.params[i].FunGroup += " (rest)";
                break;
            }
            first = end;
        }
        groupFirst = first;
        group = tables.params[first].FunGroup;
        ShowWithTables(page, *this, DM_ZUNT0612, QSize(1000, 654));
        loaded =
            loaded && page.SelectGroup(QString::fromStdString(group)) && page.MainList()->GetItemCount() == kGroupRows;
        page.repaint();
        QCoreApplication::processEvents();

        reg.m_nParamMode = CRegisterComm::kReadParams;
        reg.m_Params = std::span<strParamRec>(tables.params).subspan(groupFirst, kGroupRows);
        reg.m_nRegCount = kGroupRows;
    }

    // What one pass of the worker leaves behind, a little different each time.
    void FillPass(std::int64_t n)
    {
        std::lock_guard lock(reg.TableLock());
        for (std::size_t i = 0; i < kGroupRows; ++i)
            reg.m_Params[i].CurValue = static_cast<int>((n * 7 + static_cast<std::int64_t>(i) * 13) % 3);
        reg.m_byRunning = static_cast<std::uint8_t>(n & 1);
    }

    std::size_t groupFirst = 0;
    std::string group;
    CParamDlg page;
};

void BM_ParamDataMessage40Rows(benchmark::State& state)
{
    static PageBench* bench = new PageBench();
    if (!bench->loaded) {
        state.SkipWithError("the demo ZUNT0612 tables or their 40-row group did not load");
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
        bench->FillPass(n++);
        // The pass's message names the group's rows of the page's table.
        const RowsChanged rows{static_cast<int>(bench->groupFirst), static_cast<int>(kGroupRows)};
        bench->page.OnParamData(rows.Pack(), reinterpret_cast<platform::LParam>(&bench->reg));
        // The repaint of the changed cells.
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(bench->page.MainList()->GetItemCount());
}
BENCHMARK(BM_ParamDataMessage40Rows)->Unit(benchmark::kMicrosecond);

// ---- the terminal button --------------------------------------------------------------------------

// The page offline with the demo tables of a model, in the parameter view as the main window
// shows it.
struct TerminalBench : pagebench::DemoTables {
    TerminalBench(int kind, int language) : DemoTables("param_bench", kind, language)
    {
        ShowWithTables(page, *this, kind, QSize(990, 623));
        QCoreApplication::processEvents();
    }
    static TerminalBench& Of(int kind, int language)
    {
        static std::map<std::pair<int, int>, std::unique_ptr<TerminalBench>> benches;
        std::unique_ptr<TerminalBench>& bench = benches[{kind, language}];
        if (!bench)
            bench = std::make_unique<TerminalBench>(kind, language);
        return *bench;
    }

    CParamDlg page;
};

// range(0): the model, range(1): the UI language; range(2): 1 a repeated click, 0 the first of a
// connection or language.
void BM_TerminalButton(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    TerminalBench& bench = TerminalBench::Of(kind, static_cast<int>(state.range(1)));
    if (!bench.loaded) {
        state.SkipWithError("the demo tables did not load");
        return;
    }
    const bool repeated = state.range(2) != 0;
    platform::FakeClock clock;
    const platform::ScopedClock virtualTime(clock);
    bench.page.ForgetTerminalTexts();
    if (repeated)
        bench.page.OnBnClickedShowTerminal();
    for (auto _ : state) {
        if (!repeated)
            bench.page.ForgetTerminalTexts();
        bench.page.OnBnClickedShowTerminal();
    }
    QCoreApplication::processEvents();
    state.counters["rows"] = static_cast<double>(bench.page.MainList()->GetItemCount());
}
BENCHMARK(BM_TerminalButton)
    ->ArgNames({"kind", "language", "repeated"})
    ->ArgsProduct({{DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0920}, {LANG_CHINESE, LANG_ENGLISH}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// ---- the upload ---------------------------------------------------------------------------------

// The time between two paints of any of the program's own windows, while it watches.
class PaintGaps : public QObject {
public:
    explicit PaintGaps(const QWidget* notOurs) : notOurs_(notOurs) {}
    void Start()
    {
        watching_ = true;
        last_.start();
        longestMs_ = 0;
        paints_ = 0;
    }
    void Stop() { watching_ = false; }
    double LongestMs() const { return longestMs_; }
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (watching_ && event->type() == QEvent::Paint && object->isWidgetType() && object != notOurs_) {
            longestMs_ = std::max(longestMs_, static_cast<double>(last_.nsecsElapsed()) / 1e6);
            last_.restart();
            ++paints_;
        }
        return false;
    }

private:
    const QWidget* notOurs_;
    bool watching_ = false;
    QElapsedTimer last_;
    double longestMs_ = 0;
    int paints_ = 0;
};

// The fixed wait of one exchange of the upload.
int UploadWaitMs(std::uint8_t function)
{
    switch (function) {
    case 0x03:
        return CRegisterComm::kReadWaitMs;
    case 0x89:
        return CExtComm::kBulkWaitMs;
    default:
        return 0;
    }
}

int MeasureUpload()
{
    App();
    std::printf("%-5s %9s %9s %8s %9s %11s %8s %10s %10s\n", "kind", "requests", "upload ms", "waits ms", "vs waits",
                "window gap", "goal", "bar still", "bar paints");
    for (const int kind : {1, 2, 3, 4}) {
        std::string error;
        const std::unique_ptr<zuntsim::SimController> simOnCom1 = benchsupport::StartModelOnCom1(kind, error);
        if (!simOnCom1) {
            std::fprintf(stderr, "zuntsim did not start: %s\n", error.c_str());
            return 1;
        }
        zuntsim::SimController& sim = *simOnCom1;

        QTemporaryDir folder;
        platform::MessageBoxRecorder boxes;
        testsupport::ScriptedPrompts prompts;
        CKVTDlg_2Dlg::Environment environment;
        environment.databasePath = QString::fromStdString(BuildDatabase(folder));
        environment.pictureFolder = pagebench::PictureFolder();
        environment.prompts = &prompts;
        std::unique_ptr<CKVTDlg_2Dlg> window =
            benchsupport::OpenLoggedIn(environment, QString::fromLatin1(pagebench::kAdminPassword));
        if (!window) {
            std::fprintf(stderr, "the login did not succeed\n");
            return 1;
        }
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        QCoreApplication::processEvents();
        if (!window->m_bOnline) {
            std::fprintf(stderr, "no connection to a kind-%d zuntsim\n", kind);
            return 1;
        }
        // The monitor's reads stay out of the measured log.
        CDeviceComm::StopWorkerAndDropData();
        sim.log().waitForReplies(sim.requestLog().size(), std::chrono::seconds(2));
        sim.clearLog();

        // The upload runs inside the click, from the page's showing to the hidden progress box.
        benchsupport::PaintGapProbe probe;
        QCoreApplication::processEvents();
        PaintGaps gaps(&probe);
        qApp->installEventFilter(&gaps);
        CParamDlg& page = *window->ParamPage();
        QElapsedTimer clock;
        bool hidden = false;
        double uploadMs = 0;
        struct HideWatch : QObject {
            std::function<void()> onHide;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Hide && onHide)
                    onHide();
                return false;
            }
        } hideWatch;
        hideWatch.onHide = [&] {
            if (!hidden) {
                hidden = true;
                uploadMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                gaps.Stop();
                probe.Disarm();
            }
        };
        page.ProgressDialog()->installEventFilter(&hideWatch);
        probe.Arm();
        gaps.Start();
        clock.start();
        window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
        page.ProgressDialog()->removeEventFilter(&hideWatch);
        qApp->removeEventFilter(&gaps);
        CDeviceComm::StopWorkerAndDropData();

        // The upload's exchanges: every bulk read (kind 3), or every read up to the terminal
        // words (kinds 1, 2, 4: the parameter reads use 10 registers or fewer).
        const std::vector<zuntsim::LoggedRequest> log = sim.requestLog();
        std::size_t requests = 0;
        double waitMs = 0;
        int longestWait = 0;
        const int terminalWords = kind == 1 ? 0x1010 : 0x7005;
        for (const zuntsim::LoggedRequest& r : log) {
            if (kind == 3 ? r.function() != 0x89 : r.function() != 0x03)
                continue;
            ++requests;
            waitMs += UploadWaitMs(r.function());
            longestWait = std::max(longestWait, UploadWaitMs(r.function()));
            if (kind != 3 && r.request.size() > 3 && (r.request[2] << 8 | r.request[3]) == terminalWords)
                break;
        }
        std::printf("%-5d %9zu %9.0f %8.0f %8.2f%% %8.1f ms %5d ms %7.1f ms %10d%s\n", kind, requests, uploadMs, waitMs,
                    waitMs > 0 ? 100.0 * (uploadMs - waitMs) / waitMs : 0.0, probe.LongestGapMs(), longestWait + 30,
                    gaps.LongestMs(), gaps.Paints(), boxes.texts().empty() ? "" : "  (message boxes shown)");
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        window.reset();
        QCoreApplication::processEvents();
        sim.stop();
    }
    return 0;
}

// ---- the download's first paint ------------------------------------------------------------------

// The main window logged in and connected to a zuntsim of `kind` in this process (COM1), the
// parameter page shown (its upload done), its own question dialogs in place. Error() says what
// failed, if anything.
class ConnectedParamPage {
public:
    explicit ConnectedParamPage(int kind)
    {
        App();
        sim_ = benchsupport::StartModelOnCom1(kind, error_);
        if (!sim_)
            return;
        environment_.databasePath = QString::fromStdString(BuildDatabase(folder_));
        environment_.pictureFolder = pagebench::PictureFolder();
        environment_.prompts = &prompts_;
        window_ = benchsupport::OpenLoggedIn(environment_, QString::fromLatin1(pagebench::kAdminPassword));
        if (!window_) {
            error_ = "the login did not succeed";
            return;
        }
        window_->show();
        window_->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        QCoreApplication::processEvents();
        if (!window_->m_bOnline) {
            error_ = "no connection to zuntsim";
            return;
        }
        window_->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
        QCoreApplication::processEvents();
        if (!window_->m_bOnline || !window_->ParamPage()->isVisible())
            error_ = "the upload of the first showing failed";
    }
    ~ConnectedParamPage()
    {
        window_.reset();
        QCoreApplication::processEvents();
        if (sim_)
            sim_->stop();
        platform::setSerialDevicePath("COM1", "");
    }
    ConnectedParamPage(const ConnectedParamPage&) = delete;
    ConnectedParamPage& operator=(const ConnectedParamPage&) = delete;

    const std::string& Error() const { return error_; }
    CKVTDlg_2Dlg& Window() { return *window_; }
    CParamDlg& Page() { return *window_->ParamPage(); }
    std::size_t MessageBoxCount() const { return boxes_.texts().size(); }

private:
    std::string error_;
    std::unique_ptr<zuntsim::SimController> sim_;
    QTemporaryDir folder_;
    platform::MessageBoxRecorder boxes_;
    testsupport::ScriptedPrompts prompts_;
    CKVTDlg_2Dlg::Environment environment_;
    std::unique_ptr<CKVTDlg_2Dlg> window_;
};

// Answers the page's questions with their first button as soon as each shows, noting when the
// last one (the one the transfer follows) was answered and where it stood; then notes the first
// paint of the progress box and of the main window where the question stood.
class AnsweredDownload : public QObject {
public:
    AnsweredDownload(CKVTDlg_2Dlg& window, CShowOnlyDlg& progress, int lastQuestion)
        : window_(window), progress_(progress), lastQuestion_(lastQuestion)
    {
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { AnswerShownQuestion(); });
    }
    void Run(QAbstractButton& downloadButton)
    {
        answeredNs_.reset();
        progressPaintNs_.reset();
        belowPaintNs_.reset();
        qApp->installEventFilter(this);
        clock_.start();
        poll_.start(1);
        downloadButton.click();
        poll_.stop();
        qApp->removeEventFilter(this);
    }
    // Milliseconds from the answer; none when it did not happen.
    std::optional<double> ProgressPaintMs() const { return Since(progressPaintNs_); }
    std::optional<double> BelowPaintMs() const { return Since(belowPaintNs_); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !answeredNs_ || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (!progressPaintNs_ && (widget == &progress_ || widget->window() == &progress_))
            progressPaintNs_ = clock_.nsecsElapsed();
        if (!belowPaintNs_ && widget->window() == &window_) {
            const QRect painted(widget->mapToGlobal(static_cast<QPaintEvent*>(event)->rect().topLeft()),
                                static_cast<QPaintEvent*>(event)->rect().size());
            if (painted.intersects(questionArea_))
                belowPaintNs_ = clock_.nsecsElapsed();
        }
        return false;
    }

private:
    void AnswerShownQuestion()
    {
        auto* question = qobject_cast<CShowSureDlg*>(QApplication::activeModalWidget());
        if (question == nullptr || !question->isVisible())
            return;
        if (question->m_nKind == lastQuestion_) {
            questionArea_ = question->frameGeometry();
            answeredNs_ = clock_.nsecsElapsed();
        }
        question->Button1()->click();
    }
    std::optional<double> Since(const std::optional<qint64>& ns) const
    {
        if (!ns || !answeredNs_)
            return std::nullopt;
        return static_cast<double>(*ns - *answeredNs_) / 1e6;
    }

    CKVTDlg_2Dlg& window_;
    CShowOnlyDlg& progress_;
    const int lastQuestion_;
    QTimer poll_;
    QElapsedTimer clock_;
    QRect questionArea_;
    std::optional<qint64> answeredNs_;
    std::optional<qint64> progressPaintNs_;
    std::optional<qint64> belowPaintNs_;
};

// From the answer to the question that starts the download (kinds 1, 2, 4: whether to send the
// F1 group; kind 3: the download's confirmation) to the first paint of the progress box, and to
// the first paint of the main window where the question stood. A 30-record table keeps each
// download short.
void BM_DownloadAnswerToProgressPaint(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    ConnectedParamPage session(kind);
    if (!session.Error().empty()) {
        state.SkipWithError(session.Error().c_str());
        return;
    }
    CParamDlg& page = session.Page();
    page.m_nParamCount = 30;
    AnsweredDownload download(session.Window(), *page.ProgressDialog(),
                              kind == 3 ? CParamDlg::kSureDownload : CParamDlg::kSureSendF1);
    double longestProgressMs = 0;
    double longestBelowMs = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        download.Run(*page.FunctionButton(CParamDlg::kFnDownload));
        if (!session.Window().m_bOnline || !download.ProgressPaintMs()) {
            state.SkipWithError("the download did not run as expected");
            break;
        }
        state.SetIterationTime(*download.ProgressPaintMs() / 1000.0);
        longestProgressMs = std::max(longestProgressMs, *download.ProgressPaintMs());
        // No repaint at all where the question stood counts as never.
        longestBelowMs = std::max(longestBelowMs, download.BelowPaintMs().value_or(-1.0) < 0
                                                      ? std::numeric_limits<double>::infinity()
                                                      : *download.BelowPaintMs());
        QCoreApplication::processEvents();
    }
    state.counters["kind"] = kind;
    state.counters["longest_progress_ms"] = longestProgressMs;
    state.counters["longest_below_ms"] = longestBelowMs;
    state.counters["goal_ms"] = 100;
    state.counters["boxes"] = static_cast<double>(session.MessageBoxCount());
}
BENCHMARK(BM_DownloadAnswerToProgressPaint)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- the terminal button online ------------------------------------------------------------------

// Notes the time of the first paint of a widget (or of one of its children) that finds the page
// in the state a test asks for, counted from the moment it is armed.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget& widget, std::function<bool()> shown) : widget_(widget), shown_(std::move(shown))
    {
        widget_.installEventFilter(this);
        for (QWidget* child : widget_.findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    ~FirstPaint() override
    {
        widget_.removeEventFilter(this);
        for (QWidget* child : widget_.findChildren<QWidget*>())
            child->removeEventFilter(this);
    }
    void Arm(const QElapsedTimer& clock)
    {
        clock_ = &clock;
        paintedMs_ = -1;
    }
    double PaintedMs() const { return paintedMs_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && clock_ != nullptr && paintedMs_ < 0 && shown_())
            paintedMs_ = static_cast<double>(clock_->nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QWidget& widget_;
    std::function<bool()> shown_;
    const QElapsedTimer* clock_ = nullptr;
    double paintedMs_ = -1;
};

// Runs `click` on a connected page whose reading worker runs, and gives the time from the click
// to the first paint of the main list that finds `shown` true (-1: not within 5 s); returnedMs
// is the click's own handling.
double ClickAndWaitForTheView(CParamDlg& page, const std::function<void()>& click, std::function<bool()> shown,
                              double& returnedMs)
{
    FirstPaint painted(*page.MainList(), std::move(shown));
    QElapsedTimer clock;
    clock.start();
    painted.Arm(clock);
    click();
    returnedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    while (clock.elapsed() < 5000) {
        if (painted.PaintedMs() >= 0)
            return painted.PaintedMs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return -1;
}

// Clicks the terminal button and waits for the list in its terminal layout.
double ClickTerminalButtonAndWaitForTheView(CParamDlg& page, double& returnedMs)
{
    const QString terminalsRoot = QString::fromStdString(UiText(page.m_pSoftLanguage, kUiTerminalsRoot));
    // Kind 3 lists a group of its terminal tree; the others show their terminal lists in boxes.
    const auto terminalLayout = [&] {
        const QTreeWidgetItem* root = page.Tree()->topLevelItem(0);
        const bool shown = page.m_nDeviceModel == DM_ZUNT0920 ? root != nullptr && root->text(0) == terminalsRoot
                                                              : page.TerminalBox(0)->isVisible();
        return shown && page.MainList()->GetItemCount() > 0;
    };
    return ClickAndWaitForTheView(
        page, [&] { page.FunctionButton(CParamDlg::kFnShowTerminal)->click(); }, terminalLayout, returnedMs);
}

// Chooses group `child` of the tree shown (the parameter groups, or kind 3's terminal groups)
// and waits for the list to show it: rows, the first of them another than before.
double ClickTreeGroupAndWaitForTheView(CParamDlg& page, int child, double& returnedMs)
{
    QTreeWidgetItem* root = page.Tree()->topLevelItem(0);
    if (root == nullptr || child >= root->childCount())
        return -1;
    const std::string firstBefore = page.MainList()->GetItemCount() > 0 ? page.MainList()->GetItemText(0, 0) : "";
    const auto groupShown = [&] {
        return page.MainList()->GetItemCount() > 0 && page.MainList()->GetItemText(0, 0) != firstBefore;
    };
    return ClickAndWaitForTheView(
        page, [&] { page.Tree()->setCurrentItem(root->child(child)); }, groupShown, returnedMs);
}

// Lets the page's reading worker run for a while, as a user looks at the first group.
void LetTheWorkerRead(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The online benchmarks run once a kind, three times each (each connects anew), and time by hand.
void OnEveryKindOnline(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("kind")
        ->Arg(DM_ZUNT0408)
        ->Arg(DM_ZUNT0612)
        ->Arg(DM_ZUNT0920)
        ->Arg(DM_ZUNT0612_40FLOOR)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Each counter summed over the runs, as the mean of a run.
void ReportMeans(benchmark::State& state, const std::map<std::string, double>& sums, int runs)
{
    for (const auto& [name, sum] : sums)
        state.counters[name] = runs > 0 ? sum / runs : 0;
}

// The page of a new connection once its reading worker has read for 1.5 s, as a user looks at
// the first group; none after the benchmark was skipped with the reason.
CParamDlg* ReadingPage(ConnectedParamPage& connected, benchmark::State& state)
{
    if (!connected.Error().empty()) {
        state.SkipWithError(connected.Error().c_str());
        return nullptr;
    }
    LetTheWorkerRead(1500);
    if (!CDeviceComm::IsThreadRunning()) {
        state.SkipWithError("the page's reading worker does not run");
        return nullptr;
    }
    return &connected.Page();
}

// The counters a measure adds to in each run; reported as the means of the runs.
using Sums = std::map<std::string, double>;

// Once an iteration, connects anew and runs `measure` on the page once its reading worker has
// read; `measure` sets the iteration's time, and returns false once it skipped the benchmark
// with the reason.
void MeasureOnReadingPages(benchmark::State& state, const std::function<bool(CParamDlg&, Sums&)>& measure)
{
    const int kind = static_cast<int>(state.range(0));
    Sums sums;
    int runs = 0;
    for (auto _ : state) {
        ConnectedParamPage connected(kind);
        CParamDlg* reading = ReadingPage(connected, state);
        if (reading == nullptr || !measure(*reading, sums))
            return;
        ++runs;
    }
    ReportMeans(state, sums, runs);
}

// range(0): the model. Each iteration connects anew (zuntsim in this process, without the test
// suites' hold), shows the parameter page (its upload), lets the reading worker run for 1.5 s and
// times the first click of the terminal button after the connect: from the click to the list's
// first paint in the terminal layout (the iteration's time; "returned_ms": the click's own
// handling). "later_click_ms": a click after going back to the parameter view and reading there
// for 1.5 s again.
void BM_TerminalButtonOnline(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    double returned = 0;
    double later = 0;
    double laterReturned = 0;
    int runs = 0;
    for (auto _ : state) {
        ConnectedParamPage connected(kind);
        CParamDlg* reading = ReadingPage(connected, state);
        if (reading == nullptr)
            return;
        CParamDlg& page = *reading;
        double returnedMs = 0;
        const double firstMs = ClickTerminalButtonAndWaitForTheView(page, returnedMs);
        page.FunctionButton(CParamDlg::kFnShowParam)->click();
        LetTheWorkerRead(1500);
        double laterReturnedMs = 0;
        const double laterMs = ClickTerminalButtonAndWaitForTheView(page, laterReturnedMs);
        if (firstMs < 0 || laterMs < 0) {
            state.SkipWithError("the terminal view did not show within 5 s");
            return;
        }
        state.SetIterationTime(firstMs / 1000.0);
        returned += returnedMs;
        later += laterMs;
        laterReturned += laterReturnedMs;
        ++runs;
    }
    if (runs > 0) {
        state.counters["returned_ms"] = returned / runs;
        state.counters["later_click_ms"] = later / runs;
        state.counters["later_returned_ms"] = laterReturned / runs;
    }
}
BENCHMARK(BM_TerminalButtonOnline)->Apply(OnEveryKindOnline);

// range(0): the model. Each iteration connects anew, shows the parameter page and lets its
// reading worker run for 1.5 s, then chooses the tree's second group: from the choice to the
// list's first paint of that group (the iteration's time). "later_group_ms": the third group
// after reading the second for 1.5 s. Kind 3 also times its terminal tree: the terminal button,
// 1.5 s of reading, then the second terminal group ("terminal_group_ms") and after 1.5 s more
// the third ("later_terminal_group_ms").
void BM_TreeGroupOnline(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    MeasureOnReadingPages(state, [&](CParamDlg& page, Sums& sums) {
        double returnedMs = 0;
        const double firstMs = ClickTreeGroupAndWaitForTheView(page, 1, returnedMs);
        sums["returned_ms"] += returnedMs;
        LetTheWorkerRead(1500);
        const double laterMs = ClickTreeGroupAndWaitForTheView(page, 2, returnedMs);
        sums["later_returned_ms"] += returnedMs;
        if (firstMs < 0 || laterMs < 0) {
            state.SkipWithError("the group did not show within 5 s");
            return false;
        }
        sums["later_group_ms"] += laterMs;
        if (kind == DM_ZUNT0920) {
            double ignored = 0;
            ClickTerminalButtonAndWaitForTheView(page, ignored);
            LetTheWorkerRead(1500);
            const double terminalMs = ClickTreeGroupAndWaitForTheView(page, 1, ignored);
            LetTheWorkerRead(1500);
            const double laterTerminalMs = ClickTreeGroupAndWaitForTheView(page, 2, ignored);
            if (terminalMs < 0 || laterTerminalMs < 0) {
                state.SkipWithError("the terminal group did not show within 5 s");
                return false;
            }
            sums["terminal_group_ms"] += terminalMs;
            sums["later_terminal_group_ms"] += laterTerminalMs;
        }
        state.SetIterationTime(firstMs / 1000.0);
        return true;
    });
}
BENCHMARK(BM_TreeGroupOnline)->Apply(OnEveryKindOnline);

// From the last of quick clicks through the tree to the list showing its group, and to the list
// showing a value read in it; -1: not within 5 s.
struct QuickClicks {
    double shownMs = -1;
    double readMs = -1;
    double returnedMs = 0;
};

// Chooses every group of the tree after the first, 0.2 s apart as a user looking for one, while
// the reading worker runs, and times the last choice: to the list's first paint of that group,
// and to its first paint with a value of that group read.
QuickClicks ClickEveryGroupQuickly(CParamDlg& page)
{
    QuickClicks result;
    QTreeWidgetItem* root = page.Tree()->topLevelItem(0);
    if (root == nullptr || root->childCount() < 3)
        return result;
    const int last = root->childCount() - 1;
    for (int group = 1; group < last; ++group) {
        page.Tree()->setCurrentItem(root->child(group));
        LetTheWorkerRead(200);
    }
    ClistCtrlX& list = *page.MainList();
    const std::string firstBefore = list.GetItemCount() > 0 ? list.GetItemText(0, 0) : "";
    const auto shown = [&] { return list.GetItemCount() > 0 && list.GetItemText(0, 0) != firstBefore; };
    const auto read = [&] { return shown() && !list.GetItemText(0, ParamListFiller::kColValue).empty(); };
    FirstPaint shownPaint(list, shown);
    FirstPaint readPaint(list, read);
    QElapsedTimer clock;
    clock.start();
    shownPaint.Arm(clock);
    readPaint.Arm(clock);
    page.Tree()->setCurrentItem(root->child(last));
    result.returnedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    while (clock.elapsed() < 5000 && readPaint.PaintedMs() < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    result.shownMs = shownPaint.PaintedMs();
    result.readMs = readPaint.PaintedMs();
    return result;
}

// range(0): the model. Each iteration connects anew, shows the parameter page and lets its
// reading worker run for 1.5 s, then chooses every group of the tree in turn, 0.2 s apart: from
// the last choice to the list's first paint of that group (the iteration's time), and to its
// first paint with a value read ("read_ms"); "returned_ms": the last choice's own handling.
void BM_QuickClicksThroughTheTree(benchmark::State& state)
{
    MeasureOnReadingPages(state, [&](CParamDlg& page, Sums& sums) {
        const QuickClicks clicks = ClickEveryGroupQuickly(page);
        if (clicks.shownMs < 0 || clicks.readMs < 0) {
            state.SkipWithError("the last group was not shown and read within 5 s");
            return false;
        }
        state.SetIterationTime(clicks.shownMs / 1000.0);
        sums["read_ms"] += clicks.readMs;
        sums["returned_ms"] += clicks.returnedMs;
        sums["groups"] += page.Tree()->topLevelItem(0)->childCount();
        return true;
    });
}
BENCHMARK(BM_QuickClicksThroughTheTree)->Apply(OnEveryKindOnline);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--upload") == 0)
            return MeasureUpload();
    return pagebench::RunGoogleBenchmarks(argc, argv, "param_bench");
}
