#pragma once
// The real-time monitor page: the shaft picture with the moving car and its doors on the left,
// the list of live monitor values in the middle, and on the right the car-call buttons and the
// floor labels with their hall-call triangles. While online it runs the monitor worker of the
// connected kind and shows every pass; its call buttons and the fault-reset, lock and fire
// buttons send their command with the worker held still.
#include <QImage>
#include <QTimer>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/logic/CallLamps.h"
#include "pages/logic/CarAnimation.h"
#include "pages/logic/DoorAnimation.h"
#include "pages/logic/MonitorCommands.h"
#include "pages/logic/MonitorLayout.h"
#include "pages/TabPage.h"
#include "records/UiTextCatalogue.h"

class CRegisterComm;
class CExtComm;
class CDeviceComm;
class CPicDraw;
class CButShape;
class CStaShape;
class ClistCtrlX;
class QGroupBox;
class QPushButton;

class CStateDlg : public TabPage {
    Q_OBJECT
public:
    static constexpr int kFloors = MonitorLayout::kFloorButtons;
    static constexpr int kHallButtons = MonitorLayout::kHallButtons;
    // The shaft picture's surface and where the painter draws into it.
    static constexpr int kShaftSurfaceWidth = 140;
    static constexpr int kShaftSurfaceHeight = 600;
    static constexpr int kShaftHeightPaint = 583;
    static constexpr int kShaftHeightStep = 580;
    explicit CStateDlg(QWidget* parent = nullptr);
    ~CStateDlg() override;

    // --- called by the main window
    void HideFloorControls();
    void LayoutFloorControls();
    void SetupValueList();
    // Stops a running worker, names this page the notify window and starts the monitor worker
    // of the protocol object of the page's kind. True when it started.
    bool StartPollThread();
    // Stops the monitor worker after a failed command and drops every monitor data message
    // still queued here; every other message stays.
    void StopPollThread();

    // --- message handlers
    platform::LResult OnMonitorData(platform::WParam wParam, platform::LParam lParam);
    platform::LResult OnMonitorDataEx(platform::WParam wParam, platform::LParam lParam);
    platform::LResult OnCarCall(platform::WParam wParam, platform::LParam lParam);
    platform::LResult OnHallCall(platform::WParam wParam, platform::LParam lParam);
    void OnBnClickedFaultReset();
    void OnBnClickedLock();
    void OnBnClickedFire();
    // Timer 1 steps the car, timer 2 the door frames.
    void OnTimer(int timer);
    // The link is gone: the values shown stay, drawn as stale until the next pass shows fresh ones.
    void MarkValuesStale();

    // --- what tests and the main window look at
    CButShape* CarCallButton(int index) const;
    CButShape* HallCallButton(int index) const;
    CStaShape* FloorLabel(int index) const;
    ClistCtrlX* ValueList() const { return m_lstValue; }
    QGroupBox* ListGroup() const { return m_grpList; }
    QGroupBox* CarGroup() const { return m_grpCar; }
    QGroupBox* HallGroup() const { return m_grpHall; }
    QPushButton* FaultResetButton() const { return m_btnFaultReset; }
    QPushButton* LockButton() const { return m_btnLock; }
    QPushButton* FireButton() const { return m_btnFire; }
    bool PicturesReady() const { return m_bPicturesReady; }
    int CurrentFloor() const { return m_nCurFloor; }
    bool CarTimerRunning() const { return m_tmCar.isActive(); }
    bool DoorTimerRunning() const { return m_tmDoor.isActive(); }

    // --- fields the main window writes (besides the page base's m_hMainWnd and m_bOnline)
    int m_nDeviceModel = DM_NONE;
    int m_nValueListKind = DM_NONE;
    int m_nAddress = 1;
    int m_nFloorTableSize = 56;
    int m_nBottomFloor = 0;
    int m_nTopFloor = 0;
    int m_nFloorCount = 1;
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
    // The protocol object of the connected kind (one of the two above), chosen at connect: the
    // worker start and the commands go through it; each data handler reads the worker of its
    // own protocol.
    CDeviceComm* m_pComm = nullptr;
    const UiTextTable* m_pSoftLanguage = nullptr;
    // The have-sample flag: the next pass places the car without moving it.
    bool m_bFirstData = false;
    int m_nWndWidth = 0;
    int m_nPageHeight = 0;
    int m_nTabHeight = 0;
    int m_nTabWidth = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    platform::LResult OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam) override;
    // The have-sample flag goes, and the car stops where it is.
    void OnLinkLost() override;

private:
    enum class CommandEnding { WaitThenResume, ResumeAtOnce, ResetResultThenResume };

    void InitValueList();
    void CreateFloorControls();
    void SetCaptions();
    void ShowText(UiTextId text) const;
    // Whether the connected kind speaks the extended protocol.
    bool ExtendedProtocol() const;
    // Whether a data message's lParam names the page's own protocol object.
    bool FromOwnWorker(platform::LParam lParam) const;

    // The pass's lamps onto the buttons; redraws only the buttons that changed.
    void DecodeCallWords(std::span<const std::int32_t> carWords, std::span<const std::int32_t> hallWords);
    void RefreshCallLamps();
    void CarMovement(std::int64_t position);
    void DoorStep(int doorState);
    // Live value of a monitor row; false when the row is not in the table.
    static bool RowValue(std::span<const strRealTimeRec> rows, std::size_t row, int& value);
    void SetPainterFloor(int floor);
    // The painter into the off-screen surface, then onto the page. Skipped before the first paint.
    void DrawShaft(int height);
    void PaintSurface(int height);

    // One command: offline check, the worker held, the write, and what its result asks for.
    // True when the controller took it.
    bool RunCommand(const MonitorCommand& command, int pauseBeforeMs, int pauseAfterMs, CommandEnding ending);
    // Lock and fire: a controller without the command says so.
    void RunLockOrFire(const MonitorCommand& command);
    int WriteCommand(const MonitorCommand& command);

    QPushButton* m_btnFaultReset;
    QPushButton* m_btnLock;
    QPushButton* m_btnFire;
    QGroupBox* m_grpList;
    QGroupBox* m_grpCar;
    QGroupBox* m_grpHall;
    ClistCtrlX* m_lstValue;
    std::array<CButShape*, kFloors> m_pCarButtons{};
    std::array<CButShape*, kHallButtons> m_pHallButtons{};
    std::array<CStaShape*, kFloors> m_pFloorLabels{};

    bool m_bPicturesReady = false;
    bool m_bShaftFresh = false; // the surface holds a drawing not yet shown
    QImage m_imgShaft;
    bool m_bMonitorPhase = false;
    int m_nPrevFloor = 1;
    int m_nCurFloor = 0;
    CallLamps m_Lamps;
    CarAnimation m_CarAnim;
    DoorAnimation m_DoorAnim;
    QTimer m_tmCar;
    QTimer m_tmDoor;
    CDeviceComm* m_pLastComm = nullptr;
};
