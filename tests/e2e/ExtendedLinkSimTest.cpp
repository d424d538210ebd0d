// The extended protocol of kind 3 against the simulated ZUNT0920 controller over a real pty, in
// real time: the search and the identifying read, the device password guarding writes, list and
// bulk reads, the device's error replies, the monitor and wave workers, and UI writes while the
// monitor worker polls. The tables are built from the same model the simulator serves, so every
// value read can be checked against the device's own. Each wait of the link ends only once the
// simulator has kept up with it, so a loaded machine cannot turn an answer in time into a
// missing one.
#include "devicelink/CCommThread.h"
#include "devicelink/CExtComm.h"
#include "devicelink/WorkerPause.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/doubles/QueuedMessageTarget.h"
#include "platform/SerialLine.h"
#include "platform/WindowMessages.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/SimulatorPace.h"
#include "tests/support/TimedSleeps.h"
#include "tests/support/WireFrames.h"
#include "tools/sim/ExtendedModel.h"
#include "tools/sim/SimController.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

using namespace std::chrono_literals;
using zuntsim::Bytes;
using zuntsim::Fault;
using zuntsim::LoggedRequest;

namespace {

constexpr int kKind3 = 3;
constexpr std::uint16_t kIdentifyingValue = 920;
// The position-read row of the monitor: the first parameter whose Id is 67 (the car position).
constexpr std::uint16_t kCarPositionId = 67;

using testsupport::wordAt;

using testsupport::describeRequest;

std::vector<std::string> describeAll(const std::vector<LoggedRequest>& log)
{
    std::vector<std::string> described;
    for (const LoggedRequest& entry : log)
        described.push_back(describeRequest(entry.request));
    return described;
}

class ExtendedLinkOnSimulator : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (CCommThread* worker = CDeviceComm::GetThread())
            worker->ResumeThread();
        CDeviceComm::StopWorkerAndDropData();
        CDeviceComm::SetNotifyWnd(platform::kNoTarget);
        comm.ClosePort();
        sleeps.setHold(nullptr);
        if (sim)
            sim->stop();
        platform::resetSerialDevicePaths();
    }

    // Starts a kind-3 controller on the device's own time (it moves only through advance())
    // and opens the link to it at 9600 baud.
    void startSim(zuntsim::SimConfig config)
    {
        config.kind = kKind3;
        config.manualTime = true;
        config.identifyingValue = kIdentifyingValue;
        sim = std::make_unique<zuntsim::SimController>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        sleeps.setHold(testsupport::holdUntilSimulatorKeptUp(*sim));
        ASSERT_NE(sim->extendedDevice(), nullptr);
        ASSERT_TRUE(
            zuntsim::ExtendedModel::load(zuntsim::SimController::defaultModelDir(), kIdentifyingValue, model, error))
            << error;
        platform::resetSerialDevicePaths();
        platform::setSerialDevicePath("COM1", sim->slavePath());
        comm.m_pSoftLanguage = &texts;
        comm.m_nStationAddr = config.stationAddress;
        ASSERT_TRUE(comm.OpenComm(0, 0));
        CDeviceComm::SetNotifyWnd(window.handle());
    }

    zuntsim::ExtendedDevice& device() { return *sim->extendedDevice(); }
    std::uint8_t address() const { return sim->stationAddress(); }

    // Parameter rows as the loader makes them: one per model item, with its identifier.
    std::vector<strParamRec> paramRows(std::size_t first, std::size_t count) const
    {
        std::vector<strParamRec> rows(count);
        for (std::size_t i = 0; i < count; ++i)
            rows[i].Id = first + i < model.items.size() ? model.items[first + i].id : 0;
        return rows;
    }

    // The monitor items of the model: its rows of the monitor kinds 15 to 17, in table order.
    std::vector<strExtRealTimeRec> monitorItems() const
    {
        std::vector<strExtRealTimeRec> items;
        for (const zuntsim::ExtendedItem& item : model.items)
            if (item.kind >= 15 && item.kind <= 17) {
                strExtRealTimeRec rec;
                rec.Id = item.id;
                rec.Kind = item.kind;
                items.push_back(rec);
            }
        return items;
    }

    // A parameter the user may change at rest, and a value in its range other than its own.
    std::pair<std::uint16_t, std::uint16_t> changeableParameter() const
    {
        for (const zuntsim::ExtendedItem& item : model.items)
            if (item.operate == 0 && item.maxRaw > item.minRaw && item.id != model.layout.identifyingId)
                return {item.id, static_cast<std::uint16_t>(item.value == item.minRaw ? item.minRaw + 1 : item.minRaw)};
        ADD_FAILURE() << "the model has no changeable parameter";
        return {0, 0};
    }

    testsupport::TimedSleeps sleeps; // outlives every thread that waits
    platform::MessageBoxRecorder boxes;
    std::vector<std::string> texts = testsupport::PlaceholderUiTexts();
    std::unique_ptr<zuntsim::SimController> sim;
    zuntsim::ExtendedModel model;
    CExtComm comm;
    platform::QueuedMessageTarget queue;
    platform::MessageTargetRegistration window{queue};
};

struct SearchCase {
    const char* name;
    std::uint8_t address;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class ExtendedSearchOnSimulator : public ExtendedLinkOnSimulator, public ::testing::WithParamInterface<SearchCase> {};

} // namespace

// The search at connect tries kind 3 at 33 before 1 to 5; whichever address the device has, it
// is found there as kind 3 and its identifying value is read in one frame.
TEST_P(ExtendedSearchOnSimulator, FindsKindThreeAndReadsItsIdentifyingValue)
{
    zuntsim::SimConfig config;
    config.stationAddress = GetParam().address;
    startSim(config);
    comm.ClosePort(); // the probing object has the line to itself
    CDeviceComm probe;
    ASSERT_TRUE(probe.OpenComm(0, 0));

    int kind = 0;
    int address = 0;
    ASSERT_TRUE(probe.SearchDevice(kind, address));
    EXPECT_EQ(kind, kKind3);
    EXPECT_EQ(address, GetParam().address);
    std::map<int, int> answered;
    for (const LoggedRequest& entry : sim->requestLog())
        if (!entry.reply.empty())
            ++answered[entry.function()];
    EXPECT_EQ(answered, (std::map<int, int>{{0x80, 1}})) << "only the kind-3 probe at its own address is answered";

    sim->clearLog();
    int value = -1;
    ASSERT_EQ(probe.ProbeDevice(CDeviceComm::kProbeModeIdentify, address, kind, value), CDeviceComm::kProbeFound);
    EXPECT_EQ(value, kIdentifyingValue);
    EXPECT_EQ(CDeviceComm::EngineTypeFromValue(kind, value), kIdentifyingValue) << "kind 3 keeps the raw value";
    const auto log = sim->requestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].request, (Bytes{GetParam().address, 0x84, 0x00, 0x19, log[0].request[4], log[0].request[5]}));
    probe.ClosePort();
    EXPECT_TRUE(boxes.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Addresses, ExtendedSearchOnSimulator,
                         ::testing::Values(SearchCase{"at_33", 33}, SearchCase{"at_1", 1}, SearchCase{"at_5", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A locked kind-3 device refuses parameter writes (its identifying read is not guarded): the
// refusal is shown once and not repeated; a wrong password is refused, the right one unlocks the
// device, the identifying read then takes one frame and the same write is taken.
TEST_F(ExtendedLinkOnSimulator, PasswordUnlocksParameterWrites)
{
    constexpr std::uint16_t kPassword = 4321;
    zuntsim::SimConfig config;
    config.stationAddress = 33;
    config.devicePassword = kPassword;
    startSim(config);
    const auto [id, newValue] = changeableParameter();
    const std::uint16_t oldValue = device().itemById(id).value;

    EXPECT_EQ(comm.WriteParam(CExtComm::kWriteValue, newValue, id, address()), FR_DEVICE_ERROR);
    EXPECT_EQ(sim->requestLog().size(), 1u) << "a refusal is final";
    // The prefix names the request's value bytes 4 and 5 in decimal; code 5: password required.
    const std::string prefix = std::to_string(newValue >> 8) + std::to_string(newValue & 0xFF);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{prefix + "<ext5>", "<refused>"}));
    EXPECT_EQ(device().itemById(id).value, oldValue);
    EXPECT_TRUE(comm.IsOpen()) << "a write never closes the line";
    comm.ClosePort();

    CDeviceComm probe;
    ASSERT_TRUE(probe.OpenComm(0, 0));
    sim->clearLog();
    EXPECT_EQ(probe.SendPassword(kKind3, address(), kPassword ^ 0x00FF), CDeviceComm::kProbeDeviceError);
    EXPECT_EQ(sim->requestLog().size(), 1u) << "a refused password is not repeated";
    EXPECT_TRUE(device().locked());
    EXPECT_EQ(probe.SendPassword(kKind3, address(), kPassword), CDeviceComm::kProbeFound);
    EXPECT_FALSE(device().locked());
    const auto passwordLog = sim->requestLog();
    ASSERT_EQ(passwordLog.size(), 2u);
    EXPECT_EQ(passwordLog[1].request, (Bytes{address(), 0x88, 0x02, 0x2D, kPassword >> 8, kPassword & 0xFF,
                                             passwordLog[1].request[6], passwordLog[1].request[7]}));

    sim->clearLog();
    int value = -1;
    EXPECT_EQ(probe.ProbeDevice(CDeviceComm::kProbeModeIdentify, address(), kKind3, value), CDeviceComm::kProbeFound);
    EXPECT_EQ(value, kIdentifyingValue);
    EXPECT_EQ(sim->requestLog().size(), 1u);
    probe.ClosePort();

    ASSERT_TRUE(comm.OpenComm(0, 0));
    boxes.clear();
    sim->clearLog();
    EXPECT_EQ(comm.WriteParam(CExtComm::kWriteValue, newValue, id, address()), FR_OK);
    EXPECT_EQ(sim->requestLog().size(), 1u);
    EXPECT_EQ(device().itemById(id).value, newValue);
    std::vector<strParamRec> row(1);
    row[0].Id = id;
    ASSERT_EQ(comm.ReadList(CExtComm::kListParams, row, {}, address(), 1), 1);
    EXPECT_EQ(row[0].CurValue, newValue);
    EXPECT_TRUE(boxes.texts().empty());
}

// A list read and a bulk read bring the device's values into the rows, with the items the
// device does not have marked as not available.
TEST_F(ExtendedLinkOnSimulator, ListAndBulkReadsFillTheRows)
{
    zuntsim::SimConfig config;
    config.stationAddress = 33;
    startSim(config);

    std::vector<strParamRec> list = paramRows(10, 4);
    list[3].Id = 0x7FFF; // no such identifier
    ASSERT_EQ(comm.ReadList(CExtComm::kListParams, list, {}, address(), 4), 1);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].CurValue, device().itemAt(10 + i).value);
        EXPECT_EQ(list[i].bNotAvailable, 0);
    }
    EXPECT_EQ(list[3].CurValue, 0);
    EXPECT_EQ(list[3].bNotAvailable, 1);

    // Ten items from eight before the end of the table: the last two lie beyond it.
    const std::size_t first = model.items.size() - 8;
    std::vector<strParamRec> bulk = paramRows(first, 10);
    for (strParamRec& row : bulk)
        row.CurValue = -1;
    sim->clearLog();
    ASSERT_EQ(comm.ReadParamBulk(static_cast<int>(first), bulk, address(), 10), 1);
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const bool beyond = i >= 8;
        EXPECT_EQ(bulk[i].bNotAvailable, beyond ? 1 : 0);
        EXPECT_EQ(bulk[i].CurValue, beyond ? 0 : device().itemAt(first + i).value);
    }
    const auto log = sim->requestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].reply.size(), 26u);
    EXPECT_EQ(wordAt(log[0].reply, 22), 0x0300) << "the device's mask: items 8 and 9";
    EXPECT_TRUE(boxes.texts().empty());
}

// The device's error reply to a read is shown at once with the request's numbers and the code's
// text, then UI text 182; the read is not repeated and the line is closed.
TEST_F(ExtendedLinkOnSimulator, ADeviceErrorReplyToAReadIsShownOnceAndEndsTheRead)
{
    zuntsim::SimConfig config;
    config.stationAddress = 33;
    startSim(config);
    std::vector<strParamRec> rows = paramRows(0, 10);
    const std::uint16_t listId = model.items[0].id;

    struct Case {
        const char* name;
        std::uint8_t function;
        std::uint8_t code;
        std::function<int()> read;
        std::string prefix; // two numbers of the request, in decimal
    };
    const Case cases[] = {
        {"list read", 0x84, 3, [&] { return comm.ReadList(CExtComm::kListParams, rows, {}, address(), 4); },
         std::to_string(listId >> 8) + std::to_string(listId & 0xFF)},
        {"bulk read", 0x89, 2, [&] { return comm.ReadParamBulk(300, rows, address(), 10); },
         std::to_string(300 >> 8) + std::to_string(300 & 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(comm.IsOpen() || comm.OpenComm(0, 0));
        boxes.clear();
        sim->clearLog();
        sim->injectFault(Fault::deviceError(c.code, 6).onlyFunction(c.function));
        EXPECT_EQ(c.read(), 0);
        EXPECT_EQ(boxes.texts(),
                  (std::vector<std::string>{c.prefix + "<ext" + std::to_string(c.code) + ">", "<refused>"}));
        EXPECT_EQ(sim->requestLog().size(), 1u) << "a device error is not repeated";
        EXPECT_FALSE(comm.IsOpen());
        sim->clearFaults();
    }
}

// Two monitor passes: all monitor items four at a time, then the status bytes, the call words
// and the car position, each value as the device holds it, and one data message per pass.
TEST_F(ExtendedLinkOnSimulator, MonitorWorkerPassesPostTheDevicesValues)
{
    zuntsim::SimConfig config;
    config.stationAddress = 33;
    startSim(config);
    ASSERT_TRUE(model.positionOfId.count(kCarPositionId));
    const std::size_t positionRow = model.positionOfId.at(kCarPositionId);
    ASSERT_EQ(comm.WriteParam(CExtComm::kWriteCarCall, 3, 0, address()), FR_OK); // a car call to read back
    sim->clearLog();

    std::vector<strExtRealTimeRec> items = monitorItems();
    const int statusCount = static_cast<int>(model.layout.statusCount);
    std::vector<strSysRec> status(static_cast<std::size_t>(statusCount));
    std::array<std::int32_t, 4> carCalls{-1, -1, -1, -1};
    std::array<std::int32_t, 8> hallCalls{-1, -1, -1, -1, -1, -1, -1, -1};
    comm.m_nPosReadIndex = static_cast<int>(positionRow);
    ASSERT_NE(comm.StartMonitorThread(status, items, carCalls, hallCalls, kKind3, address(),
                                      static_cast<int>(items.size()), statusCount),
              nullptr);
    ASSERT_TRUE(queue.waitForCount(2, 20000));
    CDeviceComm::StopThread();
    CDeviceComm::WaitThreadEnd();
    const auto messages = queue.posted();
    CDeviceComm::StopWorkerAndDropData();

    // The schedule the items make: groups of four, the last with those that remain.
    std::vector<std::string> pass;
    for (std::size_t first = 0; first < items.size(); first += 4)
        pass.push_back("items " + std::to_string(std::min<std::size_t>(4, items.size() - first)));
    pass.insert(pass.end(), {"status", "read 07ca", "read 07c9", "value32 " + std::to_string(positionRow)});
    std::vector<std::string> twoPasses = pass;
    twoPasses.insert(twoPasses.end(), pass.begin(), pass.end());
    auto log = sim->requestLog();
    ASSERT_GE(log.size(), twoPasses.size());
    log.resize(twoPasses.size());
    EXPECT_EQ(describeAll(log), twoPasses);

    ASSERT_GE(messages.size(), 2u);
    for (const platform::WindowMessage& m : messages) {
        EXPECT_EQ(m.id, platform::WM_MONITOR_DATA_EXT);
        EXPECT_EQ(m.lParam, reinterpret_cast<platform::LParam>(&comm));
    }
    for (const strExtRealTimeRec& item : items)
        EXPECT_EQ(item.Value, device().itemById(static_cast<std::uint16_t>(item.Id)).value) << "item " << item.Id;
    const std::vector<std::uint8_t> statusBytes = device().statusBytes();
    ASSERT_EQ(statusBytes.size(), status.size());
    for (std::size_t i = 0; i < status.size(); ++i)
        EXPECT_EQ(status[i].Value, statusBytes[i]) << "status item " << i;
    const auto carWords = device().readWords(CExtComm::kCarCallRegister);
    const auto hallWords = device().readWords(CExtComm::kHallCallRegister);
    ASSERT_TRUE(carWords && hallWords);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(carCalls[i], (*carWords)[i]) << "car-call word " << i;
    EXPECT_NE(carCalls[0] | carCalls[1] | carCalls[2] | carCalls[3], 0) << "the car call is among them";
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(hallCalls[i], (*hallWords)[i]) << "hall-call word " << i;
    EXPECT_EQ(hallCalls[7], -1) << "the eighth word is not read";
    EXPECT_EQ(comm.m_nValue32, static_cast<std::int32_t>(*device().value32(positionRow)));
    EXPECT_TRUE(boxes.texts().empty());
}

// A cache run to its end as the waveform page sees it: the start with its delay, progress while
// the device waits and fills its cache, one message per cached sample, then the end, after which
// the page stops the worker.
TEST_F(ExtendedLinkOnSimulator, WaveCacheRunToItsEnd)
{
    constexpr std::size_t kSamples = 6;
    constexpr int kDelayTenths = 2;
    zuntsim::SimConfig config;
    config.stationAddress = 33;
    config.waveCacheSamples = kSamples;
    startSim(config);
    strExtWaveData page;
    const std::uint16_t firstChannel = model.layout.firstMonitorId;
    for (int channel = 0; channel < 4; ++channel)
        page.ChannelCode(channel) = firstChannel + channel;
    const std::int32_t busVoltage = device().itemById(firstChannel + 2).value;
    ASSERT_NE(busVoltage, 0);

    ASSERT_NE(comm.StartWaveThread(true, kDelayTenths, page, address()), nullptr);
    ASSERT_TRUE(queue.waitForCount(2, 10000)) << "the start and a poll while the delay runs";
    // The device's time moves on past the delay and the filling of the cache.
    sim->advance(std::chrono::milliseconds(100 * kDelayTenths) + kSamples * zuntsim::WaveCache::kSampleInterval);

    std::vector<strExtWaveData> samples;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        if (!queue.waitForCount(1, 1000))
            continue;
        const platform::WindowMessage m = *queue.take();
        ASSERT_EQ(m.id, platform::WM_WAVE_DATA_EXT);
        strExtWaveData taken;
        ASSERT_TRUE(comm.TakeWaveSample(m.wParam, taken));
        samples.push_back(taken);
        ended = taken.HasValues() != 0 && taken.Remaining() == -1;
    }
    ASSERT_TRUE(ended) << "the device reports the cache exhausted";
    CDeviceComm::StopWorkerAndDropData();

    // Not ready (with the delay still to run) until the cache is full, then the samples, then the end.
    std::size_t at = 0;
    while (at < samples.size() && samples[at].HasValues() == 0) {
        EXPECT_GE(samples[at].Remaining(), 0);
        EXPECT_LE(samples[at].Remaining(), kDelayTenths);
        ++at;
    }
    EXPECT_GE(at, 2u);
    ASSERT_EQ(samples.size() - at, kSamples + 1) << "one message per sample and one for the end";
    for (std::size_t i = at; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        const std::array<std::int32_t, 4> values{samples[i].Words[6], samples[i].Words[7], samples[i].Words[8],
                                                 samples[i].Words[9]};
        EXPECT_EQ(values, (std::array<std::int32_t, 4>{0, 0, busVoltage, 0})) << "the car at rest";
        EXPECT_EQ(samples[i].Remaining() == -1, i + 1 == samples.size());
    }
    const auto log = sim->requestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(describeRequest(log[0].request), "wave 3");
    EXPECT_EQ(wordAt(log[0].request, 4), kDelayTenths) << "the delay goes with the start";
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_EQ(describeRequest(log[i].request), "wave 2") << i;
    EXPECT_TRUE(boxes.texts().empty());
}

// A real-time run as the waveform page sees it: every exchange brings the four channels' current
// values, which the device puts from byte 8 of its reply for the wave read.
TEST_F(ExtendedLinkOnSimulator, WaveRealTimeRunBringsTheChannelsValues)
{
    zuntsim::SimConfig config;
    config.stationAddress = 33;
    startSim(config);
    strExtWaveData page;
    const std::uint16_t first = model.layout.firstMonitorId;
    const std::array<std::uint16_t, 4> channels{static_cast<std::uint16_t>(first + 2),
                                                static_cast<std::uint16_t>(first + 1), first,
                                                static_cast<std::uint16_t>(first + 9)};
    std::array<std::int32_t, 4> expected{};
    for (int channel = 0; channel < 4; ++channel) {
        page.ChannelCode(channel) = channels[static_cast<std::size_t>(channel)];
        expected[static_cast<std::size_t>(channel)] =
            device().itemById(channels[static_cast<std::size_t>(channel)]).value;
    }
    ASSERT_NE(expected[0], 0) << "the bus voltage, not 0 at rest";

    ASSERT_NE(comm.StartWaveThread(false, 0, page, address()), nullptr);
    ASSERT_TRUE(queue.waitForCount(3, 10000));
    CDeviceComm::StopThread();
    CDeviceComm::WaitThreadEnd();
    const auto messages = queue.posted();
    CDeviceComm::StopWorkerAndDropData();

    ASSERT_GE(messages.size(), 3u);
    for (const platform::WindowMessage& m : messages) {
        ASSERT_EQ(m.id, platform::WM_WAVE_DATA_EXT);
        strExtWaveData taken;
        ASSERT_TRUE(comm.TakeWaveSample(m.wParam, taken));
        EXPECT_EQ((std::array<std::int32_t, 4>{taken.Words[6], taken.Words[7], taken.Words[8], taken.Words[9]}),
                  expected);
    }
    for (const LoggedRequest& entry : sim->requestLog())
        EXPECT_EQ(describeRequest(entry.request), "items 4") << "sub-code 1 with the four channel codes";
    EXPECT_TRUE(boxes.texts().empty());
}

// UI writes while the monitor worker polls: each runs with the worker parked between two of its
// exchanges, no two exchanges overlap on the line, and the worker's reads stay whole passes.
TEST_F(ExtendedLinkOnSimulator, UiWritesWhileTheMonitorWorkerPollsNeverOverlapAnExchange)
{
    zuntsim::SimConfig config;
    config.stationAddress = 33;
    startSim(config);
    const auto [id, newValue] = changeableParameter();
    std::vector<strExtRealTimeRec> items = monitorItems();
    items.resize(6);
    std::vector<strSysRec> status(model.layout.statusCount);
    std::array<std::int32_t, 4> carCalls{};
    std::array<std::int32_t, 8> hallCalls{};
    comm.m_nPosReadIndex = static_cast<int>(model.positionOfId.at(kCarPositionId));
    ASSERT_NE(comm.StartMonitorThread(status, items, carCalls, hallCalls, kKind3, address(), 6,
                                      static_cast<int>(status.size())),
              nullptr);

    struct Write {
        int mode;
        int value;
        int id;
    };
    const Write writes[] = {{CExtComm::kWriteCarCall, 3, 0},
                            {CExtComm::kWriteValue, newValue, id},
                            {CExtComm::kWriteHallUp, 2, 0},
                            {CExtComm::kWriteCarCall, 5, 0}};
    for (const Write& write : writes) {
        ASSERT_TRUE(sim->log().waitForRequests(sim->log().size() + 3, 10s));
        int result = -1;
        {
            WorkerPause pause(CDeviceComm::GetThread());
            const std::size_t before = sim->log().size();
            result = comm.WriteParam(write.mode, write.value, write.id, address());
            EXPECT_EQ(sim->log().size(), before + 1) << "one try, and no read of the worker while it is parked";
        }
        EXPECT_EQ(result, FR_OK);
    }
    ASSERT_TRUE(sim->log().waitForRequests(sim->log().size() + 8, 10s));
    CDeviceComm::StopWorkerAndDropData();
    ASSERT_TRUE(sim->log().waitForReplies(sim->log().size(), 2s));

    const auto log = sim->requestLog();
    EXPECT_EQ(zuntsim::RequestLog::firstOverlap(log, std::chrono::milliseconds(CExtComm::kMonitorWaitMs)),
              std::nullopt);
    const std::vector<std::string> pass{"items 4",   "items 2",
                                        "status",    "read 07ca",
                                        "read 07c9", "value32 " + std::to_string(comm.m_nPosReadIndex.load())};
    std::size_t reads = 0;
    std::size_t written = 0;
    for (const LoggedRequest& entry : log) {
        const std::string what = describeRequest(entry.request);
        if (what.rfind("call", 0) == 0 || what.rfind("write", 0) == 0) {
            ++written;
            continue;
        }
        EXPECT_EQ(what, pass[reads % pass.size()]) << "read " << reads;
        ++reads;
    }
    EXPECT_EQ(written, std::size(writes));
    EXPECT_GE(reads, std::size(writes) * 3 + 8);
    EXPECT_EQ(device().itemById(id).value, newValue);
    EXPECT_TRUE(queue.count(platform::WM_COMM_LOST) == 0);
    EXPECT_TRUE(boxes.texts().empty());
}
