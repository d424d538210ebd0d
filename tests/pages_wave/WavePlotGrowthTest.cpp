// The plot of a loaded recording grown in slices: whatever the slices, each step shows the
// curves drawn at once up to its column and the bare grid after it, and the last step the
// whole picture, also where the curves cross, jump steeply or leave the plot.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pages/CWavePlot.h"
#include "tests/pages_wave/WavePictures.h"

namespace {

using wavetest::Columns;
using wavetest::Difference;

TEST(WavePlotGrowthTest, SlicesOfAnySizeAddUpToTheCurvesDrawnAtOnce)
{
    std::mt19937 random(20240307);
    const QImage grid = wavetest::Grid();
    // Lengths at the edges (one point, one line, a plot's width and one more) and any other.
    const int lengths[] = {1, 2, 699, 700, 701, 1500};
    for (int run = 0; run < 30; ++run) {
        WaveChannels channels{};
        strWaveTiming timing{};
        for (int c = 0; c < kWaveChannelCount; ++c) {
            strChannelRec& channel = channels[static_cast<std::size_t>(c)];
            channel.bEnabled = run % 5 == c ? 0 : 1; // now and then one channel off
            channel.ShowMax = 100.0f;
            channel.ShowMin = 0.0f;
            channel.Color = kDefaultChannelColors[static_cast<std::size_t>(c)];
        }
        CWavePlot plot;
        plot.SetRecords(&channels, &timing);
        plot.SetBackground(grid);
        const int samples = run < 6 ? lengths[run] : 1 + static_cast<int>(random() % 900);
        const int shape = run % 3;
        for (int c = 0; c < kWaveChannelCount; ++c) {
            if (channels[static_cast<std::size_t>(c)].bEnabled == 0)
                continue;
            WaveSampleList& list = plot.Store().Lists()[static_cast<std::size_t>(c)];
            for (int i = 0; i < samples; ++i) {
                strListInfor sample;
                sample.Time = i;
                // Jumps anywhere in the range, jumps beyond it, and crossing saw teeth.
                sample.Value = shape == 0   ? static_cast<float>(random() % 100)
                               : shape == 1 ? static_cast<float>(static_cast<int>(random() % 300) - 100)
                                            : static_cast<float>((i * (3 + c)) % 100);
                list.push_back(sample);
            }
        }
        SCOPED_TRACE("run " + std::to_string(run) + ", " + std::to_string(samples) + " samples");
        const QImage whole = wavetest::CurvesAtOnce(channels, plot.Store());

        plot.DrawLoaded();
        plot.Render();
        int shown = 0;
        while (plot.Growing()) {
            shown = std::min(shown + 1 + static_cast<int>(random() % 120), plot.LoadedColumns());
            plot.GrowLoaded(shown);
            plot.RenderIfChanged();
            ASSERT_EQ(plot.LoadedColumnsDrawn(), shown);
            ASSERT_EQ(Difference(Columns(plot.WorkImage(), 0, shown), Columns(whole, 0, shown)), "") << shown;
            ASSERT_EQ(Difference(Columns(plot.WorkImage(), shown, CWavePlot::kWidth),
                                 Columns(grid, shown, CWavePlot::kWidth)),
                      "")
                << shown;
        }
        EXPECT_EQ(shown, std::min(samples, CWavePlot::kWidth));
        EXPECT_EQ(Difference(plot.WorkImage(), whole), "");
    }
}

} // namespace
