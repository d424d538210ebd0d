#pragma once
// The device-password dialog: asks for the controller's password (0..65535) when the device
// refuses a read and sends it at once through the owner's link. It ends with IDOK when the
// device did not refuse the password (accepted, or no reply at all) and with IDCANCEL when the
// user cancels or once the refusals of this instance's whole life pass 5. The device checks the
// password; the program keeps none of its own. Enter, Esc and Space do nothing: only the OK
// button sends.
#include <string>
#include <vector>

#include "records/UiTextCatalogue.h"
#include "widgets/CaptionedDialog.h"

class CDeviceComm;
class QGroupBox;
class QLineEdit;
class QPushButton;

class CInputPwdDlg : public CaptionedDialog {
    Q_OBJECT
public:
    static constexpr int kMaxRejects = 5;

    explicit CInputPwdDlg(QWidget* parent = nullptr);
    ~CInputPwdDlg() override;

    int m_nRejectCount = 0;                       // refusals so far; never reset
    int m_nAddress = 0;                           // station address; set by the owner
    int m_nDeviceModel = 0;                       // DeviceModel; set by the owner
    int m_nPassword = 0;                          // the last entry; shown again by the next run
    CDeviceComm* m_pComm = nullptr;               // set by the owner
    const UiTextTable* m_pSoftLanguage = nullptr; // set by the owner

    QLineEdit* PasswordEdit() const { return m_pEdit; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    // Sends the password through m_pComm: 0 accepted, 1 no answer, 2 refused. A dialog
    // without a link has nobody to ask, which counts as no answer.
    virtual int SendPassword();

    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnBnClickedOk();
    void OnBnClickedCancel();
    // Takes the entry into m_nPassword; false (and a message) when it is not an integer in range.
    bool TakeEntry();
    void LayoutControls();

    QGroupBox* m_pGroup;
    QLineEdit* m_pEdit;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
