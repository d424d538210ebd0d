// The newest sample of a recording stands in its own column of the plot, whichever drawing
// shows it: the live drawing of a kind-3 cache run as it fills the plot and once it scrolls,
// the window redrawn after the run, and the recording read back from a TXT file and from the
// database (of a recording longer than the plot, the last sample the plot holds). A recording
// of one sample shows its one point; a standing car's recording, at the channels' lower limit,
// lies on the plot's last row.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "datastore/CDBOper.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CShowTimeDlg.h"
#include "pages/CWaveDlg.h"
#include "pages/logic/ListColor.h"
#include "tests/pages_wave/StoredWavePageTest.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedStorageDialogs.h"
#include "widgets/CPicDraw.h"

namespace {

// Every sample of channel c has the same value in the range 0 to 100 x (c + 1), so each curve
// runs flat along one row: along a flat line the newest sample's column holds that one pixel
// and nothing else of the curve. Rows run from 0 (the upper limit) to 499 (the lower limit).
// Channels 2 and 4 carry one decimal (80.1 and 320.2); their rows (299.15 and 99.55) keep
// clear of a row's edge, as a value read back from a file is a little off.
constexpr std::array<std::int32_t, kWaveChannelCount> kRaw{20, 801, 180, 3202};
constexpr std::array<int, kWaveChannelCount> kRows{399, 299, 199, 99};

// How a recording comes to be shown.
enum class Path { Live, RedrawnAfterTheRun, ReadBackFromTxt, ReadBackFromDatabase };

class WaveLastSampleTest : public wavetest::StoredWavePageTest {
protected:
    WaveLastSampleTest() : StoredWavePageTest(DM_ZUNT0920)
    {
        // Kind-3 definitions with codes of their own, so that a read-back finds each again.
        for (std::size_t i = 0; i < extDefinitions.size(); ++i)
            extDefinitions[i].AddHi = 4096 + static_cast<int>(i);
    }
    void SetUp() override
    {
        StoredWavePageTest::SetUp();
        grid.LoadResources(); // the plot as the program shows it
        page->m_pPicDraw = &grid;
        ShowPage();
    }

    // The recording mode: the device's cache without a delay, 2 ms a sample.
    void ChooseCacheMode()
    {
        QTimer::singleShot(0, [this] {
            CShowTimeDlg& dialog = *page->RecordModeDialog();
            dialog.CacheRadio()->click();
            dialog.DelayEdit()->setText(QStringLiteral("0"));
            dialog.OkButton()->click();
        });
        page->OnBnClickedRecordMode();
        ASSERT_TRUE(page->CacheMode());
        ASSERT_EQ(page->Timing().TimeUnit, 2);
    }

    // Runs of samples as the page takes them (each appended, then the live drawing step), each
    // run of its own values, one after the other in one recording.
    void RecordLive(std::initializer_list<std::pair<int, std::array<std::int32_t, kWaveChannelCount>>> runs)
    {
        CWavePlot& plot = page->Plot();
        plot.ResetTimeAxis();
        for (const auto& [samples, raw] : runs)
            for (int k = 0; k < samples; ++k) {
                plot.AddSample(0, raw);
                plot.ScrollRealTime();
            }
    }
    // The recording exported to a TXT file, the page reset, and the file imported.
    void ReadBackFromTxt(const char* fileName)
    {
        storage.savePath = storage.openPath = folder_.file(fileName).string();
        page->OnBnClickedExportTxt();
        page->OnBnClickedReset();
        page->OnBnClickedImportTxt();
    }
    // The recording saved to the database under that name, the page reset, and the record in
    // that row of the chooser (the oldest first) loaded.
    void ReadBackFromDatabase(const std::string& name, int row)
    {
        storage.name = name;
        storage.row = -1;
        page->OnBnClickedSaveToDb();
        page->OnBnClickedReset();
        storage.name.clear();
        storage.row = row;
        page->OnBnClickedLoadFromDb();
    }

    // A cache run of `samples` samples of those values, shown along `path`. Each read-back from
    // the database stores a record of its own, the oldest first in the chooser.
    void RecordAndShow(Path path, int samples, const std::array<std::int32_t, kWaveChannelCount>& raw)
    {
        ChooseCacheMode();
        RecordLive({{samples, raw}});
        switch (path) {
        case Path::Live:
            break;
        case Path::RedrawnAfterTheRun:
            page->OnBnClickedStop();
            page->OnBnClickedRestoreScale();
            break;
        case Path::ReadBackFromTxt:
            ReadBackFromTxt("wave.txt");
            break;
        case Path::ReadBackFromDatabase:
            ++stored_;
            ReadBackFromDatabase("Last" + std::to_string(stored_), stored_ - 1);
            break;
        }
    }

    CPicDraw grid;

private:
    int stored_ = 0;
};

TEST_F(WaveLastSampleTest, TheNewestSampleIsDrawnInItsOwnColumn)
{
    struct Case {
        const char* what;
        Path path;
        int samples;
        int lastColumn;
    };
    // clang-format off
    const Case cases[] = {
        {"live, the plot just full",          Path::Live,                 700,  699},
        {"live, one sample",                  Path::Live,                 1,    0},
        {"live, scrolled on",                 Path::Live,                 1000, 699},
        {"the window redrawn after the run",  Path::RedrawnAfterTheRun,   700,  699},
        {"read back from a TXT file",         Path::ReadBackFromTxt,      700,  699},
        {"a longer recording from TXT",       Path::ReadBackFromTxt,      1500, 699},
        {"one sample from a TXT file",        Path::ReadBackFromTxt,      1,    0},
        {"read back from the database",       Path::ReadBackFromDatabase, 700,  699},
        {"one sample from the database",      Path::ReadBackFromDatabase, 1,    0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordAndShow(c.path, c.samples, kRaw);
        ASSERT_EQ(page->Plot().Store().Samples(3).size(), static_cast<std::size_t>(c.samples));
        ASSERT_EQ(page->Channels()[3].ShowMax, 400.0f) << "the channels as recorded";
        page->Plot().FinishGrowth();
        const QImage shot = page->grab().toImage(); // the page paints
        const QImage& plot = page->Plot().WorkImage();
        for (int ch = 0; ch < kWaveChannelCount; ++ch) {
            const WaveColor color = page->Channels()[static_cast<std::size_t>(ch)].Color;
            const QRgb expected = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
            const int row = kRows[static_cast<std::size_t>(ch)];
            EXPECT_EQ(plot.pixel(c.lastColumn, row), expected) << "channel " << ch + 1 << ", the last sample drawn";
            if (c.lastColumn > 0) {
                EXPECT_EQ(plot.pixel(c.lastColumn - 1, row), expected) << "channel " << ch + 1 << ", the one before";
            }
            if (c.lastColumn + 1 < CWavePlot::kWidth) {
                EXPECT_NE(plot.pixel(c.lastColumn + 1, row), expected) << "channel " << ch + 1 << ", nothing after";
            }
        }
        if (c.samples == 700 && c.path == Path::Live) {
            // The plot's last twenty columns around the four curves, twelve times as wide and
            // twice as high.
            const QImage last = plot.copy(680, 90, 20, 320).scaled(240, 640);
            testsupport::SaveScreenshot(QStringLiteral("wave-last-columns-live.png"), last);
            testsupport::SaveScreenshot(QStringLiteral("wave-last-sample-live.png"), shot);
        }
        page->OnBnClickedReset();
    }
}

// A car standing still: every channel at its lower limit, 0. The curves lie on the plot's last
// row, whichever drawing shows them. Channel 4, drawn last, covers the others there; read back
// from a TXT file its value is a little above 0 (its one decimal), which puts it on the row
// above, and channel 3 is seen on the last row.
TEST_F(WaveLastSampleTest, AStandingCarsRecordingLiesOnThePlotsLastRow)
{
    struct Case {
        const char* what;
        Path path;
        int samples;
    };
    const Case cases[] = {
        {"live", Path::Live, 300},
        {"live, scrolled on", Path::Live, 1000},
        {"the window redrawn after the run", Path::RedrawnAfterTheRun, 300},
        {"read back from a TXT file", Path::ReadBackFromTxt, 300},
        {"read back from the database", Path::ReadBackFromDatabase, 300},
    };
    constexpr int kLastRow = CWavePlot::kHeight - 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordAndShow(c.path, c.samples, {0, 0, 0, 0});
        ASSERT_EQ(page->Plot().Store().Samples(3).size(), static_cast<std::size_t>(c.samples));
        std::array<QRgb, kWaveChannelCount> colors{};
        for (int ch = 0; ch < kWaveChannelCount; ++ch) {
            const strChannelRec& channel = page->Channels()[static_cast<std::size_t>(ch)];
            ASSERT_EQ(channel.ShowMin, 0.0f) << "the channels as recorded";
            colors[static_cast<std::size_t>(ch)] =
                qRgb(RedOf(channel.Color), GreenOf(channel.Color), BlueOf(channel.Color));
        }
        const auto isCurve = [&colors](QRgb pixel) {
            return std::find(colors.begin(), colors.end(), pixel) != colors.end();
        };
        page->Plot().FinishGrowth();
        page->grab(); // the page paints
        const QImage& plot = page->Plot().WorkImage();
        const bool fromTxt = c.path == Path::ReadBackFromTxt;
        const int columns = std::min(c.samples, CWavePlot::kWidth);
        for (int x = 0; x < CWavePlot::kWidth; ++x) {
            SCOPED_TRACE("column " + std::to_string(x));
            const bool inRecording = x < columns;
            ASSERT_EQ(isCurve(plot.pixel(x, kLastRow)), inRecording) << "the last row";
            ASSERT_EQ(plot.pixel(x, fromTxt ? kLastRow - 1 : kLastRow) == colors[3], inRecording) << "channel 4";
        }
        page->OnBnClickedReset();
    }
}

TEST_F(WaveLastSampleTest, ALoadedRecordingLongerThanThePlotJoinsItsLastColumnToTheNextSample)
{
    // Channel 1 runs at 20 (row 399) for the plot's 700 columns; the sample after them stands at
    // 100 (row 0). The line between the two is drawn although its far end lies outside the plot:
    // it rises in column 699.
    std::array<std::int32_t, kWaveChannelCount> risen = kRaw;
    risen[0] = 100;
    for (const bool fromDatabase : {false, true}) {
        SCOPED_TRACE(fromDatabase ? "from the database" : "from a TXT file");
        ChooseCacheMode();
        RecordLive({{700, kRaw}, {5, risen}});
        if (fromDatabase)
            ReadBackFromDatabase("Longer", 0);
        else
            ReadBackFromTxt("longer.txt");
        CWavePlot& plot = page->Plot();
        ASSERT_EQ(plot.Store().Samples(0).size(), 705u);
        plot.FinishGrowth();
        page->grab(); // the page paints
        const QImage& image = plot.WorkImage();
        const WaveColor color = page->Channels()[0].Color;
        const QRgb expected = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
        for (const int row : {399, 350, 300, 250})
            EXPECT_EQ(image.pixel(699, row), expected) << "row " << row << " of the last column";
        EXPECT_NE(image.pixel(698, 300), expected) << "the rise stays in the last column";
        page->OnBnClickedReset();
    }
}

} // namespace
