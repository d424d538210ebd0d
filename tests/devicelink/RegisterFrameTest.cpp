// What each register-protocol frame asks for and where the words of its reply go.
#include "RegisterLinkFixture.h"
#include "RegisterTables.h"

#include <functional>

using namespace testsupport;

namespace {

// Holds the tables that replies are decoded into. Cells start at -1 where a check must recognise
// an untouched one: a register word is 0 to 65535, so -1 cannot have come from a single word.
class RegisterFrameTest : public RegisterLinkTest {
protected:
    void SetUp() override
    {
        RegisterLinkTest::SetUp();
        // One player serves the whole test, so its request list and its registers carry over from
        // case to case.
        play(RegisterDevicePlayer::exchangeWaits());
        // The object decodes call words and extra words into memory it does not own; these lines
        // point it at the fixture's members, which the checks then read.
        comm.m_CarCallWords = carCalls;
        comm.m_HallCallWords = hallCalls;
        comm.m_pRealTimeExtra = &extra;
        comm.m_nStationAddr = 3; // monitor reads go to the object's station address
    }

    // Rows describe consecutive registers, so row k of params stands for 0xF100 + k, and a subspan
    // that skips rows also moves the first register asked for.
    std::vector<strParamRec> params = paramRows(0xF100, 12);
    std::vector<strBitParamRec> bits = bitRows(0xF200, 12);
    std::vector<strRealTimeRec> realTime = realTimeRows(34);
    std::vector<strWaveInfRec> wave = waveRows(0x3100, 5);
    std::vector<strFloorRec> floors = std::vector<strFloorRec>(56);
    std::array<std::int32_t, 4> carCalls{-1, -1, -1, -1};
    std::array<std::int32_t, 8> hallCalls{-1, -1, -1, -1, -1, -1, -1, -1};
    strRealTimeExtra extra;
    int bottom = -1, top = -1, base = 0;
};

} // namespace

TEST_F(RegisterFrameTest, RequestsAndDecoding)
{
    // One exchange: registers fills the device, frame runs the call, and the request must carry
    // station, firstRegister and count before check looks at the decoded values. The cases share
    // the fixture's tables and run in the listed order, so a check for -1 depends on no earlier
    // case having written that cell.
    struct Case {
        const char* name;
        std::function<void(zuntsim::RegisterMap&)> registers;
        std::function<eFrameResult()> frame;
        std::uint8_t station;
        std::uint16_t firstRegister;
        std::uint16_t count;
        std::function<void()> check;
    };
    // clang-format off
    const Case cases[] = {
        {"parameters: N words into N current values",
         [](auto& r) { addRegisters(r, 0xF101, 3, 0xFFFD); },
         [&] { return comm.ReadFrame(CRegisterComm::kReadParams, std::span(params).subspan(1), {}, {}, 2, 3); }, 2,
         0xF101, 3,
         [&] {
             // The span starts at row 1 and three words come back, so rows 1 to 3 change and the
             // neighbours on both sides keep -1. The last word, 0xFFFF, must arrive as 65535 and
             // not as -1.
             EXPECT_EQ(params[0].CurValue, -1);
             EXPECT_EQ(params[1].CurValue, 0xFFFD) << "a register is a 16-bit word as the device sends it";
             EXPECT_EQ(params[3].CurValue, 0xFFFF);
             EXPECT_EQ(params[4].CurValue, -1);
         }},
        {"bit rows", [](auto& r) { addRegisters(r, 0xF200, 10, 50); },
         [&] { return comm.ReadFrame(CRegisterComm::kReadBits, {}, bits, {}, 1, 10); }, 1, 0xF200, 10,
         [&] {
             EXPECT_EQ(bits[0].CurValue, 50);
             EXPECT_EQ(bits[9].CurValue, 59);
             EXPECT_EQ(bits[10].CurValue, -1);
         }},
        {"real-time rows", [](auto& r) { addRegisters(r, 0x2005, 5, 7); },
         [&] { return comm.ReadFrame(CRegisterComm::kReadRealTimeKind1, {}, {}, std::span(realTime).subspan(5), 1, 5); },
         1, 0x2005, 5, [&] { EXPECT_EQ(realTime[9].Value, 11); }},
        {"kind-1 running status: running when not 0", [](auto& r) { r.set(0x1000, 7); },
         [&] { return comm.ReadFrame(CRegisterComm::kReadRunningKind1, {}, {}, {}, 1, 1); }, 1, 0x1000, 1,
         [&] { EXPECT_EQ(comm.m_byRunning, 1); }},
        {"kind-1 running status: stopped at 0", [](auto& r) { r.set(0x1000, 0); },
         [&] { return comm.ReadFrame(CRegisterComm::kReadRunningKind1, {}, {}, {}, 1, 1); }, 1, 0x1000, 1,
         [&] { EXPECT_EQ(comm.m_byRunning, 0); }},
        {"kind-2 running status: running when not 3", [](auto& r) { r.set(0x3000, 0); },
         [&] { return comm.ReadFrame(CRegisterComm::kReadRunning, {}, {}, {}, 1, 1); }, 1, 0x3000, 1,
         [&] { EXPECT_EQ(comm.m_byRunning, 1); }},
        {"kind-2 running status: stopped at 3", [](auto& r) { r.set(0x3000, 3); },
         [&] { return comm.ReadFrame(CRegisterComm::kReadRunning, {}, {}, {}, 1, 1); }, 1, 0x3000, 1,
         [&] { EXPECT_EQ(comm.m_byRunning, 0); }},
        {"monitor rows: N is the register count, the station the object's",
         [](auto& r) { addRegisters(r, 0x2008, 8, 40); },
         [&] {
             // This mode takes N from the member, as MonitorFrame has no count argument. The value
             // stays at 8 for the cases below, yet they also expect 5, 4, 1 and 2 words, so those
             // modes bring their own counts.
             comm.m_nRegCount = 8;
             return comm.MonitorFrame(CRegisterComm::kMonitorRows, std::span(realTime).subspan(8));
         },
         3, 0x2008, 8,
         [&] {
             EXPECT_EQ(realTime[8].Value, 40);
             EXPECT_EQ(realTime[15].Value, 47);
             EXPECT_EQ(realTime[16].Value, -1);
         }},
        {"kind-1 call words: two car-call and three hall-call words",
         [](auto& r) { addRegisters(r, kCallBase, 5, 0x201); },
         [&] { return comm.MonitorFrame(CRegisterComm::kMonitorCallsKind1, std::span(realTime).subspan(20)); }, 3,
         kCallBase, 5,
         [&] {
             // Five words are split in order: 0x201 and 0x202 go to the car calls, 0x203 to 0x205
             // to the hall calls. The -1 entries hold only while this case runs before the two
             // that fill the arrays completely.
             EXPECT_EQ(carCalls, (std::array<std::int32_t, 4>{0x201, 0x202, -1, -1}));
             EXPECT_EQ(hallCalls, (std::array<std::int32_t, 8>{0x203, 0x204, 0x205, -1, -1, -1, -1, -1}));
         }},
        {"car-call words", [](auto& r) { addRegisters(r, kCarCallBase, 4, 0x101); },
         [&] { return comm.MonitorFrame(CRegisterComm::kMonitorCarCalls, std::span(realTime).subspan(16)); }, 3,
         kCarCallBase, 4, [&] { EXPECT_EQ(carCalls, (std::array<std::int32_t, 4>{0x101, 0x102, 0x103, 0x104})); }},
        {"hall-call words", [](auto& r) { addRegisters(r, kCallBase, 8, 0x201); },
         [&] { return comm.MonitorFrame(CRegisterComm::kMonitorHallCalls, std::span(realTime).subspan(20)); }, 3,
         kCallBase, 8,
         [&] {
             EXPECT_EQ(hallCalls,
                       (std::array<std::int32_t, 8>{0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x207, 0x208}));
         }},
        {"first extra monitor word", [](auto& r) { r.set(0x201C, 77); },
         [&] { return comm.MonitorFrame(CRegisterComm::kMonitorFirstWord, std::span(realTime).subspan(28)); }, 3,
         0x201C, 1, [&] { EXPECT_EQ(extra.FirstWord, 77); }},
        {"current fault code", [](auto& r) { r.set(0x2021, 35); },
         [&] { return comm.MonitorFrame(CRegisterComm::kMonitorFaultCode, std::span(realTime).subspan(33)); }, 3,
         0x2021, 1,
         [&] {
             EXPECT_EQ(extra.FaultCode, 35);
             EXPECT_EQ(realTime[33].Value, -1) << "the fault code goes to the extra words only";
         }},
        {"car position: two words, high word first",
         [](auto& r) {
             // 0x0001 * 65536 + 0x86A0 is 65536 + 34464 = 100000.
             r.set(0xF402, 0x0001);
             r.set(0xF403, 0x86A0);
         },
         [&] { return comm.MonitorFrame(CRegisterComm::kMonitorCarPosition, {}); }, 3, 0xF402, 2,
         [&] { EXPECT_EQ(comm.m_nCarPosition, 100000); }},
        {"floor range: top floor, then bottom floor",
         [](auto& r) {
             r.set(0xF600, 20);
             r.set(0xF601, 2);
         },
         [&] { return comm.BlockFrame(CRegisterComm::kBlockFloorRange, bottom, top, base, {}, {}, 1, 2); }, 1, 0xF600,
         2,
         [&] {
             EXPECT_EQ(top, 20);
             EXPECT_EQ(bottom, 2);
         }},
        {"display codes: word / 100 and word % 100",
         [](auto& r) {
             r.set(0xF100, 1203);
             r.set(0xF101, 99);
         },
         [&] { return comm.BlockFrame(CRegisterComm::kBlockDisplayCodes, bottom, top, base, floors, params, 1, 2); },
         1, 0xF100, 2,
         [&] {
             // 1203 / 100 is 12 and 1203 % 100 is 3. A word below 100, such as 99, gives a left
             // code of 0.
             EXPECT_EQ(floors[0].LeftCode, 12);
             EXPECT_EQ(floors[0].RightCode, 3);
             EXPECT_EQ(floors[1].LeftCode, 0);
             EXPECT_EQ(floors[1].RightCode, 99);
         }},
        {"base value", [](auto& r) { r.set(0xF100, 10); },
         [&] { return comm.BlockFrame(CRegisterComm::kBlockBaseValue, bottom, top, base, {}, params, 1, 1); }, 1,
         0xF100, 1, [&] { EXPECT_EQ(base, 10); }},
        {"floor positions: 32-bit values plus the base value",
         [](auto& r) {
             // Two registers make one floor, high word first, so four registers fill two floors:
             // 100000 + 10 = 100010 and 5 + 10 = 15. The third floor must stay untouched.
             r.set(0xF100, 0x0001);
             r.set(0xF101, 0x86A0);
             r.set(0xF102, 0x0000);
             r.set(0xF103, 0x0005);
         },
         [&] {
             // base is an output of the base-value mode but an input here. Setting it again keeps
             // this case independent of the one before.
             base = 10;
             return comm.BlockFrame(CRegisterComm::kBlockFloorPositions, bottom, top, base, floors, params, 1, 4);
         },
         1, 0xF100, 4,
         [&] {
             EXPECT_EQ(floors[0].FloorPos, 100010);
             EXPECT_EQ(floors[1].FloorPos, 15);
             EXPECT_EQ(floors[2].FloorPos, -1);
         }},
        {"wave values: five consecutive registers", [](auto& r) { addRegisters(r, 0x3100, 5, 300); },
         [&] { return comm.WaveFrame(4, wave); }, 4, 0x3100, 5,
         [&] {
             EXPECT_EQ(wave[0].Value, 300);
             EXPECT_EQ(wave[4].Value, 304);
         }},
    };
    // clang-format on

    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.registers(player->registers);
        ASSERT_EQ(c.frame(), FR_OK);
        const auto requests = player->requests();
        // The list grows by one per case; a frame that sent its request twice would fail here.
        ASSERT_EQ(requests.size(), seen + 1);
        const Bytes& request = requests.back();
        ++seen;
        EXPECT_EQ(request[0], c.station);
        EXPECT_EQ(request[1], 0x03);
        EXPECT_EQ(requestRegister(request), c.firstRegister);
        // The count is a 16-bit field, high byte first; the cases ask for at most 10 words, so
        // byte 4 is 0 and byte 5 holds it all.
        EXPECT_EQ(request[4], 0x00);
        EXPECT_EQ(request[5], c.count);
        c.check();
    }
    EXPECT_TRUE(boxes.texts().empty());
}

// The stale bytes sit in front of a valid reply. A read that leaves them there takes 0xAA as the
// start of its reply and fails, while one that clears the queue before it asks sees the real
// reply.
TEST_F(RegisterFrameTest, OnlyTheBlockReadsLeaveEarlierBytesInTheQueue)
{
    player->registers.set(0xF600, 20);
    player->registers.set(0xF601, 1);
    struct Case {
        const char* name;
        std::function<eFrameResult()> frame;
        eFrameResult result;
    };
    const Case cases[] = {
        {"a block read takes the stale bytes for part of its reply",
         [&] { return comm.BlockFrame(CRegisterComm::kBlockFloorRange, bottom, top, base, {}, {}, 1, 2); },
         FR_BAD_REPLY},
        {"a monitor read clears them first", [&] { return comm.MonitorFrame(CRegisterComm::kMonitorCarPosition, {}); },
         FR_OK},
    };
    player->registers.set(0xF402, 0);
    player->registers.set(0xF403, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pty.send({0xAA, 0xBB}));
        // Without this wait the frame could start before both bytes reach the port, and the
        // outcome would depend on timing.
        ASSERT_TRUE(PtyPair::waitQueued(g_hComPort.load(), 2, 2000));
        EXPECT_EQ(c.frame(), c.result);
        // Drops what the failed block read left behind, so the next case meets just its own two
        // stale bytes.
        comm.ClearBuffer();
    }
}
