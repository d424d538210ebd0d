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
#include "app/shell/ShellMessages.h"
#include "widgets/CButX.h"
#include "widgets/CPicDraw.h"
#include "widgets/PictureFolder.h"
#include "widgets/SwallowedKeys.h"
#include "widgets/UiText.h"
#include "datastore/CDBOper.h"
#include "devicelink/CExtComm.h"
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

CKVTDlg_2Dlg::CKVTDlg_2Dlg(Environment environment, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window), m_Environment(std::move(environment)),
      m_pClient(new QWidget(this)), m_btnMonitor(new CButX(m_pClient)), m_btnParam(new CButX(m_pClient)),
      m_btnWave(new CButX(m_pClient)), m_btnAnalyse(new CButX(m_pClient)), m_btnDataManage(new CButX(m_pClient)),
      m_btnHelp(new CButX(m_pClient)), m_btnConnect(new CButX(m_pClient)), m_dlgLogin(this),
      m_Target(
          [this](platform::MessageId id, platform::WParam w, platform::LParam l) { return HandleMessage(id, w, l); })
{
    setWindowTitle(QString::fromLatin1(caption::kProduct));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_pClient->installEventFilter(this);

    for (CButX* button :
         {m_btnMonitor, m_btnParam, m_btnWave, m_btnAnalyse, m_btnDataManage, m_btnHelp, m_btnConnect}) {
        button->SetLook(kNormalLook);
        button->installEventFilter(this);
    }
    connect(m_btnMonitor, &QAbstractButton::clicked, this, &CKVTDlg_2Dlg::OnBnClickedMonitor);
    connect(m_btnParam, &QAbstractButton::clicked, this, &CKVTDlg_2Dlg::OnBnClickedParam);
    connect(m_btnWave, &QAbstractButton::clicked, this, &CKVTDlg_2Dlg::OnBnClickedWave);
    connect(m_btnAnalyse, &QAbstractButton::clicked, this, &CKVTDlg_2Dlg::OnBnClickedAnalyse);
    connect(m_btnDataManage, &QAbstractButton::clicked, this, &CKVTDlg_2Dlg::OnBnClickedDataManage);
    connect(m_btnHelp, &QAbstractButton::clicked, this, &CKVTDlg_2Dlg::OnBnClickedHelp);
    connect(m_btnConnect, &QAbstractButton::clicked, this, &CKVTDlg_2Dlg::OnBnClickedConnect);

    m_pStateDlg = std::make_unique<CStateDlg>();
    m_pParamDlg = std::make_unique<CParamDlg>();
    m_pWaveDlg = std::make_unique<CWaveDlg>();
    m_pDateOperDlg = std::make_unique<CDateOperDlg>();
    m_pErrHelpDlg = std::make_unique<CErrHelpDlg>();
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
    m_pPrompts = m_Environment.prompts != nullptr ? m_Environment.prompts : m_pOwnPrompts.get();
}

CKVTDlg_2Dlg::~CKVTDlg_2Dlg() { PostNcDestroy(); }

int CKVTDlg_2Dlg::DoModal()
{
    int result = QDialog::Rejected;
    if (OnInitDialog())
        result = exec();
    PostNcDestroy();
    return result;
}

bool CKVTDlg_2Dlg::OnInitDialog()
{
    const QString pictures = m_Environment.pictureFolder.isEmpty() ? PictureFolder() : m_Environment.pictureFolder;
    m_TitleImages = LoadTitleBarImages(pictures);
    m_pPicDraw->LoadResources(pictures);

    m_pDBOper->InitDB();
    if (!m_Environment.databasePath.isEmpty())
        m_pDBOper->SetDBPath(m_Environment.databasePath.toStdString());
    // Not tested here: a database that does not open shows in the login dialog.
    m_pDBOper->OpenDB("DBServer", DB_ACCESS);

    m_dlgLogin.m_pDBOper = m_pDBOper.get();
    m_dlgLogin.m_pPicDraw = m_pPicDraw.get();
    m_dlgLogin.m_strDefaultWord = m_Environment.defaultLoginWord;
    m_dlgLogin.DoModal();
    if (!m_dlgLogin.m_bLoginOK) {
        m_bLoginFailed = true;
        return false;
    }

    m_User.nUserLimit = m_dlgLogin.m_nUserLimit;
    m_User.UserName = m_dlgLogin.m_strUserName;
    m_User.UserPwd = m_dlgLogin.m_strUserPwd;
    m_nLanguage = m_dlgLogin.m_nLanguage;
    m_pDBOper->LoadSoftLanguage(m_nLanguage, *m_pSoftLanguage);

    const UiTextTable* texts = m_pSoftLanguage.get();
    m_pSoftLanguageView = texts;
    m_pDBOper->SetSoftLanguage(texts);
    m_pPicDraw->m_pSoftLanguage = texts;
    m_pExcelIO->SetSoftLanguage(texts);
    m_pFunCodeExport->SetSoftLanguage(texts);
    m_pRegComm->m_pSoftLanguage = texts;
    m_pExtComm->m_pSoftLanguage = texts;
    m_probeComm.m_pSoftLanguage = texts;
    m_pTxtIO->m_pSoftLanguage = texts;
    m_pStateDlg->m_pSoftLanguage = texts;
    m_pParamDlg->m_pSoftLanguage = texts;
    m_pWaveDlg->m_pSoftLanguage = texts;
    m_pDateOperDlg->m_pSoftLanguage = texts;
    m_pErrHelpDlg->m_pSoftLanguage = texts;
    m_pDateOperDlg->m_nLanguage = m_nLanguage;
    m_pErrHelpDlg->m_nLanguage = m_nLanguage;

    // Super users and administrators meet the administration first; its result is not used.
    if (m_User.nUserLimit == UL_SUPER || m_User.nUserLimit == UL_ADMIN) {
        CAdminDlg admin(this);
        admin.SetLoginUser(m_User);
        admin.m_pDBOper = m_pDBOper.get();
        admin.m_pExcelDataIO = m_pExcelIO.get();
        m_pFunCodeExport->SetDBPath(m_pDBOper->DBPath());
        admin.m_pFunCodeExport = m_pFunCodeExport.get();
        admin.m_pSoftLanguage = texts;
        admin.DoModal();
    }

    // Place the window 10 pixels above the vertical centre, unclamped.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry((screen.width() - kWindowWidth) / 2, (screen.height() - kWindowHeight) / 2 - 10, kWindowWidth,
                kWindowHeight);
    setFixedSize(kWindowWidth, kWindowHeight);
    m_pClient->setGeometry(rect().marginsRemoved(kTitleBarMetrics.clientMargins()));
    show();

    m_pParamDlg->m_pExcelIO = m_pExcelIO.get();
    m_pParamDlg->m_pDBOper = m_pDBOper.get();
    m_pParamDlg->m_pTxtIO = m_pTxtIO.get();
    m_pWaveDlg->m_pPicDraw = m_pPicDraw.get();
    m_pWaveDlg->m_pTxtIO = m_pTxtIO.get();
    m_pWaveDlg->m_pDBOper = m_pDBOper.get();
    m_pStateDlg->m_pPicDraw = m_pPicDraw.get();
    m_pStateDlg->m_nFloorTableSize = m_nFloorTableSize;
    m_pDateOperDlg->m_pTxtIO = m_pTxtIO.get();
    m_pDateOperDlg->m_pDBOper = m_pDBOper.get();
    m_pDateOperDlg->m_pExcelIO = m_pExcelIO.get();
    m_pErrHelpDlg->m_pDBOper = m_pDBOper.get();

    for (QWidget* page : std::initializer_list<QWidget*>{m_pStateDlg.get(), m_pParamDlg.get(), m_pWaveDlg.get(),
                                                         m_pDateOperDlg.get(), m_pErrHelpDlg.get()}) {
        page->setParent(m_pClient);
        page->hide();
    }

    LayoutTabBar();
    for (TabPage* page : LinkedPages())
        page->m_hMainWnd = Handle();

    m_pTabButtons = {nullptr,      m_btnMonitor,    m_btnParam, m_btnWave,
                     m_btnAnalyse, m_btnDataManage, m_btnHelp,  m_btnConnect};
    m_btnMonitor->setEnabled(false);
    m_btnParam->setEnabled(false);
    m_btnAnalyse->setEnabled(false);

    int waveCount = 0;
    int extWaveCount = 0;
    m_pDBOper->CountWaveInf(waveCount, extWaveCount);
    std::vector<strWaveInfRec> waveInf(static_cast<std::size_t>(waveCount > 0 ? waveCount : 0));
    std::vector<strWaveInfRec> extWaveInf(static_cast<std::size_t>(extWaveCount > 0 ? extWaveCount : 0));
    if (m_pDBOper->LoadWaveInf(m_nLanguage, waveCount, extWaveCount, waveInf, extWaveInf) == 1) {
        m_WaveInf = std::move(waveInf);
        m_ExtWaveInf = std::move(extWaveInf);
    }
    m_pWaveDlg->m_pWaveInf = &m_WaveInf;
    m_pWaveDlg->m_nWaveInfCount = static_cast<int>(m_WaveInf.size());
    m_pWaveDlg->m_pExtWaveInf = &m_ExtWaveInf;
    m_pWaveDlg->m_nExtWaveInfCount = static_cast<int>(m_ExtWaveInf.size());

    m_Floors.Clear();
    ClearCallWords();
    SetButtonCaptions();
    m_bInitialised = true;
    return true;
}

void CKVTDlg_2Dlg::PostNcDestroy()
{
    if (m_bReleased)
        return;
    m_bReleased = true;
    ReleaseAll(m_bLoginFailed || !m_bInitialised);
}

void CKVTDlg_2Dlg::ReleaseAll(bool loginFailed)
{
    if (!loginFailed) {
        StopComm();
        if (m_bOnline)
            ProtocolFor(m_nDeviceModel).ClosePort();
        m_User = strUserInfor{};
        m_pDateOperDlg.reset();
        m_pWaveDlg.reset();
        m_pParamDlg.reset();
        m_pStateDlg.reset();
        m_pErrHelpDlg.reset();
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

void CKVTDlg_2Dlg::PaintClientArea()
{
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
    case TitleBarHit::Close:
        close();
        return;
    case TitleBarHit::Minimise:
        showMinimized();
        return;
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
    return QRect(QPoint(0, m_nTabTop + m_nTabHeight), QPoint(m_nWndWidth - 1, m_nWndHeight - 1));
}

void CKVTDlg_2Dlg::LayoutTabBar()
{
    // The bar and the pages live in the client area, inside the painted caption bar and frame;
    // laid out for the whole window, their right and bottom edges would run under the frame.
    m_nWndWidth = m_pClient->width();
    m_nWndHeight = m_pClient->height();
    m_nTabWidth = m_nWndWidth / 6;
    m_nTabHeight = kTabHeight;
    m_nTabTop = kTabTop;
    const int pageHeight = m_nWndHeight - m_nTabHeight - m_nTabTop;

    m_pStateDlg->m_nWndWidth = m_nWndWidth;
    m_pStateDlg->m_nPageHeight = pageHeight;
    m_pStateDlg->m_nTabHeight = m_nTabHeight;
    m_pStateDlg->m_nTabWidth = m_nTabWidth;
    m_pParamDlg->m_nWndWidth = m_nWndWidth;
    m_pParamDlg->m_nPageHeight = pageHeight;
    m_pParamDlg->m_nTabHeight = m_nTabHeight;
    m_pWaveDlg->m_nTabHeight = m_nTabHeight;
    m_pWaveDlg->m_nTabWidth = m_nTabWidth;

    const int w = m_nTabWidth;
    auto place = [this](CButX* button, int left, int right) {
        button->setGeometry(left, m_nTabTop, right - left, m_nTabHeight);
        button->update();
    };
    place(m_btnConnect, 2, w - 1);
    place(m_btnMonitor, w, 2 * w - 1);
    place(m_btnParam, 2 * w, 3 * w - 1);
    place(m_btnWave, 3 * w, 4 * w - 1);
    place(m_btnDataManage, 4 * w, 5 * w - 1);
    place(m_btnHelp, 5 * w, 6 * w - 4);
    m_btnAnalyse->hide();
}

void CKVTDlg_2Dlg::SetButtonCaptions()
{
    const UiTextTable* texts = m_pSoftLanguageView;
    m_btnMonitor->setText(QtUiText(texts, kUiTabMonitor));
    m_btnParam->setText(QtUiText(texts, kUiTabParam));
    m_btnWave->setText(QtUiText(texts, kUiTabWave));
    m_btnAnalyse->setText(QtUiText(texts, kUiTabAnalyse));
    m_btnDataManage->setText(QtUiText(texts, kUiTabDataManage));
    m_btnHelp->setText(QtUiText(texts, kUiTabHelp));
    m_btnConnect->setText(QtUiText(texts, m_bOnline ? kUiDisconnect : kUiConnect));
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

void CKVTDlg_2Dlg::HighlightTab()
{
    SetTabLook(m_nCurTab, true);
    if (m_nPrevTab != kTabNone && m_nPrevTab != m_nCurTab)
        SetTabLook(m_nPrevTab, false);
}

void CKVTDlg_2Dlg::MovePageIntoPlace(QWidget* page)
{
    page->setGeometry(PageRect());
    page->show();
    page->raise();
}

void CKVTDlg_2Dlg::HideAllPagesBut(QWidget* shown)
{
    for (QWidget* page : std::initializer_list<QWidget*>{m_pErrHelpDlg.get(), m_pDateOperDlg.get(), m_pWaveDlg.get(),
                                                         m_pParamDlg.get(), m_pStateDlg.get()})
        if (page != shown)
            page->hide();
}

void CKVTDlg_2Dlg::OnBnClickedMonitor()
{
    StopComm();
    // Whatever page was shown, the waveform page's value view goes off.
    if (m_nCurTab == kTabWave && m_pWaveDlg->m_bSampling)
        m_pWaveDlg->OnBnClickedStop();
    m_pWaveDlg->m_bValueView = false;
    if (ShowMonitorPage() != 1)
        return;
    m_nCurTab = kTabMonitor;
    HighlightTab();
    m_nPrevTab = kTabMonitor;
}

namespace {
// Leaving the waveform tab switches its value view off and ends a running recording.
void leaveWaveTab(int currentTab, CWaveDlg& wave)
{
    if (currentTab != CKVTDlg_2Dlg::kTabWave)
        return;
    wave.m_bValueView = false;
    if (wave.m_bSampling)
        wave.OnBnClickedStop();
}
} // namespace

void CKVTDlg_2Dlg::OnBnClickedParam()
{
    StopComm();
    leaveWaveTab(m_nCurTab, *m_pWaveDlg);
    m_nCurTab = kTabParam;
    HighlightTab();
    m_nPrevTab = kTabParam;
    m_bPageShown = true;
    ShowParamPage();
}

void CKVTDlg_2Dlg::OnBnClickedWave()
{
    // Choosing the waveform tab again ends a recording before the page is reset.
    if (m_pWaveDlg->m_bSampling)
        m_pWaveDlg->OnBnClickedStop();
    StopComm();
    m_nCurTab = kTabWave;
    m_bPageShown = true;
    HighlightTab();
    m_nPrevTab = kTabWave;
    ShowWavePage();
}

void CKVTDlg_2Dlg::OnBnClickedAnalyse()
{
    StopComm();
    m_nCurTab = kTabAnalyse;
    HighlightTab();
    m_nPrevTab = kTabAnalyse;
}

void CKVTDlg_2Dlg::OnBnClickedDataManage()
{
    StopComm();
    leaveWaveTab(m_nCurTab, *m_pWaveDlg);
    m_nCurTab = kTabData;
    HighlightTab();
    m_nPrevTab = kTabData;
    m_bPageShown = true;
    ShowDataPage();
}

void CKVTDlg_2Dlg::OnBnClickedHelp()
{
    StopComm();
    leaveWaveTab(m_nCurTab, *m_pWaveDlg);
    m_nCurTab = kTabHelp;
    HighlightTab();
    m_nPrevTab = kTabHelp;
    m_bPageShown = true;
    ShowHelpPage();
}

int CKVTDlg_2Dlg::ShowMonitorPage()
{
    if (!m_bOnline) {
        ShowUiMessage(kUiConnectionNotOpen);
        return 0;
    }
    if (ReadFloorDisplay() != 1)
        return 0;
    HideAllPagesBut(m_pStateDlg.get());

    CStateDlg& monitor = *m_pStateDlg;
    monitor.m_nTopFloor = m_Floors.topFloor;
    monitor.m_nBottomFloor = m_Floors.bottomFloor;
    monitor.m_nFloorCount = m_Floors.floorCount;
    monitor.m_pFloors = &m_Floors.floors;
    if (m_nDeviceModel == DM_ZUNT0920) {
        monitor.m_pSysRecs = &m_pTables->sysRecs;
        const int position = m_pTables->FindId(kExtPositionId);
        if (position >= 0)
            m_pExtComm->m_nPosReadIndex = position;
        m_pPicDraw->m_pRealTimeExtra = nullptr;
    } else {
        monitor.m_pRealTimeExtra = m_pTables->realTimeExtra.get();
        m_pPicDraw->m_pRealTimeExtra = m_pTables->realTimeExtra.get();
    }
    MovePageIntoPlace(&monitor);
    monitor.HideFloorControls();
    monitor.LayoutFloorControls();
    monitor.SetupValueList();
    monitor.m_bFirstData = false;
    if (m_bOnline)
        monitor.StartPollThread();
    return 1;
}

int CKVTDlg_2Dlg::ShowParamPage()
{
    HideAllPagesBut(m_pParamDlg.get());
    m_pParamDlg->m_nEngineType = m_nEngineType;
    m_pParamDlg->setGeometry(PageRect());
    m_pParamDlg->m_bThreadRunning = true;
    m_pParamDlg->LoadDeviceParams();
    m_pParamDlg->show();
    m_pParamDlg->raise();
    m_pParamDlg->OnBnClickedShowParam();
    m_pParamDlg->m_bParamView = true;
    return 1;
}

int CKVTDlg_2Dlg::ShowWavePage()
{
    HideAllPagesBut(m_pWaveDlg.get());
    MovePageIntoPlace(m_pWaveDlg.get());
    m_pWaveDlg->LayoutControls();
    m_pWaveDlg->show();
    return 1;
}

int CKVTDlg_2Dlg::ShowDataPage()
{
    if (!m_bOnline)
        m_btnMonitor->setEnabled(false);
    HideAllPagesBut(m_pDateOperDlg.get());
    m_pDateOperDlg->RefreshPage();
    MovePageIntoPlace(m_pDateOperDlg.get());
    return 1;
}

int CKVTDlg_2Dlg::ShowHelpPage()
{
    if (!m_bOnline)
        m_btnMonitor->setEnabled(false);
    HideAllPagesBut(m_pErrHelpDlg.get());
    m_pErrHelpDlg->LoadFaultInfo();
    MovePageIntoPlace(m_pErrHelpDlg.get());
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
    if (kind == DM_ZUNT0920)
        return *m_pExtComm;
    return *m_pRegComm;
}

void CKVTDlg_2Dlg::ClearCallWords()
{
    m_CarCallWords.fill(0);
    m_HallCallWords.fill(0);
}

void CKVTDlg_2Dlg::StopComm()
{
    const bool wasRunning = CDeviceComm::IsThreadRunning();
    CDeviceComm::StopWorkerAndDropData();
    if (wasRunning)
        platform::sleepMs(10);
    // Every queued data message goes, at whichever page it waits, and nothing else.
    for (TabPage* page : LinkedPages())
        if (page != nullptr)
            platform::removePostedFrom(page->Handle(), WorkerDataMessages());
}

void CKVTDlg_2Dlg::ForgetTablesInPages()
{
    CStateDlg& monitor = *m_pStateDlg;
    monitor.m_pParams = nullptr;
    monitor.m_pRealTime = nullptr;
    monitor.m_pStatusWordText = nullptr;
    monitor.m_pRealTimeExtra = nullptr;
    monitor.m_pExtRealTime = nullptr;
    monitor.m_pSysRecs = nullptr;
    CParamDlg& params = *m_pParamDlg;
    params.m_pParams = nullptr;
    params.m_pBitParams = nullptr;
    params.m_pRealTime = nullptr;
    params.m_pExtBitGroup = nullptr;
    m_pPicDraw->m_pRealTimeExtra = nullptr;
}

void CKVTDlg_2Dlg::TakeNewTables(std::unique_ptr<DeviceTables> tables)
{
    // No worker may touch the old tables while they go.
    StopComm();
    ForgetTablesInPages();
    std::unique_ptr<DeviceTables> previous = std::move(m_pTables);
    m_pTables = std::move(tables);
    previous.reset();
}

void CKVTDlg_2Dlg::UpdatePages()
{
    DeviceTables& tables = *m_pTables;
    const bool ext = m_nDeviceModel == DM_ZUNT0920;

    CStateDlg& monitor = *m_pStateDlg;
    if (ext) {
        monitor.m_nExtRealTimeCount = static_cast<int>(tables.extRealTime.size());
        monitor.m_nSysCount = static_cast<int>(tables.sysRecs.size());
        monitor.m_pSysRecs = &tables.sysRecs;
    } else {
        monitor.m_nRealTimeCount = static_cast<int>(tables.realTime.size());
    }
    monitor.m_pRegComm = m_pRegComm.get();
    monitor.m_pExtComm = m_pExtComm.get();
    monitor.m_nDeviceModel = m_nDeviceModel;
    monitor.m_nValueListKind = m_nDeviceModel;
    monitor.m_pParams = &tables.params;
    monitor.m_pExtRealTime = &tables.extRealTime;
    monitor.m_pRealTime = &tables.realTime;
    monitor.m_pStatusWordText = tables.statusWordText.get();
    monitor.m_pCarCallWords = std::span<std::int32_t>(m_CarCallWords);
    monitor.m_pHallCallWords = std::span<std::int32_t>(m_HallCallWords);
    monitor.m_nAddress = m_nAddress;

    m_pPicDraw->m_nDeviceModel = m_nDeviceModel;

    CParamDlg& params = *m_pParamDlg;
    params.m_nParamCount = static_cast<int>(tables.params.size());
    params.m_nBitParamCount = static_cast<int>(tables.bitParams.size());
    params.m_pParams = &tables.params;
    params.m_pBitParams = &tables.bitParams;
    params.m_pRealTime = &tables.realTime;
    params.m_pExtBitGroup = tables.extBitGroup.get();
    params.m_pRegComm = m_pRegComm.get();
    params.m_pExtComm = m_pExtComm.get();
    params.m_nAddress = m_nAddress;
    params.m_strVersion = m_strVersion;
    params.m_nDeviceModel = m_nDeviceModel;
    params.m_bEngineKnown = m_nEngineType != ENGINE_UNKNOWN;

    CWaveDlg& wave = *m_pWaveDlg;
    wave.m_pRegComm = m_pRegComm.get();
    wave.m_pExtComm = m_pExtComm.get();
    wave.m_nDeviceModel = m_nDeviceModel;
    wave.m_nAddress = m_nAddress;
    wave.m_strVersion = m_strVersion;
    wave.m_pPicDraw = m_pPicDraw.get();

    SetPagesOnline(m_bOnline);

    m_pErrHelpDlg->m_nDeviceModel = m_nDeviceModel;

    m_strCaption = QString::fromStdString(caption::ForConnection(m_nDeviceModel, m_nEngineType));
    update();
}

void CKVTDlg_2Dlg::Switch40FloorKind()
{
    m_nDeviceModel = DM_ZUNT0612_40FLOOR;
    m_pParamDlg->m_nDeviceModel = m_nDeviceModel;
    m_pWaveDlg->m_nDeviceModel = m_nDeviceModel;
    m_pStateDlg->m_nDeviceModel = m_nDeviceModel;
    m_strCaption += QString::fromLatin1(caption::k40FloorSuffix);
    update();
}

int CKVTDlg_2Dlg::ReadFloorTable()
{
    if (!m_pTables)
        return 0;
    FloorReader reader(*m_pRegComm, *m_pExtComm);
    int kind = m_nDeviceModel;
    const int result = reader.ReadFloorTable(kind, m_nAddress, *m_pTables, m_Floors);
    if (kind != m_nDeviceModel)
        Switch40FloorKind();
    if (result != 1) {
        m_Target.send(platform::WM_COMM_LOST, 0, 0);
        return 0;
    }
    m_pPicDraw->m_nShaftHeight = m_Floors.shaftHeight;
    m_pPicDraw->m_pFloors = &m_Floors.floors;
    return 1;
}

int CKVTDlg_2Dlg::ReadFloorDisplay()
{
    if (!m_pTables)
        return 0;
    FloorReader reader(*m_pRegComm, *m_pExtComm);
    if (reader.ReadFloorDisplay(m_nDeviceModel, m_nAddress, *m_pTables, m_Floors) != 1) {
        m_Target.send(platform::WM_COMM_LOST, 0, 0);
        return 0;
    }
    return 1;
}

void CKVTDlg_2Dlg::OnBnClickedConnect()
{
    if (m_bOnline) {
        if (!m_pPrompts->ConfirmDisconnect())
            return;
        StopComm();
        ProtocolFor(m_nDeviceModel).ClosePort();
        if (m_nCurTab == kTabWave && m_pWaveDlg->m_bSampling)
            m_pWaveDlg->OnBnClickedStop();
        m_btnConnect->setText(QtUiText(m_pSoftLanguageView, kUiConnect));
        m_btnMonitor->setEnabled(false);
        m_btnAnalyse->setEnabled(false);
        m_bOnline = false;
        SetPagesOnline(false);
        m_pParamDlg->Send(platform::WM_COMM_LOST, 0, 0);
        m_pParamDlg->RealTimeButton()->setText(QtUiText(m_pSoftLanguageView, kUiRealTimeReading));
        return;
    }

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
    const int previousKind = m_nDeviceModel;
    const int previousAddress = m_nAddress;
    const DeviceConnector::Outcome outcome = connector.Connect(port, baud, m_nLanguage, passwordPrompt, connection);
    // The kind and address the search found stay, also when the device then refuses access.
    m_nDeviceModel = connection.kind;
    m_nAddress = connection.address;
    switch (outcome) {
    case DeviceConnector::kPortNotOpened:
        ShowUiMessage(kUiPortNotOpened);
        return;
    case DeviceConnector::kNoDevice:
        ShowUiMessage(kUiNoDeviceAnswered);
        return;
    case DeviceConnector::kAccessDenied:
        return;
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
    m_bOnline = true;
    TakeNewTables(std::move(connection.tables));
    ClearCallWords();
    UpdatePages();
    m_pPicDraw->m_nRunDirection = 0;
    m_btnConnect->setText(QtUiText(m_pSoftLanguageView, kUiDisconnect));
    m_bPageShown = true;
    m_pClient->update();
    StopComm();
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

platform::LResult CKVTDlg_2Dlg::OnCommLost(platform::WParam, platform::LParam)
{
    m_btnConnect->setText(QtUiText(m_pSoftLanguageView, kUiConnect));
    m_bOnline = false;
    SetPagesOnline(false);
    m_pStateDlg->MarkValuesStale();
    return 0;
}

std::array<TabPage*, 3> CKVTDlg_2Dlg::LinkedPages() const
{
    return {m_pStateDlg.get(), m_pParamDlg.get(), m_pWaveDlg.get()};
}

void CKVTDlg_2Dlg::SetPagesOnline(bool online)
{
    for (TabPage* page : LinkedPages())
        page->m_bOnline = online;
}
