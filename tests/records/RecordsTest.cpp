// The kind-3 bit-group block counts bit rows per Kind in a fixed slot order that the pages rely on.
#include <gtest/gtest.h>

#include "records/Records.h"

TEST(Records, BitGroupCountsKindsInTheirFixedOrder)
{
    const struct {
        int kind;
        int slot;
    } cases[] = {{3, 0}, {4, 1}, {5, 2}, {6, 3}, {9, 4}, {10, 5}, {7, 6}, {8, 7}, {11, 8}, {2, -1}, {12, -1}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(strExtBitGroup::CountSlotOf(c.kind), c.slot) << c.kind;
}
