#pragma once
// The real-time monitor page. For now it shows its title; what the main window needs of it is
// in place: the fields it sets, the floor-control and value-list hooks, the monitor worker's
// start and the forwarding of a lost link.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "datastore/Records.h"
#include "pages/PagePlaceholder.h"
#include "platform/MessageTargetRegistry.h"
#include "platform/qt/QtMessageTarget.h"

class CRegisterComm;
class CExtComm;
class CPicDraw;

class CStateDlg : public PagePlaceholder {
    Q_OBJECT
public:
    explicit CStateDlg(QWidget* parent = nullptr);
    ~CStateDlg() override;

    void HideFloorControls();
    void LayoutFloorControls();
    void SetupValueList();
    // Stops a running worker, names this page the notify window and starts the monitor worker
    // of the protocol object of the page's kind. True when it started.
    bool StartPollThread();
    // WM_COMM_LOST: offline, and the message goes on to the main window.
    platform::LResult OnCommLost(platform::WParam wParam, platform::LParam lParam);

    // The window the worker posts to.
    platform::TargetHandle Handle() const { return m_Target.handle(); }
    platform::TargetHandle m_hMainWnd = platform::kNoTarget;
    bool m_bOnline = false;
    int m_nDeviceModel = DM_NONE;
    int m_nValueListKind = DM_NONE;
    int m_nAddress = 1;
    int m_nFloorTableSize = 56;
    int m_nBottomFloor = 0;
    int m_nTopFloor = 0;
    int m_nFloorCount = 0;
    std::vector<strFloorRec>* m_pFloors = nullptr;
    std::vector<strParamRec>* m_pParams = nullptr;
    std::vector<strRealTimeRec>* m_pRealTime = nullptr;
    int m_nRealTimeCount = 0;
    strStatusWordText* m_pStatusWordText = nullptr;
    strRealTimeExtra* m_pRealTimeExtra = nullptr;
    std::vector<strExtRealTimeRec>* m_pExtRealTime = nullptr;
    int m_nExtRealTimeCount = 0;
    std::vector<strSysRec>* m_pSysRecs = nullptr;
    int m_nSysCount = 0;
    std::span<std::int32_t> m_pCarCallWords;
    std::span<std::int32_t> m_pHallCallWords;
    CPicDraw* m_pPicDraw = nullptr;
    CRegisterComm* m_pRegComm = nullptr;
    CExtComm* m_pExtComm = nullptr;
    const std::vector<std::string>* m_pSoftLanguage = nullptr;
    bool m_bFirstData = false;
    int m_nWndWidth = 0;
    int m_nPageHeight = 0;
    int m_nTabHeight = 0;
    int m_nTabWidth = 0;

private:
    platform::LResult handleMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam);

    platform::qt::QtMessageTarget m_Target;
};
