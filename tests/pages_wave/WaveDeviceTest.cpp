// The waveform page in the main window against the simulated controller: a real-time recording
// of four channels holds exactly the values the controller served, in order (kinds 2 and 3); a
// kind-3 cache recording shows its progress, ends by itself at the end of the cache and holds
// the cache's values; leaving the page and a controller that goes away both end a recording
// cleanly. Screenshots of a recording in progress and of a zoomed plot go to the build's
// screenshots folder. Each wait of the link ends only once the simulator has kept up with it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "app/shell/ConnectPrompts.h"
#include "widgets/CButX.h"
#include "widgets/CShowOnlyDlg.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CShowTimeDlg.h"
#include "pages/CWaveDlg.h"
#include "pages/logic/ListColor.h"
#include "pages/logic/wave/WaveScaling.h"
#include "pages/label/CStaX.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialLine.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/pages_wave/WavePictures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedStorageDialogs.h"
#include "tests/support/SimOnCom1.h"
#include "tests/support/SimulatorPace.h"
#include "tests/support/TimedSleeps.h"
#include "tools/sim/SimController.h"

namespace {

using Served = std::vector<std::array<std::int32_t, kWaveChannelCount>>;

std::int32_t WordAt(const zuntsim::Bytes& bytes, std::size_t at)
{
    return static_cast<std::int32_t>((bytes[at] << 8) | bytes[at + 1]);
}

// The first four values of every wave read the controller answered: register reads of the five
// wave registers (kinds 1, 2, 4), real-time or cache reads with values (kind 3, from byte 8). The link's
// waits are held until the simulator has kept up, so every answer reaches the page however
// loaded the machine is.
Served ServedValues(const std::vector<zuntsim::LoggedRequest>& log, int kind, std::uint16_t firstWaveRegister)
{
    Served served;
    for (const zuntsim::LoggedRequest& entry : log) {
        if (!entry.replyWritten)
            continue;
        const zuntsim::Bytes& q = entry.request;
        const zuntsim::Bytes& a = entry.reply;
        std::size_t from = 0;
        if (kind != 3 && q.size() >= 6 && q[1] == 0x03 && WordAt(q, 2) == firstWaveRegister && WordAt(q, 4) == 5
            && a.size() == 16 && a[1] == 0x03)
            from = 4;
        else if (kind == 3 && q.size() >= 16 && q[1] == 0x87 && q[2] == 1 && a.size() >= 16 && a[1] == 0x87)
            from = 8;
        else if (kind == 3 && q.size() >= 16 && q[1] == 0x87 && (q[2] == 2 || q[2] == 3) && a.size() >= 16 && a[2] == 2)
            from = 8;
        if (from == 0)
            continue;
        std::array<std::int32_t, kWaveChannelCount> values{};
        for (std::size_t c = 0; c < values.size(); ++c)
            values[c] = WordAt(a, from + 2 * c);
        served.push_back(values);
    }
    return served;
}

class WaveDeviceTest : public shelltest::LoggedInWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoggedInWindowTest::SetUp());
        window->show();
        boxes.clear();
    }
    void TearDown() override
    {
        window.reset();
        sleeps.setHold(nullptr);
        if (sim)
            sim->stop();
        platform::setSerialDevicePath("COM1", "");
        LoggedInWindowTest::TearDown();
    }

    // Starts the controller, connects and shows the waveform page.
    void ConnectAndShowWave(zuntsim::SimConfig config)
    {
        config.modelDir = zuntsim::SimController::defaultModelDir();
        sim = std::make_unique<zuntsim::SimController>(config);
        ASSERT_NO_FATAL_FAILURE(testsupport::startOnCom1(*sim));
        sleeps.setHold(testsupport::holdUntilSimulatorKeptUp(*sim));
        Click(window->TabButton(CKVTDlg_2Dlg::kConnectButton));
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
        ASSERT_TRUE(page().isVisible());
        sim->clearLog();
    }
    // The same for a controller of `kind` at its usual station address.
    void ConnectAndShowWave(int kind)
    {
        zuntsim::SimConfig config;
        config.kind = kind;
        config.stationAddress = kind == 3 ? 33 : 1;
        ConnectAndShowWave(config);
    }
    // The controller goes once the program let it go (a Disconnect): the next connect starts
    // another.
    void EndSimulator()
    {
        sim->stop();
        sleeps.setHold(nullptr);
        sim.reset();
    }
    // The line is lost: the monitor's worker finds the controller gone.
    void LoseTheLine()
    {
        Click(window->TabButton(CKVTDlg_2Dlg::kTabMonitor));
        sim->stop();
        ASSERT_TRUE(WaitFor([&] { return !window->m_bOnline; }));
        sleeps.setHold(nullptr);
        sim.reset();
    }

    // The recording mode: the cache after `delay` tenths of a second.
    void ChooseCacheMode(int delay)
    {
        QTimer::singleShot(0, [this, delay] {
            CShowTimeDlg& dialog = *page().RecordModeDialog();
            dialog.CacheRadio()->click();
            dialog.DelayEdit()->selectAll();
            QTest::keyClicks(dialog.DelayEdit(), QString::number(delay));
            EXPECT_EQ(dialog.SecondsLabel()->text(), CShowTimeDlg::DelaySecondsText(delay));
            dialog.OkButton()->click();
        });
        Click(page().FunctionButton(CWaveDlg::kButtonRecordMode));
    }

    CWaveDlg& page() const { return *window->WavePage(); }

    // The page's samples of the four channels, one row per sample.
    Served Recorded() const
    {
        Served rows(page().Plot().Store().Samples(0).size());
        for (int c = 0; c < kWaveChannelCount; ++c) {
            const WaveSampleList& list = page().Plot().Store().Samples(c);
            EXPECT_EQ(list.size(), rows.size()) << "channel " << c + 1;
            for (std::size_t k = 0; k < std::min(list.size(), rows.size()); ++k)
                rows[k][static_cast<std::size_t>(c)] = list[k].RawValue;
        }
        return rows;
    }
    // Every sample on the grid: the k-th at k x the spacing after the delay.
    void ExpectGridTimes(std::int64_t spacing, std::int64_t offset) const
    {
        const WaveSampleList& list = page().Plot().Store().Samples(0);
        for (std::size_t k = 0; k < list.size(); ++k)
            ASSERT_EQ(list[k].Time, offset + static_cast<std::int64_t>(k + 1) * spacing) << "sample " << k + 1;
    }
    // The page holds the served values from the first on, in order, none twice and none left
    // out: only the passes still under way or queued when the recording was stopped (a few,
    // more on a loaded machine) are not among them.
    void ExpectServedInOrder(int kind, std::uint16_t firstWaveRegister, std::size_t atLeast) const
    {
        const Served served = ServedValues(sim->requestLog(), kind, firstWaveRegister);
        const Served recorded = Recorded();
        ASSERT_GE(recorded.size(), atLeast);
        ASSERT_LE(recorded.size(), served.size());
        EXPECT_LE(served.size() - recorded.size(), 10u) << "passes dropped at the stop";
        EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), served.begin()))
            << "recorded " << testing::PrintToString(recorded) << "\nserved " << testing::PrintToString(served);
        EXPECT_EQ(page().SampleCount(), static_cast<std::int64_t>(recorded.size()));
    }

    testsupport::TimedSleeps sleeps; // the link's clock; the window and its workers end first (TearDown)
    std::unique_ptr<zuntsim::SimController> sim;
};

constexpr std::uint16_t kKind2WaveRegister = 0x2010;

TEST_F(WaveDeviceTest, AKind2RecordingHoldsEveryServedSampleOnceAndInOrder)
{
    zuntsim::SimConfig config;
    config.kind = 2;
    config.manualTime = true; // nothing but the test changes the wave registers
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(config));
    for (int c = 0; c < kWaveChannelCount; ++c)
        ASSERT_EQ(page().ChannelCombo(c)->currentIndex(), c + 1);

    // The registers change faster than the page is polled: four waves across their ranges.
    int counter = 0;
    QTimer changer;
    QObject::connect(&changer, &QTimer::timeout, [&] {
        ++counter;
        const double phase = counter / 100.0;
        const std::array<double, 5> values{2000 + 1800 * std::sin(phase), 2000 + 1500 * std::cos(phase),
                                           500 + 400 * std::sin(2 * phase), 1000 + 900 * std::sin(phase / 2), 5400};
        for (std::uint16_t r = 0; r < 5; ++r)
            sim->registers().set(kKind2WaveRegister + r, static_cast<std::uint16_t>(values[r]));
    });
    changer.start(15);

    Click(page().RunButton());
    ASSERT_TRUE(page().m_bSampling);
    EXPECT_FALSE(page().RunButton()->isEnabled());
    EXPECT_FALSE(page().ChannelCombo(0)->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 60; }));
    testsupport::SaveScreenshot(QStringLiteral("wave-recording-kind2.png"), *window);
    Click(page().StopButton());
    changer.stop();

    EXPECT_FALSE(page().m_bSampling);
    EXPECT_TRUE(page().RunButton()->isEnabled());
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    ASSERT_NO_FATAL_FAILURE(ExpectServedInOrder(2, kKind2WaveRegister, 60));
    ASSERT_NO_FATAL_FAILURE(ExpectGridTimes(100, 0));
    EXPECT_EQ(page().Timing().EndTime, 100 * page().SampleCount());
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());

    // The recorded plot with channel 1 zoomed out and channel 2 zoomed in, read at the cursor.
    page().ScaleChannel(wave::kZoomOut, 0);
    page().ScaleChannel(wave::kZoomIn, 1);
    EXPECT_EQ(page().ValueAxisLabel(0, 0)->text(), QStringLiteral("4.800"));
    EXPECT_EQ(page().ValueAxisLabel(1, 5)->text(), QStringLiteral("0.800"));
    page().OnMenuCommand(CWaveDlg::kMenuViewValues);
    QTest::mouseMove(&page(), QPoint(CWavePlot::kOriginX + 10, 300));
    ProcessEvents();
    EXPECT_TRUE(page().CursorShown());
    testsupport::SaveScreenshot(QStringLiteral("wave-zoomed-kind2.png"), *window);

    // Every interval the plus button reaches draws the curves across the columns their samples
    // fill (three samples a column among them).
    for (int factor = 2; factor <= 13; ++factor) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        Click(page().IntervalUpButton());
        ASSERT_EQ(page().IntervalFactor(), factor);
        page().Plot().RenderIfChanged();
        const int expected = wavetest::ColumnsOfSamples(page().Plot().Store(), page().Timing());
        EXPECT_GE(expected, 4);
        EXPECT_EQ(wavetest::ColumnsWithCurves(page().Plot().WorkImage(), page().Channels()), expected);
    }
}

// A car standing still: speed, reference speed, current and torque are 0, the lower limit of
// their channels. The four curves lie on the plot's last row, live and once redrawn.
TEST_F(WaveDeviceTest, AStandingCarsRecordingIsDrawnOnThePlotsLastRow)
{
    zuntsim::SimConfig config;
    config.kind = 2;
    config.manualTime = true; // the car stays where it is
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(config));
    Click(page().RunButton());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 30; }));
    const auto lastRowDrawn = [this](const char* shot) {
        const QImage& plot = page().Plot().WorkImage();
        const WaveColor color = page().Channels()[3].Color; // drawn last, over the others
        const QRgb expected = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
        int drawn = 0;
        for (int x = 0; x < CWavePlot::kWidth; ++x)
            drawn += plot.pixel(x, CWavePlot::kHeight - 1) == expected ? 1 : 0;
        // The plot with its axis labels, and its bottom-left corner six times as large.
        const QImage shown = window->grab().toImage();
        const QPoint plotAt = page().mapTo(window.get(), QPoint(CWavePlot::kOriginX, CWavePlot::kOriginY));
        testsupport::SaveScreenshot(
            QString::fromLatin1(shot) + QStringLiteral(".png"),
            shown.copy(plotAt.x() - 60, plotAt.y() - 20, CWavePlot::kWidth + 120, CWavePlot::kHeight + 40));
        testsupport::SaveScreenshot(
            QString::fromLatin1(shot) + QStringLiteral("-corner.png"),
            shown.copy(plotAt.x(), plotAt.y() + CWavePlot::kHeight - 20, 100, 20).scaled(600, 120));
        return drawn;
    };
    for (int c = 0; c < kWaveChannelCount; ++c)
        ASSERT_EQ(page().Channels()[static_cast<std::size_t>(c)].ShowMin, 0.0f) << "channel " << c + 1;
    EXPECT_GE(lastRowDrawn("wave-standing-car-live"), 25) << "live";
    Click(page().StopButton());
    ASSERT_GE(page().SampleCount(), 30);
    const auto samples = static_cast<std::size_t>(page().SampleCount());
    for (int c = 0; c < kWaveChannelCount; ++c)
        for (const strListInfor& sample : page().Plot().Store().Samples(c))
            ASSERT_EQ(sample.RawValue, 0) << "channel " << c + 1;
    page().OnBnClickedRestoreScale();
    EXPECT_EQ(lastRowDrawn("wave-standing-car-redrawn"), static_cast<int>(std::min<std::size_t>(samples, 700)))
        << "redrawn";
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

TEST_F(WaveDeviceTest, AKind3RealTimeRecordingHoldsEveryServedSampleOnceAndInOrder)
{
    zuntsim::SimConfig config;
    config.kind = 3;
    config.stationAddress = 33;
    config.samplingReads = zuntsim::SamplingReads::kWave; // also the first read of the run
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(config));
    // A running car moves the speed, current and torque channels.
    ASSERT_FALSE(sim->extendedDevice()->call(zuntsim::ExtendedDevice::kCarCallRegister, 0x40 + 8).has_value());

    Click(page().RunButton());
    ASSERT_TRUE(page().m_bSampling);
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 40; }));
    Click(page().StopButton());

    ASSERT_NO_FATAL_FAILURE(ExpectServedInOrder(3, 0, 40));
    ASSERT_NO_FATAL_FAILURE(ExpectGridTimes(40, 0));
    EXPECT_EQ(page().Timing().EndTime, 40 * page().SampleCount());
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

TEST_F(WaveDeviceTest, AKind3CacheRecordingShowsItsProgressAndEndsWithTheCache)
{
    using namespace std::chrono_literals;
    zuntsim::SimConfig config;
    config.kind = 3;
    config.stationAddress = 33;
    config.waveCacheSamples = 60;
    // The device's time moves only when the test moves it: the delay is still running at each
    // look of the test, however slowly the page and the link run.
    config.manualTime = true;
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(config));
    ASSERT_TRUE(page().FunctionButton(CWaveDlg::kButtonRecordMode)->isVisible());

    ChooseCacheMode(8); // after a delay of 0.8 s
    ASSERT_TRUE(page().CacheMode());
    EXPECT_EQ(page().Timing().ViewStart, 802);
    EXPECT_EQ(page().Timing().ViewEnd, 2200);

    // Cache polls (sub-code 2 of the sampling request) the device has answered.
    const auto pollsAnswered = [this] {
        int polls = 0;
        for (const zuntsim::LoggedRequest& entry : sim->requestLog())
            polls +=
                entry.replyWritten && entry.request.size() >= 3 && entry.request[1] == 0x87 && entry.request[2] == 2;
        return polls;
    };
    Click(page().RunButton());
    ASSERT_TRUE(page().m_bSampling);
    CShowOnlyDlg& progress = *page().ProgressDialog();
    EXPECT_TRUE(progress.isVisible());
    // 340 x 130 above the screen's centre, as every page's progress bar.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(progress.geometry(), QRect(screen.width() / 2 - 170, screen.height() / 2 - 200, 340, 130));
    // The whole delay ahead: the bar stands at its start.
    ASSERT_TRUE(WaitFor([&] { return pollsAnswered() >= 2; }));
    EXPECT_EQ(progress.ProgressBar()->value(), 0);
    // Part of the delay gone: the bar moves on, with no values yet.
    sim->advance(300ms);
    ASSERT_TRUE(WaitFor([&] { return progress.ProgressBar()->value() > 0; }));
    EXPECT_LT(progress.ProgressBar()->value(), 100);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(page().SampleCount(), 0);
    // The delay over and the cache filled: the bar goes once values arrive.
    sim->advance(1s);
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() > 0; }));
    EXPECT_FALSE(progress.isVisible());
    ASSERT_TRUE(WaitFor([&] { return !page().m_bSampling; }));

    EXPECT_TRUE(page().RunButton()->isEnabled());
    EXPECT_FALSE(page().StopButton()->isEnabled());
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    // Each of the 60 cached samples once (a poll asked again takes the next one).
    const Served served = ServedValues(sim->requestLog(), 3, 0);
    EXPECT_EQ(Recorded(), served);
    EXPECT_LE(served.size(), 60u);
    EXPECT_GE(served.size(), 50u);
    ASSERT_NO_FATAL_FAILURE(ExpectGridTimes(2, 800));
    EXPECT_EQ(page().Timing().EndTime, 2 * page().SampleCount() + 800);
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

TEST_F(WaveDeviceTest, LeavingThePageEndsTheRecording)
{
    zuntsim::SimConfig config;
    config.kind = 2;
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(config));
    Click(page().RunButton());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 5; }));

    Click(window->TabButton(CKVTDlg_2Dlg::kTabMonitor));
    EXPECT_FALSE(page().m_bSampling);
    EXPECT_FALSE(page().isVisible());
    EXPECT_TRUE(page().RunButton()->isEnabled());
    const std::int64_t kept = page().SampleCount();
    EXPECT_EQ(page().Timing().EndTime, 100 * kept);
    // The monitor's worker runs now; no wave message reaches the page any more.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(20);
        ProcessEvents();
    }
    EXPECT_EQ(page().SampleCount(), kept);
    EXPECT_TRUE(window->m_bOnline);

    // Back on the page: the recording, never saved, is still there; Run starts a new one,
    // without channel 2 this time.
    Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
    EXPECT_EQ(page().SampleCount(), kept);
    EXPECT_EQ(page().Plot().Store().Samples(0).size(), static_cast<std::size_t>(kept));
    page().OnChannelChosen(1, 0);
    Click(page().RunButton());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 3; }));
    EXPECT_EQ(page().ChannelTitle(1)->text().toStdString(), text(kUiChannel) + " 2: NULL");
    EXPECT_EQ(page().ValueAxisLabel(1, 0)->text(), QStringLiteral("0"));
    EXPECT_TRUE(page().Plot().Store().Samples(1).empty());
    for (const int c : {0, 2, 3})
        EXPECT_FALSE(page().Plot().Store().Samples(c).empty()) << "channel " << c + 1;
    // Choosing the waveform tab again while it records ends the recording and keeps it.
    Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
    EXPECT_FALSE(page().m_bSampling);
    EXPECT_TRUE(page().RunButton()->isEnabled());
    EXPECT_TRUE(page().Plot().Store().Samples(1).empty());
    EXPECT_EQ(page().Plot().Store().Samples(0).size(), static_cast<std::size_t>(page().SampleCount()));
    EXPECT_TRUE(page().HoldsUnsavedRecording());
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

TEST_F(WaveDeviceTest, AControllerThatGoesAwayEndsTheRecordingWithItsSamples)
{
    struct Case {
        int kind;
        int address;
        int cacheDelay; // 0: real time
    };
    for (const Case c : {Case{2, 1, 0}, Case{3, 33, 0}, Case{3, 33, 400}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", cache delay " + std::to_string(c.cacheDelay));
        zuntsim::SimConfig config;
        config.kind = c.kind;
        config.stationAddress = static_cast<std::uint8_t>(c.address);
        ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(config));
        // The last controller's recording, never saved, is still on the page; the user lets it go.
        page().OnBnClickedReset();
        if (c.cacheDelay > 0)
            ChooseCacheMode(c.cacheDelay);
        Click(page().RunButton());
        if (c.cacheDelay > 0) {
            // Lost while the device waits out its delay: the progress goes with the recording.
            ASSERT_TRUE(page().ProgressDialog()->isVisible());
            ASSERT_TRUE(WaitFor([&] { return sim->requestLog().size() >= 3; }));
        } else {
            ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 5; }));
        }

        sim->stop();
        ASSERT_TRUE(WaitFor([&] { return !page().m_bSampling; }));
        EXPECT_FALSE(page().ProgressDialog()->isVisible());
        EXPECT_FALSE(page().m_bOnline);
        EXPECT_FALSE(window->m_bOnline);
        EXPECT_TRUE(page().RunButton()->isEnabled());
        EXPECT_FALSE(page().StopButton()->isEnabled());
        EXPECT_TRUE(page().ChannelCombo(0)->isEnabled());
        EXPECT_FALSE(CDeviceComm::IsThreadRunning());
        const std::int64_t kept = page().SampleCount();
        EXPECT_GE(kept, c.cacheDelay > 0 ? 0 : 5);
        EXPECT_EQ(page().Plot().Store().Samples(0).size(), static_cast<std::size_t>(kept));
        EXPECT_EQ(page().Timing().EndTime, page().Timing().PixelTime * kept + c.cacheDelay * 100);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(181)});

        // Offline, Run only says so.
        boxes.clear();
        Click(page().RunButton());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiConnectionNotOpen)});
        boxes.clear();
        sleeps.setHold(nullptr);
        sim.reset();
    }
}

// A recording that was neither saved nor exported stays on the page when the user looks at
// another tab, and when the line is lost and the controller connected again (of the same kind,
// or of another, whose definitions the choice boxes then offer); one that was exported or saved
// to the database is cleared as before.
TEST_F(WaveDeviceTest, AnUnsavedRecordingStaysAcrossTabsAndConnectionsAndASavedOneIsCleared)
{
    testsupport::ScriptedStorageDialogs storage;
    const auto record = [&] {
        page().SetStorageDialogs(&storage);
        Click(page().RunButton());
        ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 5; }));
        Click(page().StopButton());
        ASSERT_FALSE(page().m_bSampling);
        ASSERT_TRUE(page().HoldsUnsavedRecording());
    };
    const auto awayAndBack = [&] {
        Click(window->TabButton(CKVTDlg_2Dlg::kTabMonitor));
        Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
        ASSERT_TRUE(page().isVisible());
    };
    const auto reconnect = [&](int kind) {
        ASSERT_NO_FATAL_FAILURE(LoseTheLine());
        ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(kind));
    };

    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(2));
    ASSERT_NO_FATAL_FAILURE(record());
    const Served kept = Recorded();

    ASSERT_NO_FATAL_FAILURE(awayAndBack());
    EXPECT_EQ(Recorded(), kept) << "another tab";
    ASSERT_NO_FATAL_FAILURE(reconnect(2));
    EXPECT_EQ(Recorded(), kept) << "a new connection";
    EXPECT_TRUE(page().HoldsUnsavedRecording());
    ASSERT_NO_FATAL_FAILURE(reconnect(3));
    EXPECT_EQ(Recorded(), kept) << "a new connection to another kind";
    EXPECT_EQ(page().ChannelCombo(0)->count(), 1 + page().m_nExtWaveInfCount) << "the kind-3 definitions";

    // Exported, then saved to the database: each is cleared by the next visit of the page.
    page().OnBnClickedReset(); // the kind-3 channels
    ASSERT_NO_FATAL_FAILURE(record());
    storage.savePath = folder.file("kept.txt").string();
    page().OnBnClickedExportTxt();
    EXPECT_FALSE(page().HoldsUnsavedRecording());
    ASSERT_NO_FATAL_FAILURE(awayAndBack());
    EXPECT_FALSE(page().Plot().HasAnyData()) << "an exported recording";

    ASSERT_NO_FATAL_FAILURE(record());
    storage.name = "kept on site";
    page().OnBnClickedSaveToDb();
    EXPECT_FALSE(page().HoldsUnsavedRecording());
    ASSERT_NO_FATAL_FAILURE(awayAndBack());
    EXPECT_FALSE(page().Plot().HasAnyData()) << "a recording saved to the database";
}

// What the page shows of a recording: the plot's picture, the channel titles and the values
// under the cursor.
struct ShownRecording {
    QImage plot;
    std::vector<std::string> titles;
    std::vector<std::string> readout;
};

// Each way back to the page (another tab, Disconnect, a connect to the same kind or to another,
// a lost line) shows a kept recording as it was. Across a connect to another kind it stays what
// it was recorded on: the export and the database get its own model, time unit and channel
// addresses. Closing the program with it asks first.
TEST_F(WaveDeviceTest, AKeptRecordingIsShownAsItWasAndKeepsItsKind)
{
    testsupport::ScriptedStorageDialogs storage;
    const auto shown = [&] {
        ProcessEvents();
        page().Plot().RenderIfChanged();
        ShownRecording now{page().Plot().WorkImage().copy(), {}, {}};
        for (int c = 0; c < kWaveChannelCount; ++c) {
            now.titles.push_back(page().ChannelTitle(c)->text().toStdString());
            now.readout.push_back(page().CursorValueLabel(c)->text().toStdString());
        }
        now.readout.push_back(page().CursorTimeLabel()->text().toStdString());
        return now;
    };
    const auto expectShownAsBefore = [&](const ShownRecording& before, const char* way) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(page().isVisible());
        const ShownRecording now = shown();
        EXPECT_TRUE(now.plot == before.plot) << "the plot's picture changed";
        EXPECT_EQ(now.titles, before.titles);
        EXPECT_EQ(now.readout, before.readout);
        EXPECT_TRUE(page().HoldsUnsavedRecording());
    };
    // A wave file without the lines that carry the time it was written.
    const auto withoutTime = [](std::istream& file) {
        std::string line, kept;
        while (std::getline(file, line))
            if (!line.starts_with("Day: ") && !line.starts_with("Time: "))
                kept += line + "\n";
        return kept;
    };
    const auto exported = [&](const std::string& name) {
        storage.savePath = folder.file(name).string();
        boxes.clear();
        page().OnBnClickedExportTxt();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
        std::ifstream file(storage.savePath, std::ios::binary);
        return withoutTime(file);
    };

    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(2));
    page().SetStorageDialogs(&storage);
    Click(page().RunButton());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 8; }));
    Click(page().StopButton());
    // A reading under the cursor, as the mouse over the plot gives it.
    page().OnMenuCommand(CWaveDlg::kMenuViewValues);
    ASSERT_TRUE(page().Plot().OnCursorMove(CWavePlot::kOriginX + 3, page().DisplayFlags()));
    const ShownRecording before = shown();
    ASSERT_NE(before.titles[0], text(kUiChannel) + " 1:");
    // What an export of the kind-2 recording holds (written aside, so that it stays unsaved).
    page().Plot().SetStorage(page().m_pTxtIO, page().m_pDBOper);
    std::stringstream recorded;
    ASSERT_TRUE(page().Plot().SaveToTxt(2, recorded));
    const std::string file = withoutTime(recorded);

    Click(window->TabButton(CKVTDlg_2Dlg::kTabMonitor));
    Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
    expectShownAsBefore(before, "another tab");

    Click(window->TabButton(CKVTDlg_2Dlg::kConnectButton)); // Disconnect
    ASSERT_FALSE(window->m_bOnline);
    Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
    expectShownAsBefore(before, "Disconnect");
    EndSimulator();

    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(2));
    expectShownAsBefore(before, "a connect to the same kind");
    ASSERT_NO_FATAL_FAILURE(LoseTheLine());
    boxes.clear();
    Click(window->TabButton(CKVTDlg_2Dlg::kTabWave));
    expectShownAsBefore(before, "a lost line");

    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(3));
    expectShownAsBefore(before, "a connect to another kind");
    EXPECT_EQ(page().ShownModel(), 2);
    EXPECT_EQ(page().ChannelCombo(0)->count(), 1 + page().m_nExtWaveInfCount) << "the kind-3 choice for the next Run";
    // Choosing a kind-3 channel (one no other box offers) leaves the recording as it is.
    const int chosen = page().ChannelCombo(0)->count() - 1;
    ASSERT_GT(chosen, kWaveChannelCount);
    boxes.clear();
    page().ChannelCombo(0)->setCurrentIndex(chosen);
    page().OnChannelChosen(0, chosen);
    EXPECT_TRUE(boxes.texts().empty());
    expectShownAsBefore(before, "a kind-3 channel chosen");
    EXPECT_EQ(exported("after.txt"), file) << "exported as what it was recorded on";
    storage.name = "kept across kinds";
    page().OnBnClickedSaveToDb();
    const RecordsetPtr saved = page().m_pDBOper->AdoConn()->GetRecordset(
        "SELECT Device, TimeUnit FROM ZUNT_Wave ORDER BY rowid DESC LIMIT 1", {});
    ASSERT_TRUE(saved && !saved->IsEOF());
    EXPECT_EQ(saved->GetString("Device"), "2") << "the kind it was recorded on";
    EXPECT_EQ(saved->GetString("TimeUnit"), "100");

    // Run records the kind-3 channel chosen; the kept recording goes.
    Click(page().RunButton());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 3; }));
    Click(page().StopButton());
    EXPECT_EQ(page().ShownModel(), 3);
    EXPECT_EQ(page().Channels()[0].Name, page().ChannelCombo(0)->itemText(chosen).toStdString());
    EXPECT_EQ(page().Timing().TimeUnit, 40);

    // The close command asks while a recording is not kept: No stays, Yes closes.
    ASSERT_TRUE(page().HoldsUnsavedRecording());
    boxes.clear();
    boxes.scriptAnswer(platform::MsgAnswer::No);
    window->close();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiCloseWithUnsavedRecording)});
    EXPECT_TRUE(window->isVisible());
    boxes.clear();
    boxes.scriptAnswer(platform::MsgAnswer::Yes);
    window->close();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiCloseWithUnsavedRecording)});
    EXPECT_FALSE(window->isVisible());
}

// A kept recording of kind 2 on a kind-3 connection, cleared by a recording mode chosen: the
// next Run records the kind-3 channels its boxes show, every one of them, and names them so.
TEST_F(WaveDeviceTest, ARecordModeChosenOverAKeptRecordingOfAnotherKindRunsTheConnectedKindsChannels)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(2));
    Click(page().RunButton());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 5; }));
    Click(page().StopButton());
    ASSERT_TRUE(page().HoldsUnsavedRecording());
    Click(window->TabButton(CKVTDlg_2Dlg::kConnectButton)); // Disconnect
    ASSERT_FALSE(window->m_bOnline);
    EndSimulator();
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowWave(3));
    ASSERT_EQ(page().ShownModel(), 2);

    // The recording mode as it stands, confirmed: the kept recording goes.
    QTimer::singleShot(0, [this] { page().RecordModeDialog()->OkButton()->click(); });
    Click(page().FunctionButton(CWaveDlg::kButtonRecordMode));
    EXPECT_FALSE(page().Plot().HasAnyData());

    boxes.clear();
    Click(page().RunButton());
    ASSERT_TRUE(WaitFor([&] { return page().SampleCount() >= 3; }));
    Click(page().StopButton());
    EXPECT_EQ(page().ShownModel(), 3);
    EXPECT_EQ(page().Timing().TimeUnit, 40);
    for (int c = 0; c < kWaveChannelCount; ++c) {
        SCOPED_TRACE(c);
        const QComboBox& combo = *page().ChannelCombo(c);
        ASSERT_GT(combo.currentIndex(), 0);
        EXPECT_EQ(page().Channels()[static_cast<std::size_t>(c)].Name, combo.currentText().toStdString());
        EXPECT_EQ(page().ChannelTitle(c)->text(),
                  page().ChannelTitle(c)->text().section(':', 0, 0) + ": " + combo.currentText());
    }
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

} // namespace
