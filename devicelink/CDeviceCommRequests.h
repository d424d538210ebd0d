#pragma once
// What a page asks of the connected device through CDeviceComm, whichever protocol it speaks:
// the tables a worker is to poll, a command to send, and what a parameter worker's data
// message says about the rows it changed. Each protocol object takes from a request the
// fields its own frames need and leaves the others.
#include <cstdint>
#include <span>

#include "records/Records.h"
#include "records/WaveRecords.h"
#include "platform/MessageTarget.h"

// A command of the monitor and parameter pages (calls, fault reset, lock, fire): a one-register
// write for the register protocol, a command frame for the extended protocol. A command of the
// other protocol's channel, or of none, sends nothing.
struct DeviceCommand {
    enum class Channel { None, Register, Extended };
    Channel Via = Channel::None;
    // Register: the one-register write.
    int AddrHi = 0;
    int AddrLo = 0;
    int Value = 0;
    // Extended: the write mode with its floor and count.
    int Mode = 0;
    int Floor = 0;
    int Count = 0;

    bool SendsNothing() const { return Via == Channel::None; }
};

// The parameter worker's rows. Mode 0 reads RowCount parameter rows (Params, which starts at
// FirstRow of the page's parameter table); any other mode is the protocol's terminal mode, whose
// bit rows (Bits, from FirstRow of the bit-row table) it reads with the register protocol's
// terminal words (RealTime) or the extended protocol's terminal pages (BitGroup).
struct ParamWorkerRequest {
    int Mode = 0;
    std::span<strParamRec> Params;
    std::span<strBitParamRec> Bits;
    std::span<strRealTimeRec> RealTime;
    strExtBitGroup* BitGroup = nullptr;
    int FirstRow = 0;
    int RowCount = 0;
    int Kind = 0;
    int StationAddr = 0;
};

// The wave worker's run: the register protocol's channel definitions (WaveInf), or the extended
// protocol's cache or real-time run with the page's record (its four channel codes).
struct WaveWorkerRequest {
    std::span<strWaveInfRec> WaveInf;
    bool Cache = false;
    int Delay = 0;
    const strExtWaveData* PageRecord = nullptr;
    int Kind = 0;
    int StationAddr = 0;
};

// The monitor worker's tables: the register protocol's real-time rows and extra words, or the
// extended protocol's ItemCount monitor items and SysCount status items; the call words of both.
struct MonitorWorkerRequest {
    std::span<strRealTimeRec> RealTime;
    strRealTimeExtra* RealTimeExtra = nullptr;
    std::span<strExtRealTimeRec> Items;
    std::span<strSysRec> SysItems;
    int ItemCount = 0;
    int SysCount = 0;
    std::span<std::int32_t> CarCallWords;
    std::span<std::int32_t> HallCallWords;
    int Kind = 0;
    int StationAddr = 0;
};

// What one pass of the parameter worker changed: Count rows from First of the table the worker
// was given (parameter rows in mode 0, bit rows otherwise). Its data message carries it in
// wParam, so that the page reads the rows from its own table.
struct RowsChanged {
    int First = 0;
    int Count = 0;

    // First in the high half of the 32 low bits, Count in the low half; both 0..65535.
    platform::WParam Pack() const
    {
        return static_cast<platform::WParam>((static_cast<std::uint32_t>(First & 0xFFFF) << 16)
                                             | static_cast<std::uint32_t>(Count & 0xFFFF));
    }
    static RowsChanged Unpack(platform::WParam wParam)
    {
        const auto bits = static_cast<std::uint32_t>(wParam);
        return {static_cast<int>(bits >> 16), static_cast<int>(bits & 0xFFFF)};
    }
    bool operator==(const RowsChanged&) const = default;
};
