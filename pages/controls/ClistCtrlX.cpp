/*
 * Holds the rows, titles and colours of a table list and joins them to Qt's view, header and cell
 * painting. Rows are written into content_, by single calls or by the fillers, and Refresh then
 * syncs the model and asks for a repaint; colour changes need the repaint alone. The full fills
 * also note which tables and indexes lie behind the rows, and the update calls leave those notes
 * as they are. SetListStyle fixes the columns and their preferred widths, so it comes before
 * MeasureTexts and FitColumns, which size columns and rows to the texts. A double-click goes to
 * the value editor, and WriteValueToDevice sends a value over the link.
 */
#include "pages/controls/ClistCtrlX.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

#include "records/UiTextCatalogue.h"
#include "pages/logic/ListKinds.h"
#include "pages/logic/MonitorListFiller.h"
#include "pages/controls/CHeadCtrlX.h"
#include "pages/controls/ListCellDelegate.h"
#include "pages/controls/ListContentModel.h"
#include "pages/controls/ListLook.h"
#include "pages/controls/ListValueEditor.h"
#include "devicelink/CCommThread.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/WorkerPause.h"
#include "records/DeviceModels.h"

ClistCtrlX::ClistCtrlX(QWidget* parent)
    : QTableView(parent), model_(new ListContentModel(content_, this)), header_(new CHeadCtrlX(this)),
      editor_(std::make_unique<ListValueEditor>(*this))
{
    // The view takes over the header, model and delegate as child objects, so the raw pointers
    // model_ and header_ need no delete here.
    setHorizontalHeader(header_);
    setModel(model_);
    setItemDelegate(new ListCellDelegate(*this, this));
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own in-cell editing is off, because a value is edited through OnNMDblclk and the editor
    // it calls.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setStretchLastSection(false);
    connect(header_, &QHeaderView::sectionClicked, this, [this](int column) { m_nClickedColumn = column; });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // The signal goes out first, so directly connected slots have run before the editor gets
        // the row.
        emit RowDoubleClicked(index.row());
        OnNMDblclk(index.row());
    });
}

// Defined here and not in the header, since the unique_ptr needs the complete ListValueEditor type
// to destroy it.
ClistCtrlX::~ClistCtrlX() = default;

void ClistCtrlX::SetColColor(int column, ColorRef color)
{
    content_.Colors().SetColumnBackground(column, color);
    viewport()->update();
}

void ClistCtrlX::SetItemTextColor(int column, int row, ColorRef color)
{
    content_.Colors().SetCellText(column, row, color);
    viewport()->update();
}

// The colour is kept twice: the delegate fills cells with bkColor_, while the palette's Base
// colours the area that no cell covers.
void ClistCtrlX::SetBkColor(ColorRef color)
{
    bkColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, ListLook::ToQColor(color));
    setPalette(p);
    viewport()->update();
}

void ClistCtrlX::SetTextColor(ColorRef color)
{
    textColor_ = color;
    viewport()->update();
}

void ClistCtrlX::SetRowHeigt(int height)
{
    rowHeight_ = height;
    if (height < 1)
        return;
    // The minimum must go first: QHeaderView raises a default section size to its minimum, which
    // would make low rows taller than asked.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(height);
}

void ClistCtrlX::SetHeaderHeight(float factor)
{
    header_->SetHeightFactor(factor);
    // The header's height comes from its size hint, which the table reads again only when it lays
    // out its geometry.
    updateGeometries();
}
void ClistCtrlX::SetHeaderFontHW(int height, int width)
{
    header_->SetFontHW(height, width);
    updateGeometries();
}
void ClistCtrlX::SetHeaderTextColor(ColorRef color) { header_->SetTextColor(color); }
void ClistCtrlX::SetHeaderBKColor(ColorRef color, int flag) { header_->SetBackground(color, flag); }

void ClistCtrlX::ConfigureAsPageList(int whiteColumns)
{
    for (int c = 0; c < whiteColumns; ++c)
        SetColColor(c, ListLook::kWhite);
    SetBkColor(ListLook::kWhite);
    SetRowHeigt(ListLook::kRowHeight);
    SetHeaderHeight(ListLook::kHeaderHeightFactor);
    SetHeaderFontHW(ListLook::kHeaderFontHeight, ListLook::kHeaderFontWidth);
    SetHeaderTextColor(ListLook::kHeaderText);
    SetHeaderBKColor(ListLook::kHeaderBackground, 1);
    setShowGrid(true);
}

bool ClistCtrlX::SetListStyle(int kind)
{
    const std::span<const ListColumnLayout> columns = ListKinds::Columns(kind);
    if (columns.empty())
        return false;
    std::vector<std::string> titles;
    for (const ListColumnLayout& c : columns)
        titles.push_back(UiText(m_pSoftLanguage, c.TitleText));
    // One '1' per column centres every title; three columns give "111".
    header_->SetTitles(std::move(titles), std::string(columns.size(), '1'));
    content_.SetColumnCount(static_cast<int>(columns.size()));
    // The model is synced before the widths are set, because the header ignores a width for a
    // section it does not have yet.
    Refresh();
    columnWidths_.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Kept apart from the live widths, so FitColumns shares spare room by the list kind's
        // proportions however often it or the user has resized the columns.
        columnWidths_.push_back(columns[i].Width);
        setColumnWidth(static_cast<int>(i), columns[i].Width);
    }
    return true;
}

// Counts the scroll bar whether or not it is showing, so the columns still fit when rows are added
// and it appears. A frame of 1 on each side and a bar of 17 give 19.
int ClistCtrlX::Chrome() const
{
    return 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int ClistCtrlX::GridLine() const { return showGrid() ? 1 : 0; }

ListColumnFit::Needs ClistCtrlX::MeasureTexts(const ListColumnFit::ColumnTexts& texts) const
{
    const auto measureWith = [](const QFont& font) {
        // The metrics are captured by value, so the returned function stays usable after the font
        // passed in is gone.
        return [metrics = QFontMetrics(font)](std::string_view utf8) {
            return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        };
    };
    // Besides its margins a cell loses its grid line, and a text measured in whole pixels may
    // need a fraction of one more.
    const int margins = 2 * ListLook::kTextMargin + GridLine() + 1;
    // Texts are measured in the cell font and titles in the header's present font, so needs kept
    // by an owner no longer hold once the header font changes.
    return ListColumnFit::ColumnNeeds(texts, header_->Titles(), margins, measureWith(CellFont()),
                                      measureWith(header_->font()));
}

bool ClistCtrlX::FitColumns(const ListColumnFit::Needs& needs)
{
    // With one-line needs of 50 and 100, a list 219 wide and a chrome of 19, the room is 200;
    // equal preferred widths split the spare 50 and give 75 and 125.
    const ListColumnFit::Layout layout = ListColumnFit::Fit(needs, columnWidths_, width() - Chrome());
    for (std::size_t c = 0; c < layout.Widths.size() && static_cast<int>(c) < header_->count(); ++c)
        setColumnWidth(static_cast<int>(c), layout.Widths[c]);
    // One pixel above and below the lines and the grid line, and never lower than the list's
    // own rows.
    SetRowHeigt(std::max(ListLook::kRowHeight, layout.Lines * QFontMetrics(CellFont()).height() + 2 + GridLine()));
    return layout.Fits;
}

// Adds back what FitColumns takes off: two-line needs of 120 and 80 with a chrome of 19 give 219,
// where the room is exactly the 200 needed.
int ClistCtrlX::WidthFor(const ListColumnFit::Needs& needs) const { return needs.TwoLinesTotal() + Chrome(); }

int ClistCtrlX::InsertItem(int row, const std::string& text)
{
    const int at = content_.InsertRow(row, text);
    Refresh();
    return at;
}

// The fillers do not reset this flag; whoever set it must call again with false once fresh values
// are in.
void ClistCtrlX::SetStale(bool stale)
{
    if (stale == stale_)
        return;
    stale_ = stale;
    viewport()->update();
}

bool ClistCtrlX::SetItemText(int row, int column, const std::string& text)
{
    const bool done = content_.SetText(row, column, text);
    Refresh();
    return done;
}

void ClistCtrlX::DeleteAllItems()
{
    content_.DeleteAllRows();
    Refresh();
}

void ClistCtrlX::InsertStateItems(std::span<const strExtRealTimeRec> extItems, std::span<const strSysRec> statusItems,
                                  std::span<const strRealTimeRec> items, const strStatusWordText& statusTexts)
{
    m_nEditView = 0;
    const MonitorListFiller filler(m_pSoftLanguage);
    // An extended-protocol kind reads extItems and statusItems only, the other kinds items and
    // statusTexts only.
    m_nStateRowCount = models::UsesExtendedProtocol(m_nDeviceKind)
                           ? filler.InsertStateItemsExt(content_, extItems, statusItems)
                           : filler.InsertStateItems(content_, m_nDeviceKind, items, statusTexts);
    Refresh();
}

void ClistCtrlX::UpdateStateValues(std::span<const strExtRealTimeRec> extItems, std::span<const strSysRec> statusItems,
                                   std::span<const strRealTimeRec> items, const strStatusWordText& statusTexts,
                                   const strRealTimeExtra& extra, int& doorCode)
{
    const MonitorListFiller filler(m_pSoftLanguage);
    // The branch follows m_nDeviceKind as in InsertStateItems, so the kind must be the one the
    // rows were inserted for. On the extended path doorCode is not touched and keeps the caller's
    // value.
    if (models::UsesExtendedProtocol(m_nDeviceKind))
        filler.UpdateStateValuesExt(content_, extItems, statusItems);
    else
        filler.UpdateStateValues(content_, m_nDeviceKind, items, statusTexts, extra, doorCode);
    Refresh();
}

void ClistCtrlX::FillGroupParams(std::span<const strParamRec> table, const std::string& group)
{
    m_nEditView = 1;
    // Painting is held back so that a half-filled list is not shown.
    setUpdatesEnabled(false);
    m_GroupView = ParamListFiller(m_pSoftLanguage).FillGroupParams(content_, m_nDeviceKind, table, group);
    // A span only points at the records, so the table must outlive the rows shown from it.
    m_Shown.params = table;
    m_Shown.groupStart = m_GroupView.FirstIndex;
    Refresh();
    setUpdatesEnabled(true);
}

void ClistCtrlX::FillParamList(std::span<const strParamRec> group)
{
    ParamListFiller(m_pSoftLanguage).FillParamList(content_, m_nDeviceKind, group);
    Refresh();
}

void ClistCtrlX::FillParamListExt(std::span<strParamRec> group)
{
    ParamListFiller(m_pSoftLanguage).FillParamListExt(content_, group);
    Refresh();
}

void ClistCtrlX::FillKindParamList(int listNumber, std::span<const strBitParamRec> rows)
{
    setUpdatesEnabled(false);
    m_nEditView = TerminalListFiller(m_pSoftLanguage).FillKindParamList(content_, listNumber, rows);
    m_Shown.bits = rows;
    m_nTerminalRowCount = content_.RowCount();
    Refresh();
    setUpdatesEnabled(true);
}

// Changes values only; m_Shown.bits still points at the rows of the last fill, which must
// therefore stay alive.
void ClistCtrlX::UpdateKindParamValues(int listNumber, std::span<const strBitParamRec> rows)
{
    TerminalListFiller(m_pSoftLanguage).UpdateKindParamValues(content_, listNumber, rows);
    Refresh();
}

void ClistCtrlX::FillKindParamListB(int listNumber, std::span<const strBitParamRec> bits,
                                    std::span<const strRealTimeRec> realTime)
{
    setUpdatesEnabled(false);
    m_nEditView = TerminalListFiller(m_pSoftLanguage).FillKindParamListB(content_, listNumber, bits, realTime);
    m_Shown.bits = bits;
    m_nTerminalRowCount = content_.RowCount();
    Refresh();
    setUpdatesEnabled(true);
}

void ClistCtrlX::UpdateKindParamValuesB(int listNumber, std::span<const strBitParamRec> bits,
                                        std::span<const strRealTimeRec> realTime)
{
    TerminalListFiller(m_pSoftLanguage).UpdateKindParamValuesB(content_, listNumber, bits, realTime);
    Refresh();
}

TerminalListFiller::GroupRows ClistCtrlX::FillGroupParamList(int kindA, int kindB, std::span<strBitParamRec> table)
{
    setUpdatesEnabled(false);
    const TerminalListFiller::GroupRows group =
        TerminalListFiller(m_pSoftLanguage).FillGroupParamList(content_, kindA, kindB, table);
    m_nEditView = group.EditView;
    // The whole table is kept, not just the group, and m_nBitGroupStart is the group's index
    // within it; the two must be set together.
    m_Shown.bits = table;
    m_nBitGroupStart = group.FirstIndex;
    m_nTerminalRowCount = content_.RowCount();
    Refresh();
    setUpdatesEnabled(true);
    return group;
}

void ClistCtrlX::UpdateGroupParamValues(std::span<const strBitParamRec> rows)
{
    TerminalListFiller(m_pSoftLanguage).UpdateGroupParamValues(content_, rows);
    Refresh();
}

void ClistCtrlX::OnNMDblclk(int row) { editor_->OnDoubleClick(row); }

void ClistCtrlX::WriteValueToDevice(int id, int value, int addrHi, int addrLo)
{
    // Whatever the worker flag says, a running worker is held: the write must never share
    // the line with one of its exchanges.
    WorkerPause pause(CDeviceComm::GetThread());
    if (m_pComm != nullptr)
        m_pComm->WriteParamValue(value, id, addrHi, addrLo, m_nStationAddress);
}

// Both measuring and drawing take the font from here, which keeps fitted columns in step with what
// is painted.
QFont ClistCtrlX::CellFont() const { return ListLook::ListFont(cellFontHeight_, cellFontWidth_); }

// The model is synced first so that the repaint meets the current rows and columns. The update
// only posts a paint event, so many changes in a row usually end in a single paint.
void ClistCtrlX::Refresh()
{
    model_->Sync();
    viewport()->update();
}
