#include "datastore/ModelLayoutCheck.h"

#include "records/DeviceModels.h"
#include "records/Enums.h"

namespace {

bool isKind1(int kind) { return models::InZunt0408Family(kind); }

// The floor reads step over the parameter table in strides of ten from a found row.
struct FloorReadRows {
    const char* code;
    int searchFrom;
    int lastOffsetKind1; // offset of the row the last read starts at, from the found row
    int lastOffsetOthers;
};

// "F4-05": the base value, then position reads from the next row on (two of ten registers for
// kind 1, six for kind 2, four for the 40-floor variant). "FE-01": display codes, reads from
// the row itself at strides of ten (up to +10 for kind 1, +30 for kinds 2 and 4).
constexpr FloorReadRows kFloorReads[] = {
    {"F4-05", 0, 1 + 10, 1 + 50},
    {"FE-01", 30, 10, 30},
};

int findExtId(const std::vector<strParamRec>& params, int id, std::size_t from = 0)
{
    for (std::size_t i = from; i < params.size(); ++i)
        if (params[i].Id == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

int ModelLayoutCheck::MonitorRowsNeeded(int kind) { return isKind1(kind) ? 21 : 34; }

// The terminal page's bit rows, as the model table names them.
int ModelLayoutCheck::BitRowsNeeded(int kind) { return models::TerminalBitRows(kind); }

int ModelLayoutCheck::FindCode(const std::vector<strParamRec>& params, const std::string& code, int from)
{
    for (std::size_t i = from < 0 ? 0 : static_cast<std::size_t>(from); i < params.size(); ++i)
        if (params[i].FunCode == code)
            return static_cast<int>(i);
    return -1;
}

std::string ModelLayoutCheck::RegisterModel(int kind, const std::vector<strParamRec>& params,
                                            const std::vector<strBitParamRec>& bitRows,
                                            const std::vector<strRealTimeRec>& realTimeRows)
{
    const int monitorNeeded = MonitorRowsNeeded(kind);
    if (static_cast<int>(realTimeRows.size()) < monitorNeeded)
        return "the monitor table has " + std::to_string(realTimeRows.size()) + " rows, "
               + std::to_string(monitorNeeded) + " are needed";
    const int bitsNeeded = BitRowsNeeded(kind);
    if (static_cast<int>(bitRows.size()) < bitsNeeded)
        return "the parameter table has " + std::to_string(bitRows.size()) + " bit-field rows, "
               + std::to_string(bitsNeeded) + " are needed";
    for (const FloorReadRows& reads : kFloorReads) {
        const int found = FindCode(params, reads.code, reads.searchFrom);
        if (found < 0)
            return std::string("the parameter table has no row ") + reads.code
                   + (reads.searchFrom > 0 ? " from row " + std::to_string(reads.searchFrom) + " on" : "");
        const int last = found + (isKind1(kind) ? reads.lastOffsetKind1 : reads.lastOffsetOthers);
        if (last >= static_cast<int>(params.size()))
            return std::string("the parameter table ends ") + std::to_string(last + 1 - params.size())
                   + " rows too early after " + reads.code;
    }
    return {};
}

std::string ModelLayoutCheck::ExtModel(const std::vector<strParamRec>& params)
{
    for (const int id : {224, 69, 370, 67})
        if (findExtId(params, id) < 0)
            return "the parameter table has no identifier " + std::to_string(id);
    if (findExtId(params, 73, static_cast<std::size_t>(findExtId(params, 69))) < 0)
        return "the parameter table has no identifier 73 after identifier 69";
    return {};
}

std::string ModelLayoutCheck::RegisterWaveChannels(const std::vector<strWaveInfRec>& channels)
{
    if (static_cast<int>(channels.size()) < kWaveRegisters)
        return "the waveform channel table has " + std::to_string(channels.size()) + " rows, "
               + std::to_string(kWaveRegisters) + " are needed";
    const long first = channels[0].AddHi * 256L + channels[0].AddLo;
    for (int i = 1; i < kWaveRegisters; ++i) {
        const strWaveInfRec& channel = channels[static_cast<std::size_t>(i)];
        if (channel.AddHi * 256L + channel.AddLo != first + i)
            return "waveform channel " + std::to_string(i) + " is not the register after channel "
                   + std::to_string(i - 1);
    }
    return {};
}
