/*
 * Sets the live state of bit rows from terminal words. For kinds 1 and 2/4, FillFlags spreads a
 * run of words over the caller's flags and SetStates looks up each row's function in them, so the
 * two go in pairs: the second FillFlags overwrites what the first one left. For kind 3,
 * DecodeExtTerminalPage works out how many rows a page covers and DecodeExtBitRows reads the bits
 * straight from the status words.
 */
#include "pages/logic/param/TerminalBits.h"

#include <algorithm>

#include "records/DeviceModels.h"

namespace {

constexpr int kBitsPerWord = 16;
constexpr int kExtFunctionWords = 5;
// The closed-input offsets of the models each decoder serves; kinds 2 and 4 share one decoder.
constexpr int kKind1ClosedOffset = models::ClosedInputOffset(DM_ZUNT0408);
constexpr int kKind24ClosedOffset = models::ClosedInputOffset(DM_ZUNT0612);
// One decoder serves both models, so a difference in their offsets has to stop the build.
static_assert(kKind24ClosedOffset == models::ClosedInputOffset(DM_ZUNT0612_40FLOOR));
constexpr int kExtClosedOffset = models::ClosedInputOffset(DM_ZUNT0920);

} // namespace

bool TerminalBits::FillFlags(std::span<const strRealTimeRec> block, std::size_t first, std::size_t words, Flags& flags)
{
    if (block.size() < first + words)
        return false;
    // All words are checked before any flag changes, so a false return leaves the flags as they
    // were.
    for (std::size_t w = 0; w < words; ++w)
        if (block[first + w].Value < 0)
            return false;
    flags.fill(false);
    for (std::size_t w = 0; w < words; ++w) {
        const int word = block[first + w].Value;
        for (int bit = 0; bit < kBitsPerWord; ++bit)
            flags[w * kBitsPerWord + static_cast<std::size_t>(bit)] = ((word >> bit) & 1) != 0;
    }
    return true;
}

void TerminalBits::SetStates(std::span<strBitParamRec> bits, std::size_t first, std::size_t last, int closedOffset,
                             int shift, const Flags& flags, int flagCount)
{
    for (std::size_t row = first; row <= last && row < bits.size(); ++row) {
        strBitParamRec& bit = bits[row];
        int index = bit.CurValue;
        if (index < 0)
            continue;
        if (closedOffset > 0 && index >= closedOffset)
            index -= closedOffset;
        index += shift;
        // flagCount is the number of flags just filled; those after it are false without having
        // been read.
        if (index < 0 || index >= flagCount)
            continue;
        bit.bLiveState = flags[static_cast<std::size_t>(index)] ? 1 : 0;
    }
}

void TerminalBits::DecodeKind1(std::span<const strRealTimeRec> block, std::span<strBitParamRec> bits, Flags& flags)
{
    if (!FillFlags(block, 0, 3, flags))
        return;
    SetStates(bits, 0, 23, kKind1ClosedOffset, 0, flags, 48);
    // The shift of 39 puts value 0 on flag 39, bit 7 of W2, and value 8 on flag 47, the last one.
    SetStates(bits, 24, 26, 0, 39, flags, 48);
    // States set from W0-W2 stay even when W3 or W4 is unread.
    if (!FillFlags(block, 3, 2, flags))
        return;
    SetStates(bits, 53, 76, 0, 0, flags, 32);
}

void TerminalBits::DecodeKind24(std::span<const strRealTimeRec> block, std::span<strBitParamRec> bits, Flags& flags)
{
    if (!FillFlags(block, 0, 2, flags))
        return;
    SetStates(bits, 0, 23, kKind24ClosedOffset, 0, flags, 32);
    if (!FillFlags(block, 2, 1, flags))
        return;
    SetStates(bits, 25, 30, 0, 0, flags, 16);
}

void TerminalBits::DecodeExtTerminalPage(int page, const strExtBitGroup& group, std::span<strBitParamRec> rows)
{
    int kindA = 0;
    switch (page) {
    case 3:
        kindA = 3;
        break;
    case 5:
        kindA = 5;
        break;
    case 9:
        kindA = 9;
        break;
    default:
        return;
    }
    int count = 0;
    for (const int kind : {kindA, kindA + 1}) {
        const int slot = strExtBitGroup::CountSlotOf(kind);
        const int n = group.BitCounts[static_cast<std::size_t>(slot)];
        if (n > 0)
            count += n;
    }
    // The bit group may count more rows than the span holds; the smaller number wins.
    const std::size_t rowsCovered = std::min(rows.size(), static_cast<std::size_t>(count));
    DecodeExtBitRows(group, rows.first(rowsCovered));
}

void TerminalBits::DecodeExtBitRows(const strExtBitGroup& group, std::span<strBitParamRec> rows)
{
    for (strBitParamRec& bit : rows) {
        int index = bit.CurValue;
        if (index >= kExtClosedOffset)
            index -= kExtClosedOffset;
        if (index < 0 || index >= kExtFunctionWords * kBitsPerWord)
            continue;
        // Function 37 is bit 5 of word 2. An unread word skips only the rows that point into it.
        const int word = group.StatusWords1[static_cast<std::size_t>(index / kBitsPerWord)];
        if (word < 0)
            continue;
        bit.bLiveState = ((word >> (index % kBitsPerWord)) & 1) != 0 ? 1 : 0;
    }
}
