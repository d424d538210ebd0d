#pragma once
// The parameter page: the controller's function-code parameters in two views. The parameter
// view shows a tree of function groups and the values of the selected group; the terminal
// view shows the input and output terminals with their functions, contact types and live
// states. While reading is on, the parameter worker of the connected kind re-reads the shown
// group or terminal block on every pass. Eleven function buttons start the page's commands:
// the two views, the reading toggle, the whole-table upload (run once after each connect) and
// download, the fault reset and the device password; the four snapshot buttons belong to the
// record chooser.
#include <QBasicTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "devicelink/CDeviceCommRequests.h"
#include "pages/TabPage.h"
#include "pages/logic/param/TerminalBits.h"
#include "pages/controls/MeasuredColumns.h"

class QGroupBox;
class QTreeWidget;
class QTreeWidgetItem;
class CButX;
class CShowOnlyDlg;
class ClistCtrlX;
class CRegisterComm;
class CExtComm;
class CDeviceComm;
class CDBOper;
class CChooseDlg;
class CCommThread;
class CExcelDataIO;
class CTxtDataIO;
class PageStorageDialogs;
class ParamPagePrompts;

class CParamDlg : public TabPage {
    Q_OBJECT
public:
    // Function buttons by their index.
    enum Function : int {
        kFnShowParam = 1,
        kFnShowTerminal = 2,
        kFnUploadToFile = 3,
        kFnImportFromFile = 4,
        kFnDownload = 5,
        kFnUploadToDb = 6,
        kFnResetAll = 7,
        kFnImportFromDb = 8,
        kFnFaultReset = 9,
        kFnRealTime = 10,
        kFnPassword = 11,
    };
    static constexpr int kFunctions = 11;

    // Confirmation kinds.
    enum : int {
        kSureDownload = 1,
        kSureFaultReset = 2,
        kSureUnreadUpload = 4,
        kSureUnread = 5,
        kSureDocumentKind = 8, // first button "Excel", second "Txt"
        kSureSendF1 = 9
    };
    static constexpr int kMaxPasswordAttempts = 4;
    static constexpr int kRowHeight = 26;

    explicit CParamDlg(QWidget* parent = nullptr);
    ~CParamDlg() override;

    // Replaces the dialogs that ask before a command (tests answer from a script).
    void SetPrompts(ParamPagePrompts* prompts);

    // --- called by the main window
    void LoadDeviceParams();
    void OnBnClickedShowParam();
    // The terminal views' texts come from the connection's tables and the UI language: a new
    // connection or language has them measured again at their next showing.
    void ForgetTerminalTexts() { m_TerminalColumns.Forget(); }

    // --- message handlers
    platform::LResult OnParamData(platform::WParam wParam, platform::LParam lParam);
    platform::LResult OnParamDataEx(platform::WParam wParam, platform::LParam lParam);

    // --- button handlers
    void OnBnClickedShowTerminal();
    void OnBnClickedRealTime();
    void OnBnClickedDownload();
    void OnBnClickedFaultReset();
    void OnBnClickedPassword();
    // --- the snapshot commands: the whole table to and from the database and documents
    void OnBnClickedUploadToDb();
    void OnBnClickedImportFromDb();
    void OnBnClickedUploadToFile();
    void OnBnClickedImportFromFile();
    // Replaces the file dialogs and the chooser's modal run (tests answer from a script).
    void SetStorageDialogs(PageStorageDialogs* dialogs);

    // --- the whole-table transfers: 1 done, 0 offline or link failed
    // recordsRead: the records from the first on that the device gave before the end or a loss.
    int UploadAll(std::size_t& recordsRead);
    // 1 done, 2 done except for refused items (listed in m_strRefused), 0 link failed.
    int DownloadAll();
    // Who left the items of the last download out: the page itself (values the parameter does
    // not take, never sent), the device (writes it refused), or both.
    bool DownloadHeldValuesBack() const { return m_bHeldBack; }
    bool DeviceRefusedValues() const { return m_bDeviceRefused; }

    // --- what tests and the main window look at
    CButX* FunctionButton(int function) const;
    CButX* RealTimeButton() const { return FunctionButton(kFnRealTime); }
    QTreeWidget* Tree() const { return m_treeParam; }
    ClistCtrlX* MainList() const { return m_lstParam; }
    ClistCtrlX* SecondList() const { return m_lstTerminal1; }
    ClistCtrlX* ThirdList() const { return m_lstTerminal2; }
    QGroupBox* TerminalBox(int index) const;
    CShowOnlyDlg* ProgressDialog() const { return m_pProgressDlg; }
    int SelectedFunction() const { return m_nSelFunction; }
    const std::string& RefusedItems() const { return m_strRefused; }
    bool ReadingEnabled() const { return m_bReadEnabled; }
    // Selects the tree item with this text below the root (the group of that name); false
    // when there is none.
    bool SelectGroup(const QString& name);
    void SelectRoot();

    // --- fields the main window writes (besides the page base's m_hMainWnd and m_bOnline)
    bool m_bParamView = true;
    bool m_bThreadRunning = false; // the page's worker runs
    bool m_bEngineKnown = false;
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
    // The protocol object of the connected kind (one of the two above), chosen at connect: the
    // page's one path to the device wherever both protocols do the same. Only the extended
    // protocol's pair download goes to m_pExtComm, only the register protocol's terminal words
    // to m_pRegComm.
    CDeviceComm* m_pComm = nullptr;
    CDBOper* m_pDBOper = nullptr;
    CExcelDataIO* m_pExcelIO = nullptr;
    CTxtDataIO* m_pTxtIO = nullptr;
    const UiTextTable* m_pSoftLanguage = nullptr;
    int m_nWndWidth = 0;
    int m_nPageHeight = 0;
    int m_nTabHeight = 0;

protected:
    platform::LResult OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam) override;
    void timerEvent(QTimerEvent* event) override;
    // Reading ends, the lists are told, and the progress box goes.
    void OnLinkLost() override;

private:
    void OnInitDialog();
    void InitTreeAndList();
    void InitTerminalLists();
    void SetCaptions();
    void HighlightFunctionButton(int function);
    void LayoutParamView();
    // mode 1 kind 1, mode 2 kinds 2 and 4; the lists' columns sized for every text each may
    // show (the needs of the first, second and third list).
    void LayoutTerminalView(int mode, const MeasuredColumns::Lists& needs);
    // mode 0 the parameter groups, mode 1 the kind-3 terminal groups.
    void BuildTree(int mode);
    void SelectFirstGroup();
    void OnTvnSelchangedTreeParam();
    // Fills a view under the table lock; the worker request that reads it, when reading is on.
    using ViewFill = std::function<std::optional<ParamWorkerRequest>()>;
    // Shows the view `fill` fills at once and then moves the reading to it; whether a worker
    // now reads it, or will as soon as the worker of the view left has ended. The click never
    // waits for that worker: it is told to stop, and the newest view's reading starts once it
    // has (a later view replaces the reading still waiting).
    bool ShowViewThenRead(const ViewFill& fill);
    // The waiting reading starts once the worker it waits for has ended; dropped when another
    // took the line in the meantime.
    void StartWaitingRead();
    void DropWaitingRead();
    void ShowTerminalGroup(int ordinal);
    std::optional<ParamWorkerRequest> FillTerminalGroup(int ordinal);
    void ShowParamGroup(QTreeWidgetItem* item);
    // `group` is set to the rows of the group shown, empty when there are none.
    std::optional<ParamWorkerRequest> FillParamGroup(QTreeWidgetItem* item, std::span<strParamRec>& group);
    std::optional<ParamWorkerRequest> FillKind1TerminalView();
    std::optional<ParamWorkerRequest> FillKind24TerminalView();
    void StopParamThread();
    // Reading switched off around a command, and the lists told so.
    void SetReadingStopped();
    void SetReadingCaption(bool reading);
    void SetListFlags();
    void ReshowCurrentView();
    // The view re-selected: the parameter view's first group, or the terminal view shown again;
    // either starts its worker when reading is on.
    void ReselectView();
    void ShowText(int index) const;
    void ShowPlainText(const char* text) const;
    // Whether the connected kind speaks the extended protocol.
    bool ExtendedProtocol() const;
    // The parameter worker started on the page's own rows; false when none started.
    bool StartParamWorker(ParamWorkerRequest request);
    // Whether a data message's lParam names the page's own protocol object.
    bool FromOwnWorker(platform::LParam lParam) const;
    // Parameter rows shown in the list with the value format of the connected protocol.
    void ShowParamValues(std::span<strParamRec> rows);

    // The terminal lists from the stored or the pass's values.
    void UpdateTerminalLists(std::span<strBitParamRec> bits, std::span<const strRealTimeRec> realTime);

    // The progress box: shown as a bar, moved, hidden, or turned into the text of the refused
    // items.
    void PrepareProgress();
    void SetProgress(int percent);
    void HideProgress();
    void ShowRefusedItems();
    // Lets the window paint between two exchanges of a transfer; input waits until it ends.
    static void PaintBetweenExchanges();

    // --- the snapshot commands (CParamDlgHistory.cpp)
    // Every one starts so: worker stopped, reading off.
    void BeginSnapshotCommand(int function);
    // The chooser fields that storing and picking a snapshot share.
    void SetUpSnapshotChooser(CChooseDlg& chooser, int mode, UiTextId title) const;
    // Reading back on when online, the view re-selected so that its worker starts again.
    void ResumeReadingAfterCommand();
    // Reading back on when online and the current view shown anew.
    void RestoreReading();
    // Unread values: true when there are none or the user goes on anyway.
    bool ConfirmUnreadValues();
    // How storing the table in the database or a document starts: the snapshot command begun,
    // the terminal values taken into the table, unread values confirmed. False, with reading
    // resumed, when the user stops there.
    bool BeginStoringCommand(int function);
    // The end of a load that was read: the bit rows from the table, the view re-selected, "OK".
    void ShowLoadedSnapshot();
    // The UI text that refuses a snapshot of another model or motor type than the connection's;
    // none when it is of the connection's.
    std::optional<UiTextId> SnapshotMismatch(int kind, int engine) const;
    // The first `count` records, and their bit rows, take the values read as their reference.
    void TakeUploadedReferences(std::size_t count);
    void CopyBitValuesToParams();
    void CopyParamsToBitRows();
    void WriteParamWorkbook(const std::string& proposedName, const std::string& datePart);
    void WriteParamTxtFile(const std::string& proposedName);
    // A history document read into the table; false when refused (already reported).
    bool ReadParamWorkbook(const std::string& path);
    bool ReadParamTxtFile(const std::string& path);

    // Adds a record whose value the download does not send to the refused items, with its value.
    void ListRefusedValue(const strParamRec& rec);
    int DownloadRegisters();
    int DownloadExt();

    // A held worker around one write: suspended when one runs, resumed once on every path.
    int WriteHeld(const std::function<int()>& write, int pauseBeforeMs, bool& linkLost, int& result);

    std::span<strParamRec> Params() const;
    std::span<strBitParamRec> BitParams() const;
    std::span<strRealTimeRec> RealTime() const;
    std::span<strRealTimeRec> RealTimeFrom(std::size_t row) const;
    // The bit rows of the connected model's terminal page, as far as the table has them.
    std::span<strBitParamRec> TerminalBitRows(std::span<strBitParamRec> bits) const;

    bool m_bTerminalRead = false;
    bool m_bReadEnabled = true;
    bool m_bDeviceRunning = false;
    bool m_bBuildingTree = false;
    TerminalBits::Flags m_TerminalFlags{};
    // What the terminal views' columns need, by view: the kind-3 groups by their ordinal, the
    // views of kind 1 and of kinds 2 and 4 below them.
    MeasuredColumns m_TerminalColumns;
    CRegisterComm* m_pLastRegComm = nullptr;
    // The mode of the worker the page started last: what its data messages' rows are.
    int m_nWorkerMode = 0;
    // The reading of the view shown, waiting for the worker of an earlier view to end.
    struct WaitingRead {
        ParamWorkerRequest request;
        CCommThread* worker = nullptr; // the worker it waits for
        std::uint64_t generation = 0;  // CDeviceComm::WorkerGeneration() at that time
    };
    std::optional<WaitingRead> m_WaitingRead;
    QBasicTimer m_tmWaitingRead;

    std::array<CButX*, kFunctions + 1> m_pButtons{}; // index 0 unused
    CShowOnlyDlg* m_pProgressDlg;
    platform::TargetHandle m_hProgressWnd = platform::kNoTarget;
    int m_nPwdAttempts = 1;
    int m_nSelFunction = 0;
    int m_nPrevFunction = 0;
    std::vector<int> m_GroupSizes;

    QTreeWidget* m_treeParam;
    QTreeWidgetItem* m_pRoot = nullptr;
    ClistCtrlX* m_lstParam;                    // 1019
    ClistCtrlX* m_lstTerminal1;                // 1000
    ClistCtrlX* m_lstTerminal2;                // 1001
    std::array<QGroupBox*, 3> m_grpTerminal{}; // 1002, 1003, 1004

    std::string m_strRefused;
    bool m_bHeldBack = false;
    bool m_bDeviceRefused = false;
    std::unique_ptr<ParamPagePrompts> m_pOwnPrompts;
    ParamPagePrompts* m_pPrompts;
    std::unique_ptr<PageStorageDialogs> m_pOwnStorage;
    PageStorageDialogs* m_pStorage;
};
