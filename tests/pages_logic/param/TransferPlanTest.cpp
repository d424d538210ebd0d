/*
 * Checks the plans that split parameter transfers into steps, without any device: a plan is built
 * from group sizes, a record count or a table, and compared with an exact list. The upload tests
 * cover how records are cut into read blocks and what progress each block reports. The download
 * tests start from a uniform table, change a few records, and check which ones are written,
 * skipped or refused, and in what order. Because order and progress are compared as well as
 * content, a reordered plan fails even if it covers the same records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pages/logic/param/TransferPlan.h"

namespace {

using Blocks = std::vector<std::array<int, 3>>; // first, count, progress

// Plain arrays compare with == and print their numbers when an expectation fails, so a whole plan
// can be checked in one statement.
Blocks Flat(const std::vector<TransferPlan::ReadBlock>& blocks)
{
    Blocks flat;
    for (const TransferPlan::ReadBlock& b : blocks)
        flat.push_back({b.First, b.Count, b.Progress});
    return flat;
}

// Builds records that a download accepts as they stand: the value equals the index, which lies
// inside the area 0~65535, and no code starts with F1. A test then changes just the records it is
// about. The count must not be negative, as it is cast to an unsigned size.
std::vector<strParamRec> Table(int count)
{
    std::vector<strParamRec> table(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        table[static_cast<std::size_t>(i)].FunCode = "F0-" + std::to_string(i);
        table[static_cast<std::size_t>(i)].Id = 1000 + i;
        table[static_cast<std::size_t>(i)].Area = "0~65535";
        table[static_cast<std::size_t>(i)].CurValue = i;
    }
    return table;
}

} // namespace

TEST(TransferPlanTest, RegisterUploadReadsEachGroupInBlocksOfTen)
{
    const std::vector<int> sizes{25, 10, 3};
    // A block never crosses a group border: the group of 25 ends with a block of 5, and the next
    // block starts at 25. Progress is the first record against the total given, so 35 of 50 gives
    // 70.
    EXPECT_EQ(Flat(TransferPlan::RegisterUpload(sizes, 50)),
              (Blocks{{0, 10, 0}, {10, 10, 20}, {20, 5, 40}, {25, 10, 50}, {35, 3, 70}}));
    // A group of 300 records and a table that claims fewer records than the groups hold.
    const std::vector<int> large{300};
    const Blocks blocks = Flat(TransferPlan::RegisterUpload(large, 100));
    // Stops the test here on a wrong size, since back() on an empty vector is undefined.
    ASSERT_EQ(blocks.size(), 30u);
    // 290 of a claimed 100 would be 290 percent, so the progress is held to 100.
    EXPECT_EQ(blocks.back(), (std::array<int, 3>{290, 10, 100}));
    EXPECT_TRUE(TransferPlan::RegisterUpload({}, 0).empty());
}

TEST(TransferPlanTest, ExtUploadReadsTensAndThenTheRest)
{
    struct Case {
        int count;
        Blocks blocks;
    };
    // Progress here is the index of the block, not a percentage: 25 records give 0, 1, 2. A count
    // that is a multiple of ten gets no empty block at the end.
    const Case cases[] = {
        {30, {{0, 10, 0}, {10, 10, 1}, {20, 10, 2}}},
        {25, {{0, 10, 0}, {10, 10, 1}, {20, 5, 2}}},
        {10, {{0, 10, 0}}},
        {3, {{0, 3, 0}}},
        {0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Flat(TransferPlan::ExtUpload(c.count)), c.blocks) << c.count;
}

TEST(TransferPlanTest, ExtUploadOfALargeTableNeverPassesOneHundredOrGoesBack)
{
    // 1205 records make 121 blocks with indexes up to 120, enough to run past the limit of 100.
    const std::vector<TransferPlan::ReadBlock> blocks = TransferPlan::ExtUpload(1205);
    int last = 0;
    for (const TransferPlan::ReadBlock& b : blocks) {
        EXPECT_GE(b.Progress, last) << b.First;
        EXPECT_LE(b.Progress, 100) << b.First;
        last = b.Progress;
    }
    EXPECT_EQ(blocks.back().First, 1200);
    EXPECT_EQ(blocks.back().Count, 5);
    EXPECT_EQ(blocks.back().Progress, 100);
}

// Record 0 is not in the plan, and record 4 goes before record 3. These leading steps carry -1 as
// progress; from record 5 on it is the index against the table size, so 5 of 10 gives 50.
TEST(TransferPlanTest, RegisterDownloadOrderAndTheF1Answer)
{
    std::vector<strParamRec> table = Table(10);
    table[2].FunCode = "F1-00"; // among the first four: always written
    table[5].FunCode = "F1-01";
    table[6].FunCode = "F1-02";
    table[7].Operate = OP_READONLY;
    table[8].Kind = PK_HIDDEN;
    struct Case {
        bool sendF1;
        std::vector<std::array<int, 3>> steps; // record, written, progress
    };
    // Without the F1 answer, records 5 and 6 have no step at all, while the read-only and hidden
    // records 7 and 8 keep a step that is not written, so progress still moves over them.
    const Case cases[] = {
        {true,
         {{1, 1, -1}, {2, 1, -1}, {4, 1, -1}, {3, 1, -1}, {5, 1, 50}, {6, 1, 60}, {7, 0, 70}, {8, 0, 80}, {9, 1, 90}}},
        {false, {{1, 1, -1}, {2, 1, -1}, {4, 1, -1}, {3, 1, -1}, {7, 0, 70}, {8, 0, 80}, {9, 1, 90}}},
    };
    for (const Case& c : cases) {
        std::vector<std::array<int, 3>> steps;
        for (const TransferPlan::RegisterWrite& w : TransferPlan::RegisterDownload(table, c.sendF1, DM_ZUNT0612))
            steps.push_back({w.Record, w.Write ? 1 : 0, w.Progress});
        EXPECT_EQ(steps, c.steps) << c.sendF1;
    }
    EXPECT_EQ(TransferPlan::RegisterDownload(Table(3), true, DM_ZUNT0612).size(), 2u); // records 1 and 2 only
}

TEST(TransferPlanTest, ExtDownloadFramesOfPairs)
{
    std::vector<strParamRec> table = Table(15);
    table[6].Operate = OP_READONLY;
    table[7].Kind = PK_HIDDEN;
    std::vector<std::vector<int>> records;
    std::vector<int> progress;
    for (const TransferPlan::PairFrame& f : TransferPlan::ExtDownload(table, DM_ZUNT0920)) {
        records.push_back(f.Records);
        progress.push_back(f.Progress);
    }
    // Eight writable records from 5 on: two frames of four.
    EXPECT_EQ(records, (std::vector<std::vector<int>>{{0, 1, 2}, {4, 3}, {5, 8, 9, 10}, {11, 12, 13, 14}}));
    // The 0 belongs to the first frame of the records from 5 on.
    EXPECT_EQ(progress, (std::vector<int>{-1, -1, 0, -1}));

    const std::vector<TransferPlan::PairFrame> small = TransferPlan::ExtDownload(Table(4), DM_ZUNT0920);
    ASSERT_EQ(small.size(), 2u);
    EXPECT_EQ(small[1].Records, std::vector<int>{3});
}

// A value the editor would refuse is not sent; it is marked refused where it stood, and the
// other records go out as before.
TEST(TransferPlanTest, DownloadsLeaveOutTheValuesTheEditorRefuses)
{
    std::vector<strParamRec> table = Table(12);
    table[2].CurValue = 99999; // among the first four
    table[5].Area = "300~9999";
    // One below the record's own lower limit of 300, though the table's usual area would accept
    // it.
    table[5].CurValue = 299;
    table[6].CurValue = -5;
    table[7].Operate = OP_READONLY;
    table[7].CurValue = 99999; // not written, so not refused either

    std::vector<std::array<int, 4>> steps; // record, written, refused, progress
    for (const TransferPlan::RegisterWrite& w : TransferPlan::RegisterDownload(table, true, DM_ZUNT0612))
        steps.push_back({w.Record, w.Write ? 1 : 0, w.Refused ? 1 : 0, w.Progress});
    // Refused and read-only records both keep their place unwritten; the refused flag tells them
    // apart. Progress is cut to a whole number: 5 of 12 gives 41.
    EXPECT_EQ(steps, (std::vector<std::array<int, 4>>{{1, 1, 0, -1},
                                                      {2, 0, 1, -1},
                                                      {4, 1, 0, -1},
                                                      {3, 1, 0, -1},
                                                      {5, 0, 1, 41},
                                                      {6, 0, 1, 50},
                                                      {7, 0, 0, 58},
                                                      {8, 1, 0, 66},
                                                      {9, 1, 0, 75},
                                                      {10, 1, 0, 83},
                                                      {11, 1, 0, 91}}));

    std::vector<std::vector<int>> records;
    std::vector<std::vector<int>> refused;
    for (const TransferPlan::PairFrame& f : TransferPlan::ExtDownload(table, DM_ZUNT0920)) {
        records.push_back(f.Records);
        refused.push_back(f.Refused);
    }
    // The refused ones take no place: the four pairs after them fill one frame.
    EXPECT_EQ(records, (std::vector<std::vector<int>>{{0, 1}, {4, 3}, {8, 9, 10, 11}}));
    // A refused record is listed with the frame that was being filled when it was met, so 5 and 6
    // belong to the frame that sends 8 to 11.
    EXPECT_EQ(refused, (std::vector<std::vector<int>>{{2}, {}, {5, 6}}));

    // A frame whose records are all refused is planned with nothing to send.
    std::vector<strParamRec> few = Table(3);
    for (strParamRec& rec : few)
        rec.CurValue = 70000;
    const std::vector<TransferPlan::PairFrame> none = TransferPlan::ExtDownload(few, DM_ZUNT0920);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].Records.empty());
    EXPECT_EQ(none[0].Refused, (std::vector<int>{0, 1, 2}));
}

TEST(TransferPlanTest, PercentIsHeldToTheBar)
{
    // Both ends are clamped, 150 percent to 100 and a negative one to 0, and a total of zero gives
    // 0 instead of a division by zero.
    EXPECT_EQ(TransferPlan::Percent(5, 10), 50);
    EXPECT_EQ(TransferPlan::Percent(15, 10), 100);
    EXPECT_EQ(TransferPlan::Percent(-1, 10), 0);
    EXPECT_EQ(TransferPlan::Percent(1, 0), 0);
}
