#pragma once
// The main window as a user starts it in the tests: connect prompts that answer from a script
// (tests/support), and the start-up that logs in as the database's first user and leaves the administration
// dialog a super user meets at once.
#include <QString>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "tests/support/LoggedInStart.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/app_shell/ShellFixture.h"

namespace shelltest {

using ScriptedPrompts = testsupport::ScriptedPrompts;

// Runs the start-up of `window` as admin / kAdminPassword with the UI texts of `language` chosen
// in the login window: true when the main window came up.
inline bool startLoggedIn(CKVTDlg_2Dlg& window, int language = LANG_CHINESE)
{
    return testsupport::startLoggedIn(window, QString::fromLatin1(kAdminPassword), language);
}

} // namespace shelltest
