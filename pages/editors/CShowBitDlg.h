#pragma once
// The bit-word editor: a 16-bit parameter or terminal word bit by bit, one check box per bit
// named by the record's option texts, with the factory word shown beside it. On OK the list
// that runs it writes the new word to the device; the dialog itself sends nothing.
#include <QString>

#include <array>
#include <cstddef>

#include "pages/logic/edit/BitWord.h"
#include "pages/logic/edit/BitWordForm.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"
#include "widgets/CaptionedDialog.h"

class CStaX;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CShowBitDlg : public CaptionedDialog {
    Q_OBJECT
public:
    explicit CShowBitDlg(QWidget* parent = nullptr);
    ~CShowBitDlg() override;

    // Written by the list before each run.
    bool m_bRunning = false;
    bool m_bFromParam = false; // the record is m_pParam, else m_pBitParam
    int m_nDeviceModel = DM_NONE;
    const strBitParamRec* m_pBitParam = nullptr;
    const strParamRec* m_pParam = nullptr;
    const UiTextTable* m_pSoftLanguage = nullptr;

    // After OK: the new word and its text.
    int m_nNewValue = 0;
    QString m_strNewValue;
    bool m_bEditable = false;
    // Entry 15 - n: bit n of the factory word.
    std::array<bool, edit::kWordBits> m_abFactoryBits{};

    QCheckBox* BitBox(int bit) const { return m_apBoxes[static_cast<std::size_t>(bit)]; }
    QLabel* FactoryField() const { return m_pFactory; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnBnClickedOk();
    void FillFromRecord();
    void LayoutControls();

    std::array<CStaX*, 5> m_apCaptions{};
    QLabel* m_pGroup;
    QLabel* m_pCode;
    QLabel* m_pModifyMode;
    QLabel* m_pName;
    QLabel* m_pFactory;
    QGroupBox* m_pBitsBox;
    std::array<QCheckBox*, edit::kWordBits> m_apBoxes{};
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
