/*
 * Runs the ParamGroups helpers over small record tables: the sizes of the groups, the groups a
 * tree shows, and whether the values have been read. The tables come from one builder that lays
 * the records out group after group, so the tests can reach a record by its index and change just
 * the field that matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pages/logic/param/ParamGroups.h"

namespace {

std::vector<strParamRec> Table(std::initializer_list<std::pair<const char*, int>> groups)
{
    std::vector<strParamRec> table;
    for (const auto& [group, records] : groups)
        for (int i = 0; i < records; ++i) {
            strParamRec r;
            r.FunGroup = group;
            // The index is not padded, so the first FF record is built as "FF-0".
            r.FunCode = std::string(group).substr(0, 2) + "-" + std::to_string(i);
            table.push_back(r);
        }
    return table;
}

} // namespace

TEST(ParamGroupsTest, GroupSizesStopAtTheFactoryGroupAndDoNotWrap)
{
    std::vector<strParamRec> table = Table({{"F0", 25}, {"F1", 10}, {"F2", 300}, {"F3", 3}, {"FF", 4}});
    // 25 + 10 + 300 + 3 is 338, the index of the first FF record. The count ends there, and the
    // four FF records add no fifth size.
    table[338].FunCode = "FF-00";
    EXPECT_EQ(ParamGroups::CountGroupSizes(table), (std::vector<int>{25, 10, 300, 3}));

    // 41 groups before the factory group: every one is counted.
    std::vector<strParamRec> many;
    // Two names alternate, so a name that returns after another group has to open a new count: 41
    // sizes of 2, not two large ones.
    for (int g = 0; g < 41; ++g)
        for (const strParamRec& r : Table({{g % 2 == 0 ? "GA" : "GB", 2}}))
            many.push_back(r);
    EXPECT_EQ(ParamGroups::CountGroupSizes(many), std::vector<int>(41, 2));
    EXPECT_TRUE(ParamGroups::CountGroupSizes({}).empty());
}

TEST(ParamGroupsTest, TreeLeavesOutHiddenRecordsAndLaterNamesWithAParenthesis)
{
    std::vector<strParamRec> table =
        Table({{"F0 (basic)", 2}, {"F1", 2}, {"F2 (motor)", 1}, {"F3（ext）", 1}, {"F4", 1}, {"F5", 1}});
    table[6].Kind = PK_HIDDEN; // the only record of F4
    std::vector<std::string> names;
    std::vector<int> ordinals;
    for (const ParamGroups::TreeItem& item : ParamGroups::TreeGroups(table)) {
        names.push_back(item.Name);
        ordinals.push_back(item.Ordinal);
    }
    // F0 keeps its parenthesis because it is the first group, while F2 and F3 drop out with the
    // plain and the full-width form. The ordinals number the listed groups, which makes F5 2 and
    // not 5.
    EXPECT_EQ(names, (std::vector<std::string>{"F0 (basic)", "F1", "F5"}));
    EXPECT_EQ(ordinals, (std::vector<int>{0, 1, 2}));
}

TEST(ParamGroupsTest, AllValuesReadIgnoresReadOnlyAndHiddenRecords)
{
    std::vector<strParamRec> table = Table({{"F0", 4}});
    for (strParamRec& r : table)
        r.CurValue = 0;
    EXPECT_TRUE(ParamGroups::AllValuesRead(table));
    // -1 means not read, whereas the 0 set above counts as read. Records 1 and 2 are unread but
    // excused, one by Operate and one by Kind, so only record 3 turns the answer to false.
    table[1].CurValue = -1;
    table[1].Operate = OP_READONLY;
    table[2].CurValue = -1;
    table[2].Kind = PK_HIDDEN;
    EXPECT_TRUE(ParamGroups::AllValuesRead(table));
    table[3].CurValue = -1;
    EXPECT_FALSE(ParamGroups::AllValuesRead(table));
}
