#pragma once
// The data-management page. For now it shows its title; the main window sets its fields and
// asks it to refresh its record lists when it is shown.
#include <string>
#include <vector>

#include "records/Enums.h"
#include "pages/PagePlaceholder.h"
#include "records/UiTextCatalogue.h"

class CDBOper;
class CExcelDataIO;
class CTxtDataIO;

class CDateOperDlg : public PagePlaceholder {
    Q_OBJECT
public:
    explicit CDateOperDlg(QWidget* parent = nullptr);
    ~CDateOperDlg() override;

    void RefreshPage();

    CTxtDataIO* m_pTxtIO = nullptr;
    CDBOper* m_pDBOper = nullptr;
    CExcelDataIO* m_pExcelIO = nullptr;
    int m_nLanguage = LANG_CHINESE;
    const UiTextTable* m_pSoftLanguage = nullptr;
};
