#pragma once
// The fault-help page. For now it shows its title; the main window sets its fields and asks it
// to load its entries when it is shown.
#include <string>
#include <vector>

#include "records/Enums.h"
#include "pages/PagePlaceholder.h"
#include "records/UiTextCatalogue.h"

class CDBOper;

class CErrHelpDlg : public PagePlaceholder {
    Q_OBJECT
public:
    explicit CErrHelpDlg(QWidget* parent = nullptr);
    ~CErrHelpDlg() override;

    void LoadFaultInfo();

    CDBOper* m_pDBOper = nullptr;
    const UiTextTable* m_pSoftLanguage = nullptr;
    int m_nLanguage = LANG_CHINESE;
    int m_nDeviceModel = DM_NONE; // kind at connect; the 40-floor switch leaves it
};
