#pragma once
// The main window opened and its start-up run to the end from a script (tests/support).
#include <QString>

#include <memory>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "tests/support/LoggedInStart.h"

namespace benchsupport {

// The main window of `environment`, logged in as admin with `password`; null when the login
// failed.
inline std::unique_ptr<CKVTDlg_2Dlg> OpenLoggedIn(const CKVTDlg_2Dlg::Environment& environment, const QString& password)
{
    auto window = std::make_unique<CKVTDlg_2Dlg>(environment);
    if (!testsupport::startLoggedIn(*window, password))
        return nullptr;
    return window;
}

} // namespace benchsupport
