/*
 * Answers requests of the register protocol from the register map, with an optional device that
 * gets the first say. requestLength tells the receiver how many bytes to collect, and respond then
 * picks the read, write or error reply. respond does not check the CRC or the station address;
 * RequestHandler does both before calling it. An empty result means that nothing is sent.
 */
#include "RegisterProtocolResponder.h"

#include "RegisterDevice.h"

#include "devicelink/WireFormat.h"

namespace zuntsim {

namespace {

constexpr std::size_t kFixedRequestLength = 8;

using wire::appendWord;
using wire::wordAt;

} // namespace

RegisterProtocolResponder::RegisterProtocolResponder(RegisterMap& registers, RegisterDevice* device,
                                                     bool standardReadReplies)
    : registers_(registers), device_(device), standardReadReplies_(standardReadReplies)
{
}

std::size_t RegisterProtocolResponder::requestLength(ByteView head) const
{
    // The function code is the second byte, so the length cannot be known before it has arrived.
    if (head.size() < 2)
        return kNeedMoreBytes;
    switch (head[1]) {
    case kReadRegisters:
    case kWriteRegister:
        return kFixedRequestLength;
    default:
        return kEndsAtSilence;
    }
}

Bytes RegisterProtocolResponder::respond(ByteView request)
{
    if (request.size() < 2)
        return {};
    // The function is judged before the length, since an unknown function may come with any length
    // and still gets an error reply. A read or write of the wrong length gets silence.
    const bool fixedFunction = request[1] == kReadRegisters || request[1] == kWriteRegister;
    if (!fixedFunction)
        return errorReply(request, kUnknownFunction);
    if (request.size() != kFixedRequestLength)
        return {};
    return request[1] == kReadRegisters ? readReply(request) : writeReply(request);
}

Bytes RegisterProtocolResponder::errorReply(ByteView request, std::uint8_t code) const
{
    // Missing request bytes become 0, so even an empty request gives a full reply. A bad count
    // from station 1 gives 01 03 80 01 00 05 and the CRC.
    Bytes reply{request.empty() ? std::uint8_t{0} : request[0],
                request.size() < 2 ? std::uint8_t{0} : request[1],
                wire::kRegisterErrorMarkHigh,
                wire::kRegisterErrorMarkLow,
                0x00,
                code};
    appendCrc(reply);
    return reply;
}

Bytes RegisterProtocolResponder::readReply(ByteView request) const
{
    const std::uint16_t first = wordAt(request, 2);
    const std::uint16_t count = wordAt(request, 4);
    if (count == 0 || count > kMaxReadCount)
        return errorReply(request, kBadCount);
    // The device is asked before the registers are looked up, so its refusal wins over
    // kUnknownRegister.
    if (device_)
        if (const auto refused = device_->refuseRead(first, count))
            return errorReply(request, *refused);
    const auto words = registers_.readBlock(first, count);
    if (!words)
        return errorReply(request, kUnknownRegister);

    // For two registers the reply is 10 bytes with the word-sized count and 9 with the standard
    // one.
    Bytes reply{request[0], kReadRegisters};
    if (standardReadReplies_)
        reply.push_back(static_cast<std::uint8_t>(2 * count)); // at most 44: one byte holds it
    else
        appendWord(reply, static_cast<std::uint16_t>(2 * count));
    for (const std::uint16_t word : *words)
        appendWord(reply, word);
    appendCrc(reply);
    return reply;
}

Bytes RegisterProtocolResponder::writeReply(ByteView request)
{
    const std::uint16_t address = wordAt(request, 2);
    const std::uint16_t value = wordAt(request, 4);
    if (device_) {
        const RegisterDevice::WriteAnswer answer = device_->write(address, value);
        using Action = RegisterDevice::WriteAnswer::Action;
        if (answer.action == Action::Refused)
            return errorReply(request, answer.errorCode);
        // A command echoes address, function and register but may return another value, so the CRC
        // is computed anew.
        if (answer.action == Action::Done) {
            Bytes reply(request.begin(), request.begin() + 4);
            appendWord(reply, answer.replyValue);
            appendCrc(reply);
            return reply;
        }
    }
    // Reached without a device or when the write is not a command. update never adds a register,
    // so an unknown address is refused.
    if (!registers_.update(address, value))
        return errorReply(request, kUnknownRegister);
    // The plain echo equals the request byte for byte, so its CRC still holds.
    return Bytes(request.begin(), request.end());
}

} // namespace zuntsim
