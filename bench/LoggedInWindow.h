#pragma once
// The main window's start-up run to the end from a script: the login as admin, and out of the
// administration dialog a super user meets next.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <memory>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"

namespace benchsupport {

// The main window of `environment`, logged in as admin with `password`; null when the login
// failed.
inline std::unique_ptr<CKVTDlg_2Dlg> OpenLoggedIn(const CKVTDlg_2Dlg::Environment& environment, const QString& password)
{
    auto window = std::make_unique<CKVTDlg_2Dlg>(environment);
    CKVTDlg_2Dlg* const opened = window.get();
    QTimer::singleShot(0, opened, [opened, password] {
        CLoadDlg& login = opened->LoginDialog();
        login.UserNameEdit()->setText(QStringLiteral("admin"));
        login.PasswordEdit()->setText(password);
        login.OkButton()->click();
    });
    // Lives only through the start-up: nothing of it ticks while a benchmark measures.
    QTimer leaveAdministration;
    QObject::connect(&leaveAdministration, &QTimer::timeout, [&leaveAdministration] {
        if (auto* admin = qobject_cast<CAdminDlg*>(QApplication::activeModalWidget())) {
            admin->OnBnClickedOk();
            leaveAdministration.stop();
        }
    });
    leaveAdministration.start(10);
    if (!window->OnInitDialog())
        return nullptr;
    return window;
}

} // namespace benchsupport
