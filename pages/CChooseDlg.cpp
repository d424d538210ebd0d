/*
 * Runs one dialog that either stores a record under a typed name or picks a stored one, and sets
 * itself up once from the fields its caller has filled. Showing it lays out the controls of the
 * mode; in the pick modes the list is then filled, and choosing a row turns its cells into the
 * table name kept in m_strName. OK branches on the mode, and a store or load ends the dialog only
 * after it has succeeded. The list can go stale while it is open, so a record's existence is
 * tested when it is chosen and again before it is loaded.
 */
#include "pages/CChooseDlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "datastore/CDBOper.h"
#include "pages/CWavePlot.h"
#include "pages/logic/DocumentNames.h"
#include "pages/logic/chooser/ChooserRows.h"
#include "pages/logic/data/SavedRecordRows.h"
#include "pages/logic/wave/WaveLoad.h"
#include "platform/MessageBoxService.h"
#include "platform/WindowMessages.h"
#include "widgets/CShowSureDlg.h"
#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"

namespace {

constexpr QSize kClientSize(540, 430);

// Client rectangles by their left, top, right and bottom edges.
QRect Edges(int left, int top, int right, int bottom)
{
    // The edges become a position and a size: (30, 50, 510, 70) is a field 480 wide and 20 high,
    // which is then mapped from client to window coordinates.
    return CaptionedDialog::ClientToWindow(QRect(left, top, right - left, bottom - top));
}

struct Column {
    UiTextId title;
    int width;
};
// This order is shared with the texts array in FillRecordList and with the three column numbers
// below; moving a column means changing them all.
constexpr Column kColumns[] = {
    {kUiDevice, 70}, {kUiVersion, 75}, {kUiSavedAt, 130}, {kUiRecordName, 140}, {kUiMotorType, 75}};
constexpr int kModelColumn = 0;
constexpr int kRecordNameColumn = 3;
constexpr int kMotorColumn = 4;

std::span<const strWaveInfRec> FirstDefinitions(const std::vector<strWaveInfRec>* table, int count)
{
    if (table == nullptr || count <= 0)
        return {};
    // The smaller count wins: a count of 40 over 32 records gives 32, so first() stays inside the
    // table. The span borrows the vector and holds only while that is neither resized nor
    // destroyed.
    return std::span<const strWaveInfRec>(*table).first(std::min(static_cast<std::size_t>(count), table->size()));
}

} // namespace

CChooseDlg::CChooseDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Passes), m_LocalTime(documents::LocalNow), m_staPickTitle(new QLabel(this)),
      m_staStoreTitle(new QLabel(this)), m_staStoreComment(new QLabel(this)), m_staPickComment(new QLabel(this)),
      m_edtName(new QLineEdit(this)), m_edtComment(new QPlainTextEdit(this)), m_lstRecord(new QTableWidget(this)),
      m_btnOk(new QPushButton(QStringLiteral("OK"), this)), m_btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setFont(ShellDlgFont());
    SetClientSize(kClientSize);
    // The language pointer is read when the question is asked, not here, so the caller can still
    // set it after construction.
    m_Confirm = [this](int kind) {
        CShowSureDlg sure(this);
        sure.m_nKind = kind;
        sure.m_pSoftLanguage = m_pSoftLanguage;
        return sure.DoModal() == IDOK;
    };
    // A QDialog presses its default button on Enter; with none left, Enter in the name field
    // reaches OK through returnPressed alone.
    for (QPushButton* button : {m_btnOk, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnOk, &QPushButton::clicked, this, &CChooseDlg::OnBnClickedOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &CChooseDlg::OnBnClickedCancel);
    connect(m_edtName, &QLineEdit::returnPressed, this, &CChooseDlg::OnBnClickedOk);
    connect(m_lstRecord, &QTableWidget::itemSelectionChanged, this, &CChooseDlg::ShowSelectedRecord);
    // A click on the row already selected changes no selection, so this second connection is what
    // reads the record again.
    connect(m_lstRecord, &QTableWidget::cellClicked, this, [this] { ShowSelectedRecord(); });
}

CChooseDlg::~CChooseDlg() = default;

void CChooseDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    CaptionedDialog::showEvent(event);
}

bool CChooseDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Goes past CaptionedDialog straight to QDialog, so the base class's handling of Space is not
    // run for a field that takes typing.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
        && TakesTypedText(watched))
        return QDialog::eventFilter(watched, event);
    return CaptionedDialog::eventFilter(watched, event);
}

bool CChooseDlg::TakesTypedText(const QObject* control) const
{
    // LayoutPick makes the comment read-only, so in the pick modes Space does not count as typing
    // there.
    return (control == m_edtName && !m_edtName->isReadOnly())
           || (control == m_edtComment && !m_edtComment->isReadOnly());
}

void CChooseDlg::OnInitDialog()
{
    // A dialog hidden and shown again keeps its typed texts and save time, which LayoutStore would
    // otherwise reset.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    SetTitle(QString::fromStdString(m_strTitle));
    // Everything starts hidden and the layout method shows its own controls; a mode outside the
    // four leaves them all hidden.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_staPickTitle, m_staStoreTitle, m_staStoreComment, m_staPickComment,
                                         m_edtName, m_edtComment, m_lstRecord, m_btnOk, m_btnCancel})
        control->hide();

    // The columns must exist before LayoutPick fills the list, since the table has no cells to put
    // items in until then.
    m_lstRecord->setColumnCount(static_cast<int>(std::size(kColumns)));
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
        auto* header = new QTableWidgetItem(QtUiText(m_pSoftLanguage, kColumns[c].title));
        header->setTextAlignment(Qt::AlignCenter);
        m_lstRecord->setHorizontalHeaderItem(c, header);
        m_lstRecord->setColumnWidth(c, kColumns[c].width);
    }
    m_lstRecord->verticalHeader()->hide();
    m_lstRecord->setShowGrid(true);
    m_lstRecord->setFrameShape(QFrame::StyledPanel);
    m_lstRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstRecord->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstRecord->setEditTriggers(QAbstractItemView::NoEditTriggers);

    if (IsStoreMode())
        LayoutStore();
    else if (IsPickMode())
        LayoutPick();

    m_staPickTitle->setText(QtUiText(m_pSoftLanguage, kUiChooseRecord));
    m_staStoreTitle->setText(QtUiText(m_pSoftLanguage, kUiEnterRecordName));
    m_staStoreComment->setText(QtUiText(m_pSoftLanguage, kUiComment));
    m_staPickComment->setText(QtUiText(m_pSoftLanguage, kUiComment));
}

void CChooseDlg::LayoutStore()
{
    m_staStoreTitle->setGeometry(Edges(30, 30, 460, 50));
    m_edtName->setGeometry(Edges(30, 50, 510, 70));
    m_staStoreComment->setGeometry(Edges(30, 95, 460, 110));
    m_edtComment->setGeometry(Edges(30, 110, 510, 380));
    m_edtComment->setReadOnly(false);
    m_btnOk->setGeometry(Edges(190, 390, 255, 415));
    m_btnCancel->setGeometry(Edges(275, 390, 345, 415));
    for (QWidget* control : std::initializer_list<QWidget*>{m_staStoreTitle, m_edtName, m_staStoreComment, m_edtComment,
                                                            m_btnOk, m_btnCancel})
        control->show();

    // The save time is that of opening the dialog, not of pressing OK.
    m_strSaveTime = chooser::SaveTimeText(m_LocalTime());
    m_strName.clear();
    m_edtName->clear();
    m_edtComment->clear();
    // The summary is only a starting text that the user can change; without the channels or the
    // timing the comment starts empty.
    if (m_nMode == kStoreWave && m_pChannels != nullptr && m_pWaveTiming != nullptr)
        m_edtComment->setPlainText(QString::fromStdString(chooser::WaveSummary(*m_pChannels, *m_pWaveTiming)));
    m_edtName->setFocus();
}

void CChooseDlg::LayoutPick()
{
    m_staPickTitle->setGeometry(Edges(30, 30, 460, 50));
    m_lstRecord->setGeometry(Edges(20, 50, 515, 200));
    m_staPickComment->setGeometry(Edges(30, 225, 460, 240));
    m_edtComment->setGeometry(Edges(25, 240, 510, 380));
    m_edtComment->setReadOnly(true);
    m_btnOk->setGeometry(Edges(190, 390, 255, 415));
    m_btnCancel->setGeometry(Edges(275, 390, 345, 415));
    for (QWidget* control : std::initializer_list<QWidget*>{m_staPickTitle, m_lstRecord, m_staPickComment, m_edtComment,
                                                            m_btnOk, m_btnCancel})
        control->show();
    FillRecordList();
}

void CChooseDlg::FillRecordList()
{
    std::vector<std::string> catalogue;
    std::vector<chooser::ListRow> rows;
    // Without a data store the rows stay empty, and the list is emptied all the same.
    if (m_pDBOper != nullptr) {
        if (m_nMode == kPickSnapshot) {
            m_pDBOper->ReadParamSaveList(m_nDeviceModel, m_nEngineType, catalogue);
            rows = chooser::SnapshotRows(
                catalogue, {UiText(m_pSoftLanguage, kUiMotorSync), UiText(m_pSoftLanguage, kUiMotorAsync)});
        } else {
            m_pDBOper->ReadWaveList(catalogue);
            rows = chooser::WaveRows(catalogue, m_bOnlyConnectedModel, m_nDeviceModel);
        }
    }
    // Shrinking the list can drop the selection and so signal ShowSelectedRecord, which can call
    // back here through DropRecordIfGone; blocking the signals stops that.
    const QSignalBlocker quiet(m_lstRecord);
    m_lstRecord->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const chooser::ListRow& row = rows[static_cast<std::size_t>(r)];
        const std::string* texts[] = {&row.model, &row.version, &row.saveTime, &row.recordName, &row.motor};
        for (int c = 0; c < static_cast<int>(std::size(texts)); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(*texts[c]));
            item->setTextAlignment(Qt::AlignCenter);
            m_lstRecord->setItem(r, c, item);
        }
    }
}

void CChooseDlg::SelectRow(int row)
{
    if (row < 0 || row >= m_lstRecord->rowCount())
        return;
    m_lstRecord->selectRow(row);
    // selectRow signals nothing when the row is already selected, so the record is read explicitly
    // as well.
    ShowSelectedRecord();
}

// Rebuilds the record's table name from the cells shown, so the list texts are also the data from
// which the key is made.
void CChooseDlg::ShowSelectedRecord()
{
    const QList<QTableWidgetItem*> selected = m_lstRecord->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = selected.front()->row();
    const auto cell = [this, row](int column) {
        const QTableWidgetItem* item = m_lstRecord->item(row, column);
        return item != nullptr ? item->text().toStdString() : std::string();
    };
    const std::string model = cell(kModelColumn);
    const std::string recordName = cell(kRecordNameColumn);
    m_nChosenEngine = chooser::EngineOfMotorColumn(cell(kMotorColumn));
    const std::string tableName = chooser::TableNameOf(
        model, recordName, m_nMode == kPickSnapshot ? chooser::RecordKind::Snapshot : chooser::RecordKind::Wave);
    // Until a table name is known, the result holds at most the first eight characters of the
    // model text, and LoadChosenRecord puts that to its table name test.
    m_strName = model.substr(0, 8);
    if (tableName.empty() || m_pDBOper == nullptr)
        return;
    m_strName = tableName;
    // Must come after m_strName is set, because the record is looked up under that name.
    if (DropRecordIfGone())
        return;
    const int found = m_nMode == kPickSnapshot ? m_pDBOper->GetParamSaveExplan(m_strName, m_strExplan)
                                               : m_pDBOper->GetWaveExplan(m_strName, m_strExplan);
    if (found != 0)
        m_edtComment->setPlainText(QString::fromStdString(m_strExplan));
}

void CChooseDlg::OnBnClickedOk()
{
    // Sent before any check, so the owner also hears of a press of OK that is then refused.
    platform::sendMessageTo(m_hOwnerWnd, platform::WM_CHOOSE_BEGIN, 0, 0);
    switch (m_nMode) {
    case kStoreSnapshot:
        SaveSnapshot();
        break;
    case kPickSnapshot:
    case kPickWave:
        LoadChosenRecord();
        break;
    case kStoreWave:
        SaveWave();
        break;
    default:
        done(IDOK);
        break;
    }
}

void CChooseDlg::OnBnClickedCancel() { done(IDCANCEL); }

void CChooseDlg::SaveSnapshot()
{
    m_strName = m_edtName->text().toStdString();
    // The name is tested as typed, untrimmed, and a refusal returns with the dialog open so that
    // it can be corrected.
    if (!chooser::IsValidRecordName(m_strName)) {
        ShowText(kUiRecordNameCharacters);
        return;
    }
    if (m_strName.empty()) {
        ShowText(kUiRecordNameEmpty);
        return;
    }
    m_strExplan = m_edtComment->toPlainText().toStdString();
    if (m_pDBOper == nullptr || m_pParams == nullptr)
        return;
    // The count is held to the records there are: 500 for a table of 320 becomes 320, and a
    // negative count becomes 0.
    const int count = std::clamp(m_nParamCount, 0, static_cast<int>(m_pParams->size()));
    if (m_pDBOper->SaveParamValuesToDB(count, m_nDeviceModel, m_strVersion, *m_pParams, m_strName,
                                       chooser::MotorText(m_nEngineType), m_strExplan, m_strSaveTime)
        != 0)
        done(IDOK);
}

void CChooseDlg::SaveWave()
{
    m_strName = m_edtName->text().toStdString();
    // A recording may have blanks in its name, but not a name of blanks alone.
    if (chooser::IsBlankName(m_strName)) {
        ShowText(kUiRecordNameEmpty);
        return;
    }
    m_strExplan = m_edtComment->toPlainText().toStdString();
    // A missing plot takes the same way as a failed save, down to the message at the end.
    if (m_pWavePlot != nullptr && m_pWavePlot->SaveToDb(m_nDeviceModel, m_strName, m_strExplan, m_strSaveTime)) {
        ShowText(kUiSaved);
        done(IDOK);
        return;
    }
    ShowText(kUiWaveNotSaved);
}

void CChooseDlg::LoadChosenRecord()
{
    if (!chooser::IsFamilyTableName(m_strName)) {
        ShowText(kUiChooseRecordFirst);
        return;
    }
    // The record may have been deleted between choosing it and pressing OK.
    if (DropRecordIfGone())
        return;
    if (m_nMode == kPickSnapshot) {
        // The question comes up only when the caller's motor type is known and differs from the
        // chosen one; with ENGINE_UNKNOWN the load goes ahead unasked.
        if (m_nEngineType != ENGINE_UNKNOWN && m_nEngineType != m_nChosenEngine && !m_Confirm(kSureMotorMismatch))
            return;
        if (m_pDBOper == nullptr || m_pParams == nullptr)
            return;
        const int count = std::clamp(m_nParamCount, 0, static_cast<int>(m_pParams->size()));
        if (m_pDBOper->ReadSavedParamTable(count, *m_pParams, m_strName) != 0)
            done(IDOK);
        return;
    }
    if (m_pWavePlot == nullptr || m_pChannels == nullptr || m_pWaveTiming == nullptr)
        return;
    if (!m_pWavePlot->LoadFromDb(m_nDeviceModel, m_strName, *m_pChannels, *m_pWaveTiming))
        return;
    // Follows the load, since it works on the channels just read.
    RefreshChannelNames();
    done(IDOK);
}

void CChooseDlg::RefreshChannelNames()
{
    // Both tables are cut to their counts before DefinitionsOfKind picks from them. The caller has
    // already tested m_pChannels, which is used below without a test.
    const std::span<const strWaveInfRec> definitions =
        wave::DefinitionsOfKind(m_nDeviceModel, FirstDefinitions(m_pWaveInf, m_nWaveInfCount),
                                FirstDefinitions(m_pWaveInfExt, m_nWaveInfExtCount));
    wave::RefreshChannelNames(*m_pChannels, definitions, m_nDeviceModel);
}

bool CChooseDlg::DropRecordIfGone()
{
    // Without a data store nothing can be looked up, and the record is taken as still there.
    if (m_pDBOper == nullptr
        || m_pDBOper->SavedRecordExists(m_nMode == kPickSnapshot ? SavedRecordRow::kSnapshot : SavedRecordRow::kRecording,
                                      m_strName) != 0)
        return false;
    ShowText(kUiRecordGone);
    m_strName.clear();
    m_strExplan.clear();
    m_edtComment->clear();
    // FillRecordList blocks the list's signals, so no other row gets chosen by this refill.
    FillRecordList();
    return true;
}

void CChooseDlg::ShowText(UiTextId text) const { platform::showMessage(UiText(m_pSoftLanguage, text)); }
