// The user page of the administration dialog against a real database: the list, the accepted
// characters, new users, the own password, and deleting with the rights check.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "tests/app_admin/AdminFixture.h"

namespace {

using admintest::AdminTest;
using Dlg = CAdminDlg;

// Works the user page mostly through its widgets: text, ticks and selected rows go in, and message
// boxes, the user list and the stored rows are checked afterwards. Expected messages are written
// as UI text numbers and looked up in the loaded texts, so the case tables hold no wording. Users
// are added before the dialog opens, so that its list has them from the start. The new-user cases
// share one dialog and one database, the password cases share the database, and the delete cases
// start afresh each time; the order of rows matters in the shared ones.
class AdminUsersTest : public AdminTest {
protected:
    // The casts here and in the next two helpers are unchecked, so the id passed must belong to a
    // control of that kind.
    QLineEdit* Edit(int id) const { return static_cast<QLineEdit*>(Control(id)); }
    QCheckBox* Box(int id) const { return static_cast<QCheckBox*>(Control(id)); }
    void Click(int id) { static_cast<QAbstractButton*>(Control(id))->click(); }
    // An empty list of numbers gives an empty vector, which compares equal to no boxes shown.
    std::vector<std::string> Texts(std::initializer_list<int> indexes) const
    {
        std::vector<std::string> shown;
        for (const int index : indexes)
            shown.push_back(TextStd(index));
        return shown;
    }
};

TEST_F(AdminUsersTest, ListShowsEveryUserWithRightsTextAndDigitOrderedByRights)
{
    // Added neither in rights order nor in name order: sorting by name would put "odd" before
    // "worker", while the stored 7 puts it last. The expected list therefore fits sorting by the
    // stored rights.
    AddPlainUser("worker", "w1", UL_USER);
    AddPlainUser("boss", "b1", UL_ADMIN);
    AddPlainUser("odd", "o1", 7); // not a rights level: shown as the login reads it, an ordinary user
    Open(UL_SUPER);
    struct Row {
        const char* name;
        int rightsText;
        const char* digit;
    };
    const Row expected[] = {{"admin", 26, "0"}, {"boss", 12, "1"}, {"worker", 13, "2"}, {"odd", 13, "2"}};
    const QTableWidget* list = dialog->UserList();
    // ASSERT, because the loop below reads the items of four rows and would follow null pointers
    // if rows were absent.
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_EQ(dialog->m_nUserCount, 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const Row& e = expected[row];
        EXPECT_EQ(list->item(row, 0)->text().toStdString(), e.name);
        EXPECT_EQ(list->item(row, 1)->text(), Text(e.rightsText));
        EXPECT_EQ(list->item(row, 2)->text().toStdString(), e.digit);
    }
    const QStringList headers{QStringLiteral("Name"), QStringLiteral("Limit"), QStringLiteral("...")};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(list->horizontalHeaderItem(c)->text(), headers[c]);
}

TEST_F(AdminUsersTest, CheckInputCharsAcceptsLettersDigitsAndForNamesSomeMarks)
{
    struct Case {
        const char* text; // UTF-8
        int mode;
        bool accepted;
    };
    // Mode 1 checks names and mode 0 passwords. Empty text passes in both without a box, so the
    // refusal of an empty name or password when a user is created (texts 36 and 37) has to come
    // from outside this check.
    const Case cases[] = {
        {"", 1, true},
        {"", 0, true},
        {"Zeta09", 1, true},
        {"Zeta09", 0, true},
        {"0", 0, true}, // 0 is a digit like the others
        {"a-b_c@d$e&f%g#h", 1, true},
        {"a_b", 0, false}, // the marks are for names only
        {"a.b", 1, false},
        {"a b", 1, false},
        {"a b", 0, false},
        {"用户", 1, false},
        {"Ä", 0, false},
        {"a\tb", 1, false},
    };
    Open(UL_SUPER);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
        boxes.clear();
        EXPECT_EQ(dialog->CheckInputChars(QString::fromUtf8(c.text), c.mode), c.accepted ? 1 : 0);
        if (c.accepted)
            EXPECT_TRUE(boxes.texts().empty());
        else
            EXPECT_EQ(boxes.texts(), Texts({c.mode == 1 ? 36 : 37}));
    }
}

TEST_F(AdminUsersTest, NewUserIsCheckedThenStoredHashedWithTheChosenRights)
{
    AddPlainUser("op er\n", "x", UL_USER); // an older row: the login knows it as "oper"
    struct Case {
        const char* what;
        const char* name;
        const char* password;
        const char* repeat;
        bool adminBox;
        int message;
        int storedRights; // -1: no such user afterwards
    };
    // A new name clashes when the login would take it for an existing one: letter case, blanks and
    // line ends don't count, so "OPER" meets the stored "op er\n". Each refused row breaks one
    // rule and is otherwise valid, which ties its message to that rule.
    const Case cases[] = {
        {"ordinary user", "Worker-1", "Pass0", "Pass0", false, 31, UL_USER},
        {"administrator", "Chief@2", "Pass0", "Pass0", true, 31, UL_ADMIN},
        {"same name", "admin", "Pass0", "Pass0", false, 27, -1},
        {"name in other letter case", "ADMIN", "Pass0", "Pass0", false, 27, -1},
        {"the name the login knows", "OPER", "Pass0", "Pass0", false, 27, -1},
        {"name with a dot", "a.b", "Pass0", "Pass0", false, 36, -1},
        {"empty name", "", "Pass0", "Pass0", false, 36, -1},
        {"password with a mark", "newbie", "pa_ss", "pa_ss", false, 37, -1},
        {"empty password", "newbie", "", "", false, 37, -1},
        {"repeat differs", "newbie", "Pass0", "pass0", false, 28, -1},
    };
    Open(UL_ADMIN, "admin");
    Click(Dlg::IDC_USER_PAGE);
    Click(Dlg::IDC_NEW_USER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, because users created by earlier rows stay in the list.
        const std::size_t listed = ListedNames().size();
        Edit(Dlg::IDC_NEW_NAME)->setText(QString::fromUtf8(c.name));
        Edit(Dlg::IDC_NEW_PWD)->setText(QString::fromUtf8(c.password));
        Edit(Dlg::IDC_NEW_PWD_REPEAT)->setText(QString::fromUtf8(c.repeat));
        // Both boxes are set each time since the page stays open between cases. With neither
        // ticked, the new user must still get ordinary rights, as the first row expects.
        Box(Dlg::IDC_RIGHTS_ADMIN)->setChecked(c.adminBox);
        Box(Dlg::IDC_RIGHTS_USER)->setChecked(false);
        boxes.clear();
        Click(Dlg::IDC_NEW_USER_OK);
        EXPECT_EQ(boxes.texts(), Texts({c.message}));
        const bool created = c.message == 31;
        EXPECT_EQ(ListedNames().size(), listed + (created ? 1 : 0));
        // The boxes keep what was typed.
        EXPECT_EQ(Edit(Dlg::IDC_NEW_NAME)->text(), QString::fromUtf8(c.name));

        // The login is tried for refused rows too. For "admin" this also shows that the existing
        // account did not take over the typed password.
        int rights = -1;
        const int login = db.CheckUser(c.name, c.password, rights);
        if (created) {
            EXPECT_EQ(login, LOGIN_OK);
            EXPECT_EQ(rights, c.storedRights);
            const RecordsetPtr stored = db.AdoConn()->GetRecordset(
                "SELECT UserPwd FROM ZUNT_UserInf WHERE UserName = ?", {std::string(c.name)});
            ASSERT_TRUE(stored && !stored->IsEOF());
            EXPECT_NE(stored->GetString(0), c.password) << "stored hashed, never in plain text";
        } else if (c.storedRights < 0) {
            EXPECT_NE(login, LOGIN_OK);
        }
    }
    // "Chief@2" was created after "Worker-1" but stands above it, because administrators are
    // listed before ordinary users.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"admin", "Chief@2", "op er\n", "Worker-1"}));
}

TEST_F(AdminUsersTest, AFailedInsertSaysSoAndListsNothingNew)
{
    Open(UL_SUPER);
    Click(Dlg::IDC_USER_PAGE);
    Click(Dlg::IDC_NEW_USER);
    // Set once the page is open and before valid input is typed, so the insert itself is the step
    // that fails.
    RefuseInserting();
    Edit(Dlg::IDC_NEW_NAME)->setText(QStringLiteral("newbie"));
    Edit(Dlg::IDC_NEW_PWD)->setText(QStringLiteral("Pass0"));
    Edit(Dlg::IDC_NEW_PWD_REPEAT)->setText(QStringLiteral("Pass0"));
    boxes.clear();
    Click(Dlg::IDC_NEW_USER_OK);
    const std::vector<std::string> shown = boxes.texts();
    // Calling back() on an empty vector is undefined, so the test stops here if no box was shown.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), TextStd(30)); // after the database's own message
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"admin"});
}

TEST_F(AdminUsersTest, RightsBoxesClearEachOtherAndMayBothBeClear)
{
    Open(UL_SUPER);
    Click(Dlg::IDC_USER_PAGE);
    Click(Dlg::IDC_NEW_USER);
    QCheckBox* admin = Box(Dlg::IDC_RIGHTS_ADMIN);
    QCheckBox* user = Box(Dlg::IDC_RIGHTS_USER);
    EXPECT_FALSE(admin->isChecked());
    EXPECT_FALSE(user->isChecked());
    struct Step {
        QCheckBox* click;
        bool admin;
        bool user;
    };
    // Unlike radio buttons, a ticked box can be cleared by clicking it again: the third step ticks
    // the administrator box and the fourth leaves both clear.
    const Step steps[] = {{admin, true, false}, {user, false, true}, {admin, true, false}, {admin, false, false}};
    for (const Step& s : steps) {
        s.click->click();
        EXPECT_EQ(admin->isChecked(), s.admin);
        EXPECT_EQ(user->isChecked(), s.user);
    }
}

TEST_F(AdminUsersTest, OwnPasswordChangesOnlyWhenAcceptedAndRepeated)
{
    AddPlainUser("boss", "b1", UL_ADMIN);
    struct Case {
        const char* what;
        const char* loggedIn;
        const char* password;
        const char* repeat;
        int message;
    };
    // The database is kept from row to row, so the refused rows come before "changed", and the
    // "ghost" row runs when boss already has the password New1.
    const Case cases[] = {
        {"mark in the password", "boss", "ne_w", "ne_w", 37},
        {"empty password", "boss", "", "", 37},
        // Only the new password is checked; the repeat is only compared with it.
        {"repeat differs", "boss", "New1", "New1_", 28},
        {"changed", "boss", "New1", "New1", 35},
        {"the logged-in user is gone", "ghost", "New2", "New2", 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(UL_ADMIN, c.loggedIn);
        Click(Dlg::IDC_USER_PAGE);
        Click(Dlg::IDC_CHANGE_PWD);
        Edit(Dlg::IDC_OWN_PWD)->setText(QString::fromUtf8(c.password));
        Edit(Dlg::IDC_OWN_PWD_REPEAT)->setText(QString::fromUtf8(c.repeat));
        Click(Dlg::IDC_CHANGE_PWD_OK);
        // One message is expected though nothing is cleared in this loop, so the check relies on
        // Open starting with no boxes recorded.
        EXPECT_EQ(boxes.texts(), Texts({c.message}));
    }
    // Checked after the whole loop, so this also shows that the later "ghost" attempt with New2
    // left boss alone.
    EXPECT_EQ(Login("boss", "New1"), LOGIN_OK);
    EXPECT_EQ(Login("boss", "b1"), LOGIN_BAD_PASSWORD);
    EXPECT_EQ(Login("admin", "Start123"), LOGIN_OK) << "nobody else's password changed";
}

TEST_F(AdminUsersTest, DeleteWalksTheSelectedRowsAndStopsAtHigherRightsOrAFailure)
{
    // Two kinds of refusal differ here. Removing the last super user is refused as a whole, so
    // boss and temp stay even when selected with admin. A higher row or a database failure just
    // ends the walk where it occurs: with boss, worker and temp selected and worker refused, boss
    // is already gone, worker and temp remain, and text 32 is shown.
    struct Case {
        const char* what;
        int rights;
        const char* loggedIn;
        std::vector<std::string> selected;
        const char* refuse; // the database refuses to delete this user; null: none
        std::vector<int> messages;
        std::vector<std::string> remaining;
        bool secondSuper = false; // a super user "root" beside "admin"
    };
    // clang-format off
    const Case cases[] = {
        {"nothing selected", UL_SUPER, "admin", {}, nullptr, {33}, {"admin", "boss", "boss2", "worker", "temp"}},
        // The list is ordered by rights, so the super user's row comes first and stops the walk.
        {"a higher row", UL_ADMIN, "boss", {"admin", "worker"}, nullptr, {330},
         {"admin", "boss", "boss2", "worker", "temp"}},
        {"a failure midway", UL_SUPER, "admin", {"boss", "worker", "temp"}, "worker", {32},
         {"admin", "boss2", "worker", "temp"}},
        {"equal and lower rights, oneself included", UL_ADMIN, "boss", {"boss", "boss2", "temp"}, nullptr, {},
         {"admin", "worker"}},
        // Nobody would reach the function-code administration again: nothing is deleted.
        {"the only super user, oneself", UL_SUPER, "admin", {"admin"}, nullptr, {kUiLastSuperUser},
         {"admin", "boss", "boss2", "worker", "temp"}},
        {"the only super user with others", UL_SUPER, "admin", {"admin", "boss", "temp"}, nullptr, {kUiLastSuperUser},
         {"admin", "boss", "boss2", "worker", "temp"}},
        {"both super users", UL_SUPER, "admin", {"admin", "root", "worker"}, nullptr, {kUiLastSuperUser},
         {"admin", "root", "boss", "boss2", "worker", "temp"}, true},
        {"one of two super users, oneself", UL_SUPER, "admin", {"admin", "worker"}, nullptr, {},
         {"root", "boss", "boss2", "temp"}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases delete users, so each one goes back to the seeded state before adding its
        // own.
        Reseed();
        if (c.secondSuper)
            AddPlainUser("root", "r1", UL_SUPER);
        // Among equal rights the expected lists follow the order of adding, worker before temp, so
        // reordering these calls would break them.
        AddPlainUser("boss", "b1", UL_ADMIN);
        AddPlainUser("boss2", "b2", UL_ADMIN);
        AddPlainUser("worker", "w1", UL_USER);
        AddPlainUser("temp", "t1", UL_USER);
        if (c.refuse != nullptr)
            RefuseDeleting(c.refuse);
        Open(c.rights, c.loggedIn);
        Click(Dlg::IDC_USER_PAGE);
        SelectUsers(c.selected);
        Click(Dlg::IDC_DELETE_USER);

        std::vector<std::string> shown = boxes.texts();
        // Keeps the last box alone: of two recorded texts, the first is erased. The check for
        // empty matters because end() - 1 is not valid on an empty vector.
        if (c.refuse != nullptr && !shown.empty())
            shown.erase(shown.begin(), shown.end() - 1); // the database's own messages come first
        // Stays empty for cases without messages, which means a successful delete must show no box
        // at all, not even a question.
        std::vector<std::string> expected;
        for (const int m : c.messages)
            expected.push_back(TextStd(m));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(ListedNames(), c.remaining) << "the list shows the table as it is";
        // Counts the users through the database as well, so a list that merely looks right is not
        // enough.
        const RecordsetPtr rows = db.GetUserRecordset();
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->RecordCount(), static_cast<long>(c.remaining.size()));
    }
}

} // namespace
