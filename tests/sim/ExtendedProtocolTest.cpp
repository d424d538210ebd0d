// A kind-3 controller built from the demo item table, driven through the extended protocol
// without a line: every frame, the error replies, the password, calls and the wave cache.
#include "SimTestFrames.h"

#include "tools/sim/ExtendedProtocolResponder.h"
#include "tools/sim/RequestHandler.h"
#include "tools/sim/SimController.h"
#include "tests/support/WireFrames.h"

#include <gtest/gtest.h>

using namespace zuntsim;
using namespace std::chrono_literals;
using zuntsim::test::hex;
using zuntsim::test::withCrc;

namespace {

using testsupport::wordAt;
using wire::highByte;
using wire::lowByte;

constexpr std::uint8_t kStation = 33;

// One simulated device with its responder, and helpers that build a request frame per function
// code. Time stands still unless a test calls advance on the device, so replies between two such
// calls describe the same moment.
struct Controller {
    // EXPECT is used because the ASSERT macros return from the enclosing function, which a
    // constructor does not allow; after a failed load the test therefore goes on with an empty
    // model. The 2 passed to load comes back as the value of item 25.
    explicit Controller(std::optional<std::uint16_t> password = {}, std::size_t cacheSamples = 5)
    {
        ExtendedModel model;
        std::string error;
        EXPECT_TRUE(ExtendedModel::load(SimController::defaultModelDir(), 2, model, error)) << error;
        device = std::make_unique<ExtendedDevice>(std::move(model), password, cacheSamples);
        responder = std::make_unique<ExtendedProtocolResponder>(*device);
    }
    // Appends the CRC, so callers pass frames without one. The responder is asked directly, with
    // no RequestHandler between, hence no station check by the handler and no injected faults.
    Bytes ask(Bytes request) { return responder->respond(withCrc(std::move(request))); }

    // Reads items by identifier, each sent high byte first. The reply holds a value word and a
    // status word per identifier from byte 2, so the first value is wordAt(reply, 2) and the
    // second wordAt(reply, 6).
    Bytes list(std::initializer_list<std::uint16_t> ids)
    {
        Bytes request{kStation, 0x84};
        for (const std::uint16_t id : ids)
            request.insert(request.end(), {highByte(id), lowByte(id)});
        return ask(request);
    }
    // A write that is carried out comes back as its own echo, 8 bytes with the CRC.
    Bytes write(std::uint16_t id, std::uint16_t value)
    {
        return ask({kStation, 0x85, highByte(id), lowByte(id), highByte(value), lowByte(value)});
    }
    // Sub-code 1 reads live values, 3 starts the wave cache and 2 polls it. The delay is in units
    // of 0.1 s and counts for a start; the four identifiers begin at byte 8, which makes 18 bytes
    // with the CRC.
    Bytes sample(std::uint8_t subCode, std::uint16_t delay, std::array<std::uint16_t, 4> ids)
    {
        Bytes request{kStation, 0x87, subCode, 0x00, highByte(delay), lowByte(delay), 0x00, 0x00};
        for (const std::uint16_t id : ids)
            request.insert(request.end(), {highByte(id), lowByte(id)});
        return ask(request);
    }
    // Places a call by writing to a call register. The value is a base plus the floor: 0x40 for a
    // car call in 0x07CA or an up call in 0x07C9, 0x80 for a down call in 0x07C9, so a down call
    // at floor 5 is 0x85.
    Bytes call(std::uint16_t reg, std::uint16_t value)
    {
        return ask(
            {kStation, 0x91, 0x02, 0x00, highByte(reg), lowByte(reg), highByte(value), lowByte(value), 0x00, 0x00});
    }
    // The reply carries seven words from byte 4, so word n is wordAt(reply, 4 + 2 * n). The zero
    // bytes pad the request to the fixed 12 bytes of function 0x91.
    Bytes readWords(std::uint16_t reg)
    {
        return ask({kStation, 0x91, 0x01, 0x00, highByte(reg), lowByte(reg), 0, 0, 0, 0});
    }
    // Byte 2 of the reply is the item count, 11, so items 0 to 10 fill bytes 3 to 13. A shorter
    // reply makes at() throw, which fails the test instead of reading past the end.
    std::uint8_t statusByte(std::size_t item)
    {
        const Bytes reply = ask({kStation, 0x82, 0x00, 0x00});
        return item == 10 ? reply.at(13) : reply.at(3 + item);
    }
    // The car position is 32 bits wide, high word first: 0x0001 and 0x86A0 give 100000. The cast
    // widens the high word before it is shifted.
    std::uint32_t position()
    {
        const Bytes reply = ask({kStation, 0x86, 0x00, 54});
        return static_cast<std::uint32_t>(wordAt(reply, 4)) << 16 | wordAt(reply, 6);
    }

    // The responder works on *device, so the device is declared first: members are destroyed in
    // reverse order and the responder goes before what it refers to.
    std::unique_ptr<ExtendedDevice> device;
    std::unique_ptr<ExtendedProtocolResponder> responder;
};

// An error reply is the station, 0xEE, the code, three more bytes and the CRC, 8 bytes in all.
bool isError(const Bytes& reply, std::uint8_t code)
{
    return reply.size() == 8 && reply[1] == 0xEE && reply[2] == code && hasValidCrc(reply);
}

} // namespace

// An item's identifier and its position in the table are different numbers, since identifiers have
// gaps: 426 sits at position 390. The list and write frames use identifiers, while the bulk read
// and the position read use positions.
TEST(ExtendedModel, ItemTableFromTheDemoTables)
{
    ExtendedModel model;
    std::string error;
    ASSERT_TRUE(ExtendedModel::load(SimController::defaultModelDir(), 2, model, error)) << error;
    struct Case {
        std::uint16_t id;
        std::size_t position;
        std::uint16_t factory;
    };
    const Case cases[] = {
        {25, 12, 2},                     // the identifying item carries the configured value
        {67, 54, 0},                     // car position
        {74, 61, 3200},                  // floor 1 height, low word
        {224, 211, 20},                  // top floor
        {370, 334, 1901}, {426, 390, 0}, // first monitor value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // ASSERT, because a wrong position must not be used as an index into items on the next
        // line.
        ASSERT_EQ(model.positionOfId.at(c.id), c.position);
        EXPECT_EQ(model.items[c.position].value, c.factory);
    }
    EXPECT_EQ(model.layout.statusCount, 11u);
    EXPECT_EQ(model.monitorItemIds,
              (std::vector<std::uint16_t>{426, 427, 428, 429, 430, 431, 432, 433, 434, 435, 436, 437, 438, 439}))
        << "the rows of kinds 15 to 17 (FU-00 to FU-13)";
    EXPECT_EQ(model.items[model.positionOfId.at(5)].maxRaw, 9999) << "F0-04: ranges in raw units";
    EXPECT_EQ(model.items[model.positionOfId.at(6)].maxRaw, 9900) << "F0-05: 99.00 with two decimals";

    // The already loaded model is passed in again, so the size check afterwards can show that a
    // failure leaves the old contents alone.
    EXPECT_FALSE(ExtendedModel::load("/nonexistent/tables", 1, model, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_EQ(model.items.size(), 424u) << "a failed load changes nothing";
}

TEST(ExtendedProtocolResponder, AnswersEachFrameWithItsLayout)
{
    // One controller answers all cases in order, and its state carries over. The writes leave 18
    // in item 224 and 2 in item 225, which the later real-time read expects, and the call words
    // show the calls placed just before. Moving a case can therefore break others.
    Controller c;
    struct Case {
        const char* name;
        Bytes request; // without CRC
        Bytes reply;   // without CRC; empty = silence
    };
    // In the bulk read's closing mask bit n marks item n as missing. The table has 424 items, so
    // four from position 0x01A6 (422) find 422 and 423 but not 424 and 425: bits 2 and 3, 0x0C.
    // Hall lamps take two bits per floor, up at 2 * (floor - 1) and down one above, so down of
    // floor 5 is bit 9, 0x0200. The error codes seen here are 1 for a wrong length, 2 for an
    // unknown identifier or register, 3 for a value or count out of range and 4 for a read-only
    // item.
    const Case cases[] = {
        {"probe", {kStation, 0x80}, {kStation, 0x80, 0x09, 0x20}},
        {"identifying value: value then status, 4N + 4 bytes",
         {kStation, 0x84, 0x00, 0x19},
         {kStation, 0x84, 0x00, 0x02, 0x00, 0x00}},
        {"list of three, one unknown: status 0xFFFF and value 0",
         {kStation, 0x84, 0x00, 224, 0x7F, 0xFF, 0x00, 225},
         {kStation, 0x84, 0x00, 20, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 1, 0x00, 0x00}},
        {"bulk read of 3 from position 211: values then the mask",
         {kStation, 0x89, 0x00, 211, 3, 0x00},
         {kStation, 0x89, 0x00, 20, 0x00, 1, 0x00, 1, 0x00, 0x00}},
        {"bulk read running off the table marks the missing items",
         {kStation, 0x89, 0x01, 0xA6, 4, 0x00},
         {kStation, 0x89, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C}},
        {"bulk read of no item", {kStation, 0x89, 0x00, 0x00, 0, 0x00}, {kStation, 0xEE, 3, 0, 0, 0}},
        {"write is echoed", {kStation, 0x85, 0x00, 224, 0x00, 18}, {kStation, 0x85, 0x00, 224, 0x00, 18}},
        {"write of two pairs is echoed",
         {kStation, 0x85, 0x00, 224, 0x00, 18, 0x00, 225, 0x00, 2},
         {kStation, 0x85, 0x00, 224, 0x00, 18, 0x00, 225, 0x00, 2}},
        {"write of an unknown identifier", {kStation, 0x85, 0x7F, 0xFF, 0x00, 1}, {kStation, 0xEE, 2, 0, 0, 0}},
        {"write out of range", {kStation, 0x85, 0x00, 224, 0x00, 57}, {kStation, 0xEE, 3, 0, 0, 0}},
        {"write of a read-only item", {kStation, 0x85, 0x00, 25, 0x00, 1}, {kStation, 0xEE, 4, 0, 0, 0}},
        {"password with no password set", {kStation, 0x88, 0x02, 0x2D, 0x12, 0x34}, {kStation, 0x88, 1, 0}},
        {"fault reset", {kStation, 0x81, 0x00, 0x00}, {kStation, 0x81, 0x00, 0x00}},
        {"car call floor 5 (0x45)",
         {kStation, 0x91, 0x02, 0x00, 0x07, 0xCA, 0x00, 0x45, 0, 0},
         {kStation, 0x91, 0x02, 0x00}},
        {"hall call down floor 5 (0x85)",
         {kStation, 0x91, 0x02, 0x00, 0x07, 0xC9, 0x00, 0x85, 0, 0},
         {kStation, 0x91, 0x02, 0x00}},
        {"car call above the top floor",
         {kStation, 0x91, 0x02, 0x00, 0x07, 0xCA, 0x00, 0x40 + 21, 0, 0},
         {kStation, 0xEE, 3, 0, 0, 0}},
        {"car-call words: floor 5 is bit 4 of word 0",
         {kStation, 0x91, 0x01, 0x00, 0x07, 0xCA, 0, 0, 0, 0},
         {kStation, 0x91, 0x01, 0x00, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"hall-call words: down of floor 5 is lamp 9",
         {kStation, 0x91, 0x01, 0x00, 0x07, 0xC9, 0, 0, 0, 0},
         {kStation, 0x91, 0x01, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"terminal page 3: door-lock functions 4 to 7 made",
         {kStation, 0x91, 0x01, 0x00, 0x04, 0x0F, 0, 0, 0, 0},
         {kStation, 0x91, 0x01, 0x00, 0x00, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"read of an unknown word register",
         {kStation, 0x91, 0x01, 0x00, 0x01, 0x00, 0, 0, 0, 0},
         {kStation, 0xEE, 2, 0, 0, 0}},
        {"real-time read of identifiers that are no monitor frame: the wave read, values from byte 8",
         {kStation, 0x87, 0x01, 0, 0, 0, 0, 0, 0x00, 224, 0x00, 225, 0x00, 0x19, 0x00, 0x00},
         {kStation, 0x87, 0x01, 0x00, 0, 0, 0, 0, 0x00, 18, 0x00, 2, 0x00, 2, 0x00, 0}},
        {"status bytes from byte 3, the last item in byte 13",
         {kStation, 0x82, 0x00, 0x00},
         {kStation, 0x82, 11, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
        {"32-bit car position at position 54",
         {kStation, 0x86, 0x00, 54},
         {kStation, 0x86, 0x00, 54, 0x00, 0x01, 0x86, 0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a register-protocol read gets no reply", {kStation, 0x03, 0x10, 0x00, 0x00, 0x02}, {}},
        {"a frame of the wrong length", {kStation, 0x82, 0x00}, {kStation, 0xEE, 1, 0, 0, 0}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        const Bytes reply = c.ask(cs.request);
        // Silence is compared as an empty string, because withCrc would turn an empty reply into
        // two CRC bytes.
        EXPECT_EQ(hex(reply), cs.reply.empty() ? "" : hex(withCrc(cs.reply)));
    }
}

// The monitor's read of its items and the wave's real-time read send the same request; the
// monitor looks for the four values from byte 4, the wave read from byte 8. The demo table's
// monitor items are 426 to 439, read as 426-429, 430-433, 434-437 and 438, 439.
TEST(ExtendedProtocolResponder, ARealTimeSamplingReplyPutsTheValuesWhereTheAskingReadLooks)
{
    using Codes = std::array<std::uint16_t, 4>;
    const Codes group0{426, 427, 428, 429};
    const Codes group1{430, 431, 432, 433};
    // The last group has only two items, so its free slots are sent as 0 and still count as part
    // of the monitor's frame.
    const Codes lastGroup{438, 439, 0, 0};
    // Starts like group0 but differs in the fourth code: sharing some codes with a monitor group
    // does not make it the monitor's read.
    const Codes waveChannels{426, 427, 428, 435};
    struct Ask {
        Codes codes;
        std::size_t valuesFrom;
    };
    struct Case {
        const char* name;
        SamplingReads reads;
        std::vector<Ask> asks; // in this order, a status read before the first
    };
    // clang-format off
    const Case cases[] = {
        {"by request: a monitor pass", SamplingReads::kByRequest,
         {{group0, 4}, {group1, 4}, {lastGroup, 4}}},
        {"by request: a frame of the monitor asked again at once is a wave read", SamplingReads::kByRequest,
         {{group0, 4}, {group0, 8}, {group0, 8}}},
        {"by request: other codes are a wave read", SamplingReads::kByRequest,
         {{waveChannels, 8}, {waveChannels, 8}, {{426, 427, 0, 0}, 8}}},
        {"always the monitor's read", SamplingReads::kMonitor, {{group0, 4}, {group0, 4}, {waveChannels, 4}}},
        {"always the wave read", SamplingReads::kWave, {{group0, 8}, {group1, 8}, {lastGroup, 8}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // By-request answers depend on what was asked before, as group0 gets byte 4 the first time
        // and byte 8 when repeated, so each case needs a device with no history.
        Controller device;
        device.device->setSamplingReads(c.reads);
        device.statusByte(0);
        for (std::size_t i = 0; i < c.asks.size(); ++i) {
            SCOPED_TRACE(i);
            const Ask& ask = c.asks[i];
            Bytes expected{kStation, 0x87, 0x01, 0x00};
            // Both layouts have the same length, 16 bytes before the CRC. Values from byte 8 end
            // at byte 15; values from byte 4 end at byte 11 and leave the rest 0.
            expected.resize(16, 0);
            for (std::size_t slot = 0; slot < 4; ++slot) {
                const std::uint16_t value = device.device->itemById(ask.codes[slot]).value;
                expected[ask.valuesFrom + 2 * slot] = highByte(value);
                expected[ask.valuesFrom + 2 * slot + 1] = lowByte(value);
            }
            EXPECT_EQ(hex(device.sample(0x01, 0, ask.codes)), hex(withCrc(expected)));
        }
    }
    // The bus voltage (428) is not 0 at rest, so the layouts differ.
    Controller device;
    EXPECT_NE(device.device->itemById(428).value, 0);
}

// Lengths include the CRC, so the probe is 4 bytes: station, function, CRC. Functions 0x84 and
// 0x85 carry a variable number of identifiers or pairs, so only the pause after them marks their
// end. With the station byte alone the function is unknown and more bytes are needed.
TEST(ExtendedProtocolResponder, FixedLengthsLetBackToBackRequestsComeApart)
{
    Controller c;
    struct Case {
        Bytes head;
        std::size_t length;
    };
    // clang-format off
    const Case cases[] = {
        {{kStation, 0x80}, 4}, {{kStation, 0x81}, 6}, {{kStation, 0x82}, 6}, {{kStation, 0x86}, 6},
        {{kStation, 0x88}, 8}, {{kStation, 0x89}, 8}, {{kStation, 0x91}, 12}, {{kStation, 0x87}, 18},
        {{kStation, 0x84}, ProtocolResponder::kEndsAtSilence}, {{kStation, 0x85}, ProtocolResponder::kEndsAtSilence},
        {{kStation}, ProtocolResponder::kNeedMoreBytes},
    };
    // clang-format on
    for (const Case& cs : cases)
        EXPECT_EQ(c.responder->requestLength(cs.head), cs.length) << hex(cs.head);
}

// Walks a device with a password through locked, wrongly asked and unlocked. Byte 2 of the
// password reply is 1 for accepted and 0 for refused, and a refusal does not stop the right
// password from working straight afterwards.
TEST(ExtendedDevice, PasswordUnlocksParameterWrites)
{
    Controller c(4321);
    EXPECT_TRUE(isError(c.write(224, 18), ExtendedDevice::kPasswordRequired));
    EXPECT_EQ(wordAt(c.list({224}), 2), 20) << "nothing written while locked";
    EXPECT_EQ(wordAt(c.list({0x19}), 2), 2) << "the identifying value is read while locked";

    const Bytes refused = c.ask({kStation, 0x88, 0x02, 0x2D, 0x00, 0x01});
    ASSERT_EQ(refused.size(), 6u);
    EXPECT_EQ(refused[2], 0) << "refused";
    EXPECT_TRUE(c.device->locked());
    const Bytes accepted = c.ask({kStation, 0x88, 0x02, 0x2D, highByte(4321), lowByte(4321)});
    ASSERT_EQ(accepted.size(), 6u);
    EXPECT_EQ(accepted[2], 1);
    EXPECT_FALSE(c.device->locked());
    EXPECT_EQ(c.write(224, 18).size(), 8u);
    // An echo and an error reply are both 8 bytes long, so reading the value back is what proves
    // that the write was stored.
    EXPECT_EQ(wordAt(c.list({224}), 2), 18);
}

// Follows one trip from floor 1 to floor 4, interrupted by a fault. The steps build on each other:
// the fault must come while the car is moving, and the call placed at the start must survive it.
TEST(ExtendedDevice, CallsMoveTheCarAndFaultsStopIt)
{
    Controller c;
    ASSERT_EQ(c.position(), 100000u);
    c.call(0x07C9, 0x40 + 4); // hall up call, floor 4
    // Up calls use bit 2 * (floor - 1), so floor 4 lights bit 6.
    EXPECT_EQ(wordAt(c.readWords(0x07C9), 4), 1 << 6) << "lamp 6: up call of floor 4";
    c.device->advance(3s);
    EXPECT_EQ(c.statusByte(0), 1) << "running";
    EXPECT_EQ(c.statusByte(4), 1) << "up";
    EXPECT_EQ(c.statusByte(2), 4) << "doors locked while running";
    // The codes asked next are no monitor group, so the layout is fixed here instead of being left
    // to the request.
    c.device->setSamplingReads(SamplingReads::kMonitor); // values from byte 4
    const Bytes monitor = c.sample(1, 0, {426, 427, 429, 0});
    EXPECT_GT(wordAt(monitor, 4), 0) << "running speed";
    EXPECT_EQ(wordAt(monitor, 6), 1500) << "set speed";
    EXPECT_GT(wordAt(monitor, 8), 0) << "output current";

    c.device->raiseFault(21);
    EXPECT_EQ(c.statusByte(6), 21);
    EXPECT_EQ(c.statusByte(1), 6) << "fault state";
    EXPECT_EQ(c.statusByte(0), 0);
    // Taken after the fault: five more seconds must not change it.
    const std::uint32_t stoppedAt = c.position();
    c.device->advance(5s);
    EXPECT_EQ(c.position(), stoppedAt);

    c.ask({kStation, 0x81, 0x00, 0x00});
    EXPECT_EQ(c.statusByte(6), 0);
    // Only has to be longer than the rest of the trip and the stop, since the checks below look at
    // the car standing at floor 4.
    c.device->advance(60s);
    EXPECT_EQ(c.statusByte(5), 4) << "the kept call is served";
    // Floors are 3200 apart, so three floors up from 100000 is 109600.
    EXPECT_EQ(c.position(), 100000u + 3 * 3200u);
    EXPECT_EQ(wordAt(c.readWords(0x07C9), 4), 0) << "cleared at the floor";
    EXPECT_EQ(c.statusByte(7), 1) << "level";
}

TEST(ExtendedDevice, TerminalWordsSetByHandReplaceWhatTheElevatorGives)
{
    Controller c;
    EXPECT_EQ(wordAt(c.readWords(0x040F), 4), 0x00F0) << "door-lock functions made";
    // Two words are given for the page: they replace words 0 and 1, the door-lock bits 0x00F0
    // disappear, and word 2 still reads 0.
    c.device->setTerminalWords(0x040F, {0x0001, 0x8000});
    EXPECT_EQ(wordAt(c.readWords(0x040F), 4), 0x0001);
    EXPECT_EQ(wordAt(c.readWords(0x040F), 6), 0x8000);
    EXPECT_EQ(wordAt(c.readWords(0x040F), 8), 0);
    EXPECT_EQ(wordAt(c.readWords(0x0410), 4), 0) << "other pages as they were";
}

// The cache holds three samples here, so each state is reached in a few steps: idle, not ready
// while the delay runs and then while samples are collected, values, exhausted. Every check
// depends on the simulated time advanced before it.
TEST(ExtendedDevice, WaveCacheRunsThroughDelayFillingValuesAndExhausted)
{
    Controller c({}, 3);
    const std::array<std::uint16_t, 4> channels{427, 428, 0x7FFF, 426};
    // In a cache reply byte 2 holds the state and the word at byte 4 the remaining delay.
    auto state = [](const Bytes& reply) { return reply.at(2); };
    auto progress = [](const Bytes& reply) { return wordAt(reply, 4); };

    EXPECT_EQ(state(c.sample(2, 0, channels)), WaveCache::kIdle) << "a poll before any start";
    Bytes reply = c.sample(3, 5, channels);
    EXPECT_EQ(state(reply), WaveCache::kNotReady);
    EXPECT_EQ(progress(reply), 5) << "the whole delay to run, in 0.1 s";
    c.device->advance(250ms);
    reply = c.sample(2, 0, channels);
    EXPECT_EQ(state(reply), WaveCache::kNotReady);
    // Of the 500 ms delay 250 ms are left, which is 2.5 units and is reported rounded up as 3.
    EXPECT_EQ(progress(reply), 3);
    c.device->advance(250ms);
    reply = c.sample(2, 0, channels);
    EXPECT_EQ(state(reply), WaveCache::kNotReady) << "filling";
    EXPECT_EQ(progress(reply), 0);
    // The delay is over but samples are taken in simulated time too; 6 ms are enough for the three
    // that fit.
    c.device->advance(6ms);
    // Each poll hands out one sample and uses it up, so exactly three polls return values. The
    // channels keep their request order from byte 8, two bytes each.
    for (int sample = 0; sample < 3; ++sample) {
        SCOPED_TRACE(sample);
        reply = c.sample(2, 0, channels);
        ASSERT_EQ(reply.size(), 18u);
        EXPECT_EQ(state(reply), WaveCache::kValues);
        EXPECT_EQ(wordAt(reply, 8), 0) << "set speed, stopped";
        EXPECT_EQ(wordAt(reply, 10), 5400) << "bus voltage from byte 10";
        EXPECT_EQ(wordAt(reply, 12), 0) << "an unknown channel reads 0";
    }
    EXPECT_EQ(state(c.sample(2, 0, channels)), WaveCache::kExhausted);
    // Polling an empty cache again neither restarts it nor repeats old samples.
    EXPECT_EQ(state(c.sample(2, 0, channels)), WaveCache::kExhausted);

    reply = c.sample(3, 0, channels);
    EXPECT_EQ(state(reply), WaveCache::kNotReady) << "a new start begins again, here without delay";
    c.device->advance(10ms);
    EXPECT_EQ(state(c.sample(2, 0, channels)), WaveCache::kValues);
}

// The handler gets a responder of its own on the same device. An injected device error takes the
// form of the protocol in use, here the 0xEE frame, and once both faults are used up the probe is
// answered normally. Station 0x01 is not this device's.
TEST(ExtendedDevice, SameFaultInjectionAsTheRegisterSide)
{
    Controller c;
    RequestHandler handler(std::make_unique<ExtendedProtocolResponder>(*c.device), kStation);
    handler.faults().push(Fault::deviceError(4));
    handler.faults().push(Fault::of(FaultKind::NoReply));
    const Bytes probe = withCrc({kStation, 0x80});
    EXPECT_EQ(hex(handler.handle(probe).replyBytes()), hex(withCrc({kStation, 0xEE, 4, 0, 0, 0})));
    EXPECT_EQ(handler.handle(probe).outcome, RequestOutcome::Silent);
    EXPECT_EQ(hex(handler.handle(probe).replyBytes()), hex(withCrc({kStation, 0x80, 0x09, 0x20})));
    EXPECT_EQ(handler.handle(withCrc({0x01, 0x80})).outcome, RequestOutcome::OtherStation);
}
