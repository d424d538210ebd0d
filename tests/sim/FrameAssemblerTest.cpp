/*
 * Feeds bytes with made-up arrival times into the assembler and checks where it cuts them into
 * requests, so no test has to wait. push returns the frames it can already end, by their length or
 * by a pause before the new bytes; takeAfterSilence hands over a frame that only a quiet line can
 * end. The responder given to the assembler knows the request lengths. The last test derives the
 * gap itself from the baud rate.
 */
#include "SimTestFrames.h"

#include "tools/sim/FrameAssembler.h"
#include "tools/sim/RegisterProtocolResponder.h"

#include <gtest/gtest.h>

using namespace zuntsim;
using namespace std::chrono_literals;
using zuntsim::test::hex;
using zuntsim::test::withCrc;

namespace {

// Bytes read at a time (ms after the start).
struct Chunk {
    int atMs;
    Bytes bytes;
};

class FrameAssemblerTest : public ::testing::Test {
protected:
    RegisterMap registers;
    RegisterProtocolResponder responder{registers};
    FrameAssembler assembler{responder, 4ms};
    SimClock::time_point t0 = SimClock::time_point{} + 1h;

    std::vector<std::string> pushAll(const std::vector<Chunk>& chunks)
    {
        std::vector<std::string> frames;
        for (const Chunk& chunk : chunks)
            for (const ReceivedFrame& f : assembler.push(chunk.bytes, t0 + std::chrono::milliseconds(chunk.atMs)))
                frames.push_back(hex(f.bytes));
        return frames;
    }
};

// Half-open range: part(read, 1, 5) gives bytes 1 to 4.
Bytes part(const Bytes& frame, std::size_t from, std::size_t to)
{
    return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.begin() + static_cast<std::ptrdiff_t>(to));
}

Bytes cat(const Bytes& a, const Bytes& b)
{
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

} // namespace

TEST_F(FrameAssemblerTest, RequestsComeApartByLengthAndByTheSilence)
{
    const Bytes read = withCrc({0x01, 0x03, 0xF0, 0x00, 0x00, 0x0A});
    const Bytes write = withCrc({0x01, 0x06, 0xF0, 0x00, 0x00, 0x01});
    struct Case {
        const char* name;
        std::vector<Chunk> chunks;
        std::vector<std::string> frames;
    };
    // The pieces at 0, 3 and 6 ms span more than the 4 ms gap and still join, as only the pause
    // between neighbours counts. In the last row the 20 ms pause makes one push return two frames,
    // the 3 stale bytes first.
    const Case cases[] = {
        {"one burst", {{0, read}}, {hex(read)}},
        {"two requests in one burst", {{0, cat(read, write)}}, {hex(read), hex(write)}},
        {"pieces within the gap join",
         {{0, part(read, 0, 1)}, {3, part(read, 1, 5)}, {6, part(read, 5, 8)}},
         {hex(read)}},
        {"a request and the start of the next",
         {{0, cat(read, part(write, 0, 3))}, {2, part(write, 3, 8)}},
         {hex(read), hex(write)}},
        {"a request cut short by a silence is ended there; the next one stands on its own",
         {{0, part(read, 0, 3)}, {20, write}},
         {hex(part(read, 0, 3)), hex(write)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pushAll(c.chunks), c.frames);
        EXPECT_FALSE(assembler.hasPending());
        // The same assembler serves every row, so time must move on between them.
        t0 += 1s;
    }
}

TEST_F(FrameAssemblerTest, OtherRequestsEndAtTheSilence)
{
    const Bytes probe = withCrc({0x21, 0x80});
    EXPECT_TRUE(assembler.push(Bytes(probe.begin(), probe.begin() + 1), t0).empty());
    EXPECT_TRUE(assembler.push(Bytes(probe.begin() + 1, probe.end()), t0 + 1ms).empty());
    // The last byte came at 1 ms, plus the 4 ms gap.
    EXPECT_EQ(assembler.silenceDeadline(), t0 + 5ms);

    EXPECT_FALSE(assembler.takeAfterSilence(t0 + 4ms)) << "the gap counts from the last byte";
    const auto frame = assembler.takeAfterSilence(t0 + 5ms);
    ASSERT_TRUE(frame);
    EXPECT_EQ(hex(frame->bytes), hex(probe));
    EXPECT_EQ(frame->lastByte, t0 + 1ms);
    EXPECT_FALSE(assembler.silenceDeadline());
}

TEST_F(FrameAssemblerTest, EndlessGarbageIsDropped)
{
    const Bytes noise(FrameAssembler::kMaxPending + 1, 0x55);
    EXPECT_TRUE(assembler.push(noise, t0).empty());
    EXPECT_FALSE(assembler.hasPending());
}

TEST(SilenceGap, ThreeAndAHalfCharactersButNeverBelowFourMs)
{
    // At 1200 baud 3.5 characters of 10 bits take 35 / 1200 s, cut to 29166 us; at 9600 they take
    // about 3.6 ms, so the lower limit applies.
    EXPECT_EQ(silenceGapForBaud(9600), 4ms);
    EXPECT_EQ(silenceGapForBaud(1200), 29166us);
    EXPECT_EQ(silenceGapForBaud(38400), 4ms);
    EXPECT_EQ(silenceGapForBaud(0), 4ms);
}
