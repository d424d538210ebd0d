/*
 * Turns a double-click on a row into an edit of the record behind it. The row's code text and the
 * list's device kind find the record, and a modal dialog edits its value. On OK the record is
 * stored first, then the cell is redrawn from it and the owner is told.
 */
#include "pages/widgets/ListValueEditor.h"

#include "pages/editors/CBitDlg.h"
#include "pages/logic/edit/EditChoice.h"
#include "pages/widgets/ClistCtrlX.h"
#include "platform/WindowMessages.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"

namespace {

constexpr int kCodeColumn = 0;
constexpr int kBitsModeValueColumn = 3;

} // namespace

ListValueEditor::ListValueEditor(ClistCtrlX& list) : m_List(list) {}

ListValueEditor::~ListValueEditor() = default;

void ListValueEditor::OnDoubleClick(int row)
{
    if (row < 0 || row >= m_List.GetItemCount())
        return;
    if (m_List.m_nBitsMode != 0)
        EditInBitsMode(row);
}

void ListValueEditor::EditInBitsMode(int row)
{
    const std::string code = m_List.GetItemText(row, kCodeColumn);
    const int index = edit::FindBitsModeRecord(m_List.m_BitsModeParams, code, m_List.m_nBitsModeDeviceKind);
    if (index < 0)
        return;
    // This reference and the dialog's pointer both lead into the list's own records, which must
    // stay in place while the dialog is open.
    strParamRec& rec = m_List.m_BitsModeParams[static_cast<std::size_t>(index)];
    CBitDlg dialog(&m_List);
    dialog.m_strHeading = QtUiText(m_List.m_pSoftLanguage, kUiColumnFactoryValue);
    dialog.m_pParam = &rec;
    if (dialog.DoModal() != IDOK)
        return;
    rec.CurValue = dialog.m_nValue;
    m_List.SetItemTextColor(kBitsModeValueColumn, row, rec.CurValue == rec.RefValue ? kMarkBlack : kMarkRed);
    m_List.SetItemText(row, kBitsModeValueColumn, edit::BitsModeCellText(rec.CurValue));
    // The message carries the record's index in m_BitsModeParams, not the row.
    platform::postMessageTo(m_List.m_hNotifyWnd, platform::WM_VALUE_EDITED, 0, index);
}
