// What the monitor, parameter and wave workers read on each pass, where the values go and
// what they post.
#include "RegisterLinkFixture.h"
#include "RegisterTables.h"

#include "records/DeviceModels.h"

#include <functional>
#include <iterator>
#include <utility>

using namespace testsupport;
using platform::WindowMessage;

namespace {

using Read = std::pair<std::uint16_t, std::uint16_t>; // first register, N

// Turns recorded requests into register and word-count pairs, stopping after `count` because a
// run's list can also hold requests of the next pass. A run that sent fewer requests gives a
// shorter list, so the comparison fails instead of reading past the end.
std::vector<Read> readsOf(const std::vector<Bytes>& requests, std::size_t count)
{
    std::vector<Read> reads;
    for (std::size_t i = 0; i < count && i < requests.size(); ++i)
        reads.emplace_back(requestRegister(requests[i]), requestWord(requests[i]));
    return reads;
}

std::vector<Read> twice(const std::vector<Read>& pass)
{
    std::vector<Read> reads = pass;
    reads.insert(reads.end(), pass.begin(), pass.end());
    return reads;
}

// The tables begin with -1 in their value fields and the device's registers hold values from 0 up,
// so a -1 left after a pass means that the row was not read.
class RegisterWorkersTest : public RegisterLinkTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the register map filled here belongs to the device
        // that `play` then returns.
        RegisterLinkTest::SetUp();
        RegisterDevicePlayer& device = play(RegisterDevicePlayer::exchangeWaits());
        addWorkerRegisters(device.registers);
    }

    // Holds the worker when it sends request `index`, and waits until it got there.
    void holdAtRequest(std::size_t index)
    {
        player->onRequest([this, index](std::size_t i, const Bytes&) {
            if (i == index)
                hold.arriveAndWait();
        });
    }

    // Copies the matching messages in posting order, so index k of the result belongs to pass k of
    // a worker that posts one message per pass.
    std::vector<WindowMessage> messagesWithId(platform::MessageId id) const
    {
        std::vector<WindowMessage> found;
        for (const WindowMessage& m : queue.posted())
            if (m.id == id)
                found.push_back(m);
        return found;
    }

    // 34 rows reach just far enough for the highest register a monitor pass asks for: row 33 is
    // 0x2000 + 33 = 0x2021.
    std::vector<strRealTimeRec> realTime = realTimeRows(34);
    std::array<std::int32_t, 4> carCalls{-1, -1, -1, -1};
    std::array<std::int32_t, 8> hallCalls{-1, -1, -1, -1, -1, -1, -1, -1};
    strRealTimeExtra extra;
    std::vector<strParamRec> params = paramRows(0xF100, 30);
    // The longest terminal page takes 77 bit rows, so 80 leave spare rows past its end.
    std::vector<strBitParamRec> bits = bitRows(0xF200, 80);
    std::vector<strWaveInfRec> wave = waveRows(0x3100, 5);
};

} // namespace

TEST_F(RegisterWorkersTest, MonitorPassesByKind)
{
    const std::vector<Read> kind1Pass{{0x2000, 5}, {0x2005, 10}, {kCallBase, 5}, {0xF402, 2}};
    // Rows 0 to 4 and 8 to 15 are read as two blocks, leaving out rows 5 to 7. The next set
    // replaces both blocks with single reads of row 28 (0x201C) and row 33 (0x2021), and the three
    // blocks after them stay the same.
    const std::vector<Read> fullSet{{0x2000, 5}, {0x2008, 8}, {kCarCallBase, 4}, {kCallBase, 8}, {0xF402, 2}};
    const std::vector<Read> shortSet{{0x201C, 1}, {0x2021, 1}, {kCarCallBase, 4}, {kCallBase, 8}, {0xF402, 2}};
    // Starting from phase 1, the passes alternate full, short, full. Three passes are the fewest
    // that show the return to the full set.
    std::vector<Read> kind2Passes = fullSet;
    kind2Passes.insert(kind2Passes.end(), shortSet.begin(), shortSet.end());
    kind2Passes.insert(kind2Passes.end(), fullSet.begin(), fullSet.end());

    struct Case {
        int kind;
        std::vector<Read> reads; // three passes
    };
    const Case cases[] = {
        {DM_ZUNT0408,
         [&] {
             auto r = twice(kind1Pass);
             r.insert(r.end(), kind1Pass.begin(), kind1Pass.end());
             return r;
         }()},
        {DM_ZUNT0612, kind2Passes},
        {DM_ZUNT0612_40FLOOR, kind2Passes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new hold point serves each case, because the one before has already been released.
        HoldPoint atThirdPassEnd;
        // The player goes on counting requests from case to case, so a run's own indexes start at
        // `before`.
        const std::size_t before = player->requests().size();
        player->onRequest([&](std::size_t i, const Bytes&) {
            // This is the first request of the fourth pass: 12 after `before` for kind 1 with four
            // reads a pass, 15 for the others with five. By then three passes have posted their
            // data messages, and the held worker cannot post a fourth.
            if (i == before + c.reads.size())
                atThirdPassEnd.arriveAndWait();
        });
        // Three alternating passes from phase 1 end in phase 0, so the phase is set again for each
        // case; otherwise the next run could begin with the short set.
        comm.m_byMonitorPhase = 1;
        ASSERT_NE(comm.StartMonitorThread(&extra, realTime, carCalls, hallCalls, c.kind, 1), nullptr);
        ASSERT_TRUE(atThirdPassEnd.waitArrived());

        const auto requests = player->requests();
        // The slice also contains the request at which the worker is held, which is why the
        // comparison below is cut to the expected number of reads.
        std::vector<Bytes> ofThisRun(requests.begin() + static_cast<long>(before), requests.end());
        EXPECT_EQ(readsOf(ofThisRun, c.reads.size()), c.reads);
        for (const Bytes& request : ofThisRun)
            EXPECT_EQ(request[0], 1) << "the start's station address";
        const auto data = messagesWithId(platform::WM_MONITOR_DATA);
        ASSERT_EQ(data.size(), 3u) << "one data message per pass";
        for (const WindowMessage& m : data) {
            EXPECT_EQ(m.wParam, 0u);
            EXPECT_EQ(m.lParam, reinterpret_cast<platform::LParam>(&comm));
        }

        // The order matters. A worker still blocked in the callback could not come to its end, so
        // it is released before it is stopped. The callback refers to locals of this loop body and
        // is removed before they go out of scope.
        atThirdPassEnd.release();
        CDeviceComm::StopWorkerAndDropData();
        player->onRequest(nullptr);
        // Stopping with the drop also takes the data messages out of the queue, so the next case
        // counts its three from zero.
        EXPECT_EQ(queue.count(), 0u);
    }
}

TEST_F(RegisterWorkersTest, Kind2MonitorFillsRowsAndFaultWordsOnAlternatePasses)
{
    // The starting values -2 and 9 are neither the tables' -1 nor an expected result, so a
    // snapshot that was never taken fails the checks on these fields.
    struct Seen {
        std::int32_t row4 = -2, row15 = -2, row5 = -2, firstWord = -2, faultCode = -2, carPosition = -2;
        std::array<std::int32_t, 4> carCalls{};
        std::array<std::int32_t, 8> hallCalls{};
        std::uint8_t phase = 9;
    };
    Seen afterFirstPass, afterSecondPass;
    // Runs on the worker's thread, inside the request callback, so the worker is not storing
    // values while they are copied. The test thread looks at the copies after the worker has
    // arrived at the hold point.
    const auto look = [&] {
        Seen s;
        s.row4 = realTime[4].Value;
        s.row15 = realTime[15].Value;
        s.row5 = realTime[5].Value;
        s.firstWord = extra.FirstWord;
        s.faultCode = extra.FaultCode;
        s.carPosition = comm.m_nCarPosition;
        s.carCalls = carCalls;
        s.hallCalls = hallCalls;
        s.phase = comm.m_byMonitorPhase;
        return s;
    };
    // Seen by the worker itself as it starts the next pass.
    player->onRequest([&](std::size_t i, const Bytes&) {
        // A pass of this kind makes five reads: requests 0 to 4 are the first pass, 5 to 9 the
        // second, and 10 opens the third.
        if (i == 5)
            afterFirstPass = look();
        if (i == 10) {
            afterSecondPass = look();
            hold.arriveAndWait();
        }
    });
    comm.m_byMonitorPhase = 1;
    ASSERT_NE(comm.StartMonitorThread(&extra, realTime, carCalls, hallCalls, DM_ZUNT0612, 1), nullptr);
    ASSERT_TRUE(hold.waitArrived());

    const std::array<std::int32_t, 4> cars{0x100, 0x101, 0x102, 0x103};
    const std::array<std::int32_t, 8> halls{0x200, 0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x207};
    EXPECT_EQ(afterFirstPass.row4, 1004);
    EXPECT_EQ(afterFirstPass.row15, 1015);
    EXPECT_EQ(afterFirstPass.row5, -1) << "rows 5 to 7 are not read for kinds 2 and 4";
    // The full set asks for neither 0x201C nor 0x2021, so both fields still have the values from
    // before the first short pass.
    EXPECT_EQ(afterFirstPass.firstWord, -1);
    EXPECT_EQ(afterFirstPass.faultCode, 0);
    EXPECT_EQ(afterFirstPass.carCalls, cars);
    EXPECT_EQ(afterFirstPass.hallCalls, halls);
    // The position comes from two registers, high word first: 0x0001 * 65536 + 0x86A0 = 65536 +
    // 34464 = 100000.
    EXPECT_EQ(afterFirstPass.carPosition, 100000);
    // A completed full set turns the phase from 1 to 0, and the short set that follows turns it
    // back to 1.
    EXPECT_EQ(afterFirstPass.phase, 0);

    // The short set delivers these two: 0x201C is row 28 and holds 1028, 0x2021 is row 33 and
    // holds 1033.
    EXPECT_EQ(afterSecondPass.firstWord, 1028);
    EXPECT_EQ(afterSecondPass.faultCode, 1033);
    EXPECT_EQ(afterSecondPass.row5, -1);
    EXPECT_EQ(afterSecondPass.phase, 1);
}

TEST_F(RegisterWorkersTest, MonitorReadThatFinallyFailsEndsTheWorkerWithoutItsDataMessage)
{
    // The first two reads of the pass are answered, then the device goes quiet for good.
    player->script({DeviceAnswer::reply(), DeviceAnswer::reply()}, true);
    // An unrelated message is queued beforehand to show that the failure neither removes it nor
    // overtakes it. It is also why the wait below is for two messages.
    queue.post(platform::WM_CAR_CALL, 3, 0);
    comm.m_byMonitorPhase = 1;
    ASSERT_NE(comm.StartMonitorThread(&extra, realTime, carCalls, hallCalls, DM_ZUNT0612, 1), nullptr);
    ASSERT_TRUE(queue.waitForCount(2, 10000));
    CCommThread* worker = CDeviceComm::GetThread();
    ASSERT_NE(worker, nullptr) << "an ended worker stays registered until it is stopped";
    // The loss message can be seen in the queue while the worker is still finishing, so its thread
    // must have ended before the state it leaves behind is checked.
    worker->WaitUntilEnded();

    EXPECT_EQ(queue.posted(),
              (std::vector<WindowMessage>{{platform::WM_CAR_CALL, 3, 0}, {platform::WM_COMM_LOST, 0, 0}}));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<no reply>"});
    EXPECT_FALSE(comm.IsOpen());
    // Values of the reads before the failure stay; the phase only turns after a whole set.
    EXPECT_EQ(realTime[0].Value, 1000);
    // Row 15 is the last one of the second block (0x2008, 8 words). The third read, the car calls,
    // is the one that fails, so those keep their -1.
    EXPECT_EQ(realTime[15].Value, 1015);
    EXPECT_EQ(carCalls[0], -1);
    EXPECT_EQ(comm.m_byMonitorPhase.load(), 1);
    // Two answered waits, then 11 waits and 10 pauses of the failing read.
    EXPECT_EQ(clock.sleepsMs(), std::vector<long>(2 + 21, 80));

    // Stopping it later finds it ended and runs no further pass.
    clock.clearSleeps();
    CDeviceComm::StopWorkerAndDropData();
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    // With the recorded sleeps cleared first, an empty list shows that stopping caused no new wait
    // for a reply. The loss message survives the drop and is not posted again.
    EXPECT_TRUE(clock.sleepsMs().empty());
    EXPECT_EQ(queue.count(platform::WM_COMM_LOST), 1u);
}

TEST_F(RegisterWorkersTest, ParameterPassesByMode)
{
    // The 77 rows form three runs of 27, 26 and 24, starting at 0xF200, 0xF21B and 0xF235. A block
    // has at most 10 registers and does not cross from one run into the next, hence 10, 10, 7,
    // then 10, 10, 6, then 10, 10, 4.
    const std::vector<Read> bitBlocksKind1{{0xF200, 10}, {0xF20A, 10}, {0xF214, 7},  {0xF21B, 10}, {0xF225, 10},
                                           {0xF22F, 6},  {0xF235, 10}, {0xF23F, 10}, {0xF249, 4}};
    struct Case {
        const char* name;
        int mode;
        int kind;
        int rows;
        std::size_t realTimeFrom;
        std::vector<Read> reads;
    };
    std::vector<Read> terminalKind1 = bitBlocksKind1;
    // The real-time block is addressed from its first row alone. Five words from 0x200F run on to
    // 0x2013, although row 16 of the table has 0x2100 as its own address.
    terminalKind1.insert(terminalKind1.end(), {{0x200F, 5}, {0x1000, 1}});
    // clang-format off
    const Case cases[] = {
        {"10 rows: one block", 0, DM_ZUNT0408, 10, 0, {{0xF100, 10}, {0x1000, 1}}},
        {"25 rows: 10, 10, 5", 0, DM_ZUNT0612_40FLOOR, 25, 0, {{0xF100, 10}, {0xF10A, 10}, {0xF114, 5}, {0x3000, 1}}},
        {"7 rows: one block of 7", 0, DM_ZUNT0612, 7, 0, {{0xF100, 7}, {0x3000, 1}}},
        {"1 row", 0, DM_ZUNT0408, 1, 0, {{0xF100, 1}, {0x1000, 1}}},
        {"kind-1 terminal page: 77 bit rows, 5 real-time rows", 1, DM_ZUNT0408, 0, 15, terminalKind1},
        {"kind-2 terminal page: 31 bit rows, 8 real-time rows", 3, DM_ZUNT0612, 0, 5,
         {{0xF200, 10}, {0xF20A, 10}, {0xF214, 4}, {0xF218, 7}, {0x2005, 8}, {0x3000, 1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are made anew for each case. After the 25-row case, row 7 of a shared table
        // would already be filled, and the check that nothing past a 7-row group is written would
        // fail.
        std::vector<strParamRec> groupRows = paramRows(0xF100, 30);
        std::vector<strBitParamRec> bitTable = bitRows(0xF200, 80);
        std::vector<strRealTimeRec> rows = realTimeRows(34);
        HoldPoint atSecondPass;
        const std::size_t before = player->requests().size();
        player->onRequest([&](std::size_t i, const Bytes&) {
            // Holding at the first request of the second pass leaves one whole pass to look at,
            // with its single data message.
            if (i == before + c.reads.size())
                atSecondPass.arriveAndWait();
        });
        // The real-time span is cut so that its first element is the first row to show:
        // `realTimeFrom` 15 makes row 15 the worker's row 0.
        ASSERT_NE(comm.StartParamThread(c.mode, groupRows, bitTable, std::span(rows).subspan(c.realTimeFrom), c.kind, 2,
                                        c.rows),
                  nullptr);
        ASSERT_TRUE(atSecondPass.waitArrived());

        const auto requests = player->requests();
        const std::vector<Bytes> ofThisRun(requests.begin() + static_cast<long>(before), requests.end());
        EXPECT_EQ(readsOf(ofThisRun, c.reads.size()), c.reads);
        EXPECT_EQ(messagesWithId(platform::WM_PARAM_DATA).size(), 1u);
        if (c.mode == 0) {
            // With 25 rows, row 24 has 100 + 24 = 124 and row 25 is still -1, so the last short
            // block stops exactly at the group's end.
            EXPECT_EQ(groupRows[static_cast<std::size_t>(c.rows) - 1].CurValue, 100 + c.rows - 1);
            EXPECT_EQ(groupRows[static_cast<std::size_t>(c.rows)].CurValue, -1) << "no row past the group";
        } else {
            const int bitCount = c.mode == 1 ? 77 : 31;
            // For 77 rows the last value is 500 + 76 = 576 in row 76, and row 77 must be
            // untouched.
            EXPECT_EQ(bitTable[static_cast<std::size_t>(bitCount) - 1].CurValue, 500 + bitCount - 1);
            EXPECT_EQ(bitTable[static_cast<std::size_t>(bitCount)].CurValue, -1);
            EXPECT_EQ(rows[c.realTimeFrom].Value, 1000 + static_cast<int>(c.realTimeFrom));
        }

        atSecondPass.release();
        CDeviceComm::StopWorkerAndDropData();
        player->onRequest(nullptr);
    }
}

// The terminal page of every register model reads the bit rows and terminal words that the
// model table gives it, and says so in its data message.
TEST_F(RegisterWorkersTest, TheTerminalPageReadsTheModelTablesRowsAndWords)
{
    struct Case {
        int kind;
        int mode;
        std::size_t realTimeFrom;
        int bitRows;
        int words;
    };
    const Case cases[] = {{DM_ZUNT0408, CRegisterComm::kReadBitsKind1, 15, 77, 5},
                          {DM_ZUNT0612, CRegisterComm::kReadBits, 5, 31, 8},
                          {DM_ZUNT0612_40FLOOR, CRegisterComm::kReadBits, 5, 31, 8}};
    // The cases are counted against the model table, so a register model added there fails this
    // test until it gets a case here.
    std::size_t registerModels = 0;
    for (const models::ModelRow& row : models::kModels)
        registerModels += row.protocol == models::Protocol::Register ? 1 : 0;
    ASSERT_EQ(std::size(cases), registerModels) << "a case for every register model";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(models::TerminalBitRows(c.kind), c.bitRows);
        EXPECT_EQ(models::TerminalWords(c.kind), c.words);
        const std::size_t before = player->requests().size();
        HoldPoint atSecondPass;
        // The length of a pass is found while it runs, not written down: the first running-status
        // read after the opening request ends it. The next request then belongs to the second
        // pass, and the worker is held there.
        std::size_t passRequests = 0;
        player->onRequest([&](std::size_t i, const Bytes& request) {
            // The pass ends with its running-status read.
            const std::uint16_t reg = requestRegister(request);
            if (passRequests == 0 && i > before
                && (reg == CRegisterComm::kRunningRegisterKind1 || reg == CRegisterComm::kRunningRegister))
                passRequests = i + 1 - before;
            if (passRequests != 0 && i == before + passRequests)
                atSecondPass.arriveAndWait();
        });
        // The last argument, 7, is the page's first row number. The worker hands it back in its
        // data message, where `First` is expected to be 7.
        ASSERT_NE(comm.StartParamThread(c.mode, {}, std::span(bits).first(static_cast<std::size_t>(c.bitRows)),
                                        std::span(realTime).subspan(c.realTimeFrom), c.kind, 2, 0, 7),
                  nullptr);
        ASSERT_TRUE(atSecondPass.waitArrived());

        const auto requests = player->requests();
        int bitRowsRead = 0;
        std::vector<int> wordReads;
        for (std::size_t i = before; i < before + passRequests; ++i) {
            const std::uint16_t reg = requestRegister(requests[i]);
            // Block sizes are added up, so this checks how many bit rows are read and leaves their
            // division into blocks to the test above. The terminal words must come as one read
            // that starts at the first terminal row.
            if (reg >= 0xF200 && reg < 0xF200 + bits.size())
                bitRowsRead += requestWord(requests[i]);
            else if (reg == realTimeRegister(static_cast<int>(c.realTimeFrom)))
                wordReads.push_back(requestWord(requests[i]));
        }
        EXPECT_EQ(bitRowsRead, c.bitRows);
        EXPECT_EQ(wordReads, std::vector<int>{c.words});
        const std::vector<WindowMessage> data = messagesWithId(platform::WM_PARAM_DATA);
        ASSERT_EQ(data.size(), 1u);
        EXPECT_EQ(RowsChanged::Unpack(data[0].wParam).First, 7);
        EXPECT_EQ(RowsChanged::Unpack(data[0].wParam).Count, c.bitRows);

        atSecondPass.release();
        CDeviceComm::StopWorkerAndDropData();
        player->onRequest(nullptr);
    }
}

TEST_F(RegisterWorkersTest, RunningFlagFollowsTheStatusRegisterOfAKind4Device)
{
    // Pass k reads its row and then 0x3000; the status is changed before each pass.
    const std::uint16_t statusOfPass[] = {3, 0, 3, 5};
    std::vector<std::uint8_t> flagAfterPass;
    player->onRequest([&](std::size_t i, const Bytes&) {
        // Even requests open a pass, so request i belongs to pass i / 2. At that moment the flag
        // still shows the result of the pass before, and the new status can be set before this
        // pass reads it.
        if (i % 2 != 0)
            return;
        const std::size_t pass = i / 2;
        if (pass > 0)
            flagAfterPass.push_back(comm.m_byRunning);
        if (pass < std::size(statusOfPass))
            player->registers.set(0x3000, statusOfPass[pass]);
        else
            hold.arriveAndWait();
    });
    ASSERT_NE(comm.StartParamThread(0, params, {}, {}, DM_ZUNT0612_40FLOOR, 1, 1), nullptr);
    ASSERT_TRUE(hold.waitArrived());
    // Status 3 clears the flag, while 0 and 5 both set it: the statuses 3, 0, 3, 5 give 0, 1, 0,
    // 1.
    EXPECT_EQ(flagAfterPass, (std::vector<std::uint8_t>{0, 1, 0, 1}));
}

// The waveform page places the samples of kinds 1, 2 and 4 100 ms apart, so the wave worker
// reads once every 100 ms, although one read takes only its 80-ms wait.
TEST_F(RegisterWorkersTest, WaveReadsComeOneEvery100Ms)
{
    std::vector<long> requestMs;
    const auto origin = clock.now();
    player->onRequest([&](std::size_t i, const Bytes&) {
        requestMs.push_back(
            static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - origin).count()));
        if (i == 5)
            hold.arriveAndWait();
    });
    ASSERT_NE(comm.StartWaveThread(wave, DM_ZUNT0612, 1), nullptr);
    ASSERT_TRUE(hold.waitArrived());

    // Each request is taken off the line during the wait for its reply, 80 ms after it was sent.
    EXPECT_EQ(requestMs, (std::vector<long>{80, 180, 280, 380, 480, 580}));
    EXPECT_EQ(messagesWithId(platform::WM_WAVE_DATA).size(), 5u);
}

TEST_F(RegisterWorkersTest, EachWaveMessageCarriesItsOwnPassValues)
{
    // Every pass finds new values: pass k reads 10k + channel.
    player->onRequest([&](std::size_t i, const Bytes&) {
        // A wave pass is one request, so the request index is also the pass number. The registers
        // change before the reply is made: pass 2 reads 20 to 24.
        for (int channel = 0; channel < 5; ++channel)
            player->registers.set(static_cast<std::uint16_t>(0x3100 + channel),
                                  static_cast<std::uint16_t>(10 * i + static_cast<std::size_t>(channel)));
    });
    ASSERT_NE(comm.StartWaveThread(wave, DM_ZUNT0612, 1), nullptr);
    // A slow page: it looks at nothing until the worker has gone on for several passes.
    ASSERT_TRUE(queue.waitForCount(6, 10000));
    // The three steps are taken singly because the messages and samples are still needed.
    // `StopWorkerAndDropData` would take the data messages away.
    CDeviceComm::StopThread();
    CDeviceComm::WaitThreadEnd();
    CDeviceComm::EndThread();

    const auto data = messagesWithId(platform::WM_WAVE_DATA);
    ASSERT_GE(data.size(), 6u);
    for (std::size_t pass = 0; pass < data.size(); ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(data[pass].lParam, reinterpret_cast<platform::LParam>(&comm));
        WaveSampleQueue::Values values{};
        // `wParam` is the number of the sample that belongs to this message. A late reader thus
        // gets the values of that pass, not what the shared table holds by now.
        ASSERT_TRUE(comm.TakeWaveSample(data[pass].wParam, values));
        const auto first = static_cast<std::int32_t>(10 * pass);
        EXPECT_EQ(values, (WaveSampleQueue::Values{first, first + 1, first + 2, first + 3, first + 4}));
        EXPECT_FALSE(comm.TakeWaveSample(data[pass].wParam, values)) << "a sample is taken once";
    }
    EXPECT_EQ(wave[0].Value, static_cast<std::int32_t>(10 * (data.size() - 1))) << "the table holds the last pass";

    // A message of that run can take nothing from the next one.
    const platform::WParam oldNumber = data.front().wParam;
    CDeviceComm::StopWorkerAndDropData();
    ASSERT_NE(comm.StartWaveThread(wave, DM_ZUNT0612, 1), nullptr);
    ASSERT_TRUE(queue.waitForCount(1, 10000));
    CDeviceComm::StopWorkerAndDropData();
    WaveSampleQueue::Values values{};
    EXPECT_FALSE(comm.TakeWaveSample(oldNumber, values));
}
