#pragma once
// The parameter page. For now it shows its title and its real-time button; what the main
// window needs of it is in place: the fields it sets, taking over the connection's tables,
// the parameter view and the handling of a lost link.
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/PagePlaceholder.h"
#include "records/UiTextCatalogue.h"

class QPushButton;
class CRegisterComm;
class CExtComm;
class CDBOper;
class CExcelDataIO;
class CTxtDataIO;

class CParamDlg : public PagePlaceholder {
    Q_OBJECT
public:
    explicit CParamDlg(QWidget* parent = nullptr);
    ~CParamDlg() override;

    void LoadDeviceParams();
    void OnBnClickedShowParam();

    bool m_bRealTimeRead = false;
    bool m_bParamView = false;
    bool m_bTablesTaken = false;
    int m_nDeviceModel = DM_NONE;
    int m_nEngineType = ENGINE_UNKNOWN;
    int m_nAddress = 1;
    std::string m_strVersion;
    std::vector<strParamRec>* m_pParams = nullptr;
    int m_nParamCount = 0;
    std::vector<strBitParamRec>* m_pBitParams = nullptr;
    int m_nBitParamCount = 0;
    std::vector<strRealTimeRec>* m_pRealTime = nullptr;
    strExtBitGroup* m_pExtBitGroup = nullptr;
    CRegisterComm* m_pRegComm = nullptr;
    CExtComm* m_pExtComm = nullptr;
    CDBOper* m_pDBOper = nullptr;
    CExcelDataIO* m_pExcelIO = nullptr;
    CTxtDataIO* m_pTxtIO = nullptr;
    const UiTextTable* m_pSoftLanguage = nullptr;
    int m_nWndWidth = 0;
    int m_nPageHeight = 0;
    int m_nTabHeight = 0;
    QPushButton* m_btnRealTime; // control 1124

protected:
    // The real-time reading ends, and the real-time button says so.
    void OnLinkLost() override;
};
