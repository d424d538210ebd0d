// The bit-row editor: what it shows of a stored bit-field value and the value it builds.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "pages/editors/CBitDlg.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ShownTexts.h"
#include "widgets/DialogResult.h"

using editortest::open;
using editortest::press;

namespace {

// Drives the bit-row editor on hand-made records and checks what it shows and what it stores. The
// record is attached by pointer and the heading set before the dialog opens, because both are
// taken up at opening. The tests then click boxes and leave with OK, which writes the new value
// into the record, or with Cancel, which leaves the record alone. Current and reference value
// start equal, so a test can tell which of the two an edit changed.
strParamRec bitRecord(int value, TextList options)
{
    strParamRec rec;
    rec.FunCode = "F8-12";
    rec.Kind = 2;
    rec.CurValue = value;
    rec.RefValue = value;
    rec.AreaTexts = std::move(options);
    return rec;
}

// Returns the ticked bit numbers in rising order, so 1 << 9 | 1 << 1 gives {1, 9}. Disabled boxes
// are counted too, which is how set bits without an option text become visible to the tests.
std::vector<int> tickedBits(const CBitDlg& dialog)
{
    std::vector<int> bits;
    for (int n = 0; n < edit::kWordBits; ++n)
        if (dialog.BitBox(n)->isChecked())
            bits.push_back(n);
    return bits;
}

} // namespace

TEST(CBitDlg, OptionTextsNameAndEnableTheirBoxesAndUnnamedSetBitsStayInTheValue)
{
    // The value is 514, with bits 1 and 9 set. Three option texts name bits 0 to 2, so bit 9 is
    // set but has no name.
    strParamRec rec = bitRecord(1 << 9 | 1 << 1, {"Door lock", "Fire", "Brake"});
    CBitDlg dialog;
    dialog.m_strHeading = QStringLiteral("Factory value");
    dialog.m_pParam = &rec;
    open(dialog);

    // Listed one by one in bit order, because the names do not rise evenly: bit 8 has 1057,
    // between 1115 and 1117.
    const char* ids[] = {"1051", "1106", "1108", "1110", "1112", "1113", "1114", "1115",
                         "1057", "1117", "1118", "1119", "1120", "1121", "1122", "1123"};
    for (int n = 0; n < edit::kWordBits; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(dialog.BitBox(n)->objectName(), QString::fromLatin1(ids[n]));
        EXPECT_EQ(dialog.BitBox(n)->isEnabled(), n < 3);
    }
    EXPECT_EQ(dialog.BitBox(2)->text(), QStringLiteral("Brake"));
    EXPECT_EQ(dialog.BitBox(3)->text(), QStringLiteral("Bit3"));
    EXPECT_EQ(tickedBits(dialog), (std::vector<int>{1, 9}));

    // Bit 0 is set and bit 1 cleared, while bit 9 stays ticked in its disabled box: 514 becomes
    // 512 + 1 = 513.
    dialog.BitBox(0)->click();
    dialog.BitBox(1)->click();
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nValue, 1 << 9 | 1);
    EXPECT_EQ(rec.CurValue, 1 << 9 | 1);
    EXPECT_EQ(rec.RefValue, 1 << 9 | 2) << "only the current value changes";
}

TEST(CBitDlg, HeadingAndBoxesShowTheValueAtOpening)
{
    // 32769 is 0x8001, the lowest and the highest bit of the word. Sixteen option texts enable
    // every box, so both can be clicked below.
    strParamRec rec = bitRecord(32769, TextList(16, "bit"));
    CBitDlg dialog;
    dialog.m_strHeading = QStringLiteral("Factory value");
    dialog.m_pParam = &rec;
    open(dialog);

    // The heading lists the bits from 0 upwards, each followed by three spaces, also after the
    // last one.
    const QString heading = dialog.HeadingLabel()->text();
    EXPECT_TRUE(heading.startsWith(QStringLiteral("Factory value: Bit0: 1   Bit1: 0   "))) << heading.toStdString();
    EXPECT_TRUE(heading.endsWith(QStringLiteral("Bit14: 0   Bit15: 1   "))) << heading.toStdString();
    EXPECT_EQ(tickedBits(dialog), (std::vector<int>{0, 15}));
    EXPECT_EQ(dialog.m_abBits[0], 1) << "most significant bit first";
    EXPECT_EQ(dialog.m_abBits[15], 1);
    EXPECT_EQ(dialog.m_abBits[1], 0);

    // Clearing the only two set bits has to store 0, which is a real value and differs from the -1
    // of a record never read.
    for (int n : {0, 15})
        dialog.BitBox(n)->click();
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.m_nValue, 0);
    EXPECT_EQ(rec.CurValue, 0);
}

TEST(CBitDlg, AMouseClickOnABoxTicksOrClearsItAndNeverLeavesItUndecided)
{
    strParamRec rec = bitRecord(16, TextList(8, "bit"));
    CBitDlg dialog;
    dialog.m_pParam = &rec;
    open(dialog);
    // A box with three states would pass through the partly checked one in this round. The odd
    // number of clicks leaves bit 0 ticked for the sum at the end.
    for (const Qt::CheckState expected : {Qt::Checked, Qt::Unchecked, Qt::Checked}) {
        editortest::clickBox(dialog.BitBox(0));
        EXPECT_EQ(dialog.BitBox(0)->checkState(), expected);
    }
    editortest::clickBox(dialog.BitBox(4));
    EXPECT_EQ(dialog.BitBox(4)->checkState(), Qt::Unchecked);
    editortest::clickBox(dialog.BitBox(3));
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    // From 16, bit 4 was cleared and bits 0 and 3 were set: 1 + 8 = 9.
    EXPECT_EQ(rec.CurValue, 9);
}

TEST(CBitDlg, CancelEscAndSpaceChangeNothing)
{
    strParamRec rec = bitRecord(6, {"a", "b", "c"});
    CBitDlg dialog;
    dialog.m_pParam = &rec;
    open(dialog);
    // Leaves a pending change, so that a key or Cancel storing it by mistake would turn the 6 into
    // 7.
    dialog.BitBox(0)->click();
    // A plain dialog closes on Esc, and Space presses the focused button. Both keys go to the OK
    // button here and must leave the dialog open.
    press(dialog.OkButton(), Qt::Key_Escape);
    press(dialog.OkButton(), Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(rec.CurValue, 6);
}

TEST(CBitDlg, UnreadValueAndOversizedRecordsAreShownSafely)
{
    // Never read: nothing ticked, the heading says so; twenty option texts: sixteen boxes.
    strParamRec rec = bitRecord(-1, TextList(20, "x"));
    CBitDlg dialog;
    dialog.m_strHeading = QStringLiteral("Factory value");
    dialog.m_pParam = &rec;
    open(dialog);
    // As a signed number -1 has every bit set, so a plain bit test would tick all sixteen boxes.
    // The editor has to treat it as unread before it looks at bits.
    EXPECT_TRUE(tickedBits(dialog).empty());
    EXPECT_TRUE(dialog.HeadingLabel()->text().contains(QStringLiteral("Bit7: -   ")));
    EXPECT_FALSE(dialog.HeadingLabel()->text().contains(QStringLiteral(": 1")));
    for (int n = 0; n < edit::kWordBits; ++n)
        EXPECT_TRUE(dialog.BitBox(n)->isEnabled());
    // OK with nothing ticked stores 0, so the record no longer counts as unread.
    dialog.OkButton()->click();
    EXPECT_EQ(rec.CurValue, 0);

    // No record: OK leaves as Cancel does.
    CBitDlg empty;
    open(empty);
    empty.OkButton()->click();
    EXPECT_EQ(empty.result(), IDCANCEL);
}

TEST(CBitDlg, ReusedForARecordWithFewerOptionsDropsTheOldNames)
{
    // The same dialog is opened twice, first with eight names and then with one. The second
    // opening has to reset the boxes beyond the new options, both text and enabled state.
    strParamRec wide = bitRecord(0, TextList(8, "wide"));
    strParamRec narrow = bitRecord(0, {"only"});
    CBitDlg dialog;
    dialog.m_pParam = &wide;
    open(dialog);
    dialog.CancelButton()->click();
    dialog.m_pParam = &narrow;
    open(dialog);
    EXPECT_EQ(dialog.BitBox(1)->text(), QStringLiteral("Bit1"));
    EXPECT_FALSE(dialog.BitBox(1)->isEnabled());
    dialog.CancelButton()->click();
}

// The editor as the data page opens it, in each language: the heading with the factory-value
// text and the word bit by bit, every option text on its box, all of it whole; a click on a box
// goes into the value OK hands back. A picture of each goes to the screenshots folder.
TEST(CBitDlg, TheHeadingAndEveryBitNameShowWholeInBothLanguages)
{
    // The text table is held by reference; it refers to a static table inside the kit's function,
    // so it stays valid for the whole loop.
    struct Language {
        const char* name;
        const UiTextTable& texts;
        TextList options;
    };
    const Language languages[] = {
        {"en",
         editortest::EnglishTexts(),
         {"Door lock bypass", "Fire return", "Brake check", "Overload", "Light load", "Full load", "Parking",
          "Independent run", "Attendant", "Earthquake", "Motor overheat", "Reserved"}},
        {"zh",
         editortest::ChineseTexts(),
         {"门锁短接检测", "消防返回", "抱闸检测", "超载", "轻载", "满载", "泊梯", "独立运行", "司机", "地震",
          "电机过热", "备用"}},
    };
    // 0x0A05: bits 0, 2, 9 and 11.
    const char* const bitList =
        "Bit0: 1   Bit1: 0   Bit2: 1   Bit3: 0   Bit4: 0   Bit5: 0   Bit6: 0   Bit7: 0   "
        "Bit8: 0   Bit9: 1   Bit10: 0   Bit11: 1   Bit12: 0   Bit13: 0   Bit14: 0   Bit15: 0   ";
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        strParamRec rec = bitRecord(0x0A05, language.options);
        CBitDlg dialog;
        const QString heading = QString::fromStdString(UiText(&language.texts, kUiColumnFactoryValue));
        dialog.m_strHeading = heading;
        dialog.m_pParam = &rec;
        open(dialog);
        EXPECT_EQ(dialog.HeadingLabel()->text(), heading + QStringLiteral(": ") + QLatin1String(bitList));
        for (int n = 0; n < edit::kWordBits; ++n) {
            SCOPED_TRACE(n);
            // Both languages give twelve options, so bits 0 to 11 carry names, while bits 12 to 15
            // fall back to Bit12 to Bit15 and are disabled.
            const bool named = n < static_cast<int>(language.options.size());
            EXPECT_EQ(dialog.BitBox(n)->text().toStdString(),
                      named ? language.options[static_cast<std::size_t>(n)] : "Bit" + std::to_string(n));
            EXPECT_EQ(dialog.BitBox(n)->isEnabled(), named);
        }
        EXPECT_EQ(tickedBits(dialog), (std::vector<int>{0, 2, 9, 11}));
        // Compared with an empty list rather than tested for emptiness, so a failure prints the
        // texts that were cut off.
        EXPECT_EQ(testsupport::TextsCutOff(dialog), std::vector<std::string>{});
        testsupport::SaveScreenshot(QStringLiteral("bit_row_editor_") + QLatin1String(language.name) + ".png", dialog);

        // Bit 1 is clear in 0x0A05, so ticking it adds 2 and gives 0x0A07. The picture is taken
        // before this click and shows the value as opened.
        editortest::clickBox(dialog.BitBox(1));
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(rec.CurValue, 0x0A07);
    }
}
