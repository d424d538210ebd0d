#include "pages/CWaveDlg.h"

#include "devicelink/CDeviceComm.h"

CWaveDlg::CWaveDlg(QWidget* parent) : PagePlaceholder(QStringLiteral("Waveform"), parent) {}

CWaveDlg::~CWaveDlg() = default;

void CWaveDlg::LayoutControls() {}

void CWaveDlg::OnBnClickedStop()
{
    CDeviceComm::StopWorkerAndDropData();
    m_bSampling = false;
}

void CWaveDlg::OnLinkLost()
{
    m_bSampling = false;
}
