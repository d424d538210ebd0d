// What each frame of the extended protocol asks for, which replies it accepts, and where the
// values of a reply go.
#include "ExtLinkFixture.h"

#include <functional>

using namespace testsupport;

namespace {

// Identifiers run upwards from firstId, so a request's bytes can be predicted from a row's index.
// CurValue keeps its default, which the tests expect to be -1 in rows that a frame leaves alone.
std::vector<strParamRec> paramsWithIds(std::uint16_t firstId, int count)
{
    std::vector<strParamRec> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows[i].Id = firstId + i;
        rows[i].FunCode = "F3-0" + std::to_string(i);
    }
    return rows;
}

std::vector<strBitParamRec> bitsWithIds(std::uint16_t firstId, int count)
{
    std::vector<strBitParamRec> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[i].Id = firstId + i;
    return rows;
}

// A frame shorter than two bytes comes back unchanged, so the resize cannot wrap below zero.
Bytes withoutCrc(Bytes frame)
{
    if (frame.size() >= 2)
        frame.resize(frame.size() - 2);
    return frame;
}

// Inverts just the last byte, which leaves length, function code and data valid, so a refusal can
// only come from the CRC. The frame must not be empty.
Bytes flippedCrc(Bytes frame)
{
    frame.back() ^= 0xFF;
    return frame;
}

// Holds the targets that the frames decode into. They start at values such as -1 that the replies
// do not produce, so a test can tell a row that was written from one that was skipped. The targets
// live for a whole test, and a table of cases therefore sees what earlier cases left in them
// unless it resets them.
class ExtFrameTest : public ExtLinkTest {
protected:
    void SetUp() override
    {
        ExtLinkTest::SetUp();
        comm.m_nStationAddr = 33; // monitor reads go to the object's station address
        // These bind the object to the fixture's arrays instead of copying them: the car-call and
        // hall-call cases look for the decoded words in carCalls and hallCalls after the frame
        // returns.
        comm.m_CarCallWords = carCalls;
        comm.m_HallCallWords = hallCalls;
    }

    std::vector<strParamRec> params = paramsWithIds(0x0101, 10);
    std::vector<strBitParamRec> bits = bitsWithIds(0x0201, 4);
    std::vector<strExtRealTimeRec> items = std::vector<strExtRealTimeRec>(4);
    std::vector<strSysRec> sys = std::vector<strSysRec>(12);
    std::vector<strFloorRec> floors = std::vector<strFloorRec>(56);
    // The device's replies carry seven call words. Four of them fit the car calls, and the hall
    // calls take all seven, so hallCalls[7] stays -1.
    std::array<std::int32_t, 4> carCalls{-1, -1, -1, -1};
    std::array<std::int32_t, 8> hallCalls{-1, -1, -1, -1, -1, -1, -1, -1};
    strExtBitGroup bitGroup;
    strExtWaveData wave;
    int bottom = -1, top = -1, base = 0;
};

} // namespace

// Each case pairs one frame with one reply and checks the classification only, not the decoded
// values. The shapes depend on the request: a list of N takes 4N + 4 bytes, a bulk or block read
// 2N + 6. A list of one is therefore 8 bytes, as long as an error reply, and only the function
// byte tells them apart.
TEST_F(ExtFrameTest, EachFrameAcceptsOnlyRepliesOfItsShape)
{
    using Reply = std::function<Bytes(const Bytes& request)>;
    const Reply normal = [&](const Bytes& r) { return device.respond(r); };
    const Reply error = [](const Bytes&) { return extErrorReply(1, 2); };
    const Reply silence = [](const Bytes&) { return Bytes{}; };
    // The length includes the CRC, so the zero-filled body is two bytes shorter. The CRC is
    // correct, which means a refusal of such a reply is due to its length or contents. For
    // example, sized(0x89, 24) is two bytes short of the 26 that a bulk read of ten expects.
    const auto sized = [](std::uint8_t function, std::size_t length) {
        return Reply([=](const Bytes&) {
            Bytes body{1, function};
            body.resize(length - 2, 0);
            return withCrc(body);
        });
    };
    // Takes the device's proper reply, replaces one byte and computes the CRC anew, so that byte
    // is the only thing wrong. The byte index and value are captured by copy because they are
    // parameters of the outer lambda and are gone when the reply is built.
    const auto changed = [&](std::size_t byte, std::uint8_t value) {
        return Reply([&, byte, value](const Bytes& r) {
            Bytes reply = withoutCrc(device.respond(r));
            reply[byte] = value;
            return withCrc(reply);
        });
    };

    const auto list4 = [&] { return comm.ListFrame(0, params, {}, 1, 4); };
    const auto bulk10 = [&] { return comm.BulkReadFrame(0, params, 1, 10); };
    const auto block2 = [&] { return comm.BlockFrame(0, bottom, top, base, floors, 1, 2, 7); };
    const auto write = [&] { return comm.WriteValueFrame(0, 0x0102, 0x0304, 1, {}, 0); };
    const auto password = [&] { return comm.WriteValueFrame(6, 0, 1234, 1, {}, 0); };
    const auto carCall = [&] { return comm.CommandFrame(1, 5, 1); };
    const auto faultReset = [&] { return comm.CommandFrame(4, 0, 1); };
    const auto page = [&] { return comm.PageFrame(3, &bitGroup, 1); };
    const auto monitorItems = [&] { return comm.MonitorFrame(1, items, {}, 4, 0); };
    const auto status = [&] { return comm.MonitorFrame(2, {}, sys, 0, 0); };
    const auto value32 = [&] { return comm.MonitorFrame(5, {}, {}, 0, 9); };
    const auto waveRead = [&] { return comm.WaveFrame(3, 0, 1, wave); };

    // The frame is a callable so that it runs only after the player for its case is in place.
    // Monitor items and wave reads expect FR_BAD_REPLY where the other frames given an error reply
    // expect FR_DEVICE_ERROR.
    struct Case {
        const char* name;
        std::function<eFrameResult()> frame;
        Reply reply;
        eFrameResult expected;
    };
    // clang-format off
    const Case cases[] = {
        {"list of 4: 4N + 4 bytes", list4, normal, FR_OK},
        {"list of 4: 12 bytes with a correct CRC", list4, sized(0x84, 12), FR_BAD_REPLY},
        {"list: another function code", list4, changed(1, 0x83), FR_BAD_REPLY},
        {"list: bad CRC", list4, [&](const Bytes& r) { return flippedCrc(device.respond(r)); }, FR_BAD_REPLY},
        {"list: error reply", list4, error, FR_DEVICE_ERROR},
        {"list of 1: an 8-byte reply that is no error reply is its list",
         [&] { return comm.ListFrame(0, params, {}, 1, 1); }, normal, FR_OK},
        {"bulk of 10: 2N + 6 bytes", bulk10, normal, FR_OK},
        {"bulk of 10: 2N + 4 bytes with a correct CRC", bulk10, sized(0x89, 24), FR_BAD_REPLY},
        {"bulk: error reply", bulk10, error, FR_DEVICE_ERROR},
        {"bulk: bad CRC", bulk10, [&](const Bytes& r) { return flippedCrc(device.respond(r)); }, FR_BAD_REPLY},
        {"block of 2: 2N + 6 bytes", block2, normal, FR_OK},
        {"block of 2: 12 bytes", block2, sized(0x89, 12), FR_BAD_REPLY},
        {"block: error reply", block2, error, FR_DEVICE_ERROR},
        {"write: the echo", write, normal, FR_OK},
        {"write: an echo of another value", write, [](const Bytes& r) {
             // Byte 5 is the low byte of the value, so 0x0304 comes back as 0x0305. The CRC is now
             // stale as well, but the next case shows that this alone would not be refused.
             Bytes echo = r;
             echo[5] ^= 1;
             return echo;
         }, FR_BAD_REPLY},
        {"write: the echo's address and CRC are not examined", write, [](const Bytes& r) {
             // The request is 8 bytes long, so byte 0 is the address and byte 6 the first CRC
             // byte. Bytes 1 to 5, the function code, identifier and value, still equal the
             // request.
             Bytes echo = r;
             echo[0] = 9;
             echo[6] ^= 0x55;
             return echo;
         }, FR_OK},
        {"write: a shorter echo", write, [](const Bytes& r) { return Bytes(r.begin(), r.end() - 1); }, FR_BAD_REPLY},
        {"write: error reply", write, error, FR_DEVICE_ERROR},
        {"password accepted", password, normal, FR_OK},
        {"password accepted without a CRC test", password, [](const Bytes&) { return Bytes{1, 0x88, 1, 0, 0, 0}; },
         FR_OK},
        {"password refused", password, [](const Bytes&) { return withCrc({1, 0x88, 0, 0}); }, FR_PWD_REFUSED},
        {"password: 7 bytes", password, [](const Bytes&) { return withCrc({1, 0x88, 1, 0, 0}); }, FR_BAD_REPLY},
        {"password: error reply", password, error, FR_DEVICE_ERROR},
        {"call: 6 bytes", carCall, normal, FR_OK},
        {"call: 20 bytes", carCall, sized(0x91, 20), FR_OK},
        {"call: 12 bytes", carCall, sized(0x91, 12), FR_BAD_REPLY},
        {"call: 6 bytes with a bad CRC", carCall, [&](const Bytes& r) { return flippedCrc(device.respond(r)); },
         FR_BAD_REPLY},
        {"call: error reply", carCall, error, FR_DEVICE_ERROR},
        {"call: an 8-byte reply that is no error reply", carCall, sized(0x91, 8), FR_BAD_REPLY},
        {"call: nothing", carCall, silence, FR_NO_REPLY},
        {"fault reset: 6 bytes", faultReset, normal, FR_OK},
        {"fault reset: nothing", faultReset, silence, FR_NO_REPLY},
        {"page: 20 bytes", page, normal, FR_OK},
        {"page: another function code", page, changed(1, 0x90), FR_BAD_REPLY},
        {"page: 18 bytes", page, sized(0x91, 18), FR_BAD_REPLY},
        {"page: error reply", page, error, FR_DEVICE_ERROR},
        {"monitor items: 18 bytes", monitorItems, normal, FR_OK},
        {"monitor items: an error reply is a bad reply here", monitorItems, error, FR_BAD_REPLY},
        {"status: 16 bytes", status, normal, FR_OK},
        {"status: 14 bytes", status, sized(0x82, 14), FR_BAD_REPLY},
        {"32-bit value: 20 bytes", value32, normal, FR_OK},
        {"32-bit value: bad CRC", value32, [&](const Bytes& r) { return flippedCrc(device.respond(r)); },
         FR_BAD_REPLY},
        {"wave: 18 bytes", waveRead, normal, FR_OK},
        {"wave: an error reply is a bad reply", waveRead, error, FR_BAD_REPLY},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied into the responder, so the player, which is kept in the fixture, does not refer
        // to the local table of cases.
        const Reply reply = c.reply;
        play(ExtDevicePlayer::everySleep(), [reply](std::size_t, const Bytes& r) { return reply(r); });
        EXPECT_EQ(c.frame(), c.expected);
        // One request also for the refused replies and for silence: a frame reports its result and
        // leaves any repetition to its caller.
        EXPECT_EQ(player->requests().size(), 1u);
    }
}

// Checks both directions of each frame: the bytes that it puts on the line and the places where a
// good reply ends up. The neighbours of the expected rows are checked too, since an index that is
// off by one would otherwise go unnoticed.
TEST_F(ExtFrameTest, RequestsAndDecoding)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<eFrameResult()> frame;
        // The table can omit the CRC because the player has already expected it to match when it
        // took the request off the line.
        Bytes request; // without its CRC
        std::function<void()> check;
    };
    // clang-format off
    const Case cases[] = {
        {"list of parameter rows: value, then status; 0xFFFF withholds the value",
         [&] {
             // The span starts at params[1], so the three rows asked for have identifiers 0x0102
             // to 0x0104, and params[0] and params[4] lie just outside. The 77 put into params[2]
             // proves that a withheld value is overwritten with 0, not left standing.
             device.idValues[0x0102] = 0x1234;
             device.missingIds.insert(0x0103);
             params[2].CurValue = 77;
         },
         [&] { return comm.ListFrame(0, std::span(params).subspan(1), {}, 2, 3); },
         {2, 0x84, 0x01, 0x02, 0x01, 0x03, 0x01, 0x04},
         [&] {
             EXPECT_EQ(params[0].CurValue, -1);
             EXPECT_EQ(params[1].CurValue, 0x1234);
             EXPECT_EQ(params[1].bNotAvailable, 0);
             EXPECT_EQ(params[2].CurValue, 0) << "whatever the value bytes say";
             EXPECT_EQ(params[2].bNotAvailable, 1);
             // The device answers an identifier that has no value set with the identifier plus
             // one, so 0x0104 gives 0x0105. The same holds for bit row 0x0202 in the next case.
             EXPECT_EQ(params[3].CurValue, 0x0105);
             EXPECT_EQ(params[4].CurValue, -1);
         }},
        {"list of bit rows", [&] { device.idValues[0x0201] = 0xFFFE; },
         [&] { return comm.ListFrame(7, {}, bits, 1, 2); }, {1, 0x84, 0x02, 0x01, 0x02, 0x02},
         [&] {
             // The word is widened without a sign: 0xFFFE is 65534, not -2.
             EXPECT_EQ(bits[0].CurValue, 0xFFFE);
             EXPECT_EQ(bits[1].CurValue, 0x0203);
             EXPECT_EQ(bits[2].CurValue, -1);
         }},
        {"bulk read: mask 0x0201 withholds items 0 and 9",
         [&] {
             // Positions 300 to 309 hold 50 to 59, so item i should decode to 50 + i. The start
             // 300 is 0x012C, high byte first in the request.
             for (std::uint16_t i = 0; i < 10; ++i)
                 device.positions[static_cast<std::uint16_t>(300 + i)] = static_cast<std::uint16_t>(50 + i);
             // Bit i of the mask withholds item i. 0x0201 has bits 0 and 9 set, so the items whose
             // positions hold 50 and 59 decode to 0 with bNotAvailable set, and the same flags
             // appear in m_byNotAvailable.
             device.bulkMask = 0x0201;
         },
         [&] { return comm.BulkReadFrame(300, params, 1, 10); }, {1, 0x89, 0x01, 0x2C, 10, 0x00},
         [&] {
             EXPECT_EQ(params[0].CurValue, 0);
             EXPECT_EQ(params[0].bNotAvailable, 1);
             EXPECT_EQ(params[1].CurValue, 51);
             EXPECT_EQ(params[1].bNotAvailable, 0);
             EXPECT_EQ(params[8].CurValue, 58);
             EXPECT_EQ(params[9].CurValue, 0);
             EXPECT_EQ(params[9].bNotAvailable, 1);
             EXPECT_EQ(comm.m_byNotAvailable, (std::array<std::uint8_t, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
         }},
        {"block read: floor range",
         [&] {
             // The first word read goes to top and the second to bottom, the reverse of the order
             // in which BlockFrame takes the two references.
             device.positions[7] = 20;
             device.positions[8] = 1;
         },
         [&] { return comm.BlockFrame(0, bottom, top, base, floors, 1, 2, 7); }, {1, 0x89, 0x00, 0x07, 2, 0x00},
         [&] {
             EXPECT_EQ(top, 20);
             EXPECT_EQ(bottom, 1);
         }},
        {"block read: display codes", [&] { device.positions[40] = 1203; },
         [&] { return comm.BlockFrame(1, bottom, top, base, floors, 1, 1, 40); }, {1, 0x89, 0x00, 0x28, 1, 0x00},
         [&] {
             // The word is split in decimal: 1203 / 100 gives 12 for the left code and the
             // remainder 3 is the right code.
             EXPECT_EQ(floors[0].LeftCode, 12);
             EXPECT_EQ(floors[0].RightCode, 3);
         }},
        {"block read: floor positions plus the base value",
         [&] {
             // Each floor position takes two words, high word first, and the base is added to it.
             // 0x0001 and 0x86A0 make 100000, which with 5 gives 100005; 0 and 7 give 12. Four
             // words therefore fill two floors, and floors[2] must stay -1.
             base = 5;
             device.positions[60] = 0x0001;
             device.positions[61] = 0x86A0;
             device.positions[62] = 0;
             device.positions[63] = 7;
         },
         [&] { return comm.BlockFrame(3, bottom, top, base, floors, 1, 4, 60); }, {1, 0x89, 0x00, 0x3C, 4, 0x00},
         [&] {
             EXPECT_EQ(floors[0].FloorPos, 100005);
             EXPECT_EQ(floors[1].FloorPos, 12);
             EXPECT_EQ(floors[2].FloorPos, -1);
         }},
        {"write one value", {}, [&] { return comm.WriteValueFrame(0, 0x0102, 0x0304, 1, {}, 0); },
         {1, 0x85, 0x01, 0x02, 0x03, 0x04}, [&] { EXPECT_EQ(device.idValues[0x0102], 0x0304); }},
        {"write n values",
         {},
         [&] {
             // The pairs go out as identifier then value, high byte first, and the separate
             // identifier and value arguments are not sent. The frame is 16 bytes with its CRC, so
             // the player reads 8 and then grows by 4 twice. Checking the last pair shows that the
             // device got the whole list.
             const ExtIdValue pairs[] = {{0x0010, 1}, {0x0011, 2}, {0x0012, 0xABCD}};
             return comm.WriteValueFrame(5, 0, 0, 1, pairs, 3);
         },
         {1, 0x85, 0x00, 0x10, 0x00, 0x01, 0x00, 0x11, 0x00, 0x02, 0x00, 0x12, 0xAB, 0xCD},
         [&] { EXPECT_EQ(device.idValues[0x0012], 0xABCD); }},
        {"password", {}, [&] { return comm.WriteValueFrame(6, 0, 1234, 1, {}, 0); }, {1, 0x88, 0x02, 0x2D, 0x04, 0xD2},
         {}},
        {"car call for floor 5", {}, [&] { return comm.CommandFrame(1, 5, 1); },
         {1, 0x91, 0x02, 0x00, 0x07, 0xCA, 0x00, 0x45, 0x00, 0x00}, {}},
        {"hall call up for hall 5", {}, [&] { return comm.CommandFrame(2, 5, 1); },
         {1, 0x91, 0x02, 0x00, 0x07, 0xC9, 0x00, 0x45, 0x00, 0x00}, {}},
        {"hall call down for hall 5", {}, [&] { return comm.CommandFrame(3, 5, 1); },
         {1, 0x91, 0x02, 0x00, 0x07, 0xC9, 0x00, 0x85, 0x00, 0x00}, {}},
        {"fault reset", {}, [&] { return comm.CommandFrame(4, 0, 1); }, {1, 0x81, 0x00, 0x00}, {}},
        {"page 3 fills the first status buffer",
         [&] { device.pages[0x040F] = {1, 2, 3, 4, 5, 6, 0xFFFF}; },
         [&] { return comm.PageFrame(3, &bitGroup, 1); }, {1, 0x91, 0x01, 0x00, 0x04, 0x0F, 0, 0, 0, 0},
         [&] {
             // The page gives seven words, so the last three slots keep -1. 0xFFFF is stored as
             // 65535 and so cannot be mistaken for an untouched slot.
             EXPECT_EQ(bitGroup.StatusWords1, (std::array<std::int32_t, 10>{1, 2, 3, 4, 5, 6, 0xFFFF, -1, -1, -1}));
             EXPECT_EQ(bitGroup.StatusWords2[0], -1);
         }},
        {"page 8 fills the second",
         [&] {
             // The page 3 case has filled StatusWords1. Without a fresh group the check that page
             // 8 leaves that buffer alone would find the old 1 there.
             bitGroup = strExtBitGroup{};
             device.pages[0x040C] = {9, 8, 7, 6, 5, 4, 3};
         },
         [&] { return comm.PageFrame(8, &bitGroup, 1); }, {1, 0x91, 0x01, 0x00, 0x04, 0x0C, 0, 0, 0, 0},
         [&] {
             EXPECT_EQ(bitGroup.StatusWords2, (std::array<std::int32_t, 10>{9, 8, 7, 6, 5, 4, 3, -1, -1, -1}));
             EXPECT_EQ(bitGroup.StatusWords1[0], -1);
         }},
        {"monitor items: up to four identifiers, 0 in the slots beyond",
         [&] {
             items[0].Id = 0x0A01;
             items[1].Id = 0x0A02;
             device.idValues[0x0A01] = 900;
             // In a monitor reply 0xFFFF is an ordinary value. It does not withhold anything,
             // unlike the status word that follows each value in a list reply.
             device.idValues[0x0A02] = 0xFFFF;
         },
         [&] { return comm.MonitorFrame(1, items, {}, 2, 0); },
         {33, 0x87, 0x01, 0, 0, 0, 0, 0, 0x0A, 0x01, 0x0A, 0x02, 0, 0, 0, 0},
         [&] {
             EXPECT_EQ(items[0].Value, 900);
             EXPECT_EQ(items[1].Value, 0xFFFF);
             // The count of 2 limits the decoding as well as the request, although the frame has
             // four slots.
             EXPECT_EQ(items[2].Value, -1);
         }},
        {"car-call words", [&] { device.carCalls = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}; },
         [&] { return comm.MonitorFrame(3, {}, {}, 0, 0); }, {33, 0x91, 0x01, 0x00, 0x07, 0xCA, 0, 0, 0, 0},
         [&] { EXPECT_EQ(carCalls, (std::array<std::int32_t, 4>{0x11, 0x12, 0x13, 0x14})); }},
        {"hall-call words: seven of eight", [&] { device.hallCalls = {1, 2, 3, 4, 5, 6, 7}; },
         [&] { return comm.MonitorFrame(4, {}, {}, 0, 0); }, {33, 0x91, 0x01, 0x00, 0x07, 0xC9, 0, 0, 0, 0},
         [&] { EXPECT_EQ(hallCalls, (std::array<std::int32_t, 8>{1, 2, 3, 4, 5, 6, 7, -1})); }},
        {"32-bit value at the position", [&] { device.value32 = 100000; },
         [&] { return comm.MonitorFrame(5, {}, {}, 0, 0x0143); }, {33, 0x86, 0x01, 0x43},
         [&] { EXPECT_EQ(comm.m_nValue32, 100000); }},
        {"status bytes", [&] {
             // Five items: the first four take reply bytes 3 to 6, which are 10 to 13, and the
             // fifth skips ahead to byte 13, the last one before the CRC, which is 20.
             comm.m_nSysCount = 5;
             device.status = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
         },
         [&] { return comm.MonitorFrame(2, {}, sys, 0, 0); }, {33, 0x82, 0x00, 0x00},
         [&] {
             EXPECT_EQ(sys[0].Value, 10);
             EXPECT_EQ(sys[3].Value, 13);
             EXPECT_EQ(sys[4].Value, 20) << "the last item takes byte 13";
             EXPECT_EQ(sys[5].Value, -1);
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no responder given, the device object answers, so what setUp stores in it is what
        // the frame reads. setUp has to run before the frame does.
        play(ExtDevicePlayer::everySleep());
        if (c.setUp)
            c.setUp();
        EXPECT_EQ(c.frame(), FR_OK);
        const auto requests = player->requests();
        // An assertion and not an expectation, because the next line reads requests[0], which
        // would not exist if nothing had been sent.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(withoutCrc(requests[0]), c.request);
        if (c.check)
            c.check();
    }
}

// A reply to a sampling frame: byte 2 the cache state, bytes 4 and 5 the cache progress, bytes 8
// to 15 the four channel values. The wave read takes them from byte 8 in every mode; the
// monitor's read of the same request takes its values from byte 4.
TEST_F(ExtFrameTest, ASamplingReplyGivesTheWaveItsValuesFromByte8AndTheMonitorFromByte4)
{
    // Builds 16 bytes plus the CRC, the 18 bytes that both readers accept. The channel values are
    // high byte first: 0x04A1 is 1185, 0x0889 is 2185, 0x0C71 is 3185 and 0x1059 is 4185. Bytes 4
    // and 5 are 0xAA so that they stand out wherever they are decoded.
    const auto samplingReply = [](std::uint8_t state) {
        return withCrc(
            {0x21, 0x87, state, 0x00, 0xAA, 0xAA, 0x00, 0x00, 0x04, 0xA1, 0x08, 0x89, 0x0C, 0x71, 0x10, 0x59});
    };
    using Words = std::array<std::int32_t, 10>;
    struct Case {
        const char* name;
        int mode;
        std::uint8_t state;
        Words expected; // words 0 and 1 start at 7 and 8
    };
    // clang-format off
    const Case cases[] = {
        {"real time: the four values, words 0 and 1 untouched", CExtComm::kWaveRealTime, 0x01,
         {7, 8, 0, 0, 0, 0, 1185, 2185, 3185, 4185}},
        {"cache poll with values", CExtComm::kWaveCachePoll, wire::kCacheValues,
         {1, 8, 0, 0, 0, 0, 1185, 2185, 3185, 4185}},
        {"cache not ready: the progress from bytes 4 and 5", CExtComm::kWaveCachePoll, wire::kCacheNotReady,
         {0, 0xAAAA, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes reply = samplingReply(c.state);
        play(ExtDevicePlayer::everySleep(), [reply](std::size_t, const Bytes&) { return reply; });
        // The wave must start afresh, because the cache-not-ready case expects zeros in words 6 to
        // 9 and would otherwise find the channel values of the case before it.
        wave = strExtWaveData{};
        // HasValues() and Remaining() give access to words 0 and 1. The marks 7 and 8 show which
        // of them a mode writes: real time neither, a cache poll with values only word 0, and a
        // cache that is not ready both.
        wave.HasValues() = 7;
        wave.Remaining() = 8;
        EXPECT_EQ(comm.WaveFrame(c.mode, 0, 0x21, wave), FR_OK);
        EXPECT_EQ(wave.Words, c.expected);
    }

    const Bytes reply = samplingReply(0x01);
    play(ExtDevicePlayer::everySleep(), [reply](std::size_t, const Bytes&) { return reply; });
    ASSERT_EQ(comm.MonitorFrame(CExtComm::kMonitorItems, items, {}, 4, 0), FR_OK);
    // Four items read from byte 4 cover bytes 4 to 11: 0xAAAA is 43690, then 0, then the first two
    // channel values. The other two channels are not reached.
    EXPECT_EQ(items[0].Value, 43690);
    EXPECT_EQ(items[1].Value, 0);
    EXPECT_EQ(items[2].Value, 1185);
    EXPECT_EQ(items[3].Value, 2185);
}

// A result of 1 means that the reply is not an error and 0 that it is. Both the function byte and
// the code count: 0xEE with code 0 passes, and so does code 3 behind any byte such as 0x85. Code 7
// is an error too, but has no text and therefore shows no box.
TEST_F(ExtFrameTest, ErrorReplyCodes)
{
    struct Case {
        std::uint8_t byte1;
        std::uint8_t code;
        int result;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {0xEE, 0, 1, {}},
        {0xEE, 1, 0, {"1516<ext1>"}},
        {0xEE, 2, 0, {"1516<ext2>"}},
        {0xEE, 3, 0, {"1516<ext3>"}},
        {0xEE, 4, 0, {"1516<ext4>"}},
        {0xEE, 5, 0, {"1516<ext5>"}},
        {0xEE, 6, 0, {"1516<ext6>"}},
        {0xEE, 7, 0, {}},
        {0x85, 3, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 1 " << int(c.byte1) << ", code " << int(c.code));
        // Cases that expect no box compare with an empty list, so the boxes of the case before
        // must go first.
        boxes.clear();
        EXPECT_EQ(comm.CheckErrorReply(c.byte1, c.code, 15, 16), c.result);
        EXPECT_EQ(boxes.texts(), c.boxes);
    }
}

// The box text starts with two bytes of the request, written in decimal without padding or
// separator. The call frame has 0x91 and 0x02 in bytes 1 and 2, which gives 145 and 2, hence
// "1452"; the page request has 0x04 and 0x0F in bytes 4 and 5, hence "415". Which two bytes are
// used depends on the frame.
TEST_F(ExtFrameTest, AnErrorReplyIsNamedByTheNumbersOfItsRequest)
{
    struct Case {
        const char* name;
        std::function<eFrameResult()> frame;
        std::string box;
    };
    const Case cases[] = {
        {"write: bytes 4 and 5", [&] { return comm.WriteValueFrame(0, 0x0102, 0x0304, 1, {}, 0); }, "34<ext3>"},
        {"call: bytes 1 and 2", [&] { return comm.CommandFrame(1, 5, 1); }, "1452<ext3>"},
        {"fault reset: bytes 1 and 2", [&] { return comm.CommandFrame(4, 0, 1); }, "1290<ext3>"},
        {"page: bytes 4 and 5", [&] { return comm.PageFrame(3, &bitGroup, 1); }, "415<ext3>"},
        {"list: bytes 2 and 3", [&] { return comm.ListFrame(0, params, {}, 1, 2); }, "11<ext3>"},
        {"block read: bytes 2 and 3", [&] { return comm.BlockFrame(0, bottom, top, base, floors, 1, 2, 0x0A0B); },
         "1011<ext3>"},
        {"bulk read: bytes 2 and 3", [&] { return comm.BulkReadFrame(0x0A0B, params, 1, 3); }, "1011<ext3>"},
        {"password: no prefix", [&] { return comm.WriteValueFrame(6, 0, 1, 1, {}, 0); }, "<ext3>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(ExtDevicePlayer::everySleep(), [](std::size_t, const Bytes&) { return extErrorReply(1, 3); });
        boxes.clear();
        // Taken before each frame as the reference for the last check. That check has force in the
        // list and bulk read cases, the ones that pass params as their target.
        const std::vector<strParamRec> before = params;
        EXPECT_EQ(c.frame(), FR_DEVICE_ERROR);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.box}) << "shown at once, by the frame itself";
        EXPECT_EQ(comm.m_strErrorText, c.box) << "kept for a caller that collects refusals";
        EXPECT_EQ(params[0].CurValue, before[0].CurValue) << "nothing decoded from an error reply";
    }
}

// Item i takes reply byte 3 + i, except that the last item takes byte 13, and no item may read
// past byte 13. With fourteen items, items 0 to 10 use up bytes 3 to 13, items 11 and 12 would
// land on the CRC and stay untouched, and item 13 gets byte 13 again.
TEST_F(ExtFrameTest, StatusBytesStayWithinTheTableAndTheReply)
{
    struct Case {
        const char* name;
        // This count goes into m_nSysCount and may exceed tableRows. The smaller of the two then
        // decides which item is the last: a count of 8 with three rows gives the third row byte
        // 13.
        int statusCount;
        std::size_t tableRows;
        std::vector<std::int32_t> expected;
    };
    const std::int32_t u = -1; // untouched
    const Case cases[] = {
        {"no status items: nothing written", 0, 3, {u, u, u}},
        {"one item: the last one, byte 13", 1, 3, {20, u, u}},
        {"three items", 3, 4, {10, 11, 20, u}},
        {"eleven items: bytes 3 to 12, then 13", 11, 11, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"fourteen items: no item takes a byte of the CRC",
         14,
         14,
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, u, u, 20}},
        {"a count past the table: only the table's rows", 8, 3, {10, 11, 20}},
    };
    // Set once for all cases, since play leaves the device's contents in place. The eleven values
    // are reply bytes 3 to 13 in order.
    device.status = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(ExtDevicePlayer::everySleep());
        // A new table for each case brings every row back to the untouched -1.
        std::vector<strSysRec> table(c.tableRows);
        comm.m_nSysCount = c.statusCount;
        EXPECT_EQ(comm.MonitorFrame(2, {}, table, 0, 0), FR_OK);
        // The whole column is compared, so a write to a row that should have been skipped fails
        // the case as surely as a wrong value.
        std::vector<std::int32_t> values;
        for (const strSysRec& row : table)
            values.push_back(row.Value);
        EXPECT_EQ(values, c.expected);
    }
}
