/*
 * Checks which command a car call, hall call, fault reset, lock or fire request turns into for
 * each device kind. Register kinds answer with an address and a value, the address taken from the
 * monitor row for calls and fixed for the other requests; DM_ZUNT0920 answers with a mode, floor
 * and count instead. Requests outside a kind's range must give a command that sends nothing. The
 * tests are tables of cases, with CheckRegister comparing the register kind's calls.
 */
#include <gtest/gtest.h>

#include "pages/logic/MonitorCommands.h"

namespace {

// Monitor rows whose register is 0x50 : row number.
std::vector<strRealTimeRec> Rows()
{
    // 34 rows reach past row 27, the highest one expected below, so an empty command here comes
    // from the kind or the number and not from a short table.
    std::vector<strRealTimeRec> rows(34);
    for (int i = 0; i < 34; ++i) {
        rows[i].AddHi = 0x50;
        // The low address byte equals the row index, which lets CheckRegister read the chosen row
        // back from AddrLo.
        rows[i].AddLo = i;
    }
    return rows;
}

struct Expect {
    int row; // -1: sends nothing
    int value;
};

void CheckRegister(const MonitorCommand& c, Expect e, const std::string& what)
{
    if (e.row < 0) {
        EXPECT_TRUE(c.SendsNothing()) << what;
        return;
    }
    // ASSERT leaves this helper when the channel is wrong, since the address and value mean
    // nothing then; the caller's loop still goes on to its next case.
    ASSERT_EQ(c.Via, MonitorCommand::Channel::Register) << what;
    EXPECT_EQ(c.AddrHi, 0x50) << what;
    EXPECT_EQ(c.AddrLo, e.row) << what;
    EXPECT_EQ(c.Value, e.value) << what;
}

} // namespace

TEST(MonitorCommands, CarCallsOfTheRegisterKinds)
{
    const auto rows = Rows();
    struct Case {
        int kind, floor;
        // A call sets one bit. On DM_ZUNT0408 floors 1 to 8 use row 20 and floors 9 to 24 share
        // row 21, so floor 17 is bit 17 - 9 = 8. On DM_ZUNT0612 floor 40 is bit 40 - 25 = 15 of
        // row 19.
        Expect expect;
    } cases[] = {
        {DM_ZUNT0408, 1, {20, 1}},        {DM_ZUNT0408, 8, {20, 128}},      {DM_ZUNT0408, 9, {21, 1}},
        {DM_ZUNT0408, 17, {21, 1 << 8}},  {DM_ZUNT0408, 24, {21, 1 << 15}}, {DM_ZUNT0408, 25, {-1, 0}},
        {DM_ZUNT0612, 8, {16, 128}},      {DM_ZUNT0612, 9, {17, 1}},        {DM_ZUNT0612, 25, {19, 1}},
        {DM_ZUNT0612, 40, {19, 1 << 15}}, {DM_ZUNT0612, 41, {-1, 0}},       {DM_ZUNT0612_40FLOOR, 32, {19, 1 << 7}},
        {DM_ZUNT0612, 0, {-1, 0}},        {DM_ZUNT0612, 57, {-1, 0}},       {DM_NONE, 3, {-1, 0}},
    };
    for (const Case& c : cases)
        CheckRegister(MonitorCommands::CarCall(c.kind, c.floor, rows), c.expect,
                      "kind " + std::to_string(c.kind) + " floor " + std::to_string(c.floor));
}

TEST(MonitorCommands, HallCallsOfTheRegisterKinds)
{
    const auto rows = Rows();
    struct Case {
        // Hall numbers interleave the directions: 2 * floor - 1 is up and 2 * floor is down.
        // DM_ZUNT0612 packs eight per row from row 20, so 9 gives row 20 + 8 / 8 = 21, bit 0.
        // DM_ZUNT0408 puts 17 to 32 together in row 24.
        int kind, hallNumber;
        Expect expect;
    } cases[] = {
        {DM_ZUNT0612, 9, {21, 1}},   // up call of floor 5
        {DM_ZUNT0612, 8, {20, 128}}, // down call of floor 4
        {DM_ZUNT0612, 64, {27, 128}},     {DM_ZUNT0612, 65, {-1, 0}},   {DM_ZUNT0612_40FLOOR, 1, {20, 1}},
        {DM_ZUNT0408, 8, {22, 128}},      {DM_ZUNT0408, 16, {23, 128}}, {DM_ZUNT0408, 17, {24, 1}},
        {DM_ZUNT0408, 32, {24, 1 << 15}}, {DM_ZUNT0408, 33, {-1, 0}},   {DM_ZUNT0408, 0, {-1, 0}},
        {DM_ZUNT0408, 113, {-1, 0}},
    };
    for (const Case& c : cases)
        CheckRegister(MonitorCommands::HallCall(c.kind, MonitorCommands::kHallUp, c.hallNumber, rows), c.expect,
                      "kind " + std::to_string(c.kind) + " hall " + std::to_string(c.hallNumber));
}

TEST(MonitorCommands, CallsWhoseRowIsMissingSendNothing)
{
    // 17 rows end at index 16, exactly between the two car calls below; the hall call would need
    // row 20.
    const std::vector<strRealTimeRec> shortRows(17);
    EXPECT_TRUE(MonitorCommands::CarCall(DM_ZUNT0612, 9, shortRows).SendsNothing());  // row 17
    EXPECT_FALSE(MonitorCommands::CarCall(DM_ZUNT0612, 8, shortRows).SendsNothing()); // row 16
    EXPECT_TRUE(MonitorCommands::HallCall(DM_ZUNT0612, 1, 1, shortRows).SendsNothing());
}

TEST(MonitorCommands, ExtendedKindSendsFloorsAndModes)
{
    struct Case {
        MonitorCommand command;
        // Hall numbers become floors again here: up 7 is (7 + 1) / 2 = 4 and down 8 is 8 / 2 = 4,
        // with the direction carried by the mode. No rows are needed, hence the empty tables.
        int mode, floor, count;
    } cases[] = {
        {MonitorCommands::CarCall(DM_ZUNT0920, 12, {}), 1, 12, 0},
        {MonitorCommands::HallCall(DM_ZUNT0920, MonitorCommands::kHallUp, 7, {}), 2, 4, 0},
        {MonitorCommands::HallCall(DM_ZUNT0920, MonitorCommands::kHallDown, 8, {}), 3, 4, 0},
        {MonitorCommands::FaultReset(DM_ZUNT0920), 4, 0, 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.command.Via, MonitorCommand::Channel::Extended);
        EXPECT_EQ(c.command.Mode, c.mode);
        EXPECT_EQ(c.command.Floor, c.floor);
        EXPECT_EQ(c.command.Count, c.count);
    }
    // Direction 0 is neither up nor down, and floor 57 is one past the highest floor.
    EXPECT_TRUE(MonitorCommands::HallCall(DM_ZUNT0920, 0, 7, {}).SendsNothing());
    EXPECT_TRUE(MonitorCommands::CarCall(DM_ZUNT0920, 57, {}).SendsNothing());
}

TEST(MonitorCommands, FaultResetLockAndFire)
{
    struct Case {
        MonitorCommand command;
        int hi, lo; // hi -1: nothing
        // clang-format off
    } cases[] = {
        {MonitorCommands::FaultReset(DM_ZUNT0408), 0x10, 0x20}, {MonitorCommands::FaultReset(DM_ZUNT0612), 0x60, 0x00},
        {MonitorCommands::FaultReset(DM_ZUNT0612_40FLOOR), 0x60, 0x00}, {MonitorCommands::Lock(DM_ZUNT0612), 0x60, 0x01},
        {MonitorCommands::Fire(DM_ZUNT0612_40FLOOR), 0x60, 0x02}, {MonitorCommands::Lock(DM_ZUNT0408), -1, 0},
        {MonitorCommands::Fire(DM_ZUNT0920), -1, 0}, {MonitorCommands::FaultReset(DM_NONE), -1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Lock and fire exist as register commands for the two DM_ZUNT0612 kinds, so the other
        // kinds tried here must yield an empty command.
        if (c.hi < 0) {
            EXPECT_TRUE(c.command.SendsNothing());
            continue;
        }
        ASSERT_EQ(c.command.Via, MonitorCommand::Channel::Register);
        EXPECT_EQ(c.command.AddrHi, c.hi);
        EXPECT_EQ(c.command.AddrLo, c.lo);
        EXPECT_EQ(c.command.Value, 1);
    }
}
