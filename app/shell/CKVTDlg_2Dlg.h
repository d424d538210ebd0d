#pragma once
// The main window: owns everything that lives longer than one dialog (the five pages, the data
// store and file objects, both protocol objects, the probing link, the device tables, the
// UI-text table, the logged-in user), runs the start-up (database, login, UI texts, window,
// pages, tab bar), switches the pages with its tab bar, connects to and disconnects from the
// controller, and cleans up in a fixed order when it closes. What it hands each page is that
// page's handover's business (app/shell/PageHandovers.h); the window walks their table, and its
// tab bar is a table of buttons too.
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CLoadDlg.h"
#include "app/shell/ConnectPrompts.h"
#include "app/shell/DeviceTables.h"
#include "app/shell/FloorTable.h"
#include "app/shell/PageHandover.h"
#include "widgets/TitleBar.h"
#include "records/Records.h"
#include "devicelink/CDeviceComm.h"
#include "platform/qt/QtMessageTarget.h"
#include "records/UiTextCatalogue.h"

class CButX;
class CPicDraw;
class CDBOper;
class CRegisterComm;
class CExtComm;
class CTxtDataIO;
class CExcelDataIO;
class CFunCodeExcelExport;
class CStateDlg;
class CParamDlg;
class CWaveDlg;
class CDateOperDlg;
class CErrHelpDlg;
class TabPage;
class QtTranslationLoader;

// Where the main window finds what it needs; the defaults are the program's own folder.
struct MainWindowEnvironment {
    QString databasePath;                   // empty: SoftResoure/DB/DBServer.db next to the program
    QString pictureFolder;                  // empty: SoftResoure/Pic next to the program
    QString defaultLoginWord;               // pre-fills the login boxes
    ConnectPrompts* prompts = nullptr;      // null: the program's dialogs
    QtTranslationLoader* qtTexts = nullptr; // Qt's own texts; null: left as they are
    // The PC's serial devices, looked up as the port dialog opens; empty: as the system lists them.
    std::function<std::vector<platform::SerialDevice>()> serialDevices;
    // The settings file whose [Ports] lines are read again as the port dialog opens; empty:
    // the ports are left as they are.
    QString settingsPath;
};

class CKVTDlg_2Dlg : public QDialog {
    Q_OBJECT
public:
    // Tab numbers; the connect button is entry 7 of the button table.
    enum Tab : int {
        kTabNone = 0,
        kTabMonitor = 1,
        kTabParam = 2,
        kTabWave = 3,
        kTabAnalyse = 4,
        kTabData = 5,
        kTabHelp = 6,
        kConnectButton = 7
    };
    static constexpr int kWindowWidth = 1000;
    static constexpr int kWindowHeight = 730;
    static constexpr int kTabTop = 50;
    static constexpr int kTabHeight = 26;

    using Environment = MainWindowEnvironment;

    explicit CKVTDlg_2Dlg(Environment environment = {}, QWidget* parent = nullptr);
    ~CKVTDlg_2Dlg() override;

    // Start-up, the window's own loop, then the clean-up. The result is not used.
    int DoModal();
    // The start-up in its order; false after a failed or cancelled login (then nothing is shown).
    bool OnInitDialog();
    // The clean-up; runs once (also from the destructor).
    void PostNcDestroy();

    // Tab bar and pages.
    void LayoutTabBar();
    void SetButtonCaptions();
    void HighlightTab();
    void OnBnClickedMonitor();
    void OnBnClickedParam();
    void OnBnClickedWave();
    void OnBnClickedAnalyse();
    void OnBnClickedDataManage();
    void OnBnClickedHelp();
    int ShowMonitorPage();
    int ShowParamPage();
    int ShowWavePage();
    int ShowDataPage();
    int ShowHelpPage();
    platform::LResult OnShowMonitor(platform::WParam wParam, platform::LParam lParam);

    // Connection.
    void OnBnClickedConnect();
    void StopComm();
    platform::LResult OnCommLost(platform::WParam wParam, platform::LParam lParam);
    int ReadFloorTable();
    int ReadFloorDisplay();
    void UpdatePages();

    // What tests and the pages look at.
    platform::TargetHandle Handle() const { return m_Target.handle(); }
    CButX* TabButton(int number) const;
    CLoadDlg& LoginDialog() { return m_dlgLogin; }
    QWidget* ClientArea() const { return m_pClient; }
    QRect PageRect() const;
    CStateDlg* StatePage() const;
    CParamDlg* ParamPage() const;
    CWaveDlg* WavePage() const;
    CDateOperDlg* DataPage() const;
    CErrHelpDlg* HelpPage() const;
    CDBOper* DBOper() const { return m_pDBOper.get(); }
    const DeviceTables* Tables() const { return m_pTables.get(); }
    const FloorTable& Floors() const { return m_Floors; }
    const UiTextTable& SoftLanguage() const { return *m_pSoftLanguage; }

    bool m_bOnline = false;
    bool m_bPageShown = false;
    int m_nCurTab = kTabNone;
    int m_nPrevTab = kTabNone;
    int m_nTabWidth = 0;
    int m_nTabHeight = kTabHeight;
    int m_nTabTop = kTabTop;
    int m_nWndWidth = kWindowWidth;
    int m_nWndHeight = 700;
    int m_nPort = 0;
    int m_nBaud = 0;
    int m_nAddress = 1;
    int m_nDeviceModel = DM_NONE;
    std::string m_strVersion;
    int m_nEngineType = ENGINE_UNKNOWN;
    int m_nFloorTableSize = FloorTable::kSize;
    bool m_bLoginFailed = false;
    int m_nLanguage = LANG_DEFINE;
    strUserInfor m_User;
    QString m_strCaption;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The close command: asks first while the waveform page holds a recording not yet kept.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The start-up's steps, in their order.
    void LoadPictures();
    void OpenDatabase();
    bool RunLogin();
    void TakeLogin();
    void HandOutTexts();
    void RunAdministration();
    void PlaceWindow();
    void LoadChannelDefinitions();
    void SetUpPages();

    void ReleaseAll(bool loginFailed);
    void ShowUiMessage(UiTextId text);
    void ClearCallWords();
    CDeviceComm& ProtocolFor(int kind);
    void PaintClientArea();
    // Hides every other page, then lets the page of the tab show itself.
    void ShowPage(int tab);
    void HideAllPagesBut(int tab);
    // Ends what the current tab's page keeps going only while its tab is current.
    void LeaveCurrentTab();
    // The tab becomes current and highlighted.
    void MakeCurrentTab(int tab);
    void ForgetTablesInPages();
    // The online flag of the pages that follow the connection.
    void SetPagesOnline(bool online);
    PageHandover* HandoverOfTab(int tab) const;
    template <typename PageType>
    PageType* PageOf(int tab) const;
    void SetTabLook(int number, bool selected);
    // After the 40-floor switch: the pages that follow the connection's kind take kind 4.
    void Switch40FloorKind();
    void TakeNewTables(std::unique_ptr<DeviceTables> tables);
    platform::LResult HandleMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam);

    // One button of the tab bar: its tab number, its place in the bar counted from the left
    // (kHiddenSlot: none, it stays hidden), its caption, its member and its click handler.
    struct TabBarButton {
        int number;
        int slot;
        UiTextId caption;
        CButX* CKVTDlg_2Dlg::*button;
        void (CKVTDlg_2Dlg::*clicked)();
    };
    static constexpr int kHiddenSlot = -1;
    static constexpr int kBarSlots = 6;
    static const std::array<TabBarButton, 7> kTabBar;

    Environment m_Environment;
    QWidget* m_pClient;
    std::array<CButX*, 8> m_pTabButtons{}; // indexed 1..7
    CButX* m_btnMonitor = nullptr;
    CButX* m_btnParam = nullptr;
    CButX* m_btnWave = nullptr;
    CButX* m_btnAnalyse = nullptr;
    CButX* m_btnDataManage = nullptr;
    CButX* m_btnHelp = nullptr;
    CButX* m_btnConnect = nullptr;
    TitleBarImages m_TitleImages;

    CDeviceComm m_probeComm;
    // The five tab pages in tab order, each with what this window hands it.
    std::vector<std::unique_ptr<PageHandover>> m_Pages;
    // The same five pages by name; their handovers own them.
    CStateDlg* m_pStateDlg = nullptr;
    CParamDlg* m_pParamDlg = nullptr;
    CWaveDlg* m_pWaveDlg = nullptr;
    CDateOperDlg* m_pDateOperDlg = nullptr;
    CErrHelpDlg* m_pErrHelpDlg = nullptr;
    std::unique_ptr<CTxtDataIO> m_pTxtIO;
    std::unique_ptr<CPicDraw> m_pPicDraw;
    std::unique_ptr<CDBOper> m_pDBOper;
    std::unique_ptr<CExtComm> m_pExtComm;
    std::unique_ptr<CRegisterComm> m_pRegComm;
    std::unique_ptr<CExcelDataIO> m_pExcelIO;
    std::unique_ptr<CFunCodeExcelExport> m_pFunCodeExport;
    std::unique_ptr<ConnectPrompts> m_pOwnPrompts;
    ConnectPrompts* m_pPrompts = nullptr;
    CLoadDlg m_dlgLogin;

    std::unique_ptr<DeviceTables> m_pTables;
    std::vector<strWaveInfRec> m_WaveInf;
    std::vector<strWaveInfRec> m_ExtWaveInf;
    FloorTable m_Floors;
    std::array<std::int32_t, 4> m_CarCallWords{};
    std::array<std::int32_t, 8> m_HallCallWords{};
    std::unique_ptr<UiTextTable> m_pSoftLanguage;
    const UiTextTable* m_pSoftLanguageView = nullptr; // what the dialogs are handed

    bool m_bInitialised = false;
    bool m_bReleased = false;
    // Last: unregistered before anything else of the window goes.
    platform::qt::QtMessageTarget m_Target;
};
