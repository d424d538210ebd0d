#pragma once
// The questions the parameter page asks before its commands: the confirmation box of a kind
// and the device password. The program asks them with its small dialogs; tests answer from a
// script.
#include "records/UiTextCatalogue.h"

class QWidget;
class CInputPwdDlg;

class ParamPagePrompts {
public:
    virtual ~ParamPagePrompts() = default;
    // The confirmation box of that kind (CShowSureDlg): true on its first button.
    virtual bool Confirm(int kind) = 0;
    // The device password, 0..65535: true on OK with the value entered.
    virtual bool AskPassword(int& password) = 0;
};

// The program's own dialogs. The password dialog is one instance for the page's life: it
// shows the last entry again. It only takes the value; the page sends it to the device.
class DialogParamPrompts final : public ParamPagePrompts {
public:
    DialogParamPrompts(QWidget* owner, const UiTextTable* const& softLanguage);
    ~DialogParamPrompts() override;

    bool Confirm(int kind) override;
    bool AskPassword(int& password) override;

private:
    QWidget* m_pOwner;
    const UiTextTable* const& m_pSoftLanguage;
    CInputPwdDlg* m_pPassword;
};
