#include <gtest/gtest.h>

#include "pages/logic/CallLamps.h"
#include "records/Enums.h"

namespace {

std::vector<int> LitIndexes(const auto& lamps)
{
    std::vector<int> lit;
    for (std::size_t i = 0; i < lamps.size(); ++i)
        if (lamps[i])
            lit.push_back(static_cast<int>(i));
    return lit;
}

} // namespace

TEST(CallLampDecoder, WordsAndBitsPerDeviceKind)
{
    struct Case {
        int kind;
        std::vector<int> car;
        std::vector<int> hall;
        std::vector<int> carLit;
        std::vector<int> hallLit;
    } cases[] = {
        // Kind 1: 8 calls per word, 2 car words and 3 hall words; higher words are ignored.
        {DM_ZUNT0408, {0x81, 0x01, 0xFF, 0xFF}, {0x00, 0x00, 0x80, 0xFF}, {0, 7, 8}, {23}},
        // Kinds 2 and 4: 4 car words, 8 hall words, only the low byte of each word counts.
        {DM_ZUNT0612, {0x100, 0x02, 0, 0x80}, {0, 0, 0, 0, 0, 0, 0, 0x80}, {9, 31}, {63}},
        {DM_ZUNT0612_40FLOOR, {0, 0, 0, 0x01}, {0x01, 0, 0, 0, 0, 0, 0, 0}, {24}, {0}},
        // Kind 3: 16 calls per word; car bits past lamp 55 and the eighth hall word are dropped.
        {DM_ZUNT0920, {0x8000, 0, 0, 0xFF80}, {0, 0, 0, 0, 0, 0, 0x8000, 0xFFFF}, {15, 55}, {111}},
    };
    for (const Case& c : cases) {
        const CallLamps lamps = CallLampDecoder::Decode(c.kind, c.car, c.hall);
        EXPECT_EQ(LitIndexes(lamps.Car), c.carLit) << c.kind;
        EXPECT_EQ(LitIndexes(lamps.Hall), c.hallLit) << c.kind;
    }
    // Fewer words than the kind uses: the missing ones are no calls.
    const CallLamps fromNothing = CallLampDecoder::Decode(DM_ZUNT0612, {}, {});
    EXPECT_TRUE(LitIndexes(fromNothing.Car).empty());
}

TEST(CallLampDecoder, RefreshChangesOnlyButtonsWhoseLampChanged)
{
    std::array<CarButtonFlags, CallLamps::kCarLamps> car{};
    std::array<HallButtonFlags, CallLamps::kHallLamps> hall{};
    CallLamps lamps;
    lamps.Car[2] = true;
    lamps.Hall[5] = true;
    lamps.Car[30] = true; // outside the floor range: not shown
    int previous = 1;

    CallButtonChanges c = CallLampDecoder::Refresh(lamps, 1, 10, 3, previous, car, hall);
    EXPECT_TRUE(car[2].Lit);
    EXPECT_FALSE(car[30].Lit);
    EXPECT_TRUE(hall[5].Call);
    EXPECT_TRUE(hall[5].Pressed);
    EXPECT_TRUE(car[2].CurrentFloor);
    EXPECT_EQ(previous, 3);
    EXPECT_EQ(c.HallButtons, std::vector<int>{5});
    EXPECT_EQ(c.CarButtons, (std::vector<int>{2, 2, 0})); // lit, marked, the old floor unmarked

    // A click lit floor 5 before the controller knew; the next refresh clears it.
    car[4].Lit = true;
    lamps.Hall[5] = false;
    c = CallLampDecoder::Refresh(lamps, 1, 10, 3, previous, car, hall);
    EXPECT_FALSE(car[4].Lit);
    EXPECT_FALSE(hall[5].Call);
    EXPECT_FALSE(hall[5].Pressed);
    EXPECT_EQ(c.CarButtons, (std::vector<int>{4, 2}));
    EXPECT_EQ(c.HallButtons, std::vector<int>{5});
}

TEST(CallLampDecoder, CurrentFloorOutsideThePageMarksNothing)
{
    std::array<CarButtonFlags, CallLamps::kCarLamps> car{};
    std::array<HallButtonFlags, CallLamps::kHallLamps> hall{};
    const CallLamps lamps;
    int previous = 1;
    CallLampDecoder::Refresh(lamps, 1, 56, 4, previous, car, hall);
    ASSERT_TRUE(car[3].CurrentFloor);

    for (int bad : {0, 57, -3}) {
        CallLampDecoder::Refresh(lamps, 1, 56, bad, previous, car, hall);
        EXPECT_EQ(previous, bad);
        for (const auto& b : car)
            EXPECT_FALSE(b.CurrentFloor) << bad;
    }
    CallLampDecoder::Refresh(lamps, 1, 56, 6, previous, car, hall);
    EXPECT_TRUE(car[5].CurrentFloor);

    // A floor range beyond the page is clipped to its 56 floors.
    CallLampDecoder::Refresh(lamps, -5, 80, 6, previous, car, hall);
}
