// The single-parameter and bit-word editors on screen: what they show, which OK they refuse
// with which text, and the value they hand back. Screenshots in both languages.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "tests/support/Screenshots.h"
#include "pages/editors/CShowBitDlg.h"
#include "pages/editors/CShowParamDlg.h"
#include "pages/label/CStaX.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "widgets/DialogResult.h"

using editortest::open;

namespace {

strParamRec numberRecord()
{
    strParamRec rec;
    rec.FunGroup = "F2";
    rec.FunCode = "F2-03";
    rec.Name = "Acceleration time";
    rec.Kind = 0;
    rec.MinUnit = 1;
    rec.Area = "0.1~60.0";
    rec.UnitName = "s";
    rec.CurValue = 25;
    return rec;
}

strParamRec optionRecord(TextList options, int value)
{
    strParamRec rec = numberRecord();
    rec.Kind = 1;
    rec.MinUnit = 0;
    rec.Area = "0~" + std::to_string(options.size() - 1);
    rec.AreaTexts = std::move(options);
    rec.CurValue = value;
    return rec;
}

void runParam(CShowParamDlg& dialog, const strParamRec& rec, int deviceKind = DM_ZUNT0612)
{
    dialog.m_nDeviceModel = deviceKind;
    dialog.m_bFromParam = true;
    dialog.m_pParam = &rec;
    dialog.m_strFactory = QStringLiteral("2.0");
    open(dialog);
}

} // namespace

TEST(CShowParamDlg, TypedNumberIsCheckedBeforeItIsEncoded)
{
    platform::MessageBoxRecorder boxes;
    const strParamRec rec = numberRecord();
    CShowParamDlg dialog;
    runParam(dialog, rec);
    EXPECT_TRUE(dialog.FirstEdit()->isVisible());
    EXPECT_EQ(dialog.FirstEdit()->text(), QStringLiteral("2.5"));
    EXPECT_FALSE(dialog.SecondEdit()->isVisible());
    EXPECT_FALSE(dialog.FirstList()->isVisible());
    EXPECT_EQ(dialog.FactoryField()->text(), QStringLiteral("2.0s"));

    for (const char* refused : {"60.1", "0", "1.25", "", "1,5", "x"}) {
        dialog.FirstEdit()->setText(QString::fromLatin1(refused));
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible()) << refused;
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(6, UiText(nullptr, kUiValueOutOfRange)));
    dialog.FirstEdit()->setText(QStringLiteral("12.5"));
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nNewValue, 125);
}

TEST(CShowParamDlg, NotEditableEndsWithItsTextAndAReusedDialogShowsOnlyTheNewOptions)
{
    platform::MessageBoxRecorder boxes;
    strParamRec rec = optionRecord({"0:Off", "1:On", "2:Auto"}, 2);
    rec.Operate = OP_STOPPED;
    CShowParamDlg dialog;
    dialog.m_bRunning = true;
    runParam(dialog, rec);
    EXPECT_EQ(dialog.FirstList()->count(), 3);
    EXPECT_EQ(dialog.FirstList()->currentIndex(), 2);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(nullptr, kUiNotEditableNow)});

    const strParamRec fewer = optionRecord({"0:No", "1:Yes"}, 1);
    dialog.m_bRunning = false;
    runParam(dialog, fewer);
    EXPECT_EQ(dialog.FirstList()->count(), 2);
    EXPECT_FALSE(dialog.FirstEdit()->isVisible());
    dialog.FirstList()->setCurrentIndex(0);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nNewValue, 0);
}

TEST(CShowParamDlg, AFreeContactTerminalOpensAsStoredAndAChosenThirdFunctionForcesNormallyOpen)
{
    struct Case {
        int stored;       // function + 100 for normally closed
        int choose;       // entry of the function list the user picks; -1: none
        bool contactFree; // the contact list can still be changed
        int written;
    };
    // clang-format off
    const Case cases[] = {
        {103, -1, true,  103}, // opened normally closed with function 3: OK writes it unchanged
        {101, -1, true,  101},
        {103,  2, false, 2},   // a change to the third entry or later forces normally open
        {101,  3, false, 3},
        {103,  1, true,  101}, // a change to the first two entries leaves the contact as it was
    };
    // clang-format on
    CShowParamDlg dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", choose " << c.choose);
        std::vector<strBitParamRec> table(1);
        table[0].Kind = 6;
        table[0].FunCode = "FL-09";
        table[0].CurValue = c.stored;
        table[0].AreaTexts = {"0:None", "1:Door open", "2:Door close", "3:Light"};
        dialog.m_nDeviceModel = DM_ZUNT0920;
        dialog.m_pBitParam = &table[0];
        dialog.m_BitTable = table;
        open(dialog);
        EXPECT_EQ(dialog.FirstList()->currentIndex(), c.stored % 100);
        EXPECT_EQ(dialog.SecondList()->currentIndex(), 1);
        EXPECT_TRUE(dialog.SecondList()->isEnabled());
        if (c.choose >= 0)
            dialog.FirstList()->setCurrentIndex(c.choose);
        EXPECT_EQ(dialog.SecondList()->isEnabled(), c.contactFree);
        EXPECT_EQ(dialog.SecondList()->currentIndex(), c.contactFree ? 1 : 0);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, c.written);
        EXPECT_TRUE(dialog.Caption(edit::kCapCode)->text().endsWith(QStringLiteral(":FL-09")));
    }
}

TEST(CShowBitDlg, BoxesFollowTheWordAndOkSumsTheTickedBits)
{
    strParamRec rec;
    rec.FunGroup = "F8";
    rec.FunCode = "F8-12";
    rec.Name = "Function selection";
    rec.Kind = 2;
    rec.ValueV = 129.0f;
    rec.CurValue = 0x1000;
    rec.AreaTexts = {"Door lock", "Fire", "Brake"};
    CShowBitDlg dialog;
    dialog.m_bFromParam = true;
    dialog.m_pParam = &rec;
    open(dialog);
    EXPECT_EQ(dialog.Title(), QStringLiteral("Bits"));
    for (int n = 0; n < edit::kWordBits; ++n) {
        EXPECT_EQ(dialog.BitBox(n)->isEnabled(), n < 3) << n;
        EXPECT_EQ(dialog.BitBox(n)->checkState() == Qt::Checked, n == 12) << n;
    }
    EXPECT_EQ(dialog.BitBox(3)->text(), QStringLiteral(" Bit3: "));
    EXPECT_TRUE(dialog.FactoryField()->text().startsWith(QStringLiteral("Bit0: 1   Bit1: 0")));
    EXPECT_EQ(dialog.m_abFactoryBits[15], true);
    EXPECT_EQ(dialog.m_abFactoryBits[8], true);

    dialog.BitBox(0)->setCheckState(Qt::Checked);
    dialog.BitBox(1)->setCheckState(Qt::PartiallyChecked); // undecided counts as clear
    dialog.BitBox(2)->setCheckState(Qt::Checked);
    dialog.BitBox(12)->setCheckState(Qt::Unchecked);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nNewValue, 5);
    EXPECT_EQ(dialog.m_strNewValue, QStringLiteral("5"));
}

TEST(CShowBitDlg, MouseClicksStepABoxFromClearToTickedToUndecidedAndBack)
{
    // F6-07 holds 16 (bit 4). Clicks on the square of bit 0, then OK: the state each click
    // leaves and the word OK hands back (an undecided box counts as clear).
    struct Case {
        int bit;
        int clicks;
        Qt::CheckState shown;
        int word;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, Qt::Checked,          17},
        {0, 2, Qt::PartiallyChecked, 16},
        {0, 3, Qt::Unchecked,        16},
        {0, 4, Qt::Checked,          17},
        {4, 1, Qt::PartiallyChecked, 0},  // a ticked box: one click clears its bit
        {4, 2, Qt::Unchecked,        0},
    };
    // clang-format on
    strParamRec rec;
    rec.FunGroup = "F6";
    rec.FunCode = "F6-07";
    rec.Name = "Elevator functions";
    rec.Kind = 2;
    rec.ValueV = 16.0f;
    rec.CurValue = 16;
    rec.AreaTexts = {
        "Bit0:Attendant",           "Bit1:Non-stop",         "Bit2:Independent service", "Bit3:Firefighter service",
        "Bit4:Idle return to base", "Bit5:Full-load bypass", "Bit6:Anti-nuisance",       "Bit7:Auto parking"};
    CShowBitDlg dialog;
    dialog.m_bFromParam = true;
    dialog.m_pParam = &rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bit " << c.bit << ", " << c.clicks << " clicks");
        open(dialog);
        for (int n = 0; n < c.clicks; ++n)
            editortest::clickBox(dialog.BitBox(c.bit));
        EXPECT_EQ(dialog.BitBox(c.bit)->checkState(), c.shown);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, c.word);
    }
}

TEST(CShowBitDlg, ATerminalWordIsNotChangedWhileTheDeviceRuns)
{
    platform::MessageBoxRecorder boxes;
    strBitParamRec word;
    word.Kind = 4;
    word.Operate = OP_ANYTIME;
    word.CurValue = 3;
    CShowBitDlg dialog;
    dialog.m_pBitParam = &word;
    dialog.m_bRunning = true;
    open(dialog);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(nullptr, kUiNotEditableNow)});
}

TEST(ValueEditors, Screenshots)
{
    struct Language {
        const char* name;
        const UiTextTable& texts;
        const char* paramName;
        TextList functions;
        TextList bits;
    };
    const Language languages[] = {
        {"en",
         editortest::EnglishTexts(),
         "Acceleration time of the elevator",
         {"0:No function", "1:Up limit switch", "2:Down limit switch", "5:Inspection", "8:Fire return"},
         {"Door lock bypass check", "Fire return", "Brake feedback", "Overload", "Light load", "Full load", "Parking",
          "Independent run", "Attendant"}},
        {"zh",
         editortest::ChineseTexts(),
         "电梯加速时间",
         {"0:无功能", "1:上限位开关", "2:下限位开关", "5:检修信号", "8:消防返回"},
         {"门锁短接检测", "消防返回", "抱闸反馈", "超载", "轻载", "满载", "泊梯", "独立运行", "司机"}},
    };
    for (const Language& language : languages) {
        const QString suffix = QLatin1Char('_') + QLatin1String(language.name);
        strParamRec number = numberRecord();
        number.Name = language.paramName;
        CShowParamDlg numberDialog;
        numberDialog.m_pSoftLanguage = &language.texts;
        runParam(numberDialog, number);
        testsupport::SaveScreenshot(QStringLiteral("param_editor_number") + suffix + ".png", numberDialog);
        numberDialog.CancelButton()->click();

        strParamRec time = numberRecord();
        time.Kind = 21;
        time.CurValue = 1305;
        CShowParamDlg timeDialog;
        timeDialog.m_pSoftLanguage = &language.texts;
        runParam(timeDialog, time);
        testsupport::SaveScreenshot(QStringLiteral("param_editor_time") + suffix + ".png", timeDialog);
        timeDialog.CancelButton()->click();

        std::vector<strBitParamRec> inputs(27);
        for (strBitParamRec& input : inputs) {
            input.Kind = 3;
            input.AreaTexts = language.functions;
            input.GroupLabel = "X";
            input.FunCode = "F5-01";
            input.Name = language.paramName;
        }
        inputs[0].CurValue = 105;
        inputs[0].FactoryValue = 1;
        CShowParamDlg terminalDialog;
        terminalDialog.m_pSoftLanguage = &language.texts;
        terminalDialog.m_nDeviceModel = DM_ZUNT0408;
        terminalDialog.m_pBitParam = &inputs[0];
        terminalDialog.m_BitTable = inputs;
        open(terminalDialog);
        testsupport::SaveScreenshot(QStringLiteral("param_editor_terminal") + suffix + ".png", terminalDialog);
        terminalDialog.CancelButton()->click();

        CShowParamDlg extDialog;
        extDialog.m_pSoftLanguage = &language.texts;
        inputs[0].GroupLabel = language.name[0] == 'z' ? "主板输入" : "Main board input";
        extDialog.m_nDeviceModel = DM_ZUNT0920;
        extDialog.m_pBitParam = &inputs[0];
        extDialog.m_BitTable = inputs;
        extDialog.m_strFactory = QString::fromStdString(language.functions[1]);
        open(extDialog);
        testsupport::SaveScreenshot(QStringLiteral("param_editor_kind3") + suffix + ".png", extDialog);
        extDialog.CancelButton()->click();

        strParamRec word = numberRecord();
        word.Kind = 2;
        word.Name = language.paramName;
        word.AreaTexts = language.bits;
        word.CurValue = 0x0105;
        word.ValueV = 129.0f;
        CShowBitDlg bitDialog;
        bitDialog.m_pSoftLanguage = &language.texts;
        bitDialog.m_bFromParam = true;
        bitDialog.m_pParam = &word;
        open(bitDialog);
        testsupport::SaveScreenshot(QStringLiteral("bit_word_editor") + suffix + ".png", bitDialog);
        editortest::clickBox(bitDialog.BitBox(1)); // clear: ticked
        editortest::clickBox(bitDialog.BitBox(0)); // ticked: undecided
        testsupport::SaveScreenshot(QStringLiteral("bit_word_editor_clicked") + suffix + ".png", bitDialog);
        bitDialog.CancelButton()->click();
    }
}
