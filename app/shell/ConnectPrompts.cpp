/*
 * Asks the connect and disconnect questions with dialogs and turns IDOK into true. The port and
 * confirm dialogs are built anew for each question, while the password dialog is built once and
 * given the current link and device before it runs.
 */
#include "app/shell/ConnectPrompts.h"

#include "widgets/CInputPwdDlg.h"
#include "widgets/CSetComDlg.h"
#include "widgets/CShowSureDlg.h"
#include "widgets/DialogResult.h"

namespace {
constexpr int kConfirmDisconnect = 6;
}

// Keeps a reference to the caller's table pointer, not its value, so a table loaded later reaches
// the next dialog; that pointer must outlive this object.
DialogPrompts::DialogPrompts(QWidget* owner, const UiTextTable* const& softLanguage)
    : m_pOwner(owner), m_pSoftLanguage(softLanguage), m_pPassword(new CInputPwdDlg(owner))
{
}

DialogPrompts::~DialogPrompts() { delete m_pPassword; }

bool DialogPrompts::ChoosePort(int& port, int& baud)
{
    CSetComDlg dialog(m_pOwner);
    dialog.m_pSoftLanguage = m_pSoftLanguage;
    if (dialog.DoModal() != IDOK)
        return false;
    port = dialog.m_nPort;
    baud = dialog.m_nBaud;
    return true;
}

bool DialogPrompts::AskDevicePassword(CDeviceComm& probingLink, int kind, int address)
{
    m_pPassword->m_pComm = &probingLink;
    m_pPassword->m_nDeviceModel = kind;
    m_pPassword->m_nAddress = address;
    m_pPassword->m_pSoftLanguage = m_pSoftLanguage;
    return m_pPassword->DoModal() == IDOK;
}

bool DialogPrompts::ConfirmDisconnect()
{
    CShowSureDlg dialog(m_pOwner);
    dialog.m_nKind = kConfirmDisconnect;
    dialog.m_pSoftLanguage = m_pSoftLanguage;
    return dialog.DoModal() == IDOK;
}
