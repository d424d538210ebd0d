#include "pages/CStateDlg.h"

#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"

CStateDlg::CStateDlg(QWidget* parent)
    : PagePlaceholder(QStringLiteral("Monitor"), parent),
      m_Target([this](platform::MessageId id, platform::WParam w, platform::LParam l) { return handleMessage(id, w, l); })
{
}

CStateDlg::~CStateDlg() = default;

void CStateDlg::HideFloorControls() {}

void CStateDlg::LayoutFloorControls() {}

void CStateDlg::SetupValueList()
{
    m_nValueListKind = m_nDeviceModel;
}

bool CStateDlg::StartPollThread()
{
    CDeviceComm::StopWorkerAndDropData();
    CDeviceComm::SetNotifyWnd(Handle());
    if (m_nDeviceModel == DM_ZUNT0920) {
        if (m_pExtComm == nullptr || m_pExtRealTime == nullptr || m_pSysRecs == nullptr)
            return false;
        return m_pExtComm->StartMonitorThread(*m_pSysRecs, *m_pExtRealTime, m_pCarCallWords, m_pHallCallWords,
                                              m_nDeviceModel, m_nAddress, m_nExtRealTimeCount, m_nSysCount)
               != nullptr;
    }
    if (m_pRegComm == nullptr || m_pRealTime == nullptr)
        return false;
    m_pRegComm->m_byMonitorPhase = 1;
    return m_pRegComm->StartMonitorThread(m_pRealTimeExtra, *m_pRealTime, m_pCarCallWords, m_pHallCallWords,
                                          m_nDeviceModel, m_nAddress)
           != nullptr;
}

platform::LResult CStateDlg::OnCommLost(platform::WParam, platform::LParam)
{
    m_bOnline = false;
    m_bFirstData = false;
    platform::sendMessageTo(m_hMainWnd, platform::WM_COMM_LOST, 0, 0);
    return 0;
}

platform::LResult CStateDlg::handleMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    if (id == platform::WM_COMM_LOST)
        return OnCommLost(wParam, lParam);
    return 0;
}
