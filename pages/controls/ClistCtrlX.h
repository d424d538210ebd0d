#pragma once
// The report list of every page table: draws each cell itself (list font, per-column
// backgrounds, per-cell text colours, a too-wide text broken once), carries the grey
// CHeadCtrlX header and switches between the fixed column layouts (list kinds). The rows
// are filled by the fillers below from the connected device's record tables.
#include <QTableView>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/logic/ListContent.h"
#include "pages/logic/ParamListFiller.h"
#include "pages/logic/param/TerminalListFiller.h"
#include "pages/logic/edit/EditChoice.h"
#include "pages/controls/ListColumnFit.h"
#include "platform/MessageTargetRegistry.h"
#include "records/UiTextCatalogue.h"

class CDeviceComm;
class CHeadCtrlX;
class ListContentModel;
class ListValueEditor;

class ClistCtrlX : public QTableView {
    Q_OBJECT
public:
    explicit ClistCtrlX(QWidget* parent = nullptr);
    ~ClistCtrlX() override;

    // --- configuration (once, by the owning page)
    void SetColColor(int column, ColorRef color);
    void SetItemTextColor(int column, int row, ColorRef color);
    void SetBkColor(ColorRef color);
    void SetTextColor(ColorRef color);
    // 0 (or less) keeps the view's own row height.
    void SetRowHeigt(int height);
    void SetHeaderHeight(float factor);
    void SetHeaderFontHW(int height, int width);
    void SetHeaderTextColor(ColorRef color);
    void SetHeaderBKColor(ColorRef color, int flag);
    // The configuration every page uses: white columns 0..whiteColumns-1 and list
    // background, row height 28, header factor 1.5, header font 12 x 0, header text
    // RGB(1,1,1) on RGB(200,200,200), grid lines, one full row selected at a time.
    void ConfigureAsPageList(int whiteColumns);
    // Replaces the columns with those of a list kind; false (and nothing changed) for a
    // number that is no list kind.
    bool SetListStyle(int kind);
    // What the columns of the list kind set need to show every text they may show (texts[c]
    // for column c; the titles count too), in the list's fonts. Measuring takes long for many
    // texts: an owner that shows the same texts again keeps what this returns.
    ListColumnFit::Needs MeasureTexts(const ListColumnFit::ColumnTexts& texts) const;
    // Sizes the columns for texts of these needs in the list's room beside a vertical scroll
    // bar, and makes the rows as tall as the lines that takes: one where the room allows, else
    // the two a text is broken into. The list kind's widths share what is left. False when not
    // even two lines let every text fit.
    bool FitColumns(const ListColumnFit::Needs& needs);
    // The narrowest list in which FitColumns shows every text of these needs whole.
    int WidthFor(const ListColumnFit::Needs& needs) const;

    // --- rows
    int GetItemCount() const { return content_.RowCount(); }
    int ColumnCount() const { return content_.ColumnCount(); }
    int InsertItem(int row, const std::string& text);
    bool SetItemText(int row, int column, const std::string& text);
    std::string GetItemText(int row, int column) const { return content_.Text(row, column); }
    void DeleteAllItems();
    // Stale values (the link that read them is gone) are drawn grey until fresh ones arrive;
    // the first column, the items' names, stays as it is.
    void SetStale(bool stale);
    bool Stale() const { return stale_; }

    // --- fillers (their rules live in pages/logic)
    // The monitor list of the device kind m_nDeviceKind.
    void InsertStateItems(std::span<const strExtRealTimeRec> extItems, std::span<const strSysRec> statusItems,
                          std::span<const strRealTimeRec> items, const strStatusWordText& statusTexts);
    // doorCode: the door field of the status word when it is a known code (kinds 1, 2, 4).
    void UpdateStateValues(std::span<const strExtRealTimeRec> extItems, std::span<const strSysRec> statusItems,
                           std::span<const strRealTimeRec> items, const strStatusWordText& statusTexts,
                           const strRealTimeExtra& extra, int& doorCode);
    // The parameter group `group` of the table (list kind 0 must be set).
    void FillGroupParams(std::span<const strParamRec> table, const std::string& group);
    void FillParamList(std::span<const strParamRec> group);
    void FillParamListExt(std::span<strParamRec> group);
    // The terminal views (list numbers 0 to 2): kind 1, kinds 2 and 4, and the kind-3 groups.
    void FillKindParamList(int listNumber, std::span<const strBitParamRec> rows);
    void UpdateKindParamValues(int listNumber, std::span<const strBitParamRec> rows);
    void FillKindParamListB(int listNumber, std::span<const strBitParamRec> bits,
                            std::span<const strRealTimeRec> realTime);
    void UpdateKindParamValuesB(int listNumber, std::span<const strBitParamRec> bits,
                                std::span<const strRealTimeRec> realTime);
    // Bit kinds a and b (0: none) of the table; where the group lies in it.
    TerminalListFiller::GroupRows FillGroupParamList(int kindA, int kindB, std::span<strBitParamRec> table);
    void UpdateGroupParamValues(std::span<const strBitParamRec> rows);
    void SetBitFlags(int value) { m_bBitFlags = TerminalListFiller::SetBitFlags(value); }

    // --- editing a value on double-click
    // Opens the editor of the row's record: in bits mode the bit-row editor on the snapshot
    // in memory, otherwise the parameter editors, whose value is written to the device.
    void OnNMDblclk(int row);
    // Writes one value with the polling worker held between two exchanges.
    void WriteValueToDevice(int id, int value, int addrHi, int addrLo);

    // --- what the drawing reads
    const ListContent& Content() const { return content_; }
    ListContent& Content() { return content_; }
    CHeadCtrlX* Header() const { return header_; }
    ColorRef BkColor() const { return bkColor_; }
    ColorRef TextColor() const { return textColor_; }
    QFont CellFont() const;

    // --- fields the owner and the fillers set
    bool m_bEngineKnown = false;
    bool m_bRunning = false;
    bool m_bOnline = false;
    bool m_bWorker = true;
    int m_nEditView = 0;       // 0 monitor or nothing editable, 1 parameter group, 2..6 terminal views
    int m_nClickedColumn = -1; // column of the last header click
    int m_nBitsMode = 0;
    int m_nDeviceKind = DM_NONE;
    int m_nStationAddress = 0;
    const UiTextTable* m_pSoftLanguage = nullptr;
    ParamGroupView m_GroupView;  // where the shown parameter group lies in its table
    int m_nStateRowCount = 0;    // rows inserted by the monitor filler
    int m_nTerminalRowCount = 0; // rows inserted by the terminal fillers
    int m_nBitGroupStart = -1;   // kind 3: index of the shown terminal group's first bit row
    TerminalListFiller::BitFlags m_bBitFlags{};
    // Editing: who hears of a bits-mode edit (WM_VALUE_EDITED), the link of the connected kind, the tables behind the
    // rows (set by the fillers), and in bits mode the shown snapshot's table and its device kind (set by the owner).
    platform::TargetHandle m_hNotifyWnd = platform::kNoTarget;
    CDeviceComm* m_pComm = nullptr;
    edit::ShownTables m_Shown;
    std::span<strParamRec> m_BitsModeParams;
    int m_nBitsModeDeviceKind = DM_NONE;

signals:
    void RowDoubleClicked(int row);

private:
    void Refresh();
    // What the list's frame and a vertical scroll bar take of its width.
    int Chrome() const;
    // What the grid takes of a cell, across and down.
    int GridLine() const;

    ListContent content_;
    ListContentModel* model_;
    CHeadCtrlX* header_;
    ColorRef bkColor_ = Rgb(255, 255, 255);
    ColorRef textColor_ = kMarkBlack;
    int rowHeight_ = 0;
    bool stale_ = false;
    int cellFontHeight_ = 12;
    int cellFontWidth_ = 0;
    std::vector<int> columnWidths_;
    std::unique_ptr<ListValueEditor> editor_;
};
