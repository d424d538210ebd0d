/*
 * Turns a call or button press into the command for the device kind: a register write for the two
 * register families, or a mode with floor and count for the extended protocol. Call registers come
 * from the monitor table passed in, so the row numbers used here must match that table's order.
 * Whatever cannot be encoded comes back as a default-constructed command.
 */
#include "pages/logic/MonitorCommands.h"
#include "records/DeviceModels.h"

namespace {

constexpr int kHighestBit = 15; // a call word is one 16-bit register
constexpr int kFloors = 56;
constexpr int kHallCalls = 112;

MonitorCommand RegisterWrite(int addrHi, int addrLo, int value)
{
    MonitorCommand c;
    c.Via = MonitorCommand::Channel::Register;
    c.AddrHi = addrHi;
    c.AddrLo = addrLo;
    c.Value = value;
    return c;
}

MonitorCommand CallBit(std::span<const strRealTimeRec> rows, int row, int bit)
{
    // This check also limits the floors and hall calls of the register families, because their
    // last word lets the bit number run on past 15.
    if (bit < 0 || bit > kHighestBit || row < 0 || row >= static_cast<int>(rows.size()))
        return {};
    const strRealTimeRec& r = rows[static_cast<std::size_t>(row)];
    return RegisterWrite(r.AddHi, r.AddLo, 1 << bit);
}

MonitorCommand Extended(int mode, int floor, int count)
{
    MonitorCommand c;
    c.Via = MonitorCommand::Channel::Extended;
    c.Mode = mode;
    c.Floor = floor;
    c.Count = count;
    return c;
}

} // namespace

MonitorCommand MonitorCommands::CarCall(int deviceKind, int floor, std::span<const strRealTimeRec> rows)
{
    if (floor < 1 || floor > kFloors)
        return {};
    const int i = floor - 1;
    if (models::InZunt0408Family(deviceKind)) {
        // Floor 9 gives i = 8, so row 21, bit 0. Floor 24 reaches bit 15, and from floor 25 on
        // CallBit refuses.
        const int w = i < 8 ? 0 : 1;
        return CallBit(rows, 20 + w, i - 8 * w);
    }
    if (models::InZunt0612Family(deviceKind)) {
        // Three words of 8 floors, then a fourth for the rest: floor 25 is row 19, bit 0, and
        // floor 40 is its bit 15.
        const int w = i < 24 ? i / 8 : 3;
        return CallBit(rows, 16 + w, i - 8 * w);
    }
    if (models::UsesExtendedProtocol(deviceKind))
        return Extended(kExtCarCall, floor, 0);
    return {};
}

MonitorCommand MonitorCommands::HallCall(int deviceKind, int direction, int hallNumber,
                                         std::span<const strRealTimeRec> rows)
{
    if (hallNumber < 1 || hallNumber > kHallCalls)
        return {};
    const int i = hallNumber - 1;
    if (models::InZunt0408Family(deviceKind)) {
        // The third word takes everything from i = 16, so hall call 32 is row 24, bit 15, and 33
        // gives no command.
        const int w = i < 8 ? 0 : (i < 16 ? 1 : 2);
        return CallBit(rows, 22 + w, i - 8 * w);
    }
    if (models::InZunt0612Family(deviceKind)) {
        // Eight words of 8 bits, rows 20 to 27; without this limit a larger number would read a
        // row beyond them.
        if (i >= 64)
            return {};
        return CallBit(rows, 20 + i / 8, i % 8);
    }
    if (models::UsesExtendedProtocol(deviceKind)) {
        // Hall calls 5 and 6 both give floor 3, so here the direction tells them apart; the
        // register families ignore it and use the number alone.
        const int floor = (hallNumber + 1) / 2;
        if (direction == kHallUp)
            return Extended(kExtHallUp, floor, 0);
        if (direction == kHallDown)
            return Extended(kExtHallDown, floor, 0);
    }
    return {};
}

MonitorCommand MonitorCommands::FaultReset(int deviceKind)
{
    if (models::InZunt0408Family(deviceKind))
        return RegisterWrite(0x10, 0x20, 1);
    if (models::InZunt0612Family(deviceKind))
        return RegisterWrite(0x60, 0x00, 1);
    if (models::UsesExtendedProtocol(deviceKind))
        return Extended(kExtFaultReset, 0, 1);
    return {};
}

MonitorCommand MonitorCommands::Lock(int deviceKind)
{
    return models::InZunt0612Family(deviceKind) ? RegisterWrite(0x60, 0x01, 1) : MonitorCommand{};
}

MonitorCommand MonitorCommands::Fire(int deviceKind)
{
    return models::InZunt0612Family(deviceKind) ? RegisterWrite(0x60, 0x02, 1) : MonitorCommand{};
}
