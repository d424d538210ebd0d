#pragma once
// The fixture of the page suites that drive the whole main window: the program's database built
// from the shipped seed tables, its pictures, connect prompts that answer from a script, and the
// window started and logged in as admin, with its message boxes recorded instead of shown.
// A suite derives its own fixture and adds the page it looks at; what the start-up said in boxes
// is left for the suite to keep or clear.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "devicelink/LinkTablesLock.h"
#include "pages/CStateDlg.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/app_shell/ShellSession.h"

namespace shelltest {

class LoggedInWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.databasePath = QString::fromStdString(buildDatabase(folder));
        environment.pictureFolder = QStringLiteral(VURN_PROGRAM_DIR "/SoftResoure/Pic");
        environment.prompts = &connectPrompts;
        window = std::make_unique<CKVTDlg_2Dlg>(environment);
        ASSERT_TRUE(startLoggedIn(*window));
    }
    void TearDown() override
    {
        window.reset();
        ProcessEvents();
    }

    static void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

    std::string text(int index) const { return window->SoftLanguage().at(static_cast<std::size_t>(index)); }

    bool WaitFor(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30))
    {
        return waitFor(
            done, [] { ProcessEvents(); }, bound);
    }
    // Holds the connection's tables against a running worker for as long as it lives: a test
    // reads or sets the values of a table the worker polls under it, and keeps copies.
    LinkTablesLock HoldTables() const
    {
        const CStateDlg& monitor = *window->StatePage();
        return LinkTablesLock(monitor.m_pRegComm, monitor.m_pExtComm);
    }
    // A click with the mouse in the middle of the button, and what it set off handled.
    void Click(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ProcessEvents();
    }

    platform::MessageBoxRecorder boxes;
    TempFolder folder;
    ScriptedPrompts connectPrompts;
    CKVTDlg_2Dlg::Environment environment;
    std::unique_ptr<CKVTDlg_2Dlg> window;
};

} // namespace shelltest
