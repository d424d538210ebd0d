// Starting, stopping and suspending the one polling worker, and the caller's stop duty.
#include "RegisterLinkFixture.h"
#include "RegisterTables.h"
#include "devicelink/WorkerPause.h"

#include <functional>
#include <thread>

using namespace testsupport;
using platform::WindowMessage;

namespace {

// The tables are members, so they stay alive through TearDown, when the locals of a test body are
// already gone. Their sizes sit on or above the smallest ones that the case table further down
// accepts, so one set serves starts for several kinds of device.
class WorkerControlTest : public RegisterLinkTest {
protected:
    void SetUp() override
    {
        RegisterLinkTest::SetUp();
        RegisterDevicePlayer& device = play(RegisterDevicePlayer::exchangeWaits());
        addWorkerRegisters(device.registers);
        device.registers.set(0x1020, 0);
    }

    // Passes more than this model asks for: 34 rows where 21 are enough, and extra words although
    // a start with nullptr is accepted too. A refusal in the tests that use it therefore cannot
    // come from the tables.
    CCommThread* startKind1Monitor()
    {
        return comm.StartMonitorThread(&extra, realTime, carCalls, hallCalls, DM_ZUNT0408, 1);
    }

    // 34 rows are the fewest that a kind-2 monitor accepts. The same table is cut down with
    // subspan for the terminal pages, for example subspan(29) leaves 5 rows.
    std::vector<strRealTimeRec> realTime = realTimeRows(34);
    std::array<std::int32_t, 4> carCalls{};
    std::array<std::int32_t, 8> hallCalls{};
    strRealTimeExtra extra;
    std::vector<strParamRec> params = paramRows(0xF100, 30);
    std::vector<strBitParamRec> bits = bitRows(0xF200, 80);
    std::vector<strWaveInfRec> wave = waveRows(0x3100, 5);
};

// The six data messages are mixed with four others, and one of them stands first, so a removal
// that stopped at the first match, or cut off one end of the queue, would show.
const std::vector<WindowMessage> kEveryMessage{
    {platform::WM_MONITOR_DATA, 0, 1}, {platform::WM_CAR_CALL, 4, 0},      {platform::WM_MONITOR_DATA_EXT, 0, 1},
    {platform::WM_PARAM_DATA, 0, 1},   {platform::WM_COMM_LOST, 0, 0},     {platform::WM_PARAM_DATA_EXT, 0, 1},
    {platform::WM_WAVE_DATA, 7, 1},    {platform::WM_SET_PROGRESS, 0, 50}, {platform::WM_WAVE_DATA_EXT, 0, 1},
    {platform::WM_HALL_CALL, 2, 1},
};
// The four others in the order of their posting. Whole vectors are compared, so a change of order
// fails as well as a lost message.
const std::vector<WindowMessage> kOtherMessages{
    {platform::WM_CAR_CALL, 4, 0},
    {platform::WM_COMM_LOST, 0, 0},
    {platform::WM_SET_PROGRESS, 0, 50},
    {platform::WM_HALL_CALL, 2, 1},
};

} // namespace

// The caller's stop duty also holds when no worker was ever started: the queue is still purged,
// nothing goes out on the line and no thread is registered afterwards.
TEST_F(WorkerControlTest, StopDutyWithoutAWorkerDropsOnlyTheSixDataMessages)
{
    for (const WindowMessage& m : kEveryMessage)
        queue.post(m.id, m.wParam, m.lParam);
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    CDeviceComm::StopWorkerAndDropData();
    EXPECT_EQ(queue.posted(), kOtherMessages);
    EXPECT_TRUE(player->requests().empty());
    EXPECT_TRUE(CDeviceComm::GetThread() == nullptr);
}

// A stop is a request that takes effect between passes. It arrives during the second of four reads
// here, the other two are still made, and the message of that pass stays in the queue until the
// drop removes it.
TEST_F(WorkerControlTest, AWorkerStoppedDuringAPassFinishesItAndItsMessageIsDropped)
{
    queue.post(platform::WM_CAR_CALL, 4, 0);
    queue.post(platform::WM_COMM_LOST, 0, 0);
    // Index 1 is the second request, so the worker is certainly in the middle of a pass when it is
    // held.
    player->onRequest([&](std::size_t i, const Bytes&) {
        if (i == 1)
            hold.arriveAndWait();
    });
    ASSERT_NE(startKind1Monitor(), nullptr);
    ASSERT_TRUE(hold.waitArrived());
    // Posted while the worker is held, so this message comes before the one that the worker posts
    // at the end of its pass.
    queue.post(platform::WM_HALL_CALL, 2, 1);

    // The stop has to be given before the release. The other way round the worker could begin
    // another pass first, and the count of 4 requests would no longer be certain.
    CDeviceComm::StopThread();
    hold.release();
    // The stop is taken step by step here, because StopWorkerAndDropData would remove the very
    // message that is counted below.
    EXPECT_EQ(CDeviceComm::WaitThreadEnd(), 1);
    // The pass that was running when the stop came was finished and posted.
    EXPECT_EQ(player->requests().size(), 4u) << "one whole kind-1 pass, and no further one";
    EXPECT_EQ(queue.count(platform::WM_MONITOR_DATA), 1u);
    CDeviceComm::EndThread();
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());

    // The worker has already ended, so only the queue is left to clear: the monitor message goes
    // and the three others keep their order.
    CDeviceComm::StopWorkerAndDropData();
    EXPECT_EQ(queue.posted(),
              (std::vector<WindowMessage>{
                  {platform::WM_CAR_CALL, 4, 0}, {platform::WM_COMM_LOST, 0, 0}, {platform::WM_HALL_CALL, 2, 1}}));
    EXPECT_TRUE(boxes.texts().empty());
}

// The test thread plays the UI thread and blocks inside the stop. A worker that waited for this
// thread to answer its message box would leave both waiting for each other.
TEST_F(WorkerControlTest, AFinalFailureWhileTheUiWaitsForTheEndDoesNotDeadlock)
{
    // The first read is answered and held until the stop has been given; then nothing answers.
    player->script({DeviceAnswer::reply()}, true);
    // Each request passes through the hold, the retries too, so a single release has to let the
    // later ones through as well.
    player->onRequest([&](std::size_t, const Bytes&) { hold.arriveAndWait(); });
    ASSERT_NE(startKind1Monitor(), nullptr);
    ASSERT_TRUE(hold.waitArrived());

    CDeviceComm::StopThread();
    hold.release();
    // The worker runs its retries, hands its box to the message-box service without waiting
    // for anyone, and ends: the wait for it returns.
    CDeviceComm::StopWorkerAndDropData();

    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    // However many retries were made, the failure gives one box, a closed port and one
    // WM_COMM_LOST. That message survives the drop because it is not one of the six data messages.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<no reply>"});
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(queue.posted(), (std::vector<WindowMessage>{{platform::WM_COMM_LOST, 0, 0}}));
}

// One registration is shared by monitor, parameter and wave workers, so a running worker of one
// sort blocks a start of all three. The refused calls leave the registered worker and the stored
// tables as they were.
TEST_F(WorkerControlTest, AStartIsRefusedWhileAnotherWorkerIsRegistered)
{
    // Holding the first request keeps the first worker busy while the other starts are tried.
    player->onRequest([&](std::size_t i, const Bytes&) {
        if (i == 0)
            hold.arriveAndWait();
    });
    CCommThread* first = startKind1Monitor();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(hold.waitArrived());

    // The arguments are good in themselves, a group of 5 out of 30 rows and five wave definitions,
    // so the registered worker is the only reason for a refusal.
    EXPECT_EQ(comm.StartParamThread(0, params, {}, {}, DM_ZUNT0408, 1, 5), nullptr);
    EXPECT_EQ(comm.StartWaveThread(wave, DM_ZUNT0408, 1), nullptr);
    EXPECT_EQ(startKind1Monitor(), nullptr);
    EXPECT_EQ(CDeviceComm::GetThread(), first);
    EXPECT_TRUE(comm.m_Params.empty()) << "a refused start stores nothing";
    EXPECT_TRUE(comm.m_WaveInf.empty());

    hold.release();
    CDeviceComm::StopWorkerAndDropData();
    // The next worker is to run freely, so the hook goes before it starts.
    player->onRequest(nullptr);
    // The same wave start that was refused above now succeeds, so the refusal depended on the
    // registration alone and left nothing behind.
    CCommThread* next = comm.StartWaveThread(wave, DM_ZUNT0408, 1);
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(CDeviceComm::GetThread(), next);
}

// Most limits are tried from both sides, with the smallest accepted size and one less: 21 and 20
// rows for kind 1, 34 and 33 for kind 2, 77 and 76 bit rows, 5 and 4 wave definitions.
TEST_F(WorkerControlTest, AStartIsRefusedWhenATableIsTooShortOrTheTerminalPageIsNotTheKinds)
{
    std::vector<strRealTimeRec> rows20 = realTimeRows(20), rows21 = realTimeRows(21), rows33 = realTimeRows(33);
    std::array<std::int32_t, 3> threeCarCalls{};
    std::array<std::int32_t, 7> sevenHallCalls{};
    struct Case {
        const char* name;
        // Kept as a callable so that the start happens inside the loop, after the worker of the
        // case before has been stopped. Otherwise that worker would be the cause of the refusal.
        std::function<CCommThread*()> start;
        bool starts;
    };
    const Case cases[] = {
        {"kind-1 monitor, 21 rows",
         [&] { return comm.StartMonitorThread(nullptr, rows21, carCalls, hallCalls, DM_ZUNT0408, 1); }, true},
        {"kind-1 monitor, 20 rows",
         [&] { return comm.StartMonitorThread(nullptr, rows20, carCalls, hallCalls, DM_ZUNT0408, 1); }, false},
        {"kind-2 monitor, 34 rows",
         [&] { return comm.StartMonitorThread(&extra, realTime, carCalls, hallCalls, DM_ZUNT0612, 1); }, true},
        {"kind-2 monitor, 33 rows",
         [&] { return comm.StartMonitorThread(&extra, rows33, carCalls, hallCalls, DM_ZUNT0612, 1); }, false},
        {"kind-4 monitor, 33 rows",
         [&] { return comm.StartMonitorThread(&extra, rows33, carCalls, hallCalls, DM_ZUNT0612_40FLOOR, 1); }, false},
        {"kind-2 monitor without extra words",
         [&] { return comm.StartMonitorThread(nullptr, realTime, carCalls, hallCalls, DM_ZUNT0612, 1); }, false},
        {"three car-call words",
         [&] { return comm.StartMonitorThread(&extra, realTime, threeCarCalls, hallCalls, DM_ZUNT0612, 1); }, false},
        {"seven hall-call words",
         [&] { return comm.StartMonitorThread(nullptr, rows21, carCalls, sevenHallCalls, DM_ZUNT0408, 1); }, false},
        {"parameter group of all given rows",
         [&] { return comm.StartParamThread(0, params, {}, {}, DM_ZUNT0408, 1, 30); }, true},
        {"parameter group longer than its rows",
         [&] { return comm.StartParamThread(0, params, {}, {}, DM_ZUNT0408, 1, 31); }, false},
        {"empty parameter group", [&] { return comm.StartParamThread(0, params, {}, {}, DM_ZUNT0408, 1, 0); }, false},
        {"kind-1 terminal page, 77 bit rows, 5 real-time rows",
         [&] {
             // 77 of the 80 bit rows and the last 5 of the 34 real-time rows, both exactly enough.
             // The group length of 0 does no harm here, while mode 0 refuses it.
             return comm.StartParamThread(1, {}, std::span(bits).first(77), std::span(realTime).subspan(29),
                                          DM_ZUNT0408, 1, 0);
         },
         true},
        {"kind-1 terminal page, 76 bit rows",
         [&] {
             // subspan(15) leaves 19 real-time rows, far more than 5, so the missing bit row alone
             // decides.
             return comm.StartParamThread(1, {}, std::span(bits).first(76), std::span(realTime).subspan(15),
                                          DM_ZUNT0408, 1, 0);
         },
         false},
        {"kind-1 terminal page, 4 real-time rows",
         [&] { return comm.StartParamThread(1, {}, bits, std::span(realTime).subspan(30), DM_ZUNT0408, 1, 0); }, false},
        {"kind-2 terminal page, 31 bit rows, 8 real-time rows",
         [&] {
             // The kind-2 page has its own limits: 31 bit rows, and 34 - 26 = 8 real-time rows.
             return comm.StartParamThread(3, {}, std::span(bits).first(31), std::span(realTime).subspan(26),
                                          DM_ZUNT0612, 1, 0);
         },
         true},
        {"kind-2 terminal page, 30 bit rows",
         [&] { return comm.StartParamThread(3, {}, std::span(bits).first(30), realTime, DM_ZUNT0612, 1, 0); }, false},
        {"kind-2 terminal page, 7 real-time rows",
         [&] { return comm.StartParamThread(3, {}, bits, std::span(realTime).subspan(27), DM_ZUNT0612, 1, 0); }, false},
        {"kind-1 terminal page asked of a kind-2 device",
         [&] { return comm.StartParamThread(1, {}, bits, realTime, DM_ZUNT0612, 1, 0); }, false},
        {"kind-2 terminal page asked of a kind-1 device",
         [&] { return comm.StartParamThread(3, {}, bits, realTime, DM_ZUNT0408, 1, 0); }, false},
        {"terminal page asked of a kind-3 device",
         [&] { return comm.StartParamThread(3, {}, bits, realTime, DM_ZUNT0920, 1, 0); }, false},
        {"terminal page asked of a kind that names no model",
         [&] { return comm.StartParamThread(1, {}, bits, realTime, DM_NONE, 1, 0); }, false},
        {"a parameter mode that reads nothing",
         [&] { return comm.StartParamThread(2, params, bits, realTime, DM_ZUNT0408, 1, 5); }, false},
        {"five wave definitions", [&] { return comm.StartWaveThread(wave, DM_ZUNT0612, 1); }, true},
        {"four wave definitions", [&] { return comm.StartWaveThread(std::span(wave).first(4), DM_ZUNT0612, 1); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's log runs on through all the cases, so a refused start is measured against
        // the count just before it.
        const std::size_t before = player->requests().size();
        CCommThread* worker = c.start();
        EXPECT_EQ(worker != nullptr, c.starts);
        EXPECT_EQ(CDeviceComm::IsThreadRunning(), c.starts);
        // Needed after an accepted start to free the registration for the next case; after a
        // refused one there is no worker to stop.
        CDeviceComm::StopWorkerAndDropData();
        // How far an accepted worker gets before its stop depends on scheduling, so requests are
        // compared for refused starts alone.
        if (!c.starts) {
            EXPECT_EQ(player->requests().size(), before) << "nothing was read";
        }
    }
    // A refusal is told by the null result only: it shows no box and leaves the port open.
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(comm.IsOpen());
}

// A UI write while the worker polls: the worker is parked between two of its exchanges for the
// whole write, and then goes on with its pass where it stopped, repeating nothing.
TEST_F(WorkerControlTest, AUiWriteRunsWhileTheWorkerIsParkedBetweenExchanges)
{
    // The predicate given to play runs on the thread that waits, so comparing thread ids there
    // tells the UI's waits from the worker's.
    const std::thread::id ui = std::this_thread::get_id();
    // The worker's waits are its 80 ms reads; the UI's are the 40 ms first waits of its writes.
    play([ui](std::size_t, long ms) { return std::this_thread::get_id() == ui ? ms == 40 : ms == 80; });
    // play has been called a second time, so the registers are filled again for this player.
    // 0x1021 is left out on purpose.
    addMonitorRegisters(player->registers);
    player->registers.set(0x1020, 0);
    // The second write goes to a register the device does not have: refused every time.
    const struct {
        std::uint16_t reg;
        // The third write repeats the first one, to show that a refused write does not spoil those
        // after it.
        int result;
    } writes[] = {{0x1020, FR_OK}, {0x1021, FR_DEVICE_ERROR}, {0x1020, FR_OK}};

    ASSERT_NE(startKind1Monitor(), nullptr);
    for (const auto& write : writes) {
        // Let the worker get going between the writes.
        ASSERT_TRUE(waitForRequests(player->requests().size() + 3));

        std::size_t beforeWrite = 0;
        int result = -1;
        {
            // The pause ends with this block. It must not last into the next waitForRequests,
            // since a suspended worker sends none of the requests waited for there.
            WorkerPause pause(CDeviceComm::GetThread());
            // Counted only once the worker is parked. Counted earlier, a last read of the worker
            // could slip in and be taken for part of the write.
            beforeWrite = player->requests().size();
            // The register goes in as two bytes: 0x1021 becomes 0x10 and 0x21, which the box text
            // shows again as 10-21.
            result = comm.WriteRegister(1, 1, write.reg >> 8, write.reg & 0xFF);
            const auto during = player->requests();
            // A refused write may send more than one request, so the test asks for at least one
            // and then checks each.
            ASSERT_GT(during.size(), beforeWrite);
            for (std::size_t i = beforeWrite; i < during.size(); ++i)
                EXPECT_EQ(during[i][1], 0x06) << "no read of the worker while it is suspended";
        }
        EXPECT_EQ(result, write.result);
    }
    // The worker goes on after the refused write as after the others.
    ASSERT_TRUE(waitForRequests(player->requests().size() + 8));
    CDeviceComm::StopWorkerAndDropData();

    // The worker's reads, the writes taken out, are whole passes one after the other.
    const std::vector<std::uint16_t> pass{0x2000, 0x2005, kCallBase, 0xF402};
    std::size_t reads = 0;
    for (const Bytes& request : player->requests()) {
        if (request[1] != 0x03)
            continue;
        // Read 5, for example, must be pass[1], which is 0x2005. One repeated or skipped read
        // would shift all those after it and fail from there on.
        EXPECT_EQ(requestRegister(request), pass[reads % pass.size()]) << "read " << reads;
        ++reads;
    }
    // The waits guarantee 3 * 3 + 8 = 17 reads, and because the stopped worker completes its pass
    // of four, that becomes at least 20.
    EXPECT_GE(reads, 4u * 3 + 8);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"10-21<code4> : <refused>"});
    EXPECT_TRUE(comm.IsOpen());
    EXPECT_EQ(player->registers.get(0x1020), 1);
}

// Without a worker the pause still sleeps 10 ms when it begins and 10 ms when it ends. The exact
// lists also show that setting up the fixture sleeps not at all.
TEST_F(WorkerControlTest, WorkerPauseWithoutAWorkerOnlyWaits)
{
    {
        WorkerPause pause(CDeviceComm::GetThread());
        EXPECT_EQ(clock.sleepsMs(), std::vector<long>{10});
    }
    EXPECT_EQ(clock.sleepsMs(), (std::vector<long>{10, 10}));
    EXPECT_TRUE(player->requests().empty());
}
