// The monitor worker against the simulated controller over a real pty, in real time, while the
// UI thread writes: the simulator's request log shows that no two exchanges overlap and that
// the worker's passes go on without a repeated read.
#include "RegisterLinkFixture.h"
#include "RegisterTables.h"
#include "devicelink/WorkerPause.h"
#include "tests/support/SimulatorPace.h"
#include "tools/sim/SimController.h"
#include "tests/doubles/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testsupport;
using namespace std::chrono_literals;

// Runs worker, UI writes and simulator on real time, then judges everything from the simulator's
// log after the worker has stopped. Reads and writes are separated by their function code, and the
// reads must form unbroken passes of four.
TEST(WorkerOnSimulator, UiWritesNeverOverlapTheWorkersExchanges)
{
    platform::MessageBoxRecorder boxes;
    zuntsim::SimController sim; // kind 1 at station 1
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    addMonitorRegisters(sim.registers());
    platform::resetSerialDevicePaths();
    // The path has to be set before OpenComm, which opens the port through this mapping.
    platform::setSerialDevicePath("COM1", sim.slavePath());
    const SimulatorPacing pacing(sim);

    const std::vector<std::string> texts = testsupport::PlaceholderUiTexts();
    CRegisterComm comm;
    comm.m_pSoftLanguage = &texts;
    ASSERT_TRUE(comm.OpenComm(0, 0));
    platform::QueuedMessageTarget queue;
    platform::MessageTargetRegistration window(queue);
    CDeviceComm::SetNotifyWnd(window.handle());

    std::vector<strRealTimeRec> realTime = realTimeRows(21);
    std::array<std::int32_t, 4> carCalls{};
    std::array<std::int32_t, 8> hallCalls{};
    ASSERT_NE(comm.StartMonitorThread(nullptr, realTime, carCalls, hallCalls, DM_ZUNT0408, 1), nullptr);
    // The first message means that a whole pass has succeeded, so the writes below meet a worker
    // that is really polling.
    ASSERT_TRUE(queue.waitForCount(1, 10000));

    // Writes at different points of the worker's pass.
    const int values[] = {1, 2, 3, 4, 5};
    for (const int value : values) {
        // The delays are 52, 89, 126, 163 and 200 ms, during which the worker runs freely, as the
        // pause lasts only to the end of each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + 37 * value));
        WorkerPause pause(CDeviceComm::GetThread());
        EXPECT_EQ(comm.WriteRegister(value, 1, 0x10, 0x20), FR_OK);
    }
    // Read before the stop, which drops these messages from the queue.
    const std::size_t passesBefore = queue.count(platform::WM_MONITOR_DATA);
    // Nothing takes messages out meanwhile, so one more than now means that the worker went on
    // after the last pause.
    ASSERT_TRUE(queue.waitForCount(queue.count() + 1, 10000));
    CDeviceComm::StopWorkerAndDropData();
    // Cleared while the window is still registered, so no notify handle outlives it.
    CDeviceComm::SetNotifyWnd(platform::kNoTarget);
    comm.ClosePort();
    EXPECT_GT(passesBefore, 0u);

    const auto log = sim.requestLog();
    EXPECT_EQ(zuntsim::RequestLog::firstOverlap(log), std::nullopt);

    std::vector<int> written;
    const std::vector<std::uint16_t> pass{0x2000, 0x2005, kCallBase, 0xF402};
    std::size_t reads = 0;
    for (const zuntsim::LoggedRequest& entry : log) {
        const Bytes request(entry.request.begin(), entry.request.end());
        // Each request was answered, so no retry can blur the order of the reads.
        EXPECT_EQ(entry.outcome, zuntsim::RequestOutcome::Replied);
        if (entry.function() == 0x06) {
            written.push_back(requestWord(request));
            continue;
        }
        EXPECT_EQ(requestRegister(request), pass[reads % pass.size()]) << "read " << reads << " repeats nothing";
        ++reads;
    }
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 4, 5})) << "each write went out once";
    EXPECT_EQ(reads % pass.size(), 0u) << "the stopped worker finished its pass";
    EXPECT_EQ(sim.registers().get(0x1020), 5);
    EXPECT_TRUE(boxes.texts().empty());
    platform::resetSerialDevicePaths();
}
