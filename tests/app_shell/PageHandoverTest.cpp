// What the main window hands its five tab pages: at start-up the texts, the language, the data
// store, file objects and painter, the channel definitions and the tab bar's layout values, its
// own handle to the pages that follow the link; at a connect the kind, address, version,
// protocol objects (the one of the connected kind as the link the page talks to the device
// through) and the tables of the connection, with the 40-floor kind reaching every page
// that follows the connection but the fault help; and what leaving a tab ends on its page.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/DeviceTables.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CDateOperDlg.h"
#include "pages/CErrHelpDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CStateDlg.h"
#include "pages/CWaveDlg.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "widgets/CButX.h"

namespace {

class PageHandoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.databasePath = QString::fromStdString(shelltest::buildDatabase(folder));
        environment.prompts = &prompts;
        window = std::make_unique<CKVTDlg_2Dlg>(environment);
        ASSERT_TRUE(shelltest::startLoggedIn(*window));
    }
    void TearDown() override
    {
        window.reset();
        processEvents();
    }
    static void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }
    void connect()
    {
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        processEvents();
    }

    platform::MessageBoxRecorder boxes;
    shelltest::TempFolder folder;
    shelltest::ScriptedPrompts prompts;
    CKVTDlg_2Dlg::Environment environment;
    std::unique_ptr<CKVTDlg_2Dlg> window;
};

TEST_F(PageHandoverTest, StartUpHandsEveryPageItsTextsServicesAndLayout)
{
    CStateDlg& monitor = *window->StatePage();
    CParamDlg& params = *window->ParamPage();
    CWaveDlg& wave = *window->WavePage();
    CDateOperDlg& data = *window->DataPage();
    CErrHelpDlg& help = *window->HelpPage();

    const UiTextTable* texts = &window->SoftLanguage();
    for (const UiTextTable* taken : {monitor.m_pSoftLanguage, params.m_pSoftLanguage, wave.m_pSoftLanguage,
                                     data.m_pSoftLanguage, help.m_pSoftLanguage})
        EXPECT_EQ(taken, texts);
    EXPECT_EQ(data.m_nLanguage, window->m_nLanguage);
    EXPECT_EQ(help.m_nLanguage, window->m_nLanguage);

    // One data store, one text-file object, one workbook object and one painter for all.
    for (CDBOper* taken : {params.m_pDBOper, wave.m_pDBOper, data.m_pDBOper, help.m_pDBOper})
        EXPECT_EQ(taken, window->DBOper());
    ASSERT_NE(params.m_pTxtIO, nullptr);
    EXPECT_EQ(wave.m_pTxtIO, params.m_pTxtIO);
    EXPECT_EQ(data.m_pTxtIO, params.m_pTxtIO);
    ASSERT_NE(params.m_pExcelIO, nullptr);
    EXPECT_EQ(data.m_pExcelIO, params.m_pExcelIO);
    ASSERT_NE(monitor.m_pPicDraw, nullptr);
    EXPECT_EQ(wave.m_pPicDraw, monitor.m_pPicDraw);
    EXPECT_EQ(monitor.m_nFloorTableSize, 56);

    // The channel definitions of both models, with their counts.
    ASSERT_NE(wave.m_pWaveInf, nullptr);
    ASSERT_NE(wave.m_pExtWaveInf, nullptr);
    EXPECT_GT(wave.m_nWaveInfCount, 0);
    EXPECT_GT(wave.m_nExtWaveInfCount, 0);
    EXPECT_EQ(wave.m_nWaveInfCount, static_cast<int>(wave.m_pWaveInf->size()));
    EXPECT_EQ(wave.m_nExtWaveInfCount, static_cast<int>(wave.m_pExtWaveInf->size()));

    // The client area is 990 x 699: tabs 165 wide and 26 high, pages 699 - 76 high.
    EXPECT_EQ(monitor.m_nWndWidth, 990);
    EXPECT_EQ(monitor.m_nPageHeight, 623);
    EXPECT_EQ(monitor.m_nTabHeight, 26);
    EXPECT_EQ(monitor.m_nTabWidth, 165);
    EXPECT_EQ(params.m_nWndWidth, 990);
    EXPECT_EQ(params.m_nPageHeight, 623);
    EXPECT_EQ(params.m_nTabHeight, 26);
    EXPECT_EQ(wave.m_nTabHeight, 26);
    EXPECT_EQ(wave.m_nTabWidth, 165);

    // Only the pages that follow the link forward its loss here; all start offline.
    const std::pair<TabPage*, bool> pages[] = {
        {&monitor, true}, {&params, true}, {&wave, true}, {&data, false}, {&help, false}};
    for (const auto& [page, followsLink] : pages) {
        SCOPED_TRACE(page->metaObject()->className());
        EXPECT_EQ(page->m_hMainWnd, followsLink ? window->Handle() : platform::kNoTarget);
        EXPECT_FALSE(page->m_bOnline);
    }
}

struct ConnectCase {
    int simKind;
    int address;
    int kind; // the connection's, after the 40-floor switch
};

TEST_F(PageHandoverTest, AConnectHandsEachPageTheConnectionOfItsKind)
{
    CStateDlg& monitor = *window->StatePage();
    CParamDlg& params = *window->ParamPage();
    CWaveDlg& wave = *window->WavePage();
    CErrHelpDlg& help = *window->HelpPage();
    const CRegisterComm* firstRegComm = nullptr;
    const CExtComm* firstExtComm = nullptr;
    const ConnectCase cases[] = {
        {2, 1, DM_ZUNT0612},
        {3, 33, DM_ZUNT0920},
        {4, 1, DM_ZUNT0612_40FLOOR},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE("simulated kind " + std::to_string(c.simKind));
        shelltest::SimulatedController controller(c.simKind, c.address);
        ASSERT_TRUE(controller.started());
        connect();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        const DeviceTables& tables = *window->Tables();
        const bool extended = c.kind == DM_ZUNT0920;

        for (TabPage* page : std::initializer_list<TabPage*>{&monitor, &params, &wave})
            EXPECT_TRUE(page->m_bOnline) << page->metaObject()->className();
        EXPECT_EQ(monitor.m_nDeviceModel, c.kind);
        EXPECT_EQ(params.m_nDeviceModel, c.kind);
        EXPECT_EQ(wave.m_nDeviceModel, c.kind);
        // The fault help keeps the kind found at connect.
        EXPECT_EQ(help.m_nDeviceModel, c.kind == DM_ZUNT0612_40FLOOR ? DM_ZUNT0612 : c.kind);
        for (int address : {monitor.m_nAddress, params.m_nAddress, wave.m_nAddress})
            EXPECT_EQ(address, c.address);
        EXPECT_FALSE(window->m_strVersion.empty());
        EXPECT_EQ(params.m_strVersion, window->m_strVersion);
        EXPECT_EQ(wave.m_strVersion, window->m_strVersion);
        EXPECT_EQ(params.m_bEngineKnown, window->m_nEngineType != ENGINE_UNKNOWN);

        // Both protocol objects, the same to every page, and the same at every connect: the
        // window has one of each for its whole life.
        ASSERT_NE(monitor.m_pRegComm, nullptr);
        ASSERT_NE(monitor.m_pExtComm, nullptr);
        EXPECT_NE(static_cast<CDeviceComm*>(monitor.m_pRegComm), static_cast<CDeviceComm*>(monitor.m_pExtComm));
        EXPECT_EQ(params.m_pRegComm, monitor.m_pRegComm);
        EXPECT_EQ(wave.m_pRegComm, monitor.m_pRegComm);
        EXPECT_EQ(params.m_pExtComm, monitor.m_pExtComm);
        EXPECT_EQ(wave.m_pExtComm, monitor.m_pExtComm);
        if (firstRegComm == nullptr) {
            firstRegComm = monitor.m_pRegComm;
            firstExtComm = monitor.m_pExtComm;
        }
        EXPECT_EQ(monitor.m_pRegComm, firstRegComm);
        EXPECT_EQ(monitor.m_pExtComm, firstExtComm);

        // The link each page talks to the device through is the protocol object of the
        // connected kind: the extended one for kind 3, the register one for the others.
        CDeviceComm* const kindsLink =
            extended ? static_cast<CDeviceComm*>(monitor.m_pExtComm) : static_cast<CDeviceComm*>(monitor.m_pRegComm);
        const std::pair<const char*, CDeviceComm*> links[] = {
            {"monitor", monitor.m_pComm}, {"parameters", params.m_pComm}, {"waveform", wave.m_pComm}};
        for (const auto& [name, link] : links)
            EXPECT_EQ(link, kindsLink) << name;
        EXPECT_TRUE(kindsLink->IsOpen());

        // The connection's tables, not copies.
        EXPECT_EQ(monitor.m_pParams, &tables.params);
        EXPECT_EQ(monitor.m_pRealTime, &tables.realTime);
        EXPECT_EQ(monitor.m_pExtRealTime, &tables.extRealTime);
        EXPECT_EQ(monitor.m_pStatusWordText, tables.statusWordText.get());
        EXPECT_EQ(monitor.m_pCarCallWords.size(), 4u);
        EXPECT_EQ(monitor.m_pHallCallWords.size(), 8u);
        if (extended) {
            EXPECT_EQ(monitor.m_pSysRecs, &tables.sysRecs);
            EXPECT_EQ(monitor.m_nSysCount, static_cast<int>(tables.sysRecs.size()));
            EXPECT_EQ(monitor.m_nExtRealTimeCount, static_cast<int>(tables.extRealTime.size()));
            EXPECT_GT(monitor.m_nExtRealTimeCount, 0);
        } else {
            EXPECT_EQ(monitor.m_nRealTimeCount, static_cast<int>(tables.realTime.size()));
            EXPECT_GT(monitor.m_nRealTimeCount, 0);
            // Given each time the monitor is shown, as the connect does.
            EXPECT_EQ(monitor.m_pRealTimeExtra, tables.realTimeExtra.get());
        }
        EXPECT_EQ(params.m_pParams, &tables.params);
        EXPECT_EQ(params.m_nParamCount, static_cast<int>(tables.params.size()));
        EXPECT_EQ(params.m_pBitParams, &tables.bitParams);
        EXPECT_EQ(params.m_nBitParamCount, static_cast<int>(tables.bitParams.size()));
        EXPECT_EQ(params.m_pRealTime, &tables.realTime);
        EXPECT_EQ(params.m_pExtBitGroup, tables.extBitGroup.get());

        connect(); // disconnect
        ASSERT_FALSE(window->m_bOnline);
        for (TabPage* page : std::initializer_list<TabPage*>{&monitor, &params, &wave})
            EXPECT_FALSE(page->m_bOnline) << page->metaObject()->className();
        // The pages keep their link object until the next connect replaces it, but its line is
        // closed: nothing a page still holds reaches the device.
        // What each page holds now, read after the disconnect.
        const std::pair<const char*, CDeviceComm*> held[] = {
            {"monitor", monitor.m_pComm}, {"parameters", params.m_pComm}, {"waveform", wave.m_pComm}};
        for (const auto& [name, link] : held) {
            SCOPED_TRACE(name);
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link, kindsLink);
            EXPECT_FALSE(link->IsOpen());
        }
        for (const CRegisterComm* regComm : {monitor.m_pRegComm, params.m_pRegComm, wave.m_pRegComm})
            EXPECT_EQ(regComm, firstRegComm);
        for (const CExtComm* extComm : {monitor.m_pExtComm, params.m_pExtComm, wave.m_pExtComm})
            EXPECT_EQ(extComm, firstExtComm);
    }
}

struct LeaveCase {
    const char* name;
    int from;                       // the tab current when the view mode is on
    void (CKVTDlg_2Dlg::*choose)(); // the tab chosen next
    bool valueViewStays;
};

TEST_F(PageHandoverTest, LeavingTheWaveformTabSwitchesItsValueViewOff)
{
    const LeaveCase cases[] = {
        {"waveform to data management", CKVTDlg_2Dlg::kTabWave, &CKVTDlg_2Dlg::OnBnClickedDataManage, false},
        {"waveform to fault help", CKVTDlg_2Dlg::kTabWave, &CKVTDlg_2Dlg::OnBnClickedHelp, false},
        {"waveform to the monitor, offline", CKVTDlg_2Dlg::kTabWave, &CKVTDlg_2Dlg::OnBnClickedMonitor, false},
        // The monitor tab switches it off from any tab.
        {"data management to the monitor", CKVTDlg_2Dlg::kTabData, &CKVTDlg_2Dlg::OnBnClickedMonitor, false},
        {"data management to fault help", CKVTDlg_2Dlg::kTabData, &CKVTDlg_2Dlg::OnBnClickedHelp, true},
        {"waveform to data analysis", CKVTDlg_2Dlg::kTabWave, &CKVTDlg_2Dlg::OnBnClickedAnalyse, true},
    };
    CWaveDlg& wave = *window->WavePage();
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->TabButton(c.from)->click();
        ASSERT_EQ(window->m_nCurTab, c.from);
        wave.m_bValueView = true;
        (window.get()->*c.choose)();
        EXPECT_EQ(wave.m_bValueView, c.valueViewStays);
        boxes.clear();
    }
}

} // namespace
