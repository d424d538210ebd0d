#pragma once
// The main window as a user starts it in the tests: connect prompts that answer from a script
// (tests/support), and the start-up that logs in as the database's first user and leaves the administration
// dialog a super user meets at once.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/app_shell/ShellFixture.h"

namespace shelltest {

using ScriptedPrompts = testsupport::ScriptedPrompts;

// Runs the start-up of `window` as admin / kAdminPassword with the UI texts of `language` chosen
// in the login window: true when the main window came up.
inline bool startLoggedIn(CKVTDlg_2Dlg& window, int language = LANG_CHINESE)
{
    QTimer::singleShot(0, &window, [&window, language] {
        CLoadDlg& login = window.LoginDialog();
        if (language == LANG_ENGLISH)
            login.EnglishButton()->click();
        login.UserNameEdit()->setText(QStringLiteral("admin"));
        login.PasswordEdit()->setText(QString::fromLatin1(kAdminPassword));
        login.OkButton()->click();
    });
    auto* leaveAdministration = new QTimer(&window);
    QObject::connect(leaveAdministration, &QTimer::timeout, leaveAdministration, [leaveAdministration] {
        if (auto* admin = qobject_cast<CAdminDlg*>(QApplication::activeModalWidget())) {
            admin->OnBnClickedOk();
            leaveAdministration->deleteLater();
        }
    });
    leaveAdministration->start(10);
    return window.OnInitDialog();
}

} // namespace shelltest
