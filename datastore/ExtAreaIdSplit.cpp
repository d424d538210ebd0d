/*
 * Turns option cells that refer to texts by number into the texts themselves. A cell is cut into
 * items or lines, LeadingNumber reads the number in each piece, and Text looks it up in the shared
 * list texts_. The lookups stop at the first number without a text, return false and report it in
 * badId, with the earlier results left in out. PairItems does no lookup and only cuts off what
 * stands before the colon.
 */
#include "datastore/ExtAreaIdSplit.h"

#include <limits>

#include "datastore/AreaInfSplit.h"

namespace {

// Full-width colons become plain ones so that the later searches need to know only one form. Line
// feeds stay when the caller asks, because TitleList splits on them.
std::string cleaned(std::string_view cell, bool dropLineFeeds)
{
    std::string text(cell);
    AreaInfSplit::RemoveAll(text, '\0');
    if (dropLineFeeds)
        AreaInfSplit::RemoveAll(text, '\n');
    AreaInfSplit::ReplaceAll(text, AreaInfSplit::kFullWidthColon, ":");
    return text;
}

// "3:12" gives "12", "1:2:3" gives "2:3", and an item without a colon comes back whole.
std::string afterFirstColon(const std::string& item)
{
    const std::size_t colon = item.find(':');
    return colon == std::string::npos ? item : item.substr(colon + 1);
}

} // namespace

// Reads like atoi: " 12abc" gives 12, and text without digits gives 0, which Text rejects.
std::int64_t ExtAreaIdSplit::LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    // Once past the 32-bit limit the value stops growing while the digits are still consumed, so a
    // very long number cannot overflow or wrap round to a valid one.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > kLimit ? value : value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

const std::string* ExtAreaIdSplit::Text(std::int64_t n) const
{
    // Numbers count from 1. The check is made in 64 bits, before the cast could cut the number
    // down.
    if (n < 1 || n > static_cast<std::int64_t>(texts_.size()))
        return nullptr;
    return &texts_[static_cast<std::size_t>(n - 1)];
}

bool ExtAreaIdSplit::appendText(std::int64_t n, TextList& out, std::int64_t& badId) const
{
    const std::string* text = Text(n);
    if (!text) {
        badId = n;
        return false;
    }
    out.push_back(*text);
    return true;
}

bool ExtAreaIdSplit::ValueTextItems(std::string_view cell, TextList& out, std::int64_t& badId) const
{
    for (const std::string& item : AreaInfSplit::HashItems(cleaned(cell, true))) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) {
            if (!appendText(LeadingNumber(item), out, badId))
                return false;
            continue;
        }
        const std::int64_t id = LeadingNumber(std::string_view(item).substr(colon + 1));
        const std::string* text = Text(id);
        if (!text) {
            badId = id;
            return false;
        }
        // The part up to the colon is kept: "0:5" becomes "0:Off" if text 5 is "Off".
        out.push_back(item.substr(0, colon + 1) + *text);
    }
    return true;
}

// A line without '#' gives the marker and its text, a line with '#' only the text of its first
// item. The lines "7", "0:3#1:4" and "9" give the marker, text 7, text 3 and text 9.
bool ExtAreaIdSplit::TitleList(std::string_view cell, TextList& out, std::int64_t& badId) const
{
    const std::string text = cleaned(cell, false);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t hash = line.find('#');
        if (hash == std::string::npos) {
            out.emplace_back(kTitleMarker);
            if (!appendText(LeadingNumber(line), out, badId))
                return false;
        } else if (!appendText(LeadingNumber(afterFirstColon(line.substr(0, hash))), out, badId)) {
            return false;
        }
    }
    // What follows the last line feed is looked up without a marker. If it is empty, the number is
    // 0 and the call fails with badId 0.
    return appendText(LeadingNumber(std::string_view(text).substr(start)), out, badId);
}

bool ExtAreaIdSplit::NumberItems(std::string_view cell, TextList& out, std::int64_t& badId) const
{
    for (const std::string& item : AreaInfSplit::HashItems(cell))
        if (!appendText(LeadingNumber(item), out, badId))
            return false;
    return true;
}

TextList ExtAreaIdSplit::PairItems(std::string_view cell)
{
    TextList items = AreaInfSplit::HashItems(cleaned(cell, false));
    for (std::string& item : items)
        item = afterFirstColon(item);
    return items;
}
