// The waveform plot's cost (not run by ctest).
//
//   wave_bench                        an hour of four channels at 100 ms (36,000 samples each):
//                                     the memory the samples hold, a redraw of the whole visible
//                                     window (one sample per column, and the whole hour in view),
//                                     and a live step that scrolls the full plot by one sample
//   wave_bench --cpu-seconds 60       the process's CPU share while the program records four
//                                     channels from a kind-2 controller (zuntsim in a process of
//                                     its own) for that long
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/pages/PageBenchSession.h"
#include "pages/CWaveDlg.h"
#include "pages/CWavePlot.h"
#include "pages/logic/wave/WaveTimeAxis.h"

namespace {

constexpr int kHourOfSamples = 36000;

// A plot with four channels of a kinds-1/2/4 recording, its records kept here as the page keeps
// them.
struct PlotBench {
    PlotBench()
    {
        for (int c = 0; c < kWaveChannelCount; ++c) {
            strChannelRec& channel = channels[static_cast<std::size_t>(c)];
            channel.bEnabled = 1;
            channel.MinUnit = c % 2;
            channel.ShowMax = 4000.0f;
            channel.ShowMin = 0.0f;
            channel.Color = kDefaultChannelColors[static_cast<std::size_t>(c)];
        }
        timing = wave::DefaultTiming(wave::RecordingMode::Register, 0);
        plot.SetRecords(&channels, &timing);
        plot.ResetTimeAxis();
    }
    std::array<std::int32_t, kWaveChannelCount> Values(std::int64_t k) const
    {
        std::array<std::int32_t, kWaveChannelCount> raw{};
        for (std::size_t c = 0; c < raw.size(); ++c)
            raw[c] = static_cast<std::int32_t>((k * (7 + 3 * static_cast<std::int64_t>(c))) % 4000);
        return raw;
    }
    // One live sample: appended, and the window moved on once the plot is full.
    void Live(std::int64_t k)
    {
        plot.AddSample(0, Values(k));
        plot.ScrollRealTime();
    }
    void FillLive(int samples)
    {
        for (int k = 1; k <= samples; ++k)
            Live(k);
    }

    WaveChannels channels{};
    strWaveTiming timing;
    CWavePlot plot;
};

void BM_WaveHourOfSamplesHeld(benchmark::State& state)
{
    double heldMb = 0;
    double heapMb = 0;
    for (auto _ : state) {
        const std::size_t heapBefore = mallinfo2().uordblks;
        auto bench = std::make_unique<PlotBench>();
        for (int k = 1; k <= kHourOfSamples; ++k)
            bench->plot.AddSample(0, bench->Values(k));
        heldMb = static_cast<double>(bench->plot.Store().MemoryHeld()) / 1e6;
        heapMb = static_cast<double>(mallinfo2().uordblks - heapBefore) / 1e6;
        benchmark::DoNotOptimize(bench);
    }
    state.counters["samples_MB"] = heldMb;
    state.counters["heap_MB"] = heapMb; // with the plot's two images
}
BENCHMARK(BM_WaveHourOfSamplesHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole visible window drawn again and shown, as after a zoom or a shift: argument 1 shows
// the last 700 samples, 52 the whole hour (interval factor 52, 36,000 points per channel).
void BM_WaveRedrawWindow(benchmark::State& state)
{
    const int factor = static_cast<int>(state.range(0));
    PlotBench bench;
    bench.FillLive(kHourOfSamples);
    bench.timing.EndTime = wave::LastSampleTime(bench.timing, kHourOfSamples);
    if (factor > 1)
        wave::ApplyInterval(bench.timing, factor);
    QImage page(1000, 654, QImage::Format_RGB32);
    for (auto _ : state) {
        bench.plot.RedrawAll();
        QPainter painter(&page);
        bench.plot.Paint(painter, std::nullopt);
    }
    state.counters["view_start_s"] = static_cast<double>(bench.timing.ViewStart) / 1000.0;
}
BENCHMARK(BM_WaveRedrawWindow)->Arg(1)->Arg(52)->Unit(benchmark::kMillisecond);

// A live sample after an hour: appended, the full plot scrolled by one sample and shown.
void BM_WaveScrollOneSample(benchmark::State& state)
{
    PlotBench bench;
    bench.FillLive(kHourOfSamples);
    QImage page(1000, 654, QImage::Format_RGB32);
    std::int64_t k = kHourOfSamples;
    for (auto _ : state) {
        bench.Live(++k);
        QPainter painter(&page);
        bench.plot.Paint(painter, std::nullopt);
    }
    state.counters["samples"] = static_cast<double>(k);
}
BENCHMARK(BM_WaveScrollOneSample)->Unit(benchmark::kMicrosecond);

int MeasureCpuShare(int seconds)
{
    QApplication& app = pagebench::App("wave_bench");
    pagebench::Session session(2);
    if (!session.Connected())
        return 1;
    CKVTDlg_2Dlg& window = session.Window();
    QTest::mouseClick(window.TabButton(CKVTDlg_2Dlg::kTabWave), Qt::LeftButton);
    CWaveDlg& page = *window.WavePage();
    page.RunButton()->click();
    if (!page.m_bSampling) {
        std::fprintf(stderr, "the recording did not start\n");
        return 1;
    }

    const pagebench::CpuShare share = pagebench::RunEventLoopFor(app, seconds);
    const std::int64_t samples = page.SampleCount();
    page.OnBnClickedStop();
    std::printf("recording four channels of a kind-2 controller for %.1f s: CPU %.2f s = %.1f %% of one core; "
                "%lld samples (%.1f per second), %zu message boxes\n",
                share.wallSeconds, share.cpuSeconds, share.Percent(), static_cast<long long>(samples),
                static_cast<double>(samples) / share.wallSeconds, session.MessageBoxCount());
    return 0;
}

} // namespace

int main(int argc, char** argv) { return pagebench::BenchMain(argc, argv, "wave_bench", MeasureCpuShare); }
