/*
 * Lists saved snapshots and recordings, shows a snapshot's values by group, lets them be edited,
 * and moves them to and from documents and the database. Choosing a snapshot or importing a
 * document sets m_Params with its model, motor type and version; the tree, the value list and the
 * editor are built from those. m_strTableName is the record that comments and deleting act on,
 * while m_strShownTable is the one edits are written to, and it is empty for imported values.
 * RefreshPage loads the model definitions, which a snapshot or document needs before its values
 * can be shown.
 */
#include "pages/CDateOperDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "datastore/CDBOper.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CChooseDlg.h"
#include "pages/logic/DocumentFile.h"
#include "pages/logic/DocumentNames.h"
#include "pages/logic/ListKinds.h"
#include "pages/logic/data/SnapshotCells.h"
#include "pages/logic/data/SnapshotValueEditor.h"
#include "pages/logic/param/ParamGroups.h"
#include "pages/label/CStaX.h"
#include "pages/controls/ClistCtrlX.h"
#include "platform/MessageBoxService.h"
#include "records/DeviceModels.h"
#include "platform/WindowMessages.h"
#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"

namespace {

constexpr int kItemHeight = 20;
constexpr int kWhiteColumns = 3;
// Columns of a value row: ShowGroup fills them, and OnValueRowChosen reads the code and the value
// back from them.
constexpr int kCodeColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kRangeColumn = 2;
constexpr int kValueColumn = 3;
constexpr int kFactoryColumn = 4;
constexpr int kOperateColumn = 5;
// Columns of a record row.
constexpr std::size_t kRecordTypeColumn = 0;
// These index SavedRecordRow::Columns, whose entries go into the record list in the same order.
constexpr std::size_t kRecordModelColumn = 1;
constexpr std::size_t kRecordNameColumn = 4;
constexpr int kOptionDropWidth = 250;
constexpr int kFlagDropWidth = 100;
const ColorRef kUnitText = Rgb(0, 0, 255);
const ColorRef kUnitBackground = Rgb(255, 255, 255);

// The page's geometry. The tree and the value list reach down to the editor row, which keeps
// to the page's bottom.
constexpr int kMargin = 8;
// The list lies inside this box: its right edge is 16 + 696 = 712, short of the box's 8 + 712 =
// 720.
const QRect kRecordsGroup(8, 4, 712, 212);
const QRect kRecordList(16, 24, 696, 184);
const QRect kCommentLabel(732, 8, 250, 18);
const QRect kCommentEdit(732, 28, 254, 82);
const QRect kDeleteButton(732, 116, 124, 28);
const QRect kSaveCommentButton(862, 116, 124, 28);
const QRect kImportButton(732, 152, 124, 28);
const QRect kExportButton(862, 152, 124, 28);
const QRect kStoreButton(732, 188, 254, 28);
constexpr int kTreeTop = 226;
constexpr int kTreeLeft = 8;
constexpr int kTreeWidth = 190;
constexpr int kValueLeft = 206;
constexpr int kEditorRowHeight = 26;
// The option list and the value field share one left edge, because the editor shows only one of
// them at a time. The list ends at 206 + 250 = 456, before the flag list at 464; the field ends at
// 206 + 150 = 356, before the unit at 362.
constexpr int kOptionComboWidth = 250;
constexpr int kFlagComboLeft = 464;
constexpr int kFlagComboWidth = 120;
constexpr int kValueEditWidth = 150;
constexpr int kUnitLeft = 362;
constexpr int kUnitWidth = 90;
constexpr int kApplyLeft = 600;
constexpr int kApplyWidth = 90;

const char* const kOkText = "OK";
const char* const kErrText = "Err";

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string LowerTail(const std::string& text, std::size_t count)
{
    // A text shorter than count is taken whole; REPORT.XLS with a count of 4 gives .xls once
    // lowered.
    std::string tail = text.size() >= count ? text.substr(text.size() - count) : text;
    // tolower is undefined for negative values other than EOF, hence the step through unsigned
    // char for bytes above 127.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail;
}

// A document's values keep the values they were read with as the ones an edit is compared to.
void TakeReadValuesAsReference(std::vector<strParamRec>& table)
{
    for (strParamRec& rec : table)
        rec.RefValue = rec.CurValue;
}

} // namespace

CDateOperDlg::CDateOperDlg(QWidget* parent)
    : TabPage(parent), m_pOwnPrompts(std::make_unique<DialogDataPagePrompts>(this, m_pSoftLanguage)),
      m_pPrompts(m_pOwnPrompts.get()), m_grpRecords(new QGroupBox(this)), m_lstRecord(new ClistCtrlX(this)),
      m_staComment(new QLabel(this)), m_edtComment(new QPlainTextEdit(this)), m_btnDelete(new QPushButton(this)),
      m_btnSaveComment(new QPushButton(this)), m_btnImport(new QPushButton(this)), m_btnExport(new QPushButton(this)),
      m_btnStore(new QPushButton(this)), m_treeGroup(new QTreeWidget(this)), m_lstValue(new ClistCtrlX(this)),
      m_cmbOption(new QComboBox(this)), m_cmbFlag(new QComboBox(this)), m_edtValue(new QLineEdit(this)),
      m_staUnit(new CStaX(this)), m_btnApply(new QPushButton(this))
{
    setFont(ShellDlgFont());
    // Keeps the box behind the list that lies on it, as both are children of the page.
    m_grpRecords->lower();
    connect(m_btnDelete, &QPushButton::clicked, this, &CDateOperDlg::OnBnClickedDeleteRecord);
    connect(m_btnSaveComment, &QPushButton::clicked, this, &CDateOperDlg::OnBnClickedSaveComment);
    connect(m_btnImport, &QPushButton::clicked, this, &CDateOperDlg::OnBnClickedImportDocument);
    connect(m_btnExport, &QPushButton::clicked, this, &CDateOperDlg::OnBnClickedExportDocument);
    connect(m_btnStore, &QPushButton::clicked, this, &CDateOperDlg::OnBnClickedStoreToDb);
    connect(m_btnApply, &QPushButton::clicked, this, &CDateOperDlg::OnBnClickedApplyValue);
    // Clicking a button leaves the keyboard focus where it was, for example in the value field.
    for (QPushButton* button : {m_btnDelete, m_btnSaveComment, m_btnImport, m_btnExport, m_btnStore, m_btnApply})
        button->setFocusPolicy(Qt::NoFocus);

    // A click on the row that is already current chooses it again; a click that makes a row
    // current chooses it once.
    connect(m_lstRecord->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Noted before the row is handled. With row 1 current, a press on row 3 stores 3
                // and chooses it; the clicked signal that follows finds 3, skips the row and sets
                // -1. A second click on row 3 changes no current row, finds -1 and chooses it
                // again.
                m_nChangedRecordRow = current.row();
                OnRecordRowChosen(current.row());
            });
    connect(m_lstRecord, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() != m_nChangedRecordRow)
            OnRecordRowChosen(index.row());
        m_nChangedRecordRow = -1;
    });
    connect(m_lstValue->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The value list uses the same pairing, with a field of its own so that the two
                // lists do not disturb each other.
                m_nChangedValueRow = current.row();
                OnValueRowChosen(current.row());
            });
    connect(m_lstValue, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() != m_nChangedValueRow)
            OnValueRowChosen(index.row());
        m_nChangedValueRow = -1;
    });
    connect(m_treeGroup, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Clearing and filling the tree also change the current item, and those changes are not
        // choices.
        if (!m_bBuildingTree)
            OnTvnSelchangedTreeGroup(item);
    });
    OnInitDialog();
}

CDateOperDlg::~CDateOperDlg() = default;

void CDateOperDlg::SetPrompts(DataPagePrompts* prompts)
{
    // A null argument brings back the page's own prompts, so m_pPrompts can be used without a
    // test.
    m_pPrompts = prompts != nullptr ? prompts : m_pOwnPrompts.get();
}

// ---- set-up ---------------------------------------------------------------------------------------

void CDateOperDlg::OnInitDialog()
{
    m_staUnit->SetColors(kUnitText, kUnitBackground);
    m_staUnit->SetParentBrush(kUnitBackground);
    m_cmbOption->view()->setMinimumWidth(kOptionDropWidth);
    m_cmbFlag->view()->setMinimumWidth(kFlagDropWidth);
    // Goes before SetCaptions, which writes to the root item made here.
    SetupControls();
    SetCaptions();
    HideEditor();
    // There are no values yet to store or export.
    m_btnStore->setEnabled(false);
    m_btnExport->setEnabled(false);
    LayoutControls();
}

void CDateOperDlg::SetupControls()
{
    m_treeGroup->setHeaderHidden(true);
    m_treeGroup->setRootIsDecorated(true);
    m_treeGroup->setUniformRowHeights(true);
    m_treeGroup->setStyleSheet(QStringLiteral("QTreeView { background: white; color: black; }"
                                              "QTreeView::item { height: %1px; }")
                                   .arg(kItemHeight));
    m_treeGroup->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pRoot = new QTreeWidgetItem(m_treeGroup);
    m_pRoot->setExpanded(true);

    for (ClistCtrlX* list : {m_lstRecord, m_lstValue}) {
        list->ConfigureAsPageList(kWhiteColumns);
        list->setFrameShape(QFrame::StyledPanel);
        // Names this page as the one the lists notify; OnMessage takes up WM_VALUE_EDITED.
        list->m_hNotifyWnd = Handle();
    }
    m_lstRecord->SetListStyle(ListKinds::kSavedRecords);
    m_lstValue->SetListStyle(ListKinds::kSavedValues);
    m_lstValue->m_nBitsMode = 1;
    // Tab leaves the comment instead of being typed into it.
    m_edtComment->setTabChangesFocus(true);
}

void CDateOperDlg::SetCaptions()
{
    m_grpRecords->setTitle(QtUiText(m_pSoftLanguage, kUiSavedRecords));
    m_staComment->setText(QtUiText(m_pSoftLanguage, kUiComment));
    m_btnDelete->setText(QtUiText(m_pSoftLanguage, kUiDeleteRecord));
    m_btnSaveComment->setText(QtUiText(m_pSoftLanguage, kUiSaveComment));
    m_btnImport->setText(QtUiText(m_pSoftLanguage, kUiImportDocument));
    m_btnExport->setText(QtUiText(m_pSoftLanguage, kUiExportDocument));
    m_btnStore->setText(QtUiText(m_pSoftLanguage, kUiStoreToDatabase));
    m_btnApply->setText(QtUiText(m_pSoftLanguage, kUiApplyValue));
    m_pRoot->setText(0, QtUiText(m_pSoftLanguage, kUiTabParam));
    for (ClistCtrlX* list : {m_lstRecord, m_lstValue}) {
        // The list gets the text table first and its style after that, on each call.
        list->m_pSoftLanguage = m_pSoftLanguage;
        list->SetListStyle(list == m_lstRecord ? ListKinds::kSavedRecords : ListKinds::kSavedValues);
    }
}

void CDateOperDlg::LayoutControls()
{
    // The editor row keeps to the bottom but leaves the tree some height. A page 700 high gives
    // max(666, 306) = 666, so the lists end at 658; one 300 high gives max(266, 306) = 306, so the
    // row runs below the page while the tree keeps 298 - 226 = 72.
    const int editorTop = std::max(height() - kMargin - kEditorRowHeight, kTreeTop + kItemHeight * 4);
    const int listBottom = editorTop - kMargin;
    m_grpRecords->setGeometry(kRecordsGroup);
    m_lstRecord->setGeometry(kRecordList);
    m_staComment->setGeometry(kCommentLabel);
    m_edtComment->setGeometry(kCommentEdit);
    m_btnDelete->setGeometry(kDeleteButton);
    m_btnSaveComment->setGeometry(kSaveCommentButton);
    m_btnImport->setGeometry(kImportButton);
    m_btnExport->setGeometry(kExportButton);
    m_btnStore->setGeometry(kStoreButton);
    m_treeGroup->setGeometry(kTreeLeft, kTreeTop, kTreeWidth, listBottom - kTreeTop);
    m_lstValue->setGeometry(kValueLeft, kTreeTop, std::max(width() - kMargin - kValueLeft, 100), listBottom - kTreeTop);
    m_cmbOption->setGeometry(kValueLeft, editorTop, kOptionComboWidth, kEditorRowHeight);
    m_cmbFlag->setGeometry(kFlagComboLeft, editorTop, kFlagComboWidth, kEditorRowHeight);
    m_edtValue->setGeometry(kValueLeft, editorTop, kValueEditWidth, kEditorRowHeight);
    m_staUnit->setGeometry(kUnitLeft, editorTop, kUnitWidth, kEditorRowHeight);
    m_btnApply->setGeometry(kApplyLeft, editorTop, kApplyWidth, kEditorRowHeight);
}

void CDateOperDlg::resizeEvent(QResizeEvent* event)
{
    TabPage::resizeEvent(event);
    LayoutControls();
}

platform::LResult CDateOperDlg::OnMessage(platform::MessageId id, platform::WParam wParam, platform::LParam lParam)
{
    if (id == platform::WM_VALUE_EDITED)
        return OnValueEdited(wParam, lParam);
    return TabPage::OnMessage(id, wParam, lParam);
}

// ---- showing the page, the model tables ------------------------------------------------------------

void CDateOperDlg::RefreshPage()
{
    // The texts come with the login; the page was built before it.
    SetCaptions();
    FillRecordList();
    // The records are read anew on each refresh, while the definitions are asked for just once.
    if (!m_bTablesLoaded) {
        LoadModelTables();
        m_bTablesLoaded = true;
    }
}

void CDateOperDlg::LoadModelTables()
{
    if (m_pDBOper == nullptr)
        return;
    // A kind with no rows leaves its table as it was. The reader takes both sorts of table, so
    // each call passes a throwaway for the sort it does not want.
    const auto read = [this](int kind, std::vector<strParamRec>& params, std::vector<str40FloorParamRec>& floor40) {
        const int count = m_pDBOper->GetModelParamCount(kind);
        if (count > 0)
            m_pDBOper->ReadModelParamTable(kind, m_nLanguage, count, params, floor40);
    };
    std::vector<str40FloorParamRec> unused;
    std::vector<strParamRec> none;
    read(DM_ZUNT0408, m_pParams1, unused);
    read(DM_ZUNT0612, m_pParams2, unused);
    read(DM_ZUNT0612_40FLOOR, none, m_pFortyFloor);
}

// Gives the caller a copy, so values put into it do not reach the kept tables. True says that the
// model belongs to a family kept here, not that the table has rows; on false the argument is
// unchanged.
bool CDateOperDlg::DefinitionsOf(int model, std::vector<strParamRec>& table) const
{
    if (models::InZunt0408Family(model)) {
        table = m_pParams1;
        return true;
    }
    if (!models::InZunt0612Family(model))
        return false;
    table = m_pParams2;
    // Laid over the copy, so m_pParams2 keeps the plain definitions for the family's other models.
    if (models::HasFortyFloorRows(model))
        ApplyFortyFloorRows(table);
    return true;
}

void CDateOperDlg::ApplyFortyFloorRows(std::vector<strParamRec>& table) const
{
    // Rows are matched by FunCode, and a code the table lacks is skipped, so this never adds a
    // parameter. Only the fields assigned below change; the values in the record stay.
    for (const str40FloorParamRec& row : m_pFortyFloor) {
        const auto rec =
            std::find_if(table.begin(), table.end(), [&row](const strParamRec& r) { return r.FunCode == row.FunCode; });
        if (rec == table.end())
            continue;
        rec->Name = row.Name;
        rec->Area = row.Area;
        rec->UnitName = row.UnitName;
        rec->MinUnit = row.MinUnit;
        rec->Kind = row.Kind;
        rec->Operate = row.Operate;
        rec->AreaTexts = row.AreaTexts;
    }
}

// ---- the record list ---------------------------------------------------------------------------------

void CDateOperDlg::FillRecordList()
{
    // The list and m_Rows are emptied and filled together, because the row number in the list is
    // the index into m_Rows that OnRecordRowChosen uses. If the read fails, both stay empty.
    m_lstRecord->DeleteAllItems();
    m_Rows.clear();
    if (m_pDBOper == nullptr)
        return;
    std::vector<strSaveParamTableName> snapshots;
    std::vector<std::string> recordings;
    if (!m_pDBOper->ReadSavedLists(snapshots, recordings))
        return;
    // With no snapshot left the value view is emptied and disabled, but m_Params is not touched.
    if (snapshots.empty())
        ClearValueView(false);
    m_Rows = SavedRecordRows::Build(snapshots, recordings, m_pSoftLanguage);
    for (const SavedRecordRow& row : m_Rows) {
        // InsertItem sets the first column, hence the loop from 1.
        const int at = m_lstRecord->InsertItem(m_lstRecord->GetItemCount(), row.Columns[0]);
        for (int c = 1; c < SavedRecordRow::kColumns; ++c)
            m_lstRecord->SetItemText(at, c, row.Columns[static_cast<std::size_t>(c)]);
    }
}

bool CDateOperDlg::ChooseRecordRow(int row)
{
    if (row < 0 || row >= m_lstRecord->GetItemCount())
        return false;
    const QModelIndex index = m_lstRecord->model()->index(row, 0);
    // Setting the row that is already current would signal nothing, so it is handled directly.
    if (m_lstRecord->currentIndex().row() == row)
        OnRecordRowChosen(row);
    else
        m_lstRecord->setCurrentIndex(index);
    return true;
}

void CDateOperDlg::OnRecordRowChosen(int row)
{
    // Qt gives row -1 when nothing is current, as can happen when the list is emptied.
    if (row < 0 || static_cast<std::size_t>(row) >= m_Rows.size())
        return;
    // A copy, since DropRecordIfGone can refill m_Rows and a reference into it would dangle.
    const SavedRecordRow chosen = m_Rows[static_cast<std::size_t>(row)];
    if (DropRecordIfGone(chosen.Type, chosen.TableName))
        return;
    SelectRecord(chosen);
    ShowRecordValues(chosen);
}

bool CDateOperDlg::DropRecordIfGone(int type, const std::string& tableName)
{
    // Without a data store the record is taken as still there, and the caller goes on.
    if (m_pDBOper == nullptr || m_pDBOper->SavedRecordExists(type, tableName) != 0)
        return false;
    ShowText(kUiRecordGone);
    // The values shown stay for an export; the table they were read from is gone.
    if (type == SavedRecordRow::kSnapshot && tableName == m_strShownTable)
        m_strShownTable.clear();
    // OnBnClickedDeleteRecord passes m_strTableName itself by reference, so this also empties
    // tableName; the comparison above has to come first.
    m_strTableName.clear();
    m_edtComment->clear();
    FillRecordList();
    return true;
}

void CDateOperDlg::SelectRecord(const SavedRecordRow& row)
{
    m_edtComment->setPlainText(Q(row.Comment));
    // Type and table name together identify the record, and ChosenRow compares both.
    m_nRecordType = row.Type;
    m_strTableName = row.TableName;
}

void CDateOperDlg::ShowRecordValues(const SavedRecordRow& row)
{
    if (row.Type == SavedRecordRow::kRecording) {
        // A recording has no parameter values to list; m_Params and the command buttons stay as
        // they are.
        ClearValueView(false);
        return;
    }
    m_treeGroup->setEnabled(true);
    m_lstValue->setEnabled(true);
    // Collected aside and handed over only when complete: if the read fails, the former values
    // stay, still matched by m_strShownTable, and edits go on reaching the right table.
    ShownValues shown;
    shown.model = row.Model;
    shown.engine = row.Engine;
    shown.version = row.Version;
    if (DefinitionsOf(row.Model, shown.params)) {
        for (strParamRec& rec : shown.params) {
            // -1 stands for no value. PrepareValueEditor asks for a CurValue of at least 0, so a
            // parameter that the read leaves at -1 gets no editor.
            rec.CurValue = -1;
            rec.RefValue = -1;
        }
        if (m_pDBOper == nullptr
            || !m_pDBOper->ReadSavedParamValues(row.Model, static_cast<int>(shown.params.size()), row.Engine,
                                                row.TableName, shown.params))
            return;
        shown.snapshotTable = row.TableName;
    } else {
        // A model whose definitions the page does not keep (ZUNT0920): no values to show.
        shown.params.clear();
    }
    TakeShownValues(std::move(shown));
    FillGroupTree();
    // These values come from the database, so there is nothing to store; an import turns the
    // button on.
    m_btnStore->setEnabled(false);
    UpdateCommandButtons();
}

void CDateOperDlg::TakeShownValues(ShownValues values)
{
    // The five fields change together, so values are not paired with another record's model, motor
    // type or table. An empty snapshotTable keeps later edits out of the database.
    m_Params = std::move(values.params);
    m_nDeviceModel = values.model;
    m_nEngineType = values.engine;
    m_strVersion = std::move(values.version);
    m_strShownTable = std::move(values.snapshotTable);
}

void CDateOperDlg::UpdateCommandButtons()
{
    m_btnExport->setEnabled(!m_Params.empty());
    // Turns Store off but never on; the import does that.
    if (m_Params.empty())
        m_btnStore->setEnabled(false);
}

// ---- comments and deleting -----------------------------------------------------------------------------

void CDateOperDlg::OnBnClickedSaveComment()
{
    if (m_pDBOper == nullptr)
        return;
    // Without a chosen record no row would change: saying "saved" would be untrue.
    if (m_strTableName.empty()) {
        ShowText(kUiChooseRecordFirst);
        return;
    }
    const bool updated =
        m_pDBOper->UpdateSavedExplan(m_nRecordType, m_edtComment->toPlainText().toStdString(), m_strTableName) != 0;
    // The comment field has been read by now, and ChosenRow below needs the rows as they are after
    // the update.
    FillRecordList();
    if (!updated)
        return; // the data store has said why
    // A record removed meanwhile keeps no comment, though the update itself succeeds.
    ShowText(ChosenRow() != nullptr ? kUiCommentSaved : kUiCommentNotChanged);
}

void CDateOperDlg::OnBnClickedDeleteRecord()
{
    m_edtComment->clear();
    if (m_strTableName.empty() || m_pDBOper == nullptr)
        return;
    // When this is true the choice, the comment and the list have already been reset, so nothing
    // is left to do.
    if (DropRecordIfGone(m_nRecordType, m_strTableName))
        return;
    // The delete runs only after the question is confirmed. Whatever the answer, the choice is
    // forgotten below, so another delete needs a new choice.
    if (m_pPrompts->Confirm(kSureDelete, DeleteQuestion())
        && m_pDBOper->DeleteSavedRecord(m_nRecordType, m_strTableName)) {
        // The values stay for an export; the table they were read from is gone.
        if (m_nRecordType == SavedRecordRow::kSnapshot && m_strTableName == m_strShownTable)
            m_strShownTable.clear();
        FillRecordList();
        // FillRecordList may just have disabled the view because the last snapshot went; passing
        // on the present state keeps it so.
        ClearValueView(m_treeGroup->isEnabled());
    }
    m_strTableName.clear();
}

// The pointer goes into m_Rows and holds until the next FillRecordList. It is null when no listed
// row has the chosen type and table name.
const SavedRecordRow* CDateOperDlg::ChosenRow() const
{
    const auto chosen = std::find_if(m_Rows.begin(), m_Rows.end(), [this](const SavedRecordRow& row) {
        return row.Type == m_nRecordType && row.TableName == m_strTableName;
    });
    return chosen != m_Rows.end() ? &*chosen : nullptr;
}

QString CDateOperDlg::DeleteQuestion() const
{
    // The record as its row shows it: its name, then its type and model.
    QString record = Q(m_strTableName);
    // Reads as name (type, model); without a matching row the question shows the bare table name.
    if (const SavedRecordRow* row = ChosenRow())
        record = Q(row->Columns[kRecordNameColumn]) + QStringLiteral(" (") + Q(row->Columns[kRecordTypeColumn])
                 + QStringLiteral(", ") + Q(row->Columns[kRecordModelColumn]) + QLatin1Char(')');
    return QtUiText(m_pSoftLanguage, kUiConfirmDeleteRecord) + QLatin1Char('\n') + record;
}

// ---- the group tree and the value list -----------------------------------------------------------------

void CDateOperDlg::ClearValueView(bool enabled)
{
    // Without the flag, clearing the tree could run OnTvnSelchangedTreeGroup in the middle of the
    // rebuild.
    m_bBuildingTree = true;
    m_treeGroup->clear();
    // clear() has deleted the old root, so m_pRoot must get a new item before anything uses it.
    m_pRoot = new QTreeWidgetItem(m_treeGroup);
    m_pRoot->setText(0, QtUiText(m_pSoftLanguage, kUiTabParam));
    m_bBuildingTree = false;
    m_lstValue->DeleteAllItems();
    // The cell colours are kept apart from the rows and would otherwise tint whatever is listed
    // next.
    m_lstValue->Content().Colors().ClearCellText();
    HideEditor();
    m_treeGroup->setEnabled(enabled);
    m_lstValue->setEnabled(enabled);
}

void CDateOperDlg::FillGroupTree()
{
    m_treeGroup->setUpdatesEnabled(false);
    // Comes before the flag is set below, because ClearValueView ends by resetting that same flag.
    ClearValueView(true);
    m_treeGroup->setIndentation(1);
    m_bBuildingTree = true;
    // Handed over before a group is selected, as selecting one fills the list.
    m_lstValue->m_BitsModeParams = m_Params;
    m_lstValue->m_nBitsModeDeviceKind = m_nDeviceModel;
    for (const ParamGroups::TreeItem& group : ParamGroups::TreeGroups(m_Params))
        m_pRoot->addChild(new QTreeWidgetItem(QStringList{Q(group.Name)}));
    m_pRoot->setExpanded(true);
    m_bBuildingTree = false;
    m_treeGroup->setUpdatesEnabled(true);
    // Done with the flag down, so that selecting the first group reaches OnTvnSelchangedTreeGroup
    // and fills the list. Without groups the list stays empty.
    if (m_pRoot->childCount() > 0)
        m_treeGroup->setCurrentItem(m_pRoot->child(0));
}

bool CDateOperDlg::SelectGroup(const QString& name)
{
    for (int i = 0; m_pRoot != nullptr && i < m_pRoot->childCount(); ++i) {
        if (m_pRoot->child(i)->text(0) == name) {
            // A group that is already current is shown again directly, as the tree would not
            // signal it.
            if (m_treeGroup->currentItem() == m_pRoot->child(i))
                OnTvnSelchangedTreeGroup(m_pRoot->child(i));
            else
                m_treeGroup->setCurrentItem(m_pRoot->child(i));
            return true;
        }
    }
    return false;
}

void CDateOperDlg::OnTvnSelchangedTreeGroup(QTreeWidgetItem* item)
{
    m_lstValue->DeleteAllItems();
    HideEditor();
    // The root and a null item leave the list empty.
    if (item != nullptr && item != m_pRoot)
        ShowGroup(item->text(0).toStdString());
}

void CDateOperDlg::ShowGroup(const std::string& group)
{
    m_lstValue->Content().Colors().ClearCellText();
    const SnapshotCells cells(m_pSoftLanguage);
    // GroupRows gives indices into m_Params, not list rows: indices 4 and 9 would become rows 0
    // and 1. The editor therefore finds its parameter by the code in the row.
    for (const int index : SnapshotCells::GroupRows(m_Params, group, m_nEngineType)) {
        const strParamRec& rec = m_Params[static_cast<std::size_t>(index)];
        const int row = m_lstValue->InsertItem(m_lstValue->GetItemCount(), rec.FunCode);
        m_lstValue->SetItemText(row, kNameColumn, rec.Name);
        m_lstValue->SetItemText(row, kRangeColumn, rec.Area);
        m_lstValue->SetItemText(row, kValueColumn, cells.CurrentText(rec, m_nDeviceModel));
        m_lstValue->SetItemText(row, kFactoryColumn, cells.FactoryText(rec, m_nDeviceModel));
        // A value other than the two tested here is shown as read-only.
        m_lstValue->SetItemText(row, kOperateColumn,
                                UiText(m_pSoftLanguage, rec.Operate == OP_ANYTIME   ? kUiOperateAnytime
                                                        : rec.Operate == OP_STOPPED ? kUiOperateStopped
                                                                                    : kUiOperateReadOnly));
        // Black needs no entry, as the colours were cleared above. SetItemTextColor takes the
        // column first and then the row, the reverse of SetItemText.
        if (SnapshotCells::ShownMark(rec) != kMarkBlack)
            m_lstValue->SetItemTextColor(kValueColumn, row, SnapshotCells::ShownMark(rec));
    }
}

bool CDateOperDlg::ChooseValueRow(int row)
{
    if (row < 0 || row >= m_lstValue->GetItemCount())
        return false;
    // As in ChooseRecordRow, a row that is already current sends no signal.
    if (m_lstValue->currentIndex().row() == row)
        OnValueRowChosen(row);
    else
        m_lstValue->setCurrentIndex(m_lstValue->model()->index(row, 0));
    return true;
}

void CDateOperDlg::OnValueRowChosen(int row)
{
    HideEditor();
    if (row < 0 || row >= m_lstValue->GetItemCount())
        return;
    // Set after HideEditor, which resets it to -1.
    m_nEditRow = row;
    PrepareValueEditor(m_lstValue->GetItemText(row, kCodeColumn), m_lstValue->GetItemText(row, kValueColumn));
}

void CDateOperDlg::HideEditor()
{
    // m_btnApply stays visible; with the mode at kNone and both numbers at -1, pressing it does
    // nothing.
    m_nEditIndex = -1;
    m_nEditRow = -1;
    m_nEditMode = SnapshotValueEditor::kNone;
    for (QWidget* control : std::initializer_list<QWidget*>{m_cmbOption, m_cmbFlag, m_edtValue, m_staUnit})
        control->hide();
}

void CDateOperDlg::PrepareValueEditor(const std::string& code, const std::string& cellText)
{
    // A code whose parameter has no value leaves the editor hidden. Should a code occur twice, the
    // first entry that has a value is taken.
    const auto rec = std::find_if(m_Params.begin(), m_Params.end(),
                                  [&code](const strParamRec& r) { return r.FunCode == code && r.CurValue >= 0; });
    if (rec == m_Params.end())
        return;
    const SnapshotValueEditor::Setup setup =
        SnapshotValueEditor::Prepare(*rec, m_nDeviceModel, cellText, m_pSoftLanguage);
    if (setup.mode == SnapshotValueEditor::kNone)
        return;
    // Kept as an index, which OnBnClickedApplyValue can test against the size m_Params has by
    // then.
    m_nEditIndex = static_cast<int>(rec - m_Params.begin());
    m_nEditMode = setup.mode;
    // A number uses the field and its unit; the modes after this branch use the lists, which lie
    // in the same place.
    if (setup.mode == SnapshotValueEditor::kNumber) {
        m_edtValue->setText(Q(setup.editText));
        m_staUnit->setText(Q(setup.unit));
        m_edtValue->show();
        m_staUnit->show();
        return;
    }
    const auto fill = [](QComboBox* combo, const TextList& entries, int selected) {
        combo->clear();
        for (const std::string& entry : entries)
            combo->addItem(Q(entry));
        combo->setCurrentIndex(selected);
    };
    fill(m_cmbOption, setup.firstList, setup.firstSelected);
    m_cmbOption->show();
    if (setup.mode != SnapshotValueEditor::kOption) {
        fill(m_cmbFlag, setup.secondList, setup.secondSelected);
        m_cmbFlag->show();
    } else {
        // An emptied list has the index -1, which RawFromLists then gets as its second choice.
        m_cmbFlag->clear();
    }
}

void CDateOperDlg::OnBnClickedApplyValue()
{
    // The editor belongs to the rows shown now; a rebuilt list has cleared it.
    if (m_nEditMode == SnapshotValueEditor::kNone || m_nEditIndex < 0
        || static_cast<std::size_t>(m_nEditIndex) >= m_Params.size() || m_nEditRow < 0
        || m_nEditRow >= m_lstValue->GetItemCount())
        return;
    strParamRec& rec = m_Params[static_cast<std::size_t>(m_nEditIndex)];
    // Stays empty for input that gives no raw value. A typed number is then refused with a
    // message, while the lists return silently; in both cases m_Params is unchanged.
    std::optional<long long> raw;
    if (m_nEditMode == SnapshotValueEditor::kNumber) {
        raw = SnapshotValueEditor::RawFromTyped(rec, m_edtValue->text().trimmed().toStdString());
        if (!raw) {
            ShowText(kUiValueOutOfRange);
            return;
        }
    } else {
        raw =
            SnapshotValueEditor::RawFromLists(m_nEditMode, rec, m_cmbOption->currentIndex(), m_cmbFlag->currentIndex());
        if (!raw)
            return;
    }
    rec.CurValue = static_cast<std::int32_t>(*raw);
    const SnapshotCells cells(m_pSoftLanguage);
    // The cell shows the text made from the new raw value rather than the typed one, so numbers
    // and list choices end in the same form.
    m_lstValue->SetItemText(m_nEditRow, kValueColumn, cells.CurrentText(rec, m_nDeviceModel));
    m_lstValue->SetItemTextColor(kValueColumn, m_nEditRow, SnapshotCells::EditedMark(rec));
    WriteShownValue(m_nEditIndex);
}

platform::LResult CDateOperDlg::OnValueEdited(platform::WParam, platform::LParam lParam)
{
    // lParam is taken as an index into m_Params; one outside it is ignored, and the answer is 0
    // either way.
    if (lParam < 0 || static_cast<std::size_t>(lParam) >= m_Params.size())
        return 0;
    WriteShownValue(static_cast<int>(lParam));
    return 0;
}

void CDateOperDlg::WriteShownValue(int index)
{
    strParamRec& rec = m_Params[static_cast<std::size_t>(index)];
    // Both callers have checked the index. The mark is set before the early return, so imported
    // values carry it too.
    rec.bEdited = 1;
    // Imported values live in the page until they are stored.
    if (m_strShownTable.empty() || m_pDBOper == nullptr)
        return;
    // A failed write is reported, and the page goes on showing the new value.
    if (!m_pDBOper->UpdateParamValue(m_strShownTable, rec))
        ShowText(kUiValueNotStored);
}

// ---- documents ---------------------------------------------------------------------------------------

std::tm CDateOperDlg::LocalTime() const
{
    // A time source that has been set takes the place of the system clock.
    if (m_LocalTime)
        return m_LocalTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the struct given to it instead of the buffer that localtime shares between
    // calls.
    localtime_r(&now, &local);
    return local;
}

std::string CDateOperDlg::ExportFileName(const std::tm& now) const
{
    // A kind that names no model proposes the date alone.
    if (!models::IsKnown(m_nDeviceModel))
        return documents::DatePart(now);
    return documents::ParamFileName(m_nDeviceModel, now);
}

void CDateOperDlg::OnBnClickedExportDocument()
{
    if (m_Params.empty())
        return;
    // Read once, so that the proposed name and the time written into a workbook come from the same
    // moment.
    const std::tm now = LocalTime();
    const QString proposed = Q(ExportFileName(now));
    // True means a workbook, false a text document. An empty path ends the export without a
    // message.
    if (m_pPrompts->Confirm(kSureDocumentType, {})) {
        const QString path = m_pPrompts->SaveDocumentPath(DataPagePrompts::Document::Excel,
                                                          QtUiText(m_pSoftLanguage, kUiSaveAsWorkbook), proposed);
        if (!path.isEmpty())
            ExportExcel(path, now);
        return;
    }
    const QString path =
        m_pPrompts->SaveDocumentPath(DataPagePrompts::Document::Txt, QtUiText(m_pSoftLanguage, kUiSaveAsTxt), proposed);
    if (path.isEmpty())
        return;
    ShowPlainText(
        documents::WriteResultText(m_pSoftLanguage, path.toStdString(), ExportTxt(path), kOkText, kErrText).c_str());
}

documents::DocumentWrite CDateOperDlg::ExportTxt(const QString& path)
{
    // Lets the caller report a missing writer in the same way as a failed write.
    if (m_pTxtIO == nullptr)
        return documents::DocumentWrite::kRefused;
    return documents::WriteDocument(path.toStdString(), [this](std::ostream& file) {
        return m_pTxtIO->WriteParamTxt(m_nDeviceModel, m_nEngineType, m_strVersion, m_Params, file);
    });
}

void CDateOperDlg::ExportExcel(const QString& path, const std::tm& now)
{
    if (m_pExcelIO == nullptr)
        return;
    char saveTime[32];
    // tm counts years from 1900 and months from 0. Nothing is padded, so a time of 9:07 ends as
    // --9-7.
    std::snprintf(saveTime, sizeof saveTime, "%d-%d-%d--%d-%d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                  now.tm_hour, now.tm_min);
    if (m_pExcelIO->WriteParamValueWorkbook(path.toStdString(), m_nDeviceModel, m_nEngineType, m_strVersion, saveTime,
                                            m_Params))
        ShowText(kUiSaved);
}

void CDateOperDlg::OnBnClickedImportDocument()
{
    const std::string path =
        m_pPrompts->OpenDocumentPath(QtUiText(m_pSoftLanguage, kUiOpenParamDocument)).toStdString();
    // The last four characters decide: REPORT.XLS is read as a workbook, while a name in .xlsx
    // leaves xlsx and matches neither branch. The tail "text" takes in names ending in .text.
    const std::string tail = LowerTail(path, 4);
    if (!path.empty() && tail == ".xls")
        ImportWorkbook(path);
    else if (!path.empty() && (tail == ".txt" || tail == "text"))
        ImportTxt(path);
    // Reached after a cancelled or failed import as well, and then works on the values the page
    // still holds.
    RedisplayFirstGroup();
    m_btnStore->setEnabled(!m_Params.empty());
    UpdateCommandButtons();
}

bool CDateOperDlg::RefuseDocumentModel(int model)
{
    // True means refused and already reported, so the callers add no message of their own.
    if (models::UsesRegisterProtocol(model))
        return false;
    ShowText(kUiDocumentModelNotShown);
    return true;
}

void CDateOperDlg::ImportWorkbook(const std::string& path)
{
    if (m_pExcelIO == nullptr)
        return;
    // Nothing sets its snapshotTable, so once the values are taken over, m_strShownTable is empty
    // and edits stay in the page.
    ShownValues read;
    if (!m_pExcelIO->CheckParamValueWorkbook(path, read.model, read.engine, read.version))
        return;
    // The model is tested first, and only then are its definitions fetched into read.params. On a
    // refusal the workbook is closed here, because the table read below is not reached.
    if (RefuseDocumentModel(read.model) || !DefinitionsOf(read.model, read.params)) {
        if (m_pExcelIO->AdoConn() != nullptr)
            m_pExcelIO->AdoConn()->CloseExcelRead();
        return;
    }
    // A parameter the document leaves out then has no value, instead of one carried over from the
    // definitions.
    for (strParamRec& rec : read.params)
        rec.CurValue = -1;
    if (!m_pExcelIO->ReadParamValueTable(read.model, read.engine, read.version, read.params))
        return;
    // Must follow the read, since it copies CurValue, which is -1 until then.
    TakeReadValuesAsReference(read.params);
    TakeShownValues(std::move(read));
    ShowPlainText(kOkText);
    FillGroupTree();
}

void CDateOperDlg::ImportTxt(const std::string& path)
{
    if (m_pTxtIO == nullptr) {
        ShowPlainText(kErrText);
        return;
    }
    std::ifstream file;
    if (!documents::OpenDocument(path, file)) {
        ShowPlainText(documents::OpenFailureText(m_pSoftLanguage, path).c_str());
        return;
    }
    ShownValues read;
    // The head gives the model, without which there are no definitions to read the body into. The
    // body is then read from the same stream, so the two calls must keep this order.
    if (!m_pTxtIO->ReadParamTxtHead(read.model, read.engine, read.version, file)) {
        ShowPlainText(kErrText);
        return;
    }
    if (RefuseDocumentModel(read.model) || !DefinitionsOf(read.model, read.params))
        return;
    for (strParamRec& rec : read.params)
        rec.CurValue = -1;
    if (!m_pTxtIO->ReadParamTxtBody(read.model, read.engine, read.params, file))
        return; // the reader has said why
    // From here on the import has succeeded; each return above leaves the values shown before as
    // they were.
    TakeReadValuesAsReference(read.params);
    TakeShownValues(std::move(read));
    ShowPlainText(kOkText);
    FillGroupTree();
}

void CDateOperDlg::RedisplayFirstGroup()
{
    if (m_pRoot == nullptr || m_pRoot->childCount() == 0)
        return;
    QTreeWidgetItem* first = m_pRoot->child(0);
    // With the first group current and a second one there, the second is shown; otherwise the
    // first. FillGroupTree selects the first after an import, so a document with two or more
    // groups opens on its second.
    QTreeWidgetItem* target =
        m_treeGroup->currentItem() == first && m_pRoot->childCount() > 1 ? m_pRoot->child(1) : first;
    if (m_treeGroup->currentItem() == target)
        OnTvnSelchangedTreeGroup(target);
    else
        m_treeGroup->setCurrentItem(target);
}

// ---- storing -------------------------------------------------------------------------------------------

void CDateOperDlg::OnBnClickedStoreToDb()
{
    if (m_Params.empty() || m_pDBOper == nullptr)
        return;
    // The chooser borrows pointers to the page's data and is gone when this method returns. It
    // does the saving itself, so IDOK means that the snapshot is stored.
    CChooseDlg chooser(this);
    chooser.m_nMode = CChooseDlg::kStoreSnapshot;
    chooser.m_strTitle = UiText(m_pSoftLanguage, kUiSaveToDatabase);
    chooser.m_pSoftLanguage = m_pSoftLanguage;
    chooser.m_hOwnerWnd = Handle();
    chooser.m_nDeviceModel = m_nDeviceModel;
    chooser.m_nEngineType = m_nEngineType;
    chooser.m_nParamCount = static_cast<int>(m_Params.size());
    chooser.m_pParams = &m_Params;
    chooser.m_strVersion = m_strVersion;
    chooser.m_pDBOper = m_pDBOper;
    if (chooser.DoModal() != IDOK)
        return;
    ShowPlainText(kOkText);
    // Builds the table name from the model's word and the typed name: for a record called Pump1 it
    // ends in Value_Pump1.
    m_strTableName = std::string(models::TableWord(m_nDeviceModel)) + "Value_" + chooser.m_strName;
    m_nRecordType = SavedRecordRow::kSnapshot;
    // The shown values are now those of the stored snapshot: edits go there.
    m_strShownTable = m_strTableName;
    // The stored values become the ones that later edits are compared with.
    for (strParamRec& rec : m_Params)
        rec.RefValue = rec.CurValue;
    FillRecordList();
}

// ---- messages ------------------------------------------------------------------------------------------

void CDateOperDlg::ShowText(int index) const
{
    platform::messageBoxes().show(
        {UiText(m_pSoftLanguage, index), platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
}

// For texts that do not come straight from the catalogue: OK, Err and the results of opening or
// writing a document.
void CDateOperDlg::ShowPlainText(const char* text) const
{
    platform::messageBoxes().show({text, platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
}
