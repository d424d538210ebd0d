// What the monitor, parameter and wave workers of the extended protocol read on each pass,
// where the values go and what they post.
#include "ExtLinkFixture.h"

#include "devicelink/WorkerPause.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace testsupport;
using platform::WindowMessage;

namespace {

// Starts one worker at a time against the model device and checks the frames it sent, the tables
// it filled and the messages it posted. Most tests go through runUntilRequest, which holds the
// worker at a chosen request, so that the passes before it are complete and nothing more arrives
// while the results are copied. describeAll turns the recorded frames into short texts, which are
// compared in order with the expected pass. The last test lets the worker run freely instead and
// writes from the test's own thread in between.
std::vector<std::string> describeAll(const std::vector<Bytes>& requests)
{
    std::vector<std::string> described;
    for (const Bytes& request : requests)
        described.push_back(describeRequest(request));
    return described;
}

// Expected requests of two equal passes, which show that the worker starts over in the same order.
// The copy is needed because a vector must not insert a range of its own elements into itself.
std::vector<std::string> twice(std::vector<std::string> pass)
{
    std::vector<std::string> both = pass;
    both.insert(both.end(), pass.begin(), pass.end());
    return both;
}

// Gives each kind of table its own range of ids and the model distinct values, so that a value
// stored in the wrong place shows up.
class ExtWorkersTest : public ExtLinkTest {
protected:
    void SetUp() override
    {
        ExtLinkTest::SetUp();
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].Id = static_cast<std::int32_t>(0x0A01 + i);
        // One index fills both tables, so params and bits must keep the same number of rows.
        for (std::size_t i = 0; i < params.size(); ++i) {
            params[i].Id = static_cast<std::int32_t>(0x0101 + i);
            bits[i].Id = static_cast<std::int32_t>(0x0201 + i);
        }
        device.status = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        device.carCalls = {0x11, 0x12, 0x13, 0x14};
        device.hallCalls = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27};
        // 123456 is sent as the words 1 and 57920. Both are non-zero and differ, so a lost or
        // swapped half changes the result.
        device.value32 = 123456;
    }

    // Runs the worker that `start` starts until it sends request `count`, holds it there,
    // and returns the requests it made; the worker is stopped afterwards.
    std::vector<Bytes> runUntilRequest(std::size_t count, const std::function<CCommThread*()>& start)
    {
        // The player's callback refers to this local, so the worker has to be stopped before the
        // function returns.
        HoldPoint at;
        // Set before the start, so that even the first request cannot slip past. Indexes count
        // from 0: being held at index `count` means that `count` exchanges are already over.
        player->onRequest([&at, count](std::size_t i, const Bytes&) {
            if (i == count)
                at.arriveAndWait();
        });
        if (start() == nullptr) {
            ADD_FAILURE() << "the worker did not start";
            return {};
        }
        EXPECT_TRUE(at.waitArrived());
        std::vector<Bytes> requests = player->requests();
        // Cuts off the request the worker is held at. The min keeps resize from adding empty
        // requests if the worker never got that far.
        requests.resize(std::min(requests.size(), count));
        // Copied while the worker is still held, so the messages belong exactly to the exchanges
        // before the hold.
        posted = queue.posted();
        // The release comes before the stop, because a worker still held here could not come to
        // its end.
        at.release();
        CDeviceComm::StopWorkerAndDropData();
        return requests;
    }

    // Counts in the copy made by runUntilRequest, not in the live queue, and checks on the way
    // that each such message names this comm as its sender.
    std::size_t postedWithId(platform::MessageId id) const
    {
        std::size_t n = 0;
        for (const WindowMessage& m : posted)
            if (m.id == id) {
                EXPECT_EQ(m.lParam, reinterpret_cast<platform::LParam>(&comm));
                ++n;
            }
        return n;
    }

    std::vector<strExtRealTimeRec> items = std::vector<strExtRealTimeRec>(10);
    std::vector<strSysRec> sys = std::vector<strSysRec>(5);
    std::vector<strParamRec> params = std::vector<strParamRec>(12);
    std::vector<strBitParamRec> bits = std::vector<strBitParamRec>(12);
    // The -1 entries show which words a pass wrote. Hall calls have eight words for a reply of
    // seven, so the last one must keep its -1.
    std::array<std::int32_t, 4> carCalls{-1, -1, -1, -1};
    std::array<std::int32_t, 8> hallCalls{-1, -1, -1, -1, -1, -1, -1, -1};
    strExtBitGroup bitGroup;
    std::vector<WindowMessage> posted;
};

} // namespace

// Items go out in groups of up to four, then come the status, both call registers and the 32-bit
// value, and one message ends the pass.
TEST_F(ExtWorkersTest, MonitorReadsAllItemsInFoursOnEveryPass)
{
    const std::vector<std::string> rest{"status", "read 07ca", "read 07c9", "value32 67"};
    const auto passOf = [&](std::vector<std::string> groups) {
        groups.insert(groups.end(), rest.begin(), rest.end());
        return groups;
    };
    struct Case {
        int itemCount;
        std::vector<std::string> pass;
    };
    // Ten items leave a short last group, eight fill two groups exactly and must not add an empty
    // third, and three fit into one.
    const Case cases[] = {
        {10, passOf({"items 4", "items 4", "items 2"})},
        {8, passOf({"items 4", "items 4"})},
        {3, passOf({"items 3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemCount);
        play(ExtDevicePlayer::everySleep());
        // The cases share the table, so values of the case before would hide an item that was not
        // read.
        for (strExtRealTimeRec& item : items)
            item.Value = -1;
        // This index appears in the last request of the pass, expected above as "value32 67".
        comm.m_nPosReadIndex = 67;
        // Two whole passes: ten items give 3 + 4 = 7 requests per pass, so the worker is held at
        // index 14, the first request of the third pass.
        const auto requests = runUntilRequest(2 * c.pass.size(), [&] {
            return comm.StartMonitorThread(sys, items, carCalls, hallCalls, DM_ZUNT0920, 33, c.itemCount, 5);
        });
        EXPECT_EQ(describeAll(requests), twice(c.pass));
        for (const Bytes& request : requests)
            EXPECT_EQ(request[0], 33);
        EXPECT_EQ(postedWithId(platform::WM_MONITOR_DATA_EXT), 2u);

        // The model answers an id with id + 1, so item 0 with id 0x0A01 becomes 0x0A02. Items
        // beyond the count stay at -1.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(items[static_cast<std::size_t>(i)].Value, i < c.itemCount ? 0x0A01 + i + 1 : -1) << i;
        EXPECT_EQ(sys[0].Value, 1);
        EXPECT_EQ(sys[4].Value, 11);
        EXPECT_EQ(carCalls, (std::array<std::int32_t, 4>{0x11, 0x12, 0x13, 0x14}));
        EXPECT_EQ(hallCalls, (std::array<std::int32_t, 8>{0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, -1}));
        EXPECT_EQ(comm.m_nValue32, 123456);
    }
}

// Mode 0 reads parameter rows and the other modes here read bit rows. Each pass goes on with the
// status, and some modes add pages for the bit group.
TEST_F(ExtWorkersTest, ParameterPassesByMode)
{
    // The monitor start names the status items that the parameter worker fills too.
    play(ExtDevicePlayer::everySleep());
    runUntilRequest(1, [&] { return comm.StartMonitorThread(sys, items, carCalls, hallCalls, DM_ZUNT0920, 1, 1, 5); });
    // Only these three registers get a non-zero first word. Others, such as 0x0412, are answered
    // with zeros, which still differ from the -1 of a buffer that was not written.
    device.pages[0x040F] = {31};
    device.pages[0x0410] = {41};
    device.pages[0x040E] = {111};

    struct Case {
        int mode;
        int rows;
        std::vector<std::string> pass;
        std::int32_t firstWord1; // word 0 of each status buffer afterwards (-1: no page wrote it)
        std::int32_t firstWord2;
    };
    // Mode 3 fills both buffers, while modes 5, 9 and 11 write only the second. In mode 9 three
    // pages follow each other, and the 111 of 0x040E is what remains.
    const Case cases[] = {
        {0, 9, {"list 4", "list 4", "list 1", "status"}, -1, -1},
        {0, 3, {"list 3", "status"}, -1, -1},
        {0, 4, {"list 4", "status"}, -1, -1},
        {3, 9, {"list 4", "list 4", "list 1", "status", "read 040f", "read 0410"}, 31, 41},
        {5, 2, {"list 2", "status", "read 0411", "read 0412"}, -1, 0},
        {9, 4, {"list 4", "status", "read 0413", "read 0414", "read 040e"}, -1, 111},
        {11, 5, {"list 4", "list 1", "status", "read 040e"}, -1, 111},
        {4, 3, {"list 3", "status"}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.rows << " rows");
        play(ExtDevicePlayer::everySleep());
        bitGroup = strExtBitGroup{};
        for (strSysRec& item : sys) // in place: the worker holds the table of the monitor start
            item.Value = -1;
        const auto requests = runUntilRequest(2 * c.pass.size(), [&] {
            // The spans start at the third row, so the first id must be 0x0103 or 0x0203. A worker
            // that read from the start of the whole table would ask for 0x0101 or 0x0201.
            return comm.StartParamThread(c.mode, std::span(params).subspan(2), std::span(bits).subspan(2), &bitGroup,
                                         DM_ZUNT0920, 1, c.rows);
        });
        EXPECT_EQ(describeAll(requests), twice(c.pass));
        EXPECT_EQ(postedWithId(platform::WM_PARAM_DATA_EXT), 2u);

        // The rows from the group's first, in order.
        std::vector<std::uint16_t> ids;
        // Only the first pass is looked at. Ids start at byte 2 and the last two bytes are the
        // checksum: a frame with four ids has 12 bytes, and the loop takes offsets 2, 4, 6 and 8.
        for (std::size_t i = 0; i < c.pass.size(); ++i)
            if (requests[i][1] == 0x84)
                for (std::size_t at = 2; at + 2 < requests[i].size(); at += 2)
                    ids.push_back(wordAt(requests[i], at));
        std::vector<std::uint16_t> expectedIds;
        const int firstId = c.mode == 0 ? 0x0103 : 0x0203;
        for (int i = 0; i < c.rows; ++i)
            expectedIds.push_back(static_cast<std::uint16_t>(firstId + i));
        EXPECT_EQ(ids, expectedIds);
        EXPECT_EQ(sys[4].Value, 11) << "the status items of the monitor start";
        EXPECT_EQ(bitGroup.StatusWords1[0], c.firstWord1);
        EXPECT_EQ(bitGroup.StatusWords2[0], c.firstWord2) << "later pages replace the words of earlier ones";
    }
    // The third bit row has id 0x0203, and the model answers with one more.
    EXPECT_EQ(bits[2].CurValue, 0x0204);
}

// Follows a cache run from the start request through waiting and values to its end, then starts a
// second run on the same comm to see that nothing is carried over.
TEST_F(ExtWorkersTest, ACacheRunToItsEndAndTheNextRunStartsClean)
{
    play(ExtDevicePlayer::everySleep());
    // One pair of state and progress per reply: two replies still waiting, two with values, and
    // the end.
    device.cacheStates = {{3, 30}, {3, 10}, {2, 0}, {2, 0}, {4, 0}};
    strExtWaveData page;
    for (int channel = 0; channel < 4; ++channel)
        page.ChannelCode(channel) = 0x0101 + channel;
    page.Remaining() = -1; // the page's own words other than the codes are not taken over
    page.HasValues() = 1;

    const auto requests = runUntilRequest(5, [&] { return comm.StartWaveThread(true, 25, page, 7); });
    EXPECT_EQ(describeAll(requests), (std::vector<std::string>{"wave 3", "wave 2", "wave 2", "wave 2", "wave 2"}));
    EXPECT_EQ(wordAt(requests[0], 4), 25) << "the delay goes with the cache start only";
    // The four channel codes lie in bytes 8 to 15 of each request, so the first and the last word
    // are enough to show where they start and end.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i][0], 7);
        EXPECT_EQ(wordAt(requests[i], 8), 0x0101);
        EXPECT_EQ(wordAt(requests[i], 14), 0x0104);
        if (i > 0) {
            EXPECT_EQ(wordAt(requests[i], 4), 0);
        }
    }
    EXPECT_EQ(comm.m_nWaveMode, CExtComm::kWaveCachePoll);

    // Each message carries its own pass: not ready with progress, values, then the end.
    using Words = std::array<std::int32_t, 10>;
    // Word 0 turns to 1 with the first values, and word 1 holds the progress. The model adds 1000
    // per reply, so the third gives 3000 + code. The fifth, which ends the run, sets word 1 to -1
    // and keeps the values of the fourth instead of taking 5000 + code.
    const Words expected[] = {
        {0, 30, 0x101, 0x102, 0x103, 0x104, 0, 0, 0, 0},
        {0, 10, 0x101, 0x102, 0x103, 0x104, 0, 0, 0, 0},
        {1, 10, 0x101, 0x102, 0x103, 0x104, 3000 + 0x101, 3000 + 0x102, 3000 + 0x103, 3000 + 0x104},
        {1, 10, 0x101, 0x102, 0x103, 0x104, 4000 + 0x101, 4000 + 0x102, 4000 + 0x103, 4000 + 0x104},
        {1, -1, 0x101, 0x102, 0x103, 0x104, 4000 + 0x101, 4000 + 0x102, 4000 + 0x103, 4000 + 0x104},
    };
    std::vector<WindowMessage> data;
    for (const WindowMessage& m : posted)
        if (m.id == platform::WM_WAVE_DATA_EXT)
            data.push_back(m);
    ASSERT_EQ(data.size(), std::size(expected));
    for (std::size_t pass = 0; pass < data.size(); ++pass) {
        SCOPED_TRACE(pass);
        strExtWaveData taken;
        // The samples are taken only now, after the worker has stopped, so each must have been
        // kept on its own under the wParam of its message.
        ASSERT_TRUE(comm.TakeWaveSample(data[pass].wParam, taken));
        EXPECT_EQ(taken.Words, expected[pass]);
    }

    // The next cache run's first reply says nothing new (an unknown state): it must not
    // show the end of the run before.
    play(ExtDevicePlayer::everySleep());
    device.cacheStates = {{5, 0}};
    // play() replaces the player but not the model. With the old count the model would be past its
    // one-entry list and answer with state 4, the end of a run.
    device.cacheReplies = 0;
    runUntilRequest(1, [&] { return comm.StartWaveThread(true, 0, page, 7); });
    std::vector<WindowMessage> next;
    for (const WindowMessage& m : posted)
        if (m.id == platform::WM_WAVE_DATA_EXT)
            next.push_back(m);
    ASSERT_EQ(next.size(), 1u);
    strExtWaveData taken;
    ASSERT_TRUE(comm.TakeWaveSample(next[0].wParam, taken));
    // All zeros but the codes: neither the -1 and the values of the first run nor the words set in
    // the page are visible.
    EXPECT_EQ(taken.Words, (Words{0, 0, 0x101, 0x102, 0x103, 0x104, 0, 0, 0, 0}));
    EXPECT_FALSE(comm.TakeWaveSample(data[0].wParam, taken)) << "nothing of the earlier run is left";
}

// Each exchange is a complete sample with its own message, with no start request and no polling in
// between.
TEST_F(ExtWorkersTest, ARealTimeRunReadsFourValuesOnEveryExchange)
{
    play(ExtDevicePlayer::everySleep());
    strExtWaveData page;
    for (int channel = 0; channel < 4; ++channel)
        page.ChannelCode(channel) = 0x0301 + channel;
    // The highest 16-bit value has to arrive as 65535 and not as -1, although the sample stores
    // signed 32-bit words.
    device.idValues[0x0304] = 0xFFFF;
    // The request looks like the monitor's, so the model cannot tell them apart and must be told
    // to put the values where the wave read expects them.
    device.realTimeWaveRead = true;
    const auto requests = runUntilRequest(2, [&] { return comm.StartWaveThread(false, 30, page, 1); });
    // Sub-code 1, the same request as the monitor's variable read.
    EXPECT_EQ(describeAll(requests), (std::vector<std::string>{"items 4", "items 4"}));
    EXPECT_EQ(wordAt(requests[0], 4), 0) << "no delay outside a cache start";
    EXPECT_EQ(comm.m_nWaveMode, CExtComm::kWaveRealTime);
    std::vector<WindowMessage> data;
    for (const WindowMessage& m : posted)
        if (m.id == platform::WM_WAVE_DATA_EXT)
            data.push_back(m);
    ASSERT_EQ(data.size(), 2u);
    strExtWaveData taken;
    ASSERT_TRUE(comm.TakeWaveSample(data[1].wParam, taken));
    // Words 0 and 1 stay 0 here even though values are present, so word 0 does not announce values
    // in a real-time run.
    EXPECT_EQ(taken.Words,
              (std::array<std::int32_t, 10>{0, 0, 0x301, 0x302, 0x303, 0x304, 0x302, 0x303, 0x304, 0xFFFF}));
}

// Answers nothing at all, so the worker uses up the tries of its first request and ends by itself.
TEST_F(ExtWorkersTest, ACacheStartThatFinallyFailsReportsTheLossAndStaysAtTheStart)
{
    play(ExtDevicePlayer::readWrapperWaits(), [](std::size_t, const Bytes&) { return Bytes{}; });
    strExtWaveData page;
    ASSERT_NE(comm.StartWaveThread(true, 10, page, 1), nullptr);
    ASSERT_TRUE(queue.waitForCount(1, 10000));
    // Waits for the worker's own end before reading the queue, so a message posted after the loss
    // would be seen too.
    CDeviceComm::WaitThreadEnd();
    const auto messages = queue.posted();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, platform::WM_COMM_LOST);
    EXPECT_EQ(player->requests().size(), 6u);
    // The mode moves on to polling only after an answered start, so it still says that the cache
    // has not been started.
    EXPECT_EQ(comm.m_nWaveMode, CExtComm::kWaveCacheStart);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<no reply>"});
    EXPECT_FALSE(comm.IsOpen());
}

// Each case breaks one condition and leaves the other arguments usable. A refused start returns
// null, leaves no worker running and sends nothing.
TEST_F(ExtWorkersTest, AStartIsRefusedWhenItsTablesAreTooShort)
{
    play(ExtDevicePlayer::everySleep());
    // One word fewer than a reply fills: four for car calls, seven for hall calls.
    std::array<std::int32_t, 3> shortCarCalls{};
    std::array<std::int32_t, 6> shortHallCalls{};
    struct Case {
        const char* name;
        std::function<CCommThread*()> start;
    };
    const Case cases[] = {
        {"monitor: fewer items than counted",
         [&] { return comm.StartMonitorThread(sys, items, carCalls, hallCalls, 3, 1, 11, 5); }},
        {"monitor: fewer status items than counted",
         [&] { return comm.StartMonitorThread(sys, items, carCalls, hallCalls, 3, 1, 10, 6); }},
        {"monitor: three car-call words",
         [&] { return comm.StartMonitorThread(sys, items, shortCarCalls, hallCalls, 3, 1, 10, 5); }},
        {"monitor: six hall-call words",
         [&] { return comm.StartMonitorThread(sys, items, carCalls, shortHallCalls, 3, 1, 10, 5); }},
        {"parameters: more rows than given", [&] { return comm.StartParamThread(0, params, {}, nullptr, 3, 1, 13); }},
        {"parameters: no rows", [&] { return comm.StartParamThread(0, params, {}, nullptr, 3, 1, 0); }},
        {"bits: more rows than given", [&] { return comm.StartParamThread(6, {}, bits, &bitGroup, 3, 1, 13); }},
        {"bits: pages without the bit-group block",
         [&] { return comm.StartParamThread(9, {}, bits, nullptr, 3, 1, 4); }},
        {"parameters: an unknown mode", [&] { return comm.StartParamThread(12, params, bits, &bitGroup, 3, 1, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.start(), nullptr);
        EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    }
    EXPECT_TRUE(player->requests().empty());
}

// A UI write while the monitor worker polls: the worker is parked between two of its exchanges
// for the whole write, then goes on with its pass where it stopped.
TEST_F(ExtWorkersTest, AUiWriteRunsWhileTheWorkerIsParkedBetweenExchanges)
{
    const std::thread::id ui = std::this_thread::get_id();
    // The worker's waits are its 40 ms reads; the UI's are the 120 ms waits of its writes
    // (its 10 ms settling sleeps are none).
    play([ui](std::size_t, long ms) { return std::this_thread::get_id() == ui ? ms == 120 : true; },
         [](std::size_t, const Bytes& request) -> std::optional<Bytes> {
             if (request[1] == 0x81)
                 return extErrorReply(request[0], 4); // the fault reset is refused every time
             return std::nullopt;
         });
    // Polls in real time, because the fake clock does not wait for the worker. The deadline turns
    // a stuck worker into a failed test instead of an endless one.
    const auto waitForRequests = [&](std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (player->requests().size() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    };
    // The refused write stands between two good ones, so the last one also shows that the worker
    // went on after a device error.
    const struct {
        int mode;
        int result;
    } writes[] = {{CExtComm::kWriteCarCall, FR_OK},
                  {CExtComm::kWriteFaultReset, FR_DEVICE_ERROR},
                  {CExtComm::kWriteHallUp, FR_OK}};

    ASSERT_NE(comm.StartMonitorThread(sys, items, carCalls, hallCalls, DM_ZUNT0920, 1, 6, 5), nullptr);
    for (const auto& write : writes) {
        // Three new requests prove that the worker is polling again before it is parked for the
        // next write.
        ASSERT_TRUE(waitForRequests(player->requests().size() + 3));
        int result = -1;
        {
            // The block sets how long the worker is parked: it goes on when `pause` is destroyed,
            // after the checks on the recorded requests.
            WorkerPause pause(CDeviceComm::GetThread());
            // Counted only after the worker is parked, otherwise one of its reads could fall
            // between this count and the write.
            const std::size_t before = player->requests().size();
            result = comm.WriteParam(write.mode, 3, 0, 1);
            const auto during = player->requests();
            ASSERT_EQ(during.size(), before + 1) << "one try, and no read of the worker while it is parked";
            EXPECT_NE(during.back()[1], 0x87);
        }
        EXPECT_EQ(result, write.result);
    }
    // Eight more requests are longer than a pass of six, so the worker is seen to finish the
    // interrupted pass and begin another.
    ASSERT_TRUE(waitForRequests(player->requests().size() + 8));
    CDeviceComm::StopWorkerAndDropData();

    // The worker's reads, the writes taken out, are whole passes one after the other.
    const std::vector<std::string> pass{"items 4", "items 2", "status", "read 07ca", "read 07c9", "value32 0"};
    std::size_t reads = 0;
    for (const Bytes& request : player->requests()) {
        // Leaves out the fault reset and the page requests with 0x02 in byte 2, which are the call
        // writes. The worker's own page reads stay in.
        if (request[1] == 0x81 || (request[1] == 0x91 && request[2] == 0x02))
            continue;
        // The position in the pass follows from the running count alone, so one read lost or
        // repeated around a write would shift all later ones.
        EXPECT_EQ(describeRequest(request), pass[reads % pass.size()]) << "read " << reads;
        ++reads;
    }
    // Three waits for three requests and one for eight make at least 17 reads, so the loop above
    // cannot pass on an almost empty record.
    EXPECT_GE(reads, 3u * 3 + 8);
    // Only the fault reset shows boxes, its error and the refusal. The two call writes and the
    // worker show none.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"1290<ext4>", "<refused>"}));
    EXPECT_TRUE(comm.IsOpen());
}
