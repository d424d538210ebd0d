/*
 * Shows a running lift live and sends calls and commands to it. StartPollThread hands the value
 * tables to a worker, whose messages reach OnMonitorData or OnMonitorDataEx, depending on the
 * protocol. These read the link object's tables under its lock and pass the values on to the list,
 * the call lamps and the painter. The painter object holds the state of the picture; for the
 * register models two timers move car and door between passes. DrawShaft paints into an image that
 * paintEvent copies to the screen. Commands go through RunCommand, which parks the worker while it
 * writes.
 */
#include "pages/CStateDlg.h"

#include <QGroupBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <mutex>

#include "widgets/CPicDraw.h"
#include "widgets/DialogFonts.h"
#include "widgets/UiText.h"
#include "records/DeviceModels.h"
#include "devicelink/CCommThread.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "devicelink/LinkTablesLock.h"
#include "pages/logic/ListKinds.h"
#include "pages/monitor/CButShape.h"
#include "pages/monitor/CStaShape.h"
#include "pages/controls/ClistCtrlX.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/WindowMessages.h"

namespace {

// These numbers only tell OnTimer which of the two timers ticked; they are not Qt timer ids.
constexpr int kCarTimer = 1;
constexpr int kDoorTimer = 2;
constexpr int kCommandSettleMs = 10;

// Rows read by position.
constexpr std::size_t kKind1StatusValueRow = 0;
constexpr std::size_t kKind1FloorRow = 10;
constexpr std::size_t kKind24FloorRow = 8;
constexpr std::size_t kExtStatusValueItem = 4;
constexpr std::size_t kExtFloorItem = 5;

// The fault-reset button's place in the page template (kind 3 keeps it).
const QRect kTemplateFaultReset(QPoint(390, 10), QPoint(459, 34));
// Where the created controls wait until the layout places them.
const QRect kCreatedButton(QPoint(0, 100), QPoint(99, 199));
// A QRect made of two points counts both corners as inside, so this one is 100 by 10 pixels.
const QRect kCreatedLabel(QPoint(0, 100), QPoint(99, 109));

// Built from width and height, because the two-corner form of QRect would take the right and
// bottom edges as inside and come out one pixel larger.
QRect ToQRect(const PixelRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// A view of the first count entries, cut to what the table holds: count 12 on a table of 10 gives
// 10, and a null table or a count of 0 or less gives none. Nothing is copied, so the table must
// outlive the view and not be resized meanwhile.
template <typename T>
std::span<const T> Leading(const std::vector<T>* table, int count)
{
    if (table == nullptr || count <= 0)
        return {};
    return std::span<const T>(*table).first(std::min(static_cast<std::size_t>(count), table->size()));
}

// A position beyond the range of int stops at its end instead of wrapping round to the other sign.
int ClampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

// Replaces a missing table with a default one that lives as long as the program, so callers can
// bind a reference without a null test. NoExtra does the same for the extra words.
const strStatusWordText& NoStatusTexts()
{
    static const strStatusWordText none;
    return none;
}

const strRealTimeExtra& NoExtra()
{
    static const strRealTimeExtra none;
    return none;
}

} // namespace

// Makes the controls once and keeps the call controls hidden until LayoutFloorControls places
// them. The timers get their interval but are not started, since CarMovement and DoorStep start
// them as the data require.
CStateDlg::CStateDlg(QWidget* parent)
    : TabPage(parent), m_btnFaultReset(new QPushButton(this)), m_btnLock(new QPushButton(this)),
      m_btnFire(new QPushButton(this)), m_grpList(new QGroupBox(this)), m_grpCar(new QGroupBox(this)),
      m_grpHall(new QGroupBox(this)), m_lstValue(new ClistCtrlX(this))
{
    setFont(ShellDlgFont());

    // The group boxes lie behind the controls they frame.
    for (QGroupBox* group : {m_grpList, m_grpCar, m_grpHall}) {
        group->setFlat(false);
        group->lower();
    }
    m_btnFaultReset->setGeometry(kTemplateFaultReset);
    m_btnLock->hide();
    m_btnFire->hide();
    for (QPushButton* button : {m_btnFaultReset, m_btnLock, m_btnFire})
        button->setFocusPolicy(Qt::NoFocus);
    connect(m_btnFaultReset, &QPushButton::clicked, this, &CStateDlg::OnBnClickedFaultReset);
    connect(m_btnLock, &QPushButton::clicked, this, &CStateDlg::OnBnClickedLock);
    connect(m_btnFire, &QPushButton::clicked, this, &CStateDlg::OnBnClickedFire);

    m_tmCar.setInterval(CarAnimation::kTickMs);
    m_tmDoor.setInterval(DoorAnimation::kTickMs);
    connect(&m_tmCar, &QTimer::timeout, this, [this] { OnTimer(kCarTimer); });
    connect(&m_tmDoor, &QTimer::timeout, this, [this] { OnTimer(kDoorTimer); });

    InitValueList();
    CreateFloorControls();
    m_Lamps = CallLamps{};
    SetCaptions();
}

CStateDlg::~CStateDlg()
{
    m_tmCar.stop();
    m_tmDoor.stop();
}

// ---- set-up ---------------------------------------------------------------------------------

void CStateDlg::InitValueList()
{
    m_lstValue->ConfigureAsPageList(2);
    m_lstValue->setFrameShape(QFrame::StyledPanel);
    m_lstValue->setFrameShadow(QFrame::Sunken);
}

// Car buttons and labels carry the floor number, index + 1, and hall buttons a running number from
// 1. Each button is given the page's handle as its receiver, and OnCarCall and OnHallCall count
// from 1 in the same way. The controls are children of the page, so Qt deletes them with it.
void CStateDlg::CreateFloorControls()
{
    const platform::TargetHandle receiver = Handle();
    for (int i = 0; i < kFloors; ++i) {
        auto* button = new CButShape(this);
        button->setGeometry(kCreatedButton);
        button->setText(QString::number(i + 1));
        button->m_nFloor = i + 1;
        button->m_hReceiver = receiver;
        button->hide();
        m_pCarButtons[static_cast<std::size_t>(i)] = button;
    }
    for (int i = 0; i < kFloors; ++i) {
        auto* label = new CStaShape(this);
        label->setGeometry(kCreatedLabel);
        label->SetLabelText(QString::number(i + 1));
        label->SetShapeFont();
        label->hide();
        m_pFloorLabels[static_cast<std::size_t>(i)] = label;
    }
    for (int j = 0; j < kHallButtons; ++j) {
        auto* button = new CButShape(this);
        button->setGeometry(kCreatedButton);
        button->m_nHall = j + 1;
        button->m_hReceiver = receiver;
        // Up and down alternate: index 0 is up, index 1 down, index 2 up again.
        // LayoutFloorControls relies on this when it takes the button after an up button as its
        // down partner.
        button->m_bUp = j % 2 == 0;
        button->m_bDown = j % 2 != 0;
        button->hide();
        m_pHallButtons[static_cast<std::size_t>(j)] = button;
    }
}

void CStateDlg::SetCaptions()
{
    m_btnFaultReset->setText(QtUiText(m_pSoftLanguage, kUiFaultReset));
    m_btnLock->setText(QtUiText(m_pSoftLanguage, kUiLock));
    m_btnFire->setText(QtUiText(m_pSoftLanguage, kUiFire));
    m_grpList->setTitle(QtUiText(m_pSoftLanguage, kUiLiveValues));
    m_grpCar->setTitle(QtUiText(m_pSoftLanguage, kUiCarCalls));
    m_grpHall->setTitle(QtUiText(m_pSoftLanguage, kUiHallCalls));
}

// Null for an index outside the array, so callers need not check first: a refused floor 0 asks for
// index -1 and gets no button. HallCallButton and FloorLabel work alike.
CButShape* CStateDlg::CarCallButton(int index) const
{
    return index >= 0 && index < kFloors ? m_pCarButtons[static_cast<std::size_t>(index)] : nullptr;
}

CButShape* CStateDlg::HallCallButton(int index) const
{
    return index >= 0 && index < kHallButtons ? m_pHallButtons[static_cast<std::size_t>(index)] : nullptr;
}

CStaShape* CStateDlg::FloorLabel(int index) const
{
    return index >= 0 && index < kFloors ? m_pFloorLabels[static_cast<std::size_t>(index)] : nullptr;
}

// LayoutFloorControls touches only the controls that have a cell in the new layout. Before a
// layout with fewer floors, the controls of the old one must be hidden here, or they stay on the
// page.
void CStateDlg::HideFloorControls()
{
    for (CButShape* button : m_pCarButtons)
        button->hide();
    for (CButShape* button : m_pHallButtons)
        button->hide();
    for (CStaShape* label : m_pFloorLabels)
        label->hide();
}

// MonitorLayout does the computing from the device kind, the page size and the floor range; the
// rest carries its result over to the widgets. The cells name controls by index, and a cell whose
// index has no control is skipped.
void CStateDlg::LayoutFloorControls()
{
    // The texts arrive after the login, long after the page was made.
    SetCaptions();

    MonitorLayoutInput input;
    input.DeviceKind = m_nDeviceModel;
    input.OriginX = m_nTabWidth;
    input.PageWidth = m_nWndWidth;
    input.PageHeight = m_nPageHeight;
    input.BottomFloor = m_nBottomFloor;
    input.TopFloor = m_nTopFloor;
    if (m_pFloors != nullptr)
        input.FloorTable = std::span<const strFloorRec>(*m_pFloors);
    const MonitorLayoutResult layout = MonitorLayout::Layout(input);

    if (layout.FaultResetPlaced)
        m_btnFaultReset->setGeometry(ToQRect(layout.FaultReset));
    else
        m_btnFaultReset->setGeometry(kTemplateFaultReset);
    m_btnFaultReset->show();
    if (layout.LockFireShown) {
        m_btnLock->setGeometry(ToQRect(layout.Lock));
        m_btnFire->setGeometry(ToQRect(layout.Fire));
        m_btnLock->show();
        m_btnFire->show();
    } else {
        m_btnLock->hide();
        m_btnFire->hide();
    }
    m_grpList->setGeometry(ToQRect(layout.ListGroup));
    m_lstValue->setGeometry(ToQRect(layout.List));
    m_grpCar->setGeometry(ToQRect(layout.CarGroup));
    m_grpHall->setGeometry(ToQRect(layout.HallGroup));

    for (const CarCallCell& cell : layout.CarCalls) {
        CButShape* button = CarCallButton(cell.Index);
        if (button == nullptr)
            continue;
        button->m_bCarCall = true;
        button->setGeometry(ToQRect(cell.Button));
        button->setText(QString::fromStdString(cell.Text));
        button->setEnabled(cell.Enabled);
        button->show();
        // Raised, so that the button stands above the group box around it and can be clicked.
        button->raise();
    }
    for (const HallCallCell& cell : layout.HallCalls) {
        CStaShape* label = FloorLabel(cell.LabelIndex);
        CButShape* up = HallCallButton(cell.UpIndex);
        // The down button is the neighbour of the up button, as CreateFloorControls made them. If
        // one of the three controls is missing, the whole cell is skipped.
        CButShape* down = HallCallButton(cell.UpIndex + 1);
        if (label == nullptr || up == nullptr || down == nullptr)
            continue;
        label->setGeometry(ToQRect(cell.Label));
        label->SetLabelText(QString::fromStdString(cell.Text));
        label->SetShapeColor(QColor(1, 1, 1), CStaShape::kRingColor);
        label->SetShapeFont();
        label->show();
        label->raise();
        const std::pair<CButShape*, const PixelRect*> triangles[] = {{up, &cell.Up}, {down, &cell.Down}};
        for (const auto& [button, rect] : triangles) {
            button->setGeometry(ToQRect(*rect));
            button->setEnabled(cell.Enabled);
            button->show();
            button->raise();
        }
        // Nobody calls down at floor 1 or up at the top floor.
        if (!cell.UpShown)
            up->hide();
        if (!cell.DownShown)
            down->hide();
    }
}

// Language, device kind and style are set before the rows go in, and the stale mark of a former
// connection is taken off. The extended protocol fills its two tables and the register protocol
// its single one; the unused arguments stay empty.
void CStateDlg::SetupValueList()
{
    m_lstValue->m_pSoftLanguage = m_pSoftLanguage;
    m_lstValue->m_nDeviceKind = m_nDeviceModel;
    m_lstValue->DeleteAllItems();
    m_lstValue->SetStale(false);
    m_lstValue->SetListStyle(ListKinds::kMonitor);
    const strStatusWordText& statusTexts = m_pStatusWordText != nullptr ? *m_pStatusWordText : NoStatusTexts();
    if (ExtendedProtocol())
        m_lstValue->InsertStateItems(Leading(m_pExtRealTime, m_nExtRealTimeCount), Leading(m_pSysRecs, m_nSysCount), {},
                                     statusTexts);
    else
        m_lstValue->InsertStateItems({}, {}, Leading(m_pRealTime, m_nRealTimeCount), statusTexts);
}

// ---- the worker -----------------------------------------------------------------------------

bool CStateDlg::ExtendedProtocol() const { return models::UsesExtendedProtocol(m_nDeviceModel); }

// A monitor message carries the address of the link object that sent it. One still queued from an
// object the page no longer uses fails this test and is ignored.
bool CStateDlg::FromOwnWorker(platform::LParam lParam) const
{
    return m_pComm != nullptr && lParam == reinterpret_cast<platform::LParam>(m_pComm);
}

// Any earlier worker is stopped and its data dropped before the new request is put together. False
// means that no polling runs: there is no link object, a table of the connected protocol is
// missing, or the worker did not start.
bool CStateDlg::StartPollThread()
{
    CDeviceComm::StopWorkerAndDropData();
    CDeviceComm::SetNotifyWnd(Handle());
    // The connected protocol's own tables must be there; it takes them from the request.
    const bool tablesThere =
        ExtendedProtocol() ? m_pExtRealTime != nullptr && m_pSysRecs != nullptr : m_pRealTime != nullptr;
    if (m_pComm == nullptr || !tablesThere)
        return false;
    MonitorWorkerRequest request;
    if (m_pRealTime != nullptr)
        request.RealTime = *m_pRealTime;
    request.RealTimeExtra = m_pRealTimeExtra;
    if (m_pExtRealTime != nullptr)
        request.Items = *m_pExtRealTime;
    if (m_pSysRecs != nullptr)
        request.SysItems = *m_pSysRecs;
    request.ItemCount = m_nExtRealTimeCount;
    request.SysCount = m_nSysCount;
    request.CarCallWords = m_pCarCallWords;
    request.HallCallWords = m_pHallCallWords;
    request.Kind = m_nDeviceModel;
    request.StationAddr = m_nAddress;
    return m_pComm->StartMonitorWorker(request) != nullptr;
}

// The order matters: the worker is told to stop, waited for and ended before the queue is cleared,
// so that it cannot post another monitor message afterwards.
void CStateDlg::StopPollThread()
{
    if (CDeviceComm::IsThreadRunning()) {
        CDeviceComm::StopThread();
        CDeviceComm::WaitThreadEnd();
        CDeviceComm::EndThread();
    }
    platform::sleepMs(kCommandSettleMs);
    // Every queued monitor message goes, wherever it stands in the queue.
    RemovePosted({platform::WM_MONITOR_DATA, platform::WM_MONITOR_DATA_EXT});
}

// Clearing m_bFirstData makes the next pass put the car straight at its position instead of
// driving it there from the old one. The last values stay in the list, marked as stale.
void CStateDlg::OnLinkLost()
{
    m_bFirstData = false;
    m_CarAnim.Reset();
    MarkValuesStale();
}

void CStateDlg::MarkValuesStale() { m_lstValue->SetStale(true); }

platform::LResult CStateDlg::OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    switch (id) {
    case platform::WM_MONITOR_DATA:
        return OnMonitorData(wParam, lParam);
    case platform::WM_MONITOR_DATA_EXT:
        return OnMonitorDataEx(wParam, lParam);
    case platform::WM_CAR_CALL:
        return OnCarCall(wParam, lParam);
    case platform::WM_HALL_CALL:
        return OnHallCall(wParam, lParam);
    default:
        return 0;
    }
}

// ---- one pass -------------------------------------------------------------------------------

bool CStateDlg::RowValue(std::span<const strRealTimeRec> rows, std::size_t row, int& value)
{
    // A missing row leaves value as it was, so a caller that fills it beforehand keeps the former
    // reading.
    if (row >= rows.size())
        return false;
    value = rows[row].Value;
    return true;
}

void CStateDlg::SetPainterFloor(int floor)
{
    // A floor the page has no place for leaves the picture's floor as it was.
    if (m_pPicDraw != nullptr && floor >= 1 && floor <= kFloors)
        m_pPicDraw->m_nCurFloor = floor;
}

// One pass of a register model: position first, then floor and direction, then the call lamps, the
// list and the door. A pass in the other monitor phase ends early, because it brought no new rows.
platform::LResult CStateDlg::OnMonitorData(platform::WParam, platform::LParam lParam)
{
    // Only the page's own register object fills what this handler reads.
    CRegisterComm* comm = m_pRegComm;
    // The register object must also be the connected one and the sender, since the page holds
    // pointers for both protocols.
    if (comm == nullptr || comm != m_pComm || !FromOwnWorker(lParam) || ExtendedProtocol())
        return 0;
    m_pLastComm = comm;

    // Held until the handler returns: rows and extra point straight into tables that the worker
    // writes, and the painter reads the extra words too.
    std::lock_guard lock(comm->TableLock());
    const std::span<const strRealTimeRec> rows(comm->m_RealTime);
    const strRealTimeExtra& extra = comm->m_pRealTimeExtra != nullptr ? *comm->m_pRealTimeExtra : NoExtra();
    m_bMonitorPhase = comm->m_byMonitorPhase != 0;

    const std::int64_t position = comm->m_nCarPosition.load();
    if (!m_bFirstData && m_pPicDraw != nullptr)
        m_pPicDraw->m_nCarPosition = ClampToInt(position); // the first pass shows the car where it is
    DrawShaft(kShaftHeightPaint);
    CarMovement(position);

    // Starts from the floor already known, so a table too short for the floor row does not change
    // it.
    int floor = m_nCurFloor;
    if (models::InZunt0408Family(m_nDeviceModel)) {
        RowValue(rows, kKind1FloorRow, floor);
        int statusValue = 0;
        if (m_pPicDraw != nullptr && RowValue(rows, kKind1StatusValueRow, statusValue))
            m_pPicDraw->m_nRunDirectionExt = statusValue;
    } else {
        RowValue(rows, kKind24FloorRow, floor);
    }
    m_nCurFloor = floor;

    const bool kind24 = models::InZunt0612Family(m_nDeviceModel);
    if (kind24 && m_bMonitorPhase) {
        // The pass read the calls and the fault words, not the monitor rows.
        DecodeCallWords(comm->m_CarCallWords, comm->m_HallCallWords);
        RefreshCallLamps();
        // The door field was not read in this phase, so the animation goes on with the state of
        // the last full pass; without a painter the door counts as closed.
        DoorStep(m_pPicDraw != nullptr ? m_pPicDraw->m_nDoorState : DoorAnimation::kClosed);
        SetPainterFloor(m_nCurFloor);
        return 0;
    }

    SetPainterFloor(m_nCurFloor);
    // Without a top floor there are no calls to show, so the other register models skip the lamps.
    // The family tested by kind24 decodes them in any case.
    if (kind24 || m_nTopFloor != 0) {
        DecodeCallWords(comm->m_CarCallWords, comm->m_HallCallWords);
        RefreshCallLamps();
    }
    // UpdateStateValues fills this in through its reference while it goes through the rows, so the
    // door state can be worked out only after that call. Without a door field it stays 0.
    int doorCode = 0;
    const strStatusWordText& statusTexts = m_pStatusWordText != nullptr ? *m_pStatusWordText : NoStatusTexts();
    m_lstValue->UpdateStateValues(
        {}, {}, rows.first(std::min(rows.size(), static_cast<std::size_t>(std::max(m_nRealTimeCount, 0)))), statusTexts,
        extra, doorCode);
    m_lstValue->SetStale(false);
    const int doorState = DoorAnimation::StateOfDoorCode(doorCode);
    if (m_pPicDraw != nullptr)
        m_pPicDraw->m_nDoorState = doorState;
    DoorStep(doorState);
    SetPainterFloor(m_nCurFloor);
    return 0;
}

// One pass of the extended protocol. The position goes straight to the painter without the car
// timer, and the drawing comes last, so the picture shows floor, direction and position of this
// same pass.
platform::LResult CStateDlg::OnMonitorDataEx(platform::WParam, platform::LParam lParam)
{
    CExtComm* comm = m_pExtComm;
    if (comm == nullptr || comm != m_pComm || !FromOwnWorker(lParam) || !ExtendedProtocol())
        return 0;
    m_pLastComm = comm;

    std::lock_guard lock(comm->TableLock());
    const std::span<const strExtRealTimeRec> items(comm->m_ExtRealTime);
    const std::span<const strSysRec> status(comm->m_SysRecs);
    if (m_pPicDraw != nullptr)
        m_pPicDraw->m_nCarPosition = comm->m_nValue32.load();

    // A status table too short for the item leaves the last known floor standing.
    if (kExtFloorItem < status.size())
        m_nCurFloor = status[kExtFloorItem].Value;
    SetPainterFloor(m_nCurFloor);
    if (m_pPicDraw != nullptr && kExtStatusValueItem < status.size())
        m_pPicDraw->m_nRunDirectionExt = status[kExtStatusValueItem].Value;

    if (m_nTopFloor != 0) {
        DecodeCallWords(comm->m_CarCallWords, comm->m_HallCallWords);
        RefreshCallLamps();
    }
    // The kind-3 list decodes no door field: its door stays drawn closed.
    int doorCode = 0;
    m_lstValue->UpdateStateValues(
        items.first(std::min(items.size(), static_cast<std::size_t>(std::max(m_nExtRealTimeCount, 0)))),
        status.first(std::min(status.size(), static_cast<std::size_t>(std::max(m_nSysCount, 0)))), {}, NoStatusTexts(),
        NoExtra(), doorCode);
    m_lstValue->SetStale(false);
    if (m_pPicDraw != nullptr)
        m_pPicDraw->m_nDoorState = doorCode;
    DrawShaft(kShaftHeightStep);
    return 0;
}

// Changes m_Lamps alone; the buttons follow when RefreshCallLamps is called next.
void CStateDlg::DecodeCallWords(std::span<const std::int32_t> carWords, std::span<const std::int32_t> hallWords)
{
    m_Lamps = CallLampDecoder::Decode(m_nDeviceModel, carWords, hallWords);
}

// The decoder knows no widgets, so the button flags are copied into plain arrays, changed there by
// Refresh, and written back for the indexes it reports. Buttons it does not report keep their
// flags and are not repainted.
void CStateDlg::RefreshCallLamps()
{
    std::array<CarButtonFlags, CallLamps::kCarLamps> car{};
    std::array<HallButtonFlags, CallLamps::kHallLamps> hall{};
    for (std::size_t i = 0; i < car.size(); ++i) {
        car[i].Lit = m_pCarButtons[i]->m_bLit;
        car[i].CurrentFloor = m_pCarButtons[i]->m_bCurrentFloor;
    }
    for (std::size_t j = 0; j < hall.size(); ++j) {
        hall[j].Call = m_pHallButtons[j]->m_bCall;
        hall[j].Pressed = m_pHallButtons[j]->m_bPressed;
    }
    const CallButtonChanges changes =
        CallLampDecoder::Refresh(m_Lamps, m_nBottomFloor, m_nTopFloor, m_nCurFloor, m_nPrevFloor, car, hall);
    for (const int i : changes.CarButtons) {
        CButShape* button = CarCallButton(i);
        if (button == nullptr)
            continue;
        // Compared before the flags are overwritten, so that a car button reported without a real
        // change is not repainted. Hall buttons are repainted whenever they are reported.
        const bool changed = button->m_bLit != car[static_cast<std::size_t>(i)].Lit
                             || button->m_bCurrentFloor != car[static_cast<std::size_t>(i)].CurrentFloor;
        button->m_bLit = car[static_cast<std::size_t>(i)].Lit;
        button->m_bCurrentFloor = car[static_cast<std::size_t>(i)].CurrentFloor;
        if (changed)
            button->update();
    }
    for (const int j : changes.HallButtons) {
        CButShape* button = HallCallButton(j);
        if (button == nullptr)
            continue;
        button->m_bCall = hall[static_cast<std::size_t>(j)].Call;
        button->m_bPressed = hall[static_cast<std::size_t>(j)].Pressed;
        button->update();
    }
}

// Feeds one position sample to the animation, which decides whether the timer has to run. After a
// lost link or at the start, the animation is reset first, so that no movement is worked out from
// an old sample.
void CStateDlg::CarMovement(std::int64_t position)
{
    if (!m_bFirstData) {
        m_CarAnim.Reset();
        m_bFirstData = true;
    }
    m_CarAnim.OnSample(position);
    // Starting a running QTimer begins its interval anew, so the next tick comes one full interval
    // after this sample.
    if (m_CarAnim.TimerRunning())
        m_tmCar.start();
    else
        m_tmCar.stop();
}

// While the door moves, the frame belongs to the ticks in OnTimer; in any other state it is set
// here at once.
void CStateDlg::DoorStep(int doorState)
{
    m_DoorAnim.OnDoorState(doorState);
    if (doorState != DoorAnimation::kMoving && m_pPicDraw != nullptr)
        m_pPicDraw->m_nDoorFrame = m_DoorAnim.Frame();
    // A timer that already runs is left alone. Restarting it at each pass would push the next tick
    // back again and again whenever passes come faster than ticks.
    if (!m_DoorAnim.TimerRunning())
        m_tmDoor.stop();
    else if (!m_tmDoor.isActive())
        m_tmDoor.start();
}

void CStateDlg::OnTimer(int timer)
{
    if (m_pPicDraw == nullptr)
        return;
    // The painter reads the extra monitor words, which the worker writes.
    const LinkTablesLock tables(m_pComm);
    if (timer == kCarTimer) {
        // The animation keeps the position in 64 bits while the painter takes an int, hence the
        // clamp.
        m_pPicDraw->m_nCarPosition = ClampToInt(m_CarAnim.OnTick());
        DrawShaft(kShaftHeightStep);
        // At the target the picture no longer changes until the next pass.
        if (m_CarAnim.Arrived())
            m_tmCar.stop();
    } else if (timer == kDoorTimer) {
        m_pPicDraw->m_nDoorFrame = m_DoorAnim.OnTick(m_pPicDraw->m_nDoorState);
        DrawShaft(kShaftHeightStep);
    }
}

// ---- the shaft picture ----------------------------------------------------------------------

void CStateDlg::DrawShaft(int height)
{
    // Until the first paint event has made the image and given it to the painter, there is nothing
    // to draw into. The values set meanwhile show up in that first painting.
    if (!m_bPicturesReady || m_pPicDraw == nullptr)
        return;
    PaintSurface(height);
    // Tells paintEvent that the image is already current. Without the flag it would paint the
    // shaft again, at kShaftHeightPaint, over a drawing made with another height.
    m_bShaftFresh = true;
    update(QRect(0, 0, kShaftSurfaceWidth, kShaftSurfaceHeight));
}

// Callers must hold the lock on the link tables, as the message handlers, OnTimer and paintEvent
// do, and must have checked the painter for null.
void CStateDlg::PaintSurface(int height)
{
    // The page's white around the shaft, drawn anew each time, so that nothing a drawing left
    // there stays.
    m_imgShaft.fill(Qt::white);
    QPainter painter(&m_imgShaft);
    m_pPicDraw->DrawElevator(painter, 10, 18, 124, height);
}

void CStateDlg::paintEvent(QPaintEvent*)
{
    if (m_pPicDraw == nullptr)
        return;
    // The image is made once, at the first paint event, and the painter selects its bitmaps for
    // it. DrawShaft stays idle until this flag is set.
    if (!m_bPicturesReady) {
        m_imgShaft = QImage(kShaftSurfaceWidth, kShaftSurfaceHeight, QImage::Format_RGB32);
        m_imgShaft.fill(Qt::white);
        m_pPicDraw->SelectBitmaps(m_imgShaft);
        m_bPicturesReady = true;
    }
    // The event did not come from DrawShaft, for example when the window was uncovered, so the
    // image is painted anew from the painter's present state.
    if (!m_bShaftFresh) {
        const LinkTablesLock tables(m_pComm);
        PaintSurface(kShaftHeightPaint);
    }
    // The flag covers one paint event; the next one paints for itself unless DrawShaft has run
    // again.
    m_bShaftFresh = false;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_imgShaft);
}

// ---- commands -------------------------------------------------------------------------------

void CStateDlg::ShowText(UiTextId text) const { platform::showMessage(UiText(m_pSoftLanguage, text)); }

// No link object counts as no reply, so RunCommand takes it for a lost link.
int CStateDlg::WriteCommand(const MonitorCommand& command)
{
    return m_pComm != nullptr ? m_pComm->WriteCommand(command, m_nAddress) : FR_NO_REPLY;
}

// Parks the worker, writes the command between two of its exchanges and lets it go on. True means
// that the device accepted the command. A refusal gives false but leaves the link and the polling
// running, unlike a missing or bad reply, which ends both.
bool CStateDlg::RunCommand(const MonitorCommand& command, int pauseBeforeMs, int pauseAfterMs, CommandEnding ending)
{
    if (!m_bOnline) {
        ShowText(kUiNoDeviceConnected);
        return false;
    }
    // A command with nothing to send ends here, before the worker is disturbed and without a
    // message; RunLockOrFire gives its own message for that case.
    if (command.SendsNothing())
        return false;
    // The pause gate never fails: it returns once the worker is parked between two exchanges.
    CCommThread* worker = CDeviceComm::GetThread();
    if (worker != nullptr)
        worker->SuspendThread();
    if (pauseBeforeMs > 0)
        platform::sleepMs(pauseBeforeMs);
    const int result = WriteCommand(command);
    // The worker is released first, because StopPollThread waits for its end and a parked worker
    // would not get there. WM_COMM_LOST goes out before the box is shown, so the news of the lost
    // link does not wait for the user.
    if (result == FR_BAD_REPLY || result == FR_NO_REPLY) {
        if (worker != nullptr)
            worker->ResumeThread();
        StopPollThread();
        Send(platform::WM_COMM_LOST, 0, 0);
        ShowText(kUiLinkLost);
        return false;
    }
    // Shown while the worker is still parked, so polling goes on only after this call has
    // returned.
    if (ending == CommandEnding::ResetResultThenResume)
        ShowText(result == FR_OK ? kUiFaultResetDone : kUiFaultResetRefused);
    if (pauseAfterMs > 0)
        platform::sleepMs(pauseAfterMs);
    if (worker != nullptr)
        worker->ResumeThread();
    return result == FR_OK;
}

platform::LResult CStateDlg::OnCarCall(platform::WParam, platform::LParam lParam)
{
    // A number outside 1 to kFloors becomes 0, for which there is no button. Floor 5 lights the
    // button at index 4.
    const int floor = lParam >= 1 && lParam <= kFloors ? static_cast<int>(lParam) : 0;
    const std::span<const strRealTimeRec> rows =
        m_pRealTime != nullptr ? std::span<const strRealTimeRec>(*m_pRealTime) : std::span<const strRealTimeRec>();
    // Its lamp lights only for a call that went out; the lamp refresh then follows the controller.
    if (RunCommand(MonitorCommands::CarCall(m_nDeviceModel, floor, rows), kCommandSettleMs, kCommandSettleMs,
                   CommandEnding::WaitThenResume))
        if (CButShape* button = CarCallButton(floor - 1)) {
            button->m_bLit = true;
            button->update();
        }
    return 0;
}

// The counterpart of OnCarCall for the landings: wParam brings the direction and lParam the button
// number. It pauses before the command but not after it, and marks the button as pressed rather
// than lit.
platform::LResult CStateDlg::OnHallCall(platform::WParam wParam, platform::LParam lParam)
{
    const int hall = lParam >= 1 && lParam <= kHallButtons ? static_cast<int>(lParam) : 0;
    // A direction above 2 is turned into 0 before it reaches the command builder.
    const int direction = wParam <= 2 ? static_cast<int>(wParam) : 0;
    const std::span<const strRealTimeRec> rows =
        m_pRealTime != nullptr ? std::span<const strRealTimeRec>(*m_pRealTime) : std::span<const strRealTimeRec>();
    if (RunCommand(MonitorCommands::HallCall(m_nDeviceModel, direction, hall, rows), kCommandSettleMs, 0,
                   CommandEnding::ResumeAtOnce))
        if (CButShape* button = HallCallButton(hall - 1)) {
            button->m_bPressed = true;
            button->update();
        }
    return 0;
}

// The command goes out without a pause before it. The chosen ending makes RunCommand report the
// outcome, accepted or refused, where a call stays silent.
void CStateDlg::OnBnClickedFaultReset()
{
    RunCommand(MonitorCommands::FaultReset(m_nDeviceModel), 0, kCommandSettleMs, CommandEnding::ResetResultThenResume);
}

// The online test comes first, so that without a device the user gets the message of RunCommand
// about the missing connection and not the one about an unsupported command.
void CStateDlg::RunLockOrFire(const MonitorCommand& command)
{
    // The layout offers both buttons to kind 3, whose controller has neither command.
    if (m_bOnline && command.SendsNothing()) {
        ShowText(kUiCommandNotTaken);
        return;
    }
    RunCommand(command, 0, kCommandSettleMs, CommandEnding::WaitThenResume);
}

void CStateDlg::OnBnClickedLock() { RunLockOrFire(MonitorCommands::Lock(m_nDeviceModel)); }

void CStateDlg::OnBnClickedFire() { RunLockOrFire(MonitorCommands::Fire(m_nDeviceModel)); }
