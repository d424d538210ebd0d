#include "ExtendedProtocolResponder.h"

namespace zuntsim {

namespace {

std::uint16_t wordAt(ByteView frame, std::size_t index)
{
    return static_cast<std::uint16_t>(frame[index] << 8 | frame[index + 1]);
}

void appendWord(Bytes& frame, std::uint16_t word)
{
    frame.push_back(static_cast<std::uint8_t>(word >> 8));
    frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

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
    case 0x80: return 4;
    case 0x81:
    case 0x82:
    case 0x86: return 6;
    case 0x88:
    case 0x89: return 8;
    case 0x91: return 12;
    case 0x87: return 18;
    default: return 0;
    }
}

} // namespace

ExtendedProtocolResponder::ExtendedProtocolResponder(ExtendedDevice& device) : device_(device) {}

std::size_t ExtendedProtocolResponder::requestLength(ByteView head) const
{
    if (head.size() < 2)
        return kNeedMoreBytes;
    const std::size_t length = fixedLength(head[1]);
    return length ? length : kEndsAtSilence;
}

Bytes ExtendedProtocolResponder::errorReply(ByteView request, std::uint8_t code) const
{
    return finished({request.empty() ? std::uint8_t{0} : request[0], kErrorFunction, code, 0x00, 0x00, 0x00});
}

Bytes ExtendedProtocolResponder::respond(ByteView request)
{
    if (request.size() < 4)
        return {};
    const std::uint8_t function = request[1];
    const std::size_t fixed = fixedLength(function);
    if (!fixed && function != 0x84 && function != 0x85)
        return {};
    if (fixed && request.size() != fixed)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    switch (function) {
    case 0x80: return probe(request);
    case 0x84: return listRead(request);
    case 0x89: return blockRead(request);
    case 0x85: return writeValues(request);
    case 0x88: return password(request);
    case 0x91: return page(request);
    case 0x81: return faultReset(request);
    case 0x87: return sampling(request);
    case 0x82: return status(request);
    case 0x86: return value32(request);
    default:
        // Silent, like the controller: a register-protocol probe must not find a kind-3 device.
        return {};
    }
}

Bytes ExtendedProtocolResponder::probe(ByteView request) const
{
    return finished({request[0], 0x80, 0x09, 0x20});
}

Bytes ExtendedProtocolResponder::listRead(ByteView request) const
{
    const std::size_t count = (request.size() - 4) / 2;
    if (request.size() % 2 != 0 || count == 0 || count > kMaxListCount)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    Bytes reply{request[0], 0x84};
    for (std::size_t i = 0; i < count; ++i) {
        const ExtendedDevice::ItemValue item = device_.itemById(wordAt(request, 2 + 2 * i));
        appendWord(reply, item.available ? item.value : 0);
        appendWord(reply, item.available ? 0x0000 : 0xFFFF);
    }
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::blockRead(ByteView request) const
{
    const std::size_t first = wordAt(request, 2);
    const std::size_t count = request[4];
    if (count == 0 || count > kMaxBlockCount)
        return errorReply(request, ExtendedDevice::kValueOutOfRange);
    Bytes reply{request[0], 0x89};
    std::uint16_t missing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ExtendedDevice::ItemValue item = device_.itemAt(first + i);
        appendWord(reply, item.available ? item.value : 0);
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
    for (std::size_t at = 2; at + 4 <= request.size() - 2; at += 4)
        pairs.emplace_back(wordAt(request, at), wordAt(request, at + 2));
    if (const auto refused = device_.write(pairs))
        return errorReply(request, *refused);
    return Bytes(request.begin(), request.end());
}

Bytes ExtendedProtocolResponder::password(ByteView request)
{
    if (request[2] != 0x02 || request[3] != 0x2D)
        return errorReply(request, ExtendedDevice::kInvalidIdentifier);
    const bool accepted = device_.sendPassword(wordAt(request, 4));
    return finished({request[0], 0x88, static_cast<std::uint8_t>(accepted ? 1 : 0), 0x00});
}

Bytes ExtendedProtocolResponder::page(ByteView request)
{
    const std::uint16_t reg = wordAt(request, 4);
    if (request[2] == 0x02 && request[3] == 0x00) {
        if (const auto refused = device_.call(reg, wordAt(request, 6)))
            return errorReply(request, *refused);
        return finished({request[0], 0x91, 0x02, 0x00});
    }
    if (request[2] != 0x01 || request[3] != 0x00)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    const auto words = device_.readWords(reg);
    if (!words)
        return errorReply(request, ExtendedDevice::kInvalidIdentifier);
    Bytes reply{request[0], 0x91, 0x01, 0x00};
    for (const std::uint16_t word : *words)
        appendWord(reply, word);
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::faultReset(ByteView request)
{
    device_.resetFault();
    return finished({request[0], 0x81, 0x00, 0x00});
}

Bytes ExtendedProtocolResponder::sampling(ByteView request)
{
    const std::uint8_t subCode = request[2];
    std::array<std::uint16_t, 4> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i)
        channels[i] = wordAt(request, 8 + 2 * i);

    Bytes reply(16, 0);
    reply[0] = request[0];
    reply[1] = 0x87;
    if (subCode == 1) {
        // The real-time read, of monitor values or of wave channels: the values from byte 4.
        reply[2] = 0x01;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const ExtendedDevice::ItemValue item = device_.itemById(channels[i]);
            reply[4 + 2 * i] = static_cast<std::uint8_t>(item.value >> 8);
            reply[5 + 2 * i] = static_cast<std::uint8_t>(item.value & 0xFF);
        }
        return finished(std::move(reply));
    }
    if (subCode != 2 && subCode != 3)
        return errorReply(request, ExtendedDevice::kInvalidCommand);
    const WaveCache::Poll poll = subCode == 3 ? device_.startCache(wordAt(request, 4), channels) : device_.pollCache();
    reply[2] = poll.state;
    reply[4] = static_cast<std::uint8_t>(poll.progress >> 8);
    reply[5] = static_cast<std::uint8_t>(poll.progress & 0xFF);
    for (std::size_t i = 0; i < poll.values.size(); ++i) {
        reply[8 + 2 * i] = static_cast<std::uint8_t>(poll.values[i] >> 8);
        reply[9 + 2 * i] = static_cast<std::uint8_t>(poll.values[i] & 0xFF);
    }
    return finished(std::move(reply));
}

Bytes ExtendedProtocolResponder::status(ByteView request) const
{
    const std::vector<std::uint8_t> bytes = device_.statusBytes();
    Bytes reply(14, 0);
    reply[0] = request[0];
    reply[1] = 0x82;
    reply[2] = static_cast<std::uint8_t>(bytes.size());
    // Items from byte 3; the last item always in byte 13.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        reply[3 + i] = bytes[i];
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
    reply[1] = 0x86;
    reply[2] = request[2];
    reply[3] = request[3];
    for (int i = 0; i < 4; ++i)
        reply[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(*value >> (24 - 8 * i));
    return finished(std::move(reply));
}

} // namespace zuntsim
