// Upload of a 400-parameter table (40 blocks of 10 registers) from the simulated controller over
// a pty, at 9600 and 38400 baud: once through our register protocol's read wrapper, and once by
// libmodbus's modbus_read_registers against the same simulator answering in the standard Modbus
// layout, as the figure of an ordinary Modbus master.
//
// Our floor per block is the line time of the 8-byte request and the 26-byte reply plus the fixed
// 80 ms reply wait; libmodbus waits for nothing but the reply (8 + 25 bytes). A pty moves bytes at
// no line speed at all, so on a pty only the fixed waits remain of the floor ("pty floor").
#include "bench/RegisterLinkToSim.h"
#include "platform/SerialLine.h"

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <array>
#include <memory>

namespace {

constexpr unsigned kBauds[] = {9600, 19200, 38400};
constexpr int kBlocks = 40;
constexpr int kBlockRegisters = 10;
constexpr int kParameters = kBlocks * kBlockRegisters;
constexpr std::uint16_t kFirstRegister = 0x2000;
constexpr std::uint8_t kStation = 1;
constexpr int kRequestBytes = 8;
constexpr int kOurReplyBytes = 2 * kBlockRegisters + 6;
constexpr int kModbusReplyBytes = 2 * kBlockRegisters + 5;
constexpr double kBitsPerByte = 10.0; // start, 8 data, stop

// Parameter i in register kFirstRegister + i, holding 1000 + i.
zuntsim::SimConfig tableConfig(bool standardReplies)
{
    zuntsim::SimConfig config;
    config.kind = 2;
    config.stationAddress = kStation;
    zuntsim::RegisterMap::Values values;
    for (int i = 0; i < kParameters; ++i)
        values[static_cast<std::uint16_t>(kFirstRegister + i)] = static_cast<std::uint16_t>(1000 + i);
    config.registers = std::move(values);
    config.standardModbusReplies = standardReplies;
    return config;
}

double lineMs(int bytes, unsigned baud) { return bytes * kBitsPerByte * 1000.0 / baud; }

// Mean time from a request's last byte to its reply's last byte, and requests per upload.
void deviceCounters(benchmark::State& state, const zuntsim::SimController& sim)
{
    const auto log = sim.requestLog();
    state.counters["device_ms"] = benchsupport::MeanDeviceMs(log);
    // 40 when every block was answered at its first try.
    state.counters["requests_per_upload"] = static_cast<double>(log.size()) / static_cast<double>(state.iterations());
}

void OurUpload(benchmark::State& state)
{
    const int baudIndex = static_cast<int>(state.range(0));
    const unsigned baud = kBauds[baudIndex];
    benchsupport::RegisterLinkToSim link(tableConfig(false));
    if (const std::string error = link.Open(baudIndex); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    CRegisterComm& comm = link.comm;
    std::vector<strParamRec> params(kParameters);
    for (int i = 0; i < kParameters; ++i) {
        params[i].AddrHi = (kFirstRegister + i) >> 8;
        params[i].AddrLo = (kFirstRegister + i) & 0xFF;
    }

    int failures = 0;
    int wrongValues = 0;
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            const auto rows =
                std::span(params).subspan(static_cast<std::size_t>(block * kBlockRegisters), kBlockRegisters);
            if (comm.ReadRegisters(CRegisterComm::kReadParams, rows, {}, {}, kStation, kBlockRegisters) != 1) {
                ++failures;
                comm.OpenComm(0, baudIndex);
            }
        }
        state.PauseTiming();
        for (int i = 0; i < kParameters; ++i) {
            wrongValues += params[i].CurValue != 1000 + i ? 1 : 0;
            params[i].CurValue = -1;
        }
        state.ResumeTiming();
    }
    comm.ClosePort();
    link.sim.stop();
    platform::resetSerialDevicePaths();

    state.counters["baud"] = baud;
    state.counters["floor_ms"] = kBlocks * (lineMs(kRequestBytes + kOurReplyBytes, baud) + CRegisterComm::kReadWaitMs);
    state.counters["pty_floor_ms"] = kBlocks * CRegisterComm::kReadWaitMs;
    state.counters["failures"] = failures;
    state.counters["wrong_values"] = wrongValues;
    deviceCounters(state, link.sim);
}

void LibmodbusUpload(benchmark::State& state)
{
    const int baudIndex = static_cast<int>(state.range(0));
    const unsigned baud = kBauds[baudIndex];
    zuntsim::SimController sim(tableConfig(true));
    std::string error;
    if (!sim.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::unique_ptr<modbus_t, void (*)(modbus_t*)> ctx(
        modbus_new_rtu(sim.slavePath().c_str(), static_cast<int>(baud), 'N', 8, 1), [](modbus_t* c) {
            modbus_close(c);
            modbus_free(c);
        });
    if (!ctx || modbus_set_slave(ctx.get(), kStation) != 0 || modbus_set_response_timeout(ctx.get(), 1, 0) != 0
        || modbus_connect(ctx.get()) != 0) {
        state.SkipWithError("libmodbus cannot open the pty");
        return;
    }

    std::array<std::uint16_t, kParameters> values{};
    int failures = 0;
    int wrongValues = 0;
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            const int first = block * kBlockRegisters;
            if (modbus_read_registers(ctx.get(), kFirstRegister + first, kBlockRegisters, values.data() + first)
                != kBlockRegisters)
                ++failures;
        }
        state.PauseTiming();
        for (int i = 0; i < kParameters; ++i) {
            wrongValues += values[static_cast<std::size_t>(i)] != 1000 + i ? 1 : 0;
            values[static_cast<std::size_t>(i)] = 0;
        }
        state.ResumeTiming();
    }
    sim.stop();

    state.counters["baud"] = baud;
    state.counters["floor_ms"] = kBlocks * lineMs(kRequestBytes + kModbusReplyBytes, baud);
    state.counters["pty_floor_ms"] = 0;
    state.counters["failures"] = failures;
    state.counters["wrong_values"] = wrongValues;
    deviceCounters(state, sim);
}

} // namespace

BENCHMARK(OurUpload)->Arg(0)->Arg(2)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibmodbusUpload)->Arg(0)->Arg(2)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
