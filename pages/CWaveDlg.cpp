#include "pages/CWaveDlg.h"

#include "devicelink/CDeviceComm.h"

CWaveDlg::CWaveDlg(QWidget* parent)
    : PagePlaceholder(QStringLiteral("Waveform"), parent),
      m_Target([this](platform::MessageId id, platform::WParam w, platform::LParam l) { return handleMessage(id, w, l); })
{
}

CWaveDlg::~CWaveDlg() = default;

void CWaveDlg::LayoutControls() {}

void CWaveDlg::OnBnClickedStop()
{
    CDeviceComm::StopWorkerAndDropData();
    m_bSampling = false;
}

platform::LResult CWaveDlg::OnCommLost(platform::WParam, platform::LParam)
{
    m_bOnline = false;
    m_bSampling = false;
    platform::sendMessageTo(m_hMainWnd, platform::WM_COMM_LOST, 0, 0);
    return 0;
}

platform::LResult CWaveDlg::handleMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    if (id == platform::WM_COMM_LOST)
        return OnCommLost(wParam, lParam);
    return 0;
}
