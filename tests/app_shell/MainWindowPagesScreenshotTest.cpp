// Every tab page of the main window as a user meets it after a connect, in Chinese and in
// English, saved as pictures: the English texts are longer and are where cut or overlapping
// captions show first.
#include <gtest/gtest.h>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "widgets/CButX.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>

namespace {

void processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(MainWindowPagesScreenshotTest, EveryPageAfterAConnectInChineseAndEnglish)
{
    struct Language {
        int id;
        const char* tag;
    };
    const Language languages[] = {{LANG_CHINESE, "zh"}, {LANG_ENGLISH, "en"}};
    struct Controller {
        int simKind;
        int address;
    };
    const Controller controllers[] = {{2, 1}, {3, 33}};
    const std::pair<int, const char*> pages[] = {{CKVTDlg_2Dlg::kTabMonitor, "monitor"},
                                                 {CKVTDlg_2Dlg::kTabParam, "param"},
                                                 {CKVTDlg_2Dlg::kTabWave, "wave"},
                                                 {CKVTDlg_2Dlg::kTabData, "data"},
                                                 {CKVTDlg_2Dlg::kTabHelp, "help"}};

    for (const Language& language : languages) {
        SCOPED_TRACE(language.tag);
        platform::MessageBoxRecorder boxes;
        shelltest::TempFolder folder;
        shelltest::ScriptedPrompts prompts;
        CKVTDlg_2Dlg::Environment environment;
        environment.databasePath = QString::fromStdString(shelltest::buildDatabase(folder));
        environment.prompts = &prompts;
        auto window = std::make_unique<CKVTDlg_2Dlg>(environment);
        ASSERT_TRUE(shelltest::startLoggedIn(*window, language.id));
        EXPECT_EQ(window->m_nLanguage, language.id);
        boxes.clear();

        for (const Controller& c : controllers) {
            SCOPED_TRACE("simulated kind " + std::to_string(c.simKind));
            shelltest::SimulatedController controller(c.simKind, c.address);
            ASSERT_TRUE(controller.started());
            window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
            processEvents();
            ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
            for (const auto& [tab, name] : pages) {
                window->TabButton(tab)->click();
                processEvents();
                EXPECT_EQ(window->m_nCurTab, tab) << name;
                testsupport::SaveScreenshot(QStringLiteral("main-%1-kind%2-%3.png")
                                                .arg(QString::fromLatin1(name))
                                                .arg(c.simKind)
                                                .arg(QString::fromLatin1(language.tag)),
                                            *window);
            }
            EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
            prompts.confirm = true;
            window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click(); // disconnect
            processEvents();
            EXPECT_FALSE(window->m_bOnline);
        }
        window.reset();
        processEvents();
    }
}

} // namespace
