// Editing a value from a list by double-click: which editor opens for which row, what is
// written, and the bits mode of a stored snapshot.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "pages/editors/CBitDlg.h"
#include "pages/editors/CShowBitDlg.h"
#include "pages/editors/CShowParamDlg.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "widgets/CShowOnlyDlg.h"
#include "pages/logic/ListKinds.h"
#include "pages/controls/ClistCtrlX.h"
#include "platform/MessageTargetRegistry.h"
#include "tests/doubles/QueuedMessageTarget.h"
#include "platform/WindowMessages.h"

using editortest::ModalScript;

namespace {

// Double-clicks list rows by calling the handler directly and checks which editor opens and what
// it leaves behind. One fixture edits stored records in memory and catches the message posted to
// the page; the other uses a parameter group marked as online. A ModalScript has to be armed
// before the double-click, because the handler returns only after the dialog has closed. Its run
// count then tells whether the expected editor appeared, and zero means that it did not.
strParamRec snapshotRecord(const char* code, int kind, int value)
{
    strParamRec rec;
    rec.FunCode = code;
    rec.Kind = kind;
    rec.CurValue = value;
    rec.RefValue = value;
    rec.AreaTexts = {"b0", "b1", "b2", "b3"};
    return rec;
}

// The data-management page's value list of a ZUNT0612 snapshot, in bits mode.
struct BitsModeList : ::testing::Test {
    void SetUp() override
    {
        // F8-12 is there twice, as a number and as a bit word, but gets only one row below. Rows
        // and records therefore drift apart: row 1 belongs to record 2, row 2 to record 3 and row
        // 3 to record 4.
        table = {snapshotRecord("F0-00", 1, 1), snapshotRecord("F8-12", 0, 7), snapshotRecord("F8-12", 2, 5),
                 snapshotRecord("FA-01", 5, 0), snapshotRecord("FB-02", 0, 3)};
        list.SetListStyle(ListKinds::kSavedValues);
        for (const char* code : {"F0-00", "F8-12", "FA-01", "FB-02"})
            list.InsertItem(list.GetItemCount(), code);
        list.m_nBitsMode = 1;
        // Edits made through the list arrive in this table itself, which is why the tests read
        // their results from it.
        list.m_BitsModeParams = table;
        list.m_nBitsModeDeviceKind = DM_ZUNT0612;
        list.m_hNotifyWnd = registration.handle();
    }

    std::vector<strParamRec> table;
    ClistCtrlX list;
    platform::QueuedMessageTarget page;
    // Has to stay below page, since members are built in the order of declaration and this one is
    // built from page.
    platform::MessageTargetRegistration registration{page};
};

} // namespace

TEST_F(BitsModeList, EditsTheBitWordInMemoryAndTellsThePageTheRecordIndex)
{
    ModalScript<CBitDlg> tickBit3([](CBitDlg& dialog) {
        dialog.BitBox(3)->click();
        dialog.OkButton()->click();
    });
    // Row 1 is F8-12. Its bit word holds 5, and ticking bit 3 adds 8, which makes 13.
    list.OnNMDblclk(1);
    ASSERT_EQ(tickBit3.runs(), 1);
    EXPECT_EQ(table[2].CurValue, 13) << "the first bit word with the code, not the number before it";
    EXPECT_EQ(table[1].CurValue, 7);
    EXPECT_EQ(list.GetItemText(1, 3), "13(Bits)");
    // The colour lookup takes the column first and then the row, the reverse of GetItemText above.
    // The cell is red because 13 differs from the reference value 5.
    EXPECT_EQ(list.Content().Colors().CellText(3, 1), kMarkRed);
    // The message carries 2, the index of the record in the table, and not the clicked row 1.
    EXPECT_EQ(page.posted(), (std::vector<platform::WindowMessage>{{platform::WM_VALUE_EDITED, 0, 2}}));

    // Back to the stored value: black again.
    ModalScript<CBitDlg> clearBit3([](CBitDlg& dialog) {
        dialog.BitBox(3)->click();
        dialog.OkButton()->click();
    });
    // Both scripts are armed now, and both do the same thing, so it does not matter which timer
    // reaches the dialog first.
    list.OnNMDblclk(1);
    EXPECT_EQ(table[2].CurValue, 5);
    EXPECT_EQ(list.Content().Colors().CellText(3, 1), kMarkBlack);
}

TEST_F(BitsModeList, OnlyBitWordsOpenTheEditorAndCancelChangesNothing)
{
    // One script serves the whole test, so its count adds up: 0 after the first three rows, 1
    // after the kind 5 record, and still 1 at the end.
    ModalScript<CBitDlg> cancel([](CBitDlg& dialog) { dialog.CancelButton()->click(); });
    list.OnNMDblclk(0); // an option record
    list.OnNMDblclk(3); // a number
    list.OnNMDblclk(9); // no such row
    EXPECT_EQ(cancel.runs(), 0);

    list.OnNMDblclk(2); // kind 5 of a ZUNT0612 snapshot
    EXPECT_EQ(cancel.runs(), 1);
    EXPECT_EQ(table[3].CurValue, 0);
    EXPECT_TRUE(page.posted().empty());

    list.m_nBitsModeDeviceKind = DM_ZUNT0408; // kind 5 is no bit word there
    list.OnNMDblclk(2);
    EXPECT_EQ(cancel.runs(), 1);
}

namespace {

// The three option texts and the range are the same for every kind, so only kind and operate mode
// decide what a double-click does.
strParamRec groupRecord(const char* code, int kind, int operate = OP_ANYTIME)
{
    strParamRec rec;
    rec.FunGroup = "F5";
    rec.FunCode = code;
    rec.Name = code;
    rec.Kind = kind;
    rec.Operate = operate;
    rec.CurValue = 1;
    rec.Area = "0~100";
    rec.AreaTexts = {"0:a", "1:b", "2:c"};
    return rec;
}

// The parameter page's group list of a ZUNT0612, online, with no device behind it.
struct GroupList : ::testing::Test {
    void SetUp() override
    {
        table = {groupRecord("F4-00", 0), groupRecord("F5-00", 0), groupRecord("F5-01", 3), groupRecord("F5-02", 2),
                 groupRecord("F5-03", 0, OP_READONLY)};
        // Moved out of F5 so that the fill has a record to leave out. The rows then start at
        // F5-00, and row n shows record n + 1.
        table[0].FunGroup = "F4";
        list.m_nDeviceKind = DM_ZUNT0612;
        list.SetListStyle(ListKinds::kParamGroup);
        list.FillGroupParams(table, "F5");
        list.m_bOnline = true;
    }

    std::vector<strParamRec> table;
    ClistCtrlX list;
};

} // namespace

TEST_F(GroupList, ABitGroupParameterShowsTheNoticeFirst)
{
    ASSERT_EQ(list.GetItemText(1, 0), "F5-01");
    {
        // The inner scope ends this script before the second double-click; still armed, it could
        // press OK on that notice too and the editor would not open.
        ModalScript<CShowOnlyDlg> okOnNotice([](CShowOnlyDlg& notice) { notice.OkButton()->click(); });
        ModalScript<CShowParamDlg> editor([](CShowParamDlg& dialog) { dialog.CancelButton()->click(); });
        list.OnNMDblclk(1);
        EXPECT_EQ(okOnNotice.runs(), 1);
        EXPECT_EQ(editor.runs(), 0) << "OK on the notice ends the double-click";
    }
    ModalScript<CShowOnlyDlg> closeNotice([](CShowOnlyDlg& notice) { notice.reject(); });
    // Notice and editor follow each other within one call, so both scripts must be armed before
    // it.
    ModalScript<CShowParamDlg> editor([](CShowParamDlg& dialog) { dialog.CancelButton()->click(); });
    list.OnNMDblclk(1);
    EXPECT_EQ(closeNotice.runs(), 1);
    EXPECT_EQ(editor.runs(), 1);
}

TEST_F(GroupList, EachRowOpensTheEditorOfItsRecord)
{
    platform::MessageBoxRecorder boxes;
    {
        // Kept in a scope of its own because this script would otherwise cancel the editor that
        // the offline part below needs to leave with OK.
        ModalScript<CShowParamDlg> single([](CShowParamDlg& dialog) { dialog.CancelButton()->click(); });
        ModalScript<CShowBitDlg> bits([](CShowBitDlg& dialog) { dialog.CancelButton()->click(); });
        list.OnNMDblclk(0); // a number
        EXPECT_EQ(single.runs(), 1);
        list.OnNMDblclk(2); // a bit word
        EXPECT_EQ(bits.runs(), 1);
        list.OnNMDblclk(3); // read only
        // The sum is still 2, so the read-only row opened neither editor, and the next check shows
        // that no message appeared either.
        EXPECT_EQ(single.runs() + bits.runs(), 2);
        EXPECT_TRUE(boxes.texts().empty());
    }

    // The connection goes while the editor is open: nothing is written and the user is told.
    ModalScript<CShowParamDlg> goOffline([this](CShowParamDlg& dialog) {
        // The list is online when the double-click starts, so the editor opens. The flag drops
        // before OK, so the state has to be looked at again after the editing.
        list.m_bOnline = false;
        dialog.FirstEdit()->setText(QStringLiteral("5"));
        dialog.OkButton()->click();
    });
    list.OnNMDblclk(0);
    EXPECT_EQ(goOffline.runs(), 1);
    // The list was given no text table, so the expected message is looked up without one too.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(nullptr, kUiNoDeviceConnected)});
}
