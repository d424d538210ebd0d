// Pictures of the administration dialog's pages in Chinese and English, for a person to look at
// (screenshots/ in the build folder). Each picture is checked for what it shows: the page, its
// own texts in that language, every text whole inside the dialog, the buttons that cannot be
// pressed yet, and what the page lists.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <set>

#include "tests/app_admin/AdminFixture.h"
#include "tests/app_admin/AdminShownPages.h"
#include "tests/support/Screenshots.h"

namespace {

using admintest::AdminTest;
using Dlg = CAdminDlg;
using Rows = std::vector<std::vector<std::string>>;

class AdminScreenshots : public AdminTest {
protected:
    // The registered models in the table's own order, as the device list shows them.
    Rows RegisteredModels() const
    {
        Rows models;
        const RecordsetPtr rs =
            db.AdoConn()->GetRecordset("SELECT Device, Version, AmendTime FROM ZUNT_DeviceInf ORDER BY rowid");
        EXPECT_TRUE(rs);
        for (; rs && !rs->IsEOF(); rs->MoveNext())
            models.push_back({rs->GetString(0), rs->GetString(1), rs->GetString(2)});
        return models;
    }
    template <typename T>
    T* ControlAs(int id) const
    {
        return static_cast<T*>(Control(id));
    }
};

TEST_F(AdminScreenshots, EachPageShowsItsOwnTextsWholeInChineseAndEnglish)
{
    AddPlainUser("boss", "b1", UL_ADMIN);
    AddPlainUser("worker", "w1", UL_USER);
    struct Shot {
        const char* name;
        int rights;
        std::vector<int> clicks;
        Dlg::Page page;
        std::set<int> disabled; // shown but not to be pressed
    };
    // clang-format off
    const Shot shots[] = {
        {"start",               UL_SUPER, {},                                          Dlg::Page::Start,          {}},
        {"start-administrator", UL_ADMIN, {},                                          Dlg::Page::Start,          {}},
        {"users",               UL_SUPER, {Dlg::IDC_USER_PAGE},                        Dlg::Page::Users,          {}},
        {"new-user",            UL_SUPER, {Dlg::IDC_USER_PAGE, Dlg::IDC_NEW_USER},     Dlg::Page::NewUser,        {}},
        {"password",            UL_SUPER, {Dlg::IDC_USER_PAGE, Dlg::IDC_CHANGE_PWD},   Dlg::Page::ChangePassword, {}},
        // The import buttons wait for a chosen workbook.
        {"languages",           UL_SUPER, {Dlg::IDC_LANGUAGE_PAGE},                    Dlg::Page::Language,       {Dlg::IDC_IMPORT_LANGUAGE_OK}},
        {"function-codes",      UL_SUPER, {Dlg::IDC_FUNCODE_PAGE},                     Dlg::Page::FunCode,        {Dlg::IDC_IMPORT_FUNCODE_OK}},
    };
    // clang-format on
    for (const auto& [language, suffix] : {std::pair{LANG_CHINESE, "zh"}, std::pair{LANG_ENGLISH, "en"}}) {
        LoadTexts(language);
        // The users by rights, each with its rights as text and as a digit.
        const Rows users = {{"admin", TextStd(26), "0"}, {"boss", TextStd(12), "1"}, {"worker", TextStd(13), "2"}};
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string(shot.name) + "-" + suffix);
            Open(shot.rights);
            for (const int id : shot.clicks)
                ControlAs<QAbstractButton>(id)->click();
            if (shot.page == Dlg::Page::NewUser)
                ControlAs<QLineEdit>(Dlg::IDC_NEW_NAME)->setText(QStringLiteral("newbie"));

            EXPECT_EQ(dialog->CurrentPage(), shot.page);
            EXPECT_EQ(admintest::SortedShownTexts(*dialog),
                      admintest::ExpectedShownTexts(shot.page, shot.rights, texts));
            EXPECT_EQ(admintest::AllTextsCutOff(*dialog), std::vector<std::string>{});
            EXPECT_EQ(admintest::DisabledControls(*dialog), shot.disabled);
            switch (shot.page) {
            case Dlg::Page::Start:
                break;
            case Dlg::Page::NewUser:
                EXPECT_EQ(ControlAs<QLineEdit>(Dlg::IDC_NEW_NAME)->displayText(), QStringLiteral("newbie"));
                for (const int box : {Dlg::IDC_NEW_PWD, Dlg::IDC_NEW_PWD_REPEAT})
                    EXPECT_EQ(ControlAs<QLineEdit>(box)->echoMode(), QLineEdit::Password) << box;
                EXPECT_FALSE(ControlAs<QCheckBox>(Dlg::IDC_RIGHTS_ADMIN)->isChecked());
                EXPECT_FALSE(ControlAs<QCheckBox>(Dlg::IDC_RIGHTS_USER)->isChecked());
                EXPECT_EQ(admintest::ListedRows(*dialog->UserList()), users);
                break;
            case Dlg::Page::ChangePassword:
                for (const int box : {Dlg::IDC_OWN_PWD, Dlg::IDC_OWN_PWD_REPEAT})
                    EXPECT_EQ(ControlAs<QLineEdit>(box)->echoMode(), QLineEdit::Password) << box;
                // The note that only the own password changes stands out in red.
                EXPECT_EQ(
                    ControlAs<QLabel>(Dlg::IDC_PWD_NOTE)->palette().color(QPalette::WindowText).name().toStdString(),
                    "#ff0000");
                EXPECT_EQ(admintest::ListedRows(*dialog->UserList()), users);
                break;
            case Dlg::Page::Users:
                EXPECT_EQ(admintest::ListedRows(*dialog->UserList()), users);
                break;
            case Dlg::Page::Language:
                // No export kind is chosen when the page opens.
                EXPECT_FALSE(ControlAs<QRadioButton>(Dlg::IDC_SOFT_LANGUAGE)->isChecked());
                EXPECT_FALSE(ControlAs<QRadioButton>(Dlg::IDC_DEVICE_LANGUAGE)->isChecked());
                EXPECT_EQ(ControlAs<QLineEdit>(Dlg::IDC_LANGUAGE_PATH)->text(), QString());
                EXPECT_EQ(admintest::ListedRows(*dialog->DeviceList()), RegisteredModels());
                EXPECT_EQ(admintest::SelectedRows(*dialog->DeviceList()), std::vector<std::string>{});
                break;
            case Dlg::Page::FunCode:
                EXPECT_EQ(ControlAs<QLineEdit>(Dlg::IDC_FUNCODE_PATH)->text(), QString());
                EXPECT_EQ(admintest::ListedRows(*dialog->DeviceList()), RegisteredModels());
                EXPECT_EQ(admintest::SelectedRows(*dialog->DeviceList()), std::vector<std::string>{});
                break;
            }
            const QString file = QStringLiteral("admin-%1-%2.png").arg(QLatin1String(shot.name), QLatin1String(suffix));
            testsupport::SaveScreenshot(file, *dialog);
        }
    }
}

} // namespace
