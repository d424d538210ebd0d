#pragma once
// The data-management page: every stored parameter snapshot and wave recording in one list with
// its comment; the values of a chosen snapshot by function group, edited in place and written
// at once into the stored snapshot; a snapshot's values exported to and imported from TXT and
// Excel documents and stored as a new snapshot. It needs no connection: the model definitions it
// shows values with are its own copy, read the first time the page is shown.
//
// The shown table (the values of the last snapshot read or document imported) changes only as a
// whole: a read that fails leaves the page's model, tables and stored snapshot as they were.
// Edits are written into the database only while the shown values are those of a stored
// snapshot; imported values stay in the page until they are stored.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/Enums.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "pages/DataPagePrompts.h"
#include "pages/TabPage.h"
#include "pages/logic/data/SavedRecordRows.h"
#include "pages/logic/DocumentFile.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class CDBOper;
class CExcelDataIO;
class CStaX;
class CTxtDataIO;
class ClistCtrlX;

class CDateOperDlg : public TabPage {
    Q_OBJECT
public:
    // Confirmation kinds.
    enum : int { kSureDelete = 3, kSureDocumentType = 8 };

    explicit CDateOperDlg(QWidget* parent = nullptr);
    ~CDateOperDlg() override;

    // Replaces the dialogs that ask before a command (tests answer from a script).
    void SetPrompts(DataPagePrompts* prompts);
    // Where the export's file name and save time come from (the local clock unless set).
    void SetLocalTimeSource(std::function<std::tm()> source) { m_LocalTime = std::move(source); }

    // --- called by the main window each time the tab is shown
    void RefreshPage();

    // --- command handlers
    void OnBnClickedDeleteRecord();
    void OnBnClickedSaveComment();
    void OnBnClickedExportDocument();
    void OnBnClickedImportDocument();
    void OnBnClickedStoreToDb();
    void OnBnClickedApplyValue();
    platform::LResult OnValueEdited(platform::WParam wParam, platform::LParam lParam);

    // --- what tests and the benchmark drive and look at
    // Chooses row `row` of the record list as a click does; false when there is no such row.
    bool ChooseRecordRow(int row);
    // Selects the group of that name in the tree; false when there is none.
    bool SelectGroup(const QString& name);
    // Chooses row `row` of the value list as a click does; false when there is no such row.
    bool ChooseValueRow(int row);
    ClistCtrlX* RecordList() const { return m_lstRecord; }
    ClistCtrlX* ValueList() const { return m_lstValue; }
    QTreeWidget* GroupTree() const { return m_treeGroup; }
    QPlainTextEdit* CommentEdit() const { return m_edtComment; }
    QComboBox* OptionCombo() const { return m_cmbOption; }
    QLineEdit* ValueEdit() const { return m_edtValue; }
    CStaX* UnitLabel() const { return m_staUnit; }
    QPushButton* ApplyButton() const { return m_btnApply; }
    QPushButton* ExportButton() const { return m_btnExport; }
    QPushButton* StoreButton() const { return m_btnStore; }
    const std::vector<SavedRecordRow>& RecordRows() const { return m_Rows; }
    const std::vector<strParamRec>& ShownParams() const { return m_Params; }
    int ShownModel() const { return m_nDeviceModel; }
    int ShownEngine() const { return m_nEngineType; }
    const std::string& ShownSnapshotTable() const { return m_strShownTable; }
    const std::string& ChosenTable() const { return m_strTableName; }
    int EditMode() const { return m_nEditMode; }

    // --- fields the main window writes
    CTxtDataIO* m_pTxtIO = nullptr;
    CDBOper* m_pDBOper = nullptr;
    CExcelDataIO* m_pExcelIO = nullptr;
    int m_nLanguage = LANG_CHINESE;
    const UiTextTable* m_pSoftLanguage = nullptr;

protected:
    platform::LResult OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the page shows values of: the table, its model, motor type and version, and the
    // stored snapshot they were read from (empty for imported values).
    struct ShownValues {
        std::vector<strParamRec> params;
        int model = DM_NONE;
        int engine = ENGINE_UNKNOWN;
        std::string version;
        std::string snapshotTable;
    };

    void OnInitDialog();
    void SetupControls();
    void SetCaptions();
    void LayoutControls();

    // --- model tables
    void LoadModelTables();
    // A fresh copy of the model's definitions (the 40-floor rows laid over ZUNT0612's for
    // kind 4); false for a model whose definitions the page does not keep.
    bool DefinitionsOf(int model, std::vector<strParamRec>& table) const;
    void ApplyFortyFloorRows(std::vector<strParamRec>& table) const;

    // --- the record list
    void FillRecordList();
    void OnRecordRowChosen(int row);
    void SelectRecord(const SavedRecordRow& row);
    // A record another program has deleted since the list was filled: says so, fills the list
    // anew and forgets the choice. False while the record is there.
    bool DropRecordIfGone(int type, const std::string& tableName);
    void ShowRecordValues(const SavedRecordRow& row);
    void TakeShownValues(ShownValues values);
    // The listed row of the chosen record; null when the list has none.
    const SavedRecordRow* ChosenRow() const;
    // The question before a delete, naming the chosen record.
    QString DeleteQuestion() const;

    // --- groups and values
    void FillGroupTree();
    void ClearValueView(bool enabled);
    void OnTvnSelchangedTreeGroup(QTreeWidgetItem* item);
    void ShowGroup(const std::string& group);
    void OnValueRowChosen(int row);
    void PrepareValueEditor(const std::string& code, const std::string& cellText);
    void HideEditor();
    void WriteShownValue(int index);

    // --- documents
    std::string ExportFileName(const std::tm& now) const;
    documents::DocumentWrite ExportTxt(const QString& path);
    void ExportExcel(const QString& path, const std::tm& now);
    void ImportWorkbook(const std::string& path);
    void ImportTxt(const std::string& path);
    bool RefuseDocumentModel(int model);
    void RedisplayFirstGroup();
    void UpdateCommandButtons();

    void ShowText(int index) const;
    void ShowPlainText(const char* text) const;
    std::tm LocalTime() const;

    std::unique_ptr<DialogDataPagePrompts> m_pOwnPrompts;
    DataPagePrompts* m_pPrompts;
    std::function<std::tm()> m_LocalTime;

    // Own copies of the model definitions, read once.
    bool m_bTablesLoaded = false;
    std::vector<strParamRec> m_pParams1;           // ZUNT0408
    std::vector<strParamRec> m_pParams2;           // ZUNT0612 (kinds 2 and 4)
    std::vector<str40FloorParamRec> m_pFortyFloor; // rows of ZUNT0612_40Floor

    // The record list and the chosen record (the one comments and deleting act on).
    std::vector<SavedRecordRow> m_Rows;
    int m_nRecordType = SavedRecordRow::kSnapshot;
    std::string m_strTableName;
    int m_nChangedRecordRow = -1;

    // The shown values.
    std::vector<strParamRec> m_Params;
    int m_nDeviceModel = DM_NONE;
    int m_nEngineType = ENGINE_UNKNOWN;
    std::string m_strVersion;
    std::string m_strShownTable;

    // The in-place editor: the record edited, its row in the value list and the mode.
    int m_nEditIndex = -1;
    int m_nEditRow = -1;
    int m_nEditMode = 0;
    int m_nChangedValueRow = -1;
    bool m_bBuildingTree = false;

    QGroupBox* m_grpRecords;       // 1041
    ClistCtrlX* m_lstRecord;       // 1024
    QLabel* m_staComment;          // 1029
    QPlainTextEdit* m_edtComment;  // 1023
    QPushButton* m_btnDelete;      // 1021
    QPushButton* m_btnSaveComment; // 1033
    QPushButton* m_btnImport;      // 1031
    QPushButton* m_btnExport;      // 1028
    QPushButton* m_btnStore;       // 1032
    QTreeWidget* m_treeGroup;      // 1025
    QTreeWidgetItem* m_pRoot = nullptr;
    ClistCtrlX* m_lstValue;  // 1026
    QComboBox* m_cmbOption;  // 1053
    QComboBox* m_cmbFlag;    // 1052
    QLineEdit* m_edtValue;   // 1015
    CStaX* m_staUnit;        // 1055
    QPushButton* m_btnApply; // 1054
};
