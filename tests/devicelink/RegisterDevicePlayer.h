#pragma once
// Plays a register-protocol controller at the far end of a pty while the code under test runs
// on the fake clock: during each wait that an exchange takes for its reply, the player takes
// the request off the line and puts the answer in the line's input queue, so the read after
// the wait finds it. Register reads and writes are answered by the simulator's responder
// over `registers`; a script can replace answers by silence, a device error or a bad CRC.
#include "PtyPair.h"
#include "tests/doubles/FakeClock.h"
#include "tools/sim/RegisterMap.h"
#include "tools/sim/RegisterProtocolResponder.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

struct DeviceAnswer {
    enum Kind { Reply, Silence, DeviceError, BadCrc };
    Kind kind = Reply;
    std::uint8_t errorCode = 2;

    static DeviceAnswer reply() { return {Reply}; }
    static DeviceAnswer silence() { return {Silence}; }
    static DeviceAnswer deviceError(std::uint8_t code = 2) { return {DeviceError, code}; }
    static DeviceAnswer badCrc() { return {BadCrc}; }
};

class RegisterDevicePlayer {
public:
    // Which sleeps are waits for a reply; the others are pauses between tries or the UI's own.
    using WaitRule = std::function<bool(std::size_t sleepIndex, long ms)>;
    // The 1st, 3rd, 5th ... sleep: a read wrapper alternates its waits with its pauses.
    static WaitRule readWrapperWaits();
    // The first (40 ms) wait of every write.
    static WaitRule writeWaits();
    // Exchanges that succeed: every 80 ms read wait and the 40 ms wait of a write, but not the
    // 80 ms that follows a write's 40 ms on the same thread.
    static WaitRule exchangeWaits();

    RegisterDevicePlayer(PtyPair& pty, platform::FakeClock& clock, WaitRule rule);
    ~RegisterDevicePlayer();
    RegisterDevicePlayer(const RegisterDevicePlayer&) = delete;
    RegisterDevicePlayer& operator=(const RegisterDevicePlayer&) = delete;

    // Answer k goes to request k; after the script every request is answered normally, or,
    // with silentAfterScript, the device goes quiet for good (it no longer even looks at
    // the line, so waits and pauses need not be told apart).
    void script(std::vector<DeviceAnswer> answers, bool silentAfterScript = false);
    // Called with each request before it is answered, on the thread that waits for the
    // reply; it may block (to hold a worker in the middle of a pass).
    void onRequest(std::function<void(std::size_t index, const Bytes& request)> hook);

    std::vector<Bytes> requests() const;
    zuntsim::RegisterMap registers;

private:
    void onSleep(long ms);
    Bytes answerFor(const DeviceAnswer& answer, const Bytes& request);

    PtyPair& pty_;
    platform::FakeClock& clock_;
    WaitRule rule_;
    zuntsim::RegisterProtocolResponder responder_{registers};

    mutable std::mutex mutex_;
    std::size_t sleeps_ = 0;
    std::vector<Bytes> requests_;
    std::vector<DeviceAnswer> script_;
    bool silentAfterScript_ = false;
    std::function<void(std::size_t, const Bytes&)> hook_;
};

// Register number from a request: bytes 2 and 3.
inline std::uint16_t requestRegister(const Bytes& request)
{
    return request.size() < 4 ? 0 : static_cast<std::uint16_t>(request[2] << 8 | request[3]);
}
// N of a read request, or the value of a write request: bytes 4 and 5.
inline std::uint16_t requestWord(const Bytes& request)
{
    return request.size() < 6 ? 0 : static_cast<std::uint16_t>(request[4] << 8 | request[5]);
}

} // namespace testsupport
