#pragma once
// The fault-help page: the controller's fault codes in a tree, and for the chosen code its
// level, name, causes and remedy, read from the models' fault-help tables in the UI language.
// It needs no connection; the tables are read the first time the page is shown.
#include <string>
#include <vector>

#include "records/Enums.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "pages/TabPage.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class CDBOper;
class CEditX;

class CErrHelpDlg : public TabPage {
    Q_OBJECT
public:
    explicit CErrHelpDlg(QWidget* parent = nullptr);
    ~CErrHelpDlg() override;

    // Called each time the tab is shown; reads the tables the first time only.
    void LoadFaultInfo();

    // --- device radio buttons
    void OnBnClickedRadioModel1();
    void OnBnClickedRadioModel2();
    void OnBnClickedRadioModel3();

    // The details text of an entry: level, causes and remedy, each line ended by "\r\n".
    static std::string FaultDetailsText(const UiTextTable* texts, const strErrDealRec& entry);

    // --- what tests look at
    QTreeWidget* Tree() const { return m_treeFault; }
    QTreeWidgetItem* RootItem() const { return m_pRoot; }
    CEditX* NameEdit() const { return m_editName; }
    CEditX* DetailsEdit() const { return m_editDetails; }
    QRadioButton* ModelRadio(int kind) const;
    QLabel* DeviceLabel() const { return m_lblDevice; }
    bool Loaded() const { return m_bLoaded; }

    // --- fields the main window writes
    CDBOper* m_pDBOper = nullptr;
    const UiTextTable* m_pSoftLanguage = nullptr;
    int m_nLanguage = LANG_CHINESE;
    int m_nDeviceModel = DM_NONE; // kind at connect; the 40-floor switch leaves it

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void SetCaptions();
    void LayoutControls();
    void ReadFaultTables();
    void FillFaultTree(const std::vector<strErrDealRec>* entries);
    void OnTvnSelchangedTreeFault(QTreeWidgetItem* item);
    void ShowFault(const QString& code);
    void TickRadio(QRadioButton* radio);

    bool m_bLoaded = false;
    std::vector<strErrDealRec> m_pFaults1; // ZUNT0408
    std::vector<strErrDealRec> m_pFaults2; // ZUNT0612, also its 40-floor variant
    const std::vector<strErrDealRec>* m_pShownFaults = nullptr;
    bool m_bFillingTree = false;

    QTreeWidget* m_treeFault; // 1060
    QTreeWidgetItem* m_pRoot = nullptr;
    CEditX* m_editName;              // 1015
    CEditX* m_editDetails;           // 1058
    QLabel* m_lblName;               // 1059
    QLabel* m_lblDetails;            // 1061
    QLabel* m_lblDevice;             // 1030
    QRadioButton* m_radModel1;       // 1062
    QRadioButton* m_radModel2;       // 1019
    QRadioButton* m_radModel3;       // 1020
    QGroupBox* m_grpAbout;           // 1063
    std::vector<QLabel*> m_lblAbout; // 1064 to 1069
};
