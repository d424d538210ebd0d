#pragma once
// Reads the floors of the connected device: the floor range and position values at connect
// (with the switch of a ZUNT0612 of more than 31 floors to the 40-floor variant), and the floor
// display codes before the monitor is shown. UI thread, while no worker runs.
//
// A read that fails has been reported by the protocol's retry wrapper, which closed the line.
// Values that cannot be used (a missing anchor row, floors outside 1..56, no shaft height) are
// reported here and the line is closed too, so either way the caller goes offline.
#include <string>

#include "app/shell/DeviceTables.h"
#include "app/shell/FloorTable.h"

class CRegisterComm;
class CExtComm;

class FloorReader {
public:
    // Top floors above this make a ZUNT0612 the 40-floor variant.
    static constexpr int kStandardTopFloor = 31;
    static constexpr int k40FloorTopFloor = 40;

    FloorReader(CRegisterComm& registerComm, CExtComm& extComm);

    // 1 read, 0 failed. `kind` 2 becomes 4 when the top floor is above 31; the tables then
    // carry the 40-floor rows. Entries not read keep FloorPos -1.
    int ReadFloorTable(int& kind, int address, DeviceTables& tables, FloorTable& floors);
    // 1 read, 0 failed: display codes and floor texts of the floors from bottom to top.
    int ReadFloorDisplay(int kind, int address, const DeviceTables& tables, FloorTable& floors);

    static std::string FloorCodeToText(int code);

    // Shown when the device's floor data cannot be used.
    static const char* const kUnusableFloorsText;

private:
    int readRegisterFloors(int& kind, int address, DeviceTables& tables, FloorTable& floors);
    int readExtFloors(int kind, int address, const DeviceTables& tables, FloorTable& floors);
    int readRegisterDisplay(int kind, int address, const DeviceTables& tables, FloorTable& floors);
    int readExtDisplay(int kind, int address, const DeviceTables& tables, FloorTable& floors);
    // Position reads of `count` registers from row `row` into entries from `entry`.
    bool readPositions(int address, DeviceTables& tables, FloorTable& floors, int row, int entry, int count);
    bool readDisplayCodes(int address, const DeviceTables& tables, FloorTable& floors, int row, int entry, int count);
    // Range, then the shaft height and floor count; false (after the message) when unusable.
    bool finish(FloorTable& floors);
    int unusable(int kind);

    CRegisterComm& m_RegisterComm;
    CExtComm& m_ExtComm;
};
