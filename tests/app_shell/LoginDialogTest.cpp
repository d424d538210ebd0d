// The login window against a database built from res/: the attempts and their messages, the
// keys it ignores, the texts of its three languages and that they show whole, how it fits the
// picture, and who meets the administration dialog after it at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <variant>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "widgets/CPicDraw.h"
#include "widgets/PictureFolder.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ShownTexts.h"
#include "tests/doubles/MessageBoxRecorder.h"

namespace {

// What the user does in the login window, one step at a time.
struct Press {
    const char* name;
    const char* password;
};
struct Choose {
    // LANG_ENGLISH clicks the English button, and any other value the Chinese one.
    int language;
};
struct Key {
    int key;
};
// Steps without data; their type alone says what to do.
struct Cancel {};
struct CloseWindow {};
using Step = std::variant<Press, Choose, Key, Cancel, CloseWindow>;

class LoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = shelltest::buildDatabase(folder);
        // The path has to be set between InitDB and OpenDB, as the open uses it.
        db.InitDB();
        db.SetDBPath(path);
        ASSERT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
        // An older row with its password in plain text, and an administrator.
        ASSERT_EQ(db.AdoConn()->ExecuteSql("INSERT INTO ZUNT_UserInf VALUES ('guest', 'g1', 2), ('boss', 'b1', 1)"), 1);
        // The expected texts come from the same database the window reads, so the tests hold no
        // copies of the translations.
        ASSERT_EQ(db.LoadLoginLanguage(defineList, chineseList, englishList), 1);
        // The dialog gets plain pointers, so db and pictures have to outlive it. Their order in
        // the fixture takes care of that.
        login.m_pDBOper = &db;
        login.m_pPicDraw = &pictures;
    }

    // Runs the window modally and does `script` inside it; returns what DoModal returned.
    int Run(const std::function<void()>& script)
    {
        // Queued before DoModal, which blocks: the timer fires once the dialog's own event loop
        // runs. The script has to end the window itself, or DoModal would not return.
        QTimer::singleShot(0, &login, script);
        return login.DoModal();
    }
    void Do(const Step& step)
    {
        // One step is carried out completely before the function returns, so the script can check
        // the window's state straight after it.
        if (const auto* press = std::get_if<Press>(&step)) {
            login.UserNameEdit()->setText(QString::fromUtf8(press->name));
            login.PasswordEdit()->setText(QString::fromUtf8(press->password));
            // The click runs its handler at once, so the message is recorded and the window
            // possibly closed when this line is done.
            login.OkButton()->click();
        } else if (const auto* choose = std::get_if<Choose>(&step)) {
            (choose->language == LANG_ENGLISH ? login.EnglishButton() : login.ChineseButton())->click();
        } else if (const auto* key = std::get_if<Key>(&step)) {
            // The key is sent to each target directly, without relying on focus. A key ignored in
            // the password box could still press the button or close the window.
            for (QWidget* target : std::initializer_list<QWidget*>{login.PasswordEdit(), login.OkButton(), &login}) {
                // A line edit inserts the text of the event and not its key code. Without the
                // blank given here, the space could not appear in the box even if it were
                // accepted.
                QKeyEvent press(QEvent::KeyPress, key->key, Qt::NoModifier,
                                key->key == Qt::Key_Space ? QStringLiteral(" ") : QString());
                QApplication::sendEvent(target, &press);
            }
        } else if (std::holds_alternative<Cancel>(step)) {
            login.CancelButton()->click();
        } else {
            login.close();
        }
    }
    // at() throws when the list is too short, so a missing text fails the test and does not read
    // past the end.
    std::string Zh(std::size_t n) const { return chineseList.at(n); }
    std::string En(std::size_t n) const { return englishList.at(n); }
    void UsePicture(int width, int height)
    {
        // A picture whose resolution is the screen's, so that its natural size is its pixel size.
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        // Converts dots per inch to dots per metre, an inch being 0.0254 m: 96 dpi gives 96 /
        // 0.0254 = 3779.5, rounded to 3780.
        const int dotsPerMeter = qRound(login.logicalDpiX() / 0.0254);
        picture.setDotsPerMeterX(dotsPerMeter);
        picture.setDotsPerMeterY(qRound(login.logicalDpiY() / 0.0254));
        // The login window takes its picture from the first slot.
        pictures.m_pPictures[0] = picture;
    }

    platform::MessageBoxRecorder boxes;
    shelltest::TempFolder folder;
    CDBOper db;
    CPicDraw pictures;
    // Declared after db and pictures, so it is destroyed before the objects it points to.
    CLoadDlg login;
    std::vector<std::string> defineList, chineseList, englishList;
};

TEST_F(LoginDialogTest, FiveFailedPressesEndIt)
{
    const Press badPassword{"admin", "wrong"};
    const Press unknown{"nobody", "x"};
    const Press good{"admin", shelltest::kAdminPassword};
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> messages;
        bool loginOk;
        // Failed presses, unknown names and wrong passwords alike. A cancel, a close or a
        // successful press adds nothing.
        int failures;
        int rights; // valid when loginOk
    };
    // Chinese texts, since a case starts in Chinese. The text at index 6 is joined with a comma to
    // the message of the press that ends the window.
    const std::string wrong = Zh(2);
    const std::string noUser = Zh(5);
    // Five failures end the window, so those cases need no Cancel step. A case with fewer failures
    // ends by a successful press, Cancel or closing.
    const Case cases[] = {
        {"four wrong passwords, then a fifth",
         {badPassword, badPassword, badPassword, badPassword, badPassword},
         {wrong, wrong, wrong, wrong, wrong + "," + Zh(6)},
         false,
         5,
         0},
        {"three unknown names and two wrong passwords count together",
         {unknown, unknown, unknown, badPassword, badPassword},
         {noUser, noUser, noUser, wrong, wrong + "," + Zh(6)},
         false,
         5,
         0},
        {"the right password on the fifth press",
         {unknown, badPassword, unknown, badPassword, good},
         {noUser, wrong, noUser, wrong},
         true,
         4,
         UL_SUPER},
        {"English after a failure: the next message is English, the count goes on",
         {badPassword, Choose{LANG_ENGLISH}, unknown, badPassword, badPassword, badPassword},
         {wrong, En(5), En(2), En(2), En(2) + "," + En(6)},
         false,
         5,
         0},
        {"a plain-text row of an ordinary user", {Press{"guest", "g1"}}, {}, true, 0, UL_USER},
        {"an administrator", {Press{"boss", "b1"}}, {}, true, 0, UL_ADMIN},
        {"a name is compared as typed", {Press{"Admin", shelltest::kAdminPassword}, Cancel{}}, {noUser}, false, 1, 0},
        {"Cancel", {Cancel{}}, {}, false, 0, 0},
        {"closing the window", {CloseWindow{}}, {}, false, 0, 0},
        {"Enter, Esc and Space do nothing",
         {Press{"admin", "wrong"}, Key{Qt::Key_Return}, Key{Qt::Key_Enter}, Key{Qt::Key_Escape}, Key{Qt::Key_Space},
          Cancel{}},
         {wrong},
         false,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // One dialog object serves the whole table, so the counter, the result and the rights of
        // the case before are reset by hand. The -1 is no user level and shows whether rights were
        // granted.
        login.m_nLoginCount = 0;
        login.m_bLoginOK = false;
        login.m_nUserLimit = -1;
        bool endedEarly = false;
        // Stays null unless a key step runs, which differs from an empty text and lets the check
        // below skip cases without keys.
        QString passwordAfterKeys;
        Run([&] {
            for (const Step& step : c.steps) {
                // A step after the window has ended would act on a hidden dialog and could still
                // change the counter, so the script stops and leaves a mark.
                if (!login.isVisible()) {
                    endedEarly = true;
                    return;
                }
                Do(step);
                // Taken while the window is open, because the password box is emptied by the time
                // it has ended.
                if (std::holds_alternative<Key>(step))
                    passwordAfterKeys = login.PasswordEdit()->text();
            }
            // Left open by its steps: the case is a failure of the test, not a hang.
            if (login.isVisible()) {
                ADD_FAILURE() << "the login window is still open";
                // Leaves the modal loop, so that the remaining cases still run.
                login.reject();
            }
        });
        EXPECT_FALSE(endedEarly) << "the window ended before its last step";
        // Equal lists mean the same messages in the same order, with none extra for the ignored
        // keys.
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(login.m_bLoginOK, c.loginOk);
        EXPECT_EQ(login.m_nLoginCount, c.failures);
        if (c.loginOk) {
            EXPECT_EQ(login.m_nUserLimit, c.rights);
        } else {
            // The rights must still be the -1 set before the run, even after a correct name with a
            // wrong password.
            EXPECT_EQ(login.m_nUserLimit, -1) << "no rights without a successful check";
        }
        if (!passwordAfterKeys.isNull()) {
            EXPECT_EQ(passwordAfterKeys, QStringLiteral("wrong")) << "no blank was typed";
        }
        // The password was needed for the check only.
        EXPECT_TRUE(login.m_strUserPwd.empty());
        // Holds for each way out: success, the fifth failure, Cancel and closing.
        EXPECT_TRUE(login.PasswordEdit()->text().isEmpty());
        // The English case leaves its choice behind, and the next cases expect Chinese messages.
        login.m_nLanguage = LANG_CHINESE;
    }
}

TEST_F(LoginDialogTest, TextsComeFromTheLoginListsAndTheDefineChoiceIsHidden)
{
    // One default word fills both the name and the password box.
    login.m_strDefaultWord = QStringLiteral("Word1");
    Run([&] {
        EXPECT_EQ(login.UserNameEdit()->text(), QStringLiteral("Word1"));
        EXPECT_EQ(login.PasswordEdit()->text(), QStringLiteral("Word1"));
        // The third choice gets its caption from its own list although it is not shown.
        EXPECT_EQ(login.DefineButton()->text().toStdString(), defineList.at(4));
        EXPECT_EQ(login.EnglishButton()->text().toStdString(), En(4));
        EXPECT_EQ(login.ChineseButton()->text().toStdString(), Zh(4));
        // Visibility has to be checked inside the script: outside the modal run the children of a
        // hidden window count as invisible too.
        EXPECT_FALSE(login.DefineButton()->isVisible());
        EXPECT_TRUE(login.EnglishButton()->isVisible());
        EXPECT_TRUE(login.ChineseButton()->isChecked());
        EXPECT_EQ(login.m_nLanguage, LANG_CHINESE);
        EXPECT_EQ(login.UserNameLabel()->text().toStdString(), Zh(0));
        EXPECT_EQ(login.PasswordLabel()->text().toStdString(), Zh(1));
        EXPECT_EQ(login.OkButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(login.CancelButton()->text(), QStringLiteral("Cannel"));

        login.EnglishButton()->click();
        // The choice takes effect with the click: the labels below change while the window stays
        // open.
        EXPECT_EQ(login.m_nLanguage, LANG_ENGLISH);
        EXPECT_EQ(login.UserNameLabel()->text().toStdString(), En(0));
        EXPECT_EQ(login.PasswordLabel()->text().toStdString(), En(1));
        login.ChineseButton()->click();
        EXPECT_EQ(login.m_nLanguage, LANG_CHINESE);
        EXPECT_EQ(login.UserNameLabel()->text().toStdString(), Zh(0));
        login.CancelButton()->click();
    });
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LoginDialogTest, WithoutADefaultWordAndWithoutTextsTheBoxesAreEmptyAndTheCaptionsStay)
{
    // Removed after SetUp has filled the fixture's lists and before the window starts, so the
    // window finds no texts when it reads them itself.
    ASSERT_EQ(db.AdoConn()->ExecuteSql("DELETE FROM ZUNT_SoftLanguage"), 1);
    Run([&] {
        EXPECT_TRUE(login.UserNameEdit()->text().isEmpty());
        EXPECT_TRUE(login.PasswordEdit()->text().isEmpty());
        // The captions built into the window stay when the database has nothing to replace them.
        EXPECT_EQ(login.UserNameLabel()->text(), QStringLiteral("用户名"));
        EXPECT_EQ(login.PasswordLabel()->text(), QStringLiteral("密码"));
        EXPECT_EQ(login.EnglishButton()->text(), QStringLiteral("English"));
        EXPECT_EQ(login.ChineseButton()->text(), QStringLiteral("中文"));
        // Messages without their texts still say something.
        login.UserNameEdit()->setText(QStringLiteral("nobody"));
        // A single failure is below the limit, so the window stays open and Cancel has to end it.
        login.OkButton()->click();
        login.CancelButton()->click();
    });
    const std::vector<std::string> shown = boxes.texts();
    ASSERT_EQ(shown.size(), 2u);
    // The first box comes from the start of the window, the second from the press with the unknown
    // name.
    EXPECT_EQ(shown[0], "Read DB Language Failure");
    EXPECT_FALSE(shown[1].empty());
}

TEST_F(LoginDialogTest, ADatabaseThatDidNotOpenIsWhatEveryPressReportsNotAnUnknownUser)
{
    CDBOper unopened;
    unopened.InitDB();
    // No such file is created in the folder, so the open below returns 0.
    unopened.SetDBPath((folder.path() / "DB/Missing.db").string());
    ASSERT_EQ(unopened.OpenDB("DBServer", DB_ACCESS), 0);
    // Drops whatever the failed open reported, so that the messages counted below belong to the
    // login window.
    boxes.clear();
    login.m_pDBOper = &unopened;
    Run([&] {
        // Stops early if the window closes before the limit. The attempt count checked after the
        // run then reveals it.
        for (int press = 0; press < CLoadDlg::kMaxAttempts && login.isVisible(); ++press)
            Do(Press{"admin", shelltest::kAdminPassword});
    });
    EXPECT_FALSE(login.m_bLoginOK);
    // A press that cannot reach the user table counts as a failed attempt, even with the right
    // name and password.
    EXPECT_EQ(login.m_nLoginCount, CLoadDlg::kMaxAttempts);
    // The start shows that the texts could not be read; then each press shows one message.
    const std::vector<std::string> all = boxes.texts();
    const auto pressesStart = std::find(all.begin(), all.end(), "Read DB Language Failure");
    ASSERT_NE(pressesStart, all.end());
    const std::vector<std::string> shown(pressesStart, all.end());
    // One message from the start and one for each press: with five attempts that makes 6.
    ASSERT_EQ(shown.size(), 1u + CLoadDlg::kMaxAttempts) << "one message per press";
    const std::string closed = shown[1];
    // indexOf gives -1 when the words are missing. The message has to speak of the database and
    // must not claim that the user is unknown.
    EXPECT_NE(QString::fromStdString(closed).indexOf(QStringLiteral("database"), 0, Qt::CaseInsensitive), -1) << closed;
    EXPECT_EQ(QString::fromStdString(closed).indexOf(QStringLiteral("user does not exist"), 0, Qt::CaseInsensitive), -1)
        << closed;
    // Presses one to four are at index 1 to 4 and say the same. The fifth is left out because it
    // has the closing text added.
    for (int press = 1; press < CLoadDlg::kMaxAttempts; ++press)
        EXPECT_EQ(shown[static_cast<std::size_t>(press)], closed);
    // rfind with position 0 can match at the start alone, so this asks whether the last message
    // begins with the usual one and a comma.
    EXPECT_EQ(shown.back().rfind(closed + ",", 0), 0u) << "the fifth press ends it: " << shown.back();
}

TEST_F(LoginDialogTest, PictureIsFittedBetween500And1000PixelsWideWithTheStripBelowIt)
{
    struct Case {
        QSize picture;
        QSize shown;
    };
    // The width is held between 500 and 1000 and the height follows it: 600 * 1000 / 1200 = 500,
    // and 300 * 500 / 400 = 375. For 499 by 333 the height would be 333.67, and the fraction is
    // dropped.
    const Case cases[] = {
        {{1200, 600}, {1000, 500}},
        {{400, 300}, {500, 375}},
        {{800, 600}, {800, 600}},
        {{499, 333}, {500, 333}},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.width());
        // Set before the window runs, since its size and position follow from the picture.
        UsePicture(c.picture.width(), c.picture.height());
        Run([&] {
            // The strip adds to the height of the window but takes no part in the fitting.
            const QSize window(c.shown.width(), c.shown.height() + CLoadDlg::kStripHeight);
            EXPECT_EQ(login.size(), window);
            // The picture, not the whole window, is centred.
            EXPECT_EQ(login.pos(),
                      QPoint((screen.width() - c.shown.width()) / 2, (screen.height() - c.shown.height()) / 2));
            const int h = window.height();
            // The controls are placed from the lower edge, so they stay in the strip at each
            // picture height: the buttons end at h - 28 + 24, 4 pixels above the edge.
            EXPECT_EQ(login.OkButton()->geometry(), QRect(190, h - 28, 70, 24));
            EXPECT_EQ(login.CancelButton()->geometry(), QRect(265, h - 28, 70, 24));
            EXPECT_EQ(login.UserNameEdit()->geometry(), QRect(20, h - 23, 80, 18));
            // Rounded corners.
            EXPECT_FALSE(login.mask().contains(QPoint(0, 0)));
            EXPECT_FALSE(login.mask().contains(QPoint(window.width() - 1, h - 1)));
            EXPECT_TRUE(login.mask().contains(QPoint(window.width() / 2, 1)));
            EXPECT_TRUE(login.mask().contains(QPoint(1, h / 2)));
            login.CancelButton()->click();
        });
    }
}

// The window in each language as a person meets it, a name and a password typed: the
// language's captions, the name as typed and the password hidden, every text whole inside the
// window. Pictures of both go to the screenshots folder.
TEST_F(LoginDialogTest, ItsTextsShowWholeInChineseAndEnglish)
{
    pictures.LoadResources(PictureFolder());
    // Checked before the run, because without the picture the texts would be measured in a window
    // of another size.
    ASSERT_FALSE(pictures.m_pPictures[0].isNull()) << "no login picture in " << PictureFolder().toStdString();
    Run([&] {
        // Typed once before the loop, so the checks also show that changing the language leaves
        // the input alone.
        login.UserNameEdit()->setText(QStringLiteral("admin"));
        login.PasswordEdit()->setText(QStringLiteral("secret"));
        const struct {
            const char* picture;
            QRadioButton* choice;
            const std::vector<std::string>& texts;
        } languages[] = {
            {"login-zh.png", login.ChineseButton(), chineseList},
            {"login-en.png", login.EnglishButton(), englishList},
        };
        for (const auto& language : languages) {
            SCOPED_TRACE(language.picture);
            language.choice->click();
            EXPECT_EQ(login.UserNameLabel()->text().toStdString(), language.texts.at(0));
            EXPECT_EQ(login.PasswordLabel()->text().toStdString(), language.texts.at(1));
            // displayText is what the box really shows, while text() would give the content even
            // if it were masked.
            EXPECT_EQ(login.UserNameEdit()->displayText(), QStringLiteral("admin"));
            EXPECT_EQ(login.PasswordEdit()->echoMode(), QLineEdit::Password);
            // Comparing with an empty list makes a failure print the texts that are cut off.
            EXPECT_EQ(testsupport::TextsCutOff(login), std::vector<std::string>{});
            testsupport::SaveScreenshot(QString::fromLatin1(language.picture), login);
        }
        login.CancelButton()->click();
    });
}

// Super users and administrators meet the administration dialog before the main window shows;
// ordinary users go straight to the main window.
TEST(LoginStartUpTest, AdministrationRunsFirstForSuperUsersAndAdministratorsOnly)
{
    struct Case {
        const char* name;
        const char* password;
        int rights;
        bool administration;
    };
    const Case cases[] = {
        {"admin", shelltest::kAdminPassword, UL_SUPER, true},
        {"boss", "b1", UL_ADMIN, true},
        {"guest", "g1", UL_USER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each user gets a new recorder, folder, database and window, so nothing of one start-up
        // reaches the next.
        platform::MessageBoxRecorder boxes;
        shelltest::TempFolder folder;
        CKVTDlg_2Dlg::Environment environment;
        environment.databasePath = QString::fromStdString(shelltest::buildDatabase(folder));
        {
            // The block ends this connection before the window opens the same file.
            CDBOper db;
            db.InitDB();
            db.SetDBPath(environment.databasePath.toStdString());
            ASSERT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
            ASSERT_EQ(db.AdoConn()->ExecuteSql("INSERT INTO ZUNT_UserInf VALUES ('guest', 'g1', 2), ('boss', 'b1', 1)"),
                      1);
        }
        auto window = std::make_unique<CKVTDlg_2Dlg>(environment);
        // The login runs modally inside OnInitDialog, so its input has to be queued beforehand.
        // With the window as context, the timer does not fire once the window is gone.
        QTimer::singleShot(0, window.get(), [&] {
            CLoadDlg& login = window->LoginDialog();
            login.UserNameEdit()->setText(QString::fromUtf8(c.name));
            login.PasswordEdit()->setText(QString::fromUtf8(c.password));
            login.OkButton()->click();
        });
        bool administrationSeen = false;
        // Starts with the value that fails the check, so the test passes only if the watch really
        // saw a hidden main window.
        bool mainWindowShownMeanwhile = true;
        int administrationRights = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The cast gives null while the login window or no modal window is active, and the
            // watch then waits for its next turn.
            if (auto* admin = qobject_cast<CAdminDlg*>(QApplication::activeModalWidget())) {
                administrationSeen = true;
                mainWindowShownMeanwhile = window->isVisible();
                administrationRights = admin->m_nUserLimit;
                // Ends the administration dialog. Without this OnInitDialog would wait in it for
                // good.
                admin->OnBnClickedOk();
            }
        });
        // A repeating timer, because the administration dialog appears only after the login has
        // ended, at a moment the test cannot know.
        watch.start(10);
        // Returns after the login and, for the first two users, the administration dialog.
        ASSERT_TRUE(window->OnInitDialog());
        watch.stop();
        // For the ordinary user this proves that the dialog was never met while the watch was
        // running.
        EXPECT_EQ(administrationSeen, c.administration);
        if (c.administration) {
            EXPECT_FALSE(mainWindowShownMeanwhile);
            EXPECT_EQ(administrationRights, c.rights);
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->m_User.nUserLimit, c.rights);
        EXPECT_TRUE(window->m_User.UserPwd.empty()) << "the typed password is not kept";
        // Destroys the window and handles what it left in the event queue while its environment
        // and folder still exist.
        window.reset();
        QCoreApplication::processEvents();
    }
}

} // namespace
