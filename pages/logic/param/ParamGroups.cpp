/*
 * Derives group sizes, tree entries and the read status from a parameter table in single passes
 * over its records. The two group methods tell a new group by comparing a record's group with the
 * one remembered, and nothing is kept between calls.
 */
#include "pages/logic/param/ParamGroups.h"

namespace {

const char* const kFactoryGroupCode = "FF-00";

bool HoldsLeftParenthesis(const std::string& name)
{
    return name.find('(') != std::string::npos || name.find("\xEF\xBC\x88") != std::string::npos; // "（"
}

} // namespace

std::vector<int> ParamGroups::CountGroupSizes(std::span<const strParamRec> table)
{
    std::vector<int> sizes;
    const std::string* current = nullptr;
    for (const strParamRec& rec : table) {
        if (rec.FunCode == kFactoryGroupCode)
            break;
        // Hidden records count as well, unlike in TreeGroups.
        if (current == nullptr || rec.FunGroup != *current) {
            sizes.push_back(0);
            current = &rec.FunGroup;
        }
        ++sizes.back();
    }
    return sizes;
}

std::vector<ParamGroups::TreeItem> ParamGroups::TreeGroups(std::span<const strParamRec> table)
{
    std::vector<TreeItem> items;
    const std::string* lastAdded = nullptr;
    for (const strParamRec& rec : table) {
        // A skipped record leaves lastAdded as it was, so group A, a skipped record and A again
        // give one item.
        if (rec.Kind == PK_HIDDEN || (lastAdded != nullptr && rec.FunGroup == *lastAdded))
            continue;
        if (!items.empty() && HoldsLeftParenthesis(rec.FunGroup))
            continue;
        items.push_back({rec.FunGroup, static_cast<int>(items.size())});
        lastAdded = &rec.FunGroup;
    }
    return items;
}

bool ParamGroups::AllValuesRead(std::span<const strParamRec> table)
{
    // -1 marks a value not read yet; an empty table counts as fully read.
    for (const strParamRec& rec : table)
        if (rec.Operate != OP_READONLY && rec.Kind != PK_HIDDEN && rec.CurValue == -1)
            return false;
    return true;
}
