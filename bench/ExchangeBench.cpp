// One register exchange (read 10 registers) over a pty against the simulated controller, at
// each line speed, measured against its physical floor: request and reply bytes at 10 bits per
// byte on the line, plus the fixed 80 ms reply wait. A pty moves bytes at no line speed at all,
// so on a pty the wire part of the floor is never spent; the wait alone is the pty's floor.
#include "bench/RegisterLinkToSim.h"

#include <benchmark/benchmark.h>

namespace {

constexpr unsigned kBauds[] = {9600, 19200, 38400};
constexpr int kRegisters = 10;
constexpr int kRequestBytes = 8;
constexpr int kReplyBytes = 2 * kRegisters + 6;
constexpr int kReplyWaitMs = CRegisterComm::kReadWaitMs;

void ReadTenRegisters(benchmark::State& state)
{
    const int baudIndex = static_cast<int>(state.range(0));
    const unsigned baud = kBauds[baudIndex];

    benchsupport::RegisterLinkToSim link;
    if (const std::string error = link.Open(baudIndex); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    CRegisterComm& comm = link.comm;

    std::vector<strParamRec> params(kRegisters);
    for (int i = 0; i < kRegisters; ++i) {
        params[i].AddrHi = 0xF0;
        params[i].AddrLo = i;
    }
    int failures = 0;
    for (auto _ : state) {
        if (comm.ReadRegisters(CRegisterComm::kReadParams, params, {}, {}, 1, kRegisters) != 1) {
            ++failures;
            comm.OpenComm(0, baudIndex);
        }
    }
    comm.ClosePort();
    link.sim.stop();
    const auto log = link.sim.requestLog();

    const double wireMs = (kRequestBytes + kReplyBytes) * 10.0 * 1000.0 / baud;
    state.counters["baud"] = baud;
    state.counters["floor_ms"] = wireMs + kReplyWaitMs;
    state.counters["pty_floor_ms"] = kReplyWaitMs;
    // How long the device took from the request's last byte to the reply's last byte.
    state.counters["device_ms"] = benchsupport::MeanDeviceMs(log);
    state.counters["failures"] = failures;
    // 1 when every read was answered at its first try (a repeat would add 160 ms).
    state.counters["tries_per_read"] = static_cast<double>(log.size()) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(ReadTenRegisters)->DenseRange(0, 2)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
