// The file names proposed for parameter documents and TXT wave files.
#include <gtest/gtest.h>

#include "pages/logic/DocumentNames.h"
#include "records/Enums.h"
#include "tests/support/LocalTime.h"

TEST(DocumentNamesTest, PrefixOfTheKindThenTheLocalTimeWithoutLeadingZeros)
{
    std::tm at = testsupport::LocalTime(2027, 2, 3, 9, 5);
    struct Case {
        int kind;
        const char* param;
        const char* wave;
    } cases[] = {
        {DM_ZUNT0408, "ZUNT0408-ParamDate-2027-2-3--9-5", "ZUNT0408-WaveData-2027-2-3--9-5"},
        {DM_ZUNT0612, "ZUNT0612-ParamDate-2027-2-3--9-5", "ZUNT0612-WaveData-2027-2-3--9-5"},
        {DM_ZUNT0920, "ZUNT0920-ParamDate-2027-2-3--9-5", "ZUNT0920-WaveData-2027-2-3--9-5"},
        {DM_ZUNT0612_40FLOOR, "ZUNT0612(40Floor)-ParamDate-2027-2-3--9-5", "ZUNT0612-WaveData-2027-2-3--9-5"},
        {DM_NONE, "", ""},
    };
    // DM_ZUNT0612_40FLOOR has "(40Floor)" in the parameter name but shares the wave prefix of
    // DM_ZUNT0612. DM_NONE gives empty names, without even the date.
    for (const Case& c : cases) {
        EXPECT_EQ(documents::ParamFileName(c.kind, at), c.param) << c.kind;
        EXPECT_EQ(documents::WaveFileName(c.kind, at), c.wave) << c.kind;
    }
    // std::tm counts months from 0, so 11 has to come out as 12. With month, day, hour and minute
    // at two digits, the same format gives 2027-12-31--23-59.
    at.tm_mon = 11;
    at.tm_mday = 31;
    at.tm_hour = 23;
    at.tm_min = 59;
    EXPECT_EQ(documents::DatePart(at), "2027-12-31--23-59");
}
