/*
 * Converts between a word and its sixteen separate bits, and writes the bits out as text.
 */
#include "pages/logic/edit/BitWord.h"

#include <algorithm>

namespace edit {

WordBits BitsOfWord(long long word)
{
    WordBits bits{};
    if (word < 0)
        return bits;
    // Bit 0 is the lowest: word 5 sets entries 0 and 2, and WordOfBits turns them back into 5.
    for (int n = 0; n < kWordBits; ++n)
        bits[static_cast<std::size_t>(n)] = ((word >> n) & 1) != 0;
    return bits;
}

int WordOfBits(const WordBits& bits)
{
    int word = 0;
    for (int n = 0; n < kWordBits; ++n)
        if (bits[static_cast<std::size_t>(n)])
            word |= 1 << n;
    return word;
}

std::string BitListText(long long word, std::initializer_list<int> breakAfter)
{
    const WordBits bits = BitsOfWord(word);
    std::string text;
    for (int n = 0; n < kWordBits; ++n) {
        text += "Bit" + std::to_string(n) + ": ";
        // The sign is tested again here because BitsOfWord returns the same cleared bits for an
        // unread word as for 0.
        text += word < 0 ? "-" : (bits[static_cast<std::size_t>(n)] ? "1" : "0");
        text += "   ";
        if (std::find(breakAfter.begin(), breakAfter.end(), n) != breakAfter.end())
            text += '\n';
    }
    return text;
}

std::size_t NamedBitCount(const TextList& options) { return std::min<std::size_t>(options.size(), kWordBits); }

} // namespace edit
