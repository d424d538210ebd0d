#pragma once
// A small box with an OK button that shows one of three views above it: a progress bar, a
// read-only text, or the notice that tells in which function codes a bit-field parameter is
// edited. The pages use it modeless as a progress or text box (WM_SET_PROGRESS moves the bar),
// and the parameter list runs it modally as the notice.
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "widgets/CaptionedDialog.h"
#include "platform/MessageTarget.h"
#include "platform/MessageTargetRegistry.h"
#include "records/UiTextCatalogue.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace platform::qt {
class QtMessageTarget;
}

class CShowOnlyDlg : public CaptionedDialog {
    Q_OBJECT
public:
    enum ViewMode { kNotice = 0, kProgress = 1, kText = 2 };
    // WM_SET_PROGRESS with this wParam carries a remaining count instead of a position.
    static constexpr platform::WParam kRemainingCount = 10;

    explicit CShowOnlyDlg(QWidget* parent = nullptr);
    ~CShowOnlyDlg() override;

    const UiTextTable* m_pSoftLanguage = nullptr;
    int m_nViewMode = kNotice;
    int m_nParamKind = 0;   // the notice: "Kind" of the bit-field parameter
    int m_nDeviceModel = 0; // the notice: the connected device's kind
    int m_nTotal = 0;       // progress by remaining count: the count that means 0 %
    QString m_strText;      // the text view's text, one line per entry

    // Shows the view of m_nViewMode.
    void UpdateView();
    // The text view, whatever m_nViewMode says.
    void ShowTextMode();
    // WM_SET_PROGRESS: wParam kRemainingCount with a remaining count, otherwise a position
    // in percent. Result 0.
    platform::LResult OnProgress(platform::WParam wParam, platform::LParam lParam);

    // Once shown modeless: waits, drawing but taking no input, until the window system shows
    // the box and it is drawn, at most `boundMs`. False when it did not show in that time.
    bool WaitUntilDrawn(int boundMs);

    // Where WM_SET_PROGRESS may be posted or sent.
    platform::TargetHandle Handle() const;

    // The notice of a device kind and parameter kind: false when the table lists no notice.
    static bool NoticeOf(int deviceModel, int paramKind, QString& range, int& textIndex);

    QProgressBar* ProgressBar() const { return m_pProgress; }
    QLabel* NoticeLabel() const { return m_pNotice; }
    QPlainTextEdit* TextBox() const { return m_pTextBox; }
    QPushButton* OkButton() const { return m_pOk; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnBnClickedOk();
    void LayoutControls();
    void ShowNotice();
    void SetBarPosition(int percent);

    QProgressBar* m_pProgress;
    QLabel* m_pNotice;
    QPlainTextEdit* m_pTextBox;
    QPushButton* m_pOk;
    std::unique_ptr<platform::qt::QtMessageTarget> m_pTarget;
};
