/*
 * Cuts option cells into items at '#' and single pieces at their first ':'. SplitParamOptionText
 * cleans the whole cell, cuts it with HashTerminatedItems and then shortens each item. ItemLabel
 * and ItemWithoutLabel cut at the same place, so their results joined give the piece back.
 */
#include "OptionTextSplit.h"

namespace {

const std::string kFullWidthColon = "\xEF\xBC\x9A"; // U+FF1A
const std::string kFullWidthParen = "\xEF\xBC\x88"; // U+FF08

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::vector<std::string> HashTerminatedItems(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    // Two '#' in a row give an empty item, which keeps later items at their index.
    for (std::size_t hash = text.find('#'); hash != std::string::npos; hash = text.find('#', from)) {
        items.push_back(text.substr(from, hash - from));
        from = hash + 1;
    }
    return items;
}

std::vector<std::string> SplitParamOptionText(const std::string& text)
{
    std::string cleaned;
    cleaned.reserve(text.size());
    for (const char c : text)
        if (c != '\0' && c != '\n')
            cleaned.push_back(c);
    replaceAll(cleaned, kFullWidthColon, ":");
    std::vector<std::string> items = HashTerminatedItems(cleaned);
    for (std::string& item : items) {
        replaceAll(item, kFullWidthParen, "(");
        // "0:Off(x)#1:On#rest" ends up as "0:Off" and "1:On".
        const std::size_t paren = item.find('(');
        if (paren != std::string::npos)
            item.erase(paren);
    }
    return items;
}

std::string ItemWithoutLabel(const std::string& piece)
{
    const std::size_t colon = piece.find(':');
    return colon == std::string::npos ? piece : piece.substr(colon + 1);
}

std::string ItemLabel(const std::string& piece)
{
    const std::size_t colon = piece.find(':');
    return colon == std::string::npos ? std::string() : piece.substr(0, colon + 1);
}
