// The page base under the five tab pages: the keys every page swallows, and what a lost link
// does to the pages that follow the connection, whether a worker posts it or a command sends it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>
#include <memory>
#include <vector>

#include "pages/CDateOperDlg.h"
#include "pages/CErrHelpDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CStateDlg.h"
#include "pages/CWaveDlg.h"
#include "platform/MessageTargetRegistry.h"
#include "widgets/CButX.h"
#include "tests/doubles/QueuedMessageTarget.h"
#include "platform/WindowMessages.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

// Builds each tab page through a factory function, so a table row stands for a page and one test
// body covers them all. The key test sends presses straight to a page and reads the accepted flag.
// The link test puts a page online with its own link state, delivers WM_COMM_LOST by post or by
// send, and then checks both the page and a recording target in the main window's place. That
// target must be registered before its handle goes into m_hMainWnd, and a posted message needs
// processEvents before its effect can be checked.
struct PageCase {
    const char* name;
    std::function<std::unique_ptr<TabPage>()> make;
};

const std::vector<PageCase>& AllPages()
{
    static const std::vector<PageCase> pages = {
        {"monitor", [] { return std::make_unique<CStateDlg>(); }},
        {"parameters", [] { return std::make_unique<CParamDlg>(); }},
        {"waveform", [] { return std::make_unique<CWaveDlg>(); }},
        {"data management", [] { return std::make_unique<CDateOperDlg>(); }},
        {"fault help", [] { return std::make_unique<CErrHelpDlg>(); }},
    };
    return pages;
}

// sendEvent returns after the page has handled the event, so the flag can be read from the local
// object. Qt builds key events as accepted and QWidget's default handler ignores them, which is
// how an unhandled key such as Qt::Key_A gives false.
bool KeyIsSwallowed(QWidget& page, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &press);
    return press.isAccepted();
}

// The main window as a lost link reaches it: a target that records what is sent to it.
struct MainWindowStandIn {
    platform::QueuedMessageTarget target;
    // Refers to target, so it must stay declared after it: it is then built second and destroyed
    // first.
    platform::MessageTargetRegistration registration{target};
};

} // namespace

TEST(TabPage, EveryPageSwallowsEnterEscAndSpaceAndLeavesOtherKeys)
{
    const struct {
        int key;
        bool swallowed;
    } keys[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, true},
                {Qt::Key_Space, true},  {Qt::Key_A, false},    {Qt::Key_F2, false}};
    for (const PageCase& c : AllPages()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TabPage> page = c.make();
        EXPECT_FALSE(page->isVisible());
        for (const auto& k : keys)
            EXPECT_EQ(KeyIsSwallowed(*page, k.key), k.swallowed) << "key " << k.key;
    }
}

TEST(TabPage, ALostLinkTakesThePageOfflineDropsItsLinkStateAndTellsTheMainWindowOnce)
{
    struct LinkedCase {
        const char* name;
        std::function<std::unique_ptr<TabPage>()> make;
        // Sets the page's own link state, and then tells whether it was dropped.
        std::function<void(TabPage&)> startLinkState;
        std::function<bool(TabPage&)> linkStateDropped;
    };
    const LinkedCase pages[] = {
        {"monitor", [] { return std::make_unique<CStateDlg>(); },
         [](TabPage& p) { static_cast<CStateDlg&>(p).m_bFirstData = true; },
         [](TabPage& p) { return !static_cast<CStateDlg&>(p).m_bFirstData; }},
        {"parameters",
         [] {
             auto page = std::make_unique<CParamDlg>();
             // The check for this page compares a button caption, so the page needs a text table
             // to take it from.
             page->m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
             return page;
         },
         [](TabPage& p) { static_cast<CParamDlg&>(p).m_bThreadRunning = true; },
         [](TabPage& p) {
             auto& params = static_cast<CParamDlg&>(p);
             return !params.m_bThreadRunning && !params.ReadingEnabled()
                    && params.RealTimeButton()->text() == QStringLiteral("<197>");
         }},
        {"waveform", [] { return std::make_unique<CWaveDlg>(); },
         [](TabPage& p) { static_cast<CWaveDlg&>(p).m_bSampling = true; },
         [](TabPage& p) { return !static_cast<CWaveDlg&>(p).m_bSampling; }},
    };
    const struct {
        const char* name;
        std::function<void(TabPage&)> deliver;
    } deliveries[] = {
        {"posted by the worker",
         [](TabPage& p) {
             // Posting only queues the message; processEvents runs the page's handler before the
             // expectations are read.
             platform::postMessageTo(p.Handle(), platform::WM_COMM_LOST, 0, 0);
             QCoreApplication::processEvents();
         }},
        {"sent after a failed command", [](TabPage& p) { EXPECT_EQ(p.Send(platform::WM_COMM_LOST, 0, 0), 0); }},
    };
    for (const LinkedCase& c : pages) {
        for (const auto& d : deliveries) {
            SCOPED_TRACE(std::string(c.name) + ", " + d.name);
            // A new target for each pair of page and delivery keeps an earlier pair's message out
            // of sent(). It is declared before the page and so outlives it.
            MainWindowStandIn mainWindow;
            std::unique_ptr<TabPage> page = c.make();
            page->m_hMainWnd = mainWindow.registration.handle();
            page->m_bOnline = true;
            c.startLinkState(*page);

            d.deliver(*page);
            EXPECT_FALSE(page->m_bOnline);
            EXPECT_TRUE(c.linkStateDropped(*page));
            // The whole list is compared, so a second notice to the main window fails as surely as
            // a lacking one.
            EXPECT_EQ(mainWindow.target.sent(), (std::vector<platform::WindowMessage>{{platform::WM_COMM_LOST, 0, 0}}));
            EXPECT_EQ(mainWindow.target.count(), 0U);
        }
    }
}
