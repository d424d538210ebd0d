/*
 * Lets the fake clock's sleeps drive a simulated device. The constructor installs onSleep as the
 * sleep hook; for a sleep that the wait rule accepts, onSleep receives one request from the pty,
 * records it, runs the caller's hook and sends the scripted or normal reply. The mutex guards the
 * script, the hook, the sleep count and the request list against other threads, and is not held
 * during transfers or while the hook runs. The destructor takes the sleep hook out again, because
 * it holds a pointer to the player.
 */
#include "RegisterDevicePlayer.h"

#include "devicelink/CSerialPort.h"
#include "tests/doubles/FakeClock.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

constexpr std::size_t kRequestLength = 8;
constexpr int kTransferTimeoutMs = 5000;

} // namespace

RegisterDevicePlayer::WaitRule RegisterDevicePlayer::readWrapperWaits()
{
    return [](std::size_t sleepIndex, long) { return sleepIndex % 2 == 0; };
}

RegisterDevicePlayer::WaitRule RegisterDevicePlayer::writeWaits()
{
    return [](std::size_t, long ms) { return ms == 40; };
}

RegisterDevicePlayer::WaitRule RegisterDevicePlayer::exchangeWaits()
{
    return [](std::size_t, long ms) {
        // Kept per thread, so a write on one thread does not change how another thread's 80 ms
        // sleep is judged. Sleeps of 40, 80, 80 give yes, no, yes: a write's wait, its tail, then
        // a read's wait.
        thread_local long previous = 0;
        const bool wait = ms == 40 || (ms == 80 && previous != 40);
        previous = ms;
        return wait;
    };
}

RegisterDevicePlayer::RegisterDevicePlayer(PtyPair& pty, platform::FakeClock& clock, WaitRule rule)
    : pty_(pty), clock_(clock), rule_(std::move(rule))
{
    clock_.setSleepHook([this](std::chrono::milliseconds ms) { onSleep(static_cast<long>(ms.count())); });
}

RegisterDevicePlayer::~RegisterDevicePlayer() { clock_.setSleepHook(nullptr); }

void RegisterDevicePlayer::script(std::vector<DeviceAnswer> answers, bool silentAfterScript)
{
    std::lock_guard lock(mutex_);
    script_ = std::move(answers);
    silentAfterScript_ = silentAfterScript;
}

void RegisterDevicePlayer::onRequest(std::function<void(std::size_t, const Bytes&)> hook)
{
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::vector<Bytes> RegisterDevicePlayer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

Bytes RegisterDevicePlayer::answerFor(const DeviceAnswer& answer, const Bytes& request)
{
    switch (answer.kind) {
    case DeviceAnswer::Silence:
        return {};
    case DeviceAnswer::DeviceError:
        return responder_.errorReply(request, answer.errorCode);
    case DeviceAnswer::BadCrc: {
        Bytes reply = responder_.respond(request);
        if (!reply.empty())
            reply.back() ^= 0xFF;
        return reply;
    }
    case DeviceAnswer::Reply:
        break;
    }
    return responder_.respond(request);
}

void RegisterDevicePlayer::onSleep(long ms)
{
    std::size_t index = 0;
    DeviceAnswer answer;
    std::function<void(std::size_t, const Bytes&)> hook;
    {
        std::lock_guard lock(mutex_);
        // Counts pauses as well as waits, because the even/odd rule needs both in its numbering.
        const std::size_t sleepIndex = sleeps_++;
        if (silentAfterScript_ && requests_.size() >= script_.size())
            return;
        if (!rule_(sleepIndex, ms))
            return;
        // The requests recorded so far give the number of this one; past the end of the script,
        // answer keeps its default, Reply.
        index = requests_.size();
        if (index < script_.size())
            answer = script_[index];
        hook = hook_;
    }

    const Bytes request = pty_.receive(kRequestLength, kTransferTimeoutMs);
    EXPECT_EQ(request.size(), kRequestLength) << "no request came for the wait of exchange " << index;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the hook runs, so another thread can see the request while the hook
        // blocks.
        requests_.push_back(request);
    }
    if (hook)
        hook(index, request);

    const Bytes reply = answerFor(answer, request);
    if (reply.empty())
        return;
    EXPECT_TRUE(pty_.send(reply));
    EXPECT_TRUE(PtyPair::waitQueued(g_hComPort.load(), static_cast<long>(reply.size()), kTransferTimeoutMs));
}

} // namespace testsupport
