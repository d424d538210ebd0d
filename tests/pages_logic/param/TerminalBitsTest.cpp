/*
 * Feeds status words to the TerminalBits decoders and checks the live state each terminal row ends
 * up with. Kind 1 and kinds 2 and 4 take a block of real-time words and share one helper that
 * decodes a whole block and returns the state of a single row. Kind 3 takes its words and row
 * counts from a group object instead. States are preset before decoding, so a row the decoder left
 * alone can be told from one it found clear.
 */
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "pages/logic/param/TerminalBits.h"

namespace {

std::vector<strRealTimeRec> Words(std::initializer_list<int> values)
{
    std::vector<strRealTimeRec> rows;
    for (const int v : values) {
        strRealTimeRec r;
        r.Value = v;
        rows.push_back(r);
    }
    return rows;
}

std::vector<strBitParamRec> BitRows(std::size_t count, int value)
{
    std::vector<strBitParamRec> rows(count);
    for (strBitParamRec& r : rows)
        r.CurValue = value;
    return rows;
}

constexpr int kUnchanged = 7; // a state no decoder writes

// One bit row of a block decoder's table: its value (the function, maybe marked normally closed)
// and the words -> its live state.
struct BitRowCase {
    const char* what;
    // The row decides how the value is understood: in the kind 1 table, row 0 looks among the
    // inputs and row 60 among the outputs.
    std::size_t row;
    int value;
    // Their number is also the length of the block, which is how a block that is too short is
    // expressed. -1 marks a word not read.
    std::vector<int> words;
    int state;
};

using BlockDecoder = void (*)(std::span<const strRealTimeRec>, std::span<strBitParamRec>, TerminalBits::Flags&);

// The live state `decode` gives the case's row among `rowCount` rows whose states were unchanged.
int LiveStateAfter(BlockDecoder decode, std::size_t rowCount, const BitRowCase& c)
{
    std::vector<strBitParamRec> bits = BitRows(rowCount, 0);
    for (strBitParamRec& b : bits)
        b.bLiveState = kUnchanged;
    // The other rows keep function 0 and are decoded as well, but their states are not looked at.
    bits[c.row].CurValue = c.value;
    std::vector<strRealTimeRec> block;
    for (const int w : c.words)
        block.push_back(Words({w})[0]);
    // The decoder needs somewhere to put its flags. They start cleared, and the tests here check
    // the row state alone.
    TerminalBits::Flags flags{};
    decode(block, bits, flags);
    return bits[c.row].bLiveState;
}

} // namespace

// One bit row at a time.
TEST(TerminalBitsTest, Kind1DecodesInputsLevelsAndOutputsFromTheirWords)
{
    // A function number splits into word * 16 + bit. 20 is bit 4 of W1 (0x0010) and 47 is bit 15
    // of W2 (0x8000). Outputs count from W3, so 17 is bit 1 of W4. A normally closed 103 reads the
    // bit of function 3 and its state is not inverted. On row 24 the value 2 becomes 41, bit 9 of
    // W2 (0x0200); on row 26 the value 9 becomes 48, one past the last input flag.
    const BitRowCase cases[] = {
        {"input function 3 of W0", 0, 3, {0x0008, 0, 0, 0, 0}, 1},
        {"input function 3, normally closed", 5, 103, {0x0008, 0, 0, 0, 0}, 1},
        {"input function 20 of W1", 23, 20, {0, 0x0010, 0, 0, 0}, 1},
        {"input function 47 of W2", 10, 47, {0, 0, 0x8000, 0, 0}, 1},
        {"input function clear", 10, 47, {0xFFFF, 0xFFFF, 0x7FFF, 0, 0}, 0},
        {"input function past the flags", 3, 48, {0xFFFF, 0xFFFF, 0xFFFF, 0, 0}, kUnchanged},
        {"row 24: value + 39", 24, 2, {0, 0, 0x0200, 0, 0}, 1},
        {"row 26: value + 39 past the flags", 26, 9, {0xFFFF, 0xFFFF, 0xFFFF, 0, 0}, kUnchanged},
        {"output function 17 of W4", 60, 17, {0, 0, 0, 0, 0x0002}, 1},
        {"output function past the 32 flags", 76, 32, {0, 0, 0, 0xFFFF, 0xFFFF}, kUnchanged},
        {"inputs not read: nothing", 0, 3, {-1, 0, 0, 0, 0}, kUnchanged},
        {"outputs not read: inputs only", 60, 17, {0, 0, 0, 0x0002, -1}, kUnchanged},
        {"outputs not read, inputs decoded", 0, 0, {1, 0, 0, 0, -1}, 1},
        {"block too short", 0, 0, {1, 0}, kUnchanged},
    };
    for (const BitRowCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LiveStateAfter(TerminalBits::DecodeKind1, 77, c), c.state);
    }
}

TEST(TerminalBitsTest, Kind24DecodesInputsAndOutputsAndSkipsTheWordRow)
{
    // Normally closed adds 32 here, not 100: 37 reads input 5, and 63 reads input 31, bit 15 of
    // W1. The outputs have W2 to themselves, so 16 is already too high. An unread W1 also holds
    // back input 5, though its own word W0 was read.
    const BitRowCase cases[] = {
        {"input 5 of W0", 0, 5, {0x0020, 0, 0}, 1},
        {"input 5 normally closed (37)", 1, 37, {0x0020, 0, 0}, 1},
        {"input 31 of W1", 23, 31, {0, 0x8000, 0}, 1},
        {"input 63 normally closed is 31", 2, 63, {0, 0x8000, 0}, 1},
        {"input 64 has no flag", 2, 64, {0xFFFF, 0xFFFF, 0xFFFF}, kUnchanged},
        {"row 24 is the bit word", 24, 0, {0xFFFF, 0xFFFF, 0xFFFF}, kUnchanged},
        {"output 3 of W2", 25, 3, {0, 0, 0x0008}, 1},
        {"output 16 has no flag", 30, 16, {0xFFFF, 0xFFFF, 0xFFFF}, kUnchanged},
        {"inputs not read", 0, 5, {0x0020, -1, 0}, kUnchanged},
        {"outputs not read", 25, 3, {0, 0, -1}, kUnchanged},
    };
    for (const BitRowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // 31 rows: inputs on 0 to 23, the bit word on 24, outputs on 25 to 30.
        EXPECT_EQ(LiveStateAfter(TerminalBits::DecodeKind24, 31, c), c.state);
    }
}

TEST(TerminalBitsTest, Kind3PagesDecodeTheirCountedRowsFromTheFunctionStates)
{
    strExtBitGroup group;
    group.BitCounts[static_cast<std::size_t>(strExtBitGroup::CountSlotOf(3))] = 2;
    group.BitCounts[static_cast<std::size_t>(strExtBitGroup::CountSlotOf(4))] = 1;
    group.BitCounts[static_cast<std::size_t>(strExtBitGroup::CountSlotOf(5))] = 300; // more than there are rows
    // Function 4 is bit 4 of word 0, and function 79 is 4 * 16 + 15, the top bit of word 4. The
    // last five words are unread, so function 80, the first one of word 5, has no state to give.
    group.StatusWords1 = {0x0010, 0, 0, 0, static_cast<std::int32_t>(0x8000), -1, -1, -1, -1, -1};

    struct Case {
        const char* what;
        int page;
        std::vector<int> values;
        std::vector<int> states;
    };
    // On page 3 the counts of kinds 3 and 4 add up to 2 + 1 = 3 rows. The fourth row repeats
    // function 4, whose bit is set, so it is the count alone that keeps it unchanged. Page 5 has a
    // count of 300 for two rows and must not run past them.
    const Case cases[] = {
        {"page 3: kinds 3 and 4, the fourth row is not theirs", 3, {4, 104, 79, 4}, {1, 1, 1, kUnchanged}},
        {"page 5: a count past the rows stops at the rows", 5, {4, 5}, {1, 0}},
        {"functions without a state word", 3, {80, -1, 200}, {kUnchanged, kUnchanged, kUnchanged}},
        {"page 7 decodes nothing", 7, {4}, {kUnchanged}},
        {"page 11 decodes nothing", 11, {4}, {kUnchanged}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<strBitParamRec> rows(c.values.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].CurValue = c.values[i];
            rows[i].bLiveState = kUnchanged;
        }
        TerminalBits::DecodeExtTerminalPage(c.page, group, rows);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].bLiveState, c.states[i]) << i;
    }
}

TEST(TerminalBitsTest, Kind3WordNotReadLeavesItsFunctionsAsTheyWere)
{
    strExtBitGroup group; // all words unread
    group.StatusWords1[1] = 0x0001;
    std::vector<strBitParamRec> rows = BitRows(2, 0);
    rows[1].CurValue = 16;
    // Row 0 has function 0, which lies in the unread word 0. Starting it at 1 would expose a
    // decoder that takes an unread word for a clear one. Row 1 has function 16, bit 0 of the word
    // that was read.
    rows[0].bLiveState = 1;
    TerminalBits::DecodeExtBitRows(group, rows);
    EXPECT_EQ(rows[0].bLiveState, 1);
    EXPECT_EQ(rows[1].bLiveState, 1);
}
