// Which editor a double-click opens, by device kind, edit view and row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/logic/edit/EditChoice.h"

using edit::Editor;

namespace {

// Records can be edited at any time unless the test says otherwise, so a refusal in the table
// comes from the lookup or from the rows marked read-only.
strParamRec param(const char* code, int kind, int operate = OP_ANYTIME)
{
    strParamRec rec;
    rec.FunCode = code;
    rec.Kind = kind;
    rec.Operate = operate;
    return rec;
}

// Code and name are set apart because the views search differently: some look for the function
// code, others for the name shown in the list.
strBitParamRec bit(const char* code, const char* name, int operate = OP_ANYTIME)
{
    strBitParamRec rec;
    rec.FunCode = code;
    rec.Name = name;
    rec.Operate = operate;
    return rec;
}

// A table with a group of its own before the shown one: the search starts at the group.
const std::vector<strParamRec> kParams = {
    param("F1-00", 0),
    param("F2-00", 0),
    param("F2-01", 1),
    param("F2-02", 2),
    param("F2-03", 3),
    param("F2-04", 5),
    param("F2-05", 0, OP_READONLY),
    param("F2-06", 15),
    param("F2-07", 11),
    param("F2-08", 4, OP_READONLY),
};
// The F2 group begins behind F1-00. A search from this index cannot find F1-00, though it is in
// the table.
constexpr int kGroupStart = 1;

// Indexes 0 to 30 exist, which is just enough for record 24 of the output logic and record 30 of
// the function bits.
std::vector<strBitParamRec> bitTable()
{
    std::vector<strBitParamRec> bits;
    for (int i = 0; i < 31; ++i)
        bits.push_back(bit(("F5-" + std::to_string(i)).c_str(), ("X" + std::to_string(i)).c_str()));
    // X3 is read-only, and the views treat that differently: the list of ZUNT0408 still opens the
    // editor for it, while the terminal group of ZUNT0920 opens none.
    bits[3].Operate = OP_READONLY;
    // This replaces the whole record, so there is no F5-30 or X30 left. The view finds it by the
    // shown name "Function bits" although its code is FU-29.
    bits[30] = bit("FU-29", "Function bits");
    return bits;
}

} // namespace

TEST(EditChoice, TheTableOfDeviceKindEditViewAndRow)
{
    const std::vector<strBitParamRec> bits = bitTable();
    const edit::ShownTables shown{kParams, kGroupStart, bits};
    struct Case {
        // The notes between the rows count device kinds: ZUNT0408 is kind 1, ZUNT0612 kind 2,
        // ZUNT0920 kind 3 and ZUNT0612_40FLOOR kind 4. The "kind 15" and "kind 11" in the row
        // notes are kinds of the record.
        int deviceKind;
        int editView;
        // Only some views use the row. Group lists go by the code and leave it at 0, while the
        // terminal lists of ZUNT0408 take the record at this position, so row 31 lies just past
        // the table.
        int row;
        const char* code;
        Editor editor;
        // Independent of the editor: F2-08 raises the notice and then opens nothing, because it is
        // read-only.
        bool notice;
        bool fromParam;
        // An index counts from the start of its whole table, not from the group: F2-01 is 2. With
        // -1 neither the index nor fromParam is compared, so the values in those rows are only
        // fillers.
        int index;
    };
    const Case cases[] = {
        // group lists: the record by function code from the group's start
        {DM_ZUNT0408, 1, 0, "F2-01", Editor::SingleParam, false, true, 2},
        {DM_ZUNT0612, 1, 0, "F2-02", Editor::BitWord, false, true, 3},
        {DM_ZUNT0612_40FLOOR, 1, 0, "F2-03", Editor::SingleParam, true, true, 4},
        {DM_ZUNT0408, 1, 0, "F2-04", Editor::SingleParam, true, true, 5},
        {DM_ZUNT0408, 1, 0, "F2-05", Editor::None, false, true, 6},
        {DM_ZUNT0408, 1, 0, "F2-06", Editor::SingleParam, false, true, 7}, // kind 15: a bit list on kind 3 only
        {DM_ZUNT0408, 1, 0, "F2-07", Editor::SingleParam, false, true, 8}, // kind 11: no notice on kind 1
        {DM_ZUNT0408, 1, 0, "F2-08", Editor::None, true, true, 9},         // notice, then read-only
        {DM_ZUNT0408, 1, 0, "F1-00", Editor::None, false, true, -1},       // before the group
        {DM_ZUNT0920, 1, 0, "F2-06", Editor::BitWord, false, true, 7},
        {DM_ZUNT0920, 1, 0, "F2-07", Editor::SingleParam, true, true, 8},
        {DM_ZUNT0920, 1, 0, "F2-02", Editor::BitWord, false, true, 3},
        // kind 1 terminal lists: the record at the row
        {DM_ZUNT0408, 3, 4, "X4", Editor::SingleParam, false, false, 4},
        {DM_ZUNT0408, 5, 3, "X3", Editor::SingleParam, false, false, 3},
        {DM_ZUNT0408, 4, 31, "X31", Editor::None, false, true, -1},
        // kinds 2 and 4: the first list by name, the output logic's first 8 rows record 24
        {DM_ZUNT0612, 3, 0, "X7", Editor::SingleParam, false, false, 7},
        {DM_ZUNT0612, 3, 0, "nobody", Editor::None, false, true, -1},
        {DM_ZUNT0612_40FLOOR, 4, 7, "out 7", Editor::BitWord, false, false, 24},
        {DM_ZUNT0612, 4, 8, "out 8", Editor::None, false, true, -1},
        {DM_ZUNT0612, 5, 0, "in 0", Editor::None, false, true, -1},
        // kind 3: terminal groups by function code, "FU-29" for the function bits
        {DM_ZUNT0920, 2, 0, "F5-2", Editor::SingleParam, false, false, 2},
        {DM_ZUNT0920, 2, 0, "F5-3", Editor::None, false, true, -1},
        {DM_ZUNT0920, 6, 5, "Function bits", Editor::BitWord, false, false, 30},
        // nothing to edit
        {DM_ZUNT0408, 0, 0, "F2-01", Editor::None, false, true, -1},
        {DM_ZUNT0408, 1, 0, "", Editor::None, false, true, -1},
        {DM_NONE, 3, 0, "X1", Editor::None, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device kind " << c.deviceKind << ", view " << c.editView << ", row "
                                        << c.row << ", " << c.code);
        const edit::EditChoice choice = edit::ChooseEditor(c.deviceKind, c.editView, c.row, c.code, shown);
        EXPECT_EQ(choice.editor, c.editor);
        EXPECT_EQ(choice.notice, c.notice);
        // Without a record there is nothing that the two fields could point to, so only the editor
        // and the notice count.
        if (c.index >= 0) {
            EXPECT_EQ(choice.fromParam, c.fromParam);
            EXPECT_EQ(choice.index, c.index);
        }
    }
}

TEST(EditChoice, ShortBitTablesOpenNothing)
{
    // Ten records are too few for the fixed places 24 and 30. The lookup must check the size
    // before it reaches for them and answer with no editor.
    const std::vector<strBitParamRec> few(10);
    // An empty parameter table with group start -1 stands for no group shown; the search has to
    // cope with the negative start.
    const edit::ShownTables shown{{}, -1, few};
    EXPECT_EQ(edit::ChooseEditor(DM_ZUNT0612, 4, 0, "out 0", shown).editor, Editor::None);
    EXPECT_EQ(edit::ChooseEditor(DM_ZUNT0920, 6, 0, "Function bits", shown).editor, Editor::None);
    EXPECT_EQ(edit::ChooseEditor(DM_ZUNT0408, 1, 0, "F0-00", shown).editor, Editor::None);
}

TEST(EditChoice, WriteAddressesByRecordAndDeviceKind)
{
    strParamRec rec = param("F0-01", 0);
    // The id differs from both address bytes, so fields that were swapped would be noticed.
    rec.Id = 301;
    rec.AddrHi = 0xF0;
    rec.AddrLo = 1;
    const edit::WriteAddress fromParam = edit::WriteAddressOf(rec);
    EXPECT_EQ(fromParam.id, 301);
    EXPECT_EQ(fromParam.addrHi, 0xF0);
    EXPECT_EQ(fromParam.addrLo, 1);
    strBitParamRec terminal = bit("F5-01", "X1");
    terminal.Id = 77;
    terminal.AddrHi = 0xF5;
    terminal.AddrLo = 25;
    // A terminal keeps its register on both devices, but its id is passed on for ZUNT0920 only;
    // ZUNT0612 gets 0.
    EXPECT_EQ(edit::WriteAddressOf(terminal, DM_ZUNT0612).id, 0);
    EXPECT_EQ(edit::WriteAddressOf(terminal, DM_ZUNT0612).addrLo, 25);
    EXPECT_EQ(edit::WriteAddressOf(terminal, DM_ZUNT0920).id, 77);
}
