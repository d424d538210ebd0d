// The single-parameter editor's form: what it offers for each kind of record and device, and
// the raw value OK encodes from the user's entries.
#include <gtest/gtest.h>

#include <string>
#include <algorithm>
#include <vector>

#include "tests/support/PlaceholderUiTexts.h"
#include "pages/logic/edit/ParamEditorForm.h"
#include "tests/pages_logic/NumberedOptions.h"

using edit::EditorEntries;
using edit::Encoding;
using edit::OkOutcome;

namespace {

// The value is the raw number and the decimals place its point: 125 with one decimal is 12.5. The
// range text is in shown units, so 0~100 with one decimal allows raw values up to 1000.
strParamRec param(int kind, int value, int decimals = 0, const char* area = "0~100")
{
    strParamRec rec;
    rec.FunGroup = "F2";
    rec.FunCode = "F2-01";
    rec.Name = "Acceleration";
    rec.Kind = kind;
    rec.CurValue = value;
    rec.MinUnit = decimals;
    rec.Area = area;
    rec.UnitName = "s";
    return rec;
}

// The texts run from "0:F0" upwards, so the function number equals the position as long as no
// entry is left out.
TextList numberedOptions(int count) { return logictest::NumberedOptions(count, "F"); }

// A parameter record that the terminal editor sets: its functions, register and id.
strParamRec terminalParam(int kind, TextList functions, int addrLo = 1, int id = 100)
{
    // The range text is empty, so for these records only the functions can decide which values are
    // accepted.
    strParamRec rec = param(kind, 0, 0, "");
    rec.AreaTexts = std::move(functions);
    rec.AddrLo = addrLo;
    rec.Id = id;
    return rec;
}

// Rows made with the defaults share code, name and register, so a test sets apart only what
// matters to it. Thirty functions, 0 to 29, are on offer unless other texts are passed.
strBitParamRec terminal(int kind, int value, int addrLo = 1, TextList options = numberedOptions(30))
{
    strBitParamRec bit;
    bit.GroupLabel = "X";
    bit.FunCode = "F5-01";
    bit.Name = "X1";
    bit.Kind = kind;
    bit.CurValue = value;
    bit.AddrLo = addrLo;
    bit.AreaTexts = std::move(options);
    return bit;
}

edit::ParamEditorInput forParam(int deviceKind, const strParamRec& rec)
{
    edit::ParamEditorInput input;
    input.deviceKind = deviceKind;
    // The input keeps only the address of the record. The record must outlive it, so pass a named
    // variable and never a temporary.
    input.param = &rec;
    input.factoryText = "10.0";
    input.texts = &testsupport::PlaceholderUiTexts();
    return input;
}

edit::ParamEditorInput forBit(int deviceKind, const std::vector<strBitParamRec>& table, std::size_t row)
{
    edit::ParamEditorInput input;
    input.deviceKind = deviceKind;
    // Points into the caller's table, which must stay alive and must not grow while the input is
    // in use. A later change of that row is seen by the next form built from the same input.
    input.bit = &table[row];
    // The whole table goes along because the functions held by the other rows decide what this row
    // is offered.
    input.shownBits = table;
    input.texts = &testsupport::PlaceholderUiTexts();
    return input;
}

OkOutcome outcome(const edit::ParamEditorInput& input, const EditorEntries& entries)
{
    // The form is built anew for each call, so the result rests on the input and the entries, not
    // on an earlier selection.
    return edit::EncodeParamEditor(input, edit::BuildParamEditorForm(input), entries).outcome;
}

int encoded(const edit::ParamEditorInput& input, const EditorEntries& entries)
{
    const edit::OkResult result = edit::EncodeParamEditor(input, edit::BuildParamEditorForm(input), entries);
    // This check does not end the test: after a refusal the raw value is still returned, and the
    // caller's comparison may fail as well.
    EXPECT_EQ(result.outcome, OkOutcome::Encoded);
    return result.raw;
}

// The choices are positions in the form's lists, not function numbers, and -1 means that nothing
// is chosen.
EditorEntries entries(int chosen1, int chosen2, std::string typed1, std::string typed2 = {})
{
    EditorEntries e;
    e.chosen1 = chosen1;
    e.chosen2 = chosen2;
    e.typed1 = std::move(typed1);
    e.typed2 = std::move(typed2);
    return e;
}
EditorEntries chosen(int first, int second = -1) { return entries(first, second, {}); }
EditorEntries typed(std::string first, std::string second = {})
{
    return entries(-1, -1, std::move(first), std::move(second));
}

// The function numbers a list offers.
std::vector<int> offered(const edit::ChoiceList& list) { return list.values; }

} // namespace

TEST(EditParamForm, NumberShowsTheValueWithItsDecimalsAndEncodesTheTypedText)
{
    const strParamRec rec = param(0, 125, 1);
    const edit::ParamEditorInput input = forParam(DM_ZUNT0612, rec);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    EXPECT_EQ(form.encoding, Encoding::Number);
    EXPECT_TRUE(form.edit1.shown);
    // The raw 125 gets its point from the one decimal of the record.
    EXPECT_EQ(form.edit1.text, "12.5");
    EXPECT_FALSE(form.edit2.shown);
    EXPECT_FALSE(form.list1.shown);
    EXPECT_EQ(form.unit1, "s");
    EXPECT_EQ(form.factory, "10.0s");
    EXPECT_EQ(form.captions[edit::kCapGroup], "<225>:");
    EXPECT_EQ(form.captions[edit::kCapCurrent], "<138>:");
    EXPECT_EQ(form.group, "F2");
    EXPECT_EQ(form.range, "0~100");
    EXPECT_EQ(form.modifyMode, "<155>");

    // The way back multiplies by ten: 99.9 becomes 999, just inside the bound of 1000.
    EXPECT_EQ(encoded(input, typed("99.9")), 999);
    // 100.1 lies above the range and 1.25 has one decimal too many; neither is cut or rounded to
    // fit. The others are no plain numbers, the comma form included.
    for (const char* refused : {"100.1", "1.25", "", "abc", "1..2", "12,5"})
        EXPECT_EQ(outcome(input, typed(refused)), OkOutcome::Invalid) << refused;

    // Never read: the edit starts empty.
    const strParamRec unread = param(10, -1, 2);
    // The raw -1 must not be shown as a value with two decimals, which would look like a real
    // reading.
    EXPECT_EQ(edit::BuildParamEditorForm(forParam(DM_ZUNT0408, unread)).edit1.text, "");
}

TEST(EditParamForm, TwoPartValuesAndOptionPairs)
{
    // Two-part values join both parts at the hundreds: 1305 is 13 and 5. The second part appears
    // without a leading zero.
    const strParamRec time = param(21, 1305, 0, "0~2359");
    const edit::ParamEditorInput timeInput = forParam(DM_ZUNT0612, time);
    const edit::ParamEditorForm timeForm = edit::BuildParamEditorForm(timeInput);
    EXPECT_EQ(timeForm.edit1.text, "13");
    EXPECT_EQ(timeForm.edit2.text, "5");
    EXPECT_EQ(timeForm.unit1, "<152>");
    EXPECT_EQ(timeForm.unit2, "<153>");
    // 24 and 0 would join to 2400, above the upper bound of 2359.
    EXPECT_EQ(outcome(timeInput, typed("24", "0")), OkOutcome::Invalid);
    EXPECT_EQ(encoded(timeInput, typed("23", "59")), 2359);

    const strParamRec date = param(20, 1231, 0, "101~1231");
    const edit::ParamEditorForm dateForm = edit::BuildParamEditorForm(forParam(DM_ZUNT0408, date));
    EXPECT_EQ(dateForm.unit1, "<150>");
    // 12 and 32 join to 1232, one above the bound of 1231.
    EXPECT_EQ(outcome(forParam(DM_ZUNT0408, date), typed("12", "32")), OkOutcome::Invalid);

    strParamRec pair = param(25, 704, 0, "0~1919");
    pair.AreaTexts = numberedOptions(20);
    const edit::ParamEditorInput pairInput = forParam(DM_ZUNT0408, pair);
    const edit::ParamEditorForm pairForm = edit::BuildParamEditorForm(pairInput);
    // 704 splits into 7 and 4. The hundreds go to the first list here, and the choice of 2 and 9
    // goes back as 2 * 100 + 9 = 209.
    EXPECT_EQ(pairForm.list1.selected, 7);
    EXPECT_EQ(pairForm.list2.selected, 4);
    EXPECT_EQ(pairForm.listLabel1, "<240>");
    EXPECT_EQ(pairForm.listLabel2, "<241>");
    EXPECT_EQ(encoded(pairInput, chosen(2, 9)), 209);
    // Twenty options end at position 19, so 20 is one past the end. Both halves are needed: a
    // missing second choice is refused and not taken as 0.
    EXPECT_EQ(outcome(pairInput, chosen(20, 9)), OkOutcome::Invalid);
    EXPECT_EQ(outcome(pairInput, chosen(2, -1)), OkOutcome::Invalid);
}

TEST(EditParamForm, OptionsChangeModesAndTheMotorType)
{
    strParamRec rec = param(1, 1, 0, "0~2");
    rec.AreaTexts = {"0:Open loop", "1:Closed loop", "2:Synchronous"};
    const edit::ParamEditorInput input = forParam(DM_ZUNT0408, rec);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    EXPECT_EQ(form.encoding, Encoding::Option);
    EXPECT_EQ(form.list1.texts, rec.AreaTexts);
    EXPECT_EQ(form.list1.selected, 1);
    // Options show the factory text without the unit, although the record has one; a number would
    // read "10.0s".
    EXPECT_EQ(form.factory, "10.0");
    EXPECT_EQ(encoded(input, chosen(2)), 2);
    EXPECT_EQ(outcome(input, chosen(3)), OkOutcome::Invalid);
    EXPECT_EQ(outcome(input, chosen(-1)), OkOutcome::Invalid);

    // An option the current value does not name: nothing is chosen.
    rec.CurValue = 9;
    EXPECT_EQ(edit::BuildParamEditorForm(forParam(DM_ZUNT0408, rec)).list1.selected, -1);

    // Change modes: (operate mode, running) -> editable.
    struct Mode {
        int operate;
        bool running;
        bool editable;
        const char* text;
    };
    // Mode 7 is none of the known modes: the form then shows no mode text and stays closed, even
    // with the drive stopped.
    for (const Mode& m : {Mode{OP_ANYTIME, true, true, "<155>"}, Mode{OP_STOPPED, false, true, "<156>"},
                          Mode{OP_STOPPED, true, false, "<156>"}, Mode{OP_READONLY, false, false, "<157>"},
                          Mode{7, false, false, ""}}) {
        rec.Operate = m.operate;
        // Built again in each round, after the record's mode has been changed, so that form and
        // input agree.
        edit::ParamEditorInput modeInput = forParam(DM_ZUNT0408, rec);
        modeInput.running = m.running;
        const edit::ParamEditorForm modeForm = edit::BuildParamEditorForm(modeInput);
        EXPECT_EQ(modeForm.editable, m.editable) << m.operate << " " << m.running;
        EXPECT_EQ(modeForm.modifyMode, m.text);
        // The choice itself is valid in every round, so a refusal can only come from the change
        // mode, and it has its own outcome apart from Invalid.
        EXPECT_EQ(outcome(modeInput, chosen(1)), m.editable ? OkOutcome::Encoded : OkOutcome::NotEditable);
    }

    // F0-00 while the motor type is known: its first option is refused before anything else.
    rec.Operate = OP_ANYTIME;
    rec.FunCode = "F0-00";
    edit::ParamEditorInput motor = forParam(DM_ZUNT0408, rec);
    motor.engineKnown = true;
    EXPECT_EQ(outcome(motor, chosen(0)), OkOutcome::MotorTypeKnown);
    EXPECT_EQ(encoded(motor, chosen(1)), 1);
    // With the motor type unknown the same first option is accepted again, so the refusal hangs on
    // this flag and not on the option.
    motor.engineKnown = false;
    EXPECT_EQ(encoded(motor, chosen(0)), 0);
}

TEST(EditParamForm, KindsWithoutInputRefuseOk)
{
    // The value and the entries would fit the range, so the refusal comes from the kind alone.
    // Kinds 3 to 5 belong to terminals and get their lists only when the input carries a terminal
    // record.
    for (int kind : {3, 4, 5, 30, 40}) {
        const strParamRec rec = param(kind, 3, 0, "0~31");
        const edit::ParamEditorInput input = forParam(DM_ZUNT0612, rec);
        const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
        EXPECT_EQ(form.encoding, Encoding::NoInput) << kind;
        EXPECT_FALSE(form.edit1.shown || form.list1.shown || form.list2.shown) << kind;
        EXPECT_EQ(outcome(input, entries(0, -1, "3")), OkOutcome::Invalid) << kind;
    }
}

TEST(EditParamForm, Kind1InputTerminalsOfferFreeFunctionsAndAddTheClosedOffset)
{
    // Row 2 carries function 5 normally closed; row 0 function 9; row 4 function 5 as stored
    // "105" does not block option 5 (the other rows count as they are stored).
    std::vector<strBitParamRec> table(27, terminal(3, 0));
    table[0].CurValue = 9;
    // Function 6 is held by this other row and must still be offered, unlike 9 and 12, which the
    // rows around it block.
    table[1].CurValue = 6;
    // 105 is function 5 plus the closed-contact offset of 100. The form has to take the offset off
    // to select 5 and set the second list to the closed contact.
    table[2].CurValue = 105;
    table[2].FactoryValue = 108;
    table[3].CurValue = 12;
    table[4].CurValue = 105;
    const edit::ParamEditorInput input = forBit(DM_ZUNT0408, table, 2);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    const std::vector<int> functions = offered(form.list1);
    // Looks for function numbers and not for positions, because the taken functions are missing
    // from the list and later entries move up.
    const auto has = [&](int f) { return std::find(functions.begin(), functions.end(), f) != functions.end(); };
    EXPECT_TRUE(has(0));
    EXPECT_TRUE(has(5)) << "its own function, though assigned";
    EXPECT_TRUE(has(6)) << "always offered";
    EXPECT_FALSE(has(9));
    EXPECT_FALSE(has(12));
    EXPECT_TRUE(has(8));
    // The selection is a position in the shortened list, so it goes through the values to get the
    // function number.
    EXPECT_EQ(form.list1.values[static_cast<std::size_t>(form.list1.selected)], 5);
    ASSERT_TRUE(form.list2.shown);
    EXPECT_EQ(form.list2.texts, (std::vector<std::string>{"<161>", "<160>"}));
    EXPECT_EQ(form.list2.selected, 1);
    // The factory value 108 is split in the same way as the current one: function 8 with the
    // closed contact.
    EXPECT_EQ(form.factory, "8:F8 -- <160>");

    // The position is looked up, since it depends on which functions the other rows have taken.
    const int eight = form.list1.IndexOfValue(8);
    EXPECT_EQ(encoded(input, chosen(eight, 0)), 8);
    EXPECT_EQ(encoded(input, chosen(eight, 1)), 108);
    // Function 0 takes no offset: even with the closed contact chosen the raw value is 0 and not
    // 100.
    EXPECT_EQ(encoded(input, chosen(0, 1)), 0);
    // The first position behind the list is refused, so a stale selection cannot reach past the
    // values.
    EXPECT_EQ(outcome(input, chosen(static_cast<int>(form.list1.values.size()), 0)), OkOutcome::Invalid);
}

TEST(EditParamForm, Kind1InputsAt25To27PickAmongTheFirstThreeWithoutAContact)
{
    std::vector<strBitParamRec> table(27, terminal(3, 0, 1, numberedOptions(8)));
    table[0].CurValue = 2;
    table[1].CurValue = 3;
    table[5].CurValue = 4; // beyond the first three: does not count
    // The register puts this row among 25 to 27; the other rows keep the default of 1 from the
    // helper.
    table[25].AddrLo = 26;
    table[25].CurValue = 1;
    table[25].FactoryValue = 7;
    const edit::ParamEditorInput input = forBit(DM_ZUNT0408, table, 25);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    // Functions 2 and 3 are held by rows 0 and 1 and drop out. Function 4 stays, since row 5 is
    // not among the rows that count here.
    EXPECT_EQ(offered(form.list1), (std::vector<int>{0, 1, 4, 5, 6, 7}));
    EXPECT_FALSE(form.list2.shown);
    EXPECT_EQ(form.factory, "7:F7");
    EXPECT_EQ(encoded(input, chosen(form.list1.IndexOfValue(4), 1)), 4) << "no contact, no offset";
}

TEST(EditParamForm, Kind1LevelsAndOutputs)
{
    // The numbers have wide gaps, so a mix-up of position and function number cannot go unnoticed.
    TextList levels = {"0:None", "201:Run", "202:Fault", "304:Brake"};
    std::vector<strBitParamRec> table(26, terminal(5, 0, 1, levels));
    table[0].CurValue = 302; // 202 active low: taken
    table[3].CurValue = 301; // 201 active low, this row
    table[3].FactoryValue = 304;
    const edit::ParamEditorInput input = forBit(DM_ZUNT0408, table, 3);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    // 202 is missing because row 0 holds it as 302. 201 stays, since it is this row's own
    // function.
    EXPECT_EQ(offered(form.list1), (std::vector<int>{0, 201, 304}));
    EXPECT_EQ(form.list1.values[static_cast<std::size_t>(form.list1.selected)], 201);
    EXPECT_EQ(form.list2.texts, (std::vector<std::string>{"<165>", "<166>"}));
    EXPECT_EQ(form.list2.selected, 1);
    // 304 is a function number of its own and not 204 plus 100, so it is shown with the first
    // contact text.
    EXPECT_EQ(form.factory, "304:Brake -- <165>");
    // Position 1 is function 201, and the second contact adds 100.
    EXPECT_EQ(encoded(input, chosen(1, 1)), 301);
    EXPECT_EQ(encoded(input, chosen(2, 1)), 304) << "304 takes no offset";

    std::vector<strBitParamRec> outputs(24, terminal(4, 13, 1, {"0:None", "11:Fan", "13:Light"}));
    outputs[0].FactoryValue = 11;
    const edit::ParamEditorInput outInput = forBit(DM_ZUNT0408, outputs, 0);
    const edit::ParamEditorForm outForm = edit::BuildParamEditorForm(outInput);
    // The output is found by its number: 13 stands at position 2. Outputs have no contact, so the
    // factory text is the bare option and position 1 encodes as 11 without an offset.
    EXPECT_EQ(outForm.list1.selected, 2);
    EXPECT_EQ(outForm.factory, "11:Fan");
    EXPECT_EQ(encoded(outInput, chosen(1)), 11);
    // The row is changed first and the input built afterwards, so the form sees the unknown
    // function 99.
    outputs[0].CurValue = 99;
    EXPECT_EQ(edit::BuildParamEditorForm(forBit(DM_ZUNT0408, outputs, 0)).list1.selected, 0)
        << "no such function: option 0";
}

TEST(EditParamForm, Kinds2And4InputsUseTheOffset32)
{
    std::vector<strBitParamRec> table(31, terminal(3, 0));
    table[0].CurValue = 40; // function 8 normally closed: taken after its reduction
    table[1].CurValue = 26;
    table[2].CurValue = 37; // function 5 normally closed, this row
    // The factory value is 32 + 1, so the form names function 1 with the closed contact.
    table[2].FactoryValue = 33;
    const edit::ParamEditorInput input = forBit(DM_ZUNT0612, table, 2);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    const std::vector<int> functions = offered(form.list1);
    // Row 0 stores 40, not 8. The function is blocked only because 32 is taken off before the
    // comparison.
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 8), 0);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 26), 1) << "always offered";
    EXPECT_EQ(form.list1.values[static_cast<std::size_t>(form.list1.selected)], 5);
    EXPECT_EQ(form.list2.selected, 1);
    EXPECT_EQ(form.factory, "1:F1 -- <160>");
    // Function 5 with the closed contact is 5 + 32 = 37, the value the row had; with the open
    // contact it is the bare 5.
    EXPECT_EQ(encoded(input, chosen(form.list1.IndexOfValue(5), 1)), 37);
    EXPECT_EQ(encoded(input, chosen(form.list1.IndexOfValue(5), 0)), 5);

    std::vector<strBitParamRec> outputs(31, terminal(4, 3, 1, numberedOptions(6)));
    const edit::ParamEditorInput outInput = forBit(DM_ZUNT0612_40FLOOR, outputs, 0);
    EXPECT_EQ(edit::BuildParamEditorForm(outInput).list1.selected, 3);
    EXPECT_EQ(encoded(outInput, chosen(5)), 5);
}

TEST(EditParamForm, Kind3TerminalsAndCaptionsThatCarryTheValues)
{
    // One table holds inputs in rows 0 to 2, an output, a level in row 4 and a record of kind 6 in
    // row 5. The tests below pick rows by these positions.
    std::vector<strBitParamRec> table = {terminal(3, 104), terminal(3, 9), terminal(3, 0),
                                         terminal(4, 2),   terminal(5, 0), terminal(6, 1)};
    table[0].GroupLabel = "Main board";
    table[4].Id = 212;
    table[5].AreaTexts = numberedOptions(5);
    const edit::ParamEditorInput input = forBit(DM_ZUNT0920, table, 2);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    const std::vector<int> functions = offered(form.list1);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 9), 0) << "taken by another input";
    // Row 0 holds function 4 as 104, which would hide it if 4 were an ordinary function.
    EXPECT_EQ(std::count(functions.begin(), functions.end(), 4), 1) << "4 to 7 are always offered";
    EXPECT_TRUE(form.list2.shown);
    // On this device the closed contact adds 100, as on ZUNT0408: 8 becomes 108.
    EXPECT_EQ(encoded(input, chosen(form.list1.IndexOfValue(8), 1)), 108);
    EXPECT_TRUE(form.valuesInCaptions);
    // Caption and value form a single text here, so the separate group field stays empty; a caller
    // that filled both would show the value twice.
    EXPECT_EQ(form.captions[edit::kCapGroup], "<142>:X");
    EXPECT_EQ(form.captions[edit::kCapCode], "<135>:F5-01");
    EXPECT_EQ(form.group, "");

    // Kind 5 above identifier 211: no contact list, so no offset.
    const edit::ParamEditorInput level = forBit(DM_ZUNT0920, table, 4);
    const edit::ParamEditorForm levelForm = edit::BuildParamEditorForm(level);
    EXPECT_FALSE(levelForm.list2.shown);
    EXPECT_EQ(encoded(level, chosen(levelForm.list1.IndexOfValue(3), 1)), 3);

    // Kind 6: a function from the third entry on forces the normally-open contact.
    const edit::ParamEditorInput free = forBit(DM_ZUNT0920, table, 5);
    edit::ParamEditorForm freeForm = edit::BuildParamEditorForm(free);
    EXPECT_TRUE(freeForm.list2.enabled);
    // OnFunctionChosen reads the selections from the form, so they must be set before the call, as
    // a user's click would do.
    freeForm.list1.selected = 3;
    freeForm.list2.selected = 1;
    edit::OnFunctionChosen(free, freeForm);
    EXPECT_FALSE(freeForm.list2.enabled);
    EXPECT_EQ(freeForm.list2.selected, 0);
    // The entries still ask for the closed contact, yet 3 and not 103 is expected: a contact list
    // that the form has switched off adds no offset.
    EXPECT_EQ(edit::EncodeParamEditor(free, freeForm, chosen(3, 1)).raw, 3);
    // Position 1 lies before the third entry, so the contact can be chosen again.
    freeForm.list1.selected = 1;
    edit::OnFunctionChosen(free, freeForm);
    EXPECT_TRUE(freeForm.list2.enabled);

    // Stored normally closed with function 3: the form opens as stored, and OK on the
    // unchanged form writes the stored value; the rule waits for a change of the function.
    table[5].CurValue = 103;
    const edit::ParamEditorForm stored = edit::BuildParamEditorForm(free);
    // The test stops here if the function is not selected, since the checks below would then speak
    // of a different entry.
    ASSERT_EQ(stored.list1.selected, stored.list1.IndexOfValue(3));
    EXPECT_TRUE(stored.list2.enabled);
    EXPECT_EQ(stored.list2.selected, 1);
    EXPECT_EQ(edit::EncodeParamEditor(free, stored, chosen(stored.list1.selected, stored.list2.selected)).raw, 103);
}

TEST(EditParamForm, Kind3ParameterKinds)
{
    // The same kind 21 is a time of two typed parts on ZUNT0612. On ZUNT0920 the first part is
    // typed and the second picked from the options: 1203 is 12 and option 3. Ranges on this device
    // use the wide tilde as separator.
    strParamRec typedPart = param(21, 1203, 0, "0～65535");
    typedPart.AreaTexts = numberedOptions(5);
    const edit::ParamEditorInput input = forParam(DM_ZUNT0920, typedPart);
    const edit::ParamEditorForm form = edit::BuildParamEditorForm(input);
    EXPECT_EQ(form.encoding, Encoding::TypedAndOption);
    EXPECT_EQ(form.edit1.text, "12");
    EXPECT_EQ(form.list2.selected, 3);
    EXPECT_FALSE(form.list1.shown);
    EXPECT_EQ(form.listLabel2, "<242>");
    // The typed 7 goes to the hundreds and the chosen 4 below it: 704.
    EXPECT_EQ(encoded(input, entries(-1, 4, "7")), 704);
    EXPECT_EQ(outcome(input, entries(-1, 4, "7.5")), OkOutcome::Invalid);
    // 700 and 4 would join to 70004, above the bound of 65535.
    EXPECT_EQ(outcome(input, entries(-1, 4, "700")), OkOutcome::Invalid);

    strParamRec pair = param(20, 304, 0, "0～404");
    pair.AreaTexts = numberedOptions(5);
    // The stored 304 is not taken apart for this kind: both lists open on their first entry.
    const edit::ParamEditorForm pairForm = edit::BuildParamEditorForm(forParam(DM_ZUNT0920, pair));
    EXPECT_EQ(pairForm.list1.selected, 0);
    EXPECT_EQ(pairForm.list2.selected, 0);

    const strParamRec number = param(16, 1500, 1, "0.0～999.9");
    const edit::ParamEditorInput numberInput = forParam(DM_ZUNT0920, number);
    const edit::ParamEditorForm numberForm = edit::BuildParamEditorForm(numberInput);
    EXPECT_EQ(numberForm.edit1.text, "150.0");
    // The factory caption carries no unit here, while the form for ZUNT0612 appends it.
    EXPECT_EQ(numberForm.captions[edit::kCapFactory], "<140>:10.0");
    EXPECT_EQ(numberForm.captions[edit::kCapRange], "<137>:0.0～999.9");
    EXPECT_EQ(encoded(numberInput, typed("999.9")), 9999);

    const strParamRec time = param(24, 2359, 0, "0～2359");
    // Two typed zeros are a real time and encode as 0, unlike empty entries.
    EXPECT_EQ(encoded(forParam(DM_ZUNT0920, time), typed("0", "0")), 0);
    EXPECT_EQ(edit::BuildParamEditorForm(forParam(DM_ZUNT0920, time)).unit1, "<152>");
}

TEST(EditParamForm, FunctionNumbersOfOptionTexts)
{
    // The number is what stands before the colon, and it must be made of digits only. A missing
    // number, a missing colon, a letter among the digits or a number as long as 99999999 gives -1,
    // which no function has.
    EXPECT_EQ(edit::FunctionNumberOf("12:Up limit"), 12);
    EXPECT_EQ(edit::FunctionNumberOf("0:None"), 0);
    EXPECT_EQ(edit::FunctionNumberOf("Up limit"), -1);
    EXPECT_EQ(edit::FunctionNumberOf(":x"), -1);
    EXPECT_EQ(edit::FunctionNumberOf("1a:x"), -1);
    EXPECT_EQ(edit::FunctionNumberOf("99999999:x"), -1);
}

// What the download may send is what the editor accepts: a value typed or chosen and encoded
// by OK passes the same rule, and a value the rule refuses could not have been entered.
TEST(EditParamForm, EditorAcceptsValueIsTheRuleOfOk)
{
    strParamRec option = param(1, 0, 0, "0~2");
    option.AreaTexts = numberedOptions(3);
    strParamRec pair = param(25, 0, 0, "0~1919");
    pair.AreaTexts = numberedOptions(20);
    strParamRec typedPart = param(21, 0, 0, "0～65535");
    typedPart.AreaTexts = numberedOptions(5);
    // Numbers 3 and 4 are left out. The value 3 is therefore a valid position but not a function,
    // and must be refused.
    const TextList sparse{"0:None", "1:Up", "2:Down", "5:Door"};
    struct Case {
        int deviceKind;
        strParamRec rec;
        // 64 bits wide, so a value such as 1LL << 40 reaches the rule whole. The bound FFFF is
        // read as hexadecimal, which makes 65535 the last accepted value, and a bound naming
        // another parameter leaves the range open up to 65535.
        std::vector<long long> accepted;
        // Some refused values are what a 16-bit register would make of a bad entry: 99999 wraps to
        // 34463 and -5 to 65531. For pairs each half must name an option: 720 is 7 and 20, and
        // options end at 19. For the typed part with five options, 65504 ends in option 4, but
        // 65535 would need option 35. For terminals the offset is added once and never to function
        // 0, so 100 and 205 are refused.
        std::vector<long long> refused;
    };
    // clang-format off
    const Case cases[] = {
        {DM_ZUNT0408, param(0, 0, 0, "300~9999"), {300, 9999}, {299, 10000, 99999, 34463, -5, -1}},
        {DM_ZUNT0612, param(0, 0, 2, "20.00~99.00"), {2000, 9900}, {1999, 9901, 65531, -5}},
        {DM_ZUNT0612, param(0, 0, 3, "0.100~F0-04"), {100, 65535}, {99, 65536}},
        {DM_ZUNT0612, param(10, 0, 0, "0~FFFF"), {0, 65535}, {65536, -1, 1LL << 40}},
        {DM_ZUNT0408, param(0, 0, 0, ""), {}, {0, 1}},
        {DM_ZUNT0408, param(20, 0, 0, "101~1231"), {1231, 0}, {1232, 1301, 2000}},
        {DM_ZUNT0612, param(21, 0, 0, "0~2359"), {2359}, {2360, 2400}},
        {DM_ZUNT0612, option, {0, 2}, {3, -1}},
        {DM_ZUNT0408, pair, {704, 1919}, {720, 2001}},
        {DM_ZUNT0920, param(16, 0, 1, "0.0～999.9"), {0, 9999}, {10000}},
        {DM_ZUNT0920, param(24, 0, 0, "0～2359"), {2359}, {2360}},
        {DM_ZUNT0920, typedPart, {4, 65504}, {5, 65535, 65536}},
        // Bit words are set by their own editor, which keeps the bits it does not name: the
        // 16-bit word bounds them.
        {DM_ZUNT0612, param(2, 0, 0, "0~65535"), {0, 65535}, {65536, -1}},
        {DM_ZUNT0920, param(2, 0, 0, "0～65535"), {0, 65535}, {65536, -1}},
        {DM_ZUNT0612, terminalParam(5, {"Bit0:A", "Bit1:B"}), {0, 4, 65535}, {65536, -1}},
        {DM_ZUNT0920, terminalParam(11, {"Bit0:A", "Bit1:B"}), {0, 4, 65535}, {65536, -1}},
        // Terminals: 0, one of their own functions, or one plus the closed-contact offset where
        // the row offers the contact (100 on kinds 1 and 3, 32 on kinds 2 and 4), whatever
        // the other terminals carry.
        {DM_ZUNT0408, terminalParam(3, sparse), {0, 1, 5, 101, 105}, {3, 100, 103, 205, 65535, -1}},
        {DM_ZUNT0408, terminalParam(3, sparse, 25), {0, 1, 5}, {3, 101, 105}},
        {DM_ZUNT0408, terminalParam(5, {"0:None", "1:Up", "20:Fire", "304:Lamp"}), {0, 20, 120, 304},
         {21, 121, 100, 404, 401}},
        {DM_ZUNT0408, terminalParam(4, sparse), {0, 1, 5}, {3, 105}},
        {DM_ZUNT0612, terminalParam(3, sparse), {0, 1, 5, 33, 37}, {3, 35, 32, 105}},
        {DM_ZUNT0612_40FLOOR, terminalParam(3, sparse), {0, 5, 37}, {3, 35}},
        {DM_ZUNT0612, terminalParam(4, numberedOptions(4)), {0, 3}, {4, 35}},
        {DM_ZUNT0920, terminalParam(3, sparse), {0, 1, 5, 101, 105}, {3, 100, 103, 37}},
        {DM_ZUNT0920, terminalParam(4, sparse), {0, 1, 5}, {3, 105}},
        {DM_ZUNT0920, terminalParam(5, sparse, 0, 211), {0, 5, 105}, {3, 103}},
        {DM_ZUNT0920, terminalParam(5, sparse, 0, 212), {0, 5}, {3, 105}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names range, record kind and device in each failure, since one raw value occurs in many
        // cases.
        SCOPED_TRACE(c.rec.Area + " kind " + std::to_string(c.rec.Kind) + " on " + std::to_string(c.deviceKind));
        for (const long long raw : c.accepted)
            EXPECT_TRUE(edit::EditorAcceptsValue(c.deviceKind, c.rec, raw)) << raw;
        for (const long long raw : c.refused)
            EXPECT_FALSE(edit::EditorAcceptsValue(c.deviceKind, c.rec, raw)) << raw;
    }

    // The entries of the rated load, typed by hand: what OK refuses the rule refuses.
    const strParamRec load = param(0, 800, 0, "300~9999");
    // The same record is checked both ways here: typed text through the form, raw numbers through
    // the rule.
    const edit::ParamEditorInput input = forParam(DM_ZUNT0408, load);
    EXPECT_EQ(encoded(input, typed("9999")), 9999);
    EXPECT_TRUE(edit::EditorAcceptsValue(DM_ZUNT0408, load, 9999));
    for (const char* entry : {"99999", "-5", "abc"})
        EXPECT_EQ(outcome(input, typed(entry)), OkOutcome::Invalid) << entry;
}
