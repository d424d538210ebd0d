// How often each retry wrapper of the register protocol tries, how long it waits, and what the
// user sees and what becomes of the line when it finally fails.
#include "RegisterLinkFixture.h"
#include "RegisterTables.h"

#include <functional>

using namespace testsupport;

namespace {

// Builds an answer script: the same answer a number of times, then the extra ones.
// repeated(kError, 10, {kBadCrc}) gives eleven answers, so the bad CRC meets the last try.
std::vector<DeviceAnswer> repeated(DeviceAnswer answer, int times, std::vector<DeviceAnswer> then = {})
{
    std::vector<DeviceAnswer> answers(static_cast<std::size_t>(times), answer);
    answers.insert(answers.end(), then.begin(), then.end());
    return answers;
}

const DeviceAnswer kReply = DeviceAnswer::reply();
const DeviceAnswer kSilence = DeviceAnswer::silence();
const DeviceAnswer kError = DeviceAnswer::deviceError(2);
const DeviceAnswer kBadCrc = DeviceAnswer::badCrc();

class RegisterRetryTest : public RegisterLinkTest {
protected:
    std::vector<strParamRec> params = paramRows(0xF000, 10);
    std::vector<strRealTimeRec> realTime = realTimeRows(5);
    std::vector<strWaveInfRec> wave = waveRows(0x3100, 5);
    std::vector<strFloorRec> floors = std::vector<strFloorRec>(56);
    int bottom = 0, top = 0, base = 0;

    // Every scenario plays a new device with its own register map, so the registers that the
    // wrappers ask for have to be filled in again each time.
    void addRegistersOfAllReads(RegisterDevicePlayer& device)
    {
        addRegisters(device.registers, 0xF000, 10, 100);
        addRegisters(device.registers, 0x2000, 5, 1000);
        addRegisters(device.registers, 0x3100, 5, 300);
        device.registers.set(0xF600, 20);
        device.registers.set(0xF601, 1);
        device.registers.set(0x1020, 0);
    }
};

} // namespace

TEST_F(RegisterRetryTest, ReadsTryElevenTimesEightyMillisecondsApart)
{
    // One retrying read and how it is called. read returns 1 on success and 0 once the tries are
    // used up.
    struct Wrapper {
        const char* name;
        std::function<int()> read;
        std::string errorText; // the box after device errors to the last try
    };
    // The error text begins with the high and low byte of the first register asked for, in hex
    // without padding: 0xF000 gives f0-0 and 0x2000 gives 20-0. The wave read expects the bare
    // refusal text.
    const Wrapper wrappers[] = {
        {"ReadRegisters", [&] { return comm.ReadRegisters(CRegisterComm::kReadParams, params, {}, {}, 1, 10); },
         "f0-0<code2> : <refused>"},
        {"ReadMonitorBlock",
         [&] {
             comm.m_nRegCount = 5;
             return comm.ReadMonitorBlock(CRegisterComm::kMonitorRows, realTime);
         },
         "20-0<code2> : <refused>"},
        {"ReadRecordBlock",
         [&] { return comm.ReadRecordBlock(CRegisterComm::kBlockFloorRange, bottom, top, base, floors, {}, 1, 2); },
         "f6-0<code2> : <refused>"},
        {"ReadWaveValues", [&] { return comm.ReadWaveValues(1, wave); }, "<refused>"},
    };
    // Silence and a bad CRC end in the same box, NoReply; a device error on the last try ends in
    // Refused.
    enum class Box { None, NoReply, Refused };
    struct Scenario {
        const char* name;
        std::vector<DeviceAnswer> answers;
        int result;
        std::size_t tries;
        Box box;
    };
    // Answer k meets try k, and when all tries fail the eleventh decides the box: ten device
    // errors and then a bad CRC give NoReply, ten silences and then a device error give Refused.
    // The script with its reply in twelfth place must still fail, which shows that the tries stop
    // at eleven.
    const Scenario scenarios[] = {
        {"answered at once", {kReply}, 1, 1, Box::None},
        {"answered on the eleventh try after every kind of failure",
         {kSilence, kBadCrc, kError, kSilence, kError, kBadCrc, kSilence, kError, kError, kSilence, kReply},
         1,
         11,
         Box::None},
        {"never answered", repeated(kSilence, 11), 0, 11, Box::NoReply},
        {"device errors are retried, then named", repeated(kError, 11), 0, 11, Box::Refused},
        {"the last failure decides: bad CRC after device errors", repeated(kError, 10, {kBadCrc}), 0, 11, Box::NoReply},
        {"the last failure decides: device error after silence", repeated(kSilence, 10, {kError}), 0, 11, Box::Refused},
        {"a twelfth answer is never asked for", repeated(kSilence, 11, {kReply}), 0, 11, Box::NoReply},
    };

    for (const Wrapper& wrapper : wrappers) {
        for (const Scenario& scenario : scenarios) {
            SCOPED_TRACE(std::string(wrapper.name) + ": " + scenario.name);
            // A scenario that failed has closed the line, so the next one must open it again. This
            // comes before the new player starts to count, so nothing that opening does can shift
            // its even/odd numbering.
            if (!comm.IsOpen()) {
                ASSERT_TRUE(comm.OpenComm(0, 0));
            }
            // A new player starts at sleep index 0 with an empty request list. Eleven tries make
            // 21 sleeps: waits at the even indexes 0 to 20 and ten pauses at the odd ones between,
            // where the player must not look for a request.
            RegisterDevicePlayer& device = play(RegisterDevicePlayer::readWrapperWaits());
            addRegistersOfAllReads(device);
            device.script(scenario.answers);
            clock.clearSleeps();
            boxes.clear();

            EXPECT_EQ(wrapper.read(), scenario.result);

            const auto requests = device.requests();
            ASSERT_EQ(requests.size(), scenario.tries);
            for (const Bytes& request : requests)
                EXPECT_EQ(request, requests.front()) << "every try repeats the same request";
            // Each try waits 80 ms for its reply; 80 ms pass before each repeat.
            EXPECT_EQ(clock.sleepsMs(), std::vector<long>(2 * scenario.tries - 1, 80));

            switch (scenario.box) {
            case Box::None:
                EXPECT_TRUE(boxes.texts().empty());
                EXPECT_TRUE(comm.IsOpen());
                break;
            case Box::NoReply:
                EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<no reply>"});
                EXPECT_FALSE(comm.IsOpen()) << "a read that finally failed closes the line";
                break;
            case Box::Refused:
                EXPECT_EQ(boxes.texts(), std::vector<std::string>{wrapper.errorText});
                EXPECT_FALSE(comm.IsOpen());
                break;
            }
            if (!boxes.requests().empty()) {
                EXPECT_EQ(boxes.requests().front().caption, platform::MsgCaption::None);
                EXPECT_EQ(boxes.requests().front().owner, nullptr);
            }
        }
    }
}

TEST_F(RegisterRetryTest, AWriteTriesOncePausesOnceThenRepeatsBackToBack)
{
    const std::vector<long> firstTry{40, 80};
    // Every try sleeps 40 and then 80 ms, and the first repeat has one extra 80 ms before it. Two
    // tries give 40, 80, 80, 40, 80; eleven give 23 sleeps.
    const auto sleepsFor = [&](std::size_t tries) {
        std::vector<long> sleeps = firstTry;
        if (tries > 1)
            sleeps.push_back(80); // the one pause
        for (std::size_t i = 1; i < tries; ++i)
            sleeps.insert(sleeps.end(), {40, 80});
        return sleeps;
    };
    struct Scenario {
        const char* name;
        std::vector<DeviceAnswer> answers;
        int result;
        std::size_t tries;
        std::vector<std::string> boxes;
    };
    // The results read differently from those of the reads above: there 1 means success, here 1 is
    // an unanswered write and FR_DEVICE_ERROR a refused one. An error reply with code 0 counts as
    // accepted and is not retried.
    const Scenario scenarios[] = {
        {"accepted at once", {kReply}, FR_OK, 1, {}},
        {"a write reply's CRC is not tested", {kBadCrc}, FR_OK, 1, {}},
        {"error code 0 is no error", {DeviceAnswer::deviceError(0)}, FR_OK, 1, {}},
        {"accepted on the second try", {kSilence, kReply}, FR_OK, 2, {}},
        {"accepted on the eleventh try", repeated(kError, 10, {kReply}), FR_OK, 11, {}},
        {"never answered", repeated(kSilence, 11), 1, 11, {"<no reply>"}},
        {"refused every time", repeated(kError, 11), FR_DEVICE_ERROR, 11, {"10-20<code2> : <refused>"}},
        {"the last failure decides", repeated(kError, 10, {kSilence}), 1, 11, {"<no reply>"}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        RegisterDevicePlayer& device = play(RegisterDevicePlayer::writeWaits());
        device.registers.set(0x1020, 0);
        device.script(scenario.answers);
        clock.clearSleeps();
        boxes.clear();

        EXPECT_EQ(comm.WriteRegister(1, 1, 0x10, 0x20), scenario.result);

        const auto requests = device.requests();
        ASSERT_EQ(requests.size(), scenario.tries);
        // Station 1, function 0x06, register 0x1020 built from the last two arguments, value 1,
        // then the two CRC bytes.
        EXPECT_EQ(requests.front(), (Bytes{0x01, 0x06, 0x10, 0x20, 0x00, 0x01, 0x4D, 0x00}));
        EXPECT_EQ(clock.sleepsMs(), sleepsFor(scenario.tries));
        EXPECT_EQ(boxes.texts(), scenario.boxes);
        EXPECT_TRUE(comm.IsOpen()) << "a failed write leaves the line open";
    }
}

// The fit is tested before the first try, so a call turned down here costs no retries, shows no
// box and keeps the line open, unlike a read that fails after eleven tries.
TEST_F(RegisterRetryTest, ARequestThatDoesNotFitItsTablesIsNeverSent)
{
    RegisterDevicePlayer& device = play(RegisterDevicePlayer::readWrapperWaits());
    addRegistersOfAllReads(device);
    std::vector<strRealTimeRec> rows = realTimeRows(4);
    struct Case {
        const char* name;
        std::function<int()> read;
    };
    // This test does not set m_CarCallWords or m_pRealTimeExtra, which is what the call-word and
    // extra-word cases rely on.
    const Case cases[] = {
        {"more parameter rows than given", [&] { return comm.ReadRegisters(0, params, {}, {}, 1, 11); }},
        {"no rows asked for", [&] { return comm.ReadRegisters(0, params, {}, {}, 1, 0); }},
        {"bit rows not given", [&] { return comm.ReadRegisters(3, {}, {}, {}, 1, 4); }},
        {"unknown read mode", [&] { return comm.ReadRegisters(7, params, {}, {}, 1, 1); }},
        {"more monitor rows than given",
         [&] {
             comm.m_nRegCount = 5;
             return comm.ReadMonitorBlock(CRegisterComm::kMonitorRows, rows);
         }},
        {"call words not given", [&] { return comm.ReadMonitorBlock(CRegisterComm::kMonitorCarCalls, rows); }},
        {"extra monitor words not given",
         [&] { return comm.ReadMonitorBlock(CRegisterComm::kMonitorFaultCode, rows); }},
        {"more display codes than floors",
         [&] {
             // Display codes take one word per floor, so four words do not fit three floors.
             return comm.ReadRecordBlock(CRegisterComm::kBlockDisplayCodes, bottom, top, base,
                                         std::span(floors).first(3), params, 1, 4);
         }},
        {"more positions than floors",
         [&] {
             // A position takes two words, so six words mean three floors where two are given.
             return comm.ReadRecordBlock(CRegisterComm::kBlockFloorPositions, bottom, top, base,
                                         std::span(floors).first(2), params, 1, 6);
         }},
        {"four wave definitions", [&] { return comm.ReadWaveValues(1, std::span(wave).first(4)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), 0);
    }
    EXPECT_TRUE(device.requests().empty());
    // The player reads the pty only during a sleep it serves, so its empty list alone would miss a
    // request sent without a wait; this looks at the line itself.
    EXPECT_TRUE(pty.receiveAvailable().empty());
    EXPECT_TRUE(clock.sleepsMs().empty());
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(comm.IsOpen());
}
