#pragma once
// A 16-bit parameter word seen bit by bit, as the bit editors show and build it: the bits of
// a word, the word of ticked bits, and the "Bit<n>: <0|1>" list of a word's bits.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "records/Records.h"

namespace edit {

inline constexpr int kWordBits = 16;

// Entry n is bit n.
using WordBits = std::array<bool, kWordBits>;

// A negative word is one never read: no bit is set. Bits above 15 are not part of the word.
WordBits BitsOfWord(long long word);
// 0 .. 65535.
int WordOfBits(const WordBits& bits);

// "Bit0: 1   Bit1: 0   ..." for bits 0 to 15, three blanks after each digit; a line feed
// follows the entries of the bits in `breakAfter`. A negative word shows "-" for every bit.
std::string BitListText(long long word, std::initializer_list<int> breakAfter = {});

// How many of the bits the option texts name: at most 16, the rest of the texts are ignored.
std::size_t NamedBitCount(const TextList& options);

} // namespace edit
