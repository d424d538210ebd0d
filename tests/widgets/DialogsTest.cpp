// The small dialogs: what they show, how they end and which keys they ignore.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPainter>
#include <QToolTip>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "widgets/CInputPwdDlg.h"
#include "widgets/CSetComDlg.h"
#include "widgets/CShowOnlyDlg.h"
#include "widgets/CShowSureDlg.h"
#include "widgets/DialogResult.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/MessageTargetRegistry.h"
#include "platform/SerialDevices.h"
#include "platform/TsvTable.h"
#include "platform/WindowMessages.h"
#include "records/UiTextCatalogue.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/Screenshots.h"

namespace {

// Shows a dialog as a modal window would be shown, without a nested loop.
void open(QDialog& dialog)
{
    // Modality takes effect when a window is shown, so it has to be set before show(); on a dialog
    // that is already visible the change would wait for the next showing.
    dialog.setModal(true);
    dialog.show();
    // Delivers the show, layout and paint events now, so that visibility and geometry are settled
    // before the caller checks them or takes a screenshot.
    QCoreApplication::processEvents();
}

void press(QWidget* target, Qt::Key key)
{
    // The key goes straight to the target, whether or not it has the focus. A key that the target
    // ignores travels up to its parents, which is how a key sent to a button or a list can reach
    // the dialog.
    QTest::keyClick(target, key);
    QCoreApplication::processEvents();
}

} // namespace

// ---- port dialog ---------------------------------------------------------------------------

TEST(CSetComDlg, OkGivesTheChosenPortAndBaudIndexes)
{
    // Each placeholder text is its own table index in angle brackets, so a label reading <223>
    // proves that entry 223 was looked up.
    const auto& texts = testsupport::PlaceholderUiTexts();
    CSetComDlg dialog;
    dialog.m_pSoftLanguage = &texts;
    open(dialog);
    EXPECT_EQ(dialog.Title(), QStringLiteral("ComSet"));
    ASSERT_EQ(dialog.PortList()->count(), 8);
    EXPECT_EQ(dialog.PortList()->itemText(7), QStringLiteral("COM8"));
    ASSERT_EQ(dialog.BaudList()->count(), 3);
    EXPECT_EQ(dialog.BaudList()->itemText(2), QStringLiteral("38400"));
    // The labels have no accessor, so their texts are collected and searched with contains().
    // Neither their creation order nor a further label would break the test.
    const auto labels = dialog.findChildren<QLabel*>();
    QStringList labelTexts;
    for (const QLabel* label : labels)
        labelTexts << label->text();
    EXPECT_TRUE(labelTexts.contains(QStringLiteral("<223>")));
    EXPECT_TRUE(labelTexts.contains(QStringLiteral("<224>")));
    testsupport::SaveScreenshot(QStringLiteral("port_dialog.png"), dialog);

    // Both choices are the last entries, COM8 and 38400. They differ from index 0, where a run
    // starts, so a result that ignored the selection would be noticed.
    dialog.PortList()->setCurrentIndex(7);
    dialog.BaudList()->setCurrentIndex(2);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.m_nPort, 7);
    EXPECT_EQ(dialog.m_nBaud, 2);

    // The next run starts on COM1 and 9600 again.
    open(dialog);
    EXPECT_EQ(dialog.PortList()->currentIndex(), 0);
    EXPECT_EQ(dialog.BaudList()->currentIndex(), 0);
    // The same object is opened a second time. A list that was filled again without being emptied
    // first would now hold 16 ports.
    EXPECT_EQ(dialog.PortList()->count(), 8);
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    // The lists stand on index 0 here while the members still hold 7 and 2, so a Cancel that
    // copied the selection would turn them into 0.
    EXPECT_EQ(dialog.m_nPort, 7) << "Cancel leaves the values as they were";
    EXPECT_EQ(dialog.m_nBaud, 2);
}

TEST(CSetComDlg, EscAndSpaceDoNothingAndEnterPressesOk)
{
    CSetComDlg dialog;
    open(dialog);
    // A focused push button normally clicks on Space and a QDialog normally rejects on Escape, so
    // this is the place where both keys would do something by default.
    dialog.OkButton()->setFocus();
    press(dialog.OkButton(), Qt::Key_Escape);
    press(dialog.OkButton(), Qt::Key_Space);
    // Escape is also sent to the dialog itself, which covers its own key handling without the way
    // through a child.
    press(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.PortList()->setCurrentIndex(3);
    // Return is sent to the list and not to the button, so OK has to be reached from another
    // child, and the index chosen just before, 3, has to be taken over.
    press(dialog.PortList(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_nPort, 3);
}

TEST(CSetComDlg, WithoutUiTextsTheLabelsShowTheBuiltInEnglish)
{
    CSetComDlg dialog;
    // Ten entries give the indexes 0 to 9, while the labels want 223 and 224. The lookup must
    // notice that the table is too short instead of reading past its end.
    std::vector<std::string> tooShort(10, "x");
    dialog.m_pSoftLanguage = &tooShort;
    open(dialog);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    // Sorting makes the comparison independent of the order in which the labels were created; the
    // expected list is written in sorted order. Comparing whole lists also proves that there are
    // exactly two labels.
    labels.sort();
    EXPECT_EQ(labels, (QStringList{QString::fromUtf8(kBuiltInUiTexts[kUiBaudRateLabel]),
                                   QString::fromUtf8(kBuiltInUiTexts[kUiPortLabel])}));
    dialog.CancelButton()->click();
}

namespace {

// One language column of the shipped UI texts.
UiTextTable seedTexts(const char* column)
{
    std::string error;
    const auto seed = platform::TsvTable::Read(VURN_SOURCE_DIR "/res/tables/ZUNT_SoftLanguage.tsv", error);
    UiTextTable texts;
    // An unreadable file and an unknown column both give an empty table, which the caller has to
    // check before using it; the error text is not passed on.
    if (!seed || !seed->Column(column))
        return texts;
    // A text's index is its row position, so a row without a value becomes an empty text. Skipping
    // it would move each later text down by one.
    for (const platform::TsvRow& row : seed->rows)
        texts.push_back(row.fields.at(*seed->Column(column)).value_or(""));
    return texts;
}

// The dialog with the tool tip of its port list over it, as the user sees it.
QImage withToolTip(CSetComDlg& dialog)
{
    QComboBox* list = dialog.PortList();
    // showText() takes screen coordinates. The point lies 4 pixels in from the list's left side
    // and just under its lower edge, so the tip does not cover the chosen name.
    QToolTip::showText(list->mapToGlobal(QPoint(4, list->height())), list->toolTip(), list);
    QCoreApplication::processEvents();
    QWidget* tip = nullptr;
    // Qt keeps the tip in a private top-level widget without an accessor, so it is found by its
    // class name. The visibility test passes over a tip widget that exists but is hidden.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    const QImage window = dialog.grab().toImage();
    // Without a visible tip the picture shows the dialog alone, and a null pointer is not used
    // further down.
    if (tip == nullptr)
        return window;
    // The tip where the screen shows it against the dialog, which may reach past either side.
    const QRect dialogRect(dialog.pos(), window.size());
    const QRect tipRect(tip->pos(), tip->size());
    // With a dialog of 200 x 150 at (100, 100) and a tip of 80 x 30 at (90, 240), the union starts
    // at (90, 100) and measures 210 x 170. The dialog is then drawn at (10, 0) and the tip at (0,
    // 140).
    const QRect whole = dialogRect.united(tipRect);
    QImage both(whole.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, and the union can contain corners that neither the
    // dialog nor the tip covers.
    both.fill(Qt::lightGray);
    QPainter painter(&both);
    painter.drawImage(dialogRect.topLeft() - whole.topLeft(), window);
    painter.drawImage(tipRect.topLeft() - whole.topLeft(), tip->grab().toImage());
    painter.end();
    QToolTip::hideText();
    return both;
}

} // namespace

TEST(CSetComDlg, EachPortNameTellsWhichDeviceItStandsFor)
{
    // The paths are kept outside the dialog and outlive it, so they are reset before the test and
    // again at its end. A path left over for a port would change the tips.
    platform::resetSerialDevicePaths();
    // The tips below expect the built-in device with number 0 on COM1, and the adapter, which
    // carries -1, on the next port, COM2.
    platform::setSerialDevices({{platform::SerialDeviceKind::BuiltIn, 0, "/dev/ttyS0", "", ""},
                                {platform::SerialDeviceKind::Adapter, -1, "/dev/ttyUSB0", "FT232R USB UART",
                                 "by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0"}});
    // A path set for a port by name is expected to give a tip of three lines: the path, the place
    // that names it, and the remark that there is no such device.
    const std::string pinned = "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
    platform::setSerialDevicePath("COM3", pinned);

    CSetComDlg dialog;
    // The dialog is captured by reference and read at each call, so the same helper serves after a
    // later opening has changed the tips.
    const auto tipOf = [&dialog](int index) {
        return dialog.PortList()->itemData(index, Qt::ToolTipRole).toString().toStdString();
    };
    open(dialog);
    ASSERT_EQ(dialog.PortList()->count(), 8);
    EXPECT_EQ(dialog.PortList()->itemText(1), QStringLiteral("COM2")) << "the items stay the port names";
    EXPECT_EQ(tipOf(0), "/dev/ttyS0");
    EXPECT_EQ(tipOf(1), "/dev/ttyUSB0\nFT232R USB UART");
    EXPECT_EQ(tipOf(2), pinned + "\nnamed in SoftResoure/Settings.ini [Ports]\nno such device");
    EXPECT_EQ(tipOf(3), "no serial device");
    EXPECT_EQ(tipOf(7), "no serial device");
    // The closed list tells the chosen name's device.
    EXPECT_EQ(dialog.PortList()->toolTip().toStdString(), tipOf(0));
    // The tip of the closed list has to follow the selection. Otherwise it would go on naming the
    // device of COM1 after COM2 was chosen.
    dialog.PortList()->setCurrentIndex(1);
    EXPECT_EQ(dialog.PortList()->toolTip().toStdString(), tipOf(1));
    dialog.CancelButton()->click();

    // Looked up again (the adapter unplugged): the next run says so.
    platform::setSerialDevices({{platform::SerialDeviceKind::BuiltIn, 0, "/dev/ttyS0", "", ""}});
    open(dialog);
    // COM2 had the adapter in the run before. The devices changed while the dialog was closed, so
    // opening it has to build the tips afresh.
    EXPECT_EQ(tipOf(1), "no serial device");
    dialog.CancelButton()->click();

    // As the user reads it, in both languages.
    platform::setSerialDevices({{platform::SerialDeviceKind::BuiltIn, 0, "/dev/ttyS0", "", ""},
                                {platform::SerialDeviceKind::Adapter, -1, "/dev/ttyUSB0", "FT232R USB UART", ""}});
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        const UiTextTable texts = seedTexts(language);
        ASSERT_FALSE(texts.empty());
        dialog.m_pSoftLanguage = &texts;
        // These three indexes cover the three sorts of tip: COM2 has the adapter, COM3 the path
        // set by name and COM4 no device. The file name counts from one, so index 2 gives COM3.
        for (int index : {1, 2, 3}) {
            open(dialog);
            dialog.PortList()->setCurrentIndex(index);
            testsupport::SaveScreenshot(
                QStringLiteral("port_dialog_%1_COM%2.png").arg(QLatin1String(language)).arg(index + 1),
                withToolTip(dialog));
            dialog.CancelButton()->click();
        }
        // The expected text comes from the table the dialog was given, so the test holds for both
        // languages without knowing their wording. The tips can still be read after the dialog has
        // closed.
        EXPECT_EQ(tipOf(3), UiText(&texts, kUiNoSerialDevice));
    }
    platform::resetSerialDevicePaths();
}

// ---- device-password dialog ------------------------------------------------------------------

namespace {

// Answers the sends from a script (0 accepted, 1 no answer, 2 refused) and records them.
class ScriptedPwdDlg : public CInputPwdDlg {
public:
    // Used from front to back, one answer for each send. Once the script has run out, a send
    // counts as accepted, so {2} sent twice gives 2 and then 0.
    std::deque<int> answers;
    // One entry for each call, so the size also tells how often the dialog tried to send.
    std::vector<int> sent;

protected:
    // Replaces nothing but the sending. Reading the entry, checking its range and counting
    // refusals stay with CInputPwdDlg, and those are what the tests exercise.
    int SendPassword() override
    {
        sent.push_back(m_nPassword);
        // front() and pop_front() are undefined on an empty deque, so this test has to come first.
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

void enter(ScriptedPwdDlg& dialog, const QString& text)
{
    // setText() replaces the whole entry and sends no key events, so the dialog's key filtering
    // does not interfere. After the click the dialog may already be hidden.
    dialog.PasswordEdit()->setText(text);
    dialog.OkButton()->click();
}

} // namespace

TEST(CInputPwdDlg, AcceptedOrUnansweredPasswordEndsWithOk)
{
    // An accepted password and one without an answer must look the same to the caller: IDOK, the
    // value kept and no message.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        platform::MessageBoxRecorder boxes;
        const auto& texts = testsupport::PlaceholderUiTexts();
        ScriptedPwdDlg dialog;
        dialog.m_pSoftLanguage = &texts;
        dialog.m_nDeviceModel = 2;
        dialog.m_nAddress = 3;
        dialog.answers = {answer};
        open(dialog);
        EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("<9>"));
        EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
        enter(dialog, QStringLiteral("4321"));
        EXPECT_EQ(dialog.result(), IDOK);
        // Comparing the whole vector also proves that there was a single send: no answer does not
        // lead to another try.
        EXPECT_EQ(dialog.sent, std::vector<int>{4321});
        EXPECT_EQ(dialog.m_nPassword, 4321);
        EXPECT_TRUE(boxes.texts().empty());
    }
}

TEST(CInputPwdDlg, SixthRefusalEndsWithCancelAndTheCountOutlivesTheRun)
{
    platform::MessageBoxRecorder boxes;
    const auto& texts = testsupport::PlaceholderUiTexts();
    ScriptedPwdDlg dialog;
    dialog.m_pSoftLanguage = &texts;
    // Six refusals serve the first run and the seventh serves the later one. With a shorter script
    // the last send would fall back to 0 and be accepted.
    dialog.answers = std::deque<int>(7, 2);
    open(dialog);
    testsupport::SaveScreenshot(QStringLiteral("password_dialog.png"), dialog);
    // Refusals 1 to 5, with the entries 1001 to 1005, leave the dialog open for another try. The
    // sixth, 2000, closes it.
    for (int refusal = 1; refusal <= 5; ++refusal) {
        enter(dialog, QString::number(1000 + refusal));
        EXPECT_TRUE(dialog.isVisible()) << "refusal " << refusal;
    }
    enter(dialog, QStringLiteral("2000"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(dialog.m_nRejectCount, 6);
    // The message appears for each refusal, including the sixth, which also ends the dialog.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>(6, "<222>"));
    EXPECT_EQ(boxes.requests()[0].caption, platform::MsgCaption::Application);
    // Untyped pointers compare by address alone, so the dialog is first converted to QWidget*. A
    // class with several bases can have a different address for each of them.
    EXPECT_EQ(boxes.requests()[0].owner, static_cast<const void*>(static_cast<QWidget*>(&dialog)));

    // A later run shows the last entry and ends at the first refusal.
    open(dialog);
    EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("2000"));
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
    // Five sends, the closing one and the one of the later run make seven. The count was still at
    // 6 when the dialog opened again, so a single refusal was enough.
    EXPECT_EQ(dialog.sent.size(), 7u);
}

TEST(CInputPwdDlg, EntriesThatAreNoPasswordAreRefusedAndNothingIsSent)
{
    struct Case {
        const char* entry;
        const char* message;
    };
    // 65536 and -1 lie one outside each end of the range. The long row of nines does not fit into
    // 64 bits and must still get the range message. "12ab" must not be read as 12, nor "1.5" as 1.
    const Case cases[] = {
        {"65536", "Enter an integer between 0 and 65535."},
        {"-1", "Enter an integer between 0 and 65535."},
        {"99999999999999999999999", "Enter an integer between 0 and 65535."},
        {"abc", "Enter an integer."},
        {"12ab", "Enter an integer."},
        {"", "Enter an integer."},
        {"1.5", "Enter an integer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        platform::MessageBoxRecorder boxes;
        ScriptedPwdDlg dialog;
        // A marker value: it must still be 77 afterwards, which shows that a refused entry is not
        // stored.
        dialog.m_nPassword = 77;
        open(dialog);
        enter(dialog, QString::fromLatin1(c.entry));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.sent.empty());
        // Only a refusal by the device counts towards the limit; a mistyped entry costs no try.
        EXPECT_EQ(dialog.m_nRejectCount, 0);
        EXPECT_EQ(dialog.m_nPassword, 77);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message});
        dialog.CancelButton()->click();
        EXPECT_EQ(dialog.result(), IDCANCEL);
    }
}

TEST(CInputPwdDlg, BoundsAndBlanksAreAccepted)
{
    // Both ends of the range belong to it. Blanks around the number and a leading plus sign are
    // dropped, so " 42 " is sent as 42 and "+7" as 7.
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"65535", 65535}, {" 42 ", 42}, {"+7", 7}};
    for (const auto& [entry, value] : cases) {
        SCOPED_TRACE(entry);
        platform::MessageBoxRecorder boxes;
        ScriptedPwdDlg dialog;
        open(dialog);
        enter(dialog, QString::fromLatin1(entry));
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.sent, std::vector<int>{value});
    }
}

TEST(CInputPwdDlg, EnterEscAndSpaceDoNothing)
{
    platform::MessageBoxRecorder boxes;
    ScriptedPwdDlg dialog;
    open(dialog);
    dialog.PasswordEdit()->setText(QStringLiteral("12"));
    // Return and the keypad's Enter are two different key codes, so both are tried, each on the
    // edit field and on the button.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
        press(dialog.PasswordEdit(), key);
        press(dialog.OkButton(), key);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.sent.empty());
    // A Space that got through to the edit field would have been typed there and would show up in
    // this text.
    EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("12"));
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST(CInputPwdDlg, WithoutALinkThePasswordCountsAsUnanswered)
{
    platform::MessageBoxRecorder boxes;
    // The class itself is used here, not the scripted one, so its own SendPassword() runs. The
    // outcome must match answer 1 of the script: IDOK and no message.
    CInputPwdDlg dialog;
    open(dialog);
    dialog.PasswordEdit()->setText(QStringLiteral("5"));
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_TRUE(boxes.texts().empty());
}

// ---- confirmation dialog ----------------------------------------------------------------------

TEST(CShowSureDlg, EachKindShowsItsTextAndButtons)
{
    const auto& texts = testsupport::PlaceholderUiTexts();
    struct Case {
        int kind;
        const char* message;
        const char* button1;
        const char* button2;
    };
    // Kinds 1 and 2 add a question mark to their table text. Kinds 1 to 9 use the entries from 244
    // on, kind + 243, but 10 to 12 use 303, 305 and 306. The neighbours 0 and 13 get an empty
    // message with the default buttons.
    const Case cases[] = {
        {1, "<244>?", "OK", "Cancel"}, {2, "<245>?", "OK", "Cancel"}, {3, "<246>", "OK", "Cancel"},
        {4, "<247>", "OK", "Cancel"},  {5, "<248>", "OK", "Cancel"},  {6, "<249>", "OK", "Cancel"},
        {7, "<250>", "OK", "Cancel"},  {8, "<251>", "Excel", "Txt"},  {9, "<252>", "Yes", "No"},
        {10, "<303>", "Yes", "No"},    {11, "<305>", "Yes", "No"},    {12, "<306>", "Yes", "No"},
        {0, "", "OK", "Cancel"},       {13, "", "OK", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CShowSureDlg dialog;
        dialog.m_nKind = c.kind;
        dialog.m_pSoftLanguage = &texts;
        open(dialog);
        EXPECT_EQ(dialog.MessageLabel()->text(), QString::fromLatin1(c.message));
        EXPECT_EQ(dialog.Button1()->text(), QString::fromLatin1(c.button1));
        EXPECT_EQ(dialog.Button2()->text(), QString::fromLatin1(c.button2));
        if (c.kind == 8)
            testsupport::SaveScreenshot(QStringLiteral("confirmation_dialog_kind8.png"), dialog);
        // The second button gives IDCANCEL whatever its caption says, so a caller that asks with
        // kind 8 receives IDCANCEL for "Txt".
        dialog.Button2()->click();
        EXPECT_EQ(dialog.result(), IDCANCEL);
    }
}

TEST(CShowSureDlg, ButtonOneOrEnterGivesOkAndEscOrSpaceNothing)
{
    // Declared outside the blocks because the second dialog keeps a pointer to it, so the table
    // has to outlive that dialog.
    const std::vector<std::string> texts = {};
    {
        // No table is set at all here; the button must end the dialog with IDOK all the same.
        CShowSureDlg dialog;
        dialog.m_nKind = 8;
        open(dialog);
        dialog.Button1()->click();
        EXPECT_EQ(dialog.result(), IDOK);
    }
    {
        CShowSureDlg dialog;
        dialog.m_nKind = 6;
        dialog.m_pSoftLanguage = &texts; // an empty table gives an empty message, not a crash
        open(dialog);
        press(dialog.Button1(), Qt::Key_Escape);
        press(dialog.Button1(), Qt::Key_Space);
        EXPECT_TRUE(dialog.isVisible());
        press(dialog.Button1(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), IDOK);
    }
}

// ---- progress and notice dialog ---------------------------------------------------------------

TEST(CShowOnlyDlg, ProgressFromAPositionOrFromARemainingCount)
{
    struct Case {
        int total;
        platform::WParam wParam;
        platform::LParam lParam;
        int expected;
    };
    // With wParam 10, lParam is the count still to do: 50 in total and 20 left give (50 - 20) *
    // 100 / 50 = 60. With wParam 0, lParam is the percentage itself, and 150 is held at 100.
    const Case cases[] = {
        {50, 10, 20, 60}, {50, 10, 50, 0},    {50, 10, 0, 100}, {3, 10, 1, 66}, // 66.6 truncated
        {50, 10, 80, 0},  {50, 10, -50, 100},                                   // beyond the total: held at the ends
        {0, 10, 5, 0},                                                          // no total: the bar stays
        {0, 0, 37, 37},   {0, 0, 150, 100},   {0, 3, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "total " << c.total << ", " << c.wParam << ", " << c.lParam);
        CShowOnlyDlg dialog;
        dialog.m_nViewMode = CShowOnlyDlg::kProgress;
        dialog.m_nTotal = c.total;
        // Applies the mode set above. The dialog is not shown, since the bar's value can be read
        // without a visible window.
        dialog.UpdateView();
        EXPECT_EQ(dialog.OnProgress(c.wParam, c.lParam), 0);
        EXPECT_EQ(dialog.ProgressBar()->value(), c.expected);
    }
}

TEST(CShowOnlyDlg, ProgressMessagesArriveThroughItsHandle)
{
    CShowOnlyDlg dialog;
    dialog.m_nViewMode = CShowOnlyDlg::kProgress;
    dialog.UpdateView();
    dialog.show();
    // A sent message is handled before the call returns, so the bar can be checked without running
    // the event loop.
    EXPECT_EQ(platform::sendMessageTo(dialog.Handle(), platform::WM_SET_PROGRESS, 0, 25), 0);
    EXPECT_EQ(dialog.ProgressBar()->value(), 25);
    platform::postMessageTo(dialog.Handle(), platform::WM_SET_PROGRESS, 0, 80);
    // A different message, queued behind the 80. If the dialog took it for progress, the bar would
    // end at 10.
    platform::postMessageTo(dialog.Handle(), platform::WM_COMM_LOST, 0, 10);
    // Posted messages wait in the event queue, so the bar does not reach 80 before this call
    // delivers them.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialog.ProgressBar()->value(), 80);
    EXPECT_TRUE(dialog.ProgressBar()->isVisible());
    EXPECT_FALSE(dialog.TextBox()->isVisible());
    EXPECT_FALSE(dialog.NoticeLabel()->isVisible());
    testsupport::SaveScreenshot(QStringLiteral("progress_dialog.png"), dialog);

    // Later the same box lists texts, whatever its view mode says.
    dialog.m_strText = QStringLiteral("F0-01 refused\r\nF0-02 refused");
    // The text has to be set before this call, which puts it into the box. The view mode stays at
    // kProgress, so it no longer tells which part is visible.
    dialog.ShowTextMode();
    EXPECT_EQ(dialog.m_nViewMode, CShowOnlyDlg::kProgress);
    EXPECT_TRUE(dialog.TextBox()->isVisible());
    EXPECT_FALSE(dialog.ProgressBar()->isVisible());
    // The text box keeps lines as separate blocks and joins them with a bare line feed, so the
    // carriage returns are gone.
    EXPECT_EQ(dialog.TextBox()->toPlainText(), QStringLiteral("F0-01 refused\nF0-02 refused"));
    EXPECT_TRUE(dialog.TextBox()->isReadOnly());
    testsupport::SaveScreenshot(QStringLiteral("text_dialog.png"), dialog);
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(CShowOnlyDlg, EveryNewPositionOfTheBarIsDrawn)
{
    // Counts the bar's paints.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Returning false passes the event on, so the bar still paints itself while it is
            // being counted.
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } paints;
    CShowOnlyDlg dialog;
    dialog.m_nViewMode = CShowOnlyDlg::kProgress;
    dialog.UpdateView();
    dialog.show();
    // Lets the first paints from showing the window happen before the filter is installed;
    // otherwise the first step could count them as its own.
    QCoreApplication::processEvents();
    dialog.ProgressBar()->installEventFilter(&paints);
    // Steps of 1 % (a few pixels each), then positions that do not move the bar.
    const struct {
        // 150 is held at 100, so the bar moves from 3 to its end, and the 100 that follows changes
        // nothing. The second 3 likewise repeats a position.
        platform::LParam position;
        bool moves;
    } steps[] = {{1, true}, {2, true}, {3, true}, {3, false}, {150, true}, {100, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        const int before = paints.count;
        platform::sendMessageTo(dialog.Handle(), platform::WM_SET_PROGRESS, 0, step.position);
        QCoreApplication::processEvents();
        // Asks whether any paint arrived and not how many, because the number of paints for one
        // change is up to the platform.
        EXPECT_EQ(paints.count > before, step.moves);
    }
}

TEST(CShowOnlyDlg, NoticeNamesTheRangeOnALineOfItsOwnThenTheUiText)
{
    const auto& texts = testsupport::PlaceholderUiTexts();
    struct Case {
        int device;
        int kind;
        const char* range;
        int text;
    };
    // Device and kind choose the line together: kind 3 ends at F5-27 for device 1, at F5-24 for
    // device 2 and at F5-31 for device 3. The text is a table index, so the first row expects
    // "F5-01 -- F5-27", a line break and "<229>".
    const Case cases[] = {
        {1, 3, "F5-01 -- F5-27", 229},  {1, 4, "F6-11 -- F6-36", 231}, {1, 9, "F7-00 -- F7-23", 230},
        {1, 5, "F7-00 -- F7-23", 230},  {2, 3, "F5-01 -- F5-24", 229}, {4, 4, "F5-26 -- F5-31", 230},
        {2, 5, "F5-25", 232},           {4, 5, "F5-25", 232},          {3, 3, "F5-01 -- F5-31", 229},
        {3, 4, "F5-32 -- F5-40", 230},  {3, 5, "FL-01 -- FL-08", 232}, {3, 6, "FL-09 -- FL-17", 233},
        {3, 7, "FL-18 -- FL-23", 234},  {3, 8, "FL-24 -- FL-33", 235}, {3, 9, "FL-34 -- FL-39", 236},
        {3, 10, "FL-40 -- FL-08", 237}, {3, 11, "FU-29", 238},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.device << ", kind " << c.kind);
        CShowOnlyDlg dialog;
        // Mode, device and kind have to be set before the dialog opens, because the notice is put
        // together while it is being shown.
        dialog.m_nViewMode = CShowOnlyDlg::kNotice;
        dialog.m_nDeviceModel = c.device;
        dialog.m_nParamKind = c.kind;
        dialog.m_pSoftLanguage = &texts;
        open(dialog);
        EXPECT_EQ(dialog.NoticeLabel()->text(),
                  QString::fromLatin1(c.range) + QLatin1Char('\n') + QStringLiteral("<%1>").arg(c.text));
        EXPECT_TRUE(dialog.NoticeLabel()->isVisible());
        EXPECT_FALSE(dialog.ProgressBar()->isVisible());
        if (c.device == 3 && c.kind == 5)
            testsupport::SaveScreenshot(QStringLiteral("notice_dialog.png"), dialog);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), IDOK);
    }
}

TEST(CShowOnlyDlg, ANoticeTheTableDoesNotListLeavesTheTextAsItWas)
{
    const auto& texts = testsupport::PlaceholderUiTexts();
    CShowOnlyDlg dialog;
    dialog.m_pSoftLanguage = &texts;
    dialog.m_nDeviceModel = 3;
    dialog.m_nParamKind = 5;
    // The first run uses a listed pair, so that the label holds a text which the later runs could
    // wrongly clear or replace.
    open(dialog);
    dialog.OkButton()->click();
    const QString before = dialog.NoticeLabel()->text();
    // Each pair misses the table on one side: the kinds 12 and 2 lie just beyond 3 to 11, and the
    // devices 0 and 5 just beyond 1 to 4.
    for (const auto& [device, kind] : {std::pair{3, 12}, std::pair{3, 2}, std::pair{0, 3}, std::pair{5, 3}}) {
        dialog.m_nDeviceModel = device;
        dialog.m_nParamKind = kind;
        open(dialog);
        EXPECT_EQ(dialog.NoticeLabel()->text(), before);
        dialog.OkButton()->click();
    }
}

TEST(CShowOnlyDlg, EscAndSpaceDoNothingAndEnterPressesOk)
{
    CShowOnlyDlg dialog;
    dialog.m_nDeviceModel = 1;
    dialog.m_nParamKind = 3;
    open(dialog);
    // The keys go to the OK button itself, which would normally click on Space, while Escape would
    // travel on from it to the dialog.
    press(dialog.OkButton(), Qt::Key_Escape);
    press(dialog.OkButton(), Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
    press(dialog.OkButton(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
}
