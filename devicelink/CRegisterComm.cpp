// The single exchanges of the register protocol and how their replies are decoded.
#include "CRegisterComm.h"

#include "devicelink/RegisterErrorReply.h"
#include "devicelink/WireFormat.h"

#include <cstring>
#include <mutex>

namespace {

// Register bytes and addresses come from database rows; only their low byte goes on the line.
using wire::highByte;
using wire::lowByte;

// Each frame method follows the same path: test that the request fits its tables, take the start
// register from the first row or a fixed constant, run one exchange, and store the decoded words
// under m_TableLock. A request that does not fit returns FR_NO_REPLY without touching the line.
// Reads share one request and one reply buffer, so a reply must be decoded before the next read
// begins. Nothing is retried here; a failed result goes straight back to the caller.
constexpr int kWriteReplyLength = 8;

// The lower bound of 1 also guarantees that row 0 exists, which the callers rely on when they take
// the start address from it. It is tested before the cast, where a negative count would turn into
// a huge size.
bool countFits(int count, std::size_t rows)
{
    return count >= 1 && count <= CRegisterComm::kMaxRegisters && static_cast<std::size_t>(count) <= rows;
}

} // namespace

CRegisterComm::CRegisterComm()
{
    std::memset(m_ReadRequest, 0, sizeof m_ReadRequest);
    std::memset(m_ReadReply, 0, sizeof m_ReadReply);
    std::memset(m_WriteRequest, 0, sizeof m_WriteRequest);
    std::memset(m_WriteReply, 0, sizeof m_WriteReply);
}

// The count travels in a single byte behind a fixed zero high byte, so callers must keep it within
// 255. An exchange failure is returned as it is; only a reply that arrived is tested against the
// count and register asked for.
eFrameResult CRegisterComm::ReadExchange(int stationAddr, std::uint8_t registerHi, std::uint8_t registerLo, int count,
                                         bool clearFirst)
{
    const std::uint8_t body[] = {
        lowByte(stationAddr), wire::kReadRegisters, registerHi, registerLo, 0x00, static_cast<std::uint8_t>(count)};
    std::memcpy(m_ReadRequest, body, sizeof body);
    const eFrameResult sent = Exchange(m_ReadRequest, static_cast<int>(sizeof body), m_ReadReply, m_nReadReplyLength,
                                       {.waitMs = kReadWaitMs, .clearFirst = clearFirst});
    if (sent != FR_OK)
        return sent;
    return TestRegisterReadReply(m_ReadReply, m_nReadReplyLength, count, registerHi, registerLo, m_pSoftLanguage,
                                 m_strErrorText);
}

// Word 0 starts at byte 4 and word 3 at byte 10. The index is not checked, so it must stay below
// the count of the last accepted read.
std::int32_t CRegisterComm::ReplyWord(int index) const
{
    return wire::wordAt(m_ReadReply, static_cast<std::size_t>(4 + 2 * index));
}

// Writes one register and does not wait for the table lock, since no table row changes here. The
// value is sent as 16 bits, high byte first: 1000 goes out as 0x03, 0xE8.
eFrameResult CRegisterComm::WriteFrame(int value, int stationAddr, int registerHi, int registerLo)
{
    const std::uint8_t hi = lowByte(registerHi);
    const std::uint8_t lo = lowByte(registerLo);
    const std::uint8_t body[] = {lowByte(stationAddr), wire::kWriteRegister, hi, lo, highByte(value), lowByte(value)};
    std::memcpy(m_WriteRequest, body, sizeof body);
    const eFrameResult sent = Exchange(m_WriteRequest, static_cast<int>(sizeof body), m_WriteReply, m_nWriteReplyLength,
                                       {.waitMs = kWriteWaitMs, .secondWaitMs = kWriteSecondWaitMs});
    if (sent != FR_OK)
        return sent;
    // Only the device-error test: a write reply's CRC and echo are not examined.
    if (m_nWriteReplyLength != kWriteReplyLength)
        return FR_BAD_REPLY;
    // The length test has to come first, because a shorter reply might not have filled byte 5. A
    // result of 0 from the error test means the device reported an error.
    if (CheckErrorReply(m_WriteReply[2], m_WriteReply[3], m_WriteReply[5], hi, lo) == 0)
        return FR_DEVICE_ERROR;
    return FR_OK;
}

// Decides whether ReadFrame may send at all. The running-status modes need no table, and refusing
// unknown modes here is what lets the default branches of ReadFrame stand for running status
// alone.
bool CRegisterComm::ReadFrameFits(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                  std::span<strRealTimeRec> realTime, int count) const
{
    switch (mode) {
    case kReadParams:
        return countFits(count, params.size());
    case kReadBitsKind1:
    case kReadBits:
        return countFits(count, bits.size());
    case kReadRealTimeKind1:
    case kReadRealTime:
        return countFits(count, realTime.size());
    case kReadRunningKind1:
    case kReadRunning:
        return true;
    default:
        return false;
    }
}

eFrameResult CRegisterComm::ReadFrame(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                      std::span<strRealTimeRec> realTime, int stationAddr, int count)
{
    if (!ReadFrameFits(mode, params, bits, realTime, count))
        return FR_NO_REPLY;

    std::uint8_t hi = 0;
    std::uint8_t lo = 0;
    switch (mode) {
    case kReadParams:
        hi = lowByte(params[0].AddrHi);
        lo = lowByte(params[0].AddrLo);
        break;
    case kReadBitsKind1:
    case kReadBits:
        hi = lowByte(bits[0].AddrHi);
        lo = lowByte(bits[0].AddrLo);
        break;
    case kReadRealTimeKind1:
    case kReadRealTime:
        hi = lowByte(realTime[0].AddHi);
        lo = lowByte(realTime[0].AddLo);
        break;
    default: { // the running status: one fixed register
        // Whatever count the caller passed is replaced, so the store loop below runs exactly once.
        count = 1;
        const std::uint16_t reg = mode == kReadRunningKind1 ? kRunningRegisterKind1 : kRunningRegister;
        hi = highByte(reg);
        lo = lowByte(reg);
        break;
    }
    }

    const eFrameResult result = ReadExchange(stationAddr, hi, lo, count, true);
    if (result != FR_OK)
        return result;

    // The lock is taken only after the exchange, so other users of the tables are not held up
    // while the line is waited on. A failed read has already returned and leaves the old values
    // standing.
    std::lock_guard lock(m_TableLock);
    // Only the first row's address was sent, so row i receives the i-th word whatever address it
    // holds itself. The rows passed in must therefore follow the device's register order without
    // gaps.
    for (int i = 0; i < count; ++i) {
        switch (mode) {
        case kReadParams:
            params[i].CurValue = ReplyWord(i);
            break;
        case kReadBitsKind1:
        case kReadBits:
            bits[i].CurValue = ReplyWord(i);
            break;
        case kReadRealTimeKind1:
        case kReadRealTime:
            realTime[i].Value = ReplyWord(i);
            break;
        case kReadRunningKind1:
            // The two running registers are read in different ways: here zero means stopped and
            // every other value running.
            m_byRunning = ReplyWord(0) != 0 ? 1 : 0;
            break;
        default:
            // Here 3 alone means stopped, so even a word of 0 sets the flag to 1.
            m_byRunning = ReplyWord(0) != 3 ? 1 : 0;
            break;
        }
    }
    return FR_OK;
}

// Besides the rows passed in, this tests the member tables that the mode fills, so those must be
// set before the first monitor frame. Modes that take their address from a row need at least one,
// even when the result is stored elsewhere.
bool CRegisterComm::MonitorFrameFits(int mode, std::span<strRealTimeRec> fromRow) const
{
    switch (mode) {
    case kMonitorRows:
        return countFits(m_nRegCount, fromRow.size());
    case kMonitorCallsKind1:
        return !fromRow.empty() && m_CarCallWords.size() >= 2 && m_HallCallWords.size() >= 3;
    case kMonitorCarCalls:
        return !fromRow.empty() && m_CarCallWords.size() >= 4;
    case kMonitorHallCalls:
        return !fromRow.empty() && m_HallCallWords.size() >= 8;
    case kMonitorFirstWord:
    case kMonitorFaultCode:
        return !fromRow.empty() && m_pRealTimeExtra != nullptr;
    case kMonitorCarPosition:
        return true;
    default:
        return false;
    }
}

eFrameResult CRegisterComm::MonitorFrame(int mode, std::span<strRealTimeRec> fromRow)
{
    if (!MonitorFrameFits(mode, fromRow))
        return FR_NO_REPLY;

    // Indexed by the mode value, so the entries must keep the order of the mode constants, and
    // each must cover the words stored below: 5 is 2 car-call plus 3 hall-call words.
    // MonitorFrameFits has already kept the index in range.
    static constexpr int kWordsOfMode[] = {0, 5, 4, 8, 1, 1, 2};
    const int count = mode == kMonitorRows ? m_nRegCount : kWordsOfMode[mode];
    std::uint8_t hi = highByte(kCarPositionRegister);
    std::uint8_t lo = lowByte(kCarPositionRegister);
    // The car position has a fixed register and may come with an empty span, so row 0 must not be
    // read for it.
    if (mode != kMonitorCarPosition) {
        hi = lowByte(fromRow[0].AddHi);
        lo = lowByte(fromRow[0].AddLo);
    }

    const eFrameResult result = ReadExchange(m_nStationAddr, hi, lo, count, true);
    if (result != FR_OK)
        return result;

    std::lock_guard lock(m_TableLock);
    switch (mode) {
    case kMonitorRows:
        for (int i = 0; i < count; ++i)
            fromRow[i].Value = ReplyWord(i);
        break;
    case kMonitorCallsKind1:
        m_CarCallWords[0] = ReplyWord(0);
        m_CarCallWords[1] = ReplyWord(1);
        for (int i = 0; i < 3; ++i)
            m_HallCallWords[i] = ReplyWord(2 + i);
        break;
    case kMonitorCarCalls:
        for (int i = 0; i < 4; ++i)
            m_CarCallWords[i] = ReplyWord(i);
        break;
    case kMonitorHallCalls:
        for (int i = 0; i < 8; ++i)
            m_HallCallWords[i] = ReplyWord(i);
        break;
    case kMonitorFirstWord:
        m_pRealTimeExtra->FirstWord = ReplyWord(0);
        break;
    case kMonitorFaultCode:
        m_pRealTimeExtra->FaultCode = ReplyWord(0);
        break;
    default:
        // The high word comes first: words 1 and 2 give 65538, and 0xFFFF with 0xFFFE gives -2.
        // Joining them as unsigned keeps the sign bit out of the shift.
        m_nCarPosition = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReplyWord(0)) << 16
                                                   | static_cast<std::uint32_t>(ReplyWord(1)));
        break;
    }
    return FR_OK;
}

bool CRegisterComm::BlockFrameFits(int mode, std::span<strFloorRec> floors, std::span<strParamRec> fromParam, int count)
{
    switch (mode) {
    case kBlockFloorRange:
        return true;
    case kBlockDisplayCodes:
        return !fromParam.empty() && countFits(count, floors.size());
    case kBlockBaseValue:
        return !fromParam.empty();
    case kBlockFloorPositions:
        // A position takes two words, so three floors allow a count of up to 6, and a count of 1
        // would hold no whole position.
        return !fromParam.empty() && count >= 2 && countFits(count, 2 * floors.size());
    default:
        return false;
    }
}

eFrameResult CRegisterComm::BlockFrame(int mode, int& bottomFloor, int& topFloor, int& baseValue,
                                       std::span<strFloorRec> floors, std::span<strParamRec> fromParam, int stationAddr,
                                       int count)
{
    if (!BlockFrameFits(mode, floors, fromParam, count))
        return FR_NO_REPLY;

    std::uint8_t hi = highByte(kFloorRangeRegister);
    std::uint8_t lo = lowByte(kFloorRangeRegister);
    if (mode != kBlockFloorRange) {
        hi = lowByte(fromParam[0].AddrHi);
        lo = lowByte(fromParam[0].AddrLo);
    }
    // These two modes have a fixed length and ignore the caller's count.
    if (mode == kBlockFloorRange)
        count = 2;
    else if (mode == kBlockBaseValue)
        count = 1;

    // Block reads do not clear the queues first.
    const eFrameResult result = ReadExchange(stationAddr, hi, lo, count, false);
    if (result != FR_OK)
        return result;

    std::lock_guard lock(m_TableLock);
    switch (mode) {
    case kBlockFloorRange:
        // The device sends the top floor first, the reverse of the parameter order.
        topFloor = ReplyWord(0);
        bottomFloor = ReplyWord(1);
        break;
    case kBlockDisplayCodes:
        for (int i = 0; i < count; ++i) {
            // One word packs both codes in decimal: 1203 gives 12 on the left and 3 on the right.
            floors[i].LeftCode = ReplyWord(i) / 100;
            floors[i].RightCode = ReplyWord(i) % 100;
        }
        break;
    case kBlockBaseValue:
        baseValue = ReplyWord(0);
        break;
    default:
        // Here baseValue is an input, so the caller must have read it beforehand with
        // kBlockBaseValue. Words 1 and 0 with a base of 200 give 65736. With an odd count the last
        // word is left out, so 5 words fill two floors.
        for (int i = 0; i < count / 2; ++i) {
            const std::uint32_t value =
                static_cast<std::uint32_t>(ReplyWord(2 * i)) << 16 | static_cast<std::uint32_t>(ReplyWord(2 * i + 1));
            // Unsigned sum: a position and base near the ends of the range wrap instead of overflowing.
            floors[i].FloorPos = static_cast<std::int32_t>(value + static_cast<std::uint32_t>(baseValue));
        }
        break;
    }
    return FR_OK;
}

// All channels come from one read that starts at the first row's register; the addresses in the
// later rows are not looked at. Extra rows beyond kWaveChannels stay untouched.
eFrameResult CRegisterComm::WaveFrame(int stationAddr, std::span<strWaveInfRec> waveInf)
{
    if (waveInf.size() < static_cast<std::size_t>(kWaveChannels))
        return FR_NO_REPLY;
    const eFrameResult result =
        ReadExchange(stationAddr, lowByte(waveInf[0].AddHi), lowByte(waveInf[0].AddLo), kWaveChannels, true);
    if (result != FR_OK)
        return result;
    std::lock_guard lock(m_TableLock);
    for (int i = 0; i < kWaveChannels; ++i)
        waveInf[i].Value = ReplyWord(i);
    return FR_OK;
}
