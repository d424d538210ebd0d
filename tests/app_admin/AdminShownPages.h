#pragma once
// What a person sees of the administration dialog, for the tests that check its pictures: the
// texts each page shows, by UI-text number or as the caption a control keeps in every language,
// the shown controls that cannot be pressed, and the texts that do not show whole.
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/admin/CAdminDlg.h"
#include "tests/support/ShownTexts.h"

namespace admintest {

// A shown caption: UI text `uiText`, or `fixed` (UTF-8) when uiText is -1.
struct Caption {
    int uiText;
    const char* fixed = nullptr;
};

// The texts `page` shows for a user of `rights`, sorted: the page row and the way-on button
// above every page, then the page's own.
inline std::vector<std::string> ExpectedShownTexts(CAdminDlg::Page page, int rights, const UiTextTable& texts)
{
    using Page = CAdminDlg::Page;
    std::vector<Caption> captions = {{1}, {2}, {20}};
    if (rights == UL_SUPER)
        captions.push_back({0});
    const std::vector<Caption> userPage = {{1}, {5}, {6}, {7}};
    const auto add = [&captions](const std::vector<Caption>& more) {
        captions.insert(captions.end(), more.begin(), more.end());
    };
    switch (page) {
    case Page::Start:
        break;
    case Page::Users:
        add(userPage);
        break;
    case Page::NewUser:
        add(userPage);
        add({{-1, "新建用户"}, {8}, {9}, {10}, {11}, {12}, {13}, {-1, "确定"}});
        break;
    case Page::ChangePassword:
        add(userPage);
        add({{-1, "修改密码"}, {14}, {15}, {16}, {-1, "True"}});
        break;
    case Page::Language:
        add({{17}, {22}, {297}, {298}, {295}, {19}, {-1, "..."}, {-1, "确定"}});
        break;
    case Page::FunCode:
        add({{3}, {22}, {296}, {295}, {4}, {-1, "..."}, {-1, "确定"}});
        break;
    }
    std::vector<std::string> shown;
    for (const Caption& caption : captions)
        shown.push_back(caption.uiText >= 0 ? texts.at(static_cast<std::size_t>(caption.uiText)) : caption.fixed);
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The texts the dialog shows now, sorted.
inline std::vector<std::string> SortedShownTexts(const CAdminDlg& dialog)
{
    std::vector<std::string> shown = testsupport::ShownTexts(dialog);
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The shown controls that are disabled.
inline std::set<int> DisabledControls(const CAdminDlg& dialog)
{
    std::set<int> disabled;
    for (const int id : dialog.ControlIds())
        if (dialog.Control(id)->isVisible() && !dialog.Control(id)->isEnabled())
            disabled.insert(id);
    return disabled;
}

// Every shown text that does not show whole: in the controls (the page buttons break their
// captions into lines) and in the shown lists.
inline std::vector<std::string> AllTextsCutOff(const CAdminDlg& dialog)
{
    std::vector<const QPushButton*> pageButtons;
    for (const int id : {CAdminDlg::IDC_FUNCODE_PAGE, CAdminDlg::IDC_USER_PAGE, CAdminDlg::IDC_LANGUAGE_PAGE})
        pageButtons.push_back(static_cast<const QPushButton*>(dialog.Control(id)));
    std::vector<std::string> cut = testsupport::TextsCutOff(dialog, pageButtons);
    for (const QTableWidget* list : {dialog.UserList(), dialog.DeviceList()})
        if (list->isVisible())
            for (std::string& text : testsupport::ListTextsCutOff(*list))
                cut.push_back(std::move(text));
    return cut;
}

// The rows of a list as shown, each column as text.
inline std::vector<std::vector<std::string>> ListedRows(const QTableWidget& list)
{
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < list.columnCount(); ++column)
            cells.push_back(list.item(row, column) != nullptr ? list.item(row, column)->text().toStdString() : "");
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The first column of the selected rows of a list.
inline std::vector<std::string> SelectedRows(const QTableWidget& list)
{
    std::vector<std::string> selected;
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.item(row, 0) != nullptr && list.item(row, 0)->isSelected())
            selected.push_back(list.item(row, 0)->text().toStdString());
    return selected;
}

} // namespace admintest
