#pragma once
// The waveform page. For now it shows its title; what the main window needs of it is in
// place: the fields it sets, the layout hook, ending a run and the handling of a lost link.
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/PagePlaceholder.h"

class CRegisterComm;
class CExtComm;
class CPicDraw;
class CDBOper;
class CTxtDataIO;

class CWaveDlg : public PagePlaceholder {
    Q_OBJECT
public:
    explicit CWaveDlg(QWidget* parent = nullptr);
    ~CWaveDlg() override;

    void LayoutControls();
    void OnBnClickedStop();

    bool m_bValueView = false;
    bool m_bSampling = false;
    int m_nDeviceModel = DM_NONE;
    int m_nAddress = 1;
    std::string m_strVersion;
    CRegisterComm* m_pRegComm = nullptr;
    CExtComm* m_pExtComm = nullptr;
    CPicDraw* m_pPicDraw = nullptr;
    CDBOper* m_pDBOper = nullptr;
    CTxtDataIO* m_pTxtIO = nullptr;
    std::vector<strWaveInfRec>* m_pWaveInf = nullptr;
    int m_nWaveInfCount = 0;
    std::vector<strWaveInfRec>* m_pExtWaveInf = nullptr;
    int m_nExtWaveInfCount = 0;
    const std::vector<std::string>* m_pSoftLanguage = nullptr;
    int m_nTabHeight = 0;
    int m_nTabWidth = 0;

protected:
    // A run in progress has ended.
    void OnLinkLost() override;
};
