// The single exchanges of the extended protocol and how their replies are decoded.
#include "CExtComm.h"

#include "devicelink/ExtErrorReply.h"
#include "devicelink/FrameCrc.h"
#include "devicelink/WireFormat.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

using wire::highByte;
using wire::lowByte;

// Whole-frame lengths, with the address byte and the two CRC bytes counted. The frame methods
// below share one path: refuse arguments that do not fit with FR_NO_REPLY before anything is sent,
// build the request in a member buffer, exchange it, check the reply, and only then store values
// under m_TableLock. A failed exchange or a refused reply therefore leaves the caller's tables as
// they were.
constexpr int kErrorReplyLength = 8;
constexpr int kPasswordReplyLength = 6;
constexpr int kCommandShortReply = 6;
constexpr int kPageReplyLength = 20;
constexpr int kVariablesReplyLength = 18;
constexpr int kStatusReplyLength = 16;
constexpr int kValue32ReplyLength = 20;
constexpr int kWaveReplyLength = 18;
// In a status reply item i sits at byte 3 + i, the last item at byte 13; the CRC follows.
constexpr int kFirstStatusByte = 3;
constexpr int kLastStatusByte = 13;

using wire::pageRegister;

bool isBitKind(int mode) { return mode >= CExtComm::kFirstBitKind && mode <= CExtComm::kLastBitKind; }

} // namespace

CExtComm::CExtComm()
{
    std::memset(m_ReadRequest, 0, sizeof m_ReadRequest);
    std::memset(m_ReadReply, 0, sizeof m_ReadReply);
    std::memset(m_WriteRequest, 0, sizeof m_WriteRequest);
    std::memset(m_WriteReply, 0, sizeof m_WriteReply);
}

// Sends the first bodyLength bytes of m_ReadRequest, a count that leaves out the CRC. The reply
// and its length stay in members that the next read overwrites, so they must be decoded before
// another read.
eFrameResult CExtComm::ReadExchange(int bodyLength, const ExchangeOptions& options)
{
    return Exchange(m_ReadRequest, bodyLength, m_ReadReply, m_nReadReplyLength, options);
}

// The argument is a byte offset from the start of the reply, not a word index: the first data word
// of a position read is ReadWord(2), the second ReadWord(4).
std::int32_t CExtComm::ReadWord(int byte) const { return wire::wordAt(m_ReadReply, static_cast<std::size_t>(byte)); }

// The frame methods take a result of 0 as an error reply of the device and return FR_DEVICE_ERROR;
// with any other result they go on to judge the reply by their own rules.
int CExtComm::CheckErrorReplyText(std::uint8_t replyByte1, std::uint8_t replyByte2, const std::string& prefix)
{
    return CheckExtErrorReply(replyByte1, replyByte2, prefix, m_pSoftLanguage, m_strErrorText);
}

int CExtComm::CheckErrorReply(std::uint8_t replyByte1, std::uint8_t replyByte2, int firstNumber, int secondNumber)
{
    return CheckErrorReplyText(replyByte1, replyByte2, ExtErrorPrefix(firstNumber, secondNumber));
}

// Turns the two mask bytes of a position read into ten flags, 1 meaning not available: items 0 to
// 7 are bits 0 to 7 of the low byte, items 8 and 9 are bits 0 and 1 of the high byte. With high
// 0x02 and low 0x05, items 0, 2 and 9 are missing. BulkReadFrame calls it with m_TableLock held.
void CExtComm::DecodeMissingMask(std::uint8_t maskHigh, std::uint8_t maskLow)
{
    for (int bit = 0; bit < 8; ++bit)
        m_byNotAvailable[static_cast<std::size_t>(bit)] = (maskLow >> bit) & 1;
    m_byNotAvailable[8] = maskHigh & 1;
    m_byNotAvailable[9] = (maskHigh >> 1) & 1;
}

// Checks count against the table that the mode selects, the other may be empty. A mode that is
// neither kListParams nor a bit kind is refused, which lets ListFrame treat whatever is not
// kListParams as bit rows.
bool CExtComm::ListFits(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits, int count)
{
    if (count < 1 || count > kMaxListItems)
        return false;
    if (mode == kListParams)
        return static_cast<std::size_t>(count) <= params.size();
    return isBitKind(mode) && static_cast<std::size_t>(count) <= bits.size();
}

// Reads count rows by their identifiers, which need not be consecutive, unlike the position reads
// below. The answer goes into the same rows the identifiers came from, matched by order alone.
eFrameResult CExtComm::ListFrame(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                 int stationAddr, int count)
{
    if (!ListFits(mode, params, bits, count))
        return FR_NO_REPLY;

    m_ReadRequest[0] = lowByte(stationAddr);
    m_ReadRequest[1] = wire::kExtReadList;
    for (int i = 0; i < count; ++i) {
        const std::int32_t id = mode == kListParams ? params[i].Id : bits[i].Id;
        m_ReadRequest[2 + 2 * i] = highByte(id);
        m_ReadRequest[3 + 2 * i] = lowByte(id);
    }
    // Address and function code, then two bytes for each identifier: three rows give a body of 8
    // bytes and a reply of 4 * 3 + 4 = 16.
    const eFrameResult sent = ReadExchange(2 + 2 * count, {.waitMs = kListWaitMs});
    if (sent != FR_OK)
        return sent;

    // A good reply for a single row is also 4 * 1 + 4 = 8 bytes long, so the length alone does not
    // prove an error. Only a result of 0 from the error check ends here; otherwise the reply goes
    // on to the normal checks.
    const int length = m_nReadReplyLength;
    if (length == kErrorReplyLength
        && CheckErrorReplyText(m_ReadReply[1], m_ReadReply[2], ExtErrorPrefix(m_ReadRequest[2], m_ReadRequest[3])) == 0)
        return FR_DEVICE_ERROR;
    if (length != 4 * count + 4 || m_ReadReply[1] != wire::kExtReadList || !ReplyCrcMatches(m_ReadReply, length))
        return FR_BAD_REPLY;

    // Taken after the exchange, so that the lock is held for the copying and not for the wait on
    // the device.
    std::lock_guard lock(m_TableLock);
    for (int i = 0; i < count; ++i) {
        // Each item takes four bytes, the value word and then a marker word that is 0xFFFF when
        // the device lacks the item. Item 1 has its value at byte 6 and its marker at byte 8. A
        // missing item is stored as 0, so bNotAvailable has to be read along with CurValue.
        const bool missing = ReadWord(4 + 4 * i) == 0xFFFF;
        const std::int32_t value = missing ? 0 : ReadWord(2 + 4 * i);
        if (mode == kListParams) {
            params[i].bNotAvailable = missing ? 1 : 0;
            params[i].CurValue = value;
        } else {
            bits[i].bNotAvailable = missing ? 1 : 0;
            bits[i].CurValue = value;
        }
    }
    return FR_OK;
}

// The exchange shared by BulkReadFrame and BlockFrame: count consecutive words from firstPosition.
// On FR_OK the checked reply is left in m_ReadReply for the caller to decode. The count travels in
// one byte, so callers must bound it first, as both do.
eFrameResult CExtComm::PositionReadExchange(int stationAddr, int firstPosition, int count,
                                            const ExchangeOptions& options)
{
    const std::uint8_t body[] = {lowByte(stationAddr),   wire::kExtPositionRead,           highByte(firstPosition),
                                 lowByte(firstPosition), static_cast<std::uint8_t>(count), 0x00};
    std::memcpy(m_ReadRequest, body, sizeof body);
    const eFrameResult sent = ReadExchange(static_cast<int>(sizeof body), options);
    if (sent != FR_OK)
        return sent;

    // Length and error reply are checked before anything is decoded: a reply of another
    // frame must never become a table's value.
    const int length = m_nReadReplyLength;
    if (length == kErrorReplyLength
        && CheckErrorReplyText(m_ReadReply[1], m_ReadReply[2], ExtErrorPrefix(body[2], body[3])) == 0)
        return FR_DEVICE_ERROR;
    // Two head bytes, count words, two mask bytes and the CRC: ten words make 26 bytes. One word
    // makes 8, the length of an error reply, which is why the error check above lets an
    // unrecognised 8-byte reply through to this test.
    if (length != 2 * count + 6 || !ReplyCrcMatches(m_ReadReply, length))
        return FR_BAD_REPLY;
    return FR_OK;
}

// Fills the first count rows of params by position; the rows' own identifiers are not sent, so the
// caller must pass a span whose order matches the device's from firstPosition on.
eFrameResult CExtComm::BulkReadFrame(int firstPosition, std::span<strParamRec> params, int stationAddr, int count)
{
    if (count < 1 || count > kMaxBulkItems || static_cast<std::size_t>(count) > params.size())
        return FR_NO_REPLY;

    const eFrameResult result = PositionReadExchange(stationAddr, firstPosition, count, {.waitMs = kBulkWaitMs});
    if (result != FR_OK)
        return result;

    std::lock_guard lock(m_TableLock);
    // The mask follows the last value word. With ten items the values take bytes 2 to 21, the mask
    // 22 and 23, and the CRC 24 and 25.
    DecodeMissingMask(m_ReadReply[2 * count + 2], m_ReadReply[2 * count + 3]);
    for (int i = 0; i < count; ++i) {
        const bool missing = m_byNotAvailable[static_cast<std::size_t>(i)] != 0;
        params[i].bNotAvailable = missing ? 1 : 0;
        params[i].CurValue = missing ? 0 : ReadWord(2 + 2 * i);
    }
    return FR_OK;
}

// Makes sure that the reply will hold the words the mode decodes and that the floor table has room
// for them. The floor range needs two words; a display code takes one word per floor, a position
// two.
bool CExtComm::BlockFits(int mode, std::span<strFloorRec> floors, int count)
{
    if (count < 1 || count > kMaxBlockWords)
        return false;
    switch (mode) {
    case kBlockFloorRange:
        return count >= 2;
    case kBlockDisplayCodes:
        return static_cast<std::size_t>(count) <= floors.size();
    case kBlockBaseValue:
        return true;
    case kBlockFloorPositions:
        // Halved because a position is two words: a count of 5 needs room for two floors, and the
        // odd last word is not decoded.
        return count >= 2 && static_cast<std::size_t>(count / 2) <= floors.size();
    default:
        return false;
    }
}

// Writes only the outputs of the given mode and leaves the other references alone. In
// kBlockFloorPositions baseValue is an input, added to each position, so it must already hold the
// base, for instance from an earlier kBlockBaseValue read.
eFrameResult CExtComm::BlockFrame(int mode, int& bottomFloor, int& topFloor, int& baseValue,
                                  std::span<strFloorRec> floors, int stationAddr, int count, int firstPosition)
{
    if (!BlockFits(mode, floors, count))
        return FR_NO_REPLY;

    // Block reads do not clear the queues first.
    const eFrameResult result =
        PositionReadExchange(stationAddr, firstPosition, count, {.waitMs = kBlockWaitMs, .clearFirst = false});
    if (result != FR_OK)
        return result;

    std::lock_guard lock(m_TableLock);
    switch (mode) {
    case kBlockFloorRange:
        // The top floor comes first in the reply, the bottom floor second.
        topFloor = ReadWord(2);
        bottomFloor = ReadWord(4);
        break;
    case kBlockDisplayCodes:
        for (int i = 0; i < count; ++i) {
            // One word carries both characters' codes as decimal pairs: 1203 gives LeftCode 12 and
            // RightCode 3.
            floors[i].LeftCode = ReadWord(2 + 2 * i) / 100;
            floors[i].RightCode = ReadWord(2 + 2 * i) % 100;
        }
        break;
    case kBlockBaseValue:
        baseValue = ReadWord(2);
        break;
    // Only kBlockFloorPositions gets here, since BlockFits has refused the unknown modes.
    default:
        for (int i = 0; i < count / 2; ++i) {
            // High word first: the words 0x0001 and 0x86A0 make 100000, and with a base of 500 the
            // floor is stored at 100500.
            const std::uint32_t value =
                static_cast<std::uint32_t>(ReadWord(2 + 4 * i)) << 16 | static_cast<std::uint32_t>(ReadWord(4 + 4 * i));
            // Unsigned sum: a position and base near the ends of the range wrap instead of overflowing.
            floors[i].FloorPos = static_cast<std::int32_t>(value + static_cast<std::uint32_t>(baseValue));
        }
        break;
    }
    return FR_OK;
}

// Looks only at the arguments the mode uses. Its refusal of unknown modes lets the last branch of
// WriteValueFrame stand for kWritePairs.
bool CExtComm::WriteFits(int mode, int value, std::span<const ExtIdValue> pairs, int pairCount)
{
    switch (mode) {
    case kWriteValue:
        return true;
    case kWritePassword:
        // Cut to 16 bits another password would be sent than the one typed.
        return value >= 0 && value <= 0xFFFF;
    case kWritePairs:
        return pairCount >= 1 && pairCount <= kMaxWritePairs && static_cast<std::size_t>(pairCount) <= pairs.size();
    default:
        return false;
    }
}

// Writes one value, a password or several identifier and value pairs. FR_OK means that the device
// confirmed the write: by its status byte for a password, by an exact echo for the others.
eFrameResult CExtComm::WriteValueFrame(int mode, int id, int value, int stationAddr, std::span<const ExtIdValue> pairs,
                                       int pairCount)
{
    if (!WriteFits(mode, value, pairs, pairCount))
        return FR_NO_REPLY;

    // Address, function code, identifier and value, which fits both the password and the single
    // value. The pairs branch replaces it: three pairs give 2 + 4 * 3 = 14.
    int bodyLength = 6;
    m_WriteRequest[0] = lowByte(stationAddr);
    if (mode == kWritePassword) {
        // The password always goes to kPasswordId; the id argument is not used in this mode.
        const std::uint8_t body[] = {wire::kExtPassword, highByte(kPasswordId), lowByte(kPasswordId), highByte(value),
                                     lowByte(value)};
        std::memcpy(m_WriteRequest + 1, body, sizeof body);
    } else if (mode == kWriteValue) {
        const std::uint8_t body[] = {wire::kExtWriteValues, highByte(id), lowByte(id), highByte(value), lowByte(value)};
        std::memcpy(m_WriteRequest + 1, body, sizeof body);
    } else {
        m_WriteRequest[1] = wire::kExtWriteValues;
        for (int i = 0; i < pairCount; ++i) {
            std::uint8_t* pair = m_WriteRequest + 2 + 4 * i;
            pair[0] = highByte(pairs[i].Id);
            pair[1] = lowByte(pairs[i].Id);
            pair[2] = highByte(pairs[i].Value);
            pair[3] = lowByte(pairs[i].Value);
        }
        bodyLength = 2 + 4 * pairCount;
    }
    const eFrameResult sent =
        Exchange(m_WriteRequest, bodyLength, m_WriteReply, m_nWriteReplyLength, {.waitMs = kWriteWaitMs});
    if (sent != FR_OK)
        return sent;

    const int length = m_nWriteReplyLength;
    // Handled apart because a password is answered with a 6-byte status frame and not an echo, so
    // the comparison further down would reject it.
    if (mode == kWritePassword) {
        if (length == kErrorReplyLength && CheckErrorReplyText(m_WriteReply[1], m_WriteReply[2], {}) == 0)
            return FR_DEVICE_ERROR;
        if (length != kPasswordReplyLength)
            return FR_BAD_REPLY;
        // A refused password has its own result, so the caller can tell it from a damaged reply.
        return m_WriteReply[2] == 1 ? FR_OK : FR_PWD_REFUSED;
    }
    // The echo of a single value is 6 + 2 = 8 bytes, as long as an error reply. The error check
    // comes first, and a reply it does not recognise is then compared as an echo.
    if (length == kErrorReplyLength
        && CheckErrorReplyText(m_WriteReply[1], m_WriteReply[2], ExtErrorPrefix(m_WriteRequest[4], m_WriteRequest[5]))
               == 0)
        return FR_DEVICE_ERROR;
    // The echo: same length, function code and every identifier and value as sent. Its
    // address and CRC are not examined.
    if (length != bodyLength + 2 || std::memcmp(m_WriteReply + 1, m_WriteRequest + 1, bodyLength - 1) != 0)
        return FR_BAD_REPLY;
    return FR_OK;
}

// Sends a fault reset or a call; value is the call number and is ignored by the reset. Any other
// mode returns FR_NO_REPLY without sending.
eFrameResult CExtComm::CommandFrame(int mode, int value, int stationAddr)
{
    int bodyLength = 0;
    m_WriteRequest[0] = lowByte(stationAddr);
    if (mode == kWriteFaultReset) {
        const std::uint8_t body[] = {wire::kExtFaultReset, 0x00, 0x00};
        std::memcpy(m_WriteRequest + 1, body, sizeof body);
        bodyLength = 4;
    } else if (mode == kWriteCarCall || mode == kWriteHallUp || mode == kWriteHallDown) {
        // Up and down calls share one register, and only the offset added to the number tells them
        // apart: for 5, an up call sends 0x45 and a down call 0x85. A car call for 5 also sends
        // 0x45, but to its own register.
        const std::uint16_t reg = mode == kWriteCarCall ? kCarCallRegister : kHallCallRegister;
        // Up and car calls carry the number + 0x40 in the low byte; a down call number + 0x80.
        const int word = mode == kWriteHallDown ? (value + 0x80) & 0xFFFF : (value + 0x40) & 0xFF;
        const std::uint8_t body[] = {wire::kExtPage, wire::kExtPageWrite, 0x00, highByte(reg), lowByte(reg),
                                     highByte(word), lowByte(word),       0x00, 0x00};
        std::memcpy(m_WriteRequest + 1, body, sizeof body);
        bodyLength = 10;
    } else {
        return FR_NO_REPLY;
    }
    const eFrameResult sent =
        Exchange(m_WriteRequest, bodyLength, m_WriteReply, m_nWriteReplyLength, {.waitMs = kWriteWaitMs});
    if (sent != FR_OK)
        return sent;

    // No good command reply is 8 bytes long, so here, unlike in the reads and value writes, an
    // unrecognised 8-byte reply is bad at once.
    const int length = m_nWriteReplyLength;
    if (length == kErrorReplyLength) {
        const bool error =
            CheckErrorReplyText(m_WriteReply[1], m_WriteReply[2], ExtErrorPrefix(m_WriteRequest[1], m_WriteRequest[2]))
            == 0;
        return error ? FR_DEVICE_ERROR : FR_BAD_REPLY;
    }
    // Two lengths are accepted, the short reply and a full page; their contents beyond the CRC are
    // not compared with the command.
    if (length != kCommandShortReply && length != kPageReplyLength)
        return FR_BAD_REPLY;
    return ReplyCrcMatches(m_WriteReply, length) ? FR_OK : FR_BAD_REPLY;
}

// Reads one terminal page into bitGroup. A page without a register, for which pageRegister gives
// 0, is refused before anything is sent.
eFrameResult CExtComm::PageFrame(int page, strExtBitGroup* bitGroup, int stationAddr)
{
    const std::uint16_t reg = pageRegister(page);
    if (reg == 0 || bitGroup == nullptr)
        return FR_NO_REPLY;

    const std::uint8_t body[] = {lowByte(stationAddr),
                                 wire::kExtPage,
                                 wire::kExtPageRead,
                                 0x00,
                                 highByte(reg),
                                 lowByte(reg),
                                 0x00,
                                 0x00,
                                 0x00,
                                 0x00};
    std::memcpy(m_ReadRequest, body, sizeof body);
    const eFrameResult sent = ReadExchange(static_cast<int>(sizeof body), {.waitMs = kPageWaitMs});
    if (sent != FR_OK)
        return sent;

    const int length = m_nReadReplyLength;
    if (length == kErrorReplyLength
        && CheckErrorReplyText(m_ReadReply[1], m_ReadReply[2], ExtErrorPrefix(body[4], body[5])) == 0)
        return FR_DEVICE_ERROR;
    if (length != kPageReplyLength || m_ReadReply[1] != wire::kExtPage || !ReplyCrcMatches(m_ReadReply, length))
        return FR_BAD_REPLY;

    std::lock_guard lock(m_TableLock);
    // Pages 2 and 3 share StatusWords1 and the other pages share StatusWords2, so reading page 3
    // replaces the words that page 2 left. Use the words of one page before reading its partner.
    auto& words = page == 2 || page == 3 ? bitGroup->StatusWords1 : bitGroup->StatusWords2;
    for (int i = 0; i < kPageWords; ++i)
        words[static_cast<std::size_t>(i)] = ReadWord(4 + 2 * i);
    return FR_OK;
}

// The call modes write into the member spans m_CarCallWords and m_HallCallWords, so those must be
// large enough before the frame is sent; an empty span makes the read return FR_NO_REPLY. Only
// kMonitorItems looks at count.
bool CExtComm::MonitorFits(int mode, std::span<strExtRealTimeRec> items, int count) const
{
    switch (mode) {
    case kMonitorItems:
        return count >= 1 && count <= kMonitorItemsPerFrame && static_cast<std::size_t>(count) <= items.size();
    case kMonitorStatus:
    case kMonitorStatusAlso:
        return true; // the items written are bounded by the status table given
    case kMonitorCarCalls:
        return m_CarCallWords.size() >= static_cast<std::size_t>(kCarCallWords);
    case kMonitorHallCalls:
        return m_HallCallWords.size() >= static_cast<std::size_t>(kHallCallWords);
    case kMonitorValue32:
        return true;
    default:
        return false;
    }
}

// One monitor read in two matching switches: the first builds the request and sets the one reply
// length allowed, the second decodes. A new mode needs a case in both and in MonitorFits, because
// the defaults stand for kMonitorValue32. The station address comes from m_nStationAddr and not
// from an argument; position serves the 32-bit value alone.
eFrameResult CExtComm::MonitorFrame(int mode, std::span<strExtRealTimeRec> items, std::span<strSysRec> sysItems,
                                    int count, int position)
{
    if (!MonitorFits(mode, items, count))
        return FR_NO_REPLY;

    m_ReadRequest[0] = lowByte(m_nStationAddr);
    int bodyLength = 0;
    int replyLength = 0;
    switch (mode) {
    case kMonitorItems: {
        const std::uint8_t head[] = {wire::kExtSampling, wire::kSampleRealTime, 0x00, 0x00, 0x00, 0x00, 0x00};
        std::memcpy(m_ReadRequest + 1, head, sizeof head);
        for (int i = 0; i < kMonitorItemsPerFrame; ++i) {
            // The frame has a fixed number of slots and a 16-byte body whatever the count, so
            // slots past count get identifier 0. This also keeps items from being read beyond the
            // rows that MonitorFits checked.
            const std::int32_t id = i < count ? items[i].Id : 0;
            m_ReadRequest[8 + 2 * i] = highByte(id);
            m_ReadRequest[9 + 2 * i] = lowByte(id);
        }
        bodyLength = 16;
        replyLength = kVariablesReplyLength;
        break;
    }
    case kMonitorStatus:
    case kMonitorStatusAlso:
        m_ReadRequest[1] = wire::kExtStatus;
        m_ReadRequest[2] = 0x00;
        m_ReadRequest[3] = 0x00;
        bodyLength = 4;
        replyLength = kStatusReplyLength;
        break;
    case kMonitorCarCalls:
    case kMonitorHallCalls: {
        const std::uint16_t reg = mode == kMonitorCarCalls ? kCarCallRegister : kHallCallRegister;
        const std::uint8_t body[] = {
            wire::kExtPage, wire::kExtPageRead, 0x00, highByte(reg), lowByte(reg), 0x00, 0x00, 0x00, 0x00};
        std::memcpy(m_ReadRequest + 1, body, sizeof body);
        bodyLength = 10;
        replyLength = kPageReplyLength;
        break;
    }
    default:
        m_ReadRequest[1] = wire::kExtValue32;
        m_ReadRequest[2] = highByte(position);
        m_ReadRequest[3] = lowByte(position);
        bodyLength = 4;
        replyLength = kValue32ReplyLength;
        break;
    }

    // Monitor reads do not clear the queues first. Their replies have one length each, so
    // an 8-byte error reply is a bad reply here.
    const eFrameResult sent = ReadExchange(bodyLength, {.waitMs = kMonitorWaitMs, .clearFirst = false});
    if (sent != FR_OK)
        return sent;
    if (m_nReadReplyLength != replyLength || !ReplyCrcMatches(m_ReadReply, m_nReadReplyLength))
        return FR_BAD_REPLY;

    std::lock_guard lock(m_TableLock);
    switch (mode) {
    // Only the first count values are copied; the words of the padded slots are dropped.
    case kMonitorItems:
        for (int i = 0; i < count; ++i)
            items[i].Value = ReadWord(static_cast<int>(wire::kVariableValuesByte) + 2 * i);
        break;
    case kMonitorStatus:
    case kMonitorStatusAlso: {
        // Never below the first item nor past the table, and only bytes of the reply's data.
        const int statusCount = std::min<int>(m_nSysCount, static_cast<int>(sysItems.size()));
        if (statusCount < 1)
            break;
        // The last item is taken from byte 13 whatever the table's size, the ones before it from
        // byte 3 on. With 5 items, items 0 to 3 come from bytes 3 to 6 and item 4 from byte 13.
        // With 14, items 0 to 10 come from bytes 3 to 13, item 13 from byte 13 again, and items 11
        // and 12 keep their old values.
        for (int i = 0; i < statusCount - 1 && kFirstStatusByte + i <= kLastStatusByte; ++i)
            sysItems[i].Value = m_ReadReply[kFirstStatusByte + i];
        sysItems[statusCount - 1].Value = m_ReadReply[kLastStatusByte];
        break;
    }
    case kMonitorCarCalls:
        for (int i = 0; i < kCarCallWords; ++i)
            m_CarCallWords[i] = ReadWord(4 + 2 * i);
        break;
    case kMonitorHallCalls:
        for (int i = 0; i < kHallCallWords; ++i)
            m_HallCallWords[i] = ReadWord(4 + 2 * i);
        break;
    default:
        // Joined as unsigned, high word first, and then read as signed: 0xFFFF and 0xFFFE give -2.
        m_nValue32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadWord(4)) << 16
                                               | static_cast<std::uint32_t>(ReadWord(6)));
        break;
    }
    return FR_OK;
}

// Starts a cache run, polls it, or samples in real time, for the four channel codes held in wave.
// The answer goes back into the same record. FR_OK says only that the reply was good; in the cache
// modes HasValues and Remaining tell whether there are values to take.
eFrameResult CExtComm::WaveFrame(int mode, int delay, int stationAddr, strExtWaveData& wave)
{
    std::uint8_t subCode = 0;
    switch (mode) {
    case kWaveCacheStart:
        subCode = wire::kSampleCacheStart;
        break;
    case kWaveCachePoll:
        subCode = wire::kSampleCachePoll;
        break;
    case kWaveRealTime:
        subCode = wire::kSampleRealTime;
        break;
    default:
        return FR_NO_REPLY;
    }
    // Only the start of a cache run carries the delay; the other modes send 0 there, whatever the
    // caller passed.
    const int sentDelay = mode == kWaveCacheStart ? delay : 0;
    const std::uint8_t head[] = {lowByte(stationAddr), wire::kExtSampling, subCode, 0x00,
                                 highByte(sentDelay),  lowByte(sentDelay), 0x00,    0x00};
    std::memcpy(m_ReadRequest, head, sizeof head);
    // The codes go into every request, polls included, so they should stay the same in wave for as
    // long as a run lasts.
    for (int channel = 0; channel < kWaveChannelCount; ++channel) {
        const std::int32_t code = wave.ChannelCode(channel);
        m_ReadRequest[8 + 2 * channel] = highByte(code);
        m_ReadRequest[9 + 2 * channel] = lowByte(code);
    }
    const eFrameResult sent = ReadExchange(16, {.waitMs = kWaveWaitMs});
    if (sent != FR_OK)
        return sent;
    // An 8-byte error reply gets no check of its own here and fails on its length as a bad reply.
    if (m_nReadReplyLength != kWaveReplyLength || !ReplyCrcMatches(m_ReadReply, m_nReadReplyLength))
        return FR_BAD_REPLY;

    // The cache state in byte 2, the cache progress in bytes 4 and 5, the four channel values
    // from byte 8: in real time as in the cache modes, unlike the monitor's read of the same
    // request.
    const auto takeValues = [&] {
        for (int channel = 0; channel < kWaveChannelCount; ++channel)
            wave.ChannelValue(channel) = ReadWord(static_cast<int>(wire::kWaveValuesByte) + 2 * channel);
    };
    std::lock_guard lock(m_TableLock);
    // Real time takes the values without looking at the state byte and leaves HasValues and
    // Remaining untouched.
    if (mode == kWaveRealTime) {
        takeValues();
        return FR_OK;
    }
    switch (m_ReadReply[2]) {
    // While the cache fills, Remaining takes the progress word and the channel values keep what
    // they held before.
    case kCacheNotReady:
        wave.HasValues() = 0;
        wave.Remaining() = ReadWord(4);
        break;
    case kCacheValues:
        wave.HasValues() = 1;
        takeValues();
        break;
    // The -1 marks the end of the cached values. HasValues is not changed, so a reader must look
    // at Remaining to notice the end.
    case kCacheExhausted:
        wave.Remaining() = -1;
        break;
    // An unknown state changes nothing in the record and still counts as a good exchange.
    default:
        break;
    }
    return FR_OK;
}
