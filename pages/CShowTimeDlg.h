#pragma once
// The recording-mode dialog of a kind-3 device: real time (four values polled per exchange,
// 40 ms apart) or the device's high-speed cache (2 ms apart, read out afterwards), which starts
// after a delay given in tenths of a second, 0 to 400. The waveform page reads the two public
// fields after OK. Every opening starts in real-time mode with delay 0.
#include <QString>

#include "widgets/CaptionedDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CShowTimeDlg : public CaptionedDialog {
    Q_OBJECT
public:
    static constexpr int kMaxDelay = 400;
    // The range message of a delay that is not a whole number from 0 to 400.
    static const char* const kRangeText;

    explicit CShowTimeDlg(QWidget* parent = nullptr);
    ~CShowTimeDlg() override;

    // Opens in real-time mode with delay 0: IDOK or IDCANCEL.
    int DoModal();

    bool m_bCacheMode = false;
    int m_nDelay = 0;

    // The delay in seconds beside the edit: "2.5s".
    static QString DelaySecondsText(int delay);

    QRadioButton* RealTimeRadio() const { return m_pRealTime; }
    QRadioButton* CacheRadio() const { return m_pCache; }
    QLineEdit* DelayEdit() const { return m_pDelay; }
    QLabel* SecondsLabel() const { return m_pSeconds; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    void OnInitDialog();
    void LayoutControls();
    void OnBnClickedRealTime();
    void OnBnClickedCache();
    void EnableDelay(bool enabled);
    // The edit's text as the delay; shows the range message when it is a number outside
    // 0..400. `finalCheck` also refuses an empty or non-numeric text.
    bool ReadDelay(bool finalCheck);
    void OnEnChangeDelay();
    void OnOK();

    QRadioButton* m_pRealTime;
    QRadioButton* m_pCache;
    QGroupBox* m_pGroup;
    QLabel* m_pPrompt;
    QLineEdit* m_pDelay;
    QLabel* m_pTimes;
    QLabel* m_pSeconds;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bFilling = false;
};
