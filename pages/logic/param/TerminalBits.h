#pragma once
// Live terminal states from the terminal words the parameter worker reads: each bit row names
// the function its terminal carries (its current value, offset when the contact is normally
// closed), and the state of that function is one bit of the words. A word not read yet
// (negative) ends the decoding, and a row whose function has no bit keeps its state: the
// display stays as it was.
#include <array>
#include <span>

#include "records/Records.h"

class TerminalBits {
public:
    static constexpr int kFlags = 48;
    using Flags = std::array<bool, kFlags>;

    // Kind 1: W0..W4 are the live values of the five rows of the terminal block. Flags 0-47
    // from W0-W2 give the states of bit rows 0-23 (value, less the closed-input offset when it
    // reaches it) and 24-26 (value + 39); then flags 0-31 from W3-W4 those of bit rows 53-76
    // (value).
    static void DecodeKind1(std::span<const strRealTimeRec> block, std::span<strBitParamRec> bits, Flags& flags);
    // Kinds 2 and 4: flags 0-31 from W0-W1 give bit rows 0-23 (value, less the closed-input
    // offset when it reaches it); then flags 0-15 from W2 bit rows 25-30 (value).
    static void DecodeKind24(std::span<const strRealTimeRec> block, std::span<strBitParamRec> bits, Flags& flags);
    // Kind 3: the rows a terminal page of the worker covers (page 3: Kinds 3 and 4, page 5: 5
    // and 6, page 9: 9 and 10, counted in the bit group; other pages none), each from the
    // function-state words 0-4 of the first status buffer.
    static void DecodeExtTerminalPage(int page, const strExtBitGroup& group, std::span<strBitParamRec> rows);
    // Kind 3, one run of rows: function = value (0-79, less the closed-input offset when it
    // reaches it).
    static void DecodeExtBitRows(const strExtBitGroup& group, std::span<strBitParamRec> rows);

private:
    // Flags from `words` words of the block starting at `first`; false when one is not read.
    static bool FillFlags(std::span<const strRealTimeRec> block, std::size_t first, std::size_t words, Flags& flags);
    static void SetStates(std::span<strBitParamRec> bits, std::size_t first, std::size_t last, int closedOffset,
                          int shift, const Flags& flags, int flagCount);
};
