// Every tab page of the main window as a user meets it after a connect, in Chinese and in
// English, saved as pictures: the English texts are longer and are where cut or overlapping
// captions show first. Every control shown lies wholly inside the client area, where the
// painted caption bar and frame cannot hide it, and the parameter page's terminal view inside
// its page, its lists' columns fitting their width.
#include <gtest/gtest.h>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "pages/CParamDlg.h"
#include "pages/controls/ClistCtrlX.h"
#include "widgets/CButX.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/support/Screenshots.h"
#include "tests/doubles/MessageBoxRecorder.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>

namespace {

void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

// The shown widgets under `parent` that reach outside `client`, each with its rectangle in the
// client's coordinates. A scroll area's inside moves within the area and is not looked into.
void CollectOutside(const QWidget& client, const QWidget& parent, std::vector<std::string>& outside)
{
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        const QRect rect(child->mapTo(&client, QPoint(0, 0)), child->size());
        if (!client.rect().contains(rect)) {
            const QString name = child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                               : child->objectName();
            outside.push_back(QStringLiteral("%1 %2,%3 %4x%5")
                                  .arg(name)
                                  .arg(rect.x())
                                  .arg(rect.y())
                                  .arg(rect.width())
                                  .arg(rect.height())
                                  .toStdString());
        }
        if (qobject_cast<QAbstractScrollArea*>(child) == nullptr)
            CollectOutside(client, *child, outside);
    }
}

// The shown widgets under `area` that reach outside it.
std::vector<std::string> WidgetsOutside(const QWidget& area)
{
    std::vector<std::string> outside;
    CollectOutside(area, area, outside);
    return outside;
}

// The shown lists under `page` whose columns do not fit: they show a horizontal scroll bar.
std::vector<std::string> ListsScrolledSideways(const QWidget& page)
{
    std::vector<std::string> scrolled;
    for (const ClistCtrlX* list : page.findChildren<ClistCtrlX*>())
        if (list->isVisible() && list->horizontalScrollBar()->isVisible())
            scrolled.push_back(QStringLiteral("%1,%2 %3x%4")
                                   .arg(list->x())
                                   .arg(list->y())
                                   .arg(list->width())
                                   .arg(list->height())
                                   .toStdString());
    return scrolled;
}

std::vector<std::string> WidgetsOutsideTheClientArea(const CKVTDlg_2Dlg& window)
{
    return WidgetsOutside(*window.ClientArea());
}

TEST(MainWindowPagesScreenshotTest, EveryPageAfterAConnectLiesInsideTheClientAreaInChineseAndEnglish)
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
    const Controller controllers[] = {{1, 1}, {2, 1}, {3, 33}, {4, 1}};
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
                EXPECT_EQ(WidgetsOutsideTheClientArea(*window), std::vector<std::string>{}) << name;
                testsupport::SaveScreenshot(QStringLiteral("main-%1-kind%2-%3.png")
                                                .arg(QString::fromLatin1(name))
                                                .arg(c.simKind)
                                                .arg(QString::fromLatin1(language.tag)),
                                            *window);
            }
            // The parameter page's terminal view: its groups and lists stay inside the page, and
            // every list's columns fit in it.
            window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
            window->ParamPage()->FunctionButton(CParamDlg::kFnShowTerminal)->click();
            processEvents();
            EXPECT_EQ(WidgetsOutside(*window->ParamPage()), std::vector<std::string>{});
            EXPECT_EQ(ListsScrolledSideways(*window->ParamPage()), std::vector<std::string>{});
            EXPECT_EQ(WidgetsOutsideTheClientArea(*window), std::vector<std::string>{});
            testsupport::SaveScreenshot(QStringLiteral("main-param-terminals-kind%1-%2.png")
                                            .arg(c.simKind)
                                            .arg(QString::fromLatin1(language.tag)),
                                        *window);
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
