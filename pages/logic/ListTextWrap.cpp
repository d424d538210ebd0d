#include "pages/logic/ListTextWrap.h"

#include <vector>

namespace {

// The text cut into characters: each entry is the bytes of one UTF-8 sequence (a stray byte
// stands for itself), so nothing is lost when the pieces are joined again.
std::vector<std::string> SplitCharacters(std::string_view text)
{
    std::vector<std::string> chars;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0 && lead < 0xF8)
            length = 4;
        else if (lead >= 0xE0)
            length = lead < 0xF0 ? 3 : 1;
        else if (lead >= 0xC0)
            length = 2;
        if (i + length > text.size())
            length = 1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = 1;
        chars.emplace_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

std::string Join(const std::vector<std::string>& chars, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to && i < chars.size(); ++i)
        out += chars[i];
    return out;
}

int Centred(int height, int lineHeight) { return (height - lineHeight) / 2; }

} // namespace

WrappedText ListTextWrap::WrapCell(std::string_view text, int roomWidth, int cellHeight, int lineHeight,
                                   const Measure& measure)
{
    std::vector<std::string> chars = SplitCharacters(text);
    if (chars.size() > static_cast<std::size_t>(kMaxCellChars))
        chars.resize(static_cast<std::size_t>(kMaxCellChars));
    WrappedText result;
    result.Text = Join(chars, 0, chars.size());
    if (measure(result.Text) <= roomWidth) {
        result.TopOffset = Centred(cellHeight, lineHeight);
        return result;
    }
    result.TopOffset = 0;
    const int n = static_cast<int>(chars.size());
    const int searchFrom = n > 256 ? 255 : n - 1;
    bool sawBlank = false;
    for (int i = searchFrom; i >= 1; --i) {
        if (chars[static_cast<std::size_t>(i)] != " ")
            continue;
        sawBlank = true;
        if (i == 1)
            return result; // nothing worth keeping on the first line
        if (measure(Join(chars, 0, static_cast<std::size_t>(i))) <= roomWidth) {
            chars[static_cast<std::size_t>(i)] = "\n";
            result.Text = Join(chars, 0, chars.size());
            return result;
        }
    }
    if (!sawBlank && n > 0) {
        chars.insert(chars.begin() + n / 2 + 1, "\n");
        result.Text = Join(chars, 0, chars.size());
    }
    return result;
}

ListTextWrap::LinePlaces ListTextWrap::PlaceLines(const std::vector<LineInk>& ink, int topOffset, int cellHeight,
                                                  int ascent, int fontLineHeight, int lineHeight)
{
    const int lines = static_cast<int>(ink.size());
    LinePlaces places{topOffset + ascent, fontLineHeight, lines};
    if (lines <= 1 || places.FirstBaseline + (lines - 1) * fontLineHeight + ink.back().Below <= cellHeight)
        return places;
    // From the first line's ink at the top to the last line's at the bottom.
    const int first = ink.front().Above;
    const int last = cellHeight - ink.back().Below;
    const int pitch = (last - first) / (lines - 1);
    for (std::size_t i = 0; i + 1 < ink.size(); ++i) {
        if (pitch < ink[i].Below + ink[i + 1].Above + 1) {
            places.FirstBaseline = Centred(cellHeight, lineHeight) + ascent;
            places.Lines = 1;
            return places;
        }
    }
    places.FirstBaseline = first;
    places.Pitch = pitch;
    return places;
}

WrappedText ListTextWrap::WrapHeader(std::string_view title, int roomWidth, int itemHeight, int lineHeight,
                                     const Measure& measure)
{
    std::vector<std::string> chars = SplitCharacters(title);
    WrappedText result;
    result.Text = Join(chars, 0, chars.size());
    result.TopOffset = Centred(itemHeight, lineHeight);
    if (measure(result.Text) <= roomWidth)
        return result;
    // The part up to a break is measured on one line as the title reads, so once the first
    // word alone is too wide every further blank becomes a line feed as well.
    const std::vector<std::string> original = chars;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] != " ")
            continue;
        chars[i] = "\n";
        if (measure(Join(original, 0, i)) <= roomWidth) {
            result.Text = Join(chars, 0, chars.size());
            result.TopOffset = 1;
            return result;
        }
    }
    result.Text = Join(chars, 0, chars.size());
    return result;
}
