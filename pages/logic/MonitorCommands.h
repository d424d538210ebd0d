#pragma once
// What the monitor page's commands send: a car call, a hall call, the fault reset, lock and
// fire, encoded per device kind. Kinds 1, 2 and 4 write one bit (or 1) to a register, kind 3
// sends a command of the extended protocol. A call the controller has no bit for sends
// nothing.
#include <span>

#include "records/Records.h"
#include "devicelink/CDeviceCommRequests.h"

// A command as the link sends it (CDeviceComm::WriteCommand).
using MonitorCommand = DeviceCommand;

class MonitorCommands {
public:
    enum : int { kExtCarCall = 1, kExtHallUp = 2, kExtHallDown = 3, kExtFaultReset = 4 };
    enum : int { kHallUp = 1, kHallDown = 2 }; // wParam of a hall call

    // floor 1..56; monitorRows is the kind's monitor table (the call words' registers).
    static MonitorCommand CarCall(int deviceKind, int floor, std::span<const strRealTimeRec> monitorRows);
    // hallNumber 1..112: odd the up triangle of floor (n+1)/2, even the down one of n/2.
    static MonitorCommand HallCall(int deviceKind, int direction, int hallNumber,
                                   std::span<const strRealTimeRec> monitorRows);
    static MonitorCommand FaultReset(int deviceKind);
    // Kinds 2 and 4 only.
    static MonitorCommand Lock(int deviceKind);
    static MonitorCommand Fire(int deviceKind);
};
