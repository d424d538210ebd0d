#pragma once
// The bit-row editor: one bit-field parameter of a stored snapshot as sixteen check boxes, one
// per bit of its 16-bit value, named by the parameter's option texts. It works on the record
// in memory only: OK puts the ticked bits into the record's current value; the caller shows and
// stores it. Nothing is sent to a device.
#include <QString>

#include <array>
#include <cstdint>

#include "pages/logic/edit/BitWord.h"
#include "records/Records.h"
#include "widgets/CaptionedDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

class CBitDlg : public CaptionedDialog {
    Q_OBJECT
public:
    explicit CBitDlg(QWidget* parent = nullptr);
    ~CBitDlg() override;

    // Set by the caller before DoModal.
    QString m_strHeading;
    strParamRec* m_pParam = nullptr; // borrowed
    // After IDOK: the value built from the boxes, also the record's current value.
    int m_nValue = 0;
    // The bits of the current value at opening, most significant bit first.
    std::array<std::uint8_t, edit::kWordBits> m_abBits{};

    // The box of bit n (0..15).
    QCheckBox* BitBox(int bit) const { return m_apBoxes[static_cast<std::size_t>(bit)]; }
    QLabel* HeadingLabel() const { return m_pHeading; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnBnClickedOk();
    void SetupBits();
    void SyncBitsFromValue();
    int SyncBitsToValue() const;
    void LayoutControls();

    QLabel* m_pHeading;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    std::array<QCheckBox*, edit::kWordBits> m_apBoxes{};
};
