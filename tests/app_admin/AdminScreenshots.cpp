// Pictures of the administration dialog's pages in Chinese and English, for a person to look at
// (screenshots/ in the build folder). The test only checks that each picture was written.
#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>

#include "tests/app_admin/AdminFixture.h"
#include "tests/support/Screenshots.h"

namespace {

using admintest::AdminTest;
using Dlg = CAdminDlg;

class AdminScreenshots : public AdminTest {};

TEST_F(AdminScreenshots, PagesInChineseAndEnglish)
{
    AddPlainUser("boss", "b1", UL_ADMIN);
    AddPlainUser("worker", "w1", UL_USER);
    struct Shot {
        const char* name;
        std::vector<int> clicks;
    };
    const Shot shots[] = {
        {"start", {}},
        {"users", {Dlg::IDC_USER_PAGE}},
        {"new-user", {Dlg::IDC_USER_PAGE, Dlg::IDC_NEW_USER}},
        {"password", {Dlg::IDC_USER_PAGE, Dlg::IDC_CHANGE_PWD}},
        {"languages", {Dlg::IDC_LANGUAGE_PAGE}},
        {"function-codes", {Dlg::IDC_FUNCODE_PAGE}},
    };
    for (const auto& [language, suffix] : {std::pair{LANG_CHINESE, "zh"}, std::pair{LANG_ENGLISH, "en"}}) {
        LoadTexts(language);
        for (const Shot& shot : shots) {
            Open(UL_SUPER);
            for (const int id : shot.clicks)
                static_cast<QAbstractButton*>(Control(id))->click();
            if (shot.name == std::string("new-user"))
                static_cast<QLineEdit*>(Control(Dlg::IDC_NEW_NAME))->setText(QStringLiteral("newbie"));
            const QString file = QStringLiteral("admin-%1-%2.png").arg(QLatin1String(shot.name), QLatin1String(suffix));
            ASSERT_TRUE(testsupport::SaveScreenshot(file, *dialog)) << file.toStdString();
            EXPECT_TRUE(QFileInfo::exists(testsupport::ScreenshotPath(file)));
        }
    }
}

} // namespace
