#pragma once
// The port dialog, run at the start of every connect: which serial port (COM1..COM8) and which
// baud rate (9600, 19200, 38400). It always opens on COM1 and 9600; after IDOK m_nPort and
// m_nBaud hold the chosen indexes, after IDCANCEL they are as they were. Each port name's tool
// tip says which device it stands for now (the device list as last looked up).
#include <string>
#include <vector>

#include "records/UiTextCatalogue.h"
#include "widgets/CaptionedDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CSetComDlg : public CaptionedDialog {
    Q_OBJECT
public:
    explicit CSetComDlg(QWidget* parent = nullptr);
    ~CSetComDlg() override;

    int m_nPort = 0;                              // 0..7 for COM1..COM8; set only by OK
    int m_nBaud = 0;                              // 0..2 for 9600, 19200, 38400; set only by OK
    const UiTextTable* m_pSoftLanguage = nullptr; // set by the caller before running

    // The controls, for the caller's and tests' inspection.
    QComboBox* PortList() const { return m_pPortList; }
    QComboBox* BaudList() const { return m_pBaudList; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void LayoutControls();

    QGroupBox* m_pGroup;
    QLabel* m_pPortLabel;
    QComboBox* m_pPortList;
    QLabel* m_pBaudLabel;
    QComboBox* m_pBaudList;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
