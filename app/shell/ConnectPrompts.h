#pragma once
// The questions the main window asks during a connect and a disconnect: port and baud, the
// device password, and whether to drop the link. The program asks them with its small dialogs;
// tests answer from a script.
#include <string>
#include <vector>

#include "app/shell/DeviceConnector.h"
#include "records/UiTextCatalogue.h"

class QWidget;
class CInputPwdDlg;

class ConnectPrompts : public DevicePasswordPrompt {
public:
    // True on OK, with the port index 0..7 and baud index 0..2.
    virtual bool ChoosePort(int& port, int& baud) = 0;
    // True when the user confirms the disconnect.
    virtual bool ConfirmDisconnect() = 0;
};

// The program's own dialogs: CSetComDlg, CInputPwdDlg (one instance for the window's life, so
// its refusal count lasts), CShowSureDlg with message kind 6.
class DialogPrompts final : public ConnectPrompts {
public:
    DialogPrompts(QWidget* owner, const UiTextTable* const& softLanguage);
    ~DialogPrompts() override;

    bool ChoosePort(int& port, int& baud) override;
    bool AskDevicePassword(CDeviceComm& probingLink, int kind, int address) override;
    bool ConfirmDisconnect() override;

private:
    QWidget* m_pOwner;
    const UiTextTable* const& m_pSoftLanguage;
    CInputPwdDlg* m_pPassword;
};
