// The main window on the offscreen platform: start-up through a scripted login, the tab bar,
// connect against the simulated controller, the loss of the link (also as a page reports it),
// disconnect, and connects that fail without touching the previous connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "widgets/CButX.h"
#include "widgets/CSetComDlg.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CDateOperDlg.h"
#include "pages/CErrHelpDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CStateDlg.h"
#include "pages/controls/ClistCtrlX.h"
#include "pages/CWaveDlg.h"
#include "platform/WindowMessages.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/support/DamagedDatabase.h"
#include "tests/support/Screenshots.h"
#include "tests/doubles/MessageBoxRecorder.h"

namespace {

// Runs the events that are waiting, for at most 20 ms. It is also the pump handed to waitFor, so
// that a wait lets timers, repaints and posted messages run between two checks of its condition.
void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

namespace fs = std::filesystem;

// The window is created here but not started: a test calls startUp, or scripts the login itself
// and calls OnInitDialog. A test that changes the environment afterwards has to create a new
// window from it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.databasePath = QString::fromStdString(shelltest::buildDatabase(folder));
        environment.prompts = &prompts;
        // The list is read through the fixture at the time of the call, so a test can plug in or
        // remove a device while the window runs, just by changing `devices`.
        environment.serialDevices = [this] { return devices; };
        window = std::make_unique<CKVTDlg_2Dlg>(environment);
    }
    void TearDown() override
    {
        // The window goes while the database folder, the prompts and the message recorder still
        // exist. The events its end leaves behind then run here and not in the next test.
        window.reset();
        processEvents();
    }

    // Types name and password into the login window once it runs, then presses OK (or Cancel).
    void scriptLogin(const QString& name, const QString& password, bool cancel = false)
    {
        // OnInitDialog does not return until the login is answered, so the answer has to be queued
        // before that call. The zero timer fires once the login's event loop runs, and with the
        // window as its context it is dropped if the window is destroyed first.
        QTimer::singleShot(0, window.get(), [this, name, password, cancel] {
            CLoadDlg& login = window->LoginDialog();
            login.UserNameEdit()->setText(name);
            login.PasswordEdit()->setText(password);
            (cancel ? login.CancelButton() : login.OkButton())->click();
        });
        // A super user or administrator meets the administration dialog next: leave it at once.
        auto* leaveAdministration = new QTimer(window.get());
        // Looks every 10 ms whether the administration dialog is the active modal window, leaves
        // it once and then removes itself. If that dialog never comes, as after a cancelled login,
        // the timer runs on until the window, its parent, is destroyed.
        QObject::connect(leaveAdministration, &QTimer::timeout, leaveAdministration, [leaveAdministration] {
            if (auto* admin = qobject_cast<CAdminDlg*>(QApplication::activeModalWidget())) {
                admin->OnBnClickedOk();
                leaveAdministration->deleteLater();
            }
        });
        leaveAdministration->start(10);
    }
    // Logs in as the administrator and leaves an empty message record, so later checks can compare
    // the whole record. A failed ASSERT in here ends this helper and not the test that called it.
    void startUp()
    {
        scriptLogin(QStringLiteral("admin"), QString::fromLatin1(shelltest::kAdminPassword));
        ASSERT_TRUE(window->OnInitDialog());
        // What the start-up said about pictures is not what these tests look at.
        boxes.clear();
    }
    // Gives the UI text of that number in the language now loaded, for comparison with captions.
    // An index past the table throws instead of giving an empty caption that could match by
    // chance.
    QString text(int index) const
    {
        return QString::fromStdString(window->SoftLanguage().at(static_cast<std::size_t>(index)));
    }
    CButX* tab(int number) const { return window->TabButton(number); }
    // One button serves both ways: offline the click connects, online it disconnects if the prompt
    // is confirmed. A second call in a test is therefore the disconnect, and a test must know
    // which state it is in.
    void connect()
    {
        tab(CKVTDlg_2Dlg::kConnectButton)->click();
        processEvents();
    }
    void saveScreenshot(const char* name) { testsupport::SaveScreenshot(QString::fromLatin1(name), *window); }

    platform::MessageBoxRecorder boxes;
    shelltest::TempFolder folder;
    shelltest::ScriptedPrompts prompts;
    std::vector<platform::SerialDevice> devices; // the PC's serial devices as the connect finds them
    CKVTDlg_2Dlg::Environment environment;
    std::unique_ptr<CKVTDlg_2Dlg> window;
};

TEST_F(MainWindowTest, StartsOfflineWithTheTabBarInPlace)
{
    startUp();
    EXPECT_TRUE(window->isVisible());
    // The frame takes 5 pixels at the left, right and bottom and 26 at the top: 5 + 990 + 5 = 1000
    // and 26 + 699 + 5 = 730. Pages start at row 76, right under the buttons' last row 75, and 76
    // + 623 = 699 takes them to the bottom of the client area.
    EXPECT_EQ(window->size(), QSize(1000, 730));
    // The bar and the pages are laid out for the client area inside the painted frame.
    EXPECT_EQ(window->ClientArea()->geometry(), QRect(5, 26, 990, 699));
    EXPECT_EQ(window->PageRect(), QRect(0, 76, 990, 623));
    EXPECT_EQ(window->m_strCaption, QStringLiteral("VURN V1.11"));
    EXPECT_EQ(window->m_User.UserName, "admin");
    EXPECT_EQ(window->m_User.nUserLimit, UL_SUPER);
    EXPECT_EQ(window->m_nLanguage, LANG_CHINESE);
    EXPECT_FALSE(window->m_bOnline);

    // `caption` is the number of the UI text the button has to show, not the text itself, so the
    // check holds for the language loaded.
    struct Expected {
        int tab;
        QRect rect;
        bool enabled;
        int caption;
    };
    // Both corners of such a rectangle belong to it: (2,50) to (163,75) is 162 wide and 26 high,
    // and the next button starts at 165, which leaves column 164 free. Before the first connect
    // the monitor and parameter tabs are disabled, while the others can be used offline.
    const Expected buttons[] = {
        {CKVTDlg_2Dlg::kConnectButton, QRect(QPoint(2, 50), QPoint(163, 75)), true, 38},
        {CKVTDlg_2Dlg::kTabMonitor, QRect(QPoint(165, 50), QPoint(328, 75)), false, 40},
        {CKVTDlg_2Dlg::kTabParam, QRect(QPoint(330, 50), QPoint(493, 75)), false, 41},
        {CKVTDlg_2Dlg::kTabWave, QRect(QPoint(495, 50), QPoint(658, 75)), true, 42},
        {CKVTDlg_2Dlg::kTabData, QRect(QPoint(660, 50), QPoint(823, 75)), true, 43},
        {CKVTDlg_2Dlg::kTabHelp, QRect(QPoint(825, 50), QPoint(985, 75)), true, 45},
    };
    for (const Expected& b : buttons) {
        SCOPED_TRACE(b.tab);
        EXPECT_EQ(tab(b.tab)->geometry(), b.rect);
        EXPECT_EQ(tab(b.tab)->isEnabled(), b.enabled);
        EXPECT_EQ(tab(b.tab)->text(), text(b.caption));
        EXPECT_TRUE(tab(b.tab)->isVisible());
    }
    EXPECT_FALSE(tab(CKVTDlg_2Dlg::kTabAnalyse)->isVisible());
    EXPECT_FALSE(tab(CKVTDlg_2Dlg::kTabAnalyse)->isEnabled());
    // No page shows before a tab asks for one.
    for (QWidget* page : std::initializer_list<QWidget*>{window->StatePage(), window->ParamPage(), window->WavePage(),
                                                         window->DataPage(), window->HelpPage()}) {
        EXPECT_EQ(page->parentWidget(), window->ClientArea());
        EXPECT_FALSE(page->isVisible());
    }
    saveScreenshot("main-offline.png");
}

TEST_F(MainWindowTest, CancelledLoginEndsBeforeTheWindowShows)
{
    scriptLogin({}, {}, true);
    // The false result tells the caller that there is no window to run. The check of the page's
    // parent below is the counterpart of the start-up test, where the pages are children of the
    // client area.
    EXPECT_FALSE(window->OnInitDialog());
    EXPECT_TRUE(window->m_bLoginFailed);
    EXPECT_FALSE(window->isVisible());
    // No page was created as a window of the main window.
    EXPECT_EQ(window->StatePage()->parentWidget(), nullptr);
    window->PostNcDestroy();
}

// Until the UI-text table is loaded after the login no UI text exists: a database that cannot
// be read shows its own error, once, and the login window's fixed text; no UI text in its
// built-in English.
TEST_F(MainWindowTest, ADatabaseThatCannotBeReadShowsItsErrorOnceWhileNoUiTextExists)
{
    const std::string dbPath = environment.databasePath.toStdString();
    struct Case {
        const char* what;
        std::function<void()> damage;
        bool logIn; // else the login is cancelled
        std::vector<std::string> shown;
    };
    // The texts are expected in exactly this order. In the last case the login succeeds although
    // the text table is damaged, so the table is read again after it and its error comes a second
    // time, now without the login window's fixed text.
    const std::vector<Case> cases = {
        {"missing",
         [&] { fs::remove(dbPath); },
         false,
         {"unable to open database file: " + dbPath, "Read DB Language Failure"}},
        {"no database",
         [&] { std::ofstream(dbPath, std::ios::binary | std::ios::trunc) << std::string(8192, 'x'); },
         false,
         {"file is not a database: " + dbPath, "Read DB Language Failure"}},
        {"a damaged text table",
         [&] { testsupport::DamageTable(dbPath, "ZUNT_SoftLanguage"); },
         false,
         {"database disk image is malformed", "Read DB Language Failure"}},
        {"a damaged text table, logged in",
         [&] { testsupport::DamageTable(dbPath, "ZUNT_SoftLanguage"); },
         true,
         {"database disk image is malformed", "Read DB Language Failure", "database disk image is malformed"}},
    };
    // The damage destroys the file, so an intact copy is kept beside it and put back before each
    // case. Otherwise a case would start from the damage of the one before.
    const fs::path pristine = folder.path() / "pristine.db";
    fs::copy_file(dbPath, pristine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old window is gone before its database file is replaced, and the new one is created
        // after the damage is done, so that its start-up meets the damaged file.
        window.reset();
        fs::copy_file(pristine, dbPath, fs::copy_options::overwrite_existing);
        c.damage();
        window = std::make_unique<CKVTDlg_2Dlg>(environment);
        // What the constructor may have reported is dropped; the comparison covers the messages of
        // OnInitDialog alone.
        boxes.clear();
        if (c.logIn)
            scriptLogin(QStringLiteral("admin"), QString::fromLatin1(shelltest::kAdminPassword));
        else
            scriptLogin({}, {}, true);
        // The result follows the login and not the state of the text table: unreadable texts do
        // not stop a user who has logged in.
        EXPECT_EQ(window->OnInitDialog(), c.logIn);
        // Messages about pictures are left out here for the same reason startUp clears them; all
        // others count, so a repeated or additional error fails the comparison.
        std::vector<std::string> shown;
        for (const std::string& text : boxes.texts())
            if (text.find("picture") == std::string::npos)
                shown.push_back(text);
        EXPECT_EQ(shown, c.shown);
        window->PostNcDestroy();
    }
}

TEST_F(MainWindowTest, TabsShowTheirPagesAndTheMonitorNeedsAConnection)
{
    startUp();
    tab(CKVTDlg_2Dlg::kTabHelp)->click();
    EXPECT_TRUE(window->HelpPage()->isVisible());
    EXPECT_EQ(window->HelpPage()->geometry(), window->PageRect());
    EXPECT_EQ(window->m_nCurTab, CKVTDlg_2Dlg::kTabHelp);
    EXPECT_TRUE(window->m_bPageShown);

    tab(CKVTDlg_2Dlg::kTabWave)->click();
    // A second click on the tab that is already current must leave its page shown and not toggle
    // it away.
    tab(CKVTDlg_2Dlg::kTabWave)->click();
    EXPECT_TRUE(window->WavePage()->isVisible());
    EXPECT_FALSE(window->HelpPage()->isVisible());
    EXPECT_EQ(window->m_nCurTab, CKVTDlg_2Dlg::kTabWave);
    // The current tab has the lighter base colour. The help tab was current before, so its grey
    // shows that a change of tab also resets the button it leaves.
    EXPECT_EQ(tab(CKVTDlg_2Dlg::kTabWave)->m_crBase, QColor(236, 240, 243));
    EXPECT_EQ(tab(CKVTDlg_2Dlg::kTabHelp)->m_crBase, QColor(200, 200, 200));

    // Offline the monitor says so and the current tab and page stay.
    window->OnBnClickedMonitor();
    // The handler is called directly because the monitor's button is disabled offline, and a click
    // on a disabled button does nothing. The handler has to refuse by itself.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{window->SoftLanguage()[46]});
    EXPECT_EQ(window->m_nCurTab, CKVTDlg_2Dlg::kTabWave);
    EXPECT_TRUE(window->WavePage()->isVisible());
}

// `simKind` selects what the simulated controller plays, and `kind` is the device model the window
// must recognise from it. The 40-floor variant has the same device name in its caption as the
// ZUNT0612 and differs by the added last part.
struct ConnectCase {
    int simKind;
    int kind;
    const char* caption;
    int topFloor;
};

TEST_F(MainWindowTest, ConnectShowsTheMonitorAndDisconnectGoesBackOffline)
{
    startUp();
    // All cases run in one window, so each connect also has to replace the model of the one
    // before. The top floors 9, 16, 40 and 20 make the shaft grow and then shrink again.
    const ConnectCase cases[] = {
        {1, DM_ZUNT0408, "VURN V1.11 ------ Device: ZUNT0408 ----- Engine: Asynchronous", 9},
        {2, DM_ZUNT0612, "VURN V1.11 ------ Device: ZUNT0612 ----- Engine: Sync", 16},
        {4, DM_ZUNT0612_40FLOOR, "VURN V1.11 ------ Device: ZUNT0612 ----- Engine: Sync ----- Nonstandard: 40 floors",
         40},
        {3, DM_ZUNT0920, "VURN V1.11 ------ Device: ZUNT0920 ----- Engine: Asynchronous", 20},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE("simulated kind " + std::to_string(c.simKind));
        // Kind 3 is simulated at station address 33 and the others at 1, so the connect has to
        // find controllers at both addresses.
        shelltest::SimulatedController controller(c.simKind, c.simKind == 3 ? 33 : 1);
        ASSERT_TRUE(controller.started());
        connect();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        EXPECT_EQ(window->m_strCaption.toStdString(), c.caption);
        EXPECT_EQ(window->m_nDeviceModel, c.kind);
        EXPECT_EQ(window->Floors().topFloor, c.topFloor);
        EXPECT_EQ(window->Floors().floors[0].FloorText, "1");
        EXPECT_EQ(window->m_nCurTab, CKVTDlg_2Dlg::kTabMonitor);
        EXPECT_TRUE(window->StatePage()->isVisible());
        EXPECT_TRUE(window->StatePage()->m_bOnline);
        EXPECT_EQ(window->StatePage()->m_nDeviceModel, c.kind);
        EXPECT_EQ(window->ParamPage()->m_nDeviceModel, c.kind);
        // The fault help keeps the kind found at connect.
        EXPECT_EQ(window->HelpPage()->m_nDeviceModel, c.kind == DM_ZUNT0612_40FLOOR ? DM_ZUNT0612 : c.kind);
        // The page points into the window's own tables and holds no copy. Whenever the window
        // takes over new tables, the page must be given the new address as well.
        EXPECT_EQ(window->ParamPage()->m_pParams, &window->Tables()->params);
        EXPECT_TRUE(CDeviceComm::IsThreadRunning());
        for (int enabled : {CKVTDlg_2Dlg::kTabMonitor, CKVTDlg_2Dlg::kTabParam, CKVTDlg_2Dlg::kTabWave,
                            CKVTDlg_2Dlg::kTabData, CKVTDlg_2Dlg::kTabHelp, CKVTDlg_2Dlg::kConnectButton})
            EXPECT_TRUE(tab(enabled)->isEnabled()) << enabled;
        EXPECT_EQ(tab(CKVTDlg_2Dlg::kConnectButton)->text(), text(39));
        if (c.simKind == 2)
            saveScreenshot("main-connected.png");

        // A refused prompt has to leave the connection as it is. The confirmed one that follows
        // must also stop the communication thread and take the pages offline.
        prompts.confirm = false;
        connect();
        EXPECT_TRUE(window->m_bOnline);

        prompts.confirm = true;
        connect();
        EXPECT_FALSE(window->m_bOnline);
        EXPECT_FALSE(CDeviceComm::IsThreadRunning());
        EXPECT_FALSE(window->StatePage()->m_bOnline);
        EXPECT_FALSE(window->ParamPage()->m_bOnline);
        EXPECT_EQ(tab(CKVTDlg_2Dlg::kConnectButton)->text(), text(38));
        // The parameter tab stays usable after a disconnect, unlike at start-up, because the
        // tables of the last controller remain loaded. The monitor has nothing to show without a
        // link.
        EXPECT_FALSE(tab(CKVTDlg_2Dlg::kTabMonitor)->isEnabled());
        EXPECT_TRUE(tab(CKVTDlg_2Dlg::kTabParam)->isEnabled());
        EXPECT_EQ(window->ParamPage()->RealTimeButton()->text(), text(47));
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
    }
}

// A lost link differs from a disconnect by the user: it reports the missing reply in a message,
// and the monitor's tab stays enabled, where the disconnect disables it.
TEST_F(MainWindowTest, ALostLinkDropsToOfflineAndAReconnectWorks)
{
    startUp();
    shelltest::SimulatedController controller(1);
    ASSERT_TRUE(controller.started());
    connect();
    ASSERT_TRUE(window->m_bOnline);
    ASSERT_TRUE(CDeviceComm::IsThreadRunning());

    controller.sim().injectFault(zuntsim::FaultKind::NoReply, 100);
    // Nothing is clicked here. The running communication notices the silence, and the window goes
    // offline while events are processed, so the test has to pump them while it waits.
    ASSERT_TRUE(shelltest::waitFor([&] { return !window->m_bOnline; }, processEvents));
    EXPECT_EQ(tab(CKVTDlg_2Dlg::kConnectButton)->text(), text(38));
    EXPECT_FALSE(window->StatePage()->m_bOnline);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{window->SoftLanguage()[kUiNoReply]});
    // The tabs stay as they were online.
    EXPECT_TRUE(tab(CKVTDlg_2Dlg::kTabMonitor)->isEnabled());

    // The remaining faults and the recorded message have to go first: the faults would disturb the
    // reconnect, and the old message would be taken for one of its own.
    controller.sim().clearFaults();
    boxes.clear();
    connect();
    EXPECT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
    EXPECT_TRUE(CDeviceComm::IsThreadRunning());
}

TEST_F(MainWindowTest, ThePagesThatFollowTheConnectionGoOnlineAndAnyOfThemEndsItOnALostLink)
{
    startUp();
    shelltest::SimulatedController controller(2);
    ASSERT_TRUE(controller.started());
    const std::pair<const char*, TabPage*> pages[] = {
        {"monitor", window->StatePage()}, {"parameters", window->ParamPage()}, {"waveform", window->WavePage()}};
    for (const auto& [losing, losingPage] : pages) {
        SCOPED_TRACE(std::string("lost on the ") + losing + " page");
        // Every round starts offline, since the loss at the end of the previous one ended the
        // connection. If it had not, this click would be a disconnect.
        connect();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        for (const auto& [name, page] : pages) {
            EXPECT_TRUE(page->m_bOnline) << name;
            EXPECT_EQ(page->m_hMainWnd, window->Handle()) << name;
        }

        // As a page's failed command does: the worker stops, then the page learns of the loss.
        window->StopComm();
        // The message goes to one page alone. That the window and the other two pages are offline
        // afterwards shows that the page passes the loss on.
        losingPage->Send(platform::WM_COMM_LOST, 0, 0);
        EXPECT_FALSE(window->m_bOnline);
        for (const auto& [name, page] : pages)
            EXPECT_FALSE(page->m_bOnline) << name;
        EXPECT_EQ(tab(CKVTDlg_2Dlg::kConnectButton)->text(), text(38));
    }
}

TEST_F(MainWindowTest, AFailedConnectKeepsThePreviousConnection)
{
    startUp();
    {
        shelltest::SimulatedController controller(1);
        ASSERT_TRUE(controller.started());
        connect();
        ASSERT_TRUE(window->m_bOnline);
        connect(); // disconnect
        ASSERT_FALSE(window->m_bOnline);
    }
    // Taken after a complete connect and disconnect, so there is something to keep. The tables are
    // later compared by address: even an equal set loaded afresh would count as a change.
    const DeviceTables* tables = window->Tables();
    const QString caption = window->m_strCaption;
    const std::string version = window->m_strVersion;
    // Makes the tables of the ZUNT0612 incomplete while those of the ZUNT0408, already loaded, are
    // untouched. The second case thus finds its controller and fails later, when it loads the
    // tables.
    ASSERT_TRUE(window->DBOper()->AdoConn()->ExecuteSql("DROP TABLE \"ZUNT0612_RealTime\""));

    struct Case {
        const char* name;
        int simKind;
        std::string text;
    };
    const auto& texts = window->SoftLanguage();
    const Case cases[] = {{"no port", 0, texts[51] + "\n/nonexistent/tty: " + texts[kUiNoSuchDevice]},
                          {"tables of the new model unreadable", 2, texts[54]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<shelltest::SimulatedController> controller;
        // Without a controller, COM1 is pointed at a path that does not exist, so the connect
        // fails at opening the port, before any exchange with a device.
        if (c.simKind != 0)
            controller = std::make_unique<shelltest::SimulatedController>(c.simKind);
        else
            platform::setSerialDevicePath("COM1", "/nonexistent/tty");
        boxes.clear();
        connect();
        EXPECT_FALSE(window->m_bOnline);
        ASSERT_FALSE(boxes.texts().empty());
        // The last message is the one compared, because others may come before it.
        EXPECT_EQ(boxes.texts().back(), c.text);
        EXPECT_EQ(window->Tables(), tables);
        EXPECT_EQ(window->ParamPage()->m_pParams, &tables->params);
        EXPECT_EQ(window->m_nDeviceModel, DM_ZUNT0408);
        EXPECT_EQ(window->m_strCaption, caption);
        EXPECT_EQ(window->m_strVersion, version);
        EXPECT_EQ(window->DBOper()->m_nDeviceKind, DM_ZUNT0408);
        // The path set for COM1 belongs to the whole process and not to the window, so it is reset
        // after each case and cannot reach the next case or a later test.
        platform::setSerialDevicePath("COM1", "");
    }
}

TEST_F(MainWindowTest, AUsbAdapterConnectsOnTheNameItTakesWithoutAPortsLine)
{
    // The simulated controller behind a pty that the device list presents as a USB adapter
    // beside a built-in port; nothing pins a port name. The port dialog is the program's own.
    shelltest::SimulatedController controller(shelltest::SimulatedController::DemoConfig(2), false);
    ASSERT_TRUE(controller.started());
    // Checks the precondition: a path left over for COM1 would decide the connect instead of the
    // device list.
    ASSERT_EQ(platform::serialDevicePath("COM1"), "");
    devices = {{platform::SerialDeviceKind::BuiltIn, 0, "/dev/ttyS0", "", ""},
               {platform::SerialDeviceKind::Adapter, -1, controller.sim().slavePath(), "FT232R USB UART",
                "by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0"}};
    // Without scripted prompts the real port dialog opens. The window from SetUp was created with
    // them, so a new one is needed.
    environment.prompts = nullptr;
    window = std::make_unique<CKVTDlg_2Dlg>(environment);
    startUp();

    std::string secondPortTip;
    auto* answer = new QTimer(window.get());
    // The connect blocks in the port dialog, so the answer has to come from a timer that runs in
    // the dialog's own event loop. Ticks before the dialog is open do nothing.
    QObject::connect(answer, &QTimer::timeout, answer, [answer, &secondPortTip] {
        auto* ports = qobject_cast<CSetComDlg*>(QApplication::activeModalWidget());
        if (ports == nullptr)
            return;
        // Stopped before the dialog is touched, so that a further tick cannot answer it again. Row
        // 1 is the adapter, the second entry of the device list, and m_nPort must be 1 afterwards.
        answer->stop();
        secondPortTip = ports->PortList()->itemData(1, Qt::ToolTipRole).toString().toStdString();
        ports->PortList()->setCurrentIndex(1);
        ports->BaudList()->setCurrentIndex(2);
        ports->OkButton()->click();
    });
    answer->start(10);
    connect();
    EXPECT_EQ(secondPortTip, controller.sim().slavePath() + "\nFT232R USB UART");
    ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
    EXPECT_EQ(window->m_nPort, 1);
    EXPECT_EQ(window->m_strCaption.toStdString(), "VURN V1.11 ------ Device: ZUNT0612 ----- Engine: Sync");
    EXPECT_EQ(window->Floors().topFloor, 16);
    EXPECT_EQ(window->m_nCurTab, CKVTDlg_2Dlg::kTabMonitor);
    EXPECT_TRUE(window->StatePage()->isVisible());
    EXPECT_TRUE(window->StatePage()->m_bOnline);
    EXPECT_TRUE(CDeviceComm::IsThreadRunning());
    // The monitor shows what the simulated controller reports.
    const auto valuesShown = [&] { return !window->StatePage()->ValueList()->GetItemText(0, 1).empty(); };
    // Being online does not mean that values have arrived. The first cell of the value column is
    // empty until then, so the floor is checked after it is filled.
    ASSERT_TRUE(shelltest::waitFor(valuesShown, processEvents));
    EXPECT_EQ(window->StatePage()->CurrentFloor(), 1);
    processEvents();
    saveScreenshot("main-connected-usb-adapter.png");
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

TEST_F(MainWindowTest, AnAdapterUnpluggedBetweenTwoConnectsLeavesItsNameWithoutADevice)
{
    startUp();
    shelltest::SimulatedController controller(shelltest::SimulatedController::DemoConfig(1), false);
    ASSERT_TRUE(controller.started());
    devices = {{platform::SerialDeviceKind::Adapter, -1, controller.sim().slavePath(), "", ""}};
    connect();
    ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
    connect(); // disconnect
    ASSERT_FALSE(window->m_bOnline);

    // The simulated controller goes on running and its path still exists; only the device list has
    // lost it. The connect must therefore fail on the name COM1, with the text for a name without
    // a device and not the one for a device path that cannot be opened.
    devices.clear();
    boxes.clear();
    connect();
    EXPECT_FALSE(window->m_bOnline);
    const auto& texts = window->SoftLanguage();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{texts[51] + "\nCOM1: " + texts[kUiNoSerialDevice]});
}

// The [Ports] lines are read again each time the port dialog opens: a line written, changed or
// removed while the program runs decides the next connect. A connect that finds no controller
// names the port and the device it stood for, on a line of its own.
TEST_F(MainWindowTest, PortsLinesWrittenWhileTheProgramRunsDecideTheNextConnect)
{
    const fs::path settings = folder.file("Settings.ini");
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before the window is created. This first version has no [Ports] lines.
    std::ofstream(settings) << "[Login]\nDefaultWord=\n";
    environment.settingsPath = QString::fromStdString(settings.string());
    window = std::make_unique<CKVTDlg_2Dlg>(environment);
    startUp();
    const auto& texts = window->SoftLanguage();
    // Replaces the whole file, so lines from an earlier call do not remain. The stream closes when
    // the function returns, before the next connect reads the file.
    const auto writePorts = [&settings](const std::string& lines) {
        std::ofstream(settings, std::ios::trunc) << "[Login]\nDefaultWord=\n" << lines;
    };

    connect();
    EXPECT_FALSE(window->m_bOnline);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{texts[51] + "\nCOM1: " + texts[kUiNoSerialDevice]});

    shelltest::SimulatedController controller(shelltest::SimulatedController::DemoConfig(1), false);
    ASSERT_TRUE(controller.started());
    writePorts("[Ports]\nCOM1=" + controller.sim().slavePath() + "\n");
    boxes.clear();
    connect();
    ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
    connect(); // disconnect
    ASSERT_FALSE(window->m_bOnline);

    // A controller at a station address no probe asks keeps silent.
    shelltest::SimulatedController silent(shelltest::SimulatedController::DemoConfig(1, 7), false);
    ASSERT_TRUE(silent.started());
    writePorts("[Ports]\nCOM1=" + silent.sim().slavePath() + "\n");
    boxes.clear();
    connect();
    EXPECT_FALSE(window->m_bOnline);
    // Here the port could be opened but nobody answered, so the text differs from the one for a
    // missing device and names the path behind COM1.
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{texts[kUiNoDeviceAnswered] + "\nCOM1: " + silent.sim().slavePath()});

    // Removing the line must also undo its effect: the path read for the last connect may not be
    // kept, and the first message comes back although the silent controller still runs.
    writePorts("");
    boxes.clear();
    connect();
    EXPECT_FALSE(window->m_bOnline);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{texts[51] + "\nCOM1: " + texts[kUiNoSerialDevice]});
}

} // namespace

// Counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    // Draws nothing. Qt merges several update requests into one paint, so the count shows how
    // often the events were really processed and not how often a repaint was asked for.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(MainWindowTest, AConnectRepaintsBetweenItsExchangesUnderTheWaitCursor)
{
    startUp();
    shelltest::SimulatedController controller(2);
    ASSERT_TRUE(controller.started());

    // A window that asks for a repaint every few milliseconds while the connect runs.
    PaintCounter probe;
    probe.resize(40, 40);
    probe.show();
    processEvents();
    bool connecting = false;
    int paintsBefore = 0;
    std::vector<int> cursorsSeen;
    QTimer ticker;
    // The ticks come only while events are processed. A connect that blocked the thread from start
    // to end would give no tick, no repaint and no cursor in the list.
    QObject::connect(&ticker, &QTimer::timeout, &probe, [&] {
        if (!connecting)
            return;
        probe.update();
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // -1 stands for no override cursor. Since only changes are stored, a steady wait cursor
        // gives one entry, while a gap in it would give three: the wait shape, -1 and the wait
        // shape again.
        const int shape = cursor != nullptr ? static_cast<int>(cursor->shape()) : -1;
        if (cursorsSeen.empty() || cursorsSeen.back() != shape)
            cursorsSeen.push_back(shape);
    });
    ticker.start(5);

    paintsBefore = probe.paints;
    connecting = true;
    // Clicked directly and not through connect(), which processes events after the click. Paints
    // from that later processing would be counted as if they had happened during the connect.
    tab(CKVTDlg_2Dlg::kConnectButton)->click();
    connecting = false;
    const int paintsDuring = probe.paints - paintsBefore;

    ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
    EXPECT_GT(paintsDuring, 10) << "the window repaints between the exchanges of the connect";
    EXPECT_EQ(cursorsSeen, std::vector<int>{static_cast<int>(Qt::WaitCursor)});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back once the connect has ended";
}

TEST_F(MainWindowTest, NoPieceOfTheCarStaysAboveTheShaftAfterAReconnectToALowerShaft)
{
    startUp();
    {
        // A kind-3 controller with its car at floor 19, near the top of its taller shaft.
        shelltest::SimulatedController controller(3, 33);
        ASSERT_TRUE(controller.started());
        connect();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        // The value is 0x40 plus the floor, 64 + 19 = 83, and calls the car to floor 19. The call
        // returns something that tests false when it is accepted.
        ASSERT_FALSE(controller.sim().extendedDevice()->call(zuntsim::ExtendedDevice::kCarCallRegister, 0x40 + 19));
        // Moves the simulated clock on by two minutes, so the car arrives without the test waiting
        // that long. The page learns of it with a later reading, hence the wait that follows.
        controller.sim().advance(std::chrono::minutes(2));
        ASSERT_TRUE(shelltest::waitFor([&] { return window->StatePage()->CurrentFloor() == 19; }, processEvents));
        processEvents();
        connect(); // disconnect
        ASSERT_FALSE(window->m_bOnline);
    }
    // The picture's white strip between the tab bar and the shaft (rows above y 18) and the
    // page right of the shaft keep no piece of the car, now and after a further reconnect.
    const QRect shaft(10, 18, 124, 583);
    for (int reconnect = 0; reconnect < 2; ++reconnect) {
        SCOPED_TRACE(reconnect == 0 ? "first connect to the lower shaft" : "a further reconnect");
        shelltest::SimulatedController controller(2);
        ASSERT_TRUE(controller.started());
        connect();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        processEvents();
        // The page is drawn into an image of its own, so the coordinates below are the page's and
        // not the window's.
        const QImage page = window->StatePage()->grab().toImage();
        if (reconnect == 0)
            saveScreenshot("main-monitor-after-kind3.png");
        // Counts the pixels of the drawing surface that lie outside the shaft and are not pure
        // white. The shaft covers columns 10 to 133 and rows 18 to 600; a remnant of the car
        // inside it would not be noticed here.
        int marked = 0;
        for (int y = 0; y < CStateDlg::kShaftSurfaceHeight; ++y)
            for (int x = 0; x < CStateDlg::kShaftSurfaceWidth; ++x)
                if (!shaft.contains(x, y) && page.pixelColor(x, y) != QColor(Qt::white))
                    ++marked;
        EXPECT_EQ(marked, 0);
        // The next round needs an offline window, or its connect() would end this connection
        // instead of making a new one.
        connect(); // disconnect
    }
}
