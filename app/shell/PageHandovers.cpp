#include "app/shell/PageHandovers.h"

#include "app/shell/DeviceTables.h"
#include "app/shell/FloorTable.h"
#include "widgets/CButX.h"
#include "widgets/UiText.h"

// ---- every page -------------------------------------------------------------------------------

void PageHandover::Show(const QRect& pageRect) { MoveIntoPlace(pageRect); }

void PageHandover::MoveIntoPlace(const QRect& pageRect) const
{
    TabPage* page = Page();
    page->setGeometry(pageRect);
    page->show();
    page->raise();
}

// ---- monitor ----------------------------------------------------------------------------------

MonitorHandover::MonitorHandover(int tab) : PageHandoverOf(tab) {}

void MonitorHandover::TakeTexts(const UiTextTable* texts, int) { page().m_pSoftLanguage = texts; }

void MonitorHandover::TakeServices(const PageServices& services)
{
    page().m_pPicDraw = services.picDraw;
    page().m_nFloorTableSize = services.floorTableSize;
    m_pFloors = services.floors;
}

void MonitorHandover::TakeLayout(const PageLayout& layout)
{
    CStateDlg& monitor = page();
    monitor.m_nWndWidth = layout.windowWidth;
    monitor.m_nPageHeight = layout.pageHeight;
    monitor.m_nTabHeight = layout.tabHeight;
    monitor.m_nTabWidth = layout.tabWidth;
}

void MonitorHandover::TakeConnection(const PageConnection& connection)
{
    CStateDlg& monitor = page();
    DeviceTables& tables = *connection.tables;
    if (connection.extendedProtocol) {
        monitor.m_nExtRealTimeCount = static_cast<int>(tables.extRealTime.size());
        monitor.m_nSysCount = static_cast<int>(tables.sysRecs.size());
        monitor.m_pSysRecs = &tables.sysRecs;
    } else {
        monitor.m_nRealTimeCount = static_cast<int>(tables.realTime.size());
    }
    monitor.m_pRegComm = connection.regComm;
    monitor.m_pExtComm = connection.extComm;
    monitor.m_nDeviceModel = connection.kind;
    monitor.m_nValueListKind = connection.kind;
    monitor.m_pParams = &tables.params;
    monitor.m_pExtRealTime = &tables.extRealTime;
    monitor.m_pRealTime = &tables.realTime;
    monitor.m_pStatusWordText = tables.statusWordText.get();
    monitor.m_pCarCallWords = connection.carCallWords;
    monitor.m_pHallCallWords = connection.hallCallWords;
    monitor.m_nAddress = connection.address;
    m_pTables = connection.tables;
    m_bExtended = connection.extendedProtocol;
}

void MonitorHandover::TakeKind(int kind) { page().m_nDeviceModel = kind; }

void MonitorHandover::ForgetTables()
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

void MonitorHandover::LinkLost() { page().MarkValuesStale(); }

void MonitorHandover::Show(const QRect& pageRect)
{
    CStateDlg& monitor = page();
    monitor.m_nTopFloor = m_pFloors->topFloor;
    monitor.m_nBottomFloor = m_pFloors->bottomFloor;
    monitor.m_nFloorCount = m_pFloors->floorCount;
    monitor.m_pFloors = &m_pFloors->floors;
    if (m_bExtended)
        monitor.m_pSysRecs = &m_pTables->sysRecs;
    else
        monitor.m_pRealTimeExtra = m_pTables->realTimeExtra.get();
    MoveIntoPlace(pageRect);
    monitor.HideFloorControls();
    monitor.LayoutFloorControls();
    monitor.SetupValueList();
    monitor.m_bFirstData = false;
    // The page's online flag is the window's: both change together.
    if (monitor.m_bOnline)
        monitor.StartPollThread();
}

// ---- parameters -------------------------------------------------------------------------------

ParamHandover::ParamHandover(int tab) : PageHandoverOf(tab) {}

void ParamHandover::TakeTexts(const UiTextTable* texts, int) { page().m_pSoftLanguage = texts; }

void ParamHandover::TakeServices(const PageServices& services)
{
    CParamDlg& params = page();
    params.m_pExcelIO = services.excelIO;
    params.m_pDBOper = services.dbOper;
    params.m_pTxtIO = services.txtIO;
}

void ParamHandover::TakeLayout(const PageLayout& layout)
{
    CParamDlg& params = page();
    params.m_nWndWidth = layout.windowWidth;
    params.m_nPageHeight = layout.pageHeight;
    params.m_nTabHeight = layout.tabHeight;
}

void ParamHandover::TakeConnection(const PageConnection& connection)
{
    CParamDlg& params = page();
    DeviceTables& tables = *connection.tables;
    params.m_nParamCount = static_cast<int>(tables.params.size());
    params.m_nBitParamCount = static_cast<int>(tables.bitParams.size());
    params.m_pParams = &tables.params;
    params.m_pBitParams = &tables.bitParams;
    params.m_pRealTime = &tables.realTime;
    params.m_pExtBitGroup = tables.extBitGroup.get();
    params.m_pRegComm = connection.regComm;
    params.m_pExtComm = connection.extComm;
    params.m_nAddress = connection.address;
    params.m_strVersion = connection.version;
    params.m_nDeviceModel = connection.kind;
    params.m_bEngineKnown = connection.engineType != ENGINE_UNKNOWN;
    m_nEngineType = connection.engineType;
}

void ParamHandover::TakeKind(int kind) { page().m_nDeviceModel = kind; }

void ParamHandover::ForgetTables()
{
    CParamDlg& params = page();
    params.m_pParams = nullptr;
    params.m_pBitParams = nullptr;
    params.m_pRealTime = nullptr;
    params.m_pExtBitGroup = nullptr;
}

void ParamHandover::Disconnected(const UiTextTable* texts)
{
    // The page drops its reading state and forwards the loss to the main window.
    page().Send(platform::WM_COMM_LOST, 0, 0);
    page().RealTimeButton()->setText(QtUiText(texts, kUiRealTimeReading));
}

void ParamHandover::Show(const QRect& pageRect)
{
    CParamDlg& params = page();
    params.m_nEngineType = m_nEngineType;
    params.setGeometry(pageRect);
    params.m_bThreadRunning = true;
    params.LoadDeviceParams();
    params.show();
    params.raise();
    params.OnBnClickedShowParam();
    params.m_bParamView = true;
}

// ---- waveform ---------------------------------------------------------------------------------

WaveHandover::WaveHandover(int tab) : PageHandoverOf(tab) {}

void WaveHandover::TakeTexts(const UiTextTable* texts, int) { page().m_pSoftLanguage = texts; }

void WaveHandover::TakeServices(const PageServices& services)
{
    CWaveDlg& wave = page();
    wave.m_pPicDraw = services.picDraw;
    wave.m_pTxtIO = services.txtIO;
    wave.m_pDBOper = services.dbOper;
    wave.m_pWaveInf = services.waveInf;
    wave.m_nWaveInfCount = services.waveInf != nullptr ? static_cast<int>(services.waveInf->size()) : 0;
    wave.m_pExtWaveInf = services.extWaveInf;
    wave.m_nExtWaveInfCount = services.extWaveInf != nullptr ? static_cast<int>(services.extWaveInf->size()) : 0;
}

void WaveHandover::TakeLayout(const PageLayout& layout)
{
    page().m_nTabHeight = layout.tabHeight;
    page().m_nTabWidth = layout.tabWidth;
}

void WaveHandover::TakeConnection(const PageConnection& connection)
{
    CWaveDlg& wave = page();
    wave.m_pRegComm = connection.regComm;
    wave.m_pExtComm = connection.extComm;
    wave.m_nDeviceModel = connection.kind;
    wave.m_nAddress = connection.address;
    wave.m_strVersion = connection.version;
    wave.m_pPicDraw = connection.picDraw;
}

void WaveHandover::TakeKind(int kind) { page().m_nDeviceModel = kind; }

void WaveHandover::Show(const QRect& pageRect)
{
    MoveIntoPlace(pageRect);
    page().LayoutControls();
    page().show();
}

void WaveHandover::EndRun()
{
    if (page().m_bSampling)
        page().OnBnClickedStop();
}

void WaveHandover::LeaveView() { page().m_bValueView = false; }

// ---- data management --------------------------------------------------------------------------

DataHandover::DataHandover(int tab) : PageHandoverOf(tab) {}

void DataHandover::TakeTexts(const UiTextTable* texts, int language)
{
    page().m_pSoftLanguage = texts;
    page().m_nLanguage = language;
}

void DataHandover::TakeServices(const PageServices& services)
{
    CDateOperDlg& data = page();
    data.m_pTxtIO = services.txtIO;
    data.m_pDBOper = services.dbOper;
    data.m_pExcelIO = services.excelIO;
}

void DataHandover::Show(const QRect& pageRect)
{
    page().RefreshPage();
    MoveIntoPlace(pageRect);
}

// ---- fault help -------------------------------------------------------------------------------

HelpHandover::HelpHandover(int tab) : PageHandoverOf(tab) {}

void HelpHandover::TakeTexts(const UiTextTable* texts, int language)
{
    page().m_pSoftLanguage = texts;
    page().m_nLanguage = language;
}

void HelpHandover::TakeServices(const PageServices& services) { page().m_pDBOper = services.dbOper; }

void HelpHandover::TakeConnection(const PageConnection& connection) { page().m_nDeviceModel = connection.kind; }

void HelpHandover::Show(const QRect& pageRect)
{
    page().LoadFaultInfo();
    MoveIntoPlace(pageRect);
}
