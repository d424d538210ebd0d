#pragma once
// The double-click editing of a ClistCtrlX: picks the editor for the row's record, runs it
// modally and hands its value on. On the parameter page the confirmed value is written to the
// device (the list changes no record: the next polling pass shows what the device holds). In
// bits mode (the data-management page's stored snapshot) a bit word is edited in the record in
// memory and the owner is told with WM_VALUE_EDITED.
#include "pages/logic/edit/EditChoice.h"

class ClistCtrlX;
class CShowBitDlg;
class CShowOnlyDlg;
class CShowParamDlg;

class ListValueEditor {
public:
    explicit ListValueEditor(ClistCtrlX& list);
    ~ListValueEditor();
    ListValueEditor(const ListValueEditor&) = delete;
    ListValueEditor& operator=(const ListValueEditor&) = delete;

    void OnDoubleClick(int row);

    // The dialogs, reused for every double-click (created on first use).
    CShowParamDlg& ParamDialog();
    CShowBitDlg& BitDialog();
    CShowOnlyDlg& NoticeDialog();

private:
    void EditInBitsMode(int row);
    void EditOnParamPath(int row);
    // True when the user ended the notice with OK, which ends the double-click.
    bool NoticeEndsEdit(int paramKind);
    // The editor's value when it ended with OK; false otherwise.
    bool RunEditor(const edit::EditChoice& choice, const std::string& factoryText, int& value);

    ClistCtrlX& m_List;
    CShowParamDlg* m_pParamDlg = nullptr;
    CShowBitDlg* m_pBitDlg = nullptr;
    CShowOnlyDlg* m_pNoticeDlg = nullptr;
};
