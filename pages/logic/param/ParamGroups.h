#pragma once
// The function groups of a parameter table: how many records each group holds (the whole-table
// upload reads them group by group), which groups the parameter page's tree lists, and whether
// every value that the device can give has been read.
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"

class ParamGroups {
public:
    // One entry per group, in table order: a record whose group differs from the one before it
    // starts the next group. Counting stops at the record coded "FF-00": the factory group and
    // what follows it are not transferred.
    static std::vector<int> CountGroupSizes(std::span<const strParamRec> table);

    struct TreeItem {
        std::string Name;
        int Ordinal = 0; // 0, 1, 2 ... in the order the items were added
    };
    // The groups the tree shows: each run of records of one group adds its name once, hidden
    // records (kind 40) add nothing, and after the first group a name holding "(" or "（" is
    // left out.
    static std::vector<TreeItem> TreeGroups(std::span<const strParamRec> table);

    // False while a record that the device gives (not read-only, not hidden) has no value yet.
    static bool AllValuesRead(std::span<const strParamRec> table);
};
