// The waveform page's storage commands without a device: a recording exported to a TXT file
// and imported back, saved to the database and loaded back, the channels bound again to the
// definitions of the model, a kind-3 file taken while offline, and the refusals (nothing
// recorded, a write that fails, a file the reader refuses, a cancelled chooser) that leave the
// page as it was. A loaded recording grows across the plot, frame by frame, into the picture
// of its curves drawn at once; what ends the growth, and the cursor readings a load or a reset
// takes away.
#include <cerrno>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "platform/FileSave.h"
#include "datastore/CDBOper.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CChooseDlg.h"
#include "pages/CWaveDlg.h"
#include "pages/PageStorageDialogs.h"
#include "pages/logic/wave/WaveScaling.h"
#include "pages/label/CStaX.h"
#include "tests/doubles/FakeClock.h"
#include "platform/MessageBoxService.h"
#include "tests/pages_wave/StoredWavePageTest.h"
#include "tests/pages_wave/WavePageSetUp.h"
#include "tests/pages_wave/WavePictures.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedStorageDialogs.h"
#include "widgets/CButX.h"
#include "widgets/DialogResult.h"

namespace {

using namespace std::chrono_literals;

QImage CurvesAtOnce(const CWaveDlg& page) { return wavetest::CurvesAtOnce(page.Channels(), page.Plot().Store()); }

using wavetest::Columns;
using wavetest::Difference;

class WaveStorageTest : public wavetest::StoredWavePageTest {
protected:
    WaveStorageTest() : StoredWavePageTest(DM_ZUNT0612) {}
    void SetUp() override
    {
        StoredWavePageTest::SetUp();
        ShowPage();
    }

    // A recording on the channels chosen: the k-th sample reads k * (channel + 1).
    void Record(int samples)
    {
        CWavePlot& plot = page->Plot();
        plot.ResetTimeAxis();
        for (int k = 1; k <= samples; ++k)
            plot.AddSample(0, {k, 2 * k, 3 * k, 4 * k});
    }
    // A recording whose four curves jump up and down across each other, each within its range,
    // exported to wave.txt and taken away again: the file is there to be loaded.
    void ExportCrossingCurves(int samples)
    {
        CWavePlot& plot = page->Plot();
        plot.ResetTimeAxis();
        for (int k = 1; k <= samples; ++k) {
            std::array<std::int32_t, kWaveChannelCount> raw{};
            for (int c = 0; c < kWaveChannelCount; ++c) {
                // Channels 2 and 4 carry one decimal.
                const int value = ((k * (13 + 7 * c)) % 100) * (c + 1);
                raw[static_cast<std::size_t>(c)] = c % 2 == 0 ? value : 10 * value;
            }
            plot.AddSample(0, raw);
        }
        storage.savePath = storage.openPath = folder_.file("wave.txt").string();
        page->OnBnClickedExportTxt();
        page->OnBnClickedReset();
        boxes_.clear();
    }
    // The frames of the growth until it ends: after each the page paints.
    void GrowToTheEnd()
    {
        for (int frame = 0; page->Growing() && frame < 100; ++frame)
            page->AdvanceGrowthFrame();
        page->Plot().RenderIfChanged();
    }
    // Lets the event loop run for a while, as the page would between a user's clicks.
    static void RunEventsFor(std::chrono::milliseconds time)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < time.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::vector<std::string> CursorReadout() const
    {
        std::vector<std::string> texts;
        for (int c = 0; c < kWaveChannelCount; ++c)
            texts.push_back(page->CursorValueLabel(c)->text().toStdString());
        texts.push_back(page->CursorTimeLabel()->text().toStdString());
        return texts;
    }
    // Everything of the recording a load must give back.
    struct Shape {
        std::vector<std::string> names;
        std::vector<int> enabled;
        std::vector<std::vector<std::pair<std::int64_t, float>>> samples;
        std::int64_t start = 0, end = 0, unit = 0;
        bool operator==(const Shape&) const = default;
    };
    Shape ShapeOfPage() const
    {
        Shape shape;
        for (int c = 0; c < kWaveChannelCount; ++c) {
            const strChannelRec& channel = page->Channels()[static_cast<std::size_t>(c)];
            shape.names.push_back(channel.Name);
            shape.enabled.push_back(channel.bEnabled);
            shape.samples.emplace_back();
            for (const strListInfor& sample : page->Plot().Store().Samples(c))
                shape.samples.back().emplace_back(sample.Time, sample.Value);
        }
        shape.start = page->Timing().StartTime;
        shape.end = page->Timing().EndTime;
        shape.unit = page->Timing().TimeUnit;
        return shape;
    }
    std::vector<std::string> ComboTexts() const
    {
        std::vector<std::string> texts;
        for (int c = 0; c < kWaveChannelCount; ++c)
            texts.push_back(page->ChannelCombo(c)->currentText().toStdString());
        return texts;
    }
};

} // namespace

TEST_F(WaveStorageTest, TxtExportImportedBackGivesTheRecordingAndItsChannelsAgain)
{
    Record(800);
    page->OnChannelChosen(3, 0); // three channels
    // Channel 4 was off while recording: its list stays empty.
    const Shape recorded = ShapeOfPage();
    storage.savePath = folder_.file("wave.txt").string();
    page->FunctionButton(CWaveDlg::kButtonExport)->click();
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"OK"});
    ASSERT_EQ(storage.requests.size(), 1u);
    EXPECT_EQ(storage.requests[0].proposedName.left(18), QStringLiteral("ZUNT0612-WaveData-"));

    page->OnBnClickedReset();
    ASSERT_FALSE(page->Plot().HasAnyData());
    boxes_.clear();
    storage.openPath = storage.savePath;
    page->FunctionButton(CWaveDlg::kButtonImport)->click();
    EXPECT_TRUE(boxes_.texts().empty()) << testing::PrintToString(boxes_.texts());
    Shape loaded = ShapeOfPage();
    EXPECT_EQ(loaded.names, recorded.names);
    EXPECT_EQ(loaded.enabled, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(loaded.samples.size(), recorded.samples.size());
    for (std::size_t c = 0; c < 3; ++c) {
        ASSERT_EQ(loaded.samples[c].size(), 800u) << c;
        for (std::size_t k = 0; k < 800; ++k) {
            ASSERT_EQ(loaded.samples[c][k].first, recorded.samples[c][k].first) << c << " " << k;
            ASSERT_NEAR(loaded.samples[c][k].second, recorded.samples[c][k].second, 0.001) << c << " " << k;
        }
    }
    EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"def 0", "def 1", "def 2", "NULL"}));
    EXPECT_EQ(page->DisplayFlags(), (CWavePlot::ChannelFlags{true, true, true, false}));
    EXPECT_EQ(page->IntervalFactor(), 1);
    EXPECT_EQ(page->ChannelTitle(0)->text().toStdString().substr(page->ChannelTitle(0)->text().size() - 5), "def 0");
}

TEST_F(WaveStorageTest, DatabaseRecordingLoadedBackBindsItsChannelsAndLeavesTheOthersNull)
{
    Record(1500);
    page->OnChannelChosen(2, 0);
    page->OnChannelChosen(3, 0); // two channels
    const Shape recorded = ShapeOfPage();
    storage.name = "Two";
    page->FunctionButton(CWaveDlg::kButtonSaveDb)->click();
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"<61>"});

    page->OnBnClickedReset();
    boxes_.clear();
    storage.name.clear();
    storage.row = 0;
    page->FunctionButton(CWaveDlg::kButtonLoadDb)->click();
    EXPECT_TRUE(boxes_.texts().empty()) << testing::PrintToString(boxes_.texts());
    Shape loaded = ShapeOfPage();
    EXPECT_EQ(loaded.enabled, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(loaded.names[0], recorded.names[0]);
    EXPECT_EQ(loaded.names[1], recorded.names[1]);
    for (std::size_t c = 0; c < 2; ++c)
        EXPECT_EQ(loaded.samples[c], recorded.samples[c]) << c;
    EXPECT_EQ(loaded.start, recorded.start);
    EXPECT_EQ(loaded.end, recorded.end);
    EXPECT_EQ(loaded.unit, recorded.unit);
    EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"def 0", "def 1", "NULL", "NULL"}));
    EXPECT_EQ(page->Channels()[0].ShowMax, 100.0f);
    EXPECT_EQ(page->Channels()[1].ShowMax, 200.0f);
    EXPECT_EQ(page->DisplayFlags(), (CWavePlot::ChannelFlags{true, true, false, false}));
    // The plot shows the recording from its first sample on.
    GrowToTheEnd();
    const QImage& image = page->Plot().WorkImage();
    // Channel 2 (green) stays inside its range for the first 700 samples.
    const QRgb green = qRgb(0, 255, 0);
    int greenColumns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == green) {
                ++greenColumns;
                break;
            }
    EXPECT_GT(greenColumns, 690); // from the first sample on, across the whole plot
    testsupport::SaveScreenshot(QStringLiteral("wave-loaded-from-database.png"), *page);
}

TEST_F(WaveStorageTest, AChannelNoDefinitionKnowsKeepsItsNameAndLimits)
{
    Record(50);
    page->OnChannelChosen(1, 0);
    page->OnChannelChosen(2, 0);
    page->OnChannelChosen(3, 0);
    storage.name = "Lone";
    page->OnBnClickedSaveToDb();
    // The connected model no longer defines the channel's register.
    registerDefinitions[0].AddLo = 0x7F;
    page->OnBnClickedReset();
    storage.name.clear();
    storage.row = 0;
    page->OnBnClickedLoadFromDb();
    const strChannelRec& channel = page->Channels()[0];
    EXPECT_EQ(channel.bEnabled, 1);
    EXPECT_EQ(page->ChannelCombo(0)->currentText(), QStringLiteral("NULL"));
    EXPECT_LT(channel.ShowMin, channel.ShowMax); // drawn on a usable scale
    EXPECT_EQ(channel.MaxV, channel.ShowMax);
    EXPECT_EQ(channel.MinV, channel.ShowMin);
}

TEST_F(WaveStorageTest, RefusalsLeaveThePageAsItWas)
{
    // Nothing recorded: export and save say so and ask for nothing.
    page->FunctionButton(CWaveDlg::kButtonExport)->click();
    page->FunctionButton(CWaveDlg::kButtonSaveDb)->click();
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"<289>", "<289>"}));
    EXPECT_TRUE(storage.requests.empty());
    EXPECT_EQ(storage.chooserRuns, 0);

    Record(100);
    const Shape recorded = ShapeOfPage();
    std::ofstream(folder_.file("not-a-wave.txt"), std::ios::binary) << "Hello\r\n";
    struct Case {
        const char* what;
        int button;
        std::string path;
        bool cancelChooser;
        std::vector<std::string> shown;
        // clang-format off
    } cases[] = {
        {"export into a folder that cannot be made", CWaveDlg::kButtonExport,
         folder_.file("not-a-wave.txt/inside.txt").string(), false,
         {"<380>:\n" + folder_.file("not-a-wave.txt/inside.txt").string() + ": <371> (" + platform::systemReason(ENOTDIR) + ")"}},
        {"export dialog cancelled", CWaveDlg::kButtonExport, "", false, {}},
        {"import of a file the reader refuses", CWaveDlg::kButtonImport, folder_.file("not-a-wave.txt").string(), false,
         {"<130>"}},
        {"import of a file that cannot be opened", CWaveDlg::kButtonImport, folder_.file("missing.txt").string(), false,
         {"<381>\n" + folder_.file("missing.txt").string() + ": <369>"}},
        {"import of a folder", CWaveDlg::kButtonImport, folder_.path().string(), false,
         {"<381>\n" + folder_.path().string() + ": <369>"}},
        {"load with the chooser cancelled", CWaveDlg::kButtonLoadDb, "", true, {}},
        {"load with nothing stored", CWaveDlg::kButtonLoadDb, "", false, {"<304>"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.clear();
        storage.savePath = storage.openPath = c.path;
        storage.cancel = c.cancelChooser;
        page->FunctionButton(c.button)->click();
        EXPECT_EQ(boxes_.texts(), c.shown);
        EXPECT_EQ(ShapeOfPage(), recorded);
        EXPECT_EQ(page->HighlightedButton(), c.button);
    }
}

TEST_F(WaveStorageTest, ALoadedRecordingGrowsSliceBySliceIntoThePictureOfItsCurvesAtOnce)
{
    platform::FakeClock clock; // the frames alone move the growth on
    platform::ScopedClock useClock(clock);
    ExportCrossingCurves(1500);
    page->OnBnClickedImportTxt();
    ASSERT_EQ(page->Plot().Store().Samples(3).size(), 1500u);
    const QImage whole = CurvesAtOnce(*page);
    const QImage grid = wavetest::Grid();

    // Each frame shows more of the curves from the left; what it shows is what drawing them at
    // once shows there, and the rest of the plot is still the bare grid.
    std::vector<int> drawn;
    for (int frame = 0; frame < 100; ++frame) {
        const QImage shot = page->grab().toImage(); // the page paints
        const int columns = page->Plot().LoadedColumnsDrawn();
        drawn.push_back(columns);
        const QImage& plot = page->Plot().WorkImage();
        ASSERT_EQ(Difference(Columns(plot, 0, columns), Columns(whole, 0, columns)), "") << "frame " << frame;
        ASSERT_EQ(Difference(Columns(plot, columns, CWavePlot::kWidth), Columns(grid, columns, CWavePlot::kWidth)), "")
            << "frame " << frame;
        if (frame == 4)
            testsupport::SaveScreenshot(QStringLiteral("wave-loaded-growing.png"), shot);
        if (!page->Growing())
            break;
        page->AdvanceGrowthFrame();
    }
    EXPECT_GE(drawn.size(), 6u) << testing::PrintToString(drawn);
    EXPECT_LT(drawn.front(), 100) << "the first frame shows a slice only";
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end())
                && std::adjacent_find(drawn.begin(), drawn.end()) == drawn.end())
        << testing::PrintToString(drawn);
    EXPECT_EQ(drawn.back(), CWavePlot::kWidth);
    EXPECT_EQ(Difference(page->Plot().WorkImage(), whole), "");
    testsupport::SaveScreenshot(QStringLiteral("wave-loaded-grown.png"), *page);
}

TEST_F(WaveStorageTest, TheTimerGrowsTheRecordingAndEverythingThatEndsAGrowthStopsIt)
{
    platform::FakeClock clock;
    platform::ScopedClock useClock(clock);
    page->SetGrowthFrameInterval(1ms);
    ExportCrossingCurves(900);

    // Left to its timer, the growth ends by itself, in several frames.
    page->OnBnClickedImportTxt();
    ASSERT_TRUE(page->Growing());
    std::set<int> seen;
    QElapsedTimer waited;
    waited.start();
    while (page->Growing() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        seen.insert(page->Plot().LoadedColumnsShown());
    }
    EXPECT_FALSE(page->Growing());
    EXPECT_GE(seen.size(), 3u);
    page->grab();
    EXPECT_EQ(Difference(page->Plot().WorkImage(), CurvesAtOnce(*page)), "");

    const QImage grid = wavetest::Grid();
    // What the plot shows once the growth has ended.
    enum class After { Grid, Whole, Redrawn };
    struct Case {
        const char* what;
        std::function<void()> act;
        After after;
    };
    const Case cases[] = {
        {"reset and clear", [&] { page->OnBnClickedReset(); }, After::Grid},
        {"a live run", [&] { page->OnBnClickedRun(); }, After::Grid},
        {"leaving the page",
         [&] {
             page->hide();
             page->show();
         },
         After::Whole},
        {"a zoom", [&] { page->ScaleChannel(wave::kZoomOut, 0); }, After::Redrawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->OnBnClickedImportTxt();
        page->grab();
        ASSERT_TRUE(page->Growing());
        c.act();
        EXPECT_FALSE(page->Growing());
        page->grab();
        const QImage after = page->Plot().WorkImage();
        switch (c.after) {
        case After::Grid:
            EXPECT_EQ(Difference(after, grid), "");
            break;
        case After::Whole:
            EXPECT_EQ(Difference(after, CurvesAtOnce(*page)), "");
            break;
        case After::Redrawn:
            EXPECT_TRUE(page->Plot().HasAnyData());
            EXPECT_NE(after, grid);
            break;
        }
        // No frame comes after the growth has ended.
        RunEventsFor(20ms);
        page->grab();
        EXPECT_EQ(Difference(page->Plot().WorkImage(), after), "");
        EXPECT_FALSE(page->Growing());
        page->OnBnClickedStop();
    }

    // Another load starts its own growth from the left.
    page->OnBnClickedImportTxt();
    page->AdvanceGrowthFrame();
    page->OnBnClickedImportTxt();
    page->grab();
    EXPECT_TRUE(page->Growing());
    EXPECT_EQ(page->Plot().LoadedColumnsDrawn(), CWavePlot::kWidth / wave::GrowthSchedule::kFrames);
}

TEST_F(WaveStorageTest, ResetAndAnotherLoadTakeTheCursorReadingsAway)
{
    ExportCrossingCurves(100);
    const std::vector<std::string> before = CursorReadout();
    EXPECT_EQ(before, (std::vector<std::string>{
                          "       Value: ", "       Value: ", "       Value: ", "       Value: ", "        <284>:"}));
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"reset and clear", [&] { page->FunctionButton(CWaveDlg::kButtonReset)->click(); }},
        {"another recording loaded", [&] { page->FunctionButton(CWaveDlg::kButtonImport)->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->OnBnClickedImportTxt();
        page->OnMenuCommand(CWaveDlg::kMenuViewValues);
        // From beside the plot onto its fifth column.
        QTest::mouseMove(page.get(), QPoint(205, 100));
        QTest::mouseMove(page.get(), QPoint(CWavePlot::kOriginX + 4, 300));
        QCoreApplication::processEvents();
        ASSERT_EQ(page->CursorValueLabel(0)->text(), QStringLiteral("<280>: 65u0")); // the fifth sample
        ASSERT_NE(CursorReadout(), before);
        c.act();
        EXPECT_EQ(CursorReadout(), before);
    }
}

TEST_F(WaveStorageTest, AKind3CacheFileImportedOfflineTurnsThePageToKind3)
{
    for (int i = 0; i < static_cast<int>(extDefinitions.size()); ++i) {
        extDefinitions[static_cast<std::size_t>(i)].Name = "ext " + std::to_string(i);
        extDefinitions[static_cast<std::size_t>(i)].AddHi = 4096 + i; // the 32-bit code
    }
    const auto write = [&](const char* name, const char* model, int timeUnit, int start, int end) {
        std::ofstream(folder_.file(name), std::ios::binary)
            << "Quellan Wave Date Inf Table\r\n\r\n"
            << model << "\r\n\r\n\r\nDay: 2024_03_07\r\nTime: 09_05_00\r\n\r\n"
            << "TimeUnit: " << timeUnit << "\r\nStartTime: " << start << "\r\nEndTime: " << end << "\r\n\r\n"
            << "Channel Num: 2\r\n"
            << "Speed_1_0.0_200.0_4097_111_m/s\r\n"
            << "Current_0_0_400_4099_111_A\r\n\r\n"
            << "1.5 100 \r\n2.5 200 \r\n3.5 300 \r\nEnd";
    };
    write("cache.txt", "ZUNT0920", 2, 4002, 4006);
    write("realtime.txt", "ZUNT0920", 40, 40, 120);
    page->m_bOnline = false;
    struct Case {
        const char* file;
        bool cacheBefore;
        bool cacheAfter;
        std::string firstTimeLabel;
        int delay;
    };
    const Case cases[] = {
        {"cache.txt", false, true, "4002ms", 40},
        {"realtime.txt", true, false, "40ms", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        page->m_nDeviceModel = DM_ZUNT0612;
        page->LayoutControls(); // the kind-2 definitions in the boxes
        if (c.cacheBefore) {
            storage.openPath = folder_.file("cache.txt").string();
            page->OnBnClickedImportTxt();
            ASSERT_TRUE(page->CacheMode());
        }
        ASSERT_EQ(page->CacheMode(), c.cacheBefore);
        boxes_.clear();
        storage.openPath = folder_.file(c.file).string();
        page->FunctionButton(CWaveDlg::kButtonImport)->click();
        EXPECT_TRUE(boxes_.texts().empty()) << testing::PrintToString(boxes_.texts());
        EXPECT_EQ(page->m_nDeviceModel, DM_ZUNT0920);
        EXPECT_EQ(page->CacheMode(), c.cacheAfter);
        EXPECT_EQ(page->Timing().Delay, c.delay);
        // The boxes offer the kind-3 definitions and show the two channels' codes.
        QComboBox* combo = page->ChannelCombo(0);
        ASSERT_EQ(combo->count(), 1 + static_cast<int>(extDefinitions.size()));
        EXPECT_EQ(combo->itemText(1), QStringLiteral("ext 0"));
        EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"ext 1", "ext 3", "NULL", "NULL"}));
        EXPECT_EQ(page->TimeAxisLabel(0)->text().toStdString(), c.firstTimeLabel);
        EXPECT_EQ(page->Channels()[0].Name, "ext 1");
        EXPECT_EQ(page->Plot().Store().Samples(1).size(), 3u);
    }
}

// A loaded recording at every interval the plus button reaches, then back down with the minus
// button: the curves fill the columns their samples fill (three samples a column among them).
TEST_F(WaveStorageTest, ALoadedRecordingDrawsItsCurvesAtEveryInterval)
{
    ExportCrossingCurves(200);
    page->OnBnClickedImportTxt();
    GrowToTheEnd();
    ASSERT_EQ(wavetest::ColumnsWithCurves(page->Plot().WorkImage(), page->Channels()), 200);
    const auto expectCurves = [&](int factor) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        ASSERT_EQ(page->IntervalFactor(), factor);
        page->Plot().RenderIfChanged();
        EXPECT_EQ(wavetest::ColumnsWithCurves(page->Plot().WorkImage(), page->Channels()),
                  wavetest::ColumnsOfSamples(page->Plot().Store(), page->Timing()));
    };
    for (int factor = 2; factor <= 13; ++factor) {
        page->IntervalUpButton()->click();
        expectCurves(factor);
    }
    for (int factor = 12; factor >= 1; --factor) {
        page->OnBnClickedIntervalDown();
        expectCurves(factor);
    }
}
