#include "pages/CParamDlg.h"

#include <QLayout>
#include <QPushButton>

#include "devicelink/CDeviceComm.h"
#include "widgets/UiText.h"

CParamDlg::CParamDlg(QWidget* parent)
    : PagePlaceholder(QStringLiteral("Parameters"), parent), m_btnRealTime(new QPushButton(this))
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

void CParamDlg::OnLinkLost()
{
    m_bRealTimeRead = false;
    m_btnRealTime->setText(QtUiText(m_pSoftLanguage, kUiRealTimeReadingOff));
}
