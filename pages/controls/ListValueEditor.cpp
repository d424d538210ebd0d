/*
 * Turns a double-click on a list row into a modal edit of the record behind it. OnDoubleClick()
 * takes one of two paths: bits mode changes the record and its cell at once and posts a message,
 * while the parameter path chooses an editor, may show a notice first, and sends the confirmed
 * value to the device. The parameter path's dialogs are created once and refilled for each run, so
 * everything they read has to be set again before DoModal().
 */
#include "pages/controls/ListValueEditor.h"

#include "pages/editors/CBitDlg.h"
#include "pages/editors/CShowBitDlg.h"
#include "pages/editors/CShowParamDlg.h"
#include "pages/controls/ClistCtrlX.h"
#include "devicelink/LinkTablesLock.h"
#include "platform/MessageBoxService.h"
#include "platform/WindowMessages.h"
#include "widgets/CShowOnlyDlg.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"

#include <optional>
#include <vector>

namespace {

constexpr int kCodeColumn = 0;
constexpr int kFactoryColumn = 5;
constexpr int kBitsModeValueColumn = 3;

} // namespace

ListValueEditor::ListValueEditor(ClistCtrlX& list) : m_List(list) {}

// Deletes no dialog: each was created with the list as its parent, and the pointers here are only
// borrowed.
ListValueEditor::~ListValueEditor() = default;

CShowParamDlg& ListValueEditor::ParamDialog()
{
    if (m_pParamDlg == nullptr)
        m_pParamDlg = new CShowParamDlg(&m_List);
    return *m_pParamDlg;
}

CShowBitDlg& ListValueEditor::BitDialog()
{
    if (m_pBitDlg == nullptr)
        m_pBitDlg = new CShowBitDlg(&m_List);
    return *m_pBitDlg;
}

CShowOnlyDlg& ListValueEditor::NoticeDialog()
{
    if (m_pNoticeDlg == nullptr)
        m_pNoticeDlg = new CShowOnlyDlg(&m_List);
    return *m_pNoticeDlg;
}

void ListValueEditor::OnDoubleClick(int row)
{
    // Both paths read cells of the row, so a row outside the list is turned away first.
    if (row < 0 || row >= m_List.GetItemCount())
        return;
    if (m_List.m_nBitsMode != 0)
        EditInBitsMode(row);
    else
        EditOnParamPath(row);
}

void ListValueEditor::EditInBitsMode(int row)
{
    const std::string code = m_List.GetItemText(row, kCodeColumn);
    // The record is found by the code shown in the row and the device kind, not by the row number,
    // so rows and records need not run in the same order.
    const int index = edit::FindBitsModeRecord(m_List.m_BitsModeParams, code, m_List.m_nBitsModeDeviceKind);
    if (index < 0)
        return;
    strParamRec& rec = m_List.m_BitsModeParams[static_cast<std::size_t>(index)];
    CBitDlg dialog(&m_List);
    dialog.m_strHeading = QtUiText(m_List.m_pSoftLanguage, kUiColumnFactoryValue);
    dialog.m_pParam = &rec;
    if (dialog.DoModal() != IDOK)
        return;
    rec.CurValue = dialog.m_nValue;
    // Red marks a value that differs from the record's reference value. This call takes the column
    // before the row; SetItemText() below takes the row first.
    m_List.SetItemTextColor(kBitsModeValueColumn, row, rec.CurValue == rec.RefValue ? kMarkBlack : kMarkRed);
    m_List.SetItemText(row, kBitsModeValueColumn, edit::BitsModeCellText(rec.CurValue));
    // The message carries the record's index in m_BitsModeParams, which may differ from the row.
    platform::postMessageTo(m_List.m_hNotifyWnd, platform::WM_VALUE_EDITED, 0, index);
}

void ListValueEditor::EditOnParamPath(int row)
{
    if (!m_List.m_bOnline || m_List.m_nEditView == edit::kViewNothing)
        return;
    const std::string code = m_List.GetItemText(row, kCodeColumn);
    if (code.empty())
        return;
    const std::string factoryText = m_List.GetItemText(row, kFactoryColumn);
    const edit::EditChoice choice =
        edit::ChooseEditor(m_List.m_nDeviceKind, m_List.m_nEditView, row, code, m_List.m_Shown);
    if (choice.index < 0)
        return;
    // The notice is looked up by the parameter's kind, so the index is read as one into params
    // here. OK stops the edit; any other ending goes on to the editor.
    if (choice.notice && NoticeEndsEdit(m_List.m_Shown.params[static_cast<std::size_t>(choice.index)].Kind))
        return;
    // Tested after the notice, so a record without an editor can still show one.
    if (choice.editor == edit::Editor::None)
        return;
    int value = 0;
    const bool confirmed = RunEditor(choice, factoryText, value);
    // Tested before the confirmation, so the message appears even when the editor was cancelled.
    if (!m_List.m_bOnline) {
        // The connection went while the editor was open: nothing is written.
        platform::messageBoxes().show({UiText(m_List.m_pSoftLanguage, kUiNoDeviceConnected),
                                       platform::MsgCaption::Application, platform::MsgButtons::Ok,
                                       static_cast<QWidget*>(&m_List)});
        return;
    }
    if (!confirmed)
        return;
    // The index counts in params or in bits depending on fromParam; using the wrong table would
    // address another record. For a bit record the address also depends on the device kind.
    const edit::WriteAddress address =
        choice.fromParam
            ? edit::WriteAddressOf(m_List.m_Shown.params[static_cast<std::size_t>(choice.index)])
            : edit::WriteAddressOf(m_List.m_Shown.bits[static_cast<std::size_t>(choice.index)], m_List.m_nDeviceKind);
    m_List.WriteValueToDevice(address.id, value, address.addrHi, address.addrLo);
}

bool ListValueEditor::NoticeEndsEdit(int paramKind)
{
    CShowOnlyDlg& notice = NoticeDialog();
    notice.m_pSoftLanguage = m_List.m_pSoftLanguage;
    notice.m_nViewMode = CShowOnlyDlg::kNotice;
    notice.m_nParamKind = paramKind;
    notice.m_nDeviceModel = m_List.m_nDeviceKind;
    return notice.DoModal() == IDOK;
}

bool ListValueEditor::RunEditor(const edit::EditChoice& choice, const std::string& factoryText, int& value)
{
    // While the parameter worker polls, the rows are its tables: the editor works on a copy
    // taken under their lock, with the values the rows held when it opened.
    const std::size_t index = static_cast<std::size_t>(choice.index);
    std::optional<strParamRec> param;
    std::vector<strBitParamRec> bits;
    {
        // The inner block releases the lock before a dialog opens; held during DoModal(), it would
        // keep the worker from its tables until the user decided. The bit records are copied in
        // either case, because the parameter editor gets the whole table as well.
        const LinkTablesLock tables(m_List.m_pComm);
        if (choice.fromParam)
            param = m_List.m_Shown.params[index];
        bits.assign(m_List.m_Shown.bits.begin(), m_List.m_Shown.bits.end());
    }
    // Exactly one of these two pointers is set. They point into the local copies, so neither copy
    // may be changed or resized while a dialog holds them.
    const strParamRec* shownParam = param ? &*param : nullptr;
    const strBitParamRec* bit = choice.fromParam ? nullptr : &bits[index];
    if (choice.editor == edit::Editor::BitWord) {
        CShowBitDlg& dialog = BitDialog();
        dialog.m_pSoftLanguage = m_List.m_pSoftLanguage;
        dialog.m_nDeviceModel = m_List.m_nDeviceKind;
        dialog.m_bFromParam = choice.fromParam;
        dialog.m_pParam = shownParam;
        dialog.m_pBitParam = bit;
        dialog.m_bRunning = m_List.m_bRunning;
        const bool confirmed = dialog.DoModal() == IDOK;
        // The copies end here; the dialog is kept for the next double-click.
        dialog.m_pParam = nullptr;
        dialog.m_pBitParam = nullptr;
        if (!confirmed)
            return false;
        // Written only on OK; after a cancel the caller's value stays as it was.
        value = dialog.m_nNewValue;
        return true;
    }
    CShowParamDlg& dialog = ParamDialog();
    dialog.m_pSoftLanguage = m_List.m_pSoftLanguage;
    dialog.m_nDeviceModel = m_List.m_nDeviceKind;
    dialog.m_bFromParam = choice.fromParam;
    dialog.m_pParam = shownParam;
    dialog.m_pBitParam = bit;
    dialog.m_BitTable = bits;
    dialog.m_bRunning = m_List.m_bRunning;
    dialog.m_bEngineKnown = choice.fromParam && m_List.m_bEngineKnown;
    dialog.m_strFactory = QString::fromStdString(factoryText);
    const bool confirmed = dialog.DoModal() == IDOK;
    dialog.m_pParam = nullptr;
    dialog.m_pBitParam = nullptr;
    dialog.m_BitTable = {};
    if (!confirmed)
        return false;
    value = dialog.m_nNewValue;
    return true;
}
