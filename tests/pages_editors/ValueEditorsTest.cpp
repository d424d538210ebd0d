// The single-parameter and bit-word editors on screen: what they show, which OK they refuse
// with which text, and the value they hand back; in both languages, every text whole.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ShownTexts.h"
#include "pages/editors/CShowBitDlg.h"
#include "pages/editors/CShowParamDlg.h"
#include "pages/label/CStaX.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "widgets/DialogResult.h"

using editortest::open;

namespace {

// One decimal number in stored form: with MinUnit 1 the tests below see 25 as "2.5", and a typed
// 12.5 comes back as 125. Operate keeps its default, which the editors show as changeable at any
// time. The option, hour-and-minute and bit-word tests start from this record too, so a change
// here reaches them.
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

// Turns the number record into a choice between texts, where value is the position of the current
// one. Three options give the range "0~2". The list must not be empty: size() is unsigned, so
// size() - 1 would wrap round to a huge upper limit.
strParamRec optionRecord(TextList options, int value)
{
    strParamRec rec = numberRecord();
    rec.Kind = 1;
    rec.MinUnit = 0;
    // Has to come before the move two lines down, which leaves options without a dependable size.
    rec.Area = "0~" + std::to_string(options.size() - 1);
    rec.AreaTexts = std::move(options);
    rec.CurValue = value;
    return rec;
}

// Opens the editor on a parameter record and returns while it is still on screen, so that the test
// can type and click. The dialog is given the address of rec, not a copy, so rec must be a named
// object that lives until the last click; a temporary would be gone once this call ends. The
// dialog may have been used before.
void runParam(CShowParamDlg& dialog, const strParamRec& rec, int deviceKind = DM_ZUNT0612)
{
    dialog.m_nDeviceModel = deviceKind;
    dialog.m_bFromParam = true;
    dialog.m_pParam = &rec;
    dialog.m_strFactory = QStringLiteral("2.0");
    open(dialog);
}

} // namespace

// The range is 0.1 to 60.0 with one decimal. 60.1 lies above it, 0 below it, 1.25 has a decimal
// too many, and an empty field, a decimal comma and a letter are no numbers in the expected form.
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
    // The factory field joins m_strFactory, "2.0" from runParam, and the record's unit "s".
    EXPECT_EQ(dialog.FactoryField()->text(), QStringLiteral("2.0s"));

    for (const char* refused : {"60.1", "0", "1.25", "", "1,5", "x"}) {
        dialog.FirstEdit()->setText(QString::fromLatin1(refused));
        dialog.OkButton()->click();
        // A refusal leaves the dialog open, which is what lets the next text be typed into the
        // same field without opening it again.
        EXPECT_TRUE(dialog.isVisible()) << refused;
    }
    // Six refused texts must give six boxes with the same message: one per click, none skipped and
    // none doubled. The accepted 12.5 is entered only after this check.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(6, UiText(nullptr, kUiValueOutOfRange)));
    dialog.FirstEdit()->setText(QStringLiteral("12.5"));
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nNewValue, 125);
}

// The first half joins OP_STOPPED with a running device: the editor still opens and shows the
// options, and only OK is turned down, with a box and IDCANCEL. The second half opens the same
// object on a shorter list, where a count of 2 instead of 5 proves that the old entries were
// removed first.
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
    // The record holds 1, so picking entry 0 makes the returned value differ from the stored one.
    dialog.FirstList()->setCurrentIndex(0);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nNewValue, 0);
}

// A terminal value packs two choices: value % 100 is the function and an added 100 means normally
// closed. 103 is thus function 3, closed. Picking entry 1 gives 1 + 100 = 101, while picking entry
// 2 switches the contact to open, locks its list and gives plain 2.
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
    // One dialog serves all cases, so the contact list locked by the third and fourth case must be
    // enabled again by the next open.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", choose " << c.choose);
        std::vector<strBitParamRec> table(1);
        table[0].Kind = 6;
        table[0].FunCode = "FL-09";
        table[0].CurValue = c.stored;
        table[0].AreaTexts = {"0:None", "1:Door open", "2:Door close", "3:Light"};
        dialog.m_nDeviceModel = DM_ZUNT0920;
        // The record comes in through m_pBitParam here, with m_bFromParam left alone. The pointer
        // aims into this pass's own table and so has to be set again before each open.
        dialog.m_pBitParam = &table[0];
        dialog.m_BitTable = table;
        open(dialog);
        // Stored function 3 is already past the second entry, yet the contact list opens enabled
        // and on "closed". Filling the lists must therefore not count as a change by the user, or
        // 103 would turn into 3 just by opening and pressing OK.
        EXPECT_EQ(dialog.FirstList()->currentIndex(), c.stored % 100);
        EXPECT_EQ(dialog.SecondList()->currentIndex(), 1);
        EXPECT_TRUE(dialog.SecondList()->isEnabled());
        if (c.choose >= 0)
            dialog.FirstList()->setCurrentIndex(c.choose);
        // setCurrentIndex raises currentIndexChanged but not activated, so the lock has to react
        // to the former for these checks to hold.
        EXPECT_EQ(dialog.SecondList()->isEnabled(), c.contactFree);
        EXPECT_EQ(dialog.SecondList()->currentIndex(), c.contactFree ? 1 : 0);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, c.written);
        // Here the caption label carries the code itself after its colon. Comparing only the end
        // keeps the check free of the caption's wording.
        EXPECT_TRUE(dialog.Caption(edit::kCapCode)->text().endsWith(QStringLiteral(":FL-09")));
    }
}

// The current word 0x1000 has only bit 12 set, and the factory value 129 is 128 + 1, bits 7 and 0.
// After the edits bits 0 and 2 are ticked, so OK gives 1 + 4 = 5; counting the undecided bit 1
// would give 7, and keeping bit 12 would add 4096.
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
        // Three names enable boxes 0 to 2. Box 12 has no name and is disabled, but it still shows
        // its set bit.
        EXPECT_EQ(dialog.BitBox(n)->isEnabled(), n < 3) << n;
        EXPECT_EQ(dialog.BitBox(n)->checkState() == Qt::Checked, n == 12) << n;
    }
    EXPECT_EQ(dialog.BitBox(3)->text(), QStringLiteral(" Bit3: "));
    EXPECT_TRUE(dialog.FactoryField()->text().startsWith(QStringLiteral("Bit0: 1   Bit1: 0")));
    // The factory bits are stored highest first, so bit n sits at index 15 - n: bit 0 at 15 and
    // bit 7 at 8.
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

// The order clear, ticked, undecided differs from a stock tristate QCheckBox, which goes from
// clear to undecided first. Only real clicks show this, since setCheckState jumps straight to a
// state. From 16, one click on bit 0 gives 17 and a second one brings back 16.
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
        // Each case starts again from the record's 16. This works only because OK hands its result
        // back in m_nNewValue and leaves CurValue alone: had the first case stored 17, bit 0 would
        // start ticked in the second and two clicks would end on clear.
        open(dialog);
        for (int n = 0; n < c.clicks; ++n)
            editortest::clickBox(dialog.BitBox(c.bit));
        EXPECT_EQ(dialog.BitBox(c.bit)->checkState(), c.shown);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, c.word);
    }
}

// OP_ANYTIME would by itself allow a change, but for a terminal word opened through m_pBitParam
// the running device decides: OK shows one box and ends with IDCANCEL.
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

// The editors in each language, as a person meets them: the language's captions, the record's
// texts and the buttons are all shown and each fits its control; the entry made is the value
// handed back. A picture of each goes to the screenshots folder.
namespace {

// One language's table together with record texts of its own. texts is a reference and its address
// is passed to the dialogs, so the table must outlive the list made below.
struct Language {
    const char* name;
    const UiTextTable& texts;
    std::string paramName;
    // The numbers have gaps, so position and number differ: entry 3 is function 5 and entry 4 is
    // function 8. A mix-up of the two in the editor would show up in the returned value.
    TextList functions; // terminal options: "number:name"
    TextList bits;
};

// Built once and shared by the tests. They pick functions by position (1, 3 and 4), so both
// languages need the same numbers in the same order. The position of a bit name is its bit number,
// and the nine names reach bit 8.
const std::vector<Language>& Languages()
{
    static const std::vector<Language> languages = {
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
    return languages;
}

std::string Text(const Language& language, int index) { return UiText(&language.texts, index); }
// Shown texts are compared whole, so the colon after a caption has to be part of the expected
// text.
std::string Caption(const Language& language, int index) { return Text(language, index) + ":"; }

// Every text of `expected` is among the texts the dialog shows, and every shown text fits.
void ExpectShownWhole(const QWidget& dialog, const std::vector<std::string>& expected)
{
    // Gathers the missing texts before failing, so one failure names them all next to what was
    // shown. A text counts only if it equals a shown one exactly; being part of a longer label is
    // not enough. Order and repeats do not matter.
    const std::vector<std::string> shown = testsupport::ShownTexts(dialog);
    std::string missing;
    for (const std::string& text : expected)
        if (std::find(shown.begin(), shown.end(), text) == shown.end())
            missing += " \"" + text + "\"";
    std::string all;
    for (const std::string& text : shown)
        all += " \"" + text + "\"";
    EXPECT_TRUE(missing.empty()) << "not shown:" << missing << "\nshown:" << all;
    EXPECT_EQ(testsupport::TextsCutOff(dialog), std::vector<std::string>{});
}

// For example "param_editor_number_en.png". The language in the name keeps the second pass from
// overwriting the first one's picture.
QString PictureName(const char* editor, const Language& language)
{
    return QString::fromLatin1(editor) + QLatin1Char('_') + QLatin1String(language.name) + QStringLiteral(".png");
}

// The captions of the single-parameter editor on device kinds 1, 2 and 4, and its buttons.
std::vector<std::string> ParamEditorFrame(const Language& language)
{
    return {Caption(language, kUiParamGroup),
            Caption(language, kUiColumnFunCode),
            Caption(language, kUiParamName),
            Caption(language, kUiColumnRange),
            Caption(language, kUiColumnFactoryValue),
            Caption(language, kUiColumnChangeMode),
            Caption(language, kUiColumnCurrentValue),
            Text(language, kUiModifyAndDownload),
            Text(language, kUiExit)};
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// 27 input terminals of one table; the first holds function 5, normally closed, and has
// factory function 1.
std::vector<strBitParamRec> InputTerminals(const Language& language, std::string groupLabel)
{
    // The other 26 terminals hold 0, so function 5 belongs to the first alone. Its 105 reads as
    // function 5 plus 100 for normally closed; the factory value 1 has no 100 and so means
    // normally open.
    std::vector<strBitParamRec> inputs(27);
    for (strBitParamRec& input : inputs) {
        input.Kind = 3;
        input.AreaTexts = language.functions;
        input.GroupLabel = groupLabel;
        input.FunCode = "F5-01";
        input.Name = language.paramName;
        input.CurValue = 0;
    }
    inputs[0].CurValue = 105;
    inputs[0].FactoryValue = 1;
    return inputs;
}

// Looks an entry up by its text, so the tests need not assume where the editor puts it. An absent
// text gives -1, which would empty the selection and make the later value check fail.
int IndexOfText(const QComboBox& list, const std::string& text) { return list.findText(QString::fromStdString(text)); }

} // namespace

// The same 2.5 to 12.5 edit as in the first test, now with each language's captions and longer
// names. The box list must stay empty, so the valid entry may not raise any message.
TEST(ValueEditors, ANumberShowsItsTextsWholeAndTheTypedValueComesBackEncoded)
{
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.name);
        platform::MessageBoxRecorder boxes;
        strParamRec number = numberRecord();
        number.Name = language.paramName;
        CShowParamDlg dialog;
        dialog.m_pSoftLanguage = &language.texts;
        runParam(dialog, number);
        ExpectShownWhole(dialog, Joined(ParamEditorFrame(language), {"F2", "F2-03", language.paramName, "0.1~60.0",
                                                                     "2.0s", Text(language, kUiOperateAnytime), "s"}));
        EXPECT_EQ(dialog.FirstEdit()->text(), QStringLiteral("2.5"));
        testsupport::SaveScreenshot(PictureName("param_editor_number", language), dialog);
        dialog.FirstEdit()->setText(QStringLiteral("12.5"));
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, 125);
        EXPECT_TRUE(boxes.texts().empty());
    }
}

// Kind 21 packs a time as hour * 100 + minute: 1305 splits into 13 and 5, without a leading zero,
// and 23 and 59 join to 2359. The range 0.1~60.0 inherited from numberRecord does not limit it.
TEST(ValueEditors, AnHourAndMinuteShowItsPartsWholeAndComeBackAsOneValue)
{
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.name);
        platform::MessageBoxRecorder boxes;
        strParamRec time = numberRecord();
        time.Name = language.paramName;
        time.Kind = 21;
        time.CurValue = 1305;
        CShowParamDlg dialog;
        dialog.m_pSoftLanguage = &language.texts;
        runParam(dialog, time);
        ExpectShownWhole(dialog, Joined(ParamEditorFrame(language), {language.paramName, Text(language, kUiPairHour),
                                                                     Text(language, kUiPairMinute)}));
        EXPECT_EQ(dialog.FirstEdit()->text(), QStringLiteral("13"));
        EXPECT_EQ(dialog.SecondEdit()->text(), QStringLiteral("5"));
        testsupport::SaveScreenshot(PictureName("param_editor_time", language), dialog);
        dialog.FirstEdit()->setText(QStringLiteral("24"));
        dialog.SecondEdit()->setText(QStringLiteral("0"));
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible()) << "hour 24 is refused";
        dialog.FirstEdit()->setText(QStringLiteral("23"));
        dialog.SecondEdit()->setText(QStringLiteral("59"));
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, 2359);
        // Exactly one box: 24:00 was refused and 23:59 was not. The expected message comes from
        // the null table in both passes, although the captions follow m_pSoftLanguage.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(nullptr, kUiValueOutOfRange)});
    }
}

// The factory text is put together from FactoryValue 1: the function's name, " -- " and the
// contact. Picking function 8 and normally open then replaces 105 by 8, with no 100 added.
TEST(ValueEditors, AnInputTerminalShowsItsFunctionAndContactWholeAndTheChosenOnesComeBack)
{
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.name);
        const std::vector<strBitParamRec> inputs = InputTerminals(language, "X");
        CShowParamDlg dialog;
        dialog.m_pSoftLanguage = &language.texts;
        dialog.m_nDeviceModel = DM_ZUNT0408;
        dialog.m_pBitParam = &inputs[0];
        dialog.m_BitTable = inputs;
        open(dialog);
        // Factory function 1, normally open.
        const std::string factory = language.functions[1] + " -- " + Text(language, kUiNormallyOpen);
        ExpectShownWhole(dialog, Joined(ParamEditorFrame(language), {"X", "F5-01", language.paramName, factory,
                                                                     Text(language, kUiOperateAnytime)}));
        // Its own function 5 is offered and chosen, normally closed.
        EXPECT_EQ(dialog.FirstList()->currentText().toStdString(), language.functions[3]);
        EXPECT_EQ(dialog.SecondList()->currentText().toStdString(), Text(language, kUiNormallyClosed));
        testsupport::SaveScreenshot(PictureName("param_editor_terminal", language), dialog);
        dialog.FirstList()->setCurrentIndex(IndexOfText(*dialog.FirstList(), language.functions[4]));
        dialog.SecondList()->setCurrentIndex(IndexOfText(*dialog.SecondList(), Text(language, kUiNormallyOpen)));
        // Checked again because both lists now show other texts than at opening, and these must
        // fit as well.
        EXPECT_EQ(testsupport::TextsCutOff(dialog), std::vector<std::string>{});
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, 8);
    }
}

// On this device kind the labels hold caption and value in one text, such as the code caption
// followed by "F5-01", so ParamEditorFrame with its bare captions is not used. The factory text
// comes from m_strFactory and names no contact.
TEST(ValueEditors, AKind3TerminalCarriesItsValuesInTheCaptionsWholeAndTheChosenFunctionComesBack)
{
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.name);
        // name is a plain char pointer; making one side a std::string compares the characters
        // instead of the addresses.
        const std::string group = language.name == std::string("zh") ? "主板输入" : "Main board input";
        const std::vector<strBitParamRec> inputs = InputTerminals(language, group);
        CShowParamDlg dialog;
        dialog.m_pSoftLanguage = &language.texts;
        dialog.m_nDeviceModel = DM_ZUNT0920;
        dialog.m_pBitParam = &inputs[0];
        dialog.m_BitTable = inputs;
        dialog.m_strFactory = QString::fromStdString(language.functions[1]);
        open(dialog);
        ExpectShownWhole(dialog, {Caption(language, kUiColumnFunCode) + "F5-01",
                                  Caption(language, kUiParamName) + language.paramName,
                                  Caption(language, kUiColumnGroup) + group,
                                  Caption(language, kUiColumnChangeMode) + Text(language, kUiOperateAnytime),
                                  Caption(language, kUiColumnFactoryValue) + language.functions[1],
                                  Text(language, kUiModifyAndDownload), Text(language, kUiExit)});
        EXPECT_EQ(dialog.FirstList()->currentText().toStdString(), language.functions[3]);
        EXPECT_EQ(dialog.SecondList()->currentText().toStdString(), Text(language, kUiNormallyClosed));
        testsupport::SaveScreenshot(PictureName("param_editor_kind3", language), dialog);
        // Only the function is changed. Unlike the Kind 6 terminal above, this record keeps its
        // contact when a later function is picked, so the closed contact stays and OK gives 8 +
        // 100.
        dialog.FirstList()->setCurrentIndex(IndexOfText(*dialog.FirstList(), language.functions[4]));
        EXPECT_EQ(testsupport::TextsCutOff(dialog), std::vector<std::string>{});
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, 108); // function 8, normally closed
    }
}

// 0x0105 has bits 0, 2 and 8 set. One click ticks bit 1 and one click makes bit 0 undecided, so
// the word gains 2 and loses 1: 0x0106. Bits 2 and 8 are not touched and must survive.
TEST(ValueEditors, ABitWordShowsEveryBitNameWholeAndTheClickedBoxesComeBackAsTheWord)
{
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.name);
        strParamRec word = numberRecord();
        word.Kind = 2;
        word.Name = language.paramName;
        word.AreaTexts = language.bits;
        word.CurValue = 0x0105;
        word.ValueV = 129.0f;
        CShowBitDlg dialog;
        dialog.m_pSoftLanguage = &language.texts;
        dialog.m_bFromParam = true;
        dialog.m_pParam = &word;
        open(dialog);
        std::vector<std::string> expected = {Caption(language, kUiParamGroup),
                                             Caption(language, kUiColumnFunCode),
                                             Caption(language, kUiColumnChangeMode),
                                             Caption(language, kUiParamName),
                                             Caption(language, kUiColumnFactoryValue),
                                             "F2",
                                             "F2-03",
                                             Text(language, kUiOperateAnytime),
                                             language.paramName,
                                             Text(language, kUiModifyAndDownload),
                                             Text(language, kUiExit)};
        expected.insert(expected.end(), language.bits.begin(), language.bits.end());
        ExpectShownWhole(dialog, expected);
        for (int n = 0; n < edit::kWordBits; ++n)
            EXPECT_EQ(dialog.BitBox(n)->checkState() == Qt::Checked, n == 0 || n == 2 || n == 8) << n;
        testsupport::SaveScreenshot(PictureName("bit_word_editor", language), dialog);
        editortest::clickBox(dialog.BitBox(1)); // clear: ticked
        editortest::clickBox(dialog.BitBox(0)); // ticked: undecided, which counts as clear
        testsupport::SaveScreenshot(PictureName("bit_word_editor_clicked", language), dialog);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nNewValue, 0x0106);
    }
}
