#pragma once
// The main window's start-up run to the end from a script, as a user goes through it: the login
// as the database's first user (admin), with the UI texts of a language picked in the login
// window, and out of the administration dialog a super user meets next.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "records/Enums.h"

namespace testsupport {

// Runs the start-up of `window` as admin with `password` and the UI texts of `language`: true
// when the main window came up.
inline bool startLoggedIn(CKVTDlg_2Dlg& window, const QString& password, int language = LANG_CHINESE)
{
    QTimer::singleShot(0, &window, [&window, password, language] {
        CLoadDlg& login = window.LoginDialog();
        if (language == LANG_ENGLISH)
            login.EnglishButton()->click();
        login.UserNameEdit()->setText(QStringLiteral("admin"));
        login.PasswordEdit()->setText(password);
        login.OkButton()->click();
    });
    // Lives only through the start-up: nothing of it ticks afterwards, while a benchmark measures
    // or a test opens the administration dialog itself.
    QTimer leaveAdministration;
    QObject::connect(&leaveAdministration, &QTimer::timeout, [&leaveAdministration] {
        if (auto* admin = qobject_cast<CAdminDlg*>(QApplication::activeModalWidget())) {
            admin->OnBnClickedOk();
            leaveAdministration.stop();
        }
    });
    leaveAdministration.start(10);
    return window.OnInitDialog();
}

} // namespace testsupport
