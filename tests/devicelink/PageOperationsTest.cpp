// The operations the pages run on whichever protocol object the connection chose, called
// through CDeviceComm: the frames each protocol sends for them, what sends nothing, and what
// the parameter workers' data messages say about the rows their pass read.
#include "ExtLinkFixture.h"
#include "RegisterLinkFixture.h"
#include "RegisterTables.h"

#include <vector>

using namespace testsupport;
using platform::WindowMessage;

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands outside the unnamed
// namespace below. A failed comparison of row ranges then reads as {12, 7}.
void PrintTo(const RowsChanged& rows, std::ostream* out) { *out << "{" << rows.First << ", " << rows.Count << "}"; }

namespace {

// Keeps one entry per matching message, in posting order and with repeats. Comparing the result
// with an expected list therefore checks how many messages were posted as well as what they name.
std::vector<RowsChanged> rowsOfMessages(const std::vector<WindowMessage>& posted, platform::MessageId id)
{
    std::vector<RowsChanged> rows;
    for (const WindowMessage& m : posted)
        if (m.id == id)
            rows.push_back(RowsChanged::Unpack(m.wParam));
    return rows;
}

// The rows that the data messages of a parameter worker's first two passes name; the worker,
// started on `request`, sends `requestsPerPass` requests a pass and is stopped afterwards.
template <class Player>
std::vector<RowsChanged> rowsOfTwoPasses(Player& player, const platform::QueuedMessageTarget& queue, CDeviceComm& link,
                                         const ParamWorkerRequest& request, std::size_t requestsPerPass,
                                         platform::MessageId id)
{
    // The request hook captures this object by reference, so the hook has to be removed before the
    // function returns.
    HoldPoint atThirdPass;
    // The hook's index runs over all requests the player has seen, including those of earlier
    // cases or of a monitor start. Counting from here keeps the stop at the right request whatever
    // ran before.
    const std::size_t before = player.requests().size();
    player.onRequest([&](std::size_t i, const Bytes&) {
        // Indexes count from 0. With nothing sent before and 2 requests a pass, indexes 0 to 3 are
        // the first two passes and index 4 opens the third. Holding the worker there means both
        // passes have finished and the third cannot add a message while the queue is read.
        if (i == before + 2 * requestsPerPass)
            atThirdPass.arriveAndWait();
    });
    std::vector<RowsChanged> rows;
    // ASSERT macros return void and cannot be used in a function with a result, hence ADD_FAILURE.
    // A worker that does not start, or does not reach the third pass in time, leaves the rows
    // empty, and the caller's comparison fails too.
    if (link.StartParamWorker(request) == nullptr)
        ADD_FAILURE() << "the worker did not start";
    else if (atThirdPass.waitArrived())
        rows = rowsOfMessages(queue.posted(), id);
    // Runs on every path and comes before the stop, because a worker still parked in the hook
    // could not end. The release is remembered, so a worker that arrives late passes straight
    // through.
    atThirdPass.release();
    // The rows have been copied out by now, so dropping the queued data messages loses nothing
    // here and keeps them out of the next case's result.
    CDeviceComm::StopWorkerAndDropData();
    // Done after the worker is stopped: the hook refers to locals of this function.
    player.onRequest(nullptr);
    return rows;
}

class RegisterPageOperationsTest : public RegisterLinkTest {
protected:
    void SetUp() override
    {
        RegisterLinkTest::SetUp();
        addWorkerRegisters(play(RegisterDevicePlayer::exchangeWaits()).registers);
    }
    // Hands out the protocol object as its base class, so the tests reach the operations the way
    // the pages do.
    CDeviceComm& link() { return comm; }

    std::vector<strParamRec> params = paramRows(0xF100, 30);
    std::vector<strBitParamRec> bits = bitRows(0xF200, 80);
    std::vector<strRealTimeRec> realTime = realTimeRows(34);
};

class ExtPageOperationsTest : public ExtLinkTest {
protected:
    void SetUp() override
    {
        ExtLinkTest::SetUp();
        play(ExtDevicePlayer::everySleep());
        // Row i gets identifier 0x0101 + i, so row 4 has 0x0105. Identifiers differ from row
        // positions, which lets a frame show which of the two it carries.
        for (std::size_t i = 0; i < params.size(); ++i)
            params[i].Id = static_cast<std::int32_t>(0x0101 + i);
    }
    CDeviceComm& link() { return comm; }

    std::vector<strParamRec> params = std::vector<strParamRec>(30);
    std::vector<strBitParamRec> bits = std::vector<strBitParamRec>(12);
};

} // namespace

TEST_F(RegisterPageOperationsTest, ReadsAndWritesGoOutAsRegisterFrames)
{
    ASSERT_EQ(link().ReadParamRows(params, 12, 7, 1), 1);
    ASSERT_EQ(player->requests().size(), 1u);
    const Bytes read = player->requests()[0];
    EXPECT_EQ(read[1], 0x03);
    EXPECT_EQ(requestRegister(read), 0xF10C) << "the register of row 12";
    EXPECT_EQ(requestWord(read), 7);
    // Seven rows from row 12 end at row 18. Row 19 keeps its starting -1, so the pair of checks
    // pins the end of the range.
    EXPECT_EQ(params[18].CurValue, 118);
    EXPECT_EQ(params[19].CurValue, -1) << "no row past the seven asked for";

    // The identifier is the other protocol's address and goes nowhere.
    EXPECT_EQ(link().WriteParamValue(42, 0x0777, 0xF1, 0x05, 1), FR_OK);
    const Bytes write = player->requests().back();
    EXPECT_EQ(write[1], 0x06);
    EXPECT_EQ(requestRegister(write), 0xF105);
    EXPECT_EQ(requestWord(write), 42);

    DeviceCommand reset;
    reset.Via = DeviceCommand::Channel::Register;
    reset.AddrHi = 0x60;
    reset.AddrLo = 0x00;
    reset.Value = 1;
    player->registers.set(0x6000, 0);
    EXPECT_EQ(link().WriteCommand(reset, 1), FR_OK);
    EXPECT_EQ(requestRegister(player->requests().back()), 0x6000);
    EXPECT_EQ(requestWord(player->requests().back()), 1);
}

TEST_F(RegisterPageOperationsTest, WhatTheRegisterProtocolDoesNotDoSendsNothing)
{
    DeviceCommand extended;
    extended.Via = DeviceCommand::Channel::Extended;
    extended.Mode = 4;
    extended.Count = 1;
    struct Case {
        const char* name;
        // Each call is wrapped so that it runs inside the loop, under the trace that names its
        // case.
        std::function<int()> call;
        int result;
    };
    // The results differ by operation: refused commands give FR_NO_REPLY, refused row reads give
    // 0, and the password reports FR_OK although nothing is sent. The table has 30 rows, so a
    // start at 31 is past its end, and 6 rows from 25 would need 31.
    const Case cases[] = {
        {"a command of the extended channel", [&] { return link().WriteCommand(extended, 1); }, FR_NO_REPLY},
        {"a command of no channel", [&] { return link().WriteCommand(DeviceCommand{}, 1); }, FR_NO_REPLY},
        {"the page's password: taken at connect only", [&] { return link().WritePagePassword(1234, 1); }, FR_OK},
        {"rows from past the table's end", [&] { return link().ReadParamRows(params, 31, 1, 1); }, 0},
        {"a negative first row", [&] { return link().ReadParamRows(params, -1, 1, 1); }, 0},
        {"more rows than the table has", [&] { return link().ReadParamRows(params, 25, 6, 1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
    }
    // Checked once after the loop: a single request from any of the cases would fail it.
    EXPECT_TRUE(player->requests().empty());
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(RegisterPageOperationsTest, ParameterMessagesNameTheRowsOfThePageTableTheirPassRead)
{
    struct Case {
        const char* name;
        ParamWorkerRequest request;
        std::size_t requestsPerPass;
        RowsChanged rows;
    };
    ParamWorkerRequest group;
    // The worker gets a view of just the seven rows, whose own indexes start at 0. FirstRow
    // carries their place in the page's table, so the message can name row 12.
    group.Params = std::span(params).subspan(12, 7);
    group.FirstRow = 12;
    group.RowCount = 7;
    group.Kind = DM_ZUNT0612;
    group.StationAddr = 1;
    ParamWorkerRequest terminalKind1;
    terminalKind1.Mode = CRegisterComm::kReadBitsKind1;
    terminalKind1.Bits = bits;
    terminalKind1.RealTime = std::span(realTime).subspan(15);
    terminalKind1.Kind = DM_ZUNT0408;
    terminalKind1.StationAddr = 1;
    // Copies the bit rows and station, then replaces the mode, real-time rows and message kind.
    // The terminal requests set no RowCount; the expected 77 and 31 rows go with the mode.
    ParamWorkerRequest terminalKind2 = terminalKind1;
    terminalKind2.Mode = CRegisterComm::kReadBits;
    terminalKind2.RealTime = std::span(realTime).subspan(5);
    terminalKind2.Kind = DM_ZUNT0612;
    const Case cases[] = {
        {"a group of 7 rows from row 12", group, 2, {12, 7}},
        {"the kind-1 terminal page: 77 bit rows", terminalKind1, 11, {0, 77}},
        {"the kind-2 terminal page: 31 bit rows", terminalKind2, 6, {0, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOfTwoPasses(*player, queue, link(), c.request, c.requestsPerPass, platform::WM_PARAM_DATA),
                  (std::vector<RowsChanged>{c.rows, c.rows}));
    }
}

TEST_F(ExtPageOperationsTest, ReadsAndWritesGoOutAsExtendedFrames)
{
    // Positions 20 to 23 answer 720 to 723, so each value shows which position it came from.
    for (std::uint16_t position = 20; position < 24; ++position)
        device.positions[position] = static_cast<std::uint16_t>(700 + position);
    ASSERT_EQ(link().ReadParamRows(params, 20, 4, 1), 1);
    ASSERT_EQ(player->requests().size(), 1u);
    const Bytes read = player->requests()[0];
    EXPECT_EQ(read[1], wire::kExtPositionRead);
    EXPECT_EQ(wordAt(read, 2), 20) << "the table position of the first row";
    EXPECT_EQ(read[4], 4);
    EXPECT_EQ(params[20].CurValue, 720);
    EXPECT_EQ(params[23].CurValue, 723);
    EXPECT_EQ(params[24].CurValue, -1);

    // The register is the other protocol's address and goes nowhere.
    EXPECT_EQ(link().WriteParamValue(42, 0x0105, 0xF1, 0x05, 1), FR_OK);
    const Bytes write = player->requests().back();
    EXPECT_EQ(write[1], wire::kExtWriteValues);
    // A write is addressed by the row's identifier, while the read above used the table position.
    EXPECT_EQ(wordAt(write, 2), 0x0105);
    EXPECT_EQ(wordAt(write, 4), 42);

    DeviceCommand reset;
    reset.Via = DeviceCommand::Channel::Extended;
    reset.Mode = CExtComm::kWriteFaultReset;
    reset.Count = 1;
    EXPECT_EQ(link().WriteCommand(reset, 1), FR_OK);
    EXPECT_EQ(player->requests().back()[1], wire::kExtFaultReset);

    EXPECT_EQ(link().WritePagePassword(1234, 1), FR_OK);
    EXPECT_EQ(player->requests().back()[1], wire::kExtPassword);
    // A refused password has its own result, distinct from a missing reply.
    EXPECT_EQ(link().WritePagePassword(4321, 1), FR_PWD_REFUSED);
}

TEST_F(ExtPageOperationsTest, ARegisterCommandOrRowsOutsideTheTableSendNothing)
{
    DeviceCommand registerWrite;
    registerWrite.Via = DeviceCommand::Channel::Register;
    registerWrite.AddrHi = 0x60;
    registerWrite.Value = 1;
    EXPECT_EQ(link().WriteCommand(registerWrite, 1), FR_NO_REPLY);
    // The same limits as for the register protocol: the start may not lie past the 30 rows, and 25
    // + 6 = 31 is one too many.
    EXPECT_EQ(link().ReadParamRows(params, 31, 1, 1), 0);
    EXPECT_EQ(link().ReadParamRows(params, 25, 6, 1), 0);
    EXPECT_TRUE(player->requests().empty());
}

TEST_F(ExtPageOperationsTest, ParameterMessagesNameTheRowsOfThePageTableTheirPassRead)
{
    std::vector<strExtRealTimeRec> items(1);
    std::vector<strSysRec> sys(5);
    std::array<std::int32_t, 4> carCalls{};
    std::array<std::int32_t, 8> hallCalls{};
    // The parameter worker fills the status items of the monitor start.
    MonitorWorkerRequest monitor;
    // These buffers stay in scope for the whole test because the parameter workers started later
    // still fill the status items.
    monitor.Items = items;
    monitor.SysItems = sys;
    monitor.ItemCount = 1;
    monitor.SysCount = 5;
    monitor.CarCallWords = carCalls;
    monitor.HallCallWords = hallCalls;
    monitor.Kind = DM_ZUNT0920;
    monitor.StationAddr = 1;
    ASSERT_NE(link().StartMonitorWorker(monitor), nullptr);
    // Stopping it drops its data messages.
    CDeviceComm::StopWorkerAndDropData();

    ParamWorkerRequest group;
    group.Params = std::span(params).subspan(20, 6);
    group.FirstRow = 20;
    group.RowCount = 6;
    group.Kind = DM_ZUNT0920;
    group.StationAddr = 1;
    ParamWorkerRequest page = group;
    page.Mode = 5;
    page.Params = {};
    page.Bits = std::span(bits).subspan(3, 2);
    page.BitGroup = nullptr;
    // Must agree with the view of the bit rows, which also starts at row 3 and holds 2 rows.
    page.FirstRow = 3;
    page.RowCount = 2;
    struct Case {
        const char* name;
        ParamWorkerRequest request;
        std::size_t requestsPerPass;
        RowsChanged rows;
    };
    strExtBitGroup bitGroup;
    page.BitGroup = &bitGroup;
    const Case cases[] = {
        {"6 parameter rows from row 20", group, 3, {20, 6}},
        {"terminal page 5: 2 bit rows from row 3", page, 4, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOfTwoPasses(*player, queue, link(), c.request, c.requestsPerPass, platform::WM_PARAM_DATA_EXT),
                  (std::vector<RowsChanged>{c.rows, c.rows}));
    }
}

// The probing object runs none of the pages' operations.
TEST(ProbingObjectPageOperations, RunNothing)
{
    // A plain base-class object, with no port opened and no simulated device.
    CDeviceComm probe;
    std::vector<strParamRec> params(10);
    DeviceCommand command;
    command.Via = DeviceCommand::Channel::Register;
    // The range fits the 10 rows and the command names a channel, so these results come from the
    // base class itself and not from bad arguments.
    EXPECT_EQ(probe.ReadParamRows(params, 0, 10, 1), 0);
    EXPECT_EQ(probe.WriteParamValue(1, 1, 0, 0, 1), FR_NO_REPLY);
    EXPECT_EQ(probe.WriteCommand(command, 1), FR_NO_REPLY);
    EXPECT_EQ(probe.WritePagePassword(1, 1), FR_NO_REPLY);
    ParamWorkerRequest request;
    request.Params = params;
    request.RowCount = 10;
    EXPECT_EQ(probe.StartParamWorker(request), nullptr);
    EXPECT_EQ(probe.StartWaveWorker({}), nullptr);
    EXPECT_EQ(probe.StartMonitorWorker({}), nullptr);
    // The check is static, not tied to this object: it shows that none of the three refused starts
    // left a worker behind.
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    EXPECT_FALSE(probe.DeviceRunning());
}
