/*
 * Cleans the cell text, cuts it into items and deals them out in one forward pass. A single index
 * runs through the leading names, both value lists and the closing names, so no item is used
 * twice.
 */
#include "datastore/StatusWordSplit.h"

#include <string>

#include "datastore/AreaInfSplit.h"

namespace {

// The part after an item's first ':'; the whole item when it has none.
std::string textOf(const std::string& item)
{
    const std::size_t colon = item.find(':');
    return colon == std::string::npos ? item : item.substr(colon + 1);
}

// Without a colon, find gives npos and the whole item is searched as the label.
bool labelHoldsB(const std::string& item) { return item.substr(0, item.find(':')).find('B') != std::string::npos; }

} // namespace

void StatusWordSplit::AppendTo(std::string_view text, strStatusWordText& out)
{
    std::string cleaned(text);
    AreaInfSplit::RemoveAll(cleaned, '\0');
    // Must precede the split's use of labels, since both helpers look only for the ASCII colon.
    AreaInfSplit::ReplaceAll(cleaned, AreaInfSplit::kFullWidthColon, ":");
    const TextList items = AreaInfSplit::HashItems(cleaned);

    constexpr std::size_t kLeadingNames = 5;
    std::size_t next = 0;
    for (; next < items.size() && next < kLeadingNames; ++next)
        out.RowNames.push_back(textOf(items[next]));

    for (TextList* field : {&out.Field1Texts, &out.Field2Texts}) {
        for (; next < items.size() && !labelHoldsB(items[next]); ++next)
            field->push_back(items[next]);
        if (next == items.size())
            return;
        // Stepping past the 'B' item keeps the second field's loop from stopping on it at once.
        out.RowNames.push_back(textOf(items[next++]));
    }
    if (next < items.size())
        out.RowNames.push_back(textOf(items[next]));
}
