#include "pages/ParamPagePrompts.h"

#include "widgets/CInputPwdDlg.h"
#include "widgets/CShowSureDlg.h"
#include "widgets/DialogResult.h"
#include "devicelink/CDeviceComm.h"

namespace {

// The page sends the password itself with the extended protocol's password command, so its
// dialog accepts the entry without an exchange of its own.
class PagePasswordDlg final : public CInputPwdDlg {
public:
    using CInputPwdDlg::CInputPwdDlg;

protected:
    int SendPassword() override { return CDeviceComm::kProbeFound; }
};

} // namespace

DialogParamPrompts::DialogParamPrompts(QWidget* owner, const UiTextTable* const& softLanguage)
    : m_pOwner(owner), m_pSoftLanguage(softLanguage), m_pPassword(new PagePasswordDlg(owner))
{
}

DialogParamPrompts::~DialogParamPrompts() = default;

bool DialogParamPrompts::Confirm(int kind)
{
    CShowSureDlg dialog(m_pOwner);
    dialog.m_nKind = kind;
    dialog.m_pSoftLanguage = m_pSoftLanguage;
    return dialog.DoModal() == IDOK;
}

bool DialogParamPrompts::AskPassword(int& password)
{
    m_pPassword->m_pSoftLanguage = m_pSoftLanguage;
    if (m_pPassword->DoModal() != IDOK)
        return false;
    password = m_pPassword->m_nPassword;
    return true;
}
