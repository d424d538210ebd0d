/*
 * Feeds five tab pages by writing straight into their public fields, one handover class per page.
 * Values arrive in stages: texts, services and layout at start-up, then kind, address, protocol
 * objects and table pointers at each connect. What a page needs only when it appears is kept in
 * its handover and written by Show, so services and a connection must come before the monitor is
 * shown. The pages get raw pointers into tables they do not own, so ForgetTables has to run before
 * those tables are replaced.
 */
#include "app/shell/PageHandovers.h"

#include "app/shell/DeviceTables.h"
#include "app/shell/FloorTable.h"
#include "pages/CDateOperDlg.h"
#include "pages/CErrHelpDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CStateDlg.h"
#include "pages/CWaveDlg.h"
#include "widgets/CButX.h"
#include "widgets/UiText.h"

void PageHandover::Show(const QRect& pageRect) { MoveIntoPlace(pageRect); }

// Needs a page that has not been released, since the pointer is used unchecked. The geometry is
// set before the page becomes visible, so it does not appear at its old place first, and raising
// it puts it above its sibling widgets.
void PageHandover::MoveIntoPlace(const QRect& pageRect) const
{
    TabPage* page = Page();
    page->setGeometry(pageRect);
    page->show();
    page->raise();
}

namespace {

// The part of a connection that every page following the link takes alike.
template <typename LinkedPage>
void takeLink(LinkedPage& page, const PageConnection& connection)
{
    page.m_pRegComm = connection.regComm;
    page.m_pExtComm = connection.extComm;
    page.m_pComm = connection.comm;
    // This is the field the TakeKind overrides later rewrite, so after a 40-floor switch it holds
    // 4 where the connect wrote 2.
    page.m_nDeviceModel = connection.kind;
    page.m_nAddress = connection.address;
}

// Keeps the floor table, the device tables and the protocol flag beyond the calls that bring them,
// because Show reads all three again.
class MonitorHandover : public PageHandoverOf<CStateDlg> {
public:
    using PageHandoverOf::PageHandoverOf;
    bool FollowsLink() const override { return true; }

    void TakeServices(const PageServices& services) override
    {
        page().m_pPicDraw = services.picDraw;
        page().m_nFloorTableSize = services.floorTableSize;
        // The pointer is kept rather than the values: the floor table is read again for each
        // showing, and Show must copy the fresh range.
        m_pFloors = services.floors;
    }
    void TakeLayout(const PageLayout& layout) override
    {
        CStateDlg& monitor = page();
        monitor.m_nWndWidth = layout.windowWidth;
        monitor.m_nPageHeight = layout.pageHeight;
        monitor.m_nTabHeight = layout.tabHeight;
        monitor.m_nTabWidth = layout.tabWidth;
    }
    void TakeConnection(const PageConnection& connection) override
    {
        CStateDlg& monitor = page();
        DeviceTables& tables = *connection.tables;
        // The counts are sizes taken at this moment, while the pointers below follow the live
        // vectors; a table that changes length later does not change the count.
        if (connection.extendedProtocol) {
            monitor.m_nExtRealTimeCount = static_cast<int>(tables.extRealTime.size());
            monitor.m_nSysCount = static_cast<int>(tables.sysRecs.size());
            monitor.m_pSysRecs = &tables.sysRecs;
        } else {
            monitor.m_nRealTimeCount = static_cast<int>(tables.realTime.size());
        }
        takeLink(monitor, connection);
        // Written only here: TakeKind changes the device model alone. A device connected as kind 2
        // and switched to 4 keeps 2 in this field.
        monitor.m_nValueListKind = connection.kind;
        monitor.m_pParams = &tables.params;
        monitor.m_pExtRealTime = &tables.extRealTime;
        monitor.m_pRealTime = &tables.realTime;
        // A borrowed pointer: the tables keep ownership, so it dangles once they go unless
        // ForgetTables has cleared it.
        monitor.m_pStatusWordText = tables.statusWordText.get();
        monitor.m_pCarCallWords = connection.carCallWords;
        monitor.m_pHallCallWords = connection.hallCallWords;
        m_pTables = connection.tables;
        m_bExtended = connection.extendedProtocol;
    }
    void TakeKind(int kind) override { page().m_nDeviceModel = kind; }
    // Clears what points into the tables, both in the page and in the handover. Counts, kind and
    // the call-word spans stay, as they do not point there. Show dereferences the handover's table
    // pointer, so another TakeConnection must come first.
    void ForgetTables() override
    {
        CStateDlg& monitor = page();
        monitor.m_pParams = nullptr;
        monitor.m_pRealTime = nullptr;
        monitor.m_pStatusWordText = nullptr;
        monitor.m_pRealTimeExtra = nullptr;
        monitor.m_pExtRealTime = nullptr;
        monitor.m_pSysRecs = nullptr;
        m_pTables = nullptr;
    }
    void LinkLost() override { page().MarkValuesStale(); }

    void Show(const QRect& pageRect) override
    {
        CStateDlg& monitor = page();
        monitor.m_nTopFloor = m_pFloors->topFloor;
        monitor.m_nBottomFloor = m_pFloors->bottomFloor;
        monitor.m_nFloorCount = m_pFloors->floorCount;
        monitor.m_pFloors = &m_pFloors->floors;
        // The extra real-time table is not handed over at connect; the page gets it here, from
        // whatever the tables hold at this showing.
        if (m_bExtended)
            monitor.m_pSysRecs = &m_pTables->sysRecs;
        else
            monitor.m_pRealTimeExtra = m_pTables->realTimeExtra.get();
        MoveIntoPlace(pageRect);
        // The floor range written above must be in place before the controls are laid out, and the
        // old ones are hidden first so that none from an earlier range stays visible.
        monitor.HideFloorControls();
        monitor.LayoutFloorControls();
        monitor.SetupValueList();
        // Cleared before the poll thread starts, so that the new run begins with the flag down.
        monitor.m_bFirstData = false;
        // The page's online flag is the window's: both change together.
        if (monitor.m_bOnline)
            monitor.StartPollThread();
    }

private:
    FloorTable* m_pFloors = nullptr;
    DeviceTables* m_pTables = nullptr;
    bool m_bExtended = false;
};

class ParamHandover : public PageHandoverOf<CParamDlg> {
public:
    using PageHandoverOf::PageHandoverOf;
    bool FollowsLink() const override { return true; }

    void TakeTexts(const UiTextTable* texts, int language) override
    {
        PageHandoverOf::TakeTexts(texts, language);
        // Texts held from the previous table or language would otherwise outlive the change.
        page().ForgetTerminalTexts();
    }
    void TakeServices(const PageServices& services) override
    {
        CParamDlg& params = page();
        params.m_pExcelIO = services.excelIO;
        params.m_pDBOper = services.dbOper;
        params.m_pTxtIO = services.txtIO;
    }
    void TakeLayout(const PageLayout& layout) override
    {
        CParamDlg& params = page();
        params.m_nWndWidth = layout.windowWidth;
        params.m_nPageHeight = layout.pageHeight;
        params.m_nTabHeight = layout.tabHeight;
    }
    void TakeConnection(const PageConnection& connection) override
    {
        CParamDlg& params = page();
        DeviceTables& tables = *connection.tables;
        params.m_nParamCount = static_cast<int>(tables.params.size());
        params.m_nBitParamCount = static_cast<int>(tables.bitParams.size());
        params.m_pParams = &tables.params;
        params.m_pBitParams = &tables.bitParams;
        params.m_pRealTime = &tables.realTime;
        params.m_pExtBitGroup = tables.extBitGroup.get();
        takeLink(params, connection);
        params.m_strVersion = connection.version;
        // The page learns at connect only whether the engine type is known; the type itself waits
        // in m_nEngineType until Show writes it.
        params.m_bEngineKnown = connection.engineType != ENGINE_UNKNOWN;
        params.ForgetTerminalTexts();
        m_nEngineType = connection.engineType;
    }
    void TakeKind(int kind) override { page().m_nDeviceModel = kind; }
    void ForgetTables() override
    {
        CParamDlg& params = page();
        params.m_pParams = nullptr;
        params.m_pBitParams = nullptr;
        params.m_pRealTime = nullptr;
        params.m_pExtBitGroup = nullptr;
    }
    void Disconnected(const UiTextTable* texts) override
    {
        // The page drops its reading state and forwards the loss to the main window.
        page().Send(platform::WM_COMM_LOST, 0, 0);
        page().RealTimeButton()->setText(QtUiText(texts, kUiRealTimeReading));
    }

    // Does not use MoveIntoPlace, because the parameters are loaded between placing the page and
    // showing it. The engine type and the running flag are set before that load.
    void Show(const QRect& pageRect) override
    {
        CParamDlg& params = page();
        params.m_nEngineType = m_nEngineType;
        params.setGeometry(pageRect);
        params.m_bThreadRunning = true;
        params.LoadDeviceParams();
        params.show();
        params.raise();
        params.OnBnClickedShowParam();
        // Set after the button handler has run, so the flag ends up true whatever the handler did
        // with it.
        params.m_bParamView = true;
    }

private:
    int m_nEngineType = ENGINE_UNKNOWN;
};

// Holds no pointer into the device tables, which is why it has no ForgetTables: the channel
// definitions come with the services instead.
class WaveHandover : public PageHandoverOf<CWaveDlg> {
public:
    using PageHandoverOf::PageHandoverOf;
    bool FollowsLink() const override { return true; }

    void TakeServices(const PageServices& services) override
    {
        CWaveDlg& wave = page();
        wave.m_pPicDraw = services.picDraw;
        wave.m_pTxtIO = services.txtIO;
        wave.m_pDBOper = services.dbOper;
        wave.m_pWaveInf = services.waveInf;
        // The size is taken once at start-up, so the list must be filled by then: 12 entries give
        // 12, a null list gives 0.
        wave.m_nWaveInfCount = services.waveInf != nullptr ? static_cast<int>(services.waveInf->size()) : 0;
        wave.m_pExtWaveInf = services.extWaveInf;
        wave.m_nExtWaveInfCount = services.extWaveInf != nullptr ? static_cast<int>(services.extWaveInf->size()) : 0;
    }
    void TakeLayout(const PageLayout& layout) override
    {
        page().m_nTabHeight = layout.tabHeight;
        page().m_nTabWidth = layout.tabWidth;
    }
    void TakeConnection(const PageConnection& connection) override
    {
        takeLink(page(), connection);
        page().m_strVersion = connection.version;
        page().m_pPicDraw = connection.picDraw;
    }
    void TakeKind(int kind) override { page().m_nDeviceModel = kind; }

    void Show(const QRect& pageRect) override
    {
        MoveIntoPlace(pageRect);
        // Runs after the page has its rectangle, so the layout can work from the final size.
        page().LayoutControls();
        page().show();
    }
    // A recording in progress ends.
    void EndRun() override
    {
        // Stops through the page's own button handler, as a click would, and only while sampling,
        // so leaving an idle page does not trigger a stop.
        if (page().m_bSampling)
            page().OnBnClickedStop();
    }
    void LeaveView() override { page().m_bValueView = false; }
};

// Takes nothing from a connection and does not follow the link, so connects and losses leave this
// page as it is.
class DataHandover : public PageHandoverOf<CDateOperDlg> {
public:
    using PageHandoverOf::PageHandoverOf;

    void TakeTexts(const UiTextTable* texts, int language) override
    {
        page().m_pSoftLanguage = texts;
        // The base version drops the language, so this override stores it along with the table.
        page().m_nLanguage = language;
    }
    void TakeServices(const PageServices& services) override
    {
        CDateOperDlg& data = page();
        data.m_pTxtIO = services.txtIO;
        data.m_pDBOper = services.dbOper;
        data.m_pExcelIO = services.excelIO;
    }

    void Show(const QRect& pageRect) override
    {
        // Refreshed while still hidden, at every showing, so the page does not come up with old
        // contents.
        page().RefreshPage();
        MoveIntoPlace(pageRect);
    }
};

class HelpHandover : public PageHandoverOf<CErrHelpDlg> {
public:
    using PageHandoverOf::PageHandoverOf;

    void TakeTexts(const UiTextTable* texts, int language) override
    {
        page().m_pSoftLanguage = texts;
        page().m_nLanguage = language;
    }
    void TakeServices(const PageServices& services) override { page().m_pDBOper = services.dbOper; }
    void TakeConnection(const PageConnection& connection) override { page().m_nDeviceModel = connection.kind; }

    void Show(const QRect& pageRect) override
    {
        // Loaded again at each showing, which picks up the kind of the latest connect before the
        // page is visible.
        page().LoadFaultInfo();
        MoveIntoPlace(pageRect);
    }
};

} // namespace

// Each factory builds the page at once, together with its handover, and the caller owns both
// through the returned pointer. The tab number is only stored, for Tab() to return.
std::unique_ptr<PageHandover> MakeMonitorHandover(int tab) { return std::make_unique<MonitorHandover>(tab); }
std::unique_ptr<PageHandover> MakeParamHandover(int tab) { return std::make_unique<ParamHandover>(tab); }
std::unique_ptr<PageHandover> MakeWaveHandover(int tab) { return std::make_unique<WaveHandover>(tab); }
std::unique_ptr<PageHandover> MakeDataHandover(int tab) { return std::make_unique<DataHandover>(tab); }
std::unique_ptr<PageHandover> MakeHelpHandover(int tab) { return std::make_unique<HelpHandover>(tab); }
