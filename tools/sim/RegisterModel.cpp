/*
 * Builds a controller's starting registers and the layout that tells where its moving values live.
 * load takes the parameter table first, then the 40-floor values, the monitor and wave registers,
 * the command registers and the fixed ones. Later steps overwrite earlier ones at the same
 * address, so their order decides the final value. Monitor and wave rows are picked by position,
 * which makes the row order of those tables part of the contract.
 */
#include "RegisterModel.h"

#include "TsvTable.h"
#include "records/DeviceModels.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace zuntsim {

namespace {

// Parameter kinds of the motor-specific twins: asynchronous, then synchronous.
bool isSynchronousTwin(int kind) { return kind == 11 || kind == 13; }
bool isAsynchronousTwin(int kind) { return kind == 10 || kind == 12; }

// Turns a shown value into the integer the register holds: 1.75 with 3 decimals gives 1750, and -5
// with 1 decimal gives -50, stored as 0xFFCE. Rounding matters because 0.29 * 100 comes out just
// under 29 in a double and a plain cast would give 28.
std::uint16_t rawValue(double shown, double decimals)
{
    const long raw = std::lround(shown * std::pow(10.0, decimals));
    // Negative values go on the line as 16-bit two's complement.
    return static_cast<std::uint16_t>(raw & 0xFFFF);
}

// Joins two table bytes into one address: 250 and 4 give 0xFA04. ok is only ever cleared here, so
// a caller can make several calls and test it once; the 0 returned on failure is not to be used as
// an address.
std::uint16_t address(const TsvTable& table, std::size_t row, const char* high, const char* low, bool& ok)
{
    const auto hi = table.number(row, high);
    const auto lo = table.number(row, low);
    if (!hi || !lo || *hi < 0 || *hi > 255 || *lo < 0 || *lo > 255) {
        ok = false;
        return 0;
    }
    return static_cast<std::uint16_t>(static_cast<int>(*hi) << 8 | static_cast<int>(*lo));
}

bool loadTable(const std::string& dir, const std::string& name, TsvTable& table, std::string& error)
{
    return table.load(dir + "/" + name + ".tsv", error);
}

} // namespace

std::string RegisterModel::modelName(int kind) { return std::string(models::TableWord(kind)); }

bool RegisterModel::load(const std::string& modelDir, int kind, std::uint16_t identifyingValue, RegisterModel& model,
                         std::string& error)
{
    if (!models::UsesRegisterProtocol(kind)) {
        error = "kind " + std::to_string(kind) + " has no register model";
        return false;
    }
    const std::string name = modelName(kind);
    TsvTable params, realTime, wave;
    // The first table that fails ends the chain, so error holds the message for that one.
    if (!loadTable(modelDir, name + "_Param", params, error)
        || !loadTable(modelDir, name + "_RealTime", realTime, error)
        || !loadTable(modelDir, "ZUNT0612_WaveInf", wave, error))
        return false;

    const bool synchronous = identifyingValue >= 20000;
    // Everything is collected in a local model and moved out at the end, so a failed load leaves
    // the caller's model as it was.
    RegisterModel loaded;
    RegisterLayout& layout = loaded.layout;
    layout.kind = kind;
    RegisterMap::Values& values = loaded.registers;
    std::map<std::string, std::uint16_t> registerOfCode;

    bool ok = true;
    for (std::size_t row = 0; row < params.rowCount(); ++row) {
        const std::uint16_t reg = address(params, row, "AddrHi", "AddrLo", ok);
        const auto factory = params.number(row, "ValueV");
        const auto decimals = params.number(row, "MinUnit");
        // A row without a Kind counts as 0, which is no twin, so it is kept for both motor types.
        const int rowKind = static_cast<int>(params.number(row, "Kind").value_or(0));
        if (!ok || !factory || !decimals) {
            error = name + "_Param row " + std::to_string(row + 1) + ": bad register or value";
            return false;
        }
        // Recorded before twins are skipped, so the 40-floor table can also find a code whose own
        // row is passed over below.
        registerOfCode[params.field(row, "FunCode")] = reg;
        // The twin of the other motor type shares the register; the device holds its own one.
        if ((synchronous && isAsynchronousTwin(rowKind)) || (!synchronous && isSynchronousTwin(rowKind)))
            continue;
        values[reg] = rawValue(*factory, *decimals);
    }

    // These rows carry a function code but no address, so the register comes from the parameter
    // rows read above. Their values replace the factory values already stored there.
    if (models::HasFortyFloorRows(kind)) {
        TsvTable floors40;
        if (!loadTable(modelDir, "ZUNT0612_40Floor", floors40, error))
            return false;
        for (std::size_t row = 0; row < floors40.rowCount(); ++row) {
            const auto found = registerOfCode.find(floors40.field(row, "FunCode"));
            const auto factory = floors40.number(row, "ValueV");
            const auto decimals = floors40.number(row, "MinUnit");
            if (found == registerOfCode.end() || !factory || !decimals) {
                error = "ZUNT0612_40Floor row " + std::to_string(row + 1) + ": no such parameter or bad value";
                return false;
            }
            values[found->second] = rawValue(*factory, *decimals);
        }
    }

    // The highest fixed index used below is monitor[24] for one family and monitor[33] for the
    // other, so 25 and 34 rows are the least that keep the indexing in range.
    const std::size_t neededRows = models::InZunt0408Family(kind) ? 25 : 34;
    if (realTime.rowCount() < neededRows) {
        error = name + "_RealTime has " + std::to_string(realTime.rowCount()) + " rows, the monitor reads "
                + std::to_string(neededRows);
        return false;
    }
    std::vector<std::uint16_t> monitor;
    // All rows get a register, not only those the layout names, so a block read across them does
    // not fail on a gap. A parameter value at the same address is reset to 0.
    for (std::size_t row = 0; row < realTime.rowCount(); ++row) {
        monitor.push_back(address(realTime, row, "AddHi", "AddLo", ok));
        values[monitor.back()] = 0;
    }
    if (wave.rowCount() < 5)
        ok = false;
    // Testing ok in the condition skips the loop when the table is too short and ends it after the
    // first bad address; both cases share the error below.
    for (std::size_t row = 0; ok && row < 5; ++row) {
        layout.waveChannels.push_back(address(wave, row, "AddHi", "AddLo", ok));
        values[layout.waveChannels.back()] = 0;
    }
    if (!ok) {
        error = name + ": bad register in the monitor or wave table";
        return false;
    }

    if (models::InZunt0408Family(kind)) {
        layout.runningStatus = monitor[0];
        layout.elevatorState = monitor[1];
        layout.doorState = monitor[2];
        layout.faultCode = monitor[4];
        layout.runningSpeed = monitor[5];
        layout.setSpeed = monitor[6];
        layout.busVoltage = monitor[7];
        layout.outputCurrent = monitor[8];
        layout.outputFrequency = monitor[9];
        layout.currentFloor = monitor[10];
        layout.carLoad = monitor[11];
        layout.statusWord = monitor[13];
        layout.carCallWords = {monitor[20], monitor[21]};
        layout.hallCallWords = {monitor[22], monitor[23], monitor[24]};
        layout.faultReset = 0x1020;
        values[0x1020] = 0;
    } else {
        layout.runningSpeed = monitor[0];
        layout.setSpeed = monitor[1];
        layout.busVoltage = monitor[2];
        layout.outputCurrent = monitor[3];
        layout.outputFrequency = monitor[4];
        layout.currentFloor = monitor[8];
        layout.carLoad = monitor[9];
        layout.outputTorque = monitor[10];
        layout.motorSpeed = monitor[13];
        layout.statusWord = monitor[14];
        // The end iterator is exclusive: rows 16 to 19 are the car call words and rows 20 to 27
        // the hall call words.
        layout.carCallWords.assign(monitor.begin() + 16, monitor.begin() + 20);
        layout.hallCallWords.assign(monitor.begin() + 20, monitor.begin() + 28);
        layout.runningStatus = monitor[28];
        layout.faultCode = monitor[33];
        layout.faultReset = 0x6000;
        // The command registers must exist in the map, because RegisterMap::update refuses a write
        // to an unknown address.
        for (const std::uint16_t command : {0x6000, 0x6001, 0x6002, 0x3C03})
            values[command] = 0; // fault reset, lift lock, fire return, restore factory settings
    }
    // Starts the elevator at rest, where the resting value is 0 or 3 depending on the family. This
    // has to follow the monitor loop, which set the same register to 0.
    values[layout.runningStatus] = models::InZunt0408Family(kind) ? 0 : 3;
    values[layout.password] = 0;
    values[layout.identifyingValue] = identifyingValue;
    // The 40-floor controller reports its top floor above 31, which makes the program switch.
    if (models::HasFortyFloorRows(kind))
        values[layout.topFloor] = 40;

    // These registers are expected from the parameter table, so a table without one fails here by
    // address instead of at a later read. The cast is needed because carPosition + 1 is an int and
    // the list must have one type.
    for (const std::uint16_t fixed : {layout.carPosition, static_cast<std::uint16_t>(layout.carPosition + 1),
                                      layout.topFloor, layout.bottomFloor, layout.floorBase, layout.firstFloorHeight}) {
        if (!values.contains(fixed)) {
            char text[8];
            std::snprintf(text, sizeof text, "0x%04X", fixed);
            error = name + "_Param lacks register " + text;
            return false;
        }
    }
    model = std::move(loaded);
    return true;
}

} // namespace zuntsim
