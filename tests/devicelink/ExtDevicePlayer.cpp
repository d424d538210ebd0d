/*
 * Answers requests synchronously from inside the fake clock's sleep. The constructor installs
 * onSleep as the sleep hook; the wait rule decides whether a sleep counts as a wait, and if so
 * receiveRequest takes one frame off the pty and the responder's bytes are queued before the sleep
 * returns. The mutex guards the sleep count, the recorded requests and the hook; it is released
 * before the line is read and the callbacks run, so a blocking hook does not lock out requests().
 */
#include "ExtDevicePlayer.h"

#include "devicelink/CSerialPort.h"
#include "platform/Crc16.h"
#include "tests/doubles/FakeClock.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

constexpr int kTransferTimeoutMs = 5000;

bool crcMatches(const Bytes& frame)
{
    return frame.size() >= 4 && platform::crc16Matches(frame.data(), static_cast<int>(frame.size()));
}

} // namespace

Bytes extErrorReply(std::uint8_t address, std::uint8_t code)
{
    return withCrc({address, wire::kExtErrorFunction, code, 0, 0, 0});
}

ExtDevicePlayer::WaitRule ExtDevicePlayer::everySleep()
{
    return [](std::size_t, long) { return true; };
}

ExtDevicePlayer::WaitRule ExtDevicePlayer::readWrapperWaits()
{
    return [](std::size_t sleepIndex, long) { return sleepIndex % 2 == 0; };
}

ExtDevicePlayer::WaitRule ExtDevicePlayer::writeWrapperWaits()
{
    return [](std::size_t sleepIndex, long) { return sleepIndex != 1; };
}

ExtDevicePlayer::ExtDevicePlayer(PtyPair& pty, platform::FakeClock& clock, WaitRule rule, Responder responder)
    : pty_(pty), clock_(clock), rule_(std::move(rule)), responder_(std::move(responder))
{
    clock_.setSleepHook([this](std::chrono::milliseconds ms) { onSleep(static_cast<long>(ms.count())); });
}

// The sleep hook captures this, so it has to be removed before the members go.
ExtDevicePlayer::~ExtDevicePlayer() { clock_.setSleepHook(nullptr); }

void ExtDevicePlayer::onRequest(std::function<void(std::size_t, const Bytes&)> hook)
{
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::vector<Bytes> ExtDevicePlayer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

// Requests of the extended protocol have a length by function code; lists and multi-value
// writes grow by whole items until their CRC matches.
Bytes ExtDevicePlayer::receiveRequest()
{
    Bytes request = pty_.receive(2, kTransferTimeoutMs);
    if (request.size() < 2)
        return request;
    std::size_t length = 0;
    std::size_t step = 0;
    // Length counts the CRC and step is the size of one further item. A list of three identifiers
    // is 10 bytes: 6 and 8 fail the CRC test, 10 passes.
    switch (request[1]) {
    case 0x84:
        length = 6;
        step = 2;
        break;
    case 0x85:
        length = 8;
        step = 4;
        break;
    case 0x89:
    case 0x88:
        length = 8;
        break;
    case 0x91:
        length = 12;
        break;
    case 0x87:
        length = 18;
        break;
    case 0x81:
    case 0x82:
    case 0x86:
        length = 6;
        break;
    default:
        ADD_FAILURE() << "unknown function code " << int(request[1]);
        return request;
    }
    const auto take = [&](std::size_t count) {
        const Bytes more = pty_.receive(count, kTransferTimeoutMs);
        request.insert(request.end(), more.begin(), more.end());
        return more.size() == count;
    };
    // The address and function code are already in the request, hence the 2 less.
    if (!take(length - 2))
        return request;
    while (step != 0 && !crcMatches(request) && request.size() < 50)
        if (!take(step))
            break;
    return request;
}

void ExtDevicePlayer::onSleep(long ms)
{
    std::size_t index = 0;
    std::function<void(std::size_t, const Bytes&)> hook;
    {
        std::lock_guard lock(mutex_);
        // The counter moves on for pauses too, because the rules index all sleeps, not just waits.
        if (!rule_(sleeps_++, ms))
            return;
        index = requests_.size();
        hook = hook_;
    }
    const Bytes request = receiveRequest();
    EXPECT_TRUE(crcMatches(request)) << "no whole request came for the wait of exchange " << index;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    if (hook)
        hook(index, request);

    const Bytes reply = responder_(index, request);
    if (reply.empty())
        return;
    EXPECT_TRUE(pty_.send(reply));
    // Sending does not prove arrival, so the sleep may end only once the port's input queue holds
    // the whole reply.
    EXPECT_TRUE(PtyPair::waitQueued(g_hComPort.load(), static_cast<long>(reply.size()), kTransferTimeoutMs));
}

} // namespace testsupport
