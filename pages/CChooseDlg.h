#pragma once
// The record chooser: the small modal dialog through which a page stores a record in the
// database or picks one to load. Four modes: store a parameter snapshot (0), pick one (1),
// store a wave recording (2), pick one (3). The caller fills the public fields, runs it and,
// on IDOK, reads the result fields. A store asks for a name and a comment; a pick lists the
// stored records with their comments. The data store and the wave plot do the writing and
// reading; a failed store or load keeps the dialog open with the typed texts.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "records/Enums.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "records/WaveRecords.h"
#include "platform/MessageTargetRegistry.h"
#include "widgets/CaptionedDialog.h"

class CDBOper;
class CWavePlot;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class CChooseDlg : public CaptionedDialog {
    Q_OBJECT
public:
    enum Mode : int { kStoreSnapshot = 0, kPickSnapshot = 1, kStoreWave = 2, kPickWave = 3 };
    // The confirmation that loads a snapshot of another motor type.
    static constexpr int kSureMotorMismatch = 10;

    explicit CChooseDlg(QWidget* parent = nullptr);
    ~CChooseDlg() override;

    // --- set by the caller before the dialog opens (pointers are borrowed)
    int m_nMode = kStoreSnapshot;
    std::string m_strTitle;
    const UiTextTable* m_pSoftLanguage = nullptr;
    platform::TargetHandle m_hOwnerWnd = platform::kNoTarget; // receives WM_CHOOSE_BEGIN
    CDBOper* m_pDBOper = nullptr;
    int m_nDeviceModel = DM_NONE; // mode 3: on IDOK the model of the loaded recording
    int m_nEngineType = ENGINE_UNKNOWN;
    int m_nParamCount = 0;
    std::vector<strParamRec>* m_pParams = nullptr;
    std::string m_strVersion;
    bool m_bOnlyConnectedModel = false;
    WaveChannels* m_pChannels = nullptr;
    strWaveTiming* m_pWaveTiming = nullptr;
    CWavePlot* m_pWavePlot = nullptr;
    const std::vector<strWaveInfRec>* m_pWaveInf = nullptr;
    int m_nWaveInfCount = 0;
    const std::vector<strWaveInfRec>* m_pWaveInfExt = nullptr;
    int m_nWaveInfExtCount = 0;

    // --- results, valid on IDOK
    std::string m_strName;                // modes 0, 2: the name typed; 1, 3: the chosen record's table
    std::string m_strExplan;              // the comment typed or read
    std::string m_strSaveTime;            // modes 0, 2
    int m_nChosenEngine = ENGINE_UNKNOWN; // mode 1

    // The question asked before a snapshot of another motor type is loaded (CShowSureDlg
    // kind 10 unless replaced): true on "Yes".
    using Confirmation = std::function<bool(int kind)>;
    void SetConfirmation(Confirmation confirm) { m_Confirm = std::move(confirm); }
    // Where the save time is taken from when the dialog opens (the local clock unless set).
    void SetLocalTimeSource(std::function<std::tm()> source) { m_LocalTime = std::move(source); }

    // Sets the dialog up for its mode; runs once, when it is first shown (tests may call it
    // before that).
    void OnInitDialog();
    void OnBnClickedOk();
    void OnBnClickedCancel();
    // The list's current row: the record it stands for and its comment.
    void ShowSelectedRecord();
    // Selects row `row` of the record list as a click does.
    void SelectRow(int row);

    QLineEdit* NameEdit() const { return m_edtName; }
    QPlainTextEdit* CommentEdit() const { return m_edtComment; }
    QTableWidget* RecordList() const { return m_lstRecord; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

protected:
    void showEvent(QShowEvent* event) override;
    // Space is a character of a name or a comment: it reaches the edits the user types into,
    // and only there (Esc, and Space anywhere else, stay swallowed as in every dialog).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutStore();
    void LayoutPick();
    void FillRecordList();
    void SaveSnapshot();
    void SaveWave();
    void LoadChosenRecord();
    // The chosen record, when another program has deleted it since the list was filled: says
    // so, fills the list anew and forgets the choice. False while the record is there.
    bool DropRecordIfGone();
    void RefreshChannelNames();
    void ShowText(UiTextId text) const;
    bool TakesTypedText(const QObject* control) const;
    bool IsStoreMode() const { return m_nMode == kStoreSnapshot || m_nMode == kStoreWave; }
    bool IsPickMode() const { return m_nMode == kPickSnapshot || m_nMode == kPickWave; }

    bool m_bInitialised = false;
    Confirmation m_Confirm;
    std::function<std::tm()> m_LocalTime;

    QLabel* m_staPickTitle;       // 1137
    QLabel* m_staStoreTitle;      // 1134
    QLabel* m_staStoreComment;    // 1135
    QLabel* m_staPickComment;     // 1136
    QLineEdit* m_edtName;         // 1125
    QPlainTextEdit* m_edtComment; // 1126
    QTableWidget* m_lstRecord;    // 1032
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
};
