/*
 * Answers requests of the extended protocol by turning them into calls on an ExtendedDevice and
 * packing the results into fixed byte positions. requestLength() tells the caller where a request
 * ends; respond() then remembers it, checks its length and passes it to the handler for its
 * function code. Handlers of fixed-length requests index the bytes without checks of their own, so
 * they rely on that length test. Refusals go through errorReply(). The state kept here between
 * requests is previousRequest_, which sampling() needs to tell two kinds of read apart.
 */
#include "ExtendedProtocolResponder.h"

#include "devicelink/WireFormat.h"

#include <algorithm>

namespace zuntsim {

namespace {

using wire::appendWord;
using wire::highByte;
using wire::lowByte;
using wire::wordAt;

// Takes the frame by value, so a handler can pass a braced list or move its reply in. The CRC has
// to go on last, as it covers the bytes before it.
Bytes finished(Bytes frame)
{
    appendCrc(frame);
    return frame;
}

// Request lengths fixed by the function code; 0x84 and 0x85 carry a number of items that only
// their length tells, so they end at the silence after them.
std::size_t fixedLength(std::uint8_t function)
{
    switch (function) {
    case wire::kExtProbe:
        return 4;
    case wire::kExtFaultReset:
    case wire::kExtStatus:
    case wire::kExtValue32:
        return 6;
    case wire::kExtPassword:
    case wire::kExtPositionRead:
        return 8;
    case wire::kExtPage:
        return 12;
    case wire::kExtSampling:
        return 18;
    default:
        // 0 stands for the variable-length functions and for unknown codes alike; respond()
        // separates the two.
        return 0;
    }
}

} // namespace

ExtendedProtocolResponder::ExtendedProtocolResponder(ExtendedDevice& device) : device_(device) {}

std::size_t ExtendedProtocolResponder::requestLength(ByteView head) const
{
    // The function code is the second byte, so no length can be told before two bytes are in.
    if (head.size() < 2)
        return kNeedMoreBytes;
    const std::size_t length = fixedLength(head[1]);
    // A plain 0 would mean kNeedMoreBytes to the caller, so a length that is not fixed becomes
    // kEndsAtSilence.
    return length ? length : kEndsAtSilence;
}

Bytes ExtendedProtocolResponder::errorReply(ByteView request, std::uint8_t code) const
{
    // An empty request has no address to repeat, so 0 takes its place. Six bytes and the CRC make
    // the 8-byte reply.
    return finished({request.empty() ? std::uint8_t{0} : request[0], kErrorFunction, code, 0x00, 0x00, 0x00});
}

Bytes ExtendedProtocolResponder::respond(ByteView request)
{
    // After the swap previousRequest_ holds this request and the local holds the one before it.
    // This comes ahead of the early returns, so ignored and refused requests count as the previous
    // one too.
    Bytes previous(request.begin(), request.end());
    previous.swap(previousRequest_);
    // Address, function code and CRC take four bytes; listRead() and writeValues() subtract 4 from
    // the size and would wrap below that.
    if (request.size() < 4)
        return {};
    const std::uint8_t function = request[1];
    const std::size_t fixed = fixedLength(function);
    if (!fixed && function != wire::kExtReadList && function != wire::kExtWriteValues)
        return {};
    // A request cut short by a silence ends up here with the wrong size. Past this test the
    // fixed-length handlers may read up to their known length.
    if (fixed && request.size() != fixed)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    switch (function) {
    case wire::kExtProbe:
        return probe(request);
    case wire::kExtReadList:
        return listRead(request);
    case wire::kExtPositionRead:
        return blockRead(request);
    case wire::kExtWriteValues:
        return writeValues(request);
    case wire::kExtPassword:
        return password(request);
    case wire::kExtPage:
        return page(request);
    case wire::kExtFaultReset:
        return faultReset(request);
    case wire::kExtSampling:
        return sampling(request, previous);
    case wire::kExtStatus:
        return status(request);
    case wire::kExtValue32:
        return value32(request);
    default:
        // Silent, like the controller: a register-protocol probe must not find a kind-3 device.
        return {};
    }
}

Bytes ExtendedProtocolResponder::probe(ByteView request) const
{
    return finished({request[0], wire::kExtProbe, 0x09, 0x20});
}

Bytes ExtendedProtocolResponder::listRead(ByteView request) const
{
    // Two bytes before the identifiers and two of CRC after them are not items: 10 bytes give (10
    // - 4) / 2 = 3. The division would drop a stray byte unnoticed, hence the test for an odd
    // size.
    const std::size_t count = (request.size() - 4) / 2;
    if (request.size() % 2 != 0 || count == 0 || count > kMaxListCount)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    Bytes reply{request[0], wire::kExtReadList};
    for (std::size_t i = 0; i < count; ++i) {
        const ExtendedDevice::ItemValue item = device_.itemById(wordAt(request, 2 + 2 * i));
        // An item that is not available still takes its four bytes, so the places in the reply
        // match those in the request.
        appendWord(reply, item.available ? item.value : 0);
        appendWord(reply, item.available ? 0x0000 : 0xFFFF);
    }
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::blockRead(ByteView request) const
{
    // Held as size_t, so first + i can run past 0xFFFF instead of wrapping round to position 0.
    const std::size_t first = wordAt(request, 2);
    const std::size_t count = request[4];
    if (count == 0 || count > kMaxBlockCount)
        return errorReply(request, ExtendedDevice::kValueOutOfRange);
    Bytes reply{request[0], wire::kExtPositionRead};
    std::uint16_t missing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ExtendedDevice::ItemValue item = device_.itemAt(first + i);
        appendWord(reply, item.available ? item.value : 0);
        // The mask covers only the first ten positions, bit i for first + i: with offsets 1 and 3
        // missing it is 0x000A. A later missing item shows just as the value 0.
        if (!item.available && i < 10)
            missing = static_cast<std::uint16_t>(missing | 1u << i);
    }
    appendWord(reply, missing);
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::writeValues(ByteView request)
{
    const std::size_t body = request.size() - 4;
    if (body == 0 || body % 4 != 0)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    // Pairs start at byte 2 and stop before the CRC: a 12-byte request has a body of 8 and yields
    // the pairs at 2 and 6.
    for (std::size_t at = 2; at + 4 <= request.size() - 2; at += 4)
        pairs.emplace_back(wordAt(request, at), wordAt(request, at + 2));
    if (const auto refused = device_.write(pairs))
        return errorReply(request, *refused);
    // The echo still ends with the CRC it came with, so it must not pass through finished().
    return Bytes(request.begin(), request.end());
}

Bytes ExtendedProtocolResponder::password(ByteView request)
{
    if (wordAt(request, 2) != wire::kExtPasswordId)
        return errorReply(request, ExtendedDevice::kInvalidIdentifier);
    // A wrong password is a normal reply with 0 in byte 2; only a wrong identifier draws the error
    // reply.
    const bool accepted = device_.sendPassword(wordAt(request, 4));
    return finished({request[0], wire::kExtPassword, static_cast<std::uint8_t>(accepted ? 1 : 0), 0x00});
}

Bytes ExtendedProtocolResponder::page(ByteView request)
{
    const std::uint16_t reg = wordAt(request, 4);
    // A write takes its value from bytes 6 and 7; a read ignores them.
    if (request[2] == wire::kExtPageWrite && request[3] == 0x00) {
        if (const auto refused = device_.call(reg, wordAt(request, 6)))
            return errorReply(request, *refused);
        return finished({request[0], wire::kExtPage, wire::kExtPageWrite, 0x00});
    }
    if (request[2] != wire::kExtPageRead || request[3] != 0x00)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    const auto words = device_.readWords(reg);
    if (!words)
        return errorReply(request, ExtendedDevice::kInvalidIdentifier);
    Bytes reply{request[0], wire::kExtPage, wire::kExtPageRead, 0x00};
    for (const std::uint16_t word : *words)
        appendWord(reply, word);
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::faultReset(ByteView request)
{
    device_.resetFault();
    return finished({request[0], wire::kExtFaultReset, 0x00, 0x00});
}

bool ExtendedProtocolResponder::isMonitorRead(ByteView request, const Bytes& previous,
                                              const std::array<std::uint16_t, 4>& codes) const
{
    switch (device_.samplingReads()) {
    case SamplingReads::kMonitor:
        return true;
    case SamplingReads::kWave:
        return false;
    case SamplingReads::kByRequest:
        break;
    }
    // The same request twice in a row is taken for the wave read, as are codes that form no
    // monitor group. This form of std::equal compares lengths too, so the empty previous request
    // before the very first one counts as different.
    return device_.isMonitorGroup(codes)
           && !std::equal(request.begin(), request.end(), previous.begin(), previous.end());
}

Bytes ExtendedProtocolResponder::sampling(ByteView request, const Bytes& previous)
{
    const std::uint8_t subCode = request[2];
    std::array<std::uint16_t, 4> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i)
        channels[i] = wordAt(request, 8 + 2 * i);

    // The CRC brings this to 18 bytes. Four values from byte 8 end exactly at byte 15; from byte 4
    // they end at byte 11 and the rest stays 0.
    Bytes reply(16, 0);
    reply[0] = request[0];
    reply[1] = wire::kExtSampling;
    if (subCode == wire::kSampleRealTime) {
        // The current values of the four identifiers, where the read that asked looks for them.
        reply[2] = wire::kSampleRealTime;
        const std::size_t from =
            isMonitorRead(request, previous, channels) ? wire::kVariableValuesByte : wire::kWaveValuesByte;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const ExtendedDevice::ItemValue item = device_.itemById(channels[i]);
            reply[from + 2 * i] = highByte(item.value);
            reply[from + 1 + 2 * i] = lowByte(item.value);
        }
        return finished(std::move(reply));
    }
    if (subCode != wire::kSampleCachePoll && subCode != wire::kSampleCacheStart)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    // Only a start uses the delay in bytes 4 and 5 and the channels; a poll ignores both.
    const WaveCache::Poll poll =
        subCode == wire::kSampleCacheStart ? device_.startCache(wordAt(request, 4), channels) : device_.pollCache();
    reply[2] = poll.state;
    reply[4] = highByte(poll.progress);
    reply[5] = lowByte(poll.progress);
    for (std::size_t i = 0; i < poll.values.size(); ++i) {
        reply[wire::kWaveValuesByte + 2 * i] = highByte(poll.values[i]);
        reply[wire::kWaveValuesByte + 1 + 2 * i] = lowByte(poll.values[i]);
    }
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::status(ByteView request) const
{
    const std::vector<std::uint8_t> bytes = device_.statusBytes();
    // With five items, bytes 3 to 6 hold the first four, bytes 7 to 12 stay 0 and byte 13 holds
    // the fifth. There is room for eleven.
    Bytes reply(14, 0);
    reply[0] = request[0];
    reply[1] = wire::kExtStatus;
    reply[2] = static_cast<std::uint8_t>(bytes.size());
    // Items from byte 3; the last item always in byte 13.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        reply[3 + i] = bytes[i];
    // back() must not be called on an empty vector; byte 13 then stays 0, like the count.
    if (!bytes.empty())
        reply[13] = bytes.back();
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::value32(ByteView request) const
{
    const auto value = device_.value32(wordAt(request, 2));
    if (!value)
        return errorReply(request, ExtendedDevice::kInvalidIdentifier);
    Bytes reply(18, 0);
    reply[0] = request[0];
    reply[1] = wire::kExtValue32;
    reply[2] = request[2];
    reply[3] = request[3];
    // Shifts of 24, 16, 8 and 0 put the high byte first: 0x01020304 becomes 01 02 03 04.
    for (int i = 0; i < 4; ++i)
        reply[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(*value >> (24 - 8 * i));
    return finished(std::move(reply));
}

} // namespace zuntsim
