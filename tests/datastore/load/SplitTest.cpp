// The text splits of the model tables and the small rules the loaders share, without a database.
#include <gtest/gtest.h>

#include "datastore/AreaInfSplit.h"
#include "datastore/ExtAreaIdSplit.h"
#include "datastore/ModelLayoutCheck.h"
#include "datastore/ModelLoadRules.h"
#include "datastore/StatusWordSplit.h"

namespace {

const std::string kColon = "\xEF\xBC\x9A";   // full-width colon
const std::string kBracket = "\xEF\xBC\x88"; // full-width left parenthesis

struct SplitCase {
    const char* what;
    std::string cell;
    TextList param;
    TextList monitor;
};

TEST(AreaInfSplit, ParameterAndMonitorItems)
{
    // Both splits turn the full-width colon into ':' and drop what follows the last '#', so "尾巴"
    // appears in neither list and a cell without '#' gives no items. They differ inside an item:
    // ParamItems cuts it at either kind of bracket and removes line feeds, MonitorItems keeps
    // both. "0:a(x)#" therefore gives "0:a" for one and "0:a(x)" for the other.
    const SplitCase cases[] = {
        {"full-width colon, bracket remark, tail",
         "0" + kColon + "停止#1:慢速" + kBracket + "备注)#2:快速#尾巴",
         {"0:停止", "1:慢速", "2:快速"},
         {"0:停止", "1:慢速" + kBracket + "备注)", "2:快速"}},
        {"no '#' at all", "0:off", {}, {}},
        {"two '#' only", "##", {"", ""}, {"", ""}},
        {"line feed inside an item", "0:a\nb#", {"0:ab"}, {"0:a\nb"}},
        {"ASCII bracket", "0:a(x)#", {"0:a"}, {"0:a(x)"}},
        {"NUL removed", std::string("0:a\0b#", 6), {"0:ab"}, {"0:ab"}},
        {"carriage return stays", "0:a\r#", {"0:a\r"}, {"0:a\r"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(AreaInfSplit::ParamItems(c.cell), c.param) << c.what;
        EXPECT_EQ(AreaInfSplit::MonitorItems(c.cell), c.monitor) << c.what;
    }
}

// The first five items are names. Items then go to field 1 until a label such as AB, and to field
// 2 until the next such label. Those two closing items and everything after them are names again.
// In the complete cell, S0 to S2 fill field 1, "AB:门区" ends it, T0 and T1 fill field 2, and "EB:超"
// ends that. Names lose their label, field texts keep it.
TEST(StatusWordSplit, NamesAndTheTwoFields)
{
    struct Case {
        const char* what;
        std::string cell;
        TextList names, field1, field2;
    };
    // clang-format off
    const Case cases[] = {
        {"complete", "b0" + kColon + "运行#b1:上#b2:下#b3:开#b4:关#S0:自动#S1:检修#S2:消防#AB:门区#T0:平#T1:满#EB:超#X:尾#rest",
         {"运行", "上", "下", "开", "关", "门区", "超", "尾"},
         {"S0:自动", "S1:检修", "S2:消防"},
         {"T0:平", "T1:满"}},
        {"items run out before the first 'B' label", "a:1#b:2#c:3#d:4#e:5#S0:x#",
         {"1", "2", "3", "4", "5"}, {"S0:x"}, {}},
        {"items run out before the second", "a:1#b:2#c:3#d:4#e:5#B:6#T:7#",
         {"1", "2", "3", "4", "5", "6"}, {}, {"T:7"}},
        {"fewer than five names, items without ':'", "one#two#", {"one", "two"}, {}, {}},
        {"'B' only in the text does not end a field", "a:1#b:2#c:3#d:4#e:5#S:B#XB:6#YB:7#Z:8#",
         {"1", "2", "3", "4", "5", "6", "7", "8"}, {"S:B"}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case needs its own result object, because AppendTo adds to the lists it is given
        // and would carry one case into the next.
        strStatusWordText out;
        StatusWordSplit::AppendTo(c.cell, out);
        EXPECT_EQ(out.RowNames, c.names) << c.what;
        EXPECT_EQ(out.Field1Texts, c.field1) << c.what;
        EXPECT_EQ(out.Field2Texts, c.field2) << c.what;
    }
    strStatusWordText twice;
    StatusWordSplit::AppendTo("a:1#", twice);
    StatusWordSplit::AppendTo("a:2#", twice);
    EXPECT_EQ(twice.RowNames, (TextList{"1", "2"})) << "a second row appends";
}

TEST(ExtAreaIdSplit, TextNumbersAreLookedUpAndChecked)
{
    // Texts are numbered from 1, so "5" finds t5, and with six texts both 0 and 7 are out of
    // range.
    const TextList texts{"t1", "t2", "t3", "t4", "t5", "t6"};
    const ExtAreaIdSplit split(texts);
    struct Case {
        const char* what;
        std::string cell;
        // Selects the method under test, since the three cell forms share one table of cases.
        int form; // 0 value items, 1 title list, 2 number items
        bool ok;
        TextList out;
        std::int64_t badId;
    };
    // A refused number stops the reading but leaves the items already converted: "0:1#1:7#"
    // returns false with "0:t1" in the list and 7 as the bad number. A title list is split at line
    // feeds rather than at '#', so its last line counts without an end mark. For the same reason
    // "1\n" has an empty second line, which reads as 0 and is refused.
    const Case cases[] = {
        {"value and text items, tail dropped", "0:5#1" + kColon + "6#7", 0, true, {"0:t5", "1:t6"}, 0},
        {"item without ':' is an id", "3#", 0, true, {"t3"}, 0},
        {"line feed removed before reading", "0:\n2#", 0, true, {"0:t2"}, 0},
        {"text 0", "0:0#", 0, false, {}, 0},
        {"past the end", "0:1#1:7#", 0, false, {"0:t1"}, 7},
        {"negative", "0:-2#", 0, false, {}, -2},
        {"title list", "1\n0:2#\n3", 1, true, {"TitleOfABCDE", "t1", "t2", "t3"}, 0},
        {"title list ending in a line feed", "1\n", 1, false, {"TitleOfABCDE", "t1"}, 0},
        {"status ids with blanks and line feeds", "1#\n2# 3#x", 2, true, {"t1", "t2", "t3"}, 0},
        {"status id past the end", "9#", 2, false, {}, 9},
    };
    for (const Case& c : cases) {
        TextList out;
        std::int64_t badId = 0;
        const bool ok = c.form == 0   ? split.ValueTextItems(c.cell, out, badId)
                        : c.form == 1 ? split.TitleList(c.cell, out, badId)
                                      : split.NumberItems(c.cell, out, badId);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
        // The bad number is compared for refused cells alone; its value after a successful call is
        // not part of what is tested.
        if (!c.ok) {
            EXPECT_EQ(badId, c.badId) << c.what;
        }
    }
    // PairItems looks nothing up: it returns the text after the colon as it stands, brackets
    // included. An item without a colon is kept whole, and the unended tail is dropped.
    EXPECT_EQ(ExtAreaIdSplit::PairItems("0:own#1" + kColon + "x(y)#bare#tail"), (TextList{"own", "x(y)", "bare"}));
}

TEST(ExtAreaIdSplit, LeadingNumber)
{
    // Leading white space is skipped, one sign is accepted and reading stops at the first
    // character that is not a digit. Text without a leading number gives 0, which the lookups
    // above refuse as a text number.
    const std::pair<std::string, std::int64_t> cases[] = {
        {"12", 12}, {" \t\r\n7x", 7}, {"-3", -3}, {"+4", 4}, {"", 0}, {"x1", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExtAreaIdSplit::LeadingNumber(text), expected) << text;
    // Twenty digits exceed even a 64-bit integer. The result must stay a large positive number, so
    // that it cannot come out as a valid text number.
    EXPECT_GT(ExtAreaIdSplit::LeadingNumber("99999999999999999999"), 2147483647) << "saturates, never wraps";
}

TEST(ModelLoadRules, FactoryValuesAsWholeNumbers)
{
    struct Case {
        float value;
        double nudge;
        // The lowest value is written as -2147483647 - 1 in the cases because 2147483648, without
        // its sign, does not fit an int.
        std::int32_t whole;
    };
    // clang-format off
    const Case cases[] = {
        {2.99999f, modelload::kRegisterFactoryNudge, 3}, {2.99999f, modelload::kExtFactoryNudge, 2},
        {31.99996f, modelload::kRegisterFactoryNudge, 32}, {31.9f, modelload::kRegisterFactoryNudge, 31},
        {99.5f, modelload::kRegisterFactoryNudge, 99}, {100.0f, modelload::kExtFactoryNudge, 100},
        {99.99f, modelload::kExtFactoryNudge, 99}, {-1.5f, modelload::kRegisterFactoryNudge, -1},
        {3e10f, modelload::kRegisterFactoryNudge, 2147483647}, {-3e10f, modelload::kRegisterFactoryNudge, -2147483647 - 1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(modelload::FactoryWhole(c.value, c.nudge), c.whole) << c.value << " + " << c.nudge;
}

// The terminal page's bit rows of a register model: 77 for ZUNT0408, 31 for ZUNT0612 and its
// 40-floor variant.
std::size_t terminalBitRows(int kind) { return kind == DM_ZUNT0408 ? 77 : 31; }

// A register-protocol layout that keeps every rule, for breaking one rule at a time.
struct Layout {
    std::vector<strParamRec> params;
    std::vector<strBitParamRec> bits;
    // Sized by asking the checker itself, so this list follows a change of MonitorRowsNeeded,
    // while the bit rows follow the fixed numbers in terminalBitRows.
    std::vector<strRealTimeRec> monitor;

    // A negative f405 or fe01 leaves that code out of the layout. Other values must be below
    // paramRows, since the rows are indexed without a range check.
    Layout(int kind, int paramRows, int f405, int fe01)
        : params(static_cast<std::size_t>(paramRows)), bits(terminalBitRows(kind)),
          monitor(static_cast<std::size_t>(ModelLayoutCheck::MonitorRowsNeeded(kind)))
    {
        if (f405 >= 0)
            params[static_cast<std::size_t>(f405)].FunCode = "F4-05";
        if (fe01 >= 0)
            params[static_cast<std::size_t>(fe01)].FunCode = "FE-01";
    }
};

TEST(ModelLayoutCheck, RegisterModelRules)
{
    struct Case {
        const char* what;
        int kind, rows, f405, fe01;
        // Rows taken off the end of lists that are otherwise exactly long enough, so 1 is already
        // one row too few.
        int dropBits, dropMonitor;
        bool ok;
    };
    // For kind 2 the last row used is 19 + 51 = 70 from F4-05 and 40 + 30 = 70 from FE-01, which
    // 71 rows just hold. Moving F4-05 to row 20 asks for row 71 and fails. Kind 1 accepts FE-01 at
    // row 40 of 51 but not at row 29, so an FE-01 that early does not count.
    const Case cases[] = {
        {"kind 2 at its limits: F4-05 + 51 and FE-01 + 30 are the last rows", DM_ZUNT0612, 71, 19, 40, 0, 0, true},
        {"kind 2, one row short after FE-01", DM_ZUNT0612, 70, 19, 40, 0, 0, false},
        {"kind 2, one row short after F4-05", DM_ZUNT0612, 71, 20, 40, 0, 0, false},
        {"kind 1 needs fewer rows after them", DM_ZUNT0408, 51, 5, 40, 0, 0, true},
        {"kind 1, FE-01 only before row 30", DM_ZUNT0408, 60, 5, 29, 0, 0, false},
        {"no F4-05", DM_ZUNT0408, 60, -1, 40, 0, 0, false},
        {"kind 2, 30 bit rows", DM_ZUNT0612, 100, 5, 40, 1, 0, false},
        {"kind 1, 76 bit rows", DM_ZUNT0408, 100, 5, 40, 1, 0, false},
        {"kind 2, 33 monitor rows", DM_ZUNT0612, 100, 5, 40, 0, 1, false},
        {"kind 4 as kind 2", DM_ZUNT0612_40FLOOR, 100, 5, 40, 0, 1, false},
        {"kind 1, 20 monitor rows", DM_ZUNT0408, 100, 5, 40, 0, 1, false},
    };
    for (const Case& c : cases) {
        Layout layout(c.kind, c.rows, c.f405, c.fe01);
        layout.bits.resize(layout.bits.size() - static_cast<std::size_t>(c.dropBits));
        layout.monitor.resize(layout.monitor.size() - static_cast<std::size_t>(c.dropMonitor));
        // The checker answers with a text: empty when every rule is kept, otherwise a message,
        // which is printed if the case fails.
        const std::string broken = ModelLayoutCheck::RegisterModel(c.kind, layout.params, layout.bits, layout.monitor);
        EXPECT_EQ(broken.empty(), c.ok) << c.what << ": " << broken;
    }
}

TEST(ModelLayoutCheck, ExtModelIdentifiersAndWaveRegisters)
{
    // Sets nothing but Id, so these cases depend on which identifiers are present and on their
    // order.
    const auto withIds = [](std::initializer_list<int> ids) {
        std::vector<strParamRec> params;
        for (const int id : ids)
            params.emplace_back().Id = id;
        return params;
    };
    EXPECT_EQ(ModelLayoutCheck::ExtModel(withIds({1, 224, 69, 5, 73, 370, 67})), "");
    EXPECT_NE(ModelLayoutCheck::ExtModel(withIds({224, 73, 69, 370, 67})), "") << "73 must follow 69";
    EXPECT_NE(ModelLayoutCheck::ExtModel(withIds({224, 69, 73, 67})), "") << "no 370";

    // The addresses run 0x30FE, 0x30FF, 0x3100, 0x3101, 0x3102, so the low byte drops from 255 to
    // 0 at channel 2 while the whole address still rises by one.
    std::vector<strWaveInfRec> channels(5);
    for (int i = 0; i < 5; ++i) {
        channels[static_cast<std::size_t>(i)].AddHi = 0x30 + (0xFE + i) / 256;
        channels[static_cast<std::size_t>(i)].AddLo = (0xFE + i) % 256;
    }
    EXPECT_EQ(ModelLayoutCheck::RegisterWaveChannels(channels), "") << "consecutive across a high byte";
    // Channel 3 moves from 0x3101 to 0x3102, which leaves a gap after channel 2 and repeats the
    // address of channel 4.
    channels[3].AddLo += 1;
    EXPECT_NE(ModelLayoutCheck::RegisterWaveChannels(channels), "");
    channels.resize(4);
    EXPECT_NE(ModelLayoutCheck::RegisterWaveChannels(channels), "");
}

} // namespace
