#pragma once
// The single-parameter editor: one parameter or terminal setting with its names, range,
// factory value and change mode, and the inputs its kind allows (a typed number, two typed
// parts, one or two drop-down lists). OK validates and encodes the entry as the new raw value;
// the list that runs it writes the value to the device. The dialog itself sends nothing.
#include <QString>

#include <array>
#include <span>

#include "pages/logic/edit/ParamEditorForm.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "widgets/CaptionedDialog.h"

class CStaX;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CShowParamDlg : public CaptionedDialog {
    Q_OBJECT
public:
    explicit CShowParamDlg(QWidget* parent = nullptr);
    ~CShowParamDlg() override;

    // Written by the list before each run.
    bool m_bFromParam = false; // the record is m_pParam, else m_pBitParam of m_BitTable
    bool m_bRunning = false;
    bool m_bEngineKnown = false;
    int m_nDeviceModel = DM_NONE;
    QString m_strFactory; // the list row's factory cell
    const strParamRec* m_pParam = nullptr;
    const strBitParamRec* m_pBitParam = nullptr;
    std::span<const strBitParamRec> m_BitTable;
    const UiTextTable* m_pSoftLanguage = nullptr;

    // Set on opening, from the record.
    bool m_bEditable = false;
    int m_nKind = 0;
    int m_nOperate = 0;
    // After OK: the raw value for the device.
    int m_nNewValue = 0;

    QLineEdit* FirstEdit() const { return m_pEdit1; }
    QLineEdit* SecondEdit() const { return m_pEdit2; }
    QComboBox* FirstList() const { return m_pList1; }
    QComboBox* SecondList() const { return m_pList2; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    const edit::ParamEditorForm& Form() const { return m_Form; }
    CStaX* Caption(edit::Caption which) const { return m_apCaptions[static_cast<std::size_t>(which)]; }
    QLabel* FactoryField() const { return m_pFactory; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnBnClickedOk();
    void OnCbnSelchangeComboValue(int index);
    void ApplyForm();
    void ShowText(int index);
    edit::ParamEditorInput Input() const;
    void LayoutControls();

    std::array<CStaX*, edit::kCaptionCount> m_apCaptions{};
    QLabel* m_pGroup;
    QLabel* m_pName;
    QLabel* m_pFactory;
    QLabel* m_pCode;
    QLabel* m_pRange;
    QLabel* m_pModifyMode;
    QLineEdit* m_pEdit1;
    QLineEdit* m_pEdit2;
    QComboBox* m_pList1;
    QComboBox* m_pList2;
    QLabel* m_pUnit1;
    QLabel* m_pUnit2;
    QLabel* m_pListLabel1;
    QLabel* m_pListLabel2;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    edit::ParamEditorForm m_Form;
    bool m_bFilling = false;
};
