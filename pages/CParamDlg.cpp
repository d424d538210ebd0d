/*
 * Shows a controller's parameters and terminal states in a tree and three lists, and moves the
 * whole parameter table between the device and memory. A change of view goes through
 * ShowViewThenRead: a fill function rebuilds the lists from the stored tables under the
 * communication object's lock and returns a read request, from which a worker is started. The
 * worker's messages come back through OnMessage with the range of rows read, and m_nWorkerMode
 * tells whether these are parameter or bit rows. Uploads and downloads run on the calling thread
 * and keep the window painted between exchanges. A download stops the worker first, while fault
 * reset and password suspend it for one write.
 */
#include "pages/CParamDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QTimerEvent>
#include <QTreeWidget>

#include <algorithm>
#include <mutex>

#include "widgets/CButX.h"
#include "widgets/CShowOnlyDlg.h"
#include "widgets/DialogFonts.h"
#include "widgets/UiText.h"
#include "records/DeviceModels.h"
#include "devicelink/CCommThread.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/PageStorageDialogs.h"
#include "pages/ProgressBoxPlacement.h"
#include "pages/ParamPagePrompts.h"
#include "pages/logic/ListKinds.h"
#include "pages/logic/MonitorCommands.h"
#include "pages/logic/TableSpan.h"
#include "pages/logic/ValueFormat.h"
#include "pages/logic/param/ParamGroups.h"
#include "pages/logic/param/TransferPlan.h"
#include "pages/controls/ClistCtrlX.h"
#include "pages/controls/ListLook.h"
#include "platform/BetweenExchanges.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/NumberText.h"
#include "platform/WindowMessages.h"

namespace {

// Pause after a worker is stopped, before a download's first write, and around the short commands.
constexpr int kSettleMs = 10;
// How often a view's reading that waits looks whether the worker of the view left has ended.
constexpr int kWaitingReadPollMs = 5;
// How long a transfer waits at most for the window system to show its progress box.
constexpr int kProgressShowBoundMs = 250;
// Serves as both the row height and the indentation of the tree.
constexpr int kItemHeight = 20;

// UI texts of the function buttons by index 1..11.
constexpr std::array<int, CParamDlg::kFunctions + 1> kButtonTexts{0,
                                                                  kUiParamView,
                                                                  kUiTerminalView,
                                                                  kUiUploadToFile,
                                                                  kUiLoadHistoryFile,
                                                                  kUiDownloadToController,
                                                                  kUiUploadToDatabase,
                                                                  kUiResetAll,
                                                                  kUiLoadHistoryDatabase,
                                                                  kUiFaultReset,
                                                                  kUiRealTimeReadingOn,
                                                                  kUiEnterPassword};

// The rows the terminal views read by position.
constexpr std::size_t kKind1TerminalWordsRow = 15;
// The start of the terminal words in the real-time table for models outside the ZUNT0408 family.
constexpr std::size_t kTerminalWordsRow = 5;
// The row from which a parameter group's request takes its real-time records. It equals
// kTerminalWordsRow in number but is used for another view, so the two can change separately.
constexpr std::size_t kParamRealTimeRow = 5;
// Kind 1's three terminal lists share its bit rows in this order: the inputs, the output
// levels, the outputs. How many bit rows and terminal words a model has is the model table's.
struct Kind1List {
    // Index of the list's first row, counted from the start of the bit table.
    std::size_t first;
    std::size_t count;
};
// The inputs take rows 0 to 26, the levels 27 to 52 and the outputs 53 to 76.
constexpr Kind1List kKind1Inputs{0, 27};
constexpr Kind1List kKind1Levels{27, 26};
constexpr Kind1List kKind1Outputs{53, 24};
// The three ranges must join without gap or overlap and end at the model table's count: 0 + 27 =
// 27, 27 + 26 = 53, 53 + 24 = 77. If one count changes alone, the build stops here instead of rows
// moving into a neighbouring list.
static_assert(kKind1Levels.first == kKind1Inputs.first + kKind1Inputs.count);
static_assert(kKind1Outputs.first == kKind1Levels.first + kKind1Levels.count);
static_assert(kKind1Outputs.first + kKind1Outputs.count
              == static_cast<std::size_t>(models::TerminalBitRows(DM_ZUNT0408)));

// How much narrower than its group's end the left-hand terminal list is (it runs from 13 to
// r - 10), and how much of the room right of r the right-hand lists do not have (they run from
// r + 15 to 10 before the groups' end).
constexpr int kLeftListInset = 22;
// QRect made from two corner points includes both, so a width is right - left + 1. The left list
// gets r - 10 - 13 + 1 = r - 22, the right-hand lists (groupRight - 10) - (r + 15) + 1 =
// groupRight - r - 24. Both insets must follow when LayoutTerminalView's coordinates change.
constexpr int kRightListInset = 24;

// The kind-3 terminal groups by their tree ordinal: bit kinds a and b.
constexpr std::array<std::array<int, 2>, 5> kExtTerminalGroups{{{3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 0}}};
// The terminal views whose column needs the page keeps besides the kind-3 groups'.
constexpr int kKind1TerminalView = -1;
// These keys share m_TerminalColumns with the kind-3 groups' ordinals 0 to 4. Being negative, they
// cannot collide with them.
constexpr int kKind24TerminalView = -2;
// TakeUploadedReferences takes a record as a bit row when its Kind lies strictly between two
// bounds: 3 to 11 with the extended protocol, 3 to 5 with the register protocol. This lower bound
// serves both protocols.
constexpr int kExtBitKindsAbove = 2;
constexpr int kExtBitKindsBelow = 12;
constexpr int kBitKindsBelow = 6;

// The function buttons' looks: the last one clicked, and the others.
const CButXLook kSelectedLook{QColor(150, 150, 150), QColor(219, 225, 228), 2, QColor(255, 0, 0)};
const CButXLook kNormalLook{QColor(220, 220, 220), QColor(236, 240, 243), 1, QColor(0, 0, 0)};

// Cuts a range out of a table without leaving it. With first 53 and count 24, a table of 77 rows
// gives 24 rows, one of 60 rows gives 7, and one of 53 or fewer gives none, so callers can pass
// fixed positions for a table that is empty or not yet set.
template <class T>
std::span<T> Rows(std::span<T> table, std::size_t first, std::size_t count)
{
    // This test also guards the subtraction below, which is unsigned and would wrap to a huge
    // count if first were past the end.
    if (first >= table.size())
        return {};
    return table.subspan(first, std::min(count, table.size() - first));
}

// The rows a worker's pass says it read, as far as the table has them.
template <class T>
std::span<T> ChangedRows(std::span<T> table, RowsChanged changed)
{
    // Negative numbers become 0 before the cast. Cast directly, -1 would turn into the largest
    // index or count.
    return Rows(table, static_cast<std::size_t>(std::max(changed.First, 0)),
                static_cast<std::size_t>(std::max(changed.Count, 0)));
}

} // namespace

// Builds the child widgets and connects them before OnInitDialog, which needs them. Members are
// initialised in the order of their declaration, so m_pOwnPrompts and m_pOwnStorage must be
// declared before m_pPrompts and m_pStorage, which take their pointers here.
CParamDlg::CParamDlg(QWidget* parent)
    : TabPage(parent), m_pProgressDlg(nullptr), m_treeParam(new QTreeWidget(this)), m_lstParam(new ClistCtrlX(this)),
      m_lstTerminal1(new ClistCtrlX(this)), m_lstTerminal2(new ClistCtrlX(this)),
      m_pOwnPrompts(std::make_unique<DialogParamPrompts>(this, m_pSoftLanguage)), m_pPrompts(m_pOwnPrompts.get()),
      m_pOwnStorage(std::make_unique<QtPageStorageDialogs>()), m_pStorage(m_pOwnStorage.get())
{
    setFont(ShellDlgFont());
    // The boxes stay hidden until LayoutTerminalView places them.
    for (std::size_t i = 0; i < m_grpTerminal.size(); ++i) {
        m_grpTerminal[i] = new QGroupBox(this);
        m_grpTerminal[i]->hide();
    }
    // Function numbers start at 1, so this loop leaves slot 0 alone, and FunctionButton answers 0
    // with null.
    for (int i = 1; i <= kFunctions; ++i) {
        auto* button = new CButX(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->SetLook(kNormalLook);
        m_pButtons[static_cast<std::size_t>(i)] = button;
    }
    connect(m_pButtons[kFnShowParam], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedShowParam);
    connect(m_pButtons[kFnShowTerminal], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedShowTerminal);
    connect(m_pButtons[kFnRealTime], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedRealTime);
    connect(m_pButtons[kFnDownload], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedDownload);
    connect(m_pButtons[kFnFaultReset], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedFaultReset);
    connect(m_pButtons[kFnPassword], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedPassword);
    connect(m_pButtons[kFnUploadToDb], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedUploadToDb);
    connect(m_pButtons[kFnImportFromDb], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedImportFromDb);
    connect(m_pButtons[kFnUploadToFile], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedUploadToFile);
    connect(m_pButtons[kFnImportFromFile], &QAbstractButton::clicked, this, &CParamDlg::OnBnClickedImportFromFile);
    // Clearing and refilling the tree also changes its current item. Without the flag, BuildTree
    // would set off view changes and reads from a half-built tree.
    connect(m_treeParam, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_bBuildingTree)
            OnTvnSelchangedTreeParam();
    });
    OnInitDialog();
}

CParamDlg::~CParamDlg() = default;

// Passing null brings back the page's own prompts. The pointer is kept without taking ownership,
// so the object has to live as long as the page may ask something.
void CParamDlg::SetPrompts(ParamPagePrompts* prompts)
{
    m_pPrompts = prompts != nullptr ? prompts : m_pOwnPrompts.get();
}

// ---- set-up ---------------------------------------------------------------------------------------

void CParamDlg::OnInitDialog()
{
    InitTreeAndList();
    InitTerminalLists();
    // As long as no parameter table is set, this makes the root item alone. OnBnClickedShowParam
    // builds the tree again later.
    BuildTree(0);
    m_pProgressDlg = new CShowOnlyDlg(this);
    m_pProgressDlg->setWindowFlag(Qt::WindowStaysOnTopHint);
    // SetProgress reaches the box by a window message to this handle, not by a call.
    m_hProgressWnd = m_pProgressDlg->Handle();
    m_pButtons[kFnResetAll]->setEnabled(false); // restoring the factory settings is not offered
    // Comes last because it also hands the language to the progress box, which must exist by then.
    SetCaptions();
}

void CParamDlg::InitTreeAndList()
{
    m_treeParam->setHeaderHidden(true);
    m_treeParam->setRootIsDecorated(true);
    m_treeParam->setIndentation(kItemHeight);
    m_treeParam->setUniformRowHeights(true);
    m_treeParam->setStyleSheet(QStringLiteral("QTreeView { background: white; color: black; }"
                                              "QTreeView::item { height: %1px; }")
                                   .arg(kItemHeight));
    m_treeParam->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeParam->setFocusPolicy(Qt::NoFocus);
    m_lstParam->ConfigureAsPageList(3);
    m_lstParam->SetListStyle(ListKinds::kParamGroup);
    m_lstParam->setFrameShape(QFrame::StyledPanel);
}

void CParamDlg::InitTerminalLists()
{
    for (ClistCtrlX* list : {m_lstTerminal1, m_lstTerminal2}) {
        list->ConfigureAsPageList(3);
        list->SetListStyle(ListKinds::kParamGroup);
        list->setFrameShape(QFrame::StyledPanel);
        list->hide();
    }
    m_lstTerminal1->m_nEditView = 2;
    m_lstTerminal2->m_nEditView = 3;
}

// Runs at construction and again from LoadDeviceParams, since the text table may be set or changed
// in between.
void CParamDlg::SetCaptions()
{
    for (int i = 1; i <= kFunctions; ++i)
        m_pButtons[static_cast<std::size_t>(i)]->setText(
            QtUiText(m_pSoftLanguage, kButtonTexts[static_cast<std::size_t>(i)]));
    // The loop has just given the real-time button its "reading on" text, so its caption is set
    // once more from the actual state.
    SetReadingCaption(m_bThreadRunning);
    for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2})
        list->m_pSoftLanguage = m_pSoftLanguage;
    m_pProgressDlg->m_pSoftLanguage = m_pSoftLanguage;
}

void CParamDlg::HighlightFunctionButton(int function)
{
    m_nPrevFunction = m_nSelFunction;
    m_nSelFunction = function;
    // The old button is reset before the new one is marked. When the same button is clicked twice
    // both are the same widget, and in the other order it would end up looking unselected.
    if (CButX* previous = FunctionButton(m_nPrevFunction))
        previous->SetLook(kNormalLook);
    if (CButX* selected = FunctionButton(function))
        selected->SetLook(kSelectedLook);
}

// Gives null for numbers outside 1 to kFunctions, which callers have to test. The "no function
// yet" state passes through HighlightFunctionButton this way without touching a button.
CButX* CParamDlg::FunctionButton(int function) const
{
    return function >= 1 && function <= kFunctions ? m_pButtons[static_cast<std::size_t>(function)] : nullptr;
}

QGroupBox* CParamDlg::TerminalBox(int index) const
{
    return index >= 0 && index < static_cast<int>(m_grpTerminal.size()) ? m_grpTerminal[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// ---- layouts --------------------------------------------------------------------------------------

void CParamDlg::LayoutParamView()
{
    // The size set in m_nWndWidth and m_nPageHeight takes precedence, and the widget's own size is
    // used while these are not positive.
    const int w = m_nWndWidth > 0 ? m_nWndWidth : width();
    const int h = m_nPageHeight > 0 ? m_nPageHeight : height();
    // The page is divided into six button columns. A width of 1200 gives bw = 200, so the second
    // button runs from 200 to 399 and the last from 1000 to 1196. The division drops the
    // remainder, so up to five more pixels stay free on the right.
    const int bw = w / 6;
    const auto place = [](QWidget* widget, int left, int top, int right, int bottom) {
        widget->setGeometry(QRect(QPoint(left, top), QPoint(right, bottom)));
        widget->show();
    };
    place(m_pButtons[kFnShowParam], 2, 5, bw - 1, 31);
    const int firstRow[] = {kFnShowTerminal, kFnUploadToFile, kFnImportFromFile, kFnUploadToDb};
    for (int k = 1; k <= 4; ++k)
        place(m_pButtons[static_cast<std::size_t>(firstRow[k - 1])], k * bw, 5, (k + 1) * bw - 1, 31);
    place(m_pButtons[kFnImportFromDb], 5 * bw, 5, 6 * bw - 4, 31);
    place(m_pButtons[kFnDownload], 2, 34, bw - 1, 60);
    place(m_pButtons[kFnFaultReset], bw, 34, 2 * bw - 2, 60);
    place(m_pButtons[kFnRealTime], 2 * bw, 34, 3 * bw - 3, 60);
    // These two buttons are for devices with the extended protocol. For other models they must be
    // hidden explicitly, because an earlier layout may have shown them.
    if (ExtendedProtocol()) {
        place(m_pButtons[kFnPassword], 3 * bw - 2, 34, 4 * bw - 4, 60);
        place(m_pButtons[kFnResetAll], 4 * bw - 3, 34, 5 * bw - 5, 60);
    } else {
        m_pButtons[kFnPassword]->hide();
        m_pButtons[kFnResetAll]->hide();
    }
    // The tree widens slowly with the page: a width of 1200 puts its right edge at 20 + 120 + 80 =
    // 220, and the list starts at 226.
    const int treeRight = 20 + w / 10 + 80;
    place(m_treeParam, 20, 78, treeRight, h - 50);
    place(m_lstParam, treeRight + 6, 78, w - 30, h - 50);
    // The terminal view may have made its rows taller.
    m_lstParam->SetRowHeigt(ListLook::kRowHeight);
    // Both views share the page area, so what the terminal view has shown must go. m_lstParam
    // stays because both views use it.
    m_lstTerminal1->hide();
    m_lstTerminal2->hide();
    for (QGroupBox* box : m_grpTerminal)
        box->hide();
}

// Places the three lists and their boxes and moves the border r between left and right according
// to the texts' widths. needs must hold three entries in the order m_lstParam, m_lstTerminal1,
// m_lstTerminal2. Mode 1 is the kind-1 view, any other value the kind-2 and kind-4 view.
void CParamDlg::LayoutTerminalView(int mode, const MeasuredColumns::Lists& needs)
{
    m_treeParam->hide();
    // The right-hand groups reach to 10 pixels before the page's right edge, their lists to 20.
    const int w = m_nWndWidth > 0 ? m_nWndWidth : width();
    const int groupRight = w - 10;
    // The left-hand group ends at r. Where the texts of its list need more room than that leaves
    // it (or the right-hand lists need more), r moves as far as the other side still has what
    // its texts need.
    int r = mode == 1 ? 500 : 610;
    const int leftNeed = m_lstParam->WidthFor(needs.at(0));
    const int rightNeed = std::max(m_lstTerminal1->WidthFor(needs.at(1)), m_lstTerminal2->WidthFor(needs.at(2)));
    const int narrowest = leftNeed + kLeftListInset;
    const int widest = groupRight - kRightListInset - rightNeed;
    // std::clamp is undefined when its lower bound exceeds the upper, so the default border stays
    // when both sides cannot fit. Example for mode 1: a page width of 1000 gives groupRight 990, a
    // right need of 400 gives widest 566, and a left need of 520 gives narrowest 542, so r moves
    // from 500 to 542.
    if (narrowest <= widest)
        r = std::clamp(r, narrowest, widest);
    const auto place = [](QWidget* widget, int left, int top, int right, int bottom) {
        widget->setGeometry(QRect(QPoint(left, top), QPoint(right, bottom)));
        widget->show();
    };
    place(m_grpTerminal[0], 5, 70, r, 600);
    place(m_lstParam, 13, 88, r - 10, 590);
    place(m_grpTerminal[1], r + 5, 70, groupRight, 300);
    place(m_lstTerminal1, r + 15, 88, groupRight - 10, 290);
    place(m_grpTerminal[2], r + 5, 310, groupRight, 600);
    place(m_lstTerminal2, r + 15, 328, groupRight - 10, 590);
    const std::array<ClistCtrlX*, 3> lists{m_lstParam, m_lstTerminal1, m_lstTerminal2};
    // The columns are fitted after the lists have been placed, when their final widths are known.
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i]->FitColumns(needs[i]);
    const int captions[2][3] = {{kUiMainBoardInput, kUiMainBoardOutput, kUiCallInputTerminals},
                                {kUiMainBoardTerminals, kUiCarTopInput, kUiCarTopOutput}};
    for (std::size_t i = 0; i < m_grpTerminal.size(); ++i) {
        m_grpTerminal[i]->setTitle(QtUiText(m_pSoftLanguage, captions[mode == 1 ? 0 : 1][i]));
        // The boxes are siblings of the lists, not their parents, and were created after them.
        // Left on top, they would cover the lists they frame.
        m_grpTerminal[i]->lower();
    }
}

// ---- the tree -------------------------------------------------------------------------------------

void CParamDlg::BuildTree(int mode)
{
    m_bBuildingTree = true;
    m_treeParam->setUpdatesEnabled(false);
    m_treeParam->clear();
    // clear() has just deleted the former root and its children, so m_pRoot must be replaced at
    // once, and a QTreeWidgetItem pointer kept from before this call is no longer valid.
    m_pRoot = new QTreeWidgetItem(m_treeParam);
    const auto addChild = [this](const QString& text, int ordinal) {
        auto* item = new QTreeWidgetItem(m_pRoot);
        item->setText(0, text);
        // The terminal tree is evaluated by this ordinal in OnTvnSelchangedTreeParam, while a
        // parameter group is looked up by its text.
        item->setData(0, Qt::UserRole, ordinal);
    };
    if (mode == 0) {
        m_pRoot->setText(0, QtUiText(m_pSoftLanguage, kUiTabParam));
        if (m_pParams != nullptr)
            for (const ParamGroups::TreeItem& group : ParamGroups::TreeGroups(Params()))
                addChild(QString::fromStdString(group.Name), group.Ordinal);
    } else {
        m_pRoot->setText(0, QtUiText(m_pSoftLanguage, kUiTerminalsRoot));
        const int texts[] = {kUiMainBoardTerminals, kUiCarTopTerminals, kUiCarPanelTerminals, kUiExtensionTerminals,
                             kUiFunctionBits};
        for (int k = 0; k < 5; ++k)
            addChild(QtUiText(m_pSoftLanguage, texts[k]), k);
    }
    // FillTerminalGroup rejects -1, so selecting the root of the terminal tree empties the list
    // and starts no reading.
    m_pRoot->setData(0, Qt::UserRole, -1);
    m_pRoot->setExpanded(true);
    m_treeParam->setUpdatesEnabled(true);
    m_bBuildingTree = false;
}

// Selecting the item that is already current sends no change signal, and thus neither fills nor
// reads. If the first group is current and there is a second one, that one is chosen so that the
// view is really shown again.
void CParamDlg::SelectFirstGroup()
{
    QTreeWidgetItem* first = m_treeParam->topLevelItem(0);
    if (first == nullptr || first->childCount() == 0)
        return;
    QTreeWidgetItem* child = first->child(0);
    if (m_treeParam->currentItem() == child && first->childCount() > 1)
        child = first->child(1);
    m_treeParam->setCurrentItem(child);
}

// Takes the first group whose text matches exactly. If there is none, the selection stays as it
// was and the result is false.
bool CParamDlg::SelectGroup(const QString& name)
{
    if (m_pRoot == nullptr)
        return false;
    for (int i = 0; i < m_pRoot->childCount(); ++i)
        if (m_pRoot->child(i)->text(0) == name) {
            m_treeParam->setCurrentItem(m_pRoot->child(i));
            return true;
        }
    return false;
}

void CParamDlg::SelectRoot()
{
    if (m_pRoot != nullptr)
        m_treeParam->setCurrentItem(m_pRoot);
}

// The same tree serves both views, so m_bParamView must be set before an item is selected. A null
// item goes to ShowParamGroup in either view, where the missing request leads to the worker being
// stopped.
void CParamDlg::OnTvnSelchangedTreeParam()
{
    QTreeWidgetItem* item = m_treeParam->currentItem();
    if (!m_bParamView && item != nullptr) {
        ShowTerminalGroup(item->data(0, Qt::UserRole).toInt());
        return;
    }
    ShowParamGroup(item);
}

// Returns true when a reading has started or waits for the old worker to end, and false when the
// caller must show stored values. With no worker running the reading starts at once, with one
// running it is left to the timer. A fill without a request stops the worker and waits for its end
// here.
bool CParamDlg::ShowViewThenRead(const ViewFill& fill)
{
    // The view is on screen before the running worker is stopped: stopping waits for the end of
    // its pass, which on a slow line or a long group takes a second or more, and the new view's
    // values follow as they are read. The fill reads the tables the worker writes, hence the lock.
    const bool workerRuns = CDeviceComm::IsThreadRunning();
    std::optional<ParamWorkerRequest> request;
    {
        // The lock ends with this block. Kept longer, it could hold up a worker that needs the
        // tables for its last pass while StopParamThread waits for that worker.
        std::unique_lock<std::mutex> lock;
        if (workerRuns && m_pComm != nullptr)
            lock = std::unique_lock(m_pComm->TableLock());
        request = fill();
    }
    // repaint() draws at once, whereas update() would merely queue the drawing until after the
    // wait that may follow.
    if (workerRuns)
        repaint();
    if (!request || !workerRuns || m_pComm == nullptr) {
        StopParamThread();
        // The notify window is set before the new worker starts, so that its first message already
        // comes to this page.
        CDeviceComm::SetNotifyWnd(Handle());
        return request && StartParamWorker(*request);
    }
    // The worker left is told to stop and ends at its next frame; its data is of no use now.
    CDeviceComm::StopThread();
    CDeviceComm::SetNotifyWnd(Handle());
    // A second change of view during the wait replaces just the request; the worker to wait for is
    // still the one first noted. Someone clicking groups A, B and C in quick succession gets C
    // read once that worker has ended, and A and B are skipped.
    if (!m_WaitingRead)
        m_WaitingRead = WaitingRead{*request, CDeviceComm::GetThread(), CDeviceComm::WorkerGeneration()};
    else
        m_WaitingRead->request = *request;
    m_tmWaitingRead.start(kWaitingReadPollMs, Qt::PreciseTimer, this);
    return true;
}

// Runs at each tick of the waiting timer until the old worker has ended, then starts the stored
// request. This keeps the window responsive where a direct wait would block it.
void CParamDlg::StartWaitingRead()
{
    if (!m_WaitingRead)
        return;
    // Another part of the program stopped the worker, or started its own: the line is its.
    if (CDeviceComm::GetThread() != m_WaitingRead->worker
        || CDeviceComm::WorkerGeneration() != m_WaitingRead->generation) {
        DropWaitingRead();
        return;
    }
    if (!CDeviceComm::ThreadHasEnded())
        return;
    // Copied first, because DropWaitingRead destroys the stored request.
    const ParamWorkerRequest request = m_WaitingRead->request;
    DropWaitingRead();
    StopParamThread(); // the worker has ended: this only releases it and drops its data
    // The list was marked as fed by a worker when the reading was queued. If the start fails now,
    // the marks must be taken back.
    if (!StartParamWorker(request)) {
        for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2})
            list->m_bWorker = false;
    }
}

// Request and timer go together: a timer left running would tick for nothing, and a request left
// behind would make OnParamData and OnParamDataEx drop the next worker's messages.
void CParamDlg::DropWaitingRead()
{
    m_WaitingRead.reset();
    m_tmWaitingRead.stop();
}

void CParamDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_tmWaitingRead.timerId())
        StartWaitingRead();
    else
        TabPage::timerEvent(event);
}

void CParamDlg::ShowTerminalGroup(int ordinal)
{
    if (ShowViewThenRead([&] { return FillTerminalGroup(ordinal); }))
        m_lstParam->m_bWorker = true;
}

// Fills the list from the stored bit rows and returns a request if the page is online, reading is
// enabled and the device uses the extended protocol. Runs inside ShowViewThenRead, which holds the
// table lock if a worker is running.
std::optional<ParamWorkerRequest> CParamDlg::FillTerminalGroup(int ordinal)
{
    m_lstParam->DeleteAllItems();
    if (ordinal < 0 || ordinal >= static_cast<int>(kExtTerminalGroups.size()) || m_pBitParams == nullptr)
        return std::nullopt;
    const auto [kindA, kindB] = kExtTerminalGroups[static_cast<std::size_t>(ordinal)];
    // The last group consists of bit kind 11 alone and has its own list style; the other four pair
    // two kinds.
    m_lstParam->SetListStyle(kindA == 11 ? ListKinds::kExtBitList : ListKinds::kExtTerminalGroup);
    const MeasuredColumns::Lists& needs = m_TerminalColumns.Of(ordinal, [&] {
        const TerminalListFiller texts(m_pSoftLanguage);
        return MeasuredColumns::Lists{m_lstParam->MeasureTexts(texts.GroupListTexts(kindA, kindB, BitParams()))};
    });
    m_lstParam->FitColumns(needs.front());
    const TerminalListFiller::GroupRows group = m_lstParam->FillGroupParamList(kindA, kindB, BitParams());
    if (group.FirstIndex < 0)
        return std::nullopt;
    const std::span<strBitParamRec> rows =
        Rows(BitParams(), static_cast<std::size_t>(group.FirstIndex), static_cast<std::size_t>(group.RowCount));
    const bool reading = m_bOnline && m_bReadEnabled && ExtendedProtocol();
    // The settings are shown as stored; the live states only once this view's pass has read them.
    if (reading)
        for (strBitParamRec& bit : rows)
            bit.bLiveState = kLiveStateNotRead;
    m_lstParam->UpdateGroupParamValues(rows);
    if (!reading)
        return std::nullopt;
    ParamWorkerRequest request;
    // Turns the ordinal into the group's first bit kind in kExtTerminalGroups: 0 gives 3, 1 gives
    // 5, 4 gives 11. OnParamDataEx later uses this mode as the page to decode, so formula and
    // table must agree.
    request.Mode = 2 * ordinal + 3;
    request.Bits = rows;
    request.BitGroup = m_pExtBitGroup;
    request.FirstRow = group.FirstIndex;
    // Counts the rows actually cut out, which may be fewer than group.RowCount at the end of the
    // table.
    request.RowCount = static_cast<int>(rows.size());
    return request;
}

void CParamDlg::ShowParamGroup(QTreeWidgetItem* item)
{
    // FillParamGroup sets this through the reference as soon as the group is found, so the stored
    // values can be shown even if no reading starts. By then ShowViewThenRead has stopped the
    // worker, and the rows can be read without the lock.
    std::span<strParamRec> group;
    if (ShowViewThenRead([&] { return FillParamGroup(item, group); })) {
        m_lstParam->m_bWorker = true;
        return;
    }
    // No worker: the values as they are stored.
    if (!group.empty())
        ShowParamValues(group);
}

std::optional<ParamWorkerRequest> CParamDlg::FillParamGroup(QTreeWidgetItem* item, std::span<strParamRec>& group)
{
    group = {};
    // Without an item the list keeps its contents; selecting the root, handled further down,
    // empties it.
    if (item == nullptr)
        return std::nullopt;
    m_lstParam->DeleteAllItems();
    if (item == m_pRoot || m_pParams == nullptr)
        return std::nullopt;
    m_lstParam->FillGroupParams(Params(), item->text(0).toStdString());
    const ParamGroupView view = m_lstParam->m_GroupView;
    if (view.FirstIndex < 0)
        return std::nullopt;
    group = Rows(Params(), static_cast<std::size_t>(view.FirstIndex), static_cast<std::size_t>(view.RecordCount));
    // Offline or with reading switched off, group stays set although no request is returned.
    // ShowParamGroup relies on this to show the stored values.
    if (!m_bOnline || !m_bReadEnabled)
        return std::nullopt;
    // Mode 0 of both protocols reads the group's parameter rows.
    ParamWorkerRequest request;
    request.Params = group;
    request.RealTime = RealTimeFrom(kParamRealTimeRow);
    request.FirstRow = view.FirstIndex;
    request.RowCount = static_cast<int>(group.size());
    return request;
}

// Adds device kind and station address to the request and starts the worker. On failure it returns
// false and leaves the page's reading state unchanged.
bool CParamDlg::StartParamWorker(ParamWorkerRequest request)
{
    if (m_pComm == nullptr)
        return false;
    request.Kind = m_nDeviceModel;
    request.StationAddr = m_nAddress;
    if (m_pComm->StartParamWorker(request) == nullptr)
        return false;
    // The message handlers tell parameter rows from bit rows by this mode, so it must match the
    // worker that is running.
    m_nWorkerMode = request.Mode;
    m_bThreadRunning = true;
    SetReadingCaption(true);
    return true;
}

void CParamDlg::ShowParamValues(std::span<strParamRec> rows)
{
    if (ExtendedProtocol())
        m_lstParam->FillParamListExt(rows);
    else
        m_lstParam->FillParamList(rows);
}

// ---- the views ------------------------------------------------------------------------------------

void CParamDlg::LoadDeviceParams()
{
    SetCaptions();
    // The lists keep their own copies of the connection state, so they have to be supplied again
    // after each connection.
    for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2}) {
        list->m_bOnline = m_bOnline;
        list->m_nDeviceKind = m_nDeviceModel;
        list->m_nStationAddress = m_nAddress;
        list->m_bEngineKnown = m_bEngineKnown;
        list->m_pComm = m_pComm;
    }
    m_bReadEnabled = true;
    if (m_pParams == nullptr)
        return;
    // The register protocol's upload plan is built from these sizes, so they must be counted
    // before UploadAll. The extended plan needs just the record count.
    if (!ExtendedProtocol())
        m_GroupSizes = ParamGroups::CountGroupSizes(Params());
    // A table whose values have all been read already is not uploaded again.
    if (ParamGroups::AllValuesRead(Params()))
        return;
    std::size_t recordsRead = 0;
    // A lost line ends the upload part-way: what was read before it is the device's as well, and
    // its marks mean what they mean after a whole upload.
    TakeUploadedReferences(UploadAll(recordsRead) == 1 ? Params().size() : recordsRead);
}

// Makes the values just read the reference values and carries them over to the bit rows, for the
// first count records. Example with the register protocol: records of kinds 1, 3, 3, 6 and 4 fill
// bit rows 0, 1 and 2 from the second, third and fifth record, because row advances on matching
// kinds alone.
void CParamDlg::TakeUploadedReferences(std::size_t count)
{
    // first() must not be given more than the span holds, hence the limit.
    const std::span<strParamRec> records = Params().first(std::min(count, Params().size()));
    for (strParamRec& rec : records)
        rec.RefValue = rec.CurValue;
    // The bit rows are the terminal records in table order.
    const int below = ExtendedProtocol() ? kExtBitKindsBelow : kBitKindsBelow;
    const std::span<strBitParamRec> bits = BitParams();
    std::size_t row = 0;
    for (const strParamRec& rec : records) {
        if (rec.Kind <= kExtBitKindsAbove || rec.Kind >= below)
            continue;
        // If the bit table is shorter than the number of terminal records, the rest is left out
        // instead of being written past its end.
        if (row >= bits.size())
            break;
        bits[row].CurValue = rec.CurValue;
        bits[row].RefValue = rec.CurValue;
        bits[row].bNotAvailable = rec.bNotAvailable;
        ++row;
    }
}

void CParamDlg::OnBnClickedShowParam()
{
    // The worker of the view left runs on until the first group is shown.
    m_bParamView = true;
    LayoutParamView();
    HighlightFunctionButton(kFnShowParam);
    BuildTree(0);
    m_lstParam->setUpdatesEnabled(false);
    m_lstParam->SetListStyle(ListKinds::kParamGroup);
    m_lstParam->DeleteAllItems();
    m_lstParam->setUpdatesEnabled(true);
    // The change signal leads through OnTvnSelchangedTreeParam to ShowParamGroup, which fills the
    // list and starts the reading. For that, m_bParamView was set and the new tree built
    // beforehand.
    SelectFirstGroup();
    // If no group was selected, ShowParamGroup has not run, and the former view's worker must be
    // stopped here.
    QTreeWidgetItem* shown = m_treeParam->currentItem();
    if (shown == nullptr || shown == m_pRoot)
        StopParamThread();
}

void CParamDlg::OnBnClickedShowTerminal()
{
    // Every terminal view is shown before the worker of the view left is stopped.
    m_bParamView = false;
    HighlightFunctionButton(kFnShowTerminal);
    if (models::InZunt0408Family(m_nDeviceModel)) {
        // When no reading starts, the last stored terminal words are decoded and shown instead.
        if (!ShowViewThenRead([this] { return FillKind1TerminalView(); })) {
            m_bThreadRunning = false;
            UpdateTerminalLists(BitParams(), RealTimeFrom(kKind1TerminalWordsRow));
        }
        return;
    }
    if (models::InZunt0612Family(m_nDeviceModel)) {
        if (!ShowViewThenRead([this] { return FillKind24TerminalView(); })) {
            m_bThreadRunning = false;
            SetListFlags();
            UpdateTerminalLists(BitParams(), RealTimeFrom(kTerminalWordsRow));
        }
        return;
    }
    if (ExtendedProtocol()) {
        m_lstParam->DeleteAllItems();
        m_lstParam->SetRowHeigt(ListLook::kRowHeight);
        m_lstParam->SetListStyle(ListKinds::kExtTerminalGroup);
        // Selecting the first child sends the change signal, which shows the group through
        // ShowTerminalGroup. This requires m_bParamView to be false already, otherwise the item
        // would be taken for a parameter group.
        BuildTree(1);
        if (m_pRoot != nullptr && m_pRoot->childCount() > 0) {
            m_treeParam->setCurrentItem(m_pRoot->child(0));
            return;
        }
    }
    // No terminal view to read.
    StopParamThread();
}

// Fills the three lists with their parts of the bit rows, lays out the view and returns one
// request covering all of the model's terminal rows, since a single worker feeds the three lists.
std::optional<ParamWorkerRequest> CParamDlg::FillKind1TerminalView()
{
    const std::span<strBitParamRec> bits = BitParams();
    for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2})
        list->DeleteAllItems();
    m_lstParam->SetListStyle(ListKinds::kTerminalFirst);
    m_lstTerminal1->SetListStyle(ListKinds::kTerminalSecondKind1);
    m_lstTerminal2->SetListStyle(ListKinds::kTerminalThirdKind1);
    const std::span<strBitParamRec> inputs = Rows(bits, kKind1Inputs.first, kKind1Inputs.count);
    const std::span<strBitParamRec> levels = Rows(bits, kKind1Levels.first, kKind1Levels.count);
    const std::span<strBitParamRec> outputs = Rows(bits, kKind1Outputs.first, kKind1Outputs.count);
    // The first argument is the number of the list, not the order in the table. The outputs, last
    // in the table, go to list 1 at the upper right, and the levels to list 2 below it. Measuring
    // and updating must use the same pairing.
    m_lstParam->FillKindParamList(0, inputs);
    m_lstTerminal2->FillKindParamList(2, levels);
    m_lstTerminal1->FillKindParamList(1, outputs);
    LayoutTerminalView(1, m_TerminalColumns.Of(kKind1TerminalView, [&] {
        const TerminalListFiller texts(m_pSoftLanguage);
        return MeasuredColumns::Lists{m_lstParam->MeasureTexts(texts.KindListTexts(0, inputs)),
                                      m_lstTerminal1->MeasureTexts(texts.KindListTexts(1, outputs)),
                                      m_lstTerminal2->MeasureTexts(texts.KindListTexts(2, levels))};
    }));
    if (!m_bOnline || !m_bReadEnabled)
        return std::nullopt;
    ParamWorkerRequest request;
    request.Mode = CRegisterComm::kReadBitsKind1;
    request.Bits = TerminalBitRows(bits);
    request.RealTime = RealTimeFrom(kKind1TerminalWordsRow);
    return request;
}

// Unlike the kind-1 view, the three lists here receive the same bit rows and differ in the list
// number passed. They get the real-time table from its start, while the worker's request begins at
// kTerminalWordsRow.
std::optional<ParamWorkerRequest> CParamDlg::FillKind24TerminalView()
{
    for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2})
        list->DeleteAllItems();
    m_lstParam->SetListStyle(ListKinds::kTerminalFirst);
    m_lstTerminal1->SetListStyle(ListKinds::kTerminalSecondThird);
    m_lstTerminal2->SetListStyle(ListKinds::kTerminalSecondThird);
    const std::span<strBitParamRec> rows = TerminalBitRows(BitParams());
    m_lstParam->FillKindParamListB(0, rows, RealTime());
    m_lstTerminal1->FillKindParamListB(1, rows, RealTime());
    m_lstTerminal2->FillKindParamListB(2, rows, RealTime());
    LayoutTerminalView(2, m_TerminalColumns.Of(kKind24TerminalView, [&] {
        const TerminalListFiller texts(m_pSoftLanguage);
        return MeasuredColumns::Lists{m_lstParam->MeasureTexts(texts.KindListTextsB(0, rows, RealTime())),
                                      m_lstTerminal1->MeasureTexts(texts.KindListTextsB(1, rows, RealTime())),
                                      m_lstTerminal2->MeasureTexts(texts.KindListTextsB(2, rows, RealTime()))};
    }));
    if (!m_bOnline || !m_bReadEnabled)
        return std::nullopt;
    ParamWorkerRequest request;
    request.Mode = CRegisterComm::kReadBits;
    request.Bits = rows;
    request.RealTime = RealTimeFrom(kTerminalWordsRow);
    return request;
}

// Decodes the terminal words into the bit rows, then updates the lists from them; in the other
// order the lists would show the previous states. realTime must start at the model's first
// terminal word, which is why callers pass RealTimeFrom with the matching row.
void CParamDlg::UpdateTerminalLists(std::span<strBitParamRec> bits, std::span<const strRealTimeRec> realTime)
{
    if (models::InZunt0408Family(m_nDeviceModel)) {
        TerminalBits::DecodeKind1(realTime, bits, m_TerminalFlags);
        // The fixed ranges count from the table's first row, so bits has to begin there as well.
        // If bits ends early, Rows shortens the ranges or leaves them empty.
        m_lstParam->UpdateKindParamValues(0, Rows(bits, kKind1Inputs.first, kKind1Inputs.count));
        m_lstTerminal1->UpdateKindParamValues(1, Rows(bits, kKind1Outputs.first, kKind1Outputs.count));
        m_lstTerminal2->UpdateKindParamValues(2, Rows(bits, kKind1Levels.first, kKind1Levels.count));
        return;
    }
    TerminalBits::DecodeKind24(realTime, bits, m_TerminalFlags);
    const std::span<strBitParamRec> rows = TerminalBitRows(bits);
    m_lstParam->UpdateKindParamValuesB(0, rows, RealTime());
    m_lstTerminal1->UpdateKindParamValuesB(1, rows, RealTime());
    m_lstTerminal2->UpdateKindParamValuesB(2, rows, RealTime());
}

// Shows the current view afresh after a download. In the parameter view the tree is kept and
// another group is selected if the first one is current.
void CParamDlg::ReselectView()
{
    if (m_bParamView)
        SelectFirstGroup();
    else
        OnBnClickedShowTerminal();
}

// Goes through the view's own button handler, so the tree or lists are rebuilt and the highlight
// moves from the real-time button to that of the view.
void CParamDlg::ReshowCurrentView()
{
    if (m_bParamView)
        OnBnClickedShowParam();
    else
        OnBnClickedShowTerminal();
}

// Switches the continuous reading on or off. m_bReadEnabled is the switch the fill functions
// consult, and the view is built again afterwards so that they act on it.
void CParamDlg::OnBnClickedRealTime()
{
    HighlightFunctionButton(kFnRealTime);
    if (!m_bOnline) {
        ShowText(kUiNoDeviceConnected);
        return;
    }
    if (m_bReadEnabled && m_bThreadRunning) {
        StopParamThread();
        // Must come before the view is shown again: with m_bReadEnabled still set, the fill would
        // return a request and start the reading anew.
        SetReadingStopped();
        ReshowCurrentView();
    } else if (!m_bReadEnabled) {
        m_bThreadRunning = true;
        // Set before the view is shown again, because the fill functions return a request only
        // with this flag set.
        m_bReadEnabled = true;
        for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2})
            list->m_bWorker = true;
        SetReadingCaption(true);
        ReshowCurrentView();
    }
}

// ---- the worker -----------------------------------------------------------------------------------

void CParamDlg::StopParamThread()
{
    // The waiting reading goes first, otherwise its timer could start a new worker after this
    // stop.
    DropWaitingRead();
    if (CDeviceComm::IsThreadRunning()) {
        CDeviceComm::StopThread();
        // EndThread may follow only after this wait, when the worker no longer runs. The wait
        // blocks the window until the current pass is over.
        CDeviceComm::WaitThreadEnd();
        CDeviceComm::EndThread();
        m_bThreadRunning = false;
    }
    // Messages from the ended worker may still be queued. They carry the same m_pComm as those of
    // the next worker, so FromOwnWorker would accept them and their rows would be applied to the
    // new view.
    platform::sleepMs(kSettleMs);
    // Every queued parameter message goes, wherever it stands in the queue.
    RemovePosted({platform::WM_PARAM_DATA, platform::WM_PARAM_DATA_EXT});
    // Set even if no worker was running. StartParamWorker changes the caption back when a new one
    // starts.
    SetReadingCaption(false);
}

// Changes flags and caption only and does not end a worker, so StopParamThread has to come first
// if one may be running. Afterwards the views show stored values until reading is enabled again.
void CParamDlg::SetReadingStopped()
{
    m_bThreadRunning = false;
    m_bReadEnabled = false;
    for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2})
        list->m_bWorker = false;
    SetReadingCaption(false);
}

void CParamDlg::SetReadingCaption(bool reading)
{
    m_pButtons[kFnRealTime]->setText(QtUiText(m_pSoftLanguage, reading ? kUiRealTimeReadingOn : kUiRealTimeReadingOff));
}

void CParamDlg::SetListFlags()
{
    for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2})
        list->m_bRunning = m_bDeviceRunning;
}

platform::LResult CParamDlg::OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    switch (id) {
    case platform::WM_PARAM_DATA:
        return OnParamData(wParam, lParam);
    case platform::WM_PARAM_DATA_EXT:
        return OnParamDataEx(wParam, lParam);
    case platform::WM_CHOOSE_BEGIN: // the record chooser's start: nothing to do here
    default:
        return 0;
    }
}

// Takes over a finished pass of the register protocol: wParam holds the packed range of rows,
// lParam the sender. Messages from another sender, for the other protocol or during a waiting
// reading are dropped.
platform::LResult CParamDlg::OnParamData(platform::WParam wParam, platform::LParam lParam)
{
    // Only a pass of the page's own register worker says which of the page's rows it read; a
    // worker of a view left (its reading waits) reads rows no longer shown.
    if (!FromOwnWorker(lParam) || ExtendedProtocol() || m_WaitingRead)
        return 0;
    m_pLastRegComm = m_pRegComm;
    const RowsChanged changed = RowsChanged::Unpack(wParam);
    // The worker may already be writing its next pass, so the lock is held until the lists have
    // taken their values. FromOwnWorker has made sure that m_pComm is not null.
    std::lock_guard lock(m_pComm->TableLock());
    m_bDeviceRunning = m_pComm->DeviceRunning();
    SetListFlags();
    // Every register mode other than kReadParams concerns the terminal views here.
    if (m_nWorkerMode != CRegisterComm::kReadParams) {
        m_bTerminalRead = true;
        const std::size_t wordsRow =
            models::InZunt0408Family(m_nDeviceModel) ? kKind1TerminalWordsRow : kTerminalWordsRow;
        UpdateTerminalLists(ChangedRows(BitParams(), changed), RealTimeFrom(wordsRow));
        return 0;
    }
    m_lstParam->FillParamList(ChangedRows(Params(), changed));
    return 0;
}

// The extended protocol's counterpart to OnParamData. The mode doubles as the page: kListParams
// stands for parameter rows, a value in the bit-kind range for the terminal group being read.
platform::LResult CParamDlg::OnParamDataEx(platform::WParam wParam, platform::LParam lParam)
{
    if (!FromOwnWorker(lParam) || !ExtendedProtocol() || m_WaitingRead)
        return 0;
    const RowsChanged changed = RowsChanged::Unpack(wParam);
    std::lock_guard lock(m_pComm->TableLock());
    m_bDeviceRunning = m_pComm->DeviceRunning();
    const int page = m_nWorkerMode;
    if (page != CExtComm::kListParams) {
        // Bit rows are dropped while the parameter button is selected, and parameter rows further
        // down while the terminal button is. If another button was clicked last, both are accepted
        // and the worker's mode alone decides.
        if (page < CExtComm::kFirstBitKind || page > CExtComm::kLastBitKind || m_nSelFunction == kFnShowParam)
            return 0;
        m_lstParam->m_bRunning = m_bDeviceRunning;
        const std::span<strBitParamRec> rows = ChangedRows(BitParams(), changed);
        if (m_pExtBitGroup != nullptr)
            TerminalBits::DecodeExtTerminalPage(page, *m_pExtBitGroup, rows);
        m_lstParam->UpdateGroupParamValues(rows);
        return 0;
    }
    if (m_nSelFunction == kFnShowTerminal)
        return 0;
    m_lstParam->m_bRunning = m_bDeviceRunning;
    m_lstParam->FillParamListExt(ChangedRows(Params(), changed));
    return 0;
}

// The sender is recognised by the address of its communication object in lParam. Without such an
// object no message counts as the page's own.
bool CParamDlg::FromOwnWorker(platform::LParam lParam) const
{
    return m_pComm != nullptr && lParam == reinterpret_cast<platform::LParam>(m_pComm);
}

// Resets the page's and the lists' state without ending the worker. The rows shown so far stay in
// the lists.
void CParamDlg::OnLinkLost()
{
    DropWaitingRead();
    m_bReadEnabled = false;
    m_bThreadRunning = false;
    m_bDeviceRunning = false;
    for (ClistCtrlX* list : {m_lstParam, m_lstTerminal1, m_lstTerminal2}) {
        list->m_bOnline = false;
        list->m_bWorker = false;
    }
    HideProgress();
    SetReadingCaption(false);
}

// ---- the progress box -----------------------------------------------------------------------------

void CParamDlg::PrepareProgress()
{
    m_pProgressDlg->m_nViewMode = CShowOnlyDlg::kProgress;
    ProgressBoxPlacement::PlaceAsBar(*m_pProgressDlg);
    m_pProgressDlg->show();
    m_pProgressDlg->raise();
    m_pProgressDlg->UpdateView();
    // Also processes pending events, so the box gets a first chance to draw at 0 percent.
    SetProgress(0);
    // The box is on the screen before the first exchange holds the thread.
    m_pProgressDlg->WaitUntilDrawn(kProgressShowBoundMs);
}

// Values outside 0 to 100 are limited before they reach the bar. The events processed afterwards
// make the new position visible although the transfer holds the thread.
void CParamDlg::SetProgress(int percent)
{
    platform::sendMessageTo(m_hProgressWnd, platform::WM_SET_PROGRESS, 0, std::clamp(percent, 0, 100));
    PaintBetweenExchanges();
}

void CParamDlg::HideProgress()
{
    if (m_pProgressDlg != nullptr)
        m_pProgressDlg->hide();
}

// Turns the progress box into a text box with the collected lines. It stays open after the
// download, since OnBnClickedDownload does not hide it for result 2.
void CParamDlg::ShowRefusedItems()
{
    m_pProgressDlg->m_strText = QString::fromStdString(m_strRefused);
    if (ExtendedProtocol())
        ProgressBoxPlacement::PlaceAsText(*m_pProgressDlg);
    else
        ProgressBoxPlacement::PlaceAsTextOnPage(
            *m_pProgressDlg, *this,
            {m_nWndWidth > 0 ? m_nWndWidth : width(), m_nPageHeight > 0 ? m_nPageHeight : height()});
    m_pProgressDlg->show();
    m_pProgressDlg->raise();
    m_pProgressDlg->ShowTextMode();
}

// Lets painting, timers and posted messages through during a transfer but holds back mouse and
// keyboard input, so that no click can start a second action on the line in the middle of it.
void CParamDlg::PaintBetweenExchanges() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// ---- the whole-table transfers --------------------------------------------------------------------

int CParamDlg::UploadAll(std::size_t& recordsRead)
{
    // Counts the records of fully read blocks. If blocks of ten are planned and the third fails,
    // 20 remains, and LoadDeviceParams can still use those.
    recordsRead = 0;
    if (!m_bOnline) {
        ShowText(kUiConnectionNotOpen);
        return 0;
    }
    // The window keeps painting before and after every exchange, not only once per block.
    const platform::ScopedBetweenExchanges paintBetween(&CParamDlg::PaintBetweenExchanges);
    PrepareProgress();
    const std::span<strParamRec> params = Params();
    const int count = static_cast<int>(params.size());
    const std::vector<TransferPlan::ReadBlock> blocks =
        ExtendedProtocol() ? TransferPlan::ExtUpload(count) : TransferPlan::RegisterUpload(m_GroupSizes, count);
    bool read = true;
    for (const TransferPlan::ReadBlock& block : blocks) {
        // A missing communication object counts as a failed reading and thus ends like a lost
        // line.
        read = m_pComm != nullptr && m_pComm->ReadParamRows(params, block.First, block.Count, m_nAddress) == 1;
        if (!read)
            break;
        // The end of the block serves as the number read, which requires the plan to list the
        // blocks in table order without gaps.
        recordsRead = static_cast<std::size_t>(block.First + block.Count);
        SetProgress(block.Progress);
    }
    // The register protocol's terminal words come with the table; the extended protocol has none.
    if (read && !ExtendedProtocol() && m_pRegComm != nullptr) {
        // If this reading fails, the upload as a whole counts as failed, but recordsRead already
        // covers the parameter records read before it.
        read = (models::InZunt0408Family(m_nDeviceModel)
                    ? m_pRegComm->ReadRegisters(CRegisterComm::kReadRealTimeKind1, {}, {},
                                                RealTimeFrom(kKind1TerminalWordsRow), m_nAddress,
                                                models::TerminalWords(m_nDeviceModel))
                    : m_pRegComm->ReadRegisters(CRegisterComm::kReadRealTime, {}, {}, RealTimeFrom(kTerminalWordsRow),
                                                m_nAddress, models::TerminalWords(m_nDeviceModel)))
               == 1;
    }
    if (!read) {
        Send(platform::WM_COMM_LOST, 0, 0);
        return 0;
    }
    SetProgress(100);
    HideProgress();
    return 1;
}

void CParamDlg::OnBnClickedDownload()
{
    HighlightFunctionButton(kFnDownload);
    if (!m_bOnline) {
        ShowText(kUiNoDeviceConnected);
        return;
    }
    if (!m_pPrompts->Confirm(kSureDownload))
        return;
    // The extended worker ends only with the list pass it is in, some half a second of reads:
    // the progress box the answer asked for is on the screen before that wait.
    if (ExtendedProtocol())
        PrepareProgress();
    StopParamThread();
    // Clears m_bReadEnabled as well, so after a failed download the continuous reading stays off
    // until it is switched on again.
    SetReadingStopped();
    if (m_pParams == nullptr) {
        HideProgress();
        return;
    }
    // A table with unread values is not sent, because those entries hold no value from the device
    // or a file to write. The prompt serves as a message here, and its answer is not used.
    if (!ParamGroups::AllValuesRead(Params())) {
        HideProgress();
        m_pPrompts->Confirm(kSureUnread);
        ResumeReadingAfterCommand();
        return;
    }
    platform::sleepMs(kSettleMs);
    // 0 means the link was lost, 1 that the device took everything, and 2 that some values were
    // left out and are listed.
    const int result = DownloadAll();
    if (result == 0) {
        HideProgress();
        ShowText(kUiDownloadFailed);
        return;
    }
    if (result == 1) {
        HideProgress();
        ShowText(kUiDownloadDone);
    } else {
        // The refused items stay listed in the progress box; the message says who left them
        // out, the page or the device, or both.
        std::string message;
        // Both reasons can apply to one download, in which case the message has two lines.
        if (m_bHeldBack)
            message = UiText(m_pSoftLanguage, kUiDownloadHeldBack);
        if (m_bDeviceRefused)
            message += (message.empty() ? "" : "\n") + UiText(m_pSoftLanguage, kUiDownloadPartial);
        platform::showMessage(message);
    }
    // Must be set before ReselectView, whose fill would otherwise return no request.
    m_bReadEnabled = true;
    ReselectView();
    SetReadingCaption(true);
}

int CParamDlg::DownloadAll()
{
    // The two download functions append to the text and only ever set the flags, so the previous
    // run's results must be cleared here.
    m_strRefused.clear();
    m_bHeldBack = false;
    m_bDeviceRefused = false;
    const platform::ScopedBetweenExchanges paintBetween(&CParamDlg::PaintBetweenExchanges);
    const int result = ExtendedProtocol() ? DownloadExt() : DownloadRegisters();
    // The box has already been hidden and the loss reported by the function that noticed it.
    if (result == 0)
        return 0;
    SetProgress(100);
    if (m_strRefused.empty()) {
        HideProgress();
        return 1;
    }
    ShowRefusedItems();
    return 2;
}

void CParamDlg::ListRefusedValue(const strParamRec& rec)
{
    // The raw value, then as the list shows it, with its unit.
    const std::string value = platform::formatInt(rec.CurValue) + " ("
                              + ValueFormat::NumberText(rec.CurValue, rec.MinUnit) + rec.UnitName + ")";
    // The line has the form code, name, raw value, the displayed value with its unit in brackets,
    // and the reason. It sets m_bHeldBack, so this function is for values the page itself keeps
    // back; a refusal by the device sets m_bDeviceRefused instead.
    m_strRefused +=
        rec.FunCode + " " + rec.Name + " = " + value + ": " + UiText(m_pSoftLanguage, kUiValueNotTaken) + "\r\n";
    m_bHeldBack = true;
}

int CParamDlg::DownloadRegisters()
{
    // Asked before the progress box appears and before the first write, because the plan of writes
    // depends on the answer.
    const bool sendF1 = m_pPrompts->Confirm(kSureSendF1);
    PrepareProgress();
    const std::span<strParamRec> params = Params();
    for (const TransferPlan::RegisterWrite& step : TransferPlan::RegisterDownload(params, sendF1, m_nDeviceModel)) {
        if (step.Refused)
            ListRefusedValue(params[static_cast<std::size_t>(step.Record)]);
        // Listing and writing are tested separately. A step with neither sends nothing and just
        // moves the progress on.
        if (step.Write) {
            const strParamRec& rec = params[static_cast<std::size_t>(step.Record)];
            // Without a communication object the result is FR_NO_REPLY and the download ends as
            // with a lost link.
            const int result = m_pComm != nullptr
                                   ? m_pComm->WriteParamValue(rec.CurValue, rec.Id, rec.AddrHi, rec.AddrLo, m_nAddress)
                                   : FR_NO_REPLY;
            // A refusal by the device concerns one value: its text is noted and the next record
            // follows. Any other failure ends the download. m_pComm cannot be null in this branch,
            // since null gives FR_NO_REPLY.
            if (result == FR_DEVICE_ERROR) {
                m_strRefused += m_pComm->m_strErrorText + "\r\n";
                m_bDeviceRefused = true;
            } else if (result != FR_OK) {
                HideProgress();
                Send(platform::WM_COMM_LOST, 0, 0);
                return 0;
            }
        }
        // A negative progress means that the bar keeps its position; the window is still painted.
        if (step.Progress >= 0)
            SetProgress(step.Progress);
        else
            PaintBetweenExchanges();
    }
    return 1;
}

int CParamDlg::DownloadExt()
{
    PrepareProgress();
    const std::span<strParamRec> params = Params();
    for (const TransferPlan::PairFrame& frame : TransferPlan::ExtDownload(params, m_nDeviceModel)) {
        for (const int record : frame.Refused)
            ListRefusedValue(params[static_cast<std::size_t>(record)]);
        // If the page has held back all records of a frame, there is nothing to send, and the bar
        // moves on with the next frame.
        if (frame.Records.empty())
            continue;
        std::vector<ExtIdValue> pairs;
        for (const int record : frame.Records)
            pairs.push_back(
                {params[static_cast<std::size_t>(record)].Id, params[static_cast<std::size_t>(record)].CurValue});
        const int result = m_pExtComm != nullptr ? m_pExtComm->WriteParam(CExtComm::kWritePairs, 0, 0, m_nAddress,
                                                                          pairs, static_cast<int>(pairs.size()))
                                                 : FR_NO_REPLY;
        // Just these two results count as a lost link here. Other errors are treated as a refusal
        // below, unlike in DownloadRegisters, where only FR_DEVICE_ERROR is.
        if (result == FR_BAD_REPLY || result == FR_NO_REPLY) {
            // The link is gone: nothing more is sent.
            HideProgress();
            Send(platform::WM_COMM_LOST, 0, 0);
            return 0;
        }
        // One result covers the whole frame and does not tell which pair was refused. A refused
        // frame of four records therefore adds four lines.
        if (result != FR_OK) {
            m_bDeviceRefused = true;
            for (const int record : frame.Records) {
                const strParamRec& rec = params[static_cast<std::size_t>(record)];
                m_strRefused += rec.FunCode + " " + rec.Name + "\r\n";
            }
        }
        if (frame.Progress >= 0)
            SetProgress(frame.Progress);
        else
            PaintBetweenExchanges();
    }
    return 1;
}

// ---- the short commands ---------------------------------------------------------------------------

int CParamDlg::WriteHeld(const std::function<int()>& write, int pauseBeforeMs, bool& linkLost, int& result)
{
    // The worker is held so that its exchanges do not mix with the write on the same line. After a
    // write without link loss it is still suspended, and the caller has to resume it.
    CCommThread* worker = CDeviceComm::GetThread();
    if (worker != nullptr)
        worker->SuspendThread();
    if (pauseBeforeMs > 0)
        platform::sleepMs(pauseBeforeMs);
    result = write();
    linkLost = result == FR_BAD_REPLY || result == FR_NO_REPLY;
    if (linkLost) {
        // Must come before StopParamThread, which waits for the worker's end; a suspended worker
        // would not get there and the window would hang.
        if (worker != nullptr)
            worker->ResumeThread();
        StopParamThread();
        Send(platform::WM_COMM_LOST, 0, 0);
        ShowText(kUiLinkLost);
        return result;
    }
    return result;
}

void CParamDlg::OnBnClickedFaultReset()
{
    HighlightFunctionButton(kFnFaultReset);
    if (!m_bOnline) {
        ShowText(kUiNoDeviceConnected);
        return;
    }
    if (!m_pPrompts->Confirm(kSureFaultReset))
        return;
    const MonitorCommand command = MonitorCommands::FaultReset(m_nDeviceModel);
    // Fetched before the write, because the caller has to resume the same worker that WriteHeld
    // suspends.
    CCommThread* worker = CDeviceComm::GetThread();
    bool linkLost = false;
    int result = FR_NO_REPLY;
    WriteHeld([&] { return m_pComm != nullptr ? m_pComm->WriteCommand(command, m_nAddress) : FR_NO_REPLY; }, 0,
              linkLost, result);
    // In this case WriteHeld has already resumed and ended the worker, so the pointer must not be
    // used any more.
    if (linkLost)
        return;
    // The message is shown while the worker is still held.
    ShowText(result == FR_OK ? kUiFaultResetDone : kUiFaultResetRefused);
    platform::sleepMs(kSettleMs);
    if (worker != nullptr)
        worker->ResumeThread();
}

void CParamDlg::OnBnClickedPassword()
{
    HighlightFunctionButton(kFnPassword);
    if (m_nPwdAttempts >= kMaxPasswordAttempts) {
        ShowText(kUiNoMorePasswordAttempts);
        return;
    }
    int password = 0;
    if (!m_pPrompts->AskPassword(password))
        return;
    // Counted once the prompt has been answered: cancelling costs no attempt, while an answer
    // given offline does.
    ++m_nPwdAttempts;
    if (!m_bOnline)
        return;
    CCommThread* worker = CDeviceComm::GetThread();
    bool linkLost = false;
    int result = FR_OK;
    // Without a communication object the result is FR_OK, not FR_NO_REPLY as for the fault reset,
    // so no link loss is reported.
    WriteHeld([&] { return m_pComm != nullptr ? m_pComm->WritePagePassword(password, m_nAddress) : FR_OK; }, kSettleMs,
              linkLost, result);
    if (linkLost)
        return;
    platform::sleepMs(kSettleMs);
    if (worker != nullptr)
        worker->ResumeThread();
}

// ---- helpers --------------------------------------------------------------------------------------

void CParamDlg::ShowText(int index) const { platform::showMessage(UiText(m_pSoftLanguage, index)); }

void CParamDlg::ShowPlainText(const char* text) const
{
    platform::messageBoxes().show({text, platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
}

bool CParamDlg::ExtendedProtocol() const { return models::UsesExtendedProtocol(m_nDeviceModel); }

// Covers the table's first m_nParamCount records, or nothing without a table, so callers can loop
// over it without a null test. The span refers to the shared table itself, and writing through it
// changes what the worker and the other methods see.
std::span<strParamRec> CParamDlg::Params() const
{
    return m_pParams != nullptr ? FirstRecords(*m_pParams, m_nParamCount) : std::span<strParamRec>();
}

std::span<strBitParamRec> CParamDlg::BitParams() const
{
    return m_pBitParams != nullptr ? FirstRecords(*m_pBitParams, m_nBitParamCount) : std::span<strBitParamRec>();
}

std::span<strRealTimeRec> CParamDlg::RealTime() const
{
    return m_pRealTime != nullptr ? std::span<strRealTimeRec>(*m_pRealTime) : std::span<strRealTimeRec>();
}

// Limits the bit rows to the number the model has according to the model table, or to fewer if the
// table is shorter.
std::span<strBitParamRec> CParamDlg::TerminalBitRows(std::span<strBitParamRec> bits) const
{
    return Rows(bits, 0, static_cast<std::size_t>(models::TerminalBitRows(m_nDeviceModel)));
}

// The real-time records from row on: row 5 of a table of 20 leaves 15. A row at or past the end
// gives an empty span, because subspan must not start beyond it.
std::span<strRealTimeRec> CParamDlg::RealTimeFrom(std::size_t row) const
{
    const std::span<strRealTimeRec> all = RealTime();
    return row < all.size() ? all.subspan(row) : std::span<strRealTimeRec>();
}
