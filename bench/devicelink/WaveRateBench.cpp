// Samples per second of the wave workers against the simulated controller over a pty, each run
// for a minute (WAVE_BENCH_SECONDS overrides it): the register wave worker of a ZUNT0612 (kind 2),
// whose samples the waveform page places 100 ms apart, and the real-time wave worker of a ZUNT0920
// (kind 3), placed 40 ms apart. The figure that matters is the measured rate against the page's
// grid rate: a worker faster or slower than its grid stretches or shrinks the time axis.
#include "bench/SimOnCom1.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/doubles/QueuedMessageTarget.h"
#include "platform/WindowMessages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRegisterGridMs = 100.0; // the page's time unit for kinds 1, 2 and 4
constexpr double kRealTimeGridMs = 40.0;  // kind 3 in real time

std::chrono::seconds RunLength()
{
    const char* text = std::getenv("WAVE_BENCH_SECONDS");
    const long seconds = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 60);
}

struct Rate {
    double perSecond = 0;
    std::size_t samples = 0;
    double seconds = 0;
};

// Counts the worker's data messages from the first one for `length`: the rate over the
// intervals between them, so the start-up of the worker does not count.
Rate CountSamples(platform::QueuedMessageTarget& queue, platform::MessageId id, std::chrono::seconds length)
{
    Rate rate;
    std::optional<Clock::time_point> first;
    Clock::time_point last{};
    const auto hardEnd = Clock::now() + length + std::chrono::seconds(10);
    while (Clock::now() < hardEnd) {
        if (!queue.waitForCount(1, 200))
            continue;
        const auto message = queue.take();
        if (!message || message->id != id)
            continue;
        const auto now = Clock::now();
        if (!first)
            first = now;
        else if (now - *first > length)
            break;
        last = now;
        ++rate.samples;
    }
    if (first && rate.samples > 1) {
        rate.seconds = std::chrono::duration<double>(last - *first).count();
        rate.perSecond = static_cast<double>(rate.samples - 1) / rate.seconds;
    }
    return rate;
}

void Report(benchmark::State& state, const Rate& rate, double gridMs)
{
    const double gridRate = 1000.0 / gridMs;
    state.counters["samples_per_s"] = rate.perSecond;
    state.counters["grid_per_s"] = gridRate;
    state.counters["off_grid_pct"] = 100.0 * (rate.perSecond / gridRate - 1.0);
    state.counters["samples"] = static_cast<double>(rate.samples);
    state.counters["seconds"] = rate.seconds;
}

// Runs `start` against a model-built controller of `kind` on COM1, counts `dataMessage` for a
// minute, then stops the worker.
void RunWorker(benchmark::State& state, int kind, platform::MessageId dataMessage, double gridMs,
               const std::function<CCommThread*()>& start, CDeviceComm& comm)
{
    std::string error;
    const auto sim = benchsupport::StartModelOnCom1(kind, error);
    if (!sim) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::MessageBoxRecorder boxes; // a lost link would otherwise wait for a user
    std::vector<std::string> texts(200);
    comm.m_pSoftLanguage = &texts;
    if (!comm.OpenComm(0, 0)) {
        state.SkipWithError("cannot open the pty");
        return;
    }
    platform::QueuedMessageTarget queue;
    platform::MessageTargetRegistration window{queue};
    CDeviceComm::SetNotifyWnd(window.handle());

    for (auto _ : state) {
        if (start() == nullptr) {
            state.SkipWithError("the wave worker did not start");
            break;
        }
        const Rate rate = CountSamples(queue, dataMessage, RunLength());
        CDeviceComm::StopWorkerAndDropData();
        Report(state, rate, gridMs);
        state.counters["link_lost"] = static_cast<double>(queue.count(platform::WM_COMM_LOST));
    }
    CDeviceComm::SetNotifyWnd(platform::kNoTarget);
    comm.ClosePort();
    sim->stop();
    platform::resetSerialDevicePaths();
}

void RegisterWaveWorker(benchmark::State& state)
{
    CRegisterComm comm;
    // The first five ZUNT0612 wave definitions: registers 0x2010 to 0x2014.
    std::vector<strWaveInfRec> wave(5);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        wave[i].AddHi = 0x20;
        wave[i].AddLo = static_cast<std::int32_t>(0x10 + i);
    }
    RunWorker(
        state, 2, platform::WM_WAVE_DATA, kRegisterGridMs, [&] { return comm.StartWaveThread(wave, DM_ZUNT0612, 1); },
        comm);
}

void ExtendedRealTimeWaveWorker(benchmark::State& state)
{
    CExtComm comm;
    // The waveform page's default channels: the first four ZUNT0920 wave definitions.
    strExtWaveData page;
    for (int channel = 0; channel < 4; ++channel)
        page.ChannelCode(channel) = 426 + channel;
    RunWorker(
        state, 3, platform::WM_WAVE_DATA_EXT, kRealTimeGridMs, [&] { return comm.StartWaveThread(false, 0, page, 33); },
        comm);
}

} // namespace

BENCHMARK(RegisterWaveWorker)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(ExtendedRealTimeWaveWorker)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
