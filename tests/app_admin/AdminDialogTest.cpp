// The administration dialog's pages: which page buttons each rights level gets, what each page
// shows and where, the dialog's size and place, its texts, its keys, and the buttons of the
// device-model import that is not built yet.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <set>

#include "widgets/DialogResult.h"
#include "tests/app_admin/AdminFixture.h"
#include "tests/support/Screenshots.h"

namespace {

using admintest::AdminTest;
using Dlg = CAdminDlg;

// A rectangle given by its left, top, right and bottom pixels.
QRect ltrb(int left, int top, int right, int bottom) { return {left, top, right - left, bottom - top}; }

// Reads the caption through whichever widget class the control has; push buttons, radio buttons
// and check boxes all count as QAbstractButton. Other kinds, such as a line edit or a table, give
// an empty string.
QString captionOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

// Gives the top left corner that centres a window of this size. It uses the full screen, not the
// area left beside a task bar: on a screen 1920 pixels wide, a width of 450 gives x = (1920 - 450)
// / 2 = 735.
QPoint centredOnScreen(QSize size)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2};
}

class AdminDialogTest : public AdminTest {
protected:
    // Collects the ids of the controls now on view. isVisible is false for a control whose parent
    // is hidden, so the dialog must be open. As a set, the result compares without regard to the
    // order of the controls.
    std::set<int> VisibleControls() const
    {
        std::set<int> shown;
        for (const int id : dialog->ControlIds())
            if (Control(id)->isVisible())
                shown.insert(id);
        return shown;
    }
    // The cast is unchecked, so the id must be that of a button. click() runs the button's
    // handlers at once and does nothing while it is disabled.
    void Click(int id) { static_cast<QAbstractButton*>(Control(id))->click(); }
    void SaveScreenshot(const char* name) const { testsupport::SaveScreenshot(QString::fromLatin1(name), *dialog); }
};

// Opens the dialog once per rights level and compares its start page with the layout for that
// level. The function-code page is then requested through its handler directly, since hiding its
// button alone would not keep an administrator out.
TEST_F(AdminDialogTest, RightsDecideThePageButtons)
{
    struct Case {
        int rights;
        bool funCodePage;
        QRect userPage;
        QRect languagePage;
    };
    // The right edges are exclusive. In both rows 14 pixels lie between neighbouring buttons: 295
    // to 309 with three buttons, 220 to 234 with two.
    const Case cases[] = {
        // A third of the width each, the function-code page first.
        // The last one ends 8 pixels inside the frame, as the first starts.
        {UL_SUPER, true, ltrb(159, 20, 295, 60), ltrb(309, 20, 432, 60)},
        // Half the width each, no function-code page.
        {UL_ADMIN, false, ltrb(8, 20, 220, 60), ltrb(234, 20, 432, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        Open(c.rights);
        EXPECT_EQ(dialog->size(), QSize(450, 170));
        EXPECT_EQ(dialog->pos(), centredOnScreen(QSize(450, 170)));
        // The expected set is compared for equality, so a control too many fails just as a missing
        // one does.
        std::set<int> expected{Dlg::IDC_USER_PAGE, Dlg::IDC_LANGUAGE_PAGE, Dlg::IDC_EXIT};
        if (c.funCodePage) {
            expected.insert(Dlg::IDC_FUNCODE_PAGE);
            // Only the level that has this button gets its place checked: 8 to 145, which is 137
            // pixels wide and leaves 14 before the user button at 159.
            EXPECT_EQ(Control(Dlg::IDC_FUNCODE_PAGE)->geometry(), ltrb(8, 20, 145, 60));
        }
        EXPECT_EQ(VisibleControls(), expected);
        EXPECT_EQ(Control(Dlg::IDC_USER_PAGE)->geometry(), c.userPage);
        EXPECT_EQ(Control(Dlg::IDC_LANGUAGE_PAGE)->geometry(), c.languagePage);
        EXPECT_EQ(Control(Dlg::IDC_EXIT)->geometry(), ltrb(185, 85, 265, 115));

        // An administrator cannot reach the function-code page, not even by its handler.
        dialog->OnBnClickedFunCodeManage();
        // Both sides are true for UL_SUPER and false for UL_ADMIN, so one line checks that the
        // first gets the page and that the second is turned away.
        EXPECT_EQ(dialog->CurrentPage() == Dlg::Page::FunCode, c.funCodePage);
        EXPECT_EQ(Control(Dlg::IDC_EXPORT_FUNCODE)->isVisible(), c.funCodePage);
    }
}

// Each case opens the dialog, clicks its way to a page and compares size, position, visible
// controls and two control rectangles. Some cases pass through another page or panel first, to
// show that nothing of it stays behind.
TEST_F(AdminDialogTest, EachPageShowsItsControlsAtItsSizeAndExitEndsTheDialogFromIt)
{
    // These four stay on view on each page tested, so every expected set starts from them.
    const std::set<int> pageRow{Dlg::IDC_FUNCODE_PAGE, Dlg::IDC_USER_PAGE, Dlg::IDC_LANGUAGE_PAGE, Dlg::IDC_EXIT};
    const std::set<int> userPage{Dlg::IDC_USER_GROUP, Dlg::IDC_USER_LIST, Dlg::IDC_NEW_USER, Dlg::IDC_CHANGE_PWD,
                                 Dlg::IDC_DELETE_USER};
    // This panel and the password panel are kept apart from the user page's own controls, because
    // each opens by its own button and takes the place of the other.
    const std::set<int> newUserPanel{Dlg::IDC_NEW_USER_GROUP, Dlg::IDC_NEW_NAME_LABEL, Dlg::IDC_NEW_NAME,
                                     Dlg::IDC_NEW_PWD_LABEL,  Dlg::IDC_NEW_PWD,        Dlg::IDC_NEW_PWD_REPEAT_LABEL,
                                     Dlg::IDC_NEW_PWD_REPEAT, Dlg::IDC_RIGHTS_LABEL,   Dlg::IDC_RIGHTS_ADMIN,
                                     Dlg::IDC_RIGHTS_USER,    Dlg::IDC_NEW_USER_OK};
    const std::set<int> passwordPanel{Dlg::IDC_PWD_GROUP,
                                      Dlg::IDC_PWD_NOTE,
                                      Dlg::IDC_OWN_PWD_LABEL,
                                      Dlg::IDC_OWN_PWD,
                                      Dlg::IDC_OWN_PWD_REPEAT_LABEL,
                                      Dlg::IDC_OWN_PWD_REPEAT,
                                      Dlg::IDC_CHANGE_PWD_OK};
    const std::set<int> languagePage{Dlg::IDC_LANGUAGE_GROUP,        Dlg::IDC_DEVICE_LABEL,    Dlg::IDC_DEVICE_LIST,
                                     Dlg::IDC_SOFT_LANGUAGE,         Dlg::IDC_DEVICE_LANGUAGE, Dlg::IDC_EXPORT_LANGUAGE,
                                     Dlg::IDC_IMPORT_LANGUAGE_LABEL, Dlg::IDC_LANGUAGE_PATH,   Dlg::IDC_BROWSE_LANGUAGE,
                                     Dlg::IDC_IMPORT_LANGUAGE_OK};
    // The device label and list are also in the language page's set. Both pages share the same two
    // controls, so changing to this page has to move them as well as show them.
    const std::set<int> funCodePage{
        Dlg::IDC_FUNCODE_GROUP,        Dlg::IDC_DEVICE_LABEL,   Dlg::IDC_DEVICE_LIST,
        Dlg::IDC_EXPORT_FUNCODE_LABEL, Dlg::IDC_EXPORT_FUNCODE, Dlg::IDC_IMPORT_FUNCODE_LABEL,
        Dlg::IDC_FUNCODE_PATH,         Dlg::IDC_BROWSE_FUNCODE, Dlg::IDC_IMPORT_FUNCODE_OK};
    // Copies the page row and adds the given sets. Pointers are passed because an initializer list
    // cannot hold references.
    auto join = [&pageRow](std::initializer_list<const std::set<int>*> parts) {
        std::set<int> all = pageRow;
        for (const std::set<int>* part : parts)
            all.insert(part->begin(), part->end());
        return all;
    };

    struct Case {
        const char* name;
        std::vector<int> clicks; // page and panel buttons, in order
        int height;
        std::set<int> shown;
        QRect exitButton;
        // One control whose rectangle stands for the page's layout, chosen for each case; the exit
        // button's rectangle is checked for all of them.
        int placedControl;
        QRect placed;
    };
    // clang-format off
    const Case cases[] = {
        {"start", {}, 170, pageRow, ltrb(185, 85, 265, 115), Dlg::IDC_USER_PAGE, ltrb(159, 20, 295, 60)},
        {"users", {Dlg::IDC_USER_PAGE}, 370, join({&userPage}), ltrb(170, 305, 280, 330), Dlg::IDC_USER_LIST,
         ltrb(22, 110, 425, 240)},
        {"new user", {Dlg::IDC_USER_PAGE, Dlg::IDC_NEW_USER}, 620, join({&userPage, &newUserPanel}),
         ltrb(195, 545, 265, 570), Dlg::IDC_NEW_USER_GROUP, ltrb(15, 310, 433, 538)},
        // The password panel takes the new-user panel's place below the list.
        {"new user, then password", {Dlg::IDC_USER_PAGE, Dlg::IDC_NEW_USER, Dlg::IDC_CHANGE_PWD}, 550,
         join({&userPage, &passwordPanel}), ltrb(195, 485, 265, 510), Dlg::IDC_PWD_GROUP, ltrb(15, 310, 433, 475)},
        {"languages", {Dlg::IDC_LANGUAGE_PAGE}, 465, join({&languagePage}), ltrb(170, 399, 270, 424),
         Dlg::IDC_DEVICE_LIST, ltrb(22, 120, 425, 260)},
        // From the language page the device list moves down by 20 pixels.
        {"languages, then function codes", {Dlg::IDC_LANGUAGE_PAGE, Dlg::IDC_FUNCODE_PAGE}, 465, join({&funCodePage}),
         ltrb(170, 399, 270, 424), Dlg::IDC_DEVICE_LIST, ltrb(22, 140, 425, 280)},
        {"users, then languages", {Dlg::IDC_USER_PAGE, Dlg::IDC_NEW_USER, Dlg::IDC_LANGUAGE_PAGE}, 465,
         join({&languagePage}), ltrb(170, 399, 270, 424), Dlg::IDC_LANGUAGE_PATH, ltrb(30, 350, 350, 370)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again for each case makes the clicks start from the start page and not from the
        // page the case before ended on.
        Open(UL_SUPER);
        for (const int id : c.clicks)
            Click(id);
        EXPECT_EQ(dialog->size(), QSize(450, c.height));
        // The height changes from page to page, 170 at the start and 370 for the users, so the
        // dialog has to be centred anew after each change.
        EXPECT_EQ(dialog->pos(), centredOnScreen(QSize(450, c.height)));
        EXPECT_EQ(VisibleControls(), c.shown);
        EXPECT_EQ(Control(Dlg::IDC_EXIT)->geometry(), c.exitButton);
        EXPECT_EQ(Control(c.placedControl)->geometry(), c.placed);
        EXPECT_EQ(captionOf(Control(Dlg::IDC_EXIT)), Text(20));
        // The import buttons wait for a chosen workbook.
        EXPECT_FALSE(Control(Dlg::IDC_IMPORT_LANGUAGE_OK)->isEnabled() && c.shown.count(Dlg::IDC_IMPORT_LANGUAGE_OK));
        // The second half limits the check to pages that show the button; on other pages its
        // enabled state does not matter.
        EXPECT_FALSE(Control(Dlg::IDC_IMPORT_FUNCODE_OK)->isEnabled() && c.shown.count(Dlg::IDC_IMPORT_FUNCODE_OK));
        // Every control of the page lies inside the client area.
        for (const int id : c.shown)
            EXPECT_TRUE(dialog->ClientArea()->rect().contains(Control(id)->geometry())) << id;

        // Leaving must work from each page alike: the dialog closes with IDOK and no message box
        // has come up on the way.
        Click(Dlg::IDC_EXIT);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), IDOK);
        EXPECT_TRUE(boxes.texts().empty());
    }
}

// Compares the captions right after opening, hidden controls included, then opens two pages whose
// controls take their text only at that moment. Running it in both languages shows which captions
// follow the loaded texts and which stay fixed.
TEST_F(AdminDialogTest, CaptionsComeFromTheUiTextsWhileSomeKeepTheirOwnInEveryLanguage)
{
    struct Expected {
        int id;
        // Text number 0 is a real one, used by the function-code button, so the mark for a fixed
        // caption has to be negative.
        int uiText;          // -1: the fixed caption below
        const char* caption; // UTF-8
    };
    const Expected expected[] = {
        {Dlg::IDC_EXIT, 20, nullptr},
        {Dlg::IDC_FUNCODE_PAGE, 0, nullptr},
        {Dlg::IDC_USER_PAGE, 1, nullptr},
        {Dlg::IDC_LANGUAGE_PAGE, 2, nullptr},
        {Dlg::IDC_NEW_USER, 5, nullptr},
        {Dlg::IDC_CHANGE_PWD, 6, nullptr},
        {Dlg::IDC_DELETE_USER, 7, nullptr},
        {Dlg::IDC_NEW_NAME_LABEL, 8, nullptr},
        {Dlg::IDC_NEW_PWD_LABEL, 9, nullptr},
        {Dlg::IDC_NEW_PWD_REPEAT_LABEL, 10, nullptr},
        {Dlg::IDC_RIGHTS_LABEL, 11, nullptr},
        {Dlg::IDC_RIGHTS_ADMIN, 12, nullptr},
        {Dlg::IDC_RIGHTS_USER, 13, nullptr},
        {Dlg::IDC_PWD_NOTE, 14, nullptr},
        {Dlg::IDC_OWN_PWD_LABEL, 15, nullptr},
        {Dlg::IDC_OWN_PWD_REPEAT_LABEL, 16, nullptr},
        {Dlg::IDC_LANGUAGE_GROUP, 17, nullptr},
        {Dlg::IDC_IMPORT_LANGUAGE_LABEL, 19, nullptr},
        {Dlg::IDC_DEVICE_LABEL, 22, nullptr},
        {Dlg::IDC_SOFT_LANGUAGE, 297, nullptr},
        {Dlg::IDC_DEVICE_LANGUAGE, 298, nullptr},
        {Dlg::IDC_FUNCODE_GROUP, 3, nullptr},
        {Dlg::IDC_IMPORT_FUNCODE_LABEL, 4, nullptr},
        {Dlg::IDC_EXPORT_FUNCODE_LABEL, 296, nullptr},
        {Dlg::IDC_EXPORT_FUNCODE, 295, nullptr},
        {Dlg::IDC_NEW_USER_GROUP, -1, "新建用户"},
        {Dlg::IDC_NEW_USER_OK, -1, "确定"},
        {Dlg::IDC_PWD_GROUP, -1, "修改密码"},
        {Dlg::IDC_CHANGE_PWD_OK, -1, "True"},
        {Dlg::IDC_BROWSE_LANGUAGE, -1, "..."},
        {Dlg::IDC_IMPORT_LANGUAGE_OK, -1, "确定"},
        {Dlg::IDC_BROWSE_FUNCODE, -1, "..."},
        {Dlg::IDC_IMPORT_FUNCODE_OK, -1, "确定"},
        // These two take their texts only when their page opens.
        {Dlg::IDC_USER_GROUP, -1, "用户管理"},
        {Dlg::IDC_EXPORT_LANGUAGE, -1, "导出"},
    };
    for (const int language : {LANG_ENGLISH, LANG_CHINESE}) {
        SCOPED_TRACE(language);
        // The texts are loaded before the dialog opens, so that it is filled from the language
        // under test.
        LoadTexts(language);
        Open(UL_SUPER);
        // No page has been opened yet, which is why the user group and the language export button
        // are still expected with their fixed captions here.
        for (const Expected& e : expected) {
            const QString wanted = e.uiText >= 0 ? Text(e.uiText) : QString::fromUtf8(e.caption);
            EXPECT_EQ(captionOf(Control(e.id)), wanted) << e.id;
        }
        Click(Dlg::IDC_USER_PAGE);
        // Opening the page replaces the group's fixed caption by text 1, the same text its page
        // button carries.
        EXPECT_EQ(captionOf(Control(Dlg::IDC_USER_GROUP)), Text(1));
        Click(Dlg::IDC_LANGUAGE_PAGE);
        // The language export button now takes text 295, which the function-code export button has
        // from the start.
        EXPECT_EQ(captionOf(Control(Dlg::IDC_EXPORT_LANGUAGE)), Text(295));
    }
}

// Where a button's caption is drawn: the pixels that differ from the same button without it.
QRect CaptionPixels(QAbstractButton& button)
{
    // The caption is kept because the button has to be emptied for the second picture; it is put
    // back before returning, so later checks still find it.
    const QString caption = button.text();
    const QImage with = button.grab().toImage();
    button.setText(QString());
    const QImage without = button.grab().toImage();
    button.setText(caption);
    // Starts as a null rectangle and grows to take in each differing pixel: (10, 5) and (60, 20)
    // together give left 10, top 5, right 60 and bottom 20. If no pixel differs it stays empty,
    // which callers can test.
    QRect drawn;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

// Measures the drawn pixels rather than the texts, because a caption can be right and still be cut
// off at the button's edge. Both languages are measured, as their captions differ in length.
TEST_F(AdminDialogTest, EveryCaptionShowsWholeAndTheWayOnSaysItGoesOn)
{
    for (const int language : {LANG_ENGLISH, LANG_CHINESE}) {
        SCOPED_TRACE(language == LANG_ENGLISH ? "English" : "Chinese");
        LoadTexts(language);
        Open(UL_SUPER);
        Click(Dlg::IDC_USER_PAGE);
        // The new-user panel brings the rights boxes on view and makes the exit button 70 pixels
        // wide, against 80 on the start page, 110 on the user page and 100 on the language page.
        Click(Dlg::IDC_NEW_USER);
        SaveScreenshot(language == LANG_ENGLISH ? "admin-captions-en.png" : "admin-captions-zh.png");

        // The page buttons break their captions into lines inside the button.
        for (const int id : {Dlg::IDC_FUNCODE_PAGE, Dlg::IDC_USER_PAGE, Dlg::IDC_LANGUAGE_PAGE}) {
            auto& button = *static_cast<QAbstractButton*>(Control(id));
            const QRect drawn = CaptionPixels(button);
            SCOPED_TRACE(button.text().toStdString());
            // Stops the test here, since the edge checks below mean nothing when no caption was
            // drawn.
            ASSERT_FALSE(drawn.isEmpty());
            // Columns 0 to 3 stay clear on the left and four more on the right: in a button 137
            // pixels wide the last drawn column may be 132.
            EXPECT_GE(drawn.left(), 4);
            EXPECT_LE(drawn.right(), button.width() - 5);
            // The right-hand one keeps a margin from the frame, as the left-hand one does.
            EXPECT_LE(button.geometry().right(), dialog->ClientArea()->width() - 1 - 4);
        }
        const QRect longest = CaptionPixels(*static_cast<QAbstractButton*>(Control(Dlg::IDC_FUNCODE_PAGE)));
        if (language == LANG_ENGLISH) {
            // Pixels taller than one line of the font mean that the caption was broken into lines.
            // This is asked only in English.
            EXPECT_GT(longest.height(), QFontMetrics(Control(Dlg::IDC_FUNCODE_PAGE)->font()).height()) << "two lines";
        }

        // The rights boxes have room for their captions and do not overlap; the way on's caption
        // stays clear of its edges on its narrowest page.
        for (const int id : {Dlg::IDC_RIGHTS_ADMIN, Dlg::IDC_RIGHTS_USER}) {
            SCOPED_TRACE(id);
            // The size hint takes in the button's mark as well as its text, so a narrower control
            // would cut its caption.
            EXPECT_GE(Control(id)->width(), Control(id)->sizeHint().width());
        }
        EXPECT_FALSE(Control(Dlg::IDC_RIGHTS_ADMIN)->geometry().intersects(Control(Dlg::IDC_RIGHTS_USER)->geometry()));
        auto& wayOnButton = *static_cast<QAbstractButton*>(Control(Dlg::IDC_EXIT));
        const QRect wayOnDrawn = CaptionPixels(wayOnButton);
        EXPECT_GE(wayOnDrawn.left(), 4);
        EXPECT_LE(wayOnDrawn.right(), wayOnButton.width() - 5);

        // The only way on into the program does not read as the end of it.
        const QString wayOn = captionOf(Control(Dlg::IDC_EXIT));
        for (const char* ending : {"Exit", "Quit", "退出"})
            EXPECT_FALSE(wayOn.contains(QString::fromUtf8(ending))) << wayOn.toStdString();
    }
}

// QDialog normally closes on Escape, and a Qt button is normally pressed by Space. Both keys must
// have no effect here, while Enter in a text box ends the dialog with the same result as the exit
// button.
TEST_F(AdminDialogTest, EscapeAndSpaceDoNothingWhileEnterInABoxEndsTheDialog)
{
    Open(UL_SUPER);
    Click(Dlg::IDC_USER_PAGE);
    Click(Dlg::IDC_NEW_USER);
    auto* name = static_cast<QLineEdit*>(Control(Dlg::IDC_NEW_NAME));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("ab"));
    // The space is swallowed even as typed text: the box must still hold just ab afterwards.
    QTest::keyClick(name, Qt::Key_Space);
    QTest::keyClick(name, Qt::Key_Escape);
    // The key goes straight to the OK button, which needs no focus for that, so the check does not
    // depend on the tab order.
    QTest::keyClick(Control(Dlg::IDC_NEW_USER_OK), Qt::Key_Space);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("ab"));
    EXPECT_TRUE(boxes.texts().empty()) << "Space pressed no button";

    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
}

// Reads the device records a second time from the database and compares them with the table row by
// row, so the list must keep the recordset's order as well as its content.
TEST_F(AdminDialogTest, DeviceListShowsTheRegisteredModels)
{
    Open(UL_SUPER);
    Click(Dlg::IDC_LANGUAGE_PAGE);
    const QTableWidget* list = dialog->DeviceList();
    const RecordsetPtr rows = db.GetDeviceInfRecordset();
    ASSERT_TRUE(rows);
    // With no devices the loop below would check nothing and the test would pass without meaning.
    ASSERT_GT(rows->RecordCount(), 0);
    EXPECT_EQ(dialog->m_nDeviceCount, rows->RecordCount());
    // Has to stop the test on a difference, because item() returns null for a row the table does
    // not have and the loop uses its result directly.
    ASSERT_EQ(list->rowCount(), rows->RecordCount());
    // The row number and the recordset move on together; columns 0 to 2 hold the fields Device,
    // Version and AmendTime.
    for (int row = 0; !rows->IsEOF(); rows->MoveNext(), ++row) {
        EXPECT_EQ(list->item(row, 0)->text().toStdString(), rows->GetString("Device"));
        EXPECT_EQ(list->item(row, 1)->text().toStdString(), rows->GetString("Version"));
        EXPECT_EQ(list->item(row, 2)->text().toStdString(), rows->GetString("AmendTime"));
    }
}

} // namespace
