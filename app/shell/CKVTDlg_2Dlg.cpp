/*
 * Runs the main window from login to release and owns what the tab pages share: data store,
 * protocol objects, device tables, floors and texts. The pages are reached through handover
 * objects, which receive texts, services, layout and, after each connect, the connection as plain
 * pointers into this window. A tab click stops the worker, ends the old page's run and shows the
 * new page. Connecting replaces the tables, updates the pages and then reads the floors; a lost
 * link comes back as a message. Because the pages only borrow, the worker must stop and the pages
 * must let go before a shared object is destroyed.
 */
#include "app/shell/CKVTDlg_2Dlg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CaptionText.h"
#include "app/shell/ConnectBusy.h"
#include "app/shell/DeviceConnector.h"
#include "app/shell/FloorReader.h"
#include "app/shell/PageHandovers.h"
#include "app/shell/ShellMessages.h"
#include "app/shell/ShellSettings.h"
#include "widgets/CButX.h"
#include "widgets/CPicDraw.h"
#include "widgets/PictureFolder.h"
#include "widgets/SwallowedKeys.h"
#include "widgets/UiText.h"
#include "datastore/CDBOper.h"
#include "devicelink/CExtComm.h"
#include "devicelink/PortTexts.h"
#include "devicelink/CRegisterComm.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "fileexchange/DesktopProgram.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CDateOperDlg.h"
#include "pages/CErrHelpDlg.h"
#include "pages/CParamDlg.h"
#include "pages/CStateDlg.h"
#include "pages/CWaveDlg.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/MessageTargetRegistry.h"
#include "platform/qt/QtSerialDevices.h"
#include "records/DeviceModels.h"

namespace {

constexpr int kExtPositionId = 67;
constexpr int kBackgroundTop = 75;

const CButXLook kNormalLook{QColor(0, 0, 0), QColor(200, 200, 200), 15, QColor(255, 255, 255)};
const CButXLook kSelectedLook{QColor(150, 150, 150), QColor(236, 240, 243), 4, QColor(0, 0, 0)};

template <typename T>
std::span<T> all(std::vector<T>& rows)
{
    return std::span<T>(rows.data(), rows.size());
}

} // namespace

// In the order the buttons are made.
const std::array<CKVTDlg_2Dlg::TabBarButton, 7> CKVTDlg_2Dlg::kTabBar{{
    // clang-format off
    {kTabMonitor,    1,           kUiTabMonitor,    &CKVTDlg_2Dlg::m_btnMonitor,    &CKVTDlg_2Dlg::OnBnClickedMonitor},
    {kTabParam,      2,           kUiTabParam,      &CKVTDlg_2Dlg::m_btnParam,      &CKVTDlg_2Dlg::OnBnClickedParam},
    {kTabWave,       3,           kUiTabWave,       &CKVTDlg_2Dlg::m_btnWave,       &CKVTDlg_2Dlg::OnBnClickedWave},
    {kTabAnalyse,    kHiddenSlot, kUiTabAnalyse,    &CKVTDlg_2Dlg::m_btnAnalyse,    &CKVTDlg_2Dlg::OnBnClickedAnalyse},
    {kTabData,       4,           kUiTabDataManage, &CKVTDlg_2Dlg::m_btnDataManage, &CKVTDlg_2Dlg::OnBnClickedDataManage},
    {kTabHelp,       5,           kUiTabHelp,       &CKVTDlg_2Dlg::m_btnHelp,       &CKVTDlg_2Dlg::OnBnClickedHelp},
    {kConnectButton, 0,           kUiConnect,       &CKVTDlg_2Dlg::m_btnConnect,    &CKVTDlg_2Dlg::OnBnClickedConnect},
    // clang-format on
}};

// Builds the buttons, pages and service objects but opens nothing: database, login and layout wait
// for OnInitDialog. The message target sends what arrives for this window to HandleMessage.
CKVTDlg_2Dlg::CKVTDlg_2Dlg(Environment environment, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window), m_Environment(std::move(environment)),
      m_pClient(new QWidget(this)), m_dlgLogin(this),
      m_Target(
          [this](platform::MessageId id, platform::WParam w, platform::LParam l) { return HandleMessage(id, w, l); })
{
    setWindowTitle(QString::fromLatin1(caption::kProduct));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_pClient->installEventFilter(this);

    // Each button is stored twice: in the member its row points to, for code that names it, and by
    // number, for TabButton. The shared event filter keeps the swallowed keys from a focused
    // button.
    for (const TabBarButton& row : kTabBar) {
        auto* button = new CButX(m_pClient);
        button->SetLook(kNormalLook);
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, row.clicked);
        this->*row.button = button;
        m_pTabButtons[static_cast<std::size_t>(row.number)] = button;
    }

    // The tab pages, in tab order, each with the one place that knows what the window hands it.
    m_Pages.push_back(MakeMonitorHandover(kTabMonitor));
    m_Pages.push_back(MakeParamHandover(kTabParam));
    m_Pages.push_back(MakeWaveHandover(kTabWave));
    m_Pages.push_back(MakeDataHandover(kTabData));
    m_Pages.push_back(MakeHelpHandover(kTabHelp));
    // PageOf searches m_Pages, so the handovers above must be in place first. The typed pointers
    // are shortcuts to the same pages.
    m_pStateDlg = PageOf<CStateDlg>(kTabMonitor);
    m_pParamDlg = PageOf<CParamDlg>(kTabParam);
    m_pWaveDlg = PageOf<CWaveDlg>(kTabWave);
    m_pDateOperDlg = PageOf<CDateOperDlg>(kTabData);
    m_pErrHelpDlg = PageOf<CErrHelpDlg>(kTabHelp);
    m_pTxtIO = std::make_unique<CTxtDataIO>();
    m_pPicDraw = std::make_unique<CPicDraw>();
    m_pDBOper = std::make_unique<CDBOper>();
    m_pExtComm = std::make_unique<CExtComm>();
    m_pRegComm = std::make_unique<CRegisterComm>();
    m_pExcelIO = std::make_unique<CExcelDataIO>();
    m_pFunCodeExport = std::make_unique<CFunCodeExcelExport>();
    m_pFunCodeExport->SetDesktopOpener(OpenWithDesktopProgram);

    m_pSoftLanguage = std::make_unique<UiTextTable>();
    m_strCaption = QString::fromLatin1(caption::kProduct);
    if (m_Environment.prompts == nullptr)
        m_pOwnPrompts = std::make_unique<DialogPrompts>(this, m_pSoftLanguageView);
    // Prompts given by the environment win and stay the caller's; otherwise the window's own are
    // used. Either way the connect code sees one pointer.
    m_pPrompts = m_Environment.prompts != nullptr ? m_Environment.prompts : m_pOwnPrompts.get();
}

CKVTDlg_2Dlg::~CKVTDlg_2Dlg() { PostNcDestroy(); }

// When OnInitDialog fails, no event loop runs and the result is Rejected. The service objects are
// made in the constructor and released here, so one window object serves for one run.
int CKVTDlg_2Dlg::DoModal()
{
    int result = QDialog::Rejected;
    if (OnInitDialog())
        result = exec();
    PostNcDestroy();
    return result;
}

// The order matters: the login dialog needs the pictures and the database, the login decides the
// language, and the texts of that language must be handed out before the administration or a page
// shows anything. The window must have its size before the tab bar is laid out.
bool CKVTDlg_2Dlg::OnInitDialog()
{
    LoadPictures();
    OpenDatabase();
    if (!RunLogin()) {
        // Selects the short way through ReleaseAll, since the pages have received nothing yet.
        m_bLoginFailed = true;
        return false;
    }
    TakeLogin();
    HandOutTexts();
    // Super users and administrators meet the administration first.
    if (m_User.nUserLimit == UL_SUPER || m_User.nUserLimit == UL_ADMIN)
        RunAdministration();
    PlaceWindow();
    LoadChannelDefinitions();
    SetUpPages();
    LayoutTabBar();
    // Monitor and parameter pages need a device; OnBnClickedConnect enables their buttons after
    // the floor table has been read.
    m_btnMonitor->setEnabled(false);
    m_btnParam->setEnabled(false);
    m_btnAnalyse->setEnabled(false);

    m_Floors.Clear();
    ClearCallWords();
    SetButtonCaptions();
    // Set last: until then PostNcDestroy treats the window like one whose login failed.
    m_bInitialised = true;
    return true;
}

void CKVTDlg_2Dlg::LoadPictures()
{
    const QString pictures = m_Environment.pictureFolder.isEmpty() ? PictureFolder() : m_Environment.pictureFolder;
    m_TitleImages = LoadTitleBarImages(pictures);
    m_pPicDraw->LoadResources(pictures);
}

void CKVTDlg_2Dlg::OpenDatabase()
{
    m_pDBOper->InitDB();
    if (!m_Environment.databasePath.isEmpty())
        m_pDBOper->SetDBPath(m_Environment.databasePath.toStdString());
    // Not tested here: a database that does not open shows in the login dialog.
    m_pDBOper->OpenDB("DBServer", DB_ACCESS);
}

// The dialog borrows the data store and the pictures and leaves its answer in its own fields,
// which TakeLogin copies after a successful login.
bool CKVTDlg_2Dlg::RunLogin()
{
    m_dlgLogin.m_pDBOper = m_pDBOper.get();
    m_dlgLogin.m_pPicDraw = m_pPicDraw.get();
    m_dlgLogin.m_strDefaultWord = m_Environment.defaultLoginWord;
    m_dlgLogin.m_pQtTexts = m_Environment.qtTexts;
    m_dlgLogin.DoModal();
    return m_dlgLogin.m_bLoginOK;
}

void CKVTDlg_2Dlg::TakeLogin()
{
    m_User.nUserLimit = m_dlgLogin.m_nUserLimit;
    m_User.UserName = m_dlgLogin.m_strUserName;
    m_User.UserPwd = m_dlgLogin.m_strUserPwd;
    m_nLanguage = m_dlgLogin.m_nLanguage;
    // Fills the existing table object instead of making a new one, so its address stays the same
    // for whoever holds it.
    m_pDBOper->LoadSoftLanguage(m_nLanguage, *m_pSoftLanguage);
}

// Everybody gets a pointer to the one table this window owns. ReleaseAll clears that table but
// keeps the object, so the pointers do not dangle while the window lives.
void CKVTDlg_2Dlg::HandOutTexts()
{
    const UiTextTable* texts = m_pSoftLanguage.get();
    m_pSoftLanguageView = texts;
    m_pDBOper->SetSoftLanguage(texts);
    m_pPicDraw->m_pSoftLanguage = texts;
    m_pExcelIO->SetSoftLanguage(texts);
    m_pFunCodeExport->SetSoftLanguage(texts);
    m_pTxtIO->m_pSoftLanguage = texts;
    // The casts give the braced list one element type; the loop then sets the text table in the
    // common base of the three links.
    for (CDeviceComm* link :
         {static_cast<CDeviceComm*>(m_pRegComm.get()), static_cast<CDeviceComm*>(m_pExtComm.get()), &m_probeComm})
        link->m_pSoftLanguage = texts;
    for (const auto& page : m_Pages)
        page->TakeTexts(texts, m_nLanguage);
}

void CKVTDlg_2Dlg::RunAdministration()
{
    // Its result is not used.
    CAdminDlg admin(this);
    admin.SetLoginUser(m_User);
    admin.m_pDBOper = m_pDBOper.get();
    admin.m_pExcelDataIO = m_pExcelIO.get();
    // The exporter is given the path of the database, not the open data store, so it must be told
    // the path in use before the dialog can start an export.
    m_pFunCodeExport->SetDBPath(m_pDBOper->DBPath());
    admin.m_pFunCodeExport = m_pFunCodeExport.get();
    admin.m_pSoftLanguage = m_pSoftLanguageView;
    admin.DoModal();
}

void CKVTDlg_2Dlg::PlaceWindow()
{
    // 10 pixels above the vertical centre, unclamped.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry((screen.width() - kWindowWidth) / 2, (screen.height() - kWindowHeight) / 2 - 10, kWindowWidth,
                kWindowHeight);
    setFixedSize(kWindowWidth, kWindowHeight);
    // The client area is what remains inside the painted caption bar and frame. LayoutTabBar
    // measures this widget, so its geometry must be set first.
    m_pClient->setGeometry(rect().marginsRemoved(kTitleBarMetrics.clientMargins()));
    show();
}

// The rows are loaded into local vectors and moved into the members only on success; a failed load
// leaves the members as they were.
void CKVTDlg_2Dlg::LoadChannelDefinitions()
{
    int waveCount = 0;
    int extWaveCount = 0;
    m_pDBOper->CountWaveInf(waveCount, extWaveCount);
    // A negative count is taken as 0. Cast directly, -1 would become the largest size_t and the
    // vector would throw.
    std::vector<strWaveInfRec> waveInf(static_cast<std::size_t>(waveCount > 0 ? waveCount : 0));
    std::vector<strWaveInfRec> extWaveInf(static_cast<std::size_t>(extWaveCount > 0 ? extWaveCount : 0));
    if (m_pDBOper->LoadWaveInf(m_nLanguage, waveCount, extWaveCount, waveInf, extWaveInf) == 1) {
        m_WaveInf = std::move(waveInf);
        m_ExtWaveInf = std::move(extWaveInf);
    }
}

// The services are pointers to members, so a page sees later changes, such as floors read after a
// connect. The channel vectors are filled before this call, and their members keep their
// addresses.
void CKVTDlg_2Dlg::SetUpPages()
{
    PageServices services;
    services.dbOper = m_pDBOper.get();
    services.txtIO = m_pTxtIO.get();
    services.excelIO = m_pExcelIO.get();
    services.picDraw = m_pPicDraw.get();
    services.floors = &m_Floors;
    services.floorTableSize = m_nFloorTableSize;
    services.waveInf = &m_WaveInf;
    services.extWaveInf = &m_ExtWaveInf;
    for (const auto& handover : m_Pages) {
        handover->TakeServices(services);
        TabPage* page = handover->Page();
        // As children of the client area the pages use its coordinates, the same ones PageRect
        // returns.
        page->setParent(m_pClient);
        page->hide();
        // The pages that follow the link forward its loss to this window.
        if (handover->FollowsLink())
            page->m_hMainWnd = Handle();
    }
}

// DoModal and the destructor both come here; the flag turns the second call into nothing. A window
// that was built but never run is thus released by its destructor.
void CKVTDlg_2Dlg::PostNcDestroy()
{
    if (m_bReleased)
        return;
    m_bReleased = true;
    // A window that never finished its set-up is released the short way too, even if the login was
    // never tried.
    ReleaseAll(m_bLoginFailed || !m_bInitialised);
}

// Takes things down in the reverse of their use: the worker stops, the port closes, the pages
// release, and only then do the objects they borrowed go. After a failed login there is no worker,
// port or page content to end, so only the services go and the remaining members fall to their own
// destructors.
void CKVTDlg_2Dlg::ReleaseAll(bool loginFailed)
{
    if (!loginFailed) {
        StopComm();
        if (m_bOnline)
            ProtocolFor(m_nDeviceModel).ClosePort();
        m_User = strUserInfor{};
        // The constructor makes a handover for each of these five tabs, so the lookup does not
        // return null here.
        for (int tab : {kTabData, kTabWave, kTabParam, kTabMonitor, kTabHelp})
            HandoverOfTab(tab)->Release();
    }
    m_pDBOper.reset();
    m_pTxtIO.reset();
    m_pPicDraw.reset();
    m_pExcelIO.reset();
    m_pFunCodeExport.reset();
    if (loginFailed) {
        m_pSoftLanguage->clear();
        return;
    }
    m_WaveInf.clear();
    m_ExtWaveInf.clear();
    m_pTables.reset();
    m_pRegComm.reset();
    m_pExtComm.reset();
    m_pSoftLanguageView = nullptr;
    m_pSoftLanguage->clear();
}

// ---- painting, keys, caption bar --------------------------------------------------------------

void CKVTDlg_2Dlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawTitleBar(painter, size(), m_strCaption, kMainWindowTitleRect, &m_TitleImages);
}

// Draws the two header pictures side by side, 250 and 750 wide, together the 1000 of the
// background below them. The background is drawn only until a page has been shown.
void CKVTDlg_2Dlg::PaintClientArea()
{
    // ReleaseAll drops the picture object while the client widget still exists, so a late paint
    // event must find its way out here.
    if (m_pPicDraw == nullptr)
        return;
    QPainter painter(m_pClient);
    m_pPicDraw->DrawPicture(painter, 0, 0, 250, kTabTop, 3);
    m_pPicDraw->DrawPicture(painter, 250, 0, 750, kTabTop, 4);
    if (!m_bPageShown)
        m_pPicDraw->DrawPicture(painter, 0, kBackgroundTop, 1000, 624, 2);
}

void CKVTDlg_2Dlg::mousePressEvent(QMouseEvent* event)
{
    switch (HitTestTitleBar(event->position().toPoint(), size(), true)) {
    // Qt's QDialog answers close() by calling reject(), so the question about an unsaved recording
    // is asked on this way too.
    case TitleBarHit::Close:
        close();
        return;
    case TitleBarHit::Minimise:
        showMinimized();
        return;
    // The window has no native caption to drag, so the window system is asked to move it. The
    // handle is null until the native window exists.
    case TitleBarHit::Drag:
        if (windowHandle() != nullptr)
            windowHandle()->startSystemMove();
        return;
    case TitleBarHit::None:
        break;
    }
    QDialog::mousePressEvent(event);
}

void CKVTDlg_2Dlg::keyPressEvent(QKeyEvent* event)
{
    // Neither key ends the window: it closes only through its close command.
    if (IsSwallowedKey(event->key(), EnterKey::Swallowed)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A close request ends here as well. Returning without the base call leaves the dialog visible,
// and Qt then ignores the close, so a refused question keeps the window and its recording.
void CKVTDlg_2Dlg::reject()
{
    if (m_pWaveDlg != nullptr && !m_pWaveDlg->MayDropUnsavedRecording())
        return;
    QDialog::reject();
}

// Watches the client area and the tab buttons. Qt allows painting on a widget only during its own
// paint event, which is why the client area is painted from here; returning true skips the
// widget's own handler.
bool CKVTDlg_2Dlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pClient && event->type() == QEvent::Paint) {
        PaintClientArea();
        return true;
    }
    if (event->type() == QEvent::KeyPress && IsSwallowedKey(static_cast<QKeyEvent*>(event)->key(), EnterKey::Swallowed))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CKVTDlg_2Dlg::ShowUiMessage(UiTextId text)
{
    platform::messageBoxes().show(
        {UiText(m_pSoftLanguageView, text), platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
}

// Handles the two messages this window knows and answers 0 to others. The pages that follow the
// link hold this window's handle and report a loss through it.
platform::LResult CKVTDlg_2Dlg::HandleMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    if (id == platform::WM_COMM_LOST)
        return OnCommLost(wParam, lParam);
    if (id == shell::WM_SHOW_MONITOR)
        return OnShowMonitor(wParam, lParam);
    return 0;
}

// ---- tab bar and pages ------------------------------------------------------------------------

CButX* CKVTDlg_2Dlg::TabButton(int number) const
{
    if (number < kTabMonitor || number > kConnectButton)
        return nullptr;
    return m_pTabButtons[static_cast<std::size_t>(number)];
}

QRect CKVTDlg_2Dlg::PageRect() const
{
    // QRect built from two points includes both corners, hence the -1: a client width of 1000 ends
    // at x = 999 and the rectangle is 1000 wide.
    return QRect(QPoint(0, m_nTabTop + m_nTabHeight), QPoint(m_nWndWidth - 1, m_nWndHeight - 1));
}

void CKVTDlg_2Dlg::LayoutTabBar()
{
    // The bar and the pages live in the client area, inside the painted caption bar and frame;
    // laid out for the whole window, their right and bottom edges would run under the frame.
    m_nWndWidth = m_pClient->width();
    m_nWndHeight = m_pClient->height();
    // Whole-number division, so a few pixels may remain at the right: a width of 1000 gives slots
    // of 166.
    m_nTabWidth = m_nWndWidth / 6;
    m_nTabHeight = kTabHeight;
    m_nTabTop = kTabTop;

    // The pages get the height left below the bar, the same area that PageRect describes.
    const PageLayout layout{m_nWndWidth, m_nWndHeight - m_nTabHeight - m_nTabTop, m_nTabHeight, m_nTabWidth};
    for (const auto& page : m_Pages)
        page->TakeLayout(layout);

    const int w = m_nTabWidth;
    for (const TabBarButton& row : kTabBar) {
        CButX* button = this->*row.button;
        if (row.slot == kHiddenSlot) {
            button->hide();
            continue;
        }
        // The bar's ends stand in a little from the client area's edges.
        const int left = row.slot == 0 ? 2 : row.slot * w;
        // Neighbours stay a pixel apart. With a slot width of 166, slot 1 runs from 166 to 331 and
        // is 165 wide, and slot 2 starts at 332.
        const int right = row.slot == kBarSlots - 1 ? kBarSlots * w - 4 : (row.slot + 1) * w - 1;
        button->setGeometry(left, m_nTabTop, right - left, m_nTabHeight);
        button->update();
    }
}

// The connect button's caption follows m_bOnline; the other buttons keep the caption of their row.
void CKVTDlg_2Dlg::SetButtonCaptions()
{
    for (const TabBarButton& row : kTabBar) {
        const bool disconnects = row.number == kConnectButton && m_bOnline;
        (this->*row.button)->setText(QtUiText(m_pSoftLanguageView, disconnects ? kUiDisconnect : row.caption));
    }
}

void CKVTDlg_2Dlg::SetTabLook(int number, bool selected)
{
    CButX* button = TabButton(number);
    if (button == nullptr)
        return;
    button->SetLook(selected ? kSelectedLook : kNormalLook);
    // Disabling and enabling again repaints it and leaves it enabled.
    button->setEnabled(false);
    button->setEnabled(true);
}

// Needs both numbers: the current tab is lit and the previous one put back. When they are equal,
// as after a second click on the same tab, nothing is put back.
void CKVTDlg_2Dlg::HighlightTab()
{
    SetTabLook(m_nCurTab, true);
    if (m_nPrevTab != kTabNone && m_nPrevTab != m_nCurTab)
        SetTabLook(m_nPrevTab, false);
}

void CKVTDlg_2Dlg::HideAllPagesBut(int tab)
{
    for (const auto& handover : m_Pages)
        if (handover->Tab() != tab)
            handover->Page()->hide();
}

void CKVTDlg_2Dlg::ShowPage(int tab)
{
    HideAllPagesBut(tab);
    HandoverOfTab(tab)->Show(PageRect());
}

// Works on m_nCurTab, so it must run before MakeCurrentTab changes it. There is no handover before
// the first tab is chosen, nor for the analysis tab; then nothing happens.
void CKVTDlg_2Dlg::LeaveCurrentTab()
{
    if (PageHandover* current = HandoverOfTab(m_nCurTab)) {
        current->LeaveView();
        current->EndRun();
    }
}

// m_nPrevTab changes only after HighlightTab. Going from parameters to waveforms, it still names
// the parameter tab while the highlight moves; set earlier, the two would be equal and both tabs
// would stay lit.
void CKVTDlg_2Dlg::MakeCurrentTab(int tab)
{
    m_nCurTab = tab;
    HighlightTab();
    m_nPrevTab = tab;
}

// Unlike the other tabs, this one becomes current only if its page could be shown. Otherwise the
// old tab keeps its highlight, although its run has already ended.
void CKVTDlg_2Dlg::OnBnClickedMonitor()
{
    StopComm();
    if (PageHandover* current = HandoverOfTab(m_nCurTab))
        current->EndRun();
    // Whatever page was shown, the waveform page's value view goes off.
    for (const auto& page : m_Pages)
        page->LeaveView();
    if (ShowMonitorPage() != 1)
        return;
    MakeCurrentTab(kTabMonitor);
}

// The worker stops first, so that no fresh data reaches the page being left. The old page is then
// ended, the tab switched and the new page shown; the data and help tabs take the same steps.
void CKVTDlg_2Dlg::OnBnClickedParam()
{
    StopComm();
    LeaveCurrentTab();
    MakeCurrentTab(kTabParam);
    m_bPageShown = true;
    ShowParamPage();
}

void CKVTDlg_2Dlg::OnBnClickedWave()
{
    // Choosing the waveform tab again ends a recording before the page is reset; its view stays.
    HandoverOfTab(kTabWave)->EndRun();
    StopComm();
    m_bPageShown = true;
    MakeCurrentTab(kTabWave);
    ShowWavePage();
}

void CKVTDlg_2Dlg::OnBnClickedAnalyse()
{
    StopComm();
    MakeCurrentTab(kTabAnalyse);
}

void CKVTDlg_2Dlg::OnBnClickedDataManage()
{
    StopComm();
    LeaveCurrentTab();
    MakeCurrentTab(kTabData);
    m_bPageShown = true;
    ShowDataPage();
}

void CKVTDlg_2Dlg::OnBnClickedHelp()
{
    StopComm();
    LeaveCurrentTab();
    MakeCurrentTab(kTabHelp);
    m_bPageShown = true;
    ShowHelpPage();
}

// Returns 1 when the page is shown and 0 when it is not. The floor display is read before the
// other pages are hidden, so a failure leaves the present page in view.
int CKVTDlg_2Dlg::ShowMonitorPage()
{
    if (!m_bOnline) {
        ShowUiMessage(kUiConnectionNotOpen);
        return 0;
    }
    // A result of 1 also means that m_pTables exists, so the code below uses it without a test.
    if (ReadFloorDisplay() != 1)
        return 0;
    HideAllPagesBut(kTabMonitor);
    if (models::UsesExtendedProtocol(m_nDeviceModel)) {
        const int position = m_pTables->FindId(kExtPositionId);
        // A negative position means the tables have no such id; the protocol object then keeps its
        // index.
        if (position >= 0)
            m_pExtComm->m_nPosReadIndex = position;
        m_pPicDraw->m_pRealTimeExtra = nullptr;
    } else {
        // Only the register protocol has this extra block. The pointer leads into m_pTables, so
        // ForgetTablesInPages clears it before the tables go.
        m_pPicDraw->m_pRealTimeExtra = m_pTables->realTimeExtra.get();
    }
    HandoverOfTab(kTabMonitor)->Show(PageRect());
    return 1;
}

int CKVTDlg_2Dlg::ShowParamPage()
{
    ShowPage(kTabParam);
    return 1;
}

int CKVTDlg_2Dlg::ShowWavePage()
{
    ShowPage(kTabWave);
    return 1;
}

int CKVTDlg_2Dlg::ShowDataPage()
{
    // Without a connection the monitor button goes off; the next successful connect turns it on
    // again.
    if (!m_bOnline)
        m_btnMonitor->setEnabled(false);
    ShowPage(kTabData);
    return 1;
}

int CKVTDlg_2Dlg::ShowHelpPage()
{
    if (!m_bOnline)
        m_btnMonitor->setEnabled(false);
    ShowPage(kTabHelp);
    return 1;
}

platform::LResult CKVTDlg_2Dlg::OnShowMonitor(platform::WParam, platform::LParam)
{
    ShowMonitorPage();
    return 0;
}

// ---- connection -------------------------------------------------------------------------------

CDeviceComm& CKVTDlg_2Dlg::ProtocolFor(int kind)
{
    // Every kind that is not an extended one, an unknown kind included, gets the register protocol
    // object.
    if (models::UsesExtendedProtocol(kind))
        return *m_pExtComm;
    return *m_pRegComm;
}

void CKVTDlg_2Dlg::ClearCallWords()
{
    m_CarCallWords.fill(0);
    m_HallCallWords.fill(0);
}

// Stops the worker before cleaning the queues; in the other order it could post another message
// behind the clean-up, and a page would then handle data from the old run.
void CKVTDlg_2Dlg::StopComm()
{
    // Read before the stop, so that the short pause is taken only when a worker was running.
    const bool wasRunning = CDeviceComm::IsThreadRunning();
    CDeviceComm::StopWorkerAndDropData();
    if (wasRunning)
        platform::sleepMs(10);
    // Every queued data message goes, at whichever page it waits, and nothing else.
    for (const auto& handover : m_Pages)
        if (handover->FollowsLink() && handover->Page() != nullptr)
            platform::removePostedFrom(handover->Page()->Handle(), WorkerDataMessages());
}

// Pages and picture object hold plain pointers into the tables, so this must run before the tables
// are destroyed.
void CKVTDlg_2Dlg::ForgetTablesInPages()
{
    for (const auto& page : m_Pages)
        page->ForgetTables();
    m_pPicDraw->m_pRealTimeExtra = nullptr;
}

void CKVTDlg_2Dlg::TakeNewTables(std::unique_ptr<DeviceTables> tables)
{
    // No worker may touch the old tables while they go.
    StopComm();
    ForgetTablesInPages();
    // The old tables are held until the new ones are in place and are freed last, after their
    // users have let go. UpdatePages must follow, or the pages stay without tables.
    std::unique_ptr<DeviceTables> previous = std::move(m_pTables);
    m_pTables = std::move(tables);
    previous.reset();
}

// Describes the connection in one structure and hands it to each page. Tables, kind, version and
// m_bOnline must already be those of the new connection when this is called.
void CKVTDlg_2Dlg::UpdatePages()
{
    PageConnection connection;
    connection.tables = m_pTables.get();
    connection.kind = m_nDeviceModel;
    connection.extendedProtocol = models::UsesExtendedProtocol(m_nDeviceModel);
    connection.address = m_nAddress;
    connection.version = m_strVersion;
    connection.engineType = m_nEngineType;
    connection.regComm = m_pRegComm.get();
    connection.extComm = m_pExtComm.get();
    // The pages talk to the device through the one protocol object of the connected kind.
    connection.comm = &ProtocolFor(m_nDeviceModel);
    connection.picDraw = m_pPicDraw.get();
    // The spans refer to this window's arrays and copy nothing, so clearing the words here clears
    // what the spans show.
    connection.carCallWords = std::span<std::int32_t>(m_CarCallWords);
    connection.hallCallWords = std::span<std::int32_t>(m_HallCallWords);
    m_pPicDraw->m_nDeviceModel = m_nDeviceModel;
    for (const auto& page : m_Pages)
        page->TakeConnection(connection);
    SetPagesOnline(m_bOnline);

    // Sets the whole caption anew. The suffix of the 40-floor kind is therefore appended later,
    // when the floor table is read.
    m_strCaption = QString::fromStdString(caption::ForConnection(m_nDeviceModel, m_nEngineType));
    update();
}

// Runs after UpdatePages, once the floor table has shown which kind it is. The pages need only the
// new kind; their tables and protocol object stay.
void CKVTDlg_2Dlg::Switch40FloorKind()
{
    m_nDeviceModel = DM_ZUNT0612_40FLOOR;
    for (const auto& page : m_Pages)
        page->TakeKind(m_nDeviceModel);
    m_strCaption += QString::fromLatin1(caption::k40FloorSuffix);
    update();
}

int CKVTDlg_2Dlg::ReadFloorTable()
{
    if (!m_pTables)
        return 0;
    FloorReader reader(*m_pRegComm, *m_pExtComm);
    // The reader may change this copy. Comparing it with the member shows the change, which is
    // taken over even when the read itself fails.
    int kind = m_nDeviceModel;
    const int result = reader.ReadFloorTable(kind, m_nAddress, *m_pTables, m_Floors);
    if (kind != m_nDeviceModel)
        Switch40FloorKind();
    if (result != 1) {
        // A failed read takes the same way as a loss reported by a page: through the message
        // target to OnCommLost.
        m_Target.send(platform::WM_COMM_LOST, 0, 0);
        return 0;
    }
    m_pPicDraw->m_nShaftHeight = m_Floors.shaftHeight;
    // The picture object keeps the address of the window's own floor list, so the list must
    // outlive its use there.
    m_pPicDraw->m_pFloors = &m_Floors.floors;
    return 1;
}

int CKVTDlg_2Dlg::ReadFloorDisplay()
{
    // Without tables there has been no connection, so 0 is returned and no loss is reported.
    if (!m_pTables)
        return 0;
    FloorReader reader(*m_pRegComm, *m_pExtComm);
    if (reader.ReadFloorDisplay(m_nDeviceModel, m_nAddress, *m_pTables, m_Floors) != 1) {
        m_Target.send(platform::WM_COMM_LOST, 0, 0);
        return 0;
    }
    return 1;
}

// One button for both directions: online it disconnects after a question, offline it connects. A
// refused question or a cancelled port choice changes no connection state.
void CKVTDlg_2Dlg::OnBnClickedConnect()
{
    if (m_bOnline) {
        if (!m_pPrompts->ConfirmDisconnect())
            return;
        // The worker must be stopped before the port it uses is closed.
        StopComm();
        ProtocolFor(m_nDeviceModel).ClosePort();
        if (PageHandover* current = HandoverOfTab(m_nCurTab))
            current->EndRun();
        m_btnConnect->setText(QtUiText(m_pSoftLanguageView, kUiConnect));
        m_btnMonitor->setEnabled(false);
        m_btnAnalyse->setEnabled(false);
        m_bOnline = false;
        SetPagesOnline(false);
        for (const auto& page : m_Pages)
            page->Disconnected(m_pSoftLanguageView);
        return;
    }

    // An adapter plugged in since the last connect has a name from now on, and a [Ports] line
    // written since says which device its port opens.
    if (!m_Environment.settingsPath.isEmpty())
        ShellSettings::LoadPorts(m_Environment.settingsPath, m_pSoftLanguageView);
    platform::setSerialDevices(m_Environment.serialDevices ? m_Environment.serialDevices()
                                                           : platform::qt::ListSerialDevices());
    int port = 0;
    int baud = 0;
    if (!m_pPrompts->ChoosePort(port, baud))
        return;
    m_nPort = port;
    m_nBaud = baud;

    // The exchanges run here, on the UI thread: the window shows that it works and repaints
    // between them until the connect has ended.
    const ConnectBusy busy;
    ConnectBusy::PasswordPrompt passwordPrompt(*m_pPrompts);
    DeviceConnector connector(m_probeComm, *m_pRegComm, *m_pExtComm, *m_pDBOper);
    DeviceConnector::Connection connection;
    connection.kind = m_nDeviceModel;
    connection.address = m_nAddress;
    // Kept for a failed load, the one outcome that puts the kind and address back; the other
    // outcomes keep what the search found.
    const int previousKind = m_nDeviceModel;
    const int previousAddress = m_nAddress;
    const DeviceConnector::Outcome outcome = connector.Connect(port, baud, m_nLanguage, passwordPrompt, connection);
    // The kind and address the search found stay, also when the device then refuses access.
    m_nDeviceModel = connection.kind;
    m_nAddress = connection.address;
    switch (outcome) {
    case DeviceConnector::kPortNotOpened:
        // Which device it tried and why it did not open, on a line of its own.
        platform::messageBoxes().show({UiText(m_pSoftLanguageView, kUiPortNotOpened) + "\n"
                                           + PortOpenFailureLine(m_pSoftLanguageView, m_probeComm.LastOpenFailure()),
                                       platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
        return;
    case DeviceConnector::kNoDevice:
        // The port and the device it stood for, on a line of their own.
        platform::messageBoxes().show(
            {UiText(m_pSoftLanguageView, kUiNoDeviceAnswered) + "\n" + PortDeviceLine(m_probeComm.LastOpenFailure()),
             platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
        return;
    case DeviceConnector::kAccessDenied:
        return;
    // The link broke during the access check, so it is treated like a loss in running operation.
    case DeviceConnector::kAccessLost:
        m_Target.send(platform::WM_COMM_LOST, 0, 0);
        return;
    case DeviceConnector::kLoadFailed:
        // The previous connection's state stays as it was.
        m_nDeviceModel = previousKind;
        m_nAddress = previousAddress;
        ShowUiMessage(kUiQueryFailed);
        return;
    case DeviceConnector::kConnected:
        break;
    }

    m_nEngineType = connection.engineType;
    m_strVersion = connection.version;
    // Must be set before UpdatePages, which passes it to the pages, and before ShowMonitorPage,
    // which refuses to work offline.
    m_bOnline = true;
    TakeNewTables(std::move(connection.tables));
    ClearCallWords();
    UpdatePages();
    m_pPicDraw->m_nRunDirection = 0;
    m_btnConnect->setText(QtUiText(m_pSoftLanguageView, kUiDisconnect));
    m_bPageShown = true;
    m_pClient->update();
    StopComm();
    // The loss has already been reported by ReadFloorTable, so the connect just ends here, before
    // the monitor page is shown.
    if (ReadFloorTable() != 1)
        return;
    ShowMonitorPage();
    m_nCurTab = kTabMonitor;
    HighlightTab();
    m_nPrevTab = kTabMonitor;
    m_btnMonitor->setEnabled(true);
    m_btnParam->setEnabled(true);
    m_btnConnect->setEnabled(true);
}

// Changes only the online state and tells the pages. The tables and the device kind stay until the
// next successful connect replaces them, so the pages can still use what was loaded.
platform::LResult CKVTDlg_2Dlg::OnCommLost(platform::WParam, platform::LParam)
{
    m_btnConnect->setText(QtUiText(m_pSoftLanguageView, kUiConnect));
    m_bOnline = false;
    SetPagesOnline(false);
    for (const auto& page : m_Pages)
        page->LinkLost();
    return 0;
}

void CKVTDlg_2Dlg::SetPagesOnline(bool online)
{
    for (const auto& handover : m_Pages)
        if (handover->FollowsLink())
            handover->Page()->m_bOnline = online;
}

// Returns null for a number without a page, such as the analysis tab, so callers that pass
// m_nCurTab must test the result.
PageHandover* CKVTDlg_2Dlg::HandoverOfTab(int tab) const
{
    for (const auto& handover : m_Pages)
        if (handover->Tab() == tab)
            return handover.get();
    return nullptr;
}

// The cast is not checked at run time: the caller must name the type that belongs to the tab, as
// the constructor does. A wrong pair would compile and give a pointer of the wrong type.
template <typename PageType>
PageType* CKVTDlg_2Dlg::PageOf(int tab) const
{
    PageHandover* handover = HandoverOfTab(tab);
    return handover != nullptr ? static_cast<PageType*>(handover->Page()) : nullptr;
}

CStateDlg* CKVTDlg_2Dlg::StatePage() const { return m_pStateDlg; }
CParamDlg* CKVTDlg_2Dlg::ParamPage() const { return m_pParamDlg; }
CWaveDlg* CKVTDlg_2Dlg::WavePage() const { return m_pWaveDlg; }
CDateOperDlg* CKVTDlg_2Dlg::DataPage() const { return m_pDateOperDlg; }
CErrHelpDlg* CKVTDlg_2Dlg::HelpPage() const { return m_pErrHelpDlg; }
