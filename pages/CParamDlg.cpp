#include "pages/CParamDlg.h"

#include <QLayout>
#include <QPushButton>

#include "devicelink/CDeviceComm.h"
#include "devicelink/UiText.h"

CParamDlg::CParamDlg(QWidget* parent)
    : PagePlaceholder(QStringLiteral("Parameters"), parent), m_btnRealTime(new QPushButton(this)),
      m_Target([this](platform::MessageId id, platform::WParam w, platform::LParam l) { return handleMessage(id, w, l); })
{
    m_btnRealTime->setObjectName(QStringLiteral("btnRealTime"));
    layout()->addWidget(m_btnRealTime);
}

CParamDlg::~CParamDlg() = default;

void CParamDlg::LoadDeviceParams()
{
    m_bTablesTaken = true;
}

void CParamDlg::OnBnClickedShowParam()
{
    CDeviceComm::StopWorkerAndDropData();
}

platform::LResult CParamDlg::OnCommLost(platform::WParam, platform::LParam)
{
    m_bOnline = false;
    m_bRealTimeRead = false;
    m_btnRealTime->setText(QString::fromStdString(UiText(m_pSoftLanguage, kTextRealTimeLost)));
    platform::sendMessageTo(m_hMainWnd, platform::WM_COMM_LOST, 0, 0);
    return 0;
}

platform::LResult CParamDlg::Send(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    return m_Target.send(id, wParam, lParam);
}

platform::LResult CParamDlg::handleMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    if (id == platform::WM_COMM_LOST)
        return OnCommLost(wParam, lParam);
    return 0;
}
