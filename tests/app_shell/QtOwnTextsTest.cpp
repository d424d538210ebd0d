// Qt's own texts follow the UI language: the buttons of the program's message boxes and the
// labels and buttons of its file dialogs are Chinese in a Chinese session and English in an
// English one, they change when the login window's language changes, a missing translation
// leaves Qt's English, and the texts the program fixes itself stay as they are. The Chinese words
// are those of Qt's own translation, qtbase_zh_CN.qm; a machine without it fails here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include "app/admin/AdminFileDialogs.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "app/shell/QtTranslationLoader.h"
#include "pages/CShowTimeDlg.h"
#include "platform/qt/QtMessageBoxService.h"
#include "records/Enums.h"
#include "widgets/CPicDraw.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/LoggedInStart.h"
#include "tests/support/Screenshots.h"

namespace {

QString zh(const char* text) { return QString::fromUtf8(text); }

// What Qt's widgets ask for their "OK": the application's current translation of it.
QString QtOk() { return QCoreApplication::translate("QPlatformTheme", "OK"); }

// Runs `open`, which shows a modal window of type W, hands that window to `look` once it is up,
// and closes it unanswered. Fails the test when no such window came up.
template <typename W>
void WhileShown(const std::function<void()>& open, const std::function<void(W&)>& look)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<W*>(QApplication::activeModalWidget());
        if (shown == nullptr)
            return;
        seen = true;
        look(*shown);
        shown->reject();
    });
    open();
    EXPECT_TRUE(seen) << "no window came up";
}

using ButtonTexts = std::map<QMessageBox::StandardButton, QString>;

// The button texts of a question shown through the program's message-box service.
ButtonTexts AskThroughService(platform::MsgButtons buttons, const QString& screenshot = {})
{
    platform::qt::QtMessageBoxService service;
    ButtonTexts texts;
    WhileShown<QMessageBox>(
        [buttons] {
            platform::messageBoxes().show({"保存修改吗?", platform::MsgCaption::Application, buttons, nullptr});
        },
        [&](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                texts[box.standardButton(button)] = button->text();
            if (!screenshot.isEmpty())
                testsupport::SaveScreenshot(screenshot, box);
        });
    return texts;
}

struct FileDialogTexts {
    QString lookIn, fileName, fileType;
    QStringList buttons;
    bool operator==(const FileDialogTexts&) const = default;
};

// The labels and buttons of the administration's save dialog.
FileDialogTexts SaveDialogTexts(const QString& screenshot = {})
{
    FileDialogTexts texts;
    WhileShown<QFileDialog>(
        [] { QtAdminFileDialogs().SaveWorkbook(nullptr, zh("导出语言"), QStringLiteral("Language")); },
        [&](QFileDialog& dialog) {
            auto label = [&dialog](const char* name) { return dialog.findChild<QLabel*>(name)->text(); };
            texts.lookIn = label("lookInLabel");
            texts.fileName = label("fileNameLabel");
            texts.fileType = label("fileTypeLabel");
            for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
                texts.buttons << button->text();
            texts.buttons.sort();
            if (!screenshot.isEmpty())
                testsupport::SaveScreenshot(screenshot, dialog);
        });
    return texts;
}

void PrintTo(const FileDialogTexts& t, std::ostream* out)
{
    *out << qPrintable(t.lookIn) << " | " << qPrintable(t.fileName) << " | " << qPrintable(t.fileType) << " | "
         << qPrintable(t.buttons.join(QStringLiteral(", ")));
}

const ButtonTexts kChineseYesNo{{QMessageBox::Yes, zh("是(&Y)")}, {QMessageBox::No, zh("否(&N)")}};
const ButtonTexts kChineseOkCancel{{QMessageBox::Ok, zh("确定")}, {QMessageBox::Cancel, zh("取消")}};
const ButtonTexts kEnglishYesNo{{QMessageBox::Yes, QStringLiteral("&Yes")}, {QMessageBox::No, QStringLiteral("&No")}};
const ButtonTexts kEnglishOkCancel{{QMessageBox::Ok, QStringLiteral("OK")},
                                   {QMessageBox::Cancel, QStringLiteral("Cancel")}};
const FileDialogTexts kChineseSaveDialog{zh("查找范围："), zh("文件名称(&N)："), zh("文件类型："),
                                         QStringList{zh("保存(&S)"), zh("取消")}};
const FileDialogTexts kEnglishSaveDialog{QStringLiteral("Look in:"), QStringLiteral("File &name:"),
                                         QStringLiteral("Files of type:"),
                                         QStringList{QStringLiteral("&Save"), QStringLiteral("Cancel")}};

TEST(QtOwnTextsTest, BoxesAndFileDialogsSpeakTheChosenLanguage)
{
    QtTranslationLoader loader;
    struct Case {
        const char* what;
        int language;
        ButtonTexts yesNo, okCancel;
        FileDialogTexts saveDialog;
    };
    // clang-format off
    const Case cases[] = {
        {"Chinese",              LANG_CHINESE, kChineseYesNo, kChineseOkCancel, kChineseSaveDialog},
        {"then English",         LANG_ENGLISH, kEnglishYesNo, kEnglishOkCancel, kEnglishSaveDialog},
        {"then Chinese again",   LANG_CHINESE, kChineseYesNo, kChineseOkCancel, kChineseSaveDialog},
        {"the user-defined one", LANG_DEFINE,  kEnglishYesNo, kEnglishOkCancel, kEnglishSaveDialog},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loader.Load(c.language))
            << "Qt's translation is missing from " << qPrintable(loader.DefaultFolder());
        const bool chinese = c.language == LANG_CHINESE;
        EXPECT_EQ(AskThroughService(platform::MsgButtons::YesNo, chinese ? QStringLiteral("qt-texts-box-zh.png") : ""),
                  c.yesNo);
        EXPECT_EQ(AskThroughService(platform::MsgButtons::OkCancel), c.okCancel);
        EXPECT_EQ(SaveDialogTexts(chinese ? QStringLiteral("qt-texts-file-dialog-zh.png") : ""), c.saveDialog);
    }
}

TEST(QtOwnTextsTest, TheProgramStartsInChinese)
{
    QtTranslationLoader loader;
    EXPECT_EQ(QtOk(), zh("确定"));
}

TEST(QtOwnTextsTest, AMissingTranslationLeavesQtsEnglish)
{
    shelltest::TempFolder empty;
    QtTranslationLoader loader(QString::fromStdString(empty.path().string()));
    EXPECT_FALSE(loader.Load(LANG_CHINESE));
    EXPECT_EQ(AskThroughService(platform::MsgButtons::OkCancel), kEnglishOkCancel);
    EXPECT_TRUE(loader.Load(LANG_ENGLISH));
    EXPECT_FALSE(loader.Load(LANG_CHINESE)) << "asked again, still missing";
}

// The recording-mode dialog's buttons and the login window's own buttons keep the words the
// program gives them in every language.
TEST(QtOwnTextsTest, FixedButtonTextsStayAsGiven)
{
    QtTranslationLoader loader;
    ASSERT_TRUE(loader.Load(LANG_CHINESE));
    CShowTimeDlg recordingMode;
    CLoadDlg login;
    // Whatever Qt does with a language change has reached them.
    QCoreApplication::processEvents();
    EXPECT_EQ(recordingMode.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(recordingMode.CancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(login.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(login.CancelButton()->text(), QStringLiteral("Cannel"));
}

class QtOwnTextsLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = shelltest::buildDatabase(folder);
        db.InitDB();
        db.SetDBPath(path);
        ASSERT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
    }

    shelltest::TempFolder folder;
    CDBOper db;
    CPicDraw pictures;
    QtTranslationLoader loader;
};

// The message after a failed login has its OK in the language chosen in the window at the time.
TEST_F(QtOwnTextsLoginTest, TheLoginWindowsChoiceSwitchesQtsTexts)
{
    platform::qt::QtMessageBoxService service;
    // Chosen before the window opens: the window's own start in Chinese must switch it back.
    ASSERT_TRUE(loader.Load(LANG_ENGLISH));
    CLoadDlg login;
    login.m_pDBOper = &db;
    login.m_pPicDraw = &pictures;
    login.m_pQtTexts = &loader;
    std::vector<QString> oks;
    auto failOnce = [&] {
        login.PasswordEdit()->setText(QStringLiteral("wrong"));
        WhileShown<QMessageBox>([&] { login.OkButton()->click(); },
                                [&](QMessageBox& box) { oks.push_back(box.button(QMessageBox::Ok)->text()); });
    };
    QTimer::singleShot(0, &login, [&] {
        login.UserNameEdit()->setText(QStringLiteral("admin"));
        failOnce();
        login.EnglishButton()->click();
        failOnce();
        login.ChineseButton()->click();
        failOnce();
        login.reject();
    });
    login.DoModal();
    EXPECT_EQ(oks, (std::vector<QString>{zh("确定"), QStringLiteral("OK"), zh("确定")}));
}

// The main window hands its login window the loader, so the language logged in with holds on.
TEST_F(QtOwnTextsLoginTest, TheLanguageLoggedInWithHolds)
{
    platform::MessageBoxRecorder boxes;
    for (const int language : {LANG_ENGLISH, LANG_CHINESE}) {
        SCOPED_TRACE(language);
        // The other language beforehand, so that only the login can have set it.
        ASSERT_TRUE(loader.Load(language == LANG_CHINESE ? LANG_ENGLISH : LANG_CHINESE));
        CKVTDlg_2Dlg::Environment environment;
        environment.databasePath = QString::fromStdString((folder.path() / "DB/DBServer.db").string());
        environment.pictureFolder = QStringLiteral(VURN_PROGRAM_DIR "/SoftResoure/Pic");
        environment.qtTexts = &loader;
        CKVTDlg_2Dlg window(environment);
        ASSERT_TRUE(testsupport::startLoggedIn(window, QString::fromLatin1(shelltest::kAdminPassword), language));
        EXPECT_EQ(QtOk(), language == LANG_CHINESE ? zh("确定") : QStringLiteral("OK"));
    }
}

} // namespace
