/*
 * Cleans the text of one cell and cuts it into its '#'-terminated items. ParamItems and
 * MonitorItems work on their own copy of the text: RemoveAll and ReplaceAll clean it first, then
 * HashItems cuts it. No state is kept between calls.
 */
#include "datastore/AreaInfSplit.h"

void AreaInfSplit::RemoveAll(std::string& text, char c) { std::erase(text, c); }

void AreaInfSplit::ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty `from` is found at `start` without moving it on, so the loop below would never end.
    if (from.empty() || text.find(from) == std::string::npos)
        return;
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        // The search goes on behind the match in the old text, so a `to` that contains `from` is
        // not replaced again.
        start = found + from.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

TextList AreaInfSplit::HashItems(std::string_view text)
{
    TextList items;
    std::size_t start = 0;
    for (std::size_t end = text.find('#'); end != std::string_view::npos; end = text.find('#', start)) {
        items.emplace_back(text.substr(start, end - start));
        // Empty items keep their place: "a##b" gives "a" and "", and drops "b".
        start = end + 1;
    }
    return items;
}

std::string AreaInfSplit::ItemWithoutLabel(std::string_view item)
{
    const std::size_t colon = item.find(':');
    return std::string(colon == std::string_view::npos ? item : item.substr(colon + 1));
}

std::string AreaInfSplit::ItemLabel(std::string_view item)
{
    const std::size_t colon = item.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(item.substr(0, colon + 1));
}

TextList AreaInfSplit::ParamItems(std::string_view text)
{
    std::string cleaned(text);
    RemoveAll(cleaned, '\0');
    RemoveAll(cleaned, '\n');
    ReplaceAll(cleaned, kFullWidthColon, ":");
    TextList items = HashItems(cleaned);
    for (std::string& item : items) {
        // The full-width form must be changed first, because the cut looks for '(' alone.
        ReplaceAll(item, kFullWidthLeftParen, "(");
        if (const std::size_t bracket = item.find('('); bracket != std::string::npos)
            item.erase(bracket);
    }
    return items;
}

TextList AreaInfSplit::MonitorItems(std::string_view text)
{
    std::string cleaned(text);
    RemoveAll(cleaned, '\0');
    ReplaceAll(cleaned, kFullWidthColon, ":");
    return HashItems(cleaned);
}
