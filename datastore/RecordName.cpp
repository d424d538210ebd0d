/*
 * Checks record names and compares table names by byte value, independent of the locale. The
 * usable-name check walks the string one UTF-8 sequence at a time, using a helper that returns
 * each sequence's length, or 0 to reject the name. The table-name lookup is a linear search built
 * on the pairwise comparison.
 */
#include "RecordName.h"

#include <algorithm>

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the UTF-8 sequence starting at text[at], or 0 when it is not a valid one
// (overlong forms, surrogates and values above U+10FFFF are invalid).
std::size_t utf8SequenceLength(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned int value = 0;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, so starting at 0xC2 spares two-byte
    // sequences a minimum-value test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF))
        || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool IsSnapshotRecordName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool IsUsableRecordName(const std::string& name)
{
    if (name.empty())
        return false;
    for (std::size_t at = 0; at < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[at]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // `at` is always on a lead byte here, because it advances by whole sequences; a non-zero
        // length also guarantees that the loop ends.
        const std::size_t length = utf8SequenceLength(name, at);
        if (length == 0)
            return false;
        // C1 control characters U+0080..U+009F.
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(name[at + 1]) < 0xA0)
            return false;
        at += length;
    }
    return true;
}

bool SameTableName(const std::string& a, const std::string& b)
{
    // The size test must come first: std::equal takes no end for b and would read past a shorter
    // one.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool TableNameTaken(const std::vector<std::string>& names, const std::string& tableName)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& existing) { return SameTableName(existing, tableName); });
}
