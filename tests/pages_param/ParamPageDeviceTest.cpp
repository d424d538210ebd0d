// The parameter page in the main window against the simulated controller: the whole-table
// upload of the first showing, the group tree and the worker of the selected group, reading
// switched off, the terminal views with live states, the download with refused items and with
// a lost link, the question's place and the progress box drawn before the download's first
// write, a link lost during the upload (and the marks of what it read), the fault reset and
// the device password, and every change of view drawn before the worker of the view left stops.
// Screenshots of both views for kinds 2 and 3 go to the build's screenshots folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/DeviceTables.h"
#include "widgets/CButX.h"
#include "widgets/CShowOnlyDlg.h"
#include "widgets/CShowSureDlg.h"
#include "widgets/UiText.h"
#include "records/DeviceModels.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "devicelink/WireFormat.h"
#include "pages/CParamDlg.h"
#include "pages/ParamPagePrompts.h"
#include "pages/controls/ClistCtrlX.h"
#include "pages/logic/ListColor.h"
#include "pages/logic/ParamListFiller.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialLine.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/pages_param/ScriptedParamPrompts.h"
#include "tests/pages_param/WrittenValues.h"
#include "tests/support/Screenshots.h"

namespace {

void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

constexpr std::uint8_t kRegRead = 0x03;
constexpr std::uint8_t kRegWrite = 0x06;
constexpr std::uint8_t kExtBulkRead = 0x89;
constexpr std::uint8_t kExtWrite = 0x85;
constexpr std::uint8_t kExtPassword = 0x88;

int Word(const zuntsim::LoggedRequest& r, std::size_t at) { return r.request[at] << 8 | r.request[at + 1]; }

class ParamPageDeviceTest : public shelltest::LoggedInWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoggedInWindowTest::SetUp());
        pagePrompts.password = 0; // a password prompt is answered, with 0 unless a test types another
        page().SetPrompts(&pagePrompts);
        boxes.clear();
    }
    void TearDown() override
    {
        if (window)
            page().SetPrompts(nullptr);
        LoggedInWindowTest::TearDown();
    }

    CParamDlg& page() const { return *window->ParamPage(); }
    const std::vector<strParamRec>& params() const { return window->Tables()->params; }

    // Connects to a controller of that kind and leaves the simulator's log empty.
    std::unique_ptr<shelltest::SimulatedController> Connect(int kind, std::optional<std::uint16_t> password = {})
    {
        auto controller = std::make_unique<shelltest::SimulatedController>(kind, kind == 3 ? 33 : 1, password);
        EXPECT_TRUE(controller->started());
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
        EXPECT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        StopMonitorAndClearLog(controller->sim());
        return controller;
    }
    // The monitor's reads (the car position among them) stay out of the log.
    static void StopMonitorAndClearLog(zuntsim::SimController& sim)
    {
        CDeviceComm::StopWorkerAndDropData();
        sim.log().waitForReplies(sim.requestLog().size(), std::chrono::seconds(2));
        sim.clearLog();
    }
    void ShowParamTab()
    {
        window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
        ProcessEvents();
    }
    // Lets the worker make a few passes.
    void Passes(zuntsim::SimController& sim, std::size_t requests)
    {
        // The page's events run meanwhile, as they would: a view's reading may start only once
        // the worker of the view left has ended.
        const std::size_t from = sim.requestLog().size();
        WaitFor([&] { return sim.requestLog().size() >= from + requests; }, std::chrono::seconds(10));
        ProcessEvents();
    }

    // How often each parameter record was read by the reads in log[first, last).
    std::vector<int> TimesRead(const std::vector<zuntsim::LoggedRequest>& log, std::size_t first, std::size_t last,
                               int kind) const
    {
        std::vector<int> times(params().size(), 0);
        std::map<int, std::size_t> recordOfRegister;
        for (std::size_t i = 0; i < params().size(); ++i)
            recordOfRegister.emplace(params()[i].AddrHi << 8 | params()[i].AddrLo, i);
        for (std::size_t i = first; i < last && i < log.size(); ++i) {
            const zuntsim::LoggedRequest& r = log[i];
            std::size_t record = 0;
            int count = 0;
            if (kind == 3 && r.function() == kExtBulkRead) {
                record = static_cast<std::size_t>(Word(r, 2));
                count = r.request[4];
            } else if (kind != 3 && r.function() == kRegRead) {
                const auto found = recordOfRegister.find(Word(r, 2));
                if (found == recordOfRegister.end())
                    continue; // monitor and terminal words
                record = found->second;
                count = Word(r, 4);
            } else {
                continue;
            }
            for (std::size_t k = record; k < record + static_cast<std::size_t>(count) && k < times.size(); ++k)
                ++times[k];
        }
        return times;
    }
    // Records of the group `name`.
    std::pair<std::size_t, std::size_t> GroupRange(const std::string& name) const
    {
        std::size_t first = 0;
        while (first < params().size() && params()[first].FunGroup != name)
            ++first;
        std::size_t end = first;
        while (end < params().size() && params()[end].FunGroup == name)
            ++end;
        return {first, end};
    }
    void SaveScreenshot(const QString& fileName) { testsupport::SaveScreenshot(fileName, *window); }

    paramtest::ScriptedParamPrompts pagePrompts;
};

// Index of the first request at or after `from` that reads `count` registers from `reg`.
std::optional<std::size_t> FindRead(const std::vector<zuntsim::LoggedRequest>& log, int reg, int count,
                                    std::size_t from = 0)
{
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].function() == kRegRead && Word(log[i], 2) == reg && Word(log[i], 4) == count)
            return i;
    return std::nullopt;
}

// A window that asks for a repaint at every turn of the event loop and notes, for each paint, how
// many requests had reached the controller by then.
class RepaintWatch : public QWidget {
public:
    explicit RepaintWatch(zuntsim::SimController& sim) : sim_(sim)
    {
        resize(20, 20);
        show();
        QObject::connect(&turns_, &QTimer::timeout, this, [this] { update(); });
    }
    void Start()
    {
        ProcessEvents();
        paintedAt_.clear();
        turns_.start(2);
    }
    void Stop() { turns_.stop(); }
    // Whether the window was painted after each of the first `requests` requests and before the
    // next one.
    bool PaintedAfterEachOf(std::size_t requests) const
    {
        for (std::size_t k = 1; k <= requests; ++k)
            if (std::find(paintedAt_.begin(), paintedAt_.end(), k) == paintedAt_.end())
                return false;
        return true;
    }
    const std::vector<std::size_t>& PaintedAt() const { return paintedAt_; }

protected:
    void paintEvent(QPaintEvent*) override { paintedAt_.push_back(sim_.log().size()); }

private:
    zuntsim::SimController& sim_;
    QTimer turns_;
    std::vector<std::size_t> paintedAt_;
};

// Answers each question of the page's own dialogs with its first button as soon as it shows,
// like a user at once, and notes every paint after the answer to the last one: which window,
// where on the screen, how many requests had reached the controller by then, whether a
// question was still on the screen, and whether the polling worker was still there.
class AnsweringUser : public QObject {
public:
    AnsweringUser(zuntsim::SimController& sim, int lastQuestion) : sim_(sim), lastQuestion_(lastQuestion)
    {
        QObject::connect(&poll_, &QTimer::timeout, this, [this] {
            AnswerShownQuestion();
            if (whileRunning)
                whileRunning();
        });
    }
    struct Paint {
        const QWidget* window;
        QRect onScreen;
        std::size_t requestsBefore;
        bool questionShown;
        bool workerThere;
    };
    // Clicks `button` and answers what it asks.
    void Run(QAbstractButton& button)
    {
        qApp->installEventFilter(this);
        poll_.start(1);
        button.click();
        poll_.stop();
        qApp->removeEventFilter(this);
    }
    std::function<void()> whileRunning; // called at every look for a question
    std::vector<int> asked;
    std::optional<QRect> lastQuestionArea; // where the last question stood when it was answered
    std::vector<Paint> paints;             // after that answer

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !lastQuestionArea || !object->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(object);
        const QRect rect = static_cast<const QPaintEvent*>(event)->rect();
        paints.push_back({widget->window(), QRect(widget->mapToGlobal(rect.topLeft()), rect.size()), sim_.log().size(),
                          QuestionShown(), CDeviceComm::IsThreadRunning()});
        return false;
    }

private:
    static bool QuestionShown()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](const QWidget* w) { return qobject_cast<const CShowSureDlg*>(w) && w->isVisible(); });
    }
    void AnswerShownQuestion()
    {
        auto* question = qobject_cast<CShowSureDlg*>(QApplication::activeModalWidget());
        if (question == nullptr || !question->isVisible())
            return;
        asked.push_back(question->m_nKind);
        if (question->m_nKind == lastQuestion_)
            lastQuestionArea = question->frameGeometry();
        QTest::mouseClick(question->Button1(), Qt::LeftButton);
    }

    zuntsim::SimController& sim_;
    const int lastQuestion_;
    QTimer poll_;
};

} // namespace

TEST_F(ParamPageDeviceTest, TheWindowRepaintsBetweenAnyTwoExchangesOfTheWholeTableTransfers)
{
    for (const int kind : {2, 3}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        auto controller = Connect(kind);
        RepaintWatch watch(controller->sim());
        watch.Start();
        window->TabButton(CKVTDlg_2Dlg::kTabParam)->click(); // the upload
        watch.Stop();
        const std::size_t uploadRequests = controller->sim().requestLog().size();
        EXPECT_GT(uploadRequests, 20u);
        EXPECT_TRUE(watch.PaintedAfterEachOf(uploadRequests - 1)) << testing::PrintToString(watch.PaintedAt());
        ProcessEvents();

        page().m_nParamCount = 30; // a short table keeps the download short
        StopMonitorAndClearLog(controller->sim());
        watch.Start();
        page().FunctionButton(CParamDlg::kFnDownload)->click();
        watch.Stop();
        const std::uint8_t write = kind == 3 ? kExtWrite : kRegWrite;
        const std::vector<zuntsim::LoggedRequest> log = controller->sim().requestLog();
        const auto writes = static_cast<std::size_t>(std::count_if(
            log.begin(), log.end(), [write](const zuntsim::LoggedRequest& r) { return r.function() == write; }));
        EXPECT_GT(writes, 5u);
        EXPECT_TRUE(watch.PaintedAfterEachOf(writes)) << testing::PrintToString(watch.PaintedAt());
        EXPECT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        ProcessEvents();
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        ProcessEvents();
    }
}

TEST_F(ParamPageDeviceTest, TheFirstShowingAfterAConnectUploadsTheWholeTableOnce)
{
    struct Case {
        int kind;
        int terminalWordsRegister; // the upload's last read
        int terminalWords;
    };
    const Case cases[] = {{1, 0x1010, 5}, {2, 0x7005, 8}, {3, 0, 0}, {4, 0x7005, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto controller = Connect(c.kind);
        ShowParamTab();
        ASSERT_TRUE(page().isVisible());
        EXPECT_EQ(page().ProgressDialog()->ProgressBar()->value(), 100);
        EXPECT_FALSE(page().ProgressDialog()->isVisible());
        const std::vector<zuntsim::LoggedRequest> log = controller->sim().requestLog();

        // Every record before the factory group read exactly once, before the worker starts.
        std::size_t uploadEnd = log.size();
        std::size_t transferred = params().size();
        if (c.kind != 3) {
            const std::optional<std::size_t> words = FindRead(log, c.terminalWordsRegister, c.terminalWords);
            ASSERT_TRUE(words.has_value());
            uploadEnd = *words;
            transferred = 0;
            while (transferred < params().size() && params()[transferred].FunCode != "FF-00")
                ++transferred;
        }
        const std::vector<int> times = TimesRead(log, 0, uploadEnd, c.kind);
        for (std::size_t i = 0; i < params().size(); ++i) {
            EXPECT_EQ(times[i], i < transferred ? 1 : 0) << params()[i].FunCode;
        }
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());

        // The group tree lists every group of the table, and the first one is shown.
        std::set<std::string> groups;
        for (const strParamRec& rec : params())
            if (rec.Kind != PK_HIDDEN)
                groups.insert(rec.FunGroup);
        QTreeWidgetItem* root = page().Tree()->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(root->childCount()), groups.size());
        EXPECT_EQ(page().Tree()->currentItem(), root->child(0));
        ASSERT_TRUE(WaitFor([&] { return !page().MainList()->GetItemText(0, 3).empty(); }));

        // A second showing reads only the shown group.
        const std::string firstGroup = root->child(0)->text(0).toStdString();
        window->TabButton(CKVTDlg_2Dlg::kTabMonitor)->click();
        ProcessEvents();
        StopMonitorAndClearLog(controller->sim());
        ShowParamTab();
        Passes(controller->sim(), 10);
        const std::vector<zuntsim::LoggedRequest> again = controller->sim().requestLog();
        const auto [first, end] = GroupRange(firstGroup);
        const std::vector<int> shown = TimesRead(again, 0, again.size(), c.kind);
        for (std::size_t i = 0; i < params().size(); ++i) {
            if (i < first || i >= end) {
                EXPECT_EQ(shown[i], 0) << params()[i].FunCode;
            }
        }
        if (c.kind != 3) {
            EXPECT_FALSE(FindRead(again, c.terminalWordsRegister, c.terminalWords).has_value());
        }

        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        ProcessEvents();
        ASSERT_FALSE(window->m_bOnline);
    }
}

TEST_F(ParamPageDeviceTest, SelectingAGroupReadsThatGroupOnlyAndTheRootNothing)
{
    auto controller = Connect(2);
    ShowParamTab();
    const std::string group = params()[40].FunGroup;
    ASSERT_TRUE(page().SelectGroup(QString::fromStdString(group)));
    ASSERT_TRUE(CDeviceComm::IsThreadRunning());
    controller->sim().clearLog();
    Passes(controller->sim(), 12);
    const std::vector<zuntsim::LoggedRequest> log = controller->sim().requestLog();
    const auto [first, end] = GroupRange(group);
    const std::vector<int> times = TimesRead(log, 0, log.size(), 2);
    for (std::size_t i = 0; i < params().size(); ++i) {
        if (i < first || i >= end) {
            EXPECT_EQ(times[i], 0) << params()[i].FunCode;
        }
    }
    EXPECT_GT(times[first], 0);
    EXPECT_EQ(page().RealTimeButton()->text().toStdString(), text(kUiRealTimeReadingOn));

    page().SelectRoot();
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    EXPECT_EQ(page().MainList()->GetItemCount(), 0);
    controller->sim().clearLog();
    QTest::qWait(200);
    EXPECT_EQ(controller->sim().requestLog().size(), 0U);
}

TEST_F(ParamPageDeviceTest, WithReadingOffASelectedGroupShowsItsStoredValuesWithoutAnExchange)
{
    auto controller = Connect(2);
    ShowParamTab();
    page().RealTimeButton()->click();
    EXPECT_FALSE(page().ReadingEnabled());
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    EXPECT_EQ(page().RealTimeButton()->text().toStdString(), text(kUiRealTimeReadingOff));
    controller->sim().clearLog();

    const std::string group = params()[40].FunGroup;
    ASSERT_TRUE(page().SelectGroup(QString::fromStdString(group)));
    QTest::qWait(200);
    EXPECT_EQ(controller->sim().requestLog().size(), 0U);
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    const auto [first, end] = GroupRange(group);
    ASSERT_GT(page().MainList()->GetItemCount(), 0);
    EXPECT_EQ(page().MainList()->GetItemText(0, 0), params()[first].FunCode);
    EXPECT_FALSE(page().MainList()->GetItemText(0, 3).empty());

    // Back on: the group is read again.
    page().RealTimeButton()->click();
    EXPECT_TRUE(CDeviceComm::IsThreadRunning());
}

// The terminal view of each register model reads, on every pass, the bit rows and terminal
// words that the model table gives the model; kind 1 lists each of its bit rows once.
TEST_F(ParamPageDeviceTest, TheTerminalViewReadsTheModelTablesBitRowsAndWords)
{
    struct Case {
        int kind;
        int bitRows;
        int words;
        int wordsRegister;
    };
    const Case cases[] = {{1, 77, 5, 0x1010}, {2, 31, 8, 0x7005}, {4, 31, 8, 0x7005}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ASSERT_EQ(models::TerminalBitRows(c.kind), c.bitRows);
        ASSERT_EQ(models::TerminalWords(c.kind), c.words);
        auto controller = Connect(c.kind);
        ShowParamTab();
        ASSERT_EQ(page().m_nDeviceModel, c.kind);
        std::set<int> bitRegisters;
        int firstBitRegister = 0;
        {
            const LinkTablesLock tables = HoldTables();
            const std::vector<strBitParamRec>& bits = window->Tables()->bitParams;
            ASSERT_GE(bits.size(), static_cast<std::size_t>(c.bitRows));
            firstBitRegister = bits[0].AddrHi << 8 | bits[0].AddrLo;
            for (const strBitParamRec& bit : bits)
                bitRegisters.insert(bit.AddrHi << 8 | bit.AddrLo);
        }
        controller->sim().clearLog();
        page().FunctionButton(CParamDlg::kFnShowTerminal)->click();
        ASSERT_TRUE(CDeviceComm::IsThreadRunning());
        Passes(controller->sim(), 30); // more than one pass
        const std::vector<zuntsim::LoggedRequest> log = controller->sim().requestLog();

        // The first pass: the bit rows in blocks from the first one's register, then the words.
        std::size_t at = 0;
        while (at < log.size() && !(log[at].function() == kRegRead && Word(log[at], 2) == firstBitRegister))
            ++at;
        int bitRowsRead = 0;
        for (; at < log.size() && log[at].function() == kRegRead && bitRegisters.count(Word(log[at], 2)) != 0; ++at)
            bitRowsRead += Word(log[at], 4);
        EXPECT_EQ(bitRowsRead, c.bitRows);
        ASSERT_LT(at, log.size());
        EXPECT_EQ(Word(log[at], 2), c.wordsRegister);
        EXPECT_EQ(Word(log[at], 4), c.words);
        if (c.kind == 1) {
            EXPECT_EQ(page().MainList()->GetItemCount() + page().SecondList()->GetItemCount()
                          + page().ThirdList()->GetItemCount(),
                      c.bitRows);
        }
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        ProcessEvents();
        ASSERT_FALSE(window->m_bOnline);
    }
}

TEST_F(ParamPageDeviceTest, TerminalViewsFollowTheDevicesTerminals)
{
    struct Case {
        int kind;
        const char* screenshot;
    };
    const Case cases[] = {{1, nullptr}, {2, "param-terminals-kind2.png"}, {3, "param-terminals-kind3.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto controller = Connect(c.kind);
        ShowParamTab();
        if (c.kind != 1) {
            ASSERT_TRUE(WaitFor([&] { return !page().MainList()->GetItemText(0, 3).empty(); }));
            SaveScreenshot(QStringLiteral("param-groups-kind%1.png").arg(c.kind));
        }
        page().FunctionButton(CParamDlg::kFnShowTerminal)->click();
        ProcessEvents();
        ASSERT_TRUE(CDeviceComm::IsThreadRunning());
        const int firstInput = [&] {
            const LinkTablesLock tables = HoldTables();
            return window->Tables()->bitParams[0].CurValue;
        }();
        const int function = firstInput >= 0 ? firstInput % (c.kind == 2 ? 32 : 100) : 0;
        ClistCtrlX& list = *page().MainList();
        const int stateColumn = c.kind == 3 ? 3 : 1;

        // The function of the first input becomes active, then inactive again.
        for (const bool active : {true, false}) {
            const std::uint16_t bit = active ? static_cast<std::uint16_t>(1u << (function % 16)) : 0;
            if (c.kind == 3) {
                std::vector<std::uint16_t> words(7, 0);
                words[static_cast<std::size_t>(function / 16)] = bit;
                controller->sim().extendedDevice()->setTerminalWords(0x040F, words);
            } else {
                const int word = c.kind == 1 ? 0x1010 : 0x7005;
                controller->sim().registers().set(static_cast<std::uint16_t>(word + function / 16), bit);
            }
            const std::string expected = text(active ? kUiTerminalActive : kUiTerminalInactive);
            ASSERT_TRUE(WaitFor([&] { return list.GetItemText(0, stateColumn) == expected; }))
                << list.GetItemText(0, stateColumn);
        }
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
        if (c.kind != 3) {
            EXPECT_TRUE(page().TerminalBox(0)->isVisible());
            EXPECT_GT(page().SecondList()->GetItemCount(), 0);
            EXPECT_GT(page().ThirdList()->GetItemCount(), 0);
        }
        // Every group and list of the view lies inside the page.
        for (const QWidget* widget : page().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (widget->isVisible() && !widget->isWindow()) {
                EXPECT_TRUE(page().rect().contains(widget->geometry()))
                    << widget->metaObject()->className() << " " << widget->geometry().x() << ","
                    << widget->geometry().y() << " " << widget->width() << "x" << widget->height();
            }
        }
        if (c.screenshot != nullptr)
            SaveScreenshot(QString::fromLatin1(c.screenshot));

        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
        ASSERT_FALSE(window->m_bOnline);
    }
}

// The device's refusals are listed and the page says the device refused them; where the page
// also held a value back itself, it says both.
// A download whose values the device refused, or the page held back, or both, lists them and
// says who left them out; the next download that leaves nothing out says it is done, whatever
// the one before it said.
TEST_F(ParamPageDeviceTest, ADownloadWithRefusedItemsListsThemAndSaysItIsPartial)
{
    auto controller = Connect(2);
    ShowParamTab();
    page().m_nParamCount = 30; // a short table keeps the download short
    struct Phase {
        const char* what;
        bool heldBack;      // the rated load set to a value it does not take
        bool deviceRefuses; // the first two written items refused
    };
    const Phase phases[] = {
        {"the device's refusals alone", false, true},
        {"then a whole download", false, false},
        {"a value held back as well", true, true},
        {"then a whole download", false, false},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.what);
        page().OnBnClickedRealTime(); // reading off: the value set here stays until the download
        ASSERT_FALSE(CDeviceComm::IsThreadRunning());
        for (strParamRec& rec : const_cast<DeviceTables*>(window->Tables())->params)
            if (rec.FunCode == "F0-05")
                rec.CurValue = phase.heldBack ? 99999 : 1000; // the rated load is 300~9999
        // Each write is tried eleven times: the first two written items are refused.
        if (phase.deviceRefuses)
            controller->sim().injectFault(zuntsim::Fault::deviceError(3, 22).onlyFunction(kRegWrite));
        controller->sim().clearLog();
        boxes.clear();
        pagePrompts.asked.clear();
        page().FunctionButton(CParamDlg::kFnDownload)->click();
        ProcessEvents();

        EXPECT_EQ(pagePrompts.asked, (std::vector<int>{CParamDlg::kSureDownload, CParamDlg::kSureSendF1}));
        const std::vector<std::string> shown = boxes.texts();
        ASSERT_FALSE(shown.empty());
        std::string said;
        if (phase.heldBack)
            said = text(kUiDownloadHeldBack);
        if (phase.deviceRefuses)
            said += (said.empty() ? "" : "\n") + text(kUiDownloadPartial);
        if (said.empty())
            said = text(kUiDownloadDone);
        EXPECT_EQ(shown.back(), said);
        const bool partial = phase.heldBack || phase.deviceRefuses;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), text(kUiDownloadDone)), partial ? 0 : 1);
        const std::string refused = page().RefusedItems();
        EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'),
                  (phase.deviceRefuses ? 2 : 0) + (phase.heldBack ? 1 : 0))
            << refused;
        EXPECT_EQ(refused.find("f0-1") != std::string::npos, phase.deviceRefuses) << refused;
        EXPECT_EQ(refused.find("F0-05 ") != std::string::npos, phase.heldBack) << refused;
        EXPECT_EQ(page().DownloadHeldValuesBack(), phase.heldBack);
        EXPECT_EQ(page().ProgressDialog()->isVisible(), partial);
        if (phase.deviceRefuses) {
            EXPECT_TRUE(page().ProgressDialog()->TextBox()->isVisible());
            EXPECT_NE(page().ProgressDialog()->TextBox()->toPlainText().toStdString().find("f0-2"), std::string::npos);
        }

        // The download went on past the refusals to the last record.
        const strParamRec& last = params()[29];
        bool lastWritten = false;
        for (const zuntsim::LoggedRequest& r : controller->sim().requestLog())
            lastWritten = lastWritten || (r.function() == kRegWrite && Word(r, 2) == (last.AddrHi << 8 | last.AddrLo));
        EXPECT_TRUE(lastWritten || last.Operate == OP_READONLY || last.Kind == PK_HIDDEN);
        EXPECT_TRUE(window->m_bOnline);
        EXPECT_TRUE(page().ReadingEnabled());
        EXPECT_TRUE(CDeviceComm::IsThreadRunning());
        page().ProgressDialog()->hide(); // the user closes the list
    }
}

// Values that no register holds, or that the value editor refuses for their parameter, came
// into the table from a document, a snapshot or anywhere else: the download writes none of
// them (it cuts none to 16 bits), goes on with the others and lists each with its value.
TEST_F(ParamPageDeviceTest, ADownloadSendsNoValueTheEditorWouldRefuseAndListsIt)
{
    struct Bad {
        const char* code;
        int value;
        const char* shown; // as the list shows it, with its unit
    };
    struct Case {
        int kind;
        std::vector<Bad> bad;
        std::vector<int> questions;
    };
    // clang-format off
    const Case cases[] = {
        // Rated load 300~9999 and the top frequency 20.00~99.00 (the 99999 and -5).
        {2, {{"F0-05", 99999, "99999kg"}, {"F0-06", -5, "-0.05Hz"}, {"F0-07", 65535, "6553.5kHz"}},
         {CParamDlg::kSureDownload, CParamDlg::kSureSendF1}},
        {1, {{"F0-05", 299, "299kg"}}, {CParamDlg::kSureDownload, CParamDlg::kSureSendF1}},
        // Kind 3: F0-05 is 20.00~99.00 there, its 655.31 Hz is the word ff fb.
        {3, {{"F0-05", 65531, "655.31Hz"}, {"F0-06", 70000, "7000.0kHz"}}, {CParamDlg::kSureDownload}},
        // Kind 3 with both records of its second leading frame (F0-04, F0-03) refused: no
        // frame goes out for it, and the frames after it still do.
        {3, {{"F0-03", 65000, "65.000m/s"}, {"F0-04", 10000, "10000kg"}}, {CParamDlg::kSureDownload}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto controller = Connect(c.kind);
        ShowParamTab();
        page().m_nParamCount = 30;    // a short table keeps the download short
        page().OnBnClickedRealTime(); // reading off: the values set here stay until the download
        ASSERT_FALSE(CDeviceComm::IsThreadRunning());
        std::vector<strParamRec>& table = const_cast<DeviceTables*>(window->Tables())->params;
        std::map<int, int> expected; // register or identifier -> the value that must go out
        std::set<int> refusedKeys;
        for (std::size_t i = 0; i < 30; ++i) {
            strParamRec& rec = table[i];
            const int key = c.kind == 3 ? rec.Id : (rec.AddrHi << 8 | rec.AddrLo);
            bool bad = false;
            for (const Bad& b : c.bad)
                if (rec.FunCode == b.code) {
                    rec.CurValue = b.value;
                    bad = true;
                }
            if (bad)
                refusedKeys.insert(key);
            else
                expected[key] = rec.CurValue;
        }
        ASSERT_EQ(refusedKeys.size(), c.bad.size());
        boxes.clear();
        pagePrompts.asked.clear();
        controller->sim().clearLog();
        page().FunctionButton(CParamDlg::kFnDownload)->click();
        ProcessEvents();

        EXPECT_EQ(pagePrompts.asked, c.questions);
        // The page held them back; the device refused nothing.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiDownloadHeldBack)});
        const std::vector<paramtest::WrittenValue> written = paramtest::WrittenValues(controller->sim().requestLog());
        std::size_t others = 0;
        for (const paramtest::WrittenValue& w : written) {
            EXPECT_EQ(refusedKeys.count(w.key), 0u) << "written: " << w.frame;
            const auto want = expected.find(w.key);
            if (want != expected.end()) {
                EXPECT_EQ(w.value, want->second) << w.frame;
                ++others;
            }
        }
        EXPECT_GT(others, 20u) << "the download went on with the others";
        const std::string refused = page().RefusedItems();
        EXPECT_EQ(static_cast<std::size_t>(std::count(refused.begin(), refused.end(), '\n')), c.bad.size()) << refused;
        for (const Bad& b : c.bad) {
            const std::string line = std::string(b.code) + " ";
            const std::size_t at = refused.find(line);
            ASSERT_NE(at, std::string::npos) << refused;
            const std::string entry = refused.substr(at, refused.find('\n', at) - at);
            // The raw value, then as the list shows it, with its unit, on every model.
            EXPECT_NE(entry.find(" = " + std::to_string(b.value) + " (" + b.shown + "):"), std::string::npos) << entry;
            EXPECT_NE(entry.find(text(kUiValueNotTaken)), std::string::npos) << entry;
        }
        EXPECT_TRUE(page().ProgressDialog()->TextBox()->isVisible());
        EXPECT_TRUE(window->m_bOnline);

        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        ProcessEvents();
    }
}

// Notes where the progress box stands whenever it shows its bar while a transfer runs (the
// transfers let timers run between their exchanges).
class ProgressPlaceWatch {
public:
    explicit ProgressPlaceWatch(const CShowOnlyDlg& box) : box_(box)
    {
        QObject::connect(&look_, &QTimer::timeout, [this] {
            if (box_.isVisible() && box_.ProgressBar()->isVisible())
                places.insert({box_.x(), box_.y(), box_.width(), box_.height()});
        });
        look_.start(1);
    }
    std::set<std::array<int, 4>> places; // x, y, width, height

private:
    const CShowOnlyDlg& box_;
    QTimer look_;
};

// The bar stands at its place on the screen. The refused items stand on the page after a
// register-protocol download (340 x 180 at page width / 2 - 100, page height / 2 - 120), on the
// screen (at screen width / 2 - 100, screen height / 2 - 120) after the extended protocol's.
TEST_F(ParamPageDeviceTest, TheProgressBoxStandsAtItsPlaceDuringTransfersAndAsTheRefusedList)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int sw = screen.width();
    const int sh = screen.height();
    const std::set<std::array<int, 4>> barPlace{{sw / 2 - 170, sh / 2 - 200, 340, 130}};
    const CShowOnlyDlg& box = *page().ProgressDialog();
    const auto placeOf = [&] { return std::array<int, 4>{box.x(), box.y(), box.width(), box.height()}; };
    struct Case {
        int kind;
        std::uint8_t write;
        bool onThePage;
        const char* screenshot;
    };
    for (const Case& c : {Case{2, kRegWrite, true, "param-refused-items-box.png"},
                          Case{3, kExtWrite, false, "param-refused-items-box-kind3.png"}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto controller = Connect(c.kind);
        {
            ProgressPlaceWatch upload(box);
            ShowParamTab();
            EXPECT_EQ(upload.places, barPlace);
        }
        page().m_nParamCount = 30; // a short table keeps the download short
        controller->sim().injectFault(zuntsim::Fault::deviceError(3, 22).onlyFunction(c.write));
        {
            ProgressPlaceWatch download(box);
            page().FunctionButton(CParamDlg::kFnDownload)->click();
            EXPECT_EQ(download.places, barPlace);
        }
        ProcessEvents();
        ASSERT_TRUE(box.isVisible());
        ASSERT_TRUE(box.TextBox()->isVisible());
        ASSERT_FALSE(page().RefusedItems().empty());
        // The page is 990 x 623 in the main window's client area.
        ASSERT_EQ(page().m_nWndWidth, 990);
        ASSERT_EQ(page().m_nPageHeight, 623);
        const QPoint pageCorner = page().mapToGlobal(QPoint(0, 0));
        const std::array<int, 4> textPlace =
            c.onThePage ? std::array<int, 4>{pageCorner.x() + 990 / 2 - 100, pageCorner.y() + 623 / 2 - 120, 340, 180}
                        : std::array<int, 4>{sw / 2 - 100, sh / 2 - 120, 340, 180};
        EXPECT_EQ(placeOf(), textPlace);
        testsupport::SaveScreenshot(QString::fromLatin1(c.screenshot), *page().ProgressDialog());

        // The next transfer shows the bar in its own size again.
        controller->sim().clearFaults();
        {
            ProgressPlaceWatch again(box);
            page().FunctionButton(CParamDlg::kFnDownload)->click();
            EXPECT_EQ(again.places, barPlace);
        }
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        ProcessEvents();
        ASSERT_FALSE(window->m_bOnline);
        boxes.clear();
    }
}

TEST_F(ParamPageDeviceTest, AKind3DownloadStopsAtTheFirstFrameWhoseLinkFails)
{
    auto controller = Connect(3);
    ShowParamTab();
    page().m_nParamCount = 40;
    controller->sim().injectFault(zuntsim::Fault::of(zuntsim::FaultKind::NoReply, 100).onlyFunction(kExtWrite));
    controller->sim().clearLog();
    page().FunctionButton(CParamDlg::kFnDownload)->click();
    ProcessEvents();

    EXPECT_EQ(pagePrompts.asked, std::vector<int>{CParamDlg::kSureDownload});
    int writes = 0;
    for (const zuntsim::LoggedRequest& r : controller->sim().requestLog())
        writes += r.function() == kExtWrite ? 1 : 0;
    EXPECT_EQ(writes, 1 + CExtComm::kRetries); // the first frame and its repeats, nothing after
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{text(kUiNoReply), text(kUiDownloadFailed)}));
    EXPECT_FALSE(page().m_bOnline);
    EXPECT_FALSE(window->m_bOnline);
    EXPECT_FALSE(page().ProgressDialog()->isVisible());
}

TEST_F(ParamPageDeviceTest, ALinkLostDuringTheUploadDropsEverythingOffline)
{
    struct Case {
        int kind;
        std::uint8_t function;
    };
    for (const Case& c : {Case{2, kRegRead}, Case{3, kExtBulkRead}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto controller = Connect(c.kind); // the monitor's reads cannot use up the passed requests
        controller->sim().injectFault(
            zuntsim::Fault::of(zuntsim::FaultKind::NoReply, 100).onlyFunction(c.function).afterRequests(3));
        ShowParamTab();
        EXPECT_FALSE(page().m_bOnline);
        EXPECT_FALSE(window->m_bOnline);
        EXPECT_FALSE(page().ProgressDialog()->isVisible());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiNoReply)});
        EXPECT_EQ(window->TabButton(CKVTDlg_2Dlg::kConnectButton)->text().toStdString(), text(kUiConnect));

        // The values read before the loss are what the device holds: none is marked changed.
        std::size_t read = 0;
        for (const strParamRec& rec : params()) {
            if (rec.CurValue == -1)
                continue;
            ++read;
            EXPECT_EQ(rec.RefValue, rec.CurValue) << rec.FunCode;
        }
        EXPECT_GE(read, 20u) << "the first blocks were read";
        EXPECT_LT(read, params().size());
        const std::string firstGroup = params().front().FunGroup;
        ASSERT_TRUE(page().SelectGroup(QString::fromStdString(firstGroup)));
        const ClistCtrlX& list = *page().MainList();
        ASSERT_GT(list.GetItemCount(), 0);
        for (int row = 0; row < list.GetItemCount(); ++row) {
            EXPECT_NE(list.Content().Colors().CellText(ParamListFiller::kColValue, row),
                      std::optional<ColorRef>(kMarkRed))
                << list.GetItemText(row, ParamListFiller::kColCode);
        }
        controller->sim().clearFaults();
        boxes.clear();
    }
}

TEST_F(ParamPageDeviceTest, FaultResetAndPasswordReachTheDevice)
{
    {
        auto controller = Connect(2);
        ShowParamTab();
        controller->sim().raiseFault(12);
        page().FunctionButton(CParamDlg::kFnFaultReset)->click();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiFaultResetDone)});
        EXPECT_EQ(controller->sim().registerDevice()->elevator().faultCode(), 0);
        EXPECT_TRUE(CDeviceComm::IsThreadRunning()); // the worker goes on
        EXPECT_FALSE(page().FunctionButton(CParamDlg::kFnPassword)->isVisible());
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
    }
    boxes.clear();
    auto controller = Connect(3, 4321);
    ShowParamTab();
    ASSERT_TRUE(controller->sim().extendedDevice()->locked());
    EXPECT_TRUE(page().FunctionButton(CParamDlg::kFnPassword)->isVisible());
    EXPECT_FALSE(page().FunctionButton(CParamDlg::kFnResetAll)->isEnabled());
    pagePrompts.password = 4321;
    page().FunctionButton(CParamDlg::kFnPassword)->click();
    EXPECT_FALSE(controller->sim().extendedDevice()->locked());
    int passwordFrames = 0;
    for (const zuntsim::LoggedRequest& r : controller->sim().requestLog())
        passwordFrames += r.function() == kExtPassword ? 1 : 0;
    EXPECT_EQ(passwordFrames, 1);
    // Three attempts in all; the fourth only says so.
    page().FunctionButton(CParamDlg::kFnPassword)->click();
    page().FunctionButton(CParamDlg::kFnPassword)->click();
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
    page().FunctionButton(CParamDlg::kFnPassword)->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiNoMorePasswordAttempts)});

    boxes.clear();
    controller->sim().raiseFault(7);
    page().FunctionButton(CParamDlg::kFnFaultReset)->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiFaultResetDone)});
    EXPECT_EQ(controller->sim().extendedDevice()->elevator().faultCode(), 0);
}

TEST_F(ParamPageDeviceTest, AfterTheAnswerTheQuestionIsGoneAndTheProgressIsDrawnBeforeTheFirstWrite)
{
    struct Case {
        int kind;
        std::vector<int> questions; // the last one starts the download
        std::uint8_t write;
        bool workerStopFollowsTheAnswer;
    };
    const Case cases[] = {{2, {CParamDlg::kSureDownload, CParamDlg::kSureSendF1}, kRegWrite, false},
                          {3, {CParamDlg::kSureDownload}, kExtWrite, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto controller = Connect(c.kind);
        ShowParamTab();
        page().m_nParamCount = 30;  // a short table keeps the download short
        page().SetPrompts(nullptr); // the page's own question dialogs
        boxes.clear();
        ASSERT_TRUE(CDeviceComm::IsThreadRunning()); // the selected group is read
        controller->sim().clearLog();
        AnsweringUser user(controller->sim(), c.questions.back());
        bool saved = false;
        user.whileRunning = [&] {
            // The window with the progress box over it, once the bar has moved on.
            CShowOnlyDlg& progress = *page().ProgressDialog();
            if (saved || !progress.isVisible() || progress.ProgressBar()->value() <= 0)
                return;
            saved = true;
            QImage picture = window->grab().toImage();
            QPainter painter(&picture);
            painter.drawPixmap(window->mapFromGlobal(progress.mapToGlobal(QPoint(0, 0))), progress.grab());
            painter.end();
            testsupport::SaveScreenshot(QStringLiteral("param-download-progress-kind%1.png").arg(c.kind), picture);
        };
        user.Run(*page().FunctionButton(CParamDlg::kFnDownload));
        ProcessEvents();
        page().SetPrompts(&pagePrompts);

        EXPECT_EQ(user.asked, c.questions);
        ASSERT_TRUE(user.lastQuestionArea.has_value());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiDownloadDone)});
        const std::vector<zuntsim::LoggedRequest> log = controller->sim().requestLog();
        const auto firstWrite = std::find_if(log.begin(), log.end(),
                                             [&](const zuntsim::LoggedRequest& r) { return r.function() == c.write; });
        ASSERT_NE(firstWrite, log.end());
        const auto beforeFirstWrite = static_cast<std::size_t>(firstWrite - log.begin());

        // Before the first write reached the controller, with no question left on the screen:
        // the main window was drawn again where the question stood, and the progress box drawn.
        const auto drawnBeforeTheWrites = [&](const std::function<bool(const AnsweringUser::Paint&)>& which) {
            return std::any_of(user.paints.begin(), user.paints.end(), [&](const AnsweringUser::Paint& p) {
                return p.requestsBefore <= beforeFirstWrite && !p.questionShown && which(p);
            });
        };
        EXPECT_TRUE(drawnBeforeTheWrites([&](const AnsweringUser::Paint& p) {
            return p.window == window.get() && p.onScreen.intersects(*user.lastQuestionArea);
        }));
        EXPECT_TRUE(
            drawnBeforeTheWrites([&](const AnsweringUser::Paint& p) { return p.window == page().ProgressDialog(); }));
        // A worker stopped after the answer finishes its pass first: the box is drawn before that.
        if (c.workerStopFollowsTheAnswer) {
            EXPECT_TRUE(drawnBeforeTheWrites(
                [&](const AnsweringUser::Paint& p) { return p.window == page().ProgressDialog() && p.workerThere; }));
        }

        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
        ProcessEvents();
    }
}

// Notes, at the first paint of the main list that shows the kind-3 terminal tree, how many
// requests the controller had received by then.
class TerminalViewPaintWatch : public QObject {
public:
    TerminalViewPaintWatch(CParamDlg& page, zuntsim::SimController& sim, std::string terminalsRoot)
        : page_(page), sim_(sim), terminalsRoot_(std::move(terminalsRoot))
    {
        page_.MainList()->installEventFilter(this);
        page_.MainList()->viewport()->installEventFilter(this);
    }
    ~TerminalViewPaintWatch() override
    {
        page_.MainList()->removeEventFilter(this);
        page_.MainList()->viewport()->removeEventFilter(this);
    }
    std::optional<std::size_t> requestsBefore;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || requestsBefore)
            return false;
        const QTreeWidgetItem* root = page_.Tree()->topLevelItem(0);
        if (root != nullptr && root->text(0).toStdString() == terminalsRoot_ && page_.MainList()->GetItemCount() > 0)
            requestsBefore = sim_.requestLog().size();
        return false;
    }

private:
    CParamDlg& page_;
    zuntsim::SimController& sim_;
    std::string terminalsRoot_;
};

// The identifiers an extended-protocol list read asks for.
std::set<int> ListedIdentifiers(const zuntsim::LoggedRequest& r)
{
    std::set<int> ids;
    for (std::size_t at = 2; at + 4 <= r.request.size(); at += 2)
        ids.insert(Word(r, at));
    return ids;
}

// Kind 3 with reading on: a parameter group's pass takes a second and more on a slow line. The
// first click of the terminal button shows the terminal tree's first group at once; the pass
// left ends at its next frame, and the group's values follow once it is read.
TEST_F(ParamPageDeviceTest, Kind3TerminalViewIsDrawnAtOnceAndThePassLeftIsCutShort)
{
    auto controller = Connect(3);
    zuntsim::SimController& sim = controller->sim();
    ShowParamTab();
    ASSERT_TRUE(CDeviceComm::IsThreadRunning());
    sim.clearLog();
    Passes(sim, 20);
    // The identifiers the parameter group's passes read, and how many list reads a pass makes.
    std::set<int> groupIds;
    int listReadsPerPass = 0;
    {
        const std::vector<zuntsim::LoggedRequest> log = sim.requestLog();
        int inPass = 0;
        for (const zuntsim::LoggedRequest& r : log) {
            if (r.function() == wire::kExtReadList) {
                const std::set<int> ids = ListedIdentifiers(r);
                groupIds.insert(ids.begin(), ids.end());
                ++inPass;
            } else if (r.function() == wire::kExtStatus) {
                listReadsPerPass = std::max(listReadsPerPass, inPass);
                inPass = 0;
            }
        }
    }
    ASSERT_GE(listReadsPerPass, 3) << "a pass too short to click within";

    // Click just after a pass began: the rest of its list reads are still to come.
    const auto passJustBegan = [&] {
        const std::vector<zuntsim::LoggedRequest> log = sim.requestLog();
        return log.size() >= 2 && log.back().function() == wire::kExtReadList
               && log[log.size() - 2].function() == wire::kExtStatus;
    };
    for (int tries = 0; tries < 5000 && !passJustBegan(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(passJustBegan());
    TerminalViewPaintWatch watch(page(), sim, text(kUiTerminalsRoot));
    const std::size_t clickedAt = sim.requestLog().size();
    page().FunctionButton(CParamDlg::kFnShowTerminal)->click();
    for (int i = 0; i < 100 && !watch.requestsBefore; ++i)
        ProcessEvents();
    Passes(sim, 20);
    ASSERT_TRUE(watch.requestsBefore.has_value()) << "the terminal view was never drawn";

    const std::vector<zuntsim::LoggedRequest> log = sim.requestLog();
    const auto isGroupRead = [&](const zuntsim::LoggedRequest& r) {
        if (r.function() != wire::kExtReadList)
            return false;
        const std::set<int> ids = ListedIdentifiers(r);
        return std::includes(groupIds.begin(), groupIds.end(), ids.begin(), ids.end());
    };
    const auto clicked = log.begin() + static_cast<std::ptrdiff_t>(std::min(clickedAt, log.size()));
    // The terminal group is read after the pass left, and the view stays with it.
    const auto terminalRead = std::find_if(clicked, log.end(), [&](const zuntsim::LoggedRequest& r) {
        return r.function() == wire::kExtReadList && !isGroupRead(r);
    });
    ASSERT_NE(terminalRead, log.end());
    EXPECT_LE(*watch.requestsBefore, static_cast<std::size_t>(terminalRead - log.begin()))
        << "the terminal view was drawn only after its reading began";
    // The pass left is cut short: of its list reads still to come, at most the one under way
    // when the view changed is made.
    EXPECT_LE(std::count_if(clicked, terminalRead, isGroupRead), 1) << "the view change waited for the whole pass";
    EXPECT_TRUE(std::none_of(terminalRead, log.end(), isGroupRead));
    EXPECT_EQ(page().Tree()->topLevelItem(0)->text(0).toStdString(), text(kUiTerminalsRoot));
    EXPECT_GT(page().MainList()->GetItemCount(), 0);
    EXPECT_TRUE(CDeviceComm::IsThreadRunning());
    EXPECT_EQ(page().RealTimeButton()->text().toStdString(), text(kUiRealTimeReadingOn));
}

namespace {

// The page's parameter worker: whether one runs, and the mode and first row it was started with.
struct ParamWorker {
    bool running = false;
    int mode = 0;
    int firstRow = 0;
    bool operator==(const ParamWorker&) const = default;
};

void PrintTo(const ParamWorker& worker, std::ostream* os)
{
    *os << (worker.running ? "running" : "stopped") << ", mode " << worker.mode << ", first row " << worker.firstRow;
}

ParamWorker ParamWorkerOf(const CParamDlg& page)
{
    const bool running = CDeviceComm::IsThreadRunning();
    if (page.m_nDeviceModel == DM_ZUNT0920)
        return {running, page.m_pExtComm->m_nParamMode, page.m_pExtComm->m_nParamFirstRow};
    return {running, page.m_pRegComm->m_nParamMode, page.m_pRegComm->m_nParamFirstRow};
}

// The states the terminal lists of the page show: kind 3 in its group list's fourth column, the
// others in the second column of their lists.
std::vector<std::string> LiveStateCells(const CParamDlg& page)
{
    std::vector<std::string> cells;
    const bool kind3 = page.m_nDeviceModel == DM_ZUNT0920;
    const std::vector<ClistCtrlX*> lists =
        kind3 ? std::vector<ClistCtrlX*>{page.MainList()}
              : std::vector<ClistCtrlX*>{page.MainList(), page.SecondList(), page.ThirdList()};
    for (const ClistCtrlX* list : lists)
        for (int row = 0; row < list->GetItemCount(); ++row)
            cells.push_back(list->GetItemText(row, kind3 ? 3 : 1));
    return cells;
}

// What the page showed at the first paint of its main list that found the new view: the worker
// then, and every cell of the lists' live-state columns.
struct ViewAtPaint {
    ParamWorker worker;
    std::vector<std::string> states;
};

class ViewChangePaintWatch : public QObject {
public:
    ViewChangePaintWatch(CParamDlg& page, std::function<bool()> shown) : page_(page), shown_(std::move(shown))
    {
        page_.MainList()->installEventFilter(this);
        page_.MainList()->viewport()->installEventFilter(this);
    }
    ~ViewChangePaintWatch() override
    {
        page_.MainList()->removeEventFilter(this);
        page_.MainList()->viewport()->removeEventFilter(this);
    }
    std::optional<ViewAtPaint> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen && shown_())
            seen = ViewAtPaint{ParamWorkerOf(page_), LiveStateCells(page_)};
        return false;
    }

private:
    CParamDlg& page_;
    std::function<bool()> shown_;
};

} // namespace

class ParamPageViewChangeTest : public ParamPageDeviceTest, public testing::WithParamInterface<int> {
protected:
    // Changes the view with `click` while the worker of the view left runs, and gives what the
    // first paint of the new view showed (`shown` is told the list's first row before the
    // click); that paint must come while the worker of the view left still runs. Then waits for
    // the new view's own worker.
    std::optional<ViewAtPaint> ChangeView(const std::function<void()>& click,
                                          const std::function<bool(const std::string&)>& shown)
    {
        const ParamWorker left = ParamWorkerOf(page());
        EXPECT_TRUE(left.running);
        const std::string before = FirstRow();
        ViewChangePaintWatch watch(page(), [&] { return shown(before); });
        click();
        EXPECT_TRUE(WaitFor([&] { return watch.seen.has_value(); }, std::chrono::seconds(10)))
            << "the new view was never drawn";
        if (watch.seen) {
            EXPECT_EQ(watch.seen->worker, left) << "the new view waited for the worker of the view left";
        }
        EXPECT_TRUE(WaitFor([&] {
            const ParamWorker now = ParamWorkerOf(page());
            return now.running && now != left;
        })) << "no worker reads the new view";
        return watch.seen;
    }
    // Chooses group `child` of the tree shown.
    void ChooseTreeGroup(int child) const
    {
        QTreeWidgetItem* root = page().Tree()->topLevelItem(0);
        ASSERT_TRUE(root != nullptr && root->childCount() > child);
        page().Tree()->setCurrentItem(root->child(child));
    }
    bool ParameterViewShown(const std::string& firstRowBefore) const
    {
        const QTreeWidgetItem* root = page().Tree()->topLevelItem(0);
        return root != nullptr && root->text(0).toStdString() == text(kUiTabParam)
               && page().MainList()->GetItemCount() > 0 && page().MainList()->GetItemText(0, 0) != firstRowBefore;
    }
    bool TerminalViewShown(const std::string& firstRowBefore) const
    {
        const QTreeWidgetItem* root = page().Tree()->topLevelItem(0);
        const bool layout = GetParam() == 3 ? root != nullptr && root->text(0).toStdString() == text(kUiTerminalsRoot)
                                            : page().TerminalBox(0)->isVisible();
        return layout && page().MainList()->GetItemCount() > 0
               && page().MainList()->GetItemText(0, 0) != firstRowBefore;
    }
    std::string FirstRow() const
    {
        return page().MainList()->GetItemCount() > 0 ? page().MainList()->GetItemText(0, 0) : std::string();
    }
    // Whether a cell shows a live state, active or not.
    bool IsState(const std::string& cell) const
    {
        return cell == text(kUiTerminalActive) || cell == text(kUiTerminalInactive);
    }
    bool AnyState(const std::vector<std::string>& cells) const
    {
        return std::any_of(cells.begin(), cells.end(), [&](const std::string& cell) { return IsState(cell); });
    }
};

// With reading on, every change of view on the page (a group of the tree, the terminal button,
// kind 3's terminal groups, the parameter button) is drawn while the worker of the view left
// still runs: stopping that worker waits for the end of its pass. A terminal's live state is
// shown once this view's worker has read it, and not before as a state.
TEST_P(ParamPageViewChangeTest, EveryViewIsDrawnBeforeTheLeftViewsWorkerIsStopped)
{
    const int kind = GetParam();
    auto controller = Connect(kind);
    ShowParamTab();
    ASSERT_TRUE(CDeviceComm::IsThreadRunning());
    ClistCtrlX& list = *page().MainList();
    ASSERT_TRUE(WaitFor([&] { return !list.GetItemText(0, ParamListFiller::kColValue).empty(); }));

    {
        // Reading off: the terminal view shows the stored settings, and no state, none having
        // been read yet: a state never read is not shown as inactive.
        page().RealTimeButton()->click();
        ProcessEvents();
        ASSERT_FALSE(CDeviceComm::IsThreadRunning());
        if (kind != 3) {
            // Kinds 1, 2 and 4 decode their states from monitor words, which the monitor read
            // at the connect: forget those reads, as before the monitor's first pass.
            ASSERT_TRUE(page().m_pRealTime != nullptr && page().m_pBitParams != nullptr);
            for (strRealTimeRec& item : *page().m_pRealTime)
                item.Value = -1;
            for (strBitParamRec& bit : *page().m_pBitParams)
                bit.bLiveState = kLiveStateNotRead;
        }
        page().FunctionButton(CParamDlg::kFnShowTerminal)->click();
        ProcessEvents();
        ASSERT_GT(list.GetItemCount(), 0);
        EXPECT_FALSE(AnyState(LiveStateCells(page()))) << testing::PrintToString(LiveStateCells(page()));
        page().FunctionButton(CParamDlg::kFnShowParam)->click();
        page().RealTimeButton()->click();
        ProcessEvents();
        ASSERT_TRUE(CDeviceComm::IsThreadRunning());
        ASSERT_TRUE(WaitFor([&] { return !list.GetItemText(0, ParamListFiller::kColValue).empty(); }));
    }

    const auto parameterView = [&](const std::string& before) { return ParameterViewShown(before); };
    const auto terminalView = [&](const std::string& before) { return TerminalViewShown(before); };
    {
        SCOPED_TRACE("a group of the parameter tree");
        ASSERT_TRUE(ChangeView([&] { ChooseTreeGroup(1); }, parameterView));
        EXPECT_TRUE(WaitFor([&] { return !list.GetItemText(0, ParamListFiller::kColValue).empty(); }));
    }
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "the terminal button" : "the terminal button again");
        const auto seen = ChangeView([&] { page().FunctionButton(CParamDlg::kFnShowTerminal)->click(); }, terminalView);
        ASSERT_TRUE(seen);
        EXPECT_FALSE(AnyState(seen->states)) << testing::PrintToString(seen->states);
        EXPECT_TRUE(WaitFor([&] { return AnyState(LiveStateCells(page())); }))
            << testing::PrintToString(LiveStateCells(page()));

        if (kind == 3) {
            SCOPED_TRACE("a group of the terminal tree");
            const auto groupSeen = ChangeView([&] { ChooseTreeGroup(1); }, terminalView);
            ASSERT_TRUE(groupSeen);
            EXPECT_FALSE(AnyState(groupSeen->states)) << testing::PrintToString(groupSeen->states);
        }

        SCOPED_TRACE("the parameter button");
        ASSERT_TRUE(ChangeView([&] { page().FunctionButton(CParamDlg::kFnShowParam)->click(); }, parameterView));
        EXPECT_TRUE(WaitFor([&] { return !list.GetItemText(0, ParamListFiller::kColValue).empty(); }));
    }
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

// Quick clicks through every group of the tree with reading on: no click waits for the worker
// of the group left, and the newest view wins. Once the clicks end, the last group is shown and
// read, and no group clicked before it is read any more.
TEST_P(ParamPageViewChangeTest, QuickClicksThroughEveryGroupEndWithTheLastGroupRead)
{
    const int kind = GetParam();
    auto controller = Connect(kind);
    zuntsim::SimController& sim = controller->sim();
    ShowParamTab();
    ClistCtrlX& list = *page().MainList();
    ASSERT_TRUE(WaitFor([&] { return !list.GetItemText(0, ParamListFiller::kColValue).empty(); }));
    const QTreeWidgetItem* root = page().Tree()->topLevelItem(0);
    ASSERT_TRUE(root != nullptr && root->childCount() > 2);
    const int groups = root->childCount();
    for (int g = 1; g < groups; ++g) {
        // The click returns before the worker of the group left has ended: no worker of its own
        // has started by then.
        const std::uint64_t started = CDeviceComm::WorkerGeneration();
        ChooseTreeGroup(g);
        EXPECT_EQ(CDeviceComm::WorkerGeneration(), started) << "the click of group " << g << " waited for a worker";
        QTest::qWait(50);
    }
    const std::string last = root->child(groups - 1)->text(0).toStdString();
    const auto [first, end] = GroupRange(last);
    ASSERT_LT(first, end);
    std::size_t shownFirst = first;
    while (shownFirst < end && params()[shownFirst].Kind == PK_HIDDEN)
        ++shownFirst;
    ASSERT_LT(shownFirst, end);
    ProcessEvents();
    EXPECT_EQ(list.GetItemText(0, 0), params()[shownFirst].FunCode) << "the last group is shown";

    // Its own worker reads it; from then on no other group is read.
    ASSERT_TRUE(WaitFor([&] {
        const ParamWorker now = ParamWorkerOf(page());
        return now.running && now.firstRow == static_cast<int>(first);
    })) << testing::PrintToString(ParamWorkerOf(page()));
    const std::size_t from = sim.requestLog().size();
    Passes(sim, 12);
    const std::vector<zuntsim::LoggedRequest> log = sim.requestLog();
    std::vector<int> times(params().size(), 0);
    if (kind == DM_ZUNT0920) {
        std::map<int, std::size_t> recordOfId;
        for (std::size_t i = 0; i < params().size(); ++i)
            recordOfId.emplace(params()[i].Id, i);
        for (std::size_t r = from; r < log.size(); ++r)
            if (log[r].function() == wire::kExtReadList)
                for (const int id : ListedIdentifiers(log[r]))
                    if (const auto found = recordOfId.find(id); found != recordOfId.end())
                        ++times[found->second];
    } else {
        times = TimesRead(log, from, log.size(), kind);
    }
    for (std::size_t i = 0; i < params().size(); ++i) {
        if (i < first || i >= end) {
            EXPECT_EQ(times[i], 0) << params()[i].FunCode << " of a group clicked before";
        }
    }
    EXPECT_GT(times[shownFirst], 0) << "the last group is read";
    EXPECT_FALSE(list.GetItemText(0, ParamListFiller::kColValue).empty());
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ParamPageViewChangeTest,
                         testing::Values(DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0920, DM_ZUNT0612_40FLOOR),
                         [](const testing::TestParamInfo<int>& info) { return "Kind" + std::to_string(info.param); });
