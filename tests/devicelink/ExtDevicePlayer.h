#pragma once
// Plays a kind-3 controller at the far end of a pty while the code under test runs on the
// fake clock: during each sleep that the rule calls a wait for a reply, the player takes the
// request off the line and puts the responder's answer in the line's input queue, so the
// read after the wait finds it. An empty answer is silence.
#include "PtyPair.h"
#include "tests/doubles/FakeClock.h"
#include "tests/support/WireFrames.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace testsupport {

// The extended error reply: 8 bytes, byte 1 0xEE, byte 2 the code.
Bytes extErrorReply(std::uint8_t address, std::uint8_t code);

class ExtDevicePlayer {
public:
    using WaitRule = std::function<bool(std::size_t sleepIndex, long ms)>;
    using Responder = std::function<Bytes(std::size_t index, const Bytes& request)>;

    // Every sleep is a wait: single frames, and workers whose reads all succeed.
    static WaitRule everySleep();
    // The 1st, 3rd, 5th ... sleep: a read wrapper alternates its waits with its pauses.
    static WaitRule readWrapperWaits();
    // Every sleep but the 2nd: a write's one pause follows its first try.
    static WaitRule writeWrapperWaits();

    ExtDevicePlayer(PtyPair& pty, platform::FakeClock& clock, WaitRule rule, Responder responder);
    ~ExtDevicePlayer();
    ExtDevicePlayer(const ExtDevicePlayer&) = delete;
    ExtDevicePlayer& operator=(const ExtDevicePlayer&) = delete;

    // Called with each request before it is answered, on the waiting thread; may block.
    void onRequest(std::function<void(std::size_t index, const Bytes& request)> hook);
    std::vector<Bytes> requests() const;

private:
    void onSleep(long ms);
    Bytes receiveRequest();

    PtyPair& pty_;
    platform::FakeClock& clock_;
    WaitRule rule_;
    Responder responder_;

    mutable std::mutex mutex_;
    std::size_t sleeps_ = 0;
    std::vector<Bytes> requests_;
    std::function<void(std::size_t, const Bytes&)> hook_;
};

} // namespace testsupport
