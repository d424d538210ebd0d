// The value cells and the in-place editor of a stored snapshot: the text of each kind by model,
// the marked forms of the bit inputs and call inputs, options without a text, the colour marks,
// and what the editor shows and takes, typed values above all.
#include <gtest/gtest.h>

#include "pages/logic/data/SnapshotCells.h"
#include "pages/logic/data/SnapshotValueEditor.h"
#include "tests/pages_logic/NumberedOptions.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

using testsupport::PlaceholderUiTexts;

// CurValue and RefValue start equal, so a record counts as unedited until a test changes one of
// them. The factory setting, ValueV, is not set here; tests that need it assign it afterwards.
strParamRec Record(int kind, int value, TextList options = {}, int decimals = 0, const char* unit = "")
{
    strParamRec rec;
    rec.FunCode = "F5-01";
    rec.Kind = kind;
    rec.CurValue = value;
    rec.RefValue = value;
    rec.MinUnit = decimals;
    rec.UnitName = unit;
    rec.AreaTexts = std::move(options);
    return rec;
}

// The texts run from "0:t0" upwards, so Numbered(33) ends with "32:t32" and an option's number
// equals its position.
TextList Numbered(int count) { return logictest::NumberedOptions(count, "t"); }

} // namespace

TEST(SnapshotCells, ValueTextsByKindAndModel)
{
    // The placeholder texts appear as a number in angle brackets, such as <161>, so the expected
    // cells name the text that is used without depending on a language.
    const SnapshotCells cells(&PlaceholderUiTexts());
    // The option numbers have gaps: 211 stands at position 1. A lookup that mixed up number and
    // position would show here.
    const TextList callOptions = {"0:none", "211:car 1", "304:special"};
    // The third option's text differs from its number, which tells a looked-up text from a printed
    // digit: 201 must read "A:1" and not "2:1".
    const TextList pairOptions = {"0:0", "1:1", "2:A"};
    // The marked form of an input is the option number plus an offset. On ZUNT0612 the offset is
    // 32, so 33 is option 1 marked, while 32 itself stays plain. On ZUNT0408 it is 100, so 102 is
    // option 2 marked and 99 stays plain. Calls on ZUNT0408 also use 100, so 311 is 211 marked,
    // but 304 is a number of its own and is not reduced to 204.
    const struct {
        const char* what;
        strParamRec rec;
        // The model belongs to the question, because one kind can mean different things: PK_BITS_C
        // is a call on ZUNT0408 and a bit word on ZUNT0612.
        int model;
        // Pairs and fault codes hold two numbers in one value, split at the hundreds: 1203 as a
        // fault code is 12 and 3, and 907 as a pair is 9 and 7. Where no option has the number,
        // the number itself is shown. A value of -1 means nothing was stored and gives an empty
        // cell.
        std::string text;
    } cases[] = {
        {"number, no decimals, unit", Record(PK_NUMBER, 800, {}, 0, "kg"), DM_ZUNT0408, "800kg"},
        {"number, three decimals", Record(PK_NUMBER, 1750, {}, 3, "m/s"), DM_ZUNT0612, "1.750m/s"},
        {"number, one decimal of an odd value", Record(PK_NUMBER_ASYNC, 5, {}, 1, "Hz"), DM_ZUNT0612, "0.5Hz"},
        {"two-part kinds show as numbers here", Record(PK_PAIR_A, 1203, {}, 0), DM_ZUNT0612, "1203"},
        {"bit word", Record(PK_INTEGER, 37), DM_ZUNT0408, "37(Bits)"},
        {"kind 5 of ZUNT0612 is a bit word", Record(PK_BITS_C, 5, Numbered(3)), DM_ZUNT0612_40FLOOR, "5(Bits)"},
        {"ZUNT0612 input, 32 is plain", Record(PK_BITS_A, 32, Numbered(33)), DM_ZUNT0612, "32:t32 -- <161>"},
        {"ZUNT0612 input, 33 is option 1 marked", Record(PK_BITS_A, 33, Numbered(33)), DM_ZUNT0612, "1:t1 -- <160>"},
        {"ZUNT0408 input, 99 is plain", Record(PK_BITS_A, 99, Numbered(3)), DM_ZUNT0408, "99 -- <161>"},
        {"ZUNT0408 input, 102 is option 2 marked", Record(PK_BITS_A, 102, Numbered(3)), DM_ZUNT0408, "2:t2 -- <160>"},
        {"ZUNT0408 output: the last option of that number", Record(PK_BITS_B, 1, {"1:a", "1:b", "2:c"}), DM_ZUNT0408,
         "1:b"},
        {"ZUNT0408 output without that number", Record(PK_BITS_B, 7, {"1:a"}), DM_ZUNT0408, "7"},
        {"ZUNT0408 call below 300", Record(PK_BITS_C, 211, callOptions), DM_ZUNT0408, "211 -- <165>"},
        {"ZUNT0408 call 311 is 211 marked", Record(PK_BITS_C, 311, callOptions), DM_ZUNT0408, "211 -- <166>"},
        {"ZUNT0408 call 304 is marked as it is", Record(PK_BITS_C, 304, callOptions), DM_ZUNT0408, "304 -- <166>"},
        {"fault code", Record(PK_FAULT, 1203, Numbered(5)), DM_ZUNT0612, "12<154>- 3:3:t3"},
        {"option pair", Record(PK_OPTION_PAIR, 201, pairOptions), DM_ZUNT0612, "A:1"},
        {"option pair beyond the options", Record(PK_OPTION_PAIR, 907, pairOptions), DM_ZUNT0612, "9:7"},
        {"option", Record(PK_OPTION, 1, Numbered(3)), DM_ZUNT0408, "1:t1"},
        {"option beyond the options shows the number", Record(PK_OPTION, 9, Numbered(3)), DM_ZUNT0408, "9"},
        {"no value in the snapshot", Record(PK_OPTION, -1, Numbered(3)), DM_ZUNT0408, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells.CurrentText(c.rec, c.model), c.text) << c.what;
}

TEST(SnapshotCells, FactoryTextsAndColourMarks)
{
    const SnapshotCells cells(&PlaceholderUiTexts());
    strParamRec speed = Record(PK_NUMBER, 1750, {}, 3, "m/s");
    // The factory setting is a float in shown units, while CurValue is the raw number. With three
    // decimals 1.75 becomes 1750, which equals the current value, so this record is marked black.
    speed.ValueV = 1.75f;
    EXPECT_EQ(cells.FactoryText(speed, DM_ZUNT0612), "1.750m/s");
    EXPECT_EQ(SnapshotCells::FactoryRaw(speed), 1750);
    strParamRec option = Record(PK_OPTION, 2, Numbered(3));
    // The factory option is 1 and the stored one 2, so the factory text names option 1 and the
    // shown mark is blue.
    option.ValueV = 1.0f;
    EXPECT_EQ(cells.FactoryText(option, DM_ZUNT0408), "1:t1");

    // Shown: blue where the value differs from the factory setting. Edited: red where it differs
    // from the stored value, else as shown.
    EXPECT_EQ(SnapshotCells::ShownMark(speed), kMarkBlack);
    EXPECT_EQ(SnapshotCells::ShownMark(option), kMarkBlue);
    // The edited value now equals the factory setting but no longer the stored 2. Red is expected,
    // so the difference from the stored value is decided first.
    option.CurValue = 1;
    EXPECT_EQ(SnapshotCells::EditedMark(option), kMarkRed);
    // Stored, current and factory value are all 1 now, which leaves nothing to mark.
    option.RefValue = 1;
    EXPECT_EQ(SnapshotCells::EditedMark(option), kMarkBlack);
    // Without an edit the mark falls back to the comparison with the factory setting: 2 against 1
    // gives blue.
    option.CurValue = option.RefValue = 2;
    EXPECT_EQ(SnapshotCells::EditedMark(option), kMarkBlue);
}

TEST(SnapshotCells, GroupRowsLeaveOutHiddenRecordsAndThoseOfTheOtherMotor)
{
    // The results are indexes into this whole table, not into the group. Group B fills 1 to 5 and
    // appears once more at 7, behind group C. That last record is expected in no result, so a
    // group is one unbroken run and ends at the first record of another group.
    std::vector<strParamRec> table;
    for (const auto& [group, kind] : std::vector<std::pair<std::string, int>>{{"A", PK_NUMBER},
                                                                              {"B", PK_NUMBER},
                                                                              {"B", PK_HIDDEN},
                                                                              {"B", PK_NUMBER_ASYNC},
                                                                              {"B", PK_OPTION_SYNC},
                                                                              {"B", PK_OPTION_ASYNC},
                                                                              {"C", PK_NUMBER},
                                                                              {"B", PK_NUMBER}}) {
        strParamRec rec;
        rec.FunGroup = group;
        rec.Kind = kind;
        table.push_back(rec);
    }
    // With the motor unknown the records of both motor types stay, and only the hidden one at
    // index 2 drops out.
    EXPECT_EQ(SnapshotCells::GroupRows(table, "B", ENGINE_UNKNOWN), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(SnapshotCells::GroupRows(table, "B", ENGINE_ASYNC), (std::vector<int>{1, 3, 5}));
    // A sync motor loses the async number at 3 and the async option at 5; an async motor loses
    // only the sync option at 4.
    EXPECT_EQ(SnapshotCells::GroupRows(table, "B", ENGINE_SYNC), (std::vector<int>{1, 4}));
    EXPECT_TRUE(SnapshotCells::GroupRows(table, "Z", ENGINE_UNKNOWN).empty());
}

TEST(SnapshotValueEditor, ModesAndWhatTheListsShow)
{
    const UiTextTable& texts = PlaceholderUiTexts();
    const TextList callOptions = {"0:none", "211:car 1", "304:special"};
    const struct {
        const char* what;
        strParamRec rec;
        int model;
        // The mode tells which lists the editor needs: 1 for an option, 2 and 3 for inputs of
        // ZUNT0408 and ZUNT0612, 4 for calls and 5 for option pairs. RawFromLists takes the same
        // numbers when it turns the choice back into a raw value.
        int mode;
        // This is a position in the list and not an option number: call 311 is 211 marked, which
        // stands at position 1. It is -1 when no option has the current number.
        int first;
        TextList second;
        // For marked kinds 0 is the plain form and 1 the marked one. For a pair the second list
        // holds the hundreds: 201 selects 1 in the first list and 2 in the second, the reverse of
        // the order in the cell text.
        int secondSelected;
        // clang-format off
    } cases[] = {
        {"option", Record(PK_OPTION, 2, Numbered(3)), DM_ZUNT0408, 1, 2, {}, -1},
        {"option without that number", Record(PK_OPTION_SYNC, 7, Numbered(3)), DM_ZUNT0408, 1, -1, {}, -1},
        {"ZUNT0612 input 32 is plain option 32", Record(PK_BITS_A, 32, Numbered(33)), DM_ZUNT0612, 3, 32,
         {"<161>", "<160>"}, 0},
        {"ZUNT0612 input 40 is option 8 marked", Record(PK_BITS_A, 40, Numbered(33)), DM_ZUNT0612_40FLOOR, 3, 8,
         {"<161>", "<160>"}, 1},
        {"ZUNT0408 input 101", Record(PK_BITS_A, 101, Numbered(3)), DM_ZUNT0408, 2, 1, {"<161>", "<160>"}, 1},
        {"ZUNT0408 call 311", Record(PK_BITS_C, 311, callOptions), DM_ZUNT0408, 4, 1, {"<165>", "<166>"}, 1},
        {"ZUNT0408 call 304", Record(PK_BITS_C, 304, callOptions), DM_ZUNT0408, 4, 2, {"<165>", "<166>"}, 1},
        {"option pair 201", Record(PK_OPTION_PAIR, 201, Numbered(3)), DM_ZUNT0612, 5, 1, Numbered(3), 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cell text is empty in these cases, so the selections have to come from the record's
        // value alone.
        const SnapshotValueEditor::Setup setup = SnapshotValueEditor::Prepare(c.rec, c.model, "", &texts);
        EXPECT_EQ(setup.mode, c.mode);
        EXPECT_EQ(setup.firstList, c.rec.AreaTexts);
        EXPECT_EQ(setup.firstSelected, c.first);
        EXPECT_EQ(setup.secondList, c.second);
        EXPECT_EQ(setup.secondSelected, c.secondSelected);
    }

    // No in-place editor for read-only records and bit words.
    strParamRec readOnly = Record(PK_NUMBER, 3);
    // A plain number would otherwise open in the number mode, so the operate mode alone must close
    // the editor.
    readOnly.Operate = OP_READONLY;
    for (const auto& [rec, model] : std::vector<std::pair<strParamRec, int>>{
             {readOnly, DM_ZUNT0408}, {Record(PK_INTEGER, 3), DM_ZUNT0408}, {Record(PK_BITS_C, 3), DM_ZUNT0612}})
        EXPECT_EQ(SnapshotValueEditor::Prepare(rec, model, "3", &texts).mode, SnapshotValueEditor::kNone);

    // A number: the cell without its unit.
    const auto number =
        SnapshotValueEditor::Prepare(Record(PK_NUMBER, 1750, {}, 3, "m/s"), DM_ZUNT0612, "1.750m/s", &texts);
    EXPECT_EQ(number.mode, SnapshotValueEditor::kNumber);
    // The decimals stay as shown, trailing zero included; only the unit is split off.
    EXPECT_EQ(number.editText, "1.750");
    EXPECT_EQ(number.unit, "m/s");
}

TEST(SnapshotValueEditor, RawValuesOfTheChosenEntries)
{
    const TextList callOptions = {"0:none", "211:car 1", "304:special"};
    const struct {
        const char* what;
        int mode;
        strParamRec rec;
        // Positions in the lists, as the user picks them. With the options "0:a" and "5:b",
        // position 1 must give the raw value 5, the number in front of the text.
        int first;
        int second;
        // An empty optional means that there is no value to write. It covers nothing chosen, an
        // option text without a number and a missing plain or marked choice, and cannot be
        // confused with a real 0.
        std::optional<long long> raw;
    } cases[] = {
        {"option: its number", 1, Record(PK_OPTION, 0, {"0:a", "5:b"}), 1, -1, 5},
        {"option without a number", 1, Record(PK_OPTION, 0, {"a", "b"}), 1, -1, std::nullopt},
        {"nothing chosen", 1, Record(PK_OPTION, 0, Numbered(3)), -1, -1, std::nullopt},
        {"ZUNT0408 input, marked", 2, Record(PK_BITS_A, 0, Numbered(3)), 2, 1, 102},
        {"ZUNT0408 input, plain", 2, Record(PK_BITS_A, 0, Numbered(3)), 2, 0, 2},
        {"ZUNT0612 input, marked", 3, Record(PK_BITS_A, 0, Numbered(33)), 8, 1, 40},
        {"ZUNT0612 input, no flag chosen", 3, Record(PK_BITS_A, 0, Numbered(33)), 8, -1, std::nullopt},
        {"ZUNT0408 call, marked", 4, Record(PK_BITS_C, 0, callOptions), 1, 1, 311},
        {"ZUNT0408 call 304 marked stays 304", 4, Record(PK_BITS_C, 0, callOptions), 2, 1, 304},
        {"option pair", 5, Record(PK_OPTION_PAIR, 0, Numbered(3)), 1, 2, 201},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapshotValueEditor::RawFromLists(c.mode, c.rec, c.first, c.second), c.raw) << c.what;
}

TEST(SnapshotValueEditor, TypedValuesArePlainNumbersInsideTheRange)
{
    strParamRec speed = Record(PK_NUMBER, 1750, {}, 3, "m/s");
    speed.Area = "0.100~F0-04"; // an upper bound naming another parameter is open (65535)
    strParamRec load = Record(PK_NUMBER, 800, {}, 0, "kg");
    load.Area = "300~9999";
    const struct {
        // A reference and not a copy: speed and load must outlive the table and keep their ranges
        // while the cases run.
        const strParamRec& rec;
        const char* typed;
        // The decimals of the record set the scale: with three of them "1.6" becomes 1600, and
        // "0.05" becomes 50, below the lower bound of 100. Signs, exponents, a lone point and a
        // second point are refused instead of being read up to the first odd character.
        std::optional<long long> raw;
    } cases[] = {
        {speed, "1.6", 1600},           {speed, "0.1", 100},
        {speed, "65.535", 65535},       {speed, "65.536", std::nullopt}, // beyond a register
        {speed, "0.05", std::nullopt},  {speed, "-1", std::nullopt},
        {speed, "1.2.3", std::nullopt}, {speed, ".", std::nullopt},
        {speed, "", std::nullopt},      {speed, "1e2", std::nullopt},
        {load, "9999", 9999},           {load, "300.7", 300}, // whole units: the integer part
        {load, "10000", std::nullopt},  {load, "299", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapshotValueEditor::RawFromTyped(c.rec, c.typed), c.raw) << c.rec.Area << " " << c.typed;
    // A range text without bounds accepts nothing at all, instead of leaving the value unlimited.
    strParamRec noRange = load;
    noRange.Area = "Null";
    EXPECT_EQ(SnapshotValueEditor::RawFromTyped(noRange, "5"), std::nullopt);
}
