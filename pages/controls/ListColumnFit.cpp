#include "pages/controls/ListColumnFit.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

// Whether the text, broken as the list breaks it for a room of that width, is drawn whole on at
// most `lines` lines.
bool DrawnWhole(std::string_view text, int room, int lines, const ListColumnFit::Measure& measure)
{
    const WrappedText wrapped = ListTextWrap::WrapCell(text, room, 0, 0, measure);
    int count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = wrapped.Text.find('\n', start);
        const std::string_view line = std::string_view(wrapped.Text).substr(start, end - start);
        if (++count > lines || measure(line) > room)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

int WidestWord(std::string_view title, const ListColumnFit::Measure& measure)
{
    int widest = 0;
    std::size_t start = 0;
    while (start <= title.size()) {
        const std::size_t end = std::min(title.find(' ', start), title.size());
        widest = std::max(widest, measure(title.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

int Total(const std::vector<int>& widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

// `widths` grown by `spare` pixels in the proportions of `preferred`; the last column takes what
// the rounding down left over.
std::vector<int> Shared(std::vector<int> widths, std::span<const int> preferred, int spare)
{
    if (widths.empty() || spare <= 0)
        return widths;
    long long weights = 0;
    for (std::size_t c = 0; c < widths.size(); ++c)
        weights += c < preferred.size() ? std::max(preferred[c], 1) : 1;
    int given = 0;
    for (std::size_t c = 0; c + 1 < widths.size(); ++c) {
        const long long weight = c < preferred.size() ? std::max(preferred[c], 1) : 1;
        const int share = static_cast<int>(spare * weight / weights);
        widths[c] += share;
        given += share;
    }
    widths.back() += spare - given;
    return widths;
}

} // namespace

int ListColumnFit::Needs::OneLineTotal() const { return Total(OneLine); }
int ListColumnFit::Needs::TwoLinesTotal() const { return Total(TwoLines); }

int ListColumnFit::NarrowestRoom(std::string_view text, int lines, const Measure& measure)
{
    const int oneLine = measure(text);
    // A text without a blank is broken in its middle: fine between two Chinese characters, but a
    // word of Latin letters or digits cut in two would no longer read as one.
    const bool latinWord = text.find(' ') == std::string_view::npos
                           && std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (lines <= 1 || oneLine <= 0 || latinWord)
        return std::max(oneLine, 0);
    // A wider room never breaks a text into a longer second line, so the narrowest is found by
    // halving the range between nothing and the text on one line.
    int low = 0;
    int high = oneLine;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (DrawnWhole(text, mid, lines, measure))
            high = mid;
        else
            low = mid + 1;
    }
    return high;
}

ListColumnFit::Needs ListColumnFit::ColumnNeeds(const ColumnTexts& texts, std::span<const std::string> titles,
                                                int margins, const Measure& measure, const Measure& measureTitle)
{
    const std::size_t columns = std::max(texts.size(), titles.size());
    Needs needs;
    needs.OneLine.assign(columns, 0);
    needs.TwoLines.assign(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) {
        int oneLine = c < titles.size() ? WidestWord(titles[c], measureTitle) : 0;
        int twoLines = oneLine;
        if (c < texts.size()) {
            // Many rows offer the same options: each text is measured once.
            const std::set<std::string_view> distinct(texts[c].begin(), texts[c].end());
            for (const std::string_view text : distinct) {
                oneLine = std::max(oneLine, NarrowestRoom(text, 1, measure));
                twoLines = std::max(twoLines, NarrowestRoom(text, 2, measure));
            }
        }
        needs.OneLine[c] = oneLine + margins;
        needs.TwoLines[c] = twoLines + margins;
    }
    return needs;
}

ListColumnFit::Layout ListColumnFit::Fit(const Needs& needs, std::span<const int> preferred, int room)
{
    Layout layout;
    if (needs.OneLineTotal() <= room) {
        layout.Widths = Shared(needs.OneLine, preferred, room - needs.OneLineTotal());
        layout.Fits = true;
        return layout;
    }
    layout.Lines = 2;
    const int total = needs.TwoLinesTotal();
    if (total <= room) {
        layout.Widths = Shared(needs.TwoLines, preferred, room - total);
        layout.Fits = true;
        return layout;
    }
    layout.Widths = needs.TwoLines;
    for (int& width : layout.Widths)
        width = total > 0 ? static_cast<int>(static_cast<long long>(width) * std::max(room, 0) / total) : 0;
    return layout;
}
