/*
 * Checks the exact bytes the responder sends for reads, writes and refusals, how it tells the
 * length of a request, and what it leaves in the register map. Requests and expected replies are
 * written without CRC; the helper adds it to both, so the tables show only the meaningful bytes.
 * The last test runs the probe against the default maps, where the length of the reply tells the
 * kinds apart.
 */
#include "SimTestFrames.h"

#include "tools/sim/DefaultRegisters.h"
#include "tools/sim/RegisterProtocolResponder.h"

#include <gtest/gtest.h>

using namespace zuntsim;
using zuntsim::test::hex;
using zuntsim::test::withCrc;

namespace {

// The holes matter as much as the entries: 0xF000 to 0xF009 is one run of ten with nothing at
// 0xF00A, and 0xFFFF is present so that a two-register read there fails only for running past the
// last address. 0xF402 and 0xF403 together hold 0x000186A0 = 100000.
RegisterMap::Values smallMap()
{
    return {{0x1000, 0x0000}, {0x1001, 0x1234}, {0xF402, 0x0001}, {0xF403, 0x86A0}, {0xF000, 100},
            {0xF001, 101},    {0xF002, 102},    {0xF003, 103},    {0xF004, 104},    {0xF005, 105},
            {0xF006, 106},    {0xF007, 107},    {0xF008, 108},    {0xF009, 109},    {0xFFFF, 7}};
}

} // namespace

// Each request as the device answers it and, for a standard Modbus master, in the Modbus RTU
// layout: there only the read reply changes, to the one-byte count; refusals and writes keep
// the device's own frames.
TEST(RegisterProtocolResponder, AnswersEachRequestAsTheDeviceWouldOrInTheStandardLayout)
{
    // Based on bool, as the responder takes the choice of layout as a flag.
    enum Layout : bool { Device = false, Standard = true };
    struct Case {
        const char* name;
        Layout layout;
        // A read may ask for 22 registers at most, as 2 * 22 + 6 = 50 bytes; 23 would need 52 and
        // are refused with code 5, even though the first ones exist.
        Bytes request; // without CRC
        Bytes reply;   // without CRC; empty = silence
    };
    // clang-format off
    const Case cases[] = {
        {"read two words, high byte first, data from byte 4", Device,
         {0x01, 0x03, 0x10, 0x00, 0x00, 0x02}, {0x01, 0x03, 0x00, 0x04, 0x00, 0x00, 0x12, 0x34}},
        {"read the 32-bit car position", Device,
         {0x01, 0x03, 0xF4, 0x02, 0x00, 0x02}, {0x01, 0x03, 0x00, 0x04, 0x00, 0x01, 0x86, 0xA0}},
        {"read ten registers gives 2N + 6 = 26 bytes", Device,
         {0x01, 0x03, 0xF0, 0x00, 0x00, 0x0A},
         {0x01, 0x03, 0x00, 0x14, 0, 100, 0, 101, 0, 102, 0, 103, 0, 104, 0, 105, 0, 106, 0, 107, 0, 108, 0, 109}},
        {"read of an unknown register: error reply, code 4 (invalid address)", Device,
         {0x01, 0x03, 0x20, 0x00, 0x00, 0x01}, {0x01, 0x03, 0x80, 0x01, 0x00, 0x04}},
        {"read running into an unknown register is refused whole", Device,
         {0x01, 0x03, 0xF0, 0x08, 0x00, 0x03}, {0x01, 0x03, 0x80, 0x01, 0x00, 0x04}},
        {"read past the last address is refused", Device,
         {0x01, 0x03, 0xFF, 0xFF, 0x00, 0x02}, {0x01, 0x03, 0x80, 0x01, 0x00, 0x04}},
        {"read of no register: code 5 (invalid value)", Device,
         {0x01, 0x03, 0xF0, 0x00, 0x00, 0x00}, {0x01, 0x03, 0x80, 0x01, 0x00, 0x05}},
        {"read longer than a 50-byte reply: code 5 (invalid value)", Device,
         {0x01, 0x03, 0xF0, 0x00, 0x00, 23}, {0x01, 0x03, 0x80, 0x01, 0x00, 0x05}},
        {"write of a known register echoes the request", Device,
         {0x01, 0x06, 0xF0, 0x01, 0xAB, 0xCD}, {0x01, 0x06, 0xF0, 0x01, 0xAB, 0xCD}},
        {"write of an unknown register: code 4 (invalid address)", Device,
         {0x01, 0x06, 0x40, 0x00, 0x00, 0x01}, {0x01, 0x06, 0x80, 0x01, 0x00, 0x04}},
        {"unknown function: code 2 (invalid command)", Device,
         {0x01, 0x80}, {0x01, 0x80, 0x80, 0x01, 0x00, 0x02}},
        {"standard: read two words: 2N + 5 bytes, data from byte 3", Standard,
         {0x01, 0x03, 0x10, 0x00, 0x00, 0x02}, {0x01, 0x03, 0x04, 0x00, 0x00, 0x12, 0x34}},
        {"standard: read ten registers gives 25 bytes", Standard,
         {0x01, 0x03, 0xF0, 0x00, 0x00, 0x0A},
         {0x01, 0x03, 0x14, 0, 100, 0, 101, 0, 102, 0, 103, 0, 104, 0, 105, 0, 106, 0, 107, 0, 108, 0, 109}},
        {"standard: a refused read keeps the device's error reply", Standard,
         {0x01, 0x03, 0x20, 0x00, 0x00, 0x01}, {0x01, 0x03, 0x80, 0x01, 0x00, 0x04}},
        {"standard: a write is still echoed", Standard,
         {0x01, 0x06, 0xF0, 0x01, 0xAB, 0xCD}, {0x01, 0x06, 0xF0, 0x01, 0xAB, 0xCD}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each row, so that a write in one row cannot change what a later one reads.
        RegisterMap registers(smallMap());
        RegisterProtocolResponder responder(registers, nullptr, c.layout == Standard);
        const Bytes reply = responder.respond(withCrc(c.request));
        // An empty expected reply must stay empty: adding a CRC to it would make a frame out of
        // silence.
        EXPECT_EQ(hex(reply), hex(c.reply.empty() ? Bytes{} : withCrc(c.reply)));
    }
}

TEST(RegisterProtocolResponder, WriteStoresOnlyWhatItEchoes)
{
    RegisterMap registers(smallMap());
    RegisterProtocolResponder responder(registers);

    responder.respond(withCrc({0x01, 0x06, 0xF0, 0x01, 0xAB, 0xCD}));
    // The map is checked directly and then through a read request, so a fault in either path shows
    // up.
    EXPECT_EQ(registers.get(0xF001), 0xABCD);
    const Bytes readBack = responder.respond(withCrc({0x01, 0x03, 0xF0, 0x01, 0x00, 0x01}));
    EXPECT_EQ(hex(readBack), hex(withCrc({0x01, 0x03, 0x00, 0x02, 0xAB, 0xCD})));

    responder.respond(withCrc({0x01, 0x06, 0x40, 0x00, 0x00, 0x01}));
    EXPECT_FALSE(registers.contains(0x4000)) << "a refused write must not create the register";
}

TEST(RegisterProtocolResponder, KnowsTheLengthOfItsOwnRequestsOnly)
{
    // The map is empty on purpose: the length comes from the function byte, not from whether the
    // register exists.
    RegisterMap registers;
    RegisterProtocolResponder responder(registers);
    const Bytes one{0x01};
    const Bytes read{0x01, 0x03};
    const Bytes write{0x01, 0x06, 0x00};
    const Bytes other{0x01, 0x84};
    // One byte is only the station; the function byte that decides the length is still to come.
    EXPECT_EQ(responder.requestLength(one), ProtocolResponder::kNeedMoreBytes);
    EXPECT_EQ(responder.requestLength(read), 8u);
    // The result is the full length of the request, not the number of bytes still missing: three
    // bytes are here and it is 8, not 5.
    EXPECT_EQ(responder.requestLength(write), 8u);
    // For an unknown function no length is known, so only a pause on the line can end such a
    // request.
    EXPECT_EQ(responder.requestLength(other), ProtocolResponder::kEndsAtSilence);
}

// The probe tells kinds 1 and 2 apart by the length of the answer to a two-register read at
// 0x1000 (10 bytes against 8); the default maps must keep that true.
TEST(DefaultRegisters, ProbeReadTellsKindOneFromKindTwo)
{
    // Station and function, the address 0x1000, a count of 2.
    const Bytes probe = withCrc({0x01, 0x03, 0x10, 0x00, 0x00, 0x02});
    const Bytes identify = withCrc({0x01, 0x03, 0xFA, 0x04, 0x00, 0x01});
    struct Case {
        int kind;
        std::size_t probeReplyLength;
        std::uint16_t identifying;
        std::uint16_t topFloor;
    };
    // These top floors belong to the built-in maps and differ from the demo tables, where kind 1
    // has 9 floors and kind 2 has 16.
    for (const Case c : {Case{1, 10, 15000, 16}, Case{2, 8, 25000, 20}, Case{4, 8, 25000, 40}}) {
        SCOPED_TRACE(c.kind);
        RegisterMap registers(DefaultRegisters::forKind(c.kind));
        RegisterProtocolResponder responder(registers);
        const Bytes reply = responder.respond(probe);
        EXPECT_EQ(reply.size(), c.probeReplyLength);
        EXPECT_TRUE(hasValidCrc(reply));
        const Bytes id = responder.respond(identify);
        // Guards the byte access below. A refusal also has 8 bytes, but its word at byte 4 is the
        // error code and would not match the identifying value.
        ASSERT_EQ(id.size(), 8u);
        // The high byte comes first: 15000 is 0x3A98, sent as 0x3A, 0x98.
        EXPECT_EQ(id[4] << 8 | id[5], c.identifying);
        EXPECT_EQ(registers.get(0xF600), c.topFloor);
        // All ten registers from 0xF000 must exist, or a read of that block would be refused
        // whole.
        EXPECT_TRUE(registers.readBlock(0xF000, 10).has_value());
    }
    // A kind without a map gives an empty one instead of falling back to another kind.
    EXPECT_TRUE(DefaultRegisters::forKind(3).empty());
}
