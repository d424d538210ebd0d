#pragma once
// Record ids and framing of the BIFF8 stream: each record is its id, the length of its
// data and at most 8224 bytes of data; longer contents go on in CONTINUE records.
#include "platform/workbook/ByteBuffer.h"

#include <cstdint>

namespace platform::xls {

inline constexpr std::size_t kMaxRecordData = 8224;

enum RecordId : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodepage = 0x0042,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kPrecision = 0x000E,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kBlank = 0x0201,
    kWindow2 = 0x023E,
    kMergedCells = 0x00E5,
    // Met only when reading files of other writers.
    kFilePass = 0x002F,
    kLabel = 0x0204,
    kRString = 0x00D6,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kBoolErr = 0x0205,
    kFormula = 0x0006,
    kString = 0x0207,
};

// Appends one record. The caller keeps the data within kMaxRecordData.
inline void appendRecord(ByteBuffer& stream, std::uint16_t id, const ByteBuffer& data)
{
    stream.u16(id);
    stream.u16(static_cast<std::uint16_t>(data.size()));
    stream.append(data);
}

} // namespace platform::xls
