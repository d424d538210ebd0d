#pragma once
// The item table of a kind-3 controller built from the same seed tables as the database
// (ZUNT0920_Param, ZUNT0920_Sys): one item per parameter row, addressed by its identifier or by
// its position in the table, with its factory value, range and operate mode, and where the
// fixed items and the moving values live.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devicelink/WireFormat.h"

namespace zuntsim {

struct ExtendedItem {
    std::uint16_t id = 0;
    std::uint16_t value = 0; // raw, as on the line
    long minRaw = 0;
    long maxRaw = 0xFFFF;
    int operate = 0; // 0 changeable, 1 only while stopped, 2 read-only
    int kind = 0;
};

struct ExtendedLayout {
    std::uint16_t identifyingId = wire::kExtIdentifyingId;
    std::size_t carPosition = 54;      // position read by 0x86: 100000 + mm
    std::size_t floorBase = 56;        // added to every floor height
    std::size_t firstFloorHeight = 60; // two positions per floor, high word first
    std::size_t topFloor = 211;
    std::size_t bottomFloor = 212;
    std::size_t statusCount = 11; // status bytes of the 0x82 read
    // Identifiers of the monitor values the drive publishes: running speed, set speed, bus
    // voltage, output current, output frequency, output torque, car load, motor speed, output
    // power (FU-00 to FU-08).
    std::uint16_t firstMonitorId = 426;
};

struct ExtendedModel {
    std::vector<ExtendedItem> items; // table order = position
    std::map<std::uint16_t, std::size_t> positionOfId;
    // The identifiers of the monitor items (rows of the kinds 15 to 17) in table order: the
    // monitor page reads them four at a time.
    std::vector<std::uint16_t> monitorItemIds;
    ExtendedLayout layout;

    // Loads ZUNT0920 from modelDir; identifyingValue becomes the value of identifier 0x0019.
    // False with a message when a table is missing or lacks the rows read by position.
    static bool load(const std::string& modelDir, std::uint16_t identifyingValue, ExtendedModel& model,
                     std::string& error);
};

} // namespace zuntsim
