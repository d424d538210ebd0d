// The probing object against controllers played by the test on a pty, on the fake clock: the
// probe and identifying frames, their tries, the search order at connect, the motor type and
// the device password.
#include "devicelink/CDeviceComm.h"
#include "tests/doubles/FakeClock.h"
#include "platform/Crc16.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/SerialLine.h"
#include "PtyPair.h"
#include "tests/support/WireFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::PtyPair;

namespace {

// Bounds each transfer over the pty: taking a request off the line and waiting for a reply to
// reach the input queue. It is separate from the protocol's own waits, which run on the fake clock
// and are what the tests compare.
constexpr int kTransferTimeoutMs = 5000;

using testsupport::withCrc;
using wire::highByte;
using wire::lowByte;

// The register protocol's error reply: address, function, 0x80, 0x01, 0x00, code, CRC.
Bytes registerError(std::uint8_t address, std::uint8_t function, std::uint8_t code)
{
    // With its CRC this is 8 bytes long, a length the kind-2 probe accepts whatever the code. The
    // code sits in byte 5, so registerError(1, 0x03, 7) starts 01 03 80 01 00 07.
    return withCrc({address, function, wire::kRegisterErrorMarkHigh, wire::kRegisterErrorMarkLow, 0x00, code});
}
// The extended protocol's error reply: address, 0xEE, code, three bytes, CRC.
Bytes extError(std::uint8_t address, std::uint8_t code)
{
    // Also 8 bytes with the CRC, but the code is in byte 2 and the function byte is not the one
    // that was asked. The caller can therefore tell it from a kind-3 reply without looking at the
    // length.
    return withCrc({address, wire::kExtErrorFunction, code, 0x00, 0x00, 0x00});
}

// A controller on the line, answering only at its station address.
struct PlayedDevice {
    int kind = 1; // 1 and 2 speak the register protocol, 3 the extended protocol
    int address = 1;
    // The default lies below 20000, where the motor type of kinds 1, 2 and 4 changes from 1 to 2.
    int identifyingValue = 15000;
    std::optional<int> password; // locked until this password is sent
};

// Builds a controller for the case tables. Without a password it is unlocked: it lets the
// identifying value be read and accepts any password word.
PlayedDevice device(int kind, int address, int identifyingValue = 15000, std::optional<int> password = std::nullopt)
{
    return {kind, address, identifyingValue, password};
}

// Plays the controllers of `devices` at the far end of the line: during each wait that an
// exchange takes for its reply, it takes the request off the line and puts the answer of the
// device at that address in the line's input queue. `replace` can put another answer (an
// empty one: silence) in place of request k's.
class ProbeBusPlayer {
public:
    using Replace = std::function<std::optional<Bytes>(std::size_t index, const Bytes& request)>;

    // The hook runs inside the sleep of the code under test, so request and answer pass on the
    // test's own thread and need no locking. It captures this, which is why the object must stay
    // where it is while the hook is set.
    ProbeBusPlayer(PtyPair& pty, platform::FakeClock& clock) : pty_(pty), clock_(clock)
    {
        clock_.setSleepHook([this](std::chrono::milliseconds ms) { onSleep(static_cast<long>(ms.count())); });
    }
    // The clock is declared before the player in the fixture and outlives it, so the hook has to
    // go before the object it points to does.
    ~ProbeBusPlayer() { clock_.setSleepHook(nullptr); }

    std::vector<PlayedDevice> devices;
    // Two different empties matter here: nullopt leaves the answer to the device at that address,
    // while an empty Bytes is an answer of silence. The index counts from the last time requests
    // was cleared.
    Replace replace;
    std::vector<Bytes> requests;

    // Byte 0 of each request is the station address. An address that was never asked is absent
    // from the map rather than present with 0, so comparing maps also proves that no other address
    // was tried.
    std::map<int, int> requestsPerAddress() const
    {
        std::map<int, int> counts;
        for (const Bytes& request : requests)
            ++counts[request[0]];
        return counts;
    }

private:
    // The 80 ms that follows the 40 ms of a register password write is no second request.
    void onSleep(long ms)
    {
        // A register password write sleeps 40 and then 80 ms for a single request, which is taken
        // off the line at the 40. The previous sleep is updated even when this one is skipped, so
        // in 40, 80, 80 the last 80 counts as a new exchange.
        const bool wait = !(ms == 80 && previousSleepMs_ == 40);
        previousSleepMs_ = ms;
        if (!wait)
            return;

        // Address and function come first because the function decides how long the rest is. The
        // assertions here only leave this hook: the failure is recorded and the exchange under
        // test goes on without a reply.
        Bytes request = pty_.receive(2, kTransferTimeoutMs);
        ASSERT_EQ(request.size(), 2u) << "no request came for exchange " << requests.size();
        // Lengths include the CRC: a kind-3 probe is address, function and CRC, 4 bytes; the
        // kind-3 identifying read adds two bytes, 6; register frames and the kind-3 password are
        // 8. A new request of another length needs its own entry here, or the read waits for bytes
        // that never come or leaves some for the next exchange.
        const std::size_t length = request[1] == wire::kExtProbe ? 4 : request[1] == wire::kExtReadList ? 6 : 8;
        const Bytes rest = pty_.receive(length - 2, kTransferTimeoutMs);
        request.insert(request.end(), rest.begin(), rest.end());
        ASSERT_EQ(request.size(), length);
        EXPECT_TRUE(platform::crc16Matches(request.data(), static_cast<int>(request.size())));
        requests.push_back(request);

        // The request is already in the list, so its index is the size less one, and the first
        // request is 0.
        std::optional<Bytes> reply = replace ? replace(requests.size() - 1, request) : std::nullopt;
        if (!reply)
            reply = answer(request);
        if (reply->empty())
            return;
        ASSERT_TRUE(pty_.send(*reply));
        // The reply must be in the line's input queue before the hook returns. The fake sleep ends
        // at once, and the exchange then reads what is there, so a reply still on its way would
        // look like silence or a short frame.
        ASSERT_TRUE(PtyPair::waitQueued(g_hComPort.load(), static_cast<long>(reply->size()), kTransferTimeoutMs));
    }

    Bytes answer(const Bytes& request)
    {
        // The first device at the address answers, so two devices at one address would not collide
        // as on a real line. With no device there the result is empty, which the caller treats as
        // silence.
        for (PlayedDevice& device : devices)
            if (device.address == request[0])
                return device.kind == 3 ? answerExtended(device, request) : answerRegister(device, request);
        return {};
    }

    static Bytes answerRegister(PlayedDevice& device, const Bytes& request)
    {
        const std::uint8_t address = request[0];
        // A frame too short to name a register and a count (the kind-3 probe) is an unknown
        // function to a register device.
        if (request.size() < 8)
            return registerError(address, request[1], 2);
        // Bytes 2 and 3 name the register. Bytes 4 and 5 are the count in a read and the value in
        // a write, so the same word is compared with a count below and with the password further
        // down.
        const int reg = wire::wordAt(request, 2);
        const int word = wire::wordAt(request, 4);
        const std::uint8_t read = wire::kReadRegisters;
        const std::uint8_t write = wire::kWriteRegister;
        // Both register-protocol probes ask for this register, and only the length of the reply
        // tells the kinds apart. Kind 1 answers 8 bytes plus CRC, 10 in all, and kind 2 answers
        // the 8-byte error. That makes an error reply the sign of a kind-2 device.
        if (request[1] == read && reg == wire::kRunningRegisterKind1 && word == 2) {
            if (device.kind == 2) // no register 0x1000 on kind 2
                return registerError(address, read, 4);
            return withCrc({address, read, 0x00, 0x04, 0x00, 0x00, 0x00, 0x07});
        }
        // A locked device refuses with code 7. Otherwise the value goes out high byte first in
        // bytes 4 and 5: 15000 is 0x3A98, sent as 3A 98.
        if (request[1] == read && reg == wire::kIdentifyingRegister && word == 1) {
            if (device.password)
                return registerError(address, read, 7);
            return withCrc(
                {address, read, 0x00, 0x02, highByte(device.identifyingValue), lowByte(device.identifyingValue)});
        }
        // A wrong word is refused with code 1 and the lock stays. The right word clears the lock
        // for all later reads, and an unlocked device accepts every word. The reply carries the
        // acceptance word where an echo would carry the password.
        if (request[1] == write && reg == wire::kPasswordRegister) {
            if (device.password && *device.password != word)
                return registerError(address, write, 1);
            device.password.reset();
            return withCrc({address, write, highByte(reg), lowByte(reg), highByte(wire::kDevicePasswordWord),
                            lowByte(wire::kDevicePasswordWord)});
        }
        return registerError(address, request[1], 2); // unknown function
    }

    // A kind-3 device does not speak the register protocol: register frames get no answer.
    static Bytes answerExtended(PlayedDevice& device, const Bytes& request)
    {
        const std::uint8_t address = request[0];
        switch (request[1]) {
        case wire::kExtProbe:
            return withCrc({address, wire::kExtProbe, 0x09, 0x20});
        case wire::kExtReadList:
            // The lock shows as an extended error with code 5. An unlocked device puts its value
            // in bytes 2 and 3, two bytes earlier than in a register reply.
            if (device.password)
                return extError(address, 5);
            return withCrc({address, wire::kExtReadList, highByte(device.identifyingValue),
                            lowByte(device.identifyingValue), 0x00, 0x00});
        case wire::kExtPassword: {
            // The password is in bytes 4 and 5, as in the register frame. Unlike a register
            // device, this one does not send an error reply to a wrong password but a normal
            // 6-byte frame with 0 in byte 2.
            const bool accepted = !device.password || *device.password == wire::wordAt(request, 4);
            if (accepted)
                device.password.reset();
            return withCrc({address, wire::kExtPassword, static_cast<std::uint8_t>(accepted ? 1 : 0), 0x00});
        }
        default:
            return {};
        }
    }

    PtyPair& pty_;
    platform::FakeClock& clock_;
    // Kept between exchanges so that the second sleep of a password write can be recognised. It
    // starts at 0, so a first sleep of 80 ms is taken as a request.
    long previousSleepMs_ = 0;
};

// Opens COM1 on one end of a pty and lets the player answer at the other. Sleeps go to the fake
// clock, so the tests can check waits exactly, and the message box recorder shows whether anything
// tried to speak to the user.
class ProbeDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        platform::resetSerialDevicePaths();
        platform::setSerialDevicePath("COM1", pty.slavePath());
        ASSERT_TRUE(comm.OpenComm(0, 0));
    }
    void TearDown() override
    {
        // The port is closed while the player and its hook still exist, because members are
        // destroyed only after TearDown.
        comm.ClosePort();
        platform::resetSerialDevicePaths();
        // Nothing in the probe or the password shows a message: the callers decide.
        EXPECT_TRUE(boxes.texts().empty());
    }

    // The order of these members matters. The player refers to the pty and the clock and is
    // destroyed first, and the scoped clock ends before the fake clock it installed.
    platform::MessageBoxRecorder boxes;
    platform::FakeClock clock;
    platform::ScopedClock useFakeClock{clock};
    PtyPair pty;
    CDeviceComm comm;
    ProbeBusPlayer bus{pty, clock};
};

// ---- single frames --------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    std::function<eFrameResult(CDeviceComm&, int& value)> run;
    Bytes request;             // expected on the line, CRC included
    std::vector<long> waitsMs; // sleeps of the exchange
};

// No device is set, so every request meets silence; only what was sent and how long was waited
// counts. Words go out high byte first, as the password 0x1234 shows with 12 34, and 65535 is the
// largest password that fits.
TEST_F(ProbeDeviceTest, EveryFrameSendsItsRequestAndWaitsItsTime)
{
    // clang-format off
    const std::vector<FrameCase> cases = {
        {"probe kind 1", [](CDeviceComm& c, int& v) { return c.ProbeFrame(CDeviceComm::kProbeKind1, 1, v); },
         {0x01, 0x03, 0x10, 0x00, 0x00, 0x02, 0xC0, 0xCB}, {80}},
        {"probe kind 2", [](CDeviceComm& c, int& v) { return c.ProbeFrame(CDeviceComm::kProbeKind2, 4, v); },
         withCrc({0x04, 0x03, 0x10, 0x00, 0x00, 0x02}), {80}},
        {"identify kinds 1, 2", [](CDeviceComm& c, int& v) { return c.ProbeFrame(CDeviceComm::kProbeIdentify, 1, v); },
         {0x01, 0x03, 0xFA, 0x04, 0x00, 0x01, 0xF5, 0x13}, {80}},
        {"probe kind 3", [](CDeviceComm& c, int& v) { return c.ProbeFrameExt(CDeviceComm::kProbeKind3, 33, v); },
         withCrc({33, 0x80}), {80}},
        {"identify kind 3",
         [](CDeviceComm& c, int& v) { return c.ProbeFrameExt(CDeviceComm::kProbeIdentifyExt, 33, v); },
         withCrc({33, 0x84, 0x00, 0x19}), {80}},
        {"password kinds 1, 2, 4", [](CDeviceComm& c, int&) { return c.PasswordFrame(2, 0x1234); },
         withCrc({0x02, 0x06, 0x40, 0x00, 0x12, 0x34}), {40, 80}},
        {"password kind 3", [](CDeviceComm& c, int&) { return c.PasswordFrameExt(33, 65535); },
         withCrc({33, 0x88, 0x02, 0x2D, 0xFF, 0xFF}), {120}},
    };
    // clang-format on
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        bus.requests.clear();
        clock.clearSleeps();
        int value = 0;
        // The result is not looked at, since it would be the one for silence. The request count of
        // 1 shows that a single frame does not repeat itself; the repeats belong to ProbeDevice
        // and SendPassword.
        c.run(comm, value);
        ASSERT_EQ(bus.requests.size(), 1u);
        EXPECT_EQ(bus.requests[0], c.request);
        EXPECT_EQ(clock.sleepsMs(), c.waitsMs);
    }
}

struct ReplyCase {
    const char* name;
    std::function<eFrameResult(CDeviceComm&, int& value)> run;
    Bytes reply;
    eFrameResult expected;
    int value; // for the identifying reads; -1: left as it was
};

// Feeds each frame function a fixed reply and checks both the result and whether the value was
// written. The probes judge mostly by length and CRC, the identifying reads also tell a refusal
// from a value, and the password frames look for an acceptance.
TEST_F(ProbeDeviceTest, EachFrameAcceptsOnlyItsReply)
{
    // The mode numbers follow the frame functions: 0 is the kind-1 probe, 1 the kind-2 probe and 2
    // the identifying read. For the extended frames 0 is the probe and 1 the identifying read.
    const auto probe = [](int mode) { return [mode](CDeviceComm& c, int& v) { return c.ProbeFrame(mode, 1, v); }; };
    const auto probeExt = [](int mode) {
        return [mode](CDeviceComm& c, int& v) { return c.ProbeFrameExt(mode, 1, v); };
    };
    const auto password = [](CDeviceComm& c, int&) { return c.PasswordFrame(1, 7); };
    const auto passwordExt = [](CDeviceComm& c, int&) { return c.PasswordFrameExt(1, 7); };
    // Flipping all bits of the last byte makes the CRC wrong for certain while the length and
    // contents stay right, so the CRC alone can cause the rejection.
    Bytes badCrc10 = withCrc({1, 0x03, 0x00, 0x04, 0, 0, 0, 0});
    badCrc10.back() ^= 0xFF;
    Bytes acceptedNoCrc = withCrc({1, 0x06, 0x40, 0x00, 0x5A, 0xA5});
    acceptedNoCrc.back() ^= 0xFF;
    // A refusal is recognised even when its CRC is wrong, so this reply has to give the same
    // result as the intact one.
    Bytes registerErrorBadCrc = registerError(1, 0x03, 7);
    registerErrorBadCrc.back() ^= 0xFF;

    // An error reply with code 0 shows where the value is read: bytes 4 and 5 are 00 00, so the
    // read succeeds with 0. With code 7 the same frame is a refusal. For kind 3 the value is in
    // bytes 2 and 3, so 777, 0x0309, arrives as 03 09.
    const std::vector<ReplyCase> cases = {
        {"kind-1 probe, 10 bytes", probe(0), withCrc({1, 0x03, 0x00, 0x04, 0, 0, 0, 0}), FR_OK, -1},
        {"kind-1 probe, the 8 bytes of a kind-2 device", probe(0), registerError(1, 0x03, 4), FR_BAD_REPLY, -1},
        {"kind-1 probe, wrong CRC", probe(0), badCrc10, FR_BAD_REPLY, -1},
        {"kind-1 probe, 3 bytes", probe(0), {1, 0x03, 0x00}, FR_BAD_REPLY, -1},
        {"kind-1 probe, nothing", probe(0), {}, FR_NO_REPLY, -1},
        {"kind-2 probe, any 8 bytes", probe(1), registerError(1, 0x03, 4), FR_OK, -1},
        {"kind-2 probe, the 10 bytes of a kind-1 device", probe(1), withCrc({1, 0x03, 0x00, 0x04, 0, 0, 0, 0}),
         FR_BAD_REPLY, -1},
        {"identify, value", probe(2), withCrc({1, 0x03, 0x00, 0x02, highByte(19999), lowByte(19999)}), FR_OK, 19999},
        {"identify, refused", probe(2), registerError(1, 0x03, 7), FR_DEVICE_ERROR, -1},
        {"identify, refused with a wrong CRC", probe(2), registerErrorBadCrc, FR_DEVICE_ERROR, -1},
        {"identify, error code 0 is a value", probe(2), registerError(1, 0x03, 0), FR_OK, 0},
        {"identify, too short to hold a value", probe(2), withCrc({1, 0x03, 0x00, 0x02}), FR_BAD_REPLY, -1},
        {"kind-3 probe, any valid frame", probeExt(0), withCrc({1, 0x80, 0x09, 0x20}), FR_OK, -1},
        {"kind-3 probe, register error reply", probeExt(0), registerError(1, 0x80, 2), FR_DEVICE_ERROR, -1},
        {"kind-3 probe, wrong CRC", probeExt(0), {1, 0x80, 0x00, 0x00}, FR_BAD_REPLY, -1},
        {"kind-3 identify, value", probeExt(1), withCrc({1, 0x84, highByte(777), lowByte(777), 0, 0}), FR_OK, 777},
        {"kind-3 identify, extended error reply", probeExt(1), extError(1, 5), FR_DEVICE_ERROR, -1},
        {"kind-3 identify, register error reply", probeExt(1), registerError(1, 0x84, 7), FR_DEVICE_ERROR, -1},
        {"kind-3 identify, too short to hold a value", probeExt(1), withCrc({1, 0x84}), FR_BAD_REPLY, -1},
        {"password, acceptance word", password, withCrc({1, 0x06, 0x40, 0x00, 0x5A, 0xA5}), FR_OK, -1},
        {"password, acceptance word, CRC not tested", password, acceptedNoCrc, FR_OK, -1},
        {"password, echo without the word", password, withCrc({1, 0x06, 0x40, 0x00, 0x00, 0x07}), FR_DEVICE_ERROR, -1},
        {"password, error reply", password, registerError(1, 0x06, 1), FR_DEVICE_ERROR, -1},
        {"password, 7 bytes", password, {1, 0x06, 0x40, 0x00, 0x5A, 0xA5, 0x00}, FR_BAD_REPLY, -1},
        {"password, nothing", password, {}, FR_NO_REPLY, -1},
        {"kind-3 password, accepted", passwordExt, withCrc({1, 0x88, 1, 0}), FR_OK, -1},
        {"kind-3 password, refused", passwordExt, withCrc({1, 0x88, 0, 0}), FR_PWD_REFUSED, -1},
        {"kind-3 password, error reply", passwordExt, extError(1, 3), FR_DEVICE_ERROR, -1},
        {"kind-3 password, 8 bytes that are no error", passwordExt, withCrc({1, 0x88, 1, 0, 0, 0}), FR_BAD_REPLY, -1},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        bus.replace = [&c](std::size_t, const Bytes&) { return std::optional<Bytes>(c.reply); };
        // No identifying value can be -1, so a frame that writes the value when it has none to
        // give is caught by the comparison.
        int value = -1;
        EXPECT_EQ(c.run(comm, value), c.expected);
        EXPECT_EQ(value, c.value);
    }
}

// The line is still open for the first three calls, so it is the password outside 0 to 65535 that
// stops them. After the close, the probes and the search must give up by themselves. The callers
// see the same results as for a silent line.
TEST_F(ProbeDeviceTest, NothingIsSentWhenTheLineIsClosedOrThePasswordIsNoWord)
{
    int value = -1;
    EXPECT_EQ(comm.PasswordFrame(1, 65536), FR_NO_REPLY);
    EXPECT_EQ(comm.PasswordFrameExt(1, -1), FR_NO_REPLY);
    EXPECT_EQ(comm.SendPassword(2, 1, 70000), CDeviceComm::kProbeNoAnswer);
    comm.ClosePort();
    EXPECT_EQ(comm.ProbeFrame(CDeviceComm::kProbeKind1, 1, value), FR_NO_REPLY);
    EXPECT_EQ(comm.ProbeDevice(CDeviceComm::kProbeModeProbe, 1, 1, value), CDeviceComm::kProbeNoAnswer);
    EXPECT_EQ(comm.ProbeFrameExt(CDeviceComm::kProbeKind3, 33, value), FR_NO_REPLY);
    EXPECT_FALSE(comm.SearchDevice(value, value));
    // The player records a request at every exchange's wait, so an empty list means that no
    // exchange got that far.
    EXPECT_TRUE(bus.requests.empty());
}

// ---- tries ----------------------------------------------------------------------------------

struct TriesCase {
    const char* name;
    int mode;
    int kind;
    std::vector<std::optional<Bytes>> answers; // answer k replaces request k's (nullopt: the device's own)
    int expected;
    std::size_t frames;
    int lastFrameResult;
};

// ProbeDevice gives 0 when the device answered, 1 when the tries ran out or nothing could be sent,
// and 2 for a refusal. Only a refusal of the first frame gives 2. After silence, a refusal uses up
// a try like any other failure: silence and four refusals end in 1 after 5 frames, silence and one
// refusal go on to the value in the third.
TEST_F(ProbeDeviceTest, ProbeDeviceTriesFiveTimesAndOnlyAfterNoValidReply)
{
    const Bytes silence;
    const Bytes refused = registerError(1, 0x03, 7);
    const int probe = CDeviceComm::kProbeModeProbe;
    const int identify = CDeviceComm::kProbeModeIdentify;
    // clang-format off
    const std::vector<TriesCase> cases = {
        {"kind 2 answers at once", probe, 2, {}, 0, 1, FR_OK},
        {"kind 2 misses three probes", probe, 2, {silence, silence, silence}, 0, 4, FR_OK},
        {"kind 2 answers the last try", probe, 2, {silence, silence, silence, silence}, 0, 5, FR_OK},
        {"kind 2 never answers", probe, 2, {silence, silence, silence, silence, silence}, 1, 5, FR_NO_REPLY},
        {"kind 1 asked of a kind-2 device", probe, 1, {}, 1, 5, FR_BAD_REPLY},
        {"a refused read is not repeated", identify, 2, {refused}, 2, 1, FR_DEVICE_ERROR},
        {"a refusal among the tries is one more failure", identify, 2, {silence, refused, refused, refused, refused},
         1, 5, FR_DEVICE_ERROR},
        {"a refusal among the tries, then a value", identify, 2, {silence, refused}, 0, 3, FR_OK},
        {"kind 4 reads as kind 2", identify, 4, {}, 0, 1, FR_OK},
        {"unknown kind", probe, 5, {}, 1, 0, -1},
        {"unknown kind 0", identify, 0, {}, 1, 0, -1},
        {"unknown mode", 2, 2, {}, 1, 0, -1},
    };
    // clang-format on
    bus.devices = {device(2, 1, 25000)};
    for (const TriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        bus.requests.clear();
        // Once the scripted answers are used up the device answers for itself, so three silences
        // lead to success on the fourth frame. The index starts at 0 in each case because the
        // requests were cleared.
        bus.replace = [&c](std::size_t index, const Bytes&) {
            return index < c.answers.size() ? c.answers[index] : std::nullopt;
        };
        // The member keeps the result of the last frame between calls. Setting it to -1 shows that
        // an unknown kind or mode ran no frame at all, instead of leaving the result of the case
        // before.
        comm.m_nLastProbeResult = -1;
        int value = -1;
        EXPECT_EQ(comm.ProbeDevice(c.mode, 1, c.kind, value), c.expected);
        EXPECT_EQ(bus.requests.size(), c.frames);
        EXPECT_EQ(comm.m_nLastProbeResult, c.lastFrameResult);
        // Only a successful identifying read has a value to check; the other cases end without one
        // or never ask for it.
        if (c.mode == identify && c.expected == 0) {
            EXPECT_EQ(value, 25000);
        }
    }
}

// ---- the search at connect ------------------------------------------------------------------

struct SearchCase {
    const char* name;
    std::vector<PlayedDevice> devices;
    std::size_t silentFirst; // the first requests get no answer
    bool found;
    int kind;
    int address;
    std::map<int, int> framesPerAddress;
};

// The counts give the order: kind 1 at 1, kind 2 at 1 to 5, kind 3 at 33, then kind 3 at 1 to 5,
// with up to five tries each. A kind-2 device at 3 is found after 5 + 5 frames at address 1, 5 at
// address 2 and 1 at address 3. An empty line costs 60 frames: 15 at address 1, 10 at each of 2 to
// 5, and 5 at 33.
TEST_F(ProbeDeviceTest, SearchFollowsTheConnectOrderAndTakesNoDeviceForAnotherKind)
{
    // clang-format off
    const std::vector<SearchCase> cases = {
        {"kind 1 at 1", {device(1, 1)}, 0, true, 1, 1, {{1, 1}}},
        {"kind 2 at 1, after the kind-1 probe took its 8 bytes as no kind 1", {device(2, 1)}, 0, true, 2, 1, {{1, 6}}},
        {"kind 2 at 3", {device(2, 3)}, 0, true, 2, 3, {{1, 10}, {2, 5}, {3, 1}}},
        {"kind 2 at 5", {device(2, 5)}, 0, true, 2, 5, {{1, 10}, {2, 5}, {3, 5}, {4, 5}, {5, 1}}},
        {"kind 2 at 1 missing its first probe", {device(2, 1)}, 6, true, 2, 1, {{1, 7}}},
        {"kind 3 at 33", {device(3, 33)}, 0, true, 3, 33, {{1, 10}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {33, 1}}},
        {"kind 3 at 3", {device(3, 3)}, 0, true, 3, 3, {{1, 15}, {2, 10}, {3, 6}, {4, 5}, {5, 5}, {33, 5}}},
        {"kind 2 at 3 wins over kind 3 at 33", {device(3, 33), device(2, 3)}, 0, true, 2, 3, {{1, 10}, {2, 5}, {3, 1}}},
        // Its error reply to the kind-3 probe ends that probe at once, but does not make it kind 3.
        {"kind 1 at 3 is looked for at 1 only, and is no kind 2 or kind 3", {device(1, 3)}, 0, false, 0, 0,
         {{1, 15}, {2, 10}, {3, 6}, {4, 10}, {5, 10}, {33, 5}}},
        {"kind 1 at 1 missing all its probes is no kind 2 or kind 3", {device(1, 1)}, 5, false, 0, 0,
         {{1, 11}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {33, 5}}},
        {"nothing on the line", {}, 0, false, 0, 0, {{1, 15}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {33, 5}}},
    };
    // clang-format on
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        bus.devices = c.devices;
        bus.requests.clear();
        // Silence for the first requests hides a device that is there. With 6, a kind-2 device at
        // 1 misses the five kind-1 probes and its own first probe, and is found by the seventh
        // frame.
        bus.replace = [&c](std::size_t index, const Bytes&) {
            return index < c.silentFirst ? std::optional<Bytes>(Bytes{}) : std::nullopt;
        };
        int kind = 0;
        int address = 0;
        EXPECT_EQ(comm.SearchDevice(kind, address), c.found);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(bus.requestsPerAddress(), c.framesPerAddress);
    }
}

// The counterpart of the kind-1 device at 3 in the search table. That one also sends an error
// reply to the kind-3 probe, but had answered the register probes before, so it is not taken for
// kind 3. Here nothing came before the error reply, and it counts as a find.
TEST_F(ProbeDeviceTest, SearchTakesAnErrorReplyToTheKind3ProbeFromADeviceSilentToRegisterFrames)
{
    // A device at 4 that answers only the kind-3 probe, with the register protocol's error reply.
    bus.replace = [](std::size_t, const Bytes& request) {
        if (request[0] == 4 && request[1] == 0x80)
            return std::optional<Bytes>(registerError(4, 0x80, 2));
        // Everything else meets silence, including the kind-2 probes at address 4. If those were
        // answered, the search would end there or no longer take the later error reply for a
        // kind-3 device.
        return std::optional<Bytes>(Bytes{});
    };
    int kind = 0;
    int address = 0;
    ASSERT_TRUE(comm.SearchDevice(kind, address));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(address, 4);
    EXPECT_EQ(comm.m_nLastProbeResult, FR_DEVICE_ERROR);
}

// ---- motor type and password ----------------------------------------------------------------

TEST_F(ProbeDeviceTest, MotorTypeFollowsTheIdentifyingValue)
{
    struct Case {
        int kind;
        int value;
        int engineType;
    };
    const std::vector<Case> cases = {
        {1, 0, 1},     {1, 19999, 1}, {1, 20000, 2}, {2, 19999, 1},     {2, 20000, 2},
        {2, 65535, 2}, {4, 19999, 1}, {4, 20000, 2}, {3, 20000, 20000}, {3, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value);
        // Kinds 1, 2 and 4 send the same identifying read, so a played kind-2 device can stand in
        // for all three; kind 3 needs one that speaks the extended protocol.
        bus.devices = {device(c.kind == 3 ? 3 : 2, 2, c.value)};
        int value = -1;
        ASSERT_EQ(comm.ProbeDevice(CDeviceComm::kProbeModeIdentify, 2, c.kind, value), CDeviceComm::kProbeFound);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(CDeviceComm::EngineTypeFromValue(c.kind, value), c.engineType);
    }
}

// Takes a locked device through the whole sequence a caller goes through, for both protocols. The
// refusals look different on the line, an error reply for kinds 1 and 2 and a 0 in a normal frame
// for kind 3, but SendPassword gives the same result for both.
TEST_F(ProbeDeviceTest, LockedDeviceRefusesTheReadThenAWrongPasswordThenReadsOnceAfterTheRightOne)
{
    struct Case {
        int kind;
        int address;
    };
    for (const Case& c : {Case{2, 3}, Case{1, 1}, Case{3, 33}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // A fresh device for each kind, because the accepted password unlocks the played one for
        // good.
        bus.devices = {device(c.kind, c.address, 21000, 4321)};
        bus.requests.clear();
        const std::uint8_t identifyFunction = c.kind == 3 ? 0x84 : 0x03;
        const std::uint8_t passwordFunction = c.kind == 3 ? 0x88 : 0x06;

        int value = -1;
        EXPECT_EQ(comm.ProbeDevice(CDeviceComm::kProbeModeIdentify, c.address, c.kind, value),
                  CDeviceComm::kProbeDeviceError);
        EXPECT_EQ(comm.SendPassword(c.kind, c.address, 1234), CDeviceComm::kProbeDeviceError);
        EXPECT_EQ(comm.SendPassword(c.kind, c.address, 4321), CDeviceComm::kProbeFound);
        EXPECT_EQ(comm.ProbeDevice(CDeviceComm::kProbeModeIdentify, c.address, c.kind, value),
                  CDeviceComm::kProbeFound);
        EXPECT_EQ(value, 21000);

        // One frame each: the refused read, the refused password (not repeated), the accepted
        // password, and exactly one read after it.
        ASSERT_EQ(bus.requests.size(), 4u);
        const std::vector<std::uint8_t> functions = {bus.requests[0][1], bus.requests[1][1], bus.requests[2][1],
                                                     bus.requests[3][1]};
        EXPECT_EQ(functions,
                  (std::vector<std::uint8_t>{identifyFunction, passwordFunction, passwordFunction, identifyFunction}));
        // The password sits in bytes 4 and 5 in both protocols, so one check serves all kinds:
        // 4321 is 0x10E1, sent as 10 E1.
        EXPECT_EQ(bus.requests[2][4] << 8 | bus.requests[2][5], 4321);
    }
}

// SendPassword sends up to 6 frames, one more than ProbeDevice. A refusal ends it at once even
// after a silence, with result 2 after two frames, whereas ProbeDevice counts such a refusal as
// one more failed try.
TEST_F(ProbeDeviceTest, SendPasswordRepeatsOnlyAfterNoValidReply)
{
    struct Case {
        const char* name;
        int kind;
        std::vector<Bytes> answers; // answer k replaces request k's
        int expected;
        std::size_t frames;
    };
    const Bytes nothing;
    // Holds the acceptance word in bytes 4 and 5 but is one byte short of a full reply, so its
    // length alone makes it invalid and causes the repeat.
    const Bytes sevenBytes = {2, 0x06, 0x40, 0x00, 0x5A, 0xA5, 0x00};
    // clang-format off
    const std::vector<Case> cases = {
        {"no reply at all", 2, {nothing, nothing, nothing, nothing, nothing, nothing}, 1, 6},
        {"7 bytes, then accepted", 2, {sevenBytes, sevenBytes}, 0, 3},
        {"no reply, then refused", 2, {nothing, registerError(2, 0x06, 1)}, 2, 2},
        {"kind 3, no reply, then accepted", 3, {nothing}, 0, 2},
        {"kind 3, 8 bytes that are no error, then refused", 3, {withCrc({2, 0x88, 1, 0, 0, 0}), withCrc({2, 0x88, 0, 0})},
         2, 2},
        {"unknown kind", 7, {}, 1, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is unlocked, so it accepts 99 as soon as the scripted answers run out; a
        // refusal can come only from the script.
        bus.devices = {device(c.kind == 3 ? 3 : 2, 2)};
        bus.requests.clear();
        bus.replace = [&c](std::size_t index, const Bytes&) {
            return index < c.answers.size() ? std::optional<Bytes>(c.answers[index]) : std::nullopt;
        };
        EXPECT_EQ(comm.SendPassword(c.kind, 2, 99), c.expected);
        EXPECT_EQ(bus.requests.size(), c.frames);
    }
}

} // namespace
