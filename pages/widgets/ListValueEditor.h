#pragma once
// The double-click editing of a ClistCtrlX: picks the editor for the row's record, runs it
// modally and hands its value on. In bits mode (the data-management page's stored snapshot) a
// bit word is edited in the record in memory and the owner is told with WM_VALUE_EDITED.
class ClistCtrlX;

class ListValueEditor {
public:
    explicit ListValueEditor(ClistCtrlX& list);
    ~ListValueEditor();
    ListValueEditor(const ListValueEditor&) = delete;
    ListValueEditor& operator=(const ListValueEditor&) = delete;

    void OnDoubleClick(int row);

private:
    void EditInBitsMode(int row);

    ClistCtrlX& m_List;
};
