/*
 * Switches one box between a progress bar, a text and a notice that share the same area, so a view
 * is shown by hiding the other two. Progress arrives as messages: the target's callback passes
 * WM_SET_PROGRESS to OnProgress, which turns a position or a remaining count into 0 to 100 and
 * gives it to SetBarPosition. The view fields are read only when a view is set up. After changing
 * them on a modeless box the owner must call UpdateView or ShowTextMode, while a modal run does
 * the setup in showEvent.
 */
#include "CShowOnlyDlg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"
#include "widgets/UiText.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtMessageTarget.h"

namespace {

// Matches whatever parameter kind is asked for, so it must not be used as a real kind in the
// table.
constexpr int kAnyKind = -1;

struct NoticeRow {
    int deviceModel;
    int paramKind; // kAnyKind: every kind not listed before it for the device
    const char* range;
    UiTextId text;
};

// Searched from the top, and the first match wins, so a device's kAnyKind row must stay below its
// other rows. Device 1 with kind 4 stops at the second row, and with kind 7 it falls through to
// the third. Device 3 has no such row, so a kind outside 3..11 finds nothing there.
constexpr NoticeRow kNotices[] = {
    {1, 3, "F5-01 -- F5-27", kUiInputTerminalNotice},
    {1, 4, "F6-11 -- F6-36", kUiTerminalNotice},
    {1, kAnyKind, "F7-00 -- F7-23", kUiOutputTerminalNotice},
    {2, 3, "F5-01 -- F5-24", kUiInputTerminalNotice},
    {2, 4, "F5-26 -- F5-31", kUiOutputTerminalNotice},
    {2, kAnyKind, "F5-25", kUiCarTopInputNotice},
    {4, 3, "F5-01 -- F5-24", kUiInputTerminalNotice},
    {4, 4, "F5-26 -- F5-31", kUiOutputTerminalNotice},
    {4, kAnyKind, "F5-25", kUiCarTopInputNotice},
    {3, 3, "F5-01 -- F5-31", kUiInputTerminalNotice},
    {3, 4, "F5-32 -- F5-40", kUiOutputTerminalNotice},
    {3, 5, "FL-01 -- FL-08", kUiCarTopInputNotice},
    {3, 6, "FL-09 -- FL-17", kUiCarTopOutputNotice},
    {3, 7, "FL-18 -- FL-23", kUiCarPanelInputNotice},
    {3, 8, "FL-24 -- FL-33", kUiCarPanelOutputNotice},
    {3, 9, "FL-34 -- FL-39", kUiExtensionInputNotice},
    {3, 10, "FL-40 -- FL-08", kUiExtensionOutputNotice},
    {3, 11, "FU-29", kUiFunctionBitNotice},
};

int clampPercent(double value)
{
    // Only NaN differs from itself. It would pass through std::clamp unchanged, and converting it
    // to int is undefined.
    if (!(value == value))
        return 0;
    // Clamping comes before the conversion, since a double outside the range of int has no defined
    // result either.
    return static_cast<int>(std::clamp(value, 0.0, 100.0));
}

} // namespace

CShowOnlyDlg::CShowOnlyDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Passes), m_pProgress(new QProgressBar(this)), m_pNotice(new QLabel(this)),
      m_pTextBox(new QPlainTextEdit(this)), m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pTarget(std::make_unique<platform::qt::QtMessageTarget>(
          [this](platform::MessageId id, platform::WParam wParam, platform::LParam lParam) -> platform::LResult {
              // Messages with another id are answered with 0 and change nothing.
              return id == platform::WM_SET_PROGRESS ? OnProgress(wParam, lParam) : 0;
          }))
{
    setFont(SansSerif12Font());
    m_pProgress->setRange(0, 100);
    m_pProgress->setTextVisible(false);
    m_pNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pNotice->setWordWrap(true);
    // Keeps Qt from taking characters such as "<" in the notice for markup.
    m_pNotice->setTextFormat(Qt::PlainText);
    m_pTextBox->setReadOnly(true);
    m_pTextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CShowOnlyDlg::OnBnClickedOk);
    LayoutControls();
    // A modeless box is set up once, when it is made; a modal run sets it up again.
    OnInitDialog();
}

CShowOnlyDlg::~CShowOnlyDlg() = default;

void CShowOnlyDlg::LayoutControls()
{
    // Units here are 7 by 18 pixels, to go with the larger font: 149 by 55 becomes 261 by 124
    // pixels.
    const DialogUnits& du = kSansSerif12Units;
    SetClientSize(du.size(149, 55));
    m_pOk->setGeometry(ClientToWindow(du.rect(54, 43, 43, 11)));
    m_pProgress->setGeometry(ClientToWindow(du.rect(12, 13, 126, 15)));
    m_pNotice->setGeometry(ClientToWindow(du.rect(19, 2, 113, 38)));
    m_pTextBox->setGeometry(ClientToWindow(du.rect(16, 3, 115, 38)));
}

platform::TargetHandle CShowOnlyDlg::Handle() const { return m_pTarget->handle(); }

void CShowOnlyDlg::showEvent(QShowEvent* event)
{
    // A modeless box that is hidden and shown again keeps its bar position and view; only a modal
    // run starts afresh.
    if (isModal())
        OnInitDialog();
    CaptionedDialog::showEvent(event);
}

void CShowOnlyDlg::OnInitDialog()
{
    m_pProgress->setValue(0);
    UpdateView();
}

void CShowOnlyDlg::UpdateView()
{
    switch (m_nViewMode) {
    case kProgress:
        m_pNotice->hide();
        m_pTextBox->hide();
        m_pProgress->show();
        break;
    case kText:
        ShowTextMode();
        break;
    case kNotice:
        m_pNotice->show();
        m_pProgress->hide();
        m_pTextBox->hide();
        ShowNotice();
        break;
    // An unknown mode leaves whichever view is showing in place.
    default:
        break;
    }
}

void CShowOnlyDlg::ShowTextMode()
{
    m_pNotice->hide();
    m_pProgress->hide();
    m_pTextBox->show();
    // The line ends are changed in a copy, so m_strText stays as the owner wrote it.
    QString text = m_strText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pTextBox->setPlainText(text);
}

void CShowOnlyDlg::ShowNotice()
{
    QString range;
    int textIndex = 0;
    // The label reads as the code range, a line break and the text. Without a matching row it
    // keeps what it showed before.
    if (NoticeOf(m_nDeviceModel, m_nParamKind, range, textIndex))
        m_pNotice->setText(range + QLatin1Char('\n') + QtUiText(m_pSoftLanguage, textIndex));
}

// Both output arguments are written only on a match; after false they hold what the caller put in.
bool CShowOnlyDlg::NoticeOf(int deviceModel, int paramKind, QString& range, int& textIndex)
{
    for (const NoticeRow& row : kNotices) {
        if (row.deviceModel != deviceModel || (row.paramKind != kAnyKind && row.paramKind != paramKind))
            continue;
        range = QString::fromLatin1(row.range);
        textIndex = row.text;
        return true;
    }
    return false;
}

platform::LResult CShowOnlyDlg::OnProgress(platform::WParam wParam, platform::LParam lParam)
{
    if (wParam == kRemainingCount) {
        // Without a total there is nothing to measure the remaining count against.
        if (m_nTotal <= 0)
            return 0;
        // With a total of 200 and 50 remaining this gives (1 - 0.25) * 100 = 75. The cast to
        // double keeps the division from dropping the fraction, and a remaining count above the
        // total turns negative and is clamped to 0.
        const double done = (1.0 - static_cast<double>(lParam) / m_nTotal) * 100.0;
        SetBarPosition(clampPercent(std::trunc(done)));
        return 0;
    }
    SetBarPosition(clampPercent(static_cast<double>(lParam)));
    return 0;
}

void CShowOnlyDlg::SetBarPosition(int percent)
{
    if (percent == m_pProgress->value())
        return;
    m_pProgress->setValue(percent);
    // The bar by itself redraws only once a step covers a whole chunk's width (some 5 % here), so
    // during a transfer of small steps it would stand still for several exchanges.
    m_pProgress->update();
}

bool CShowOnlyDlg::WaitUntilDrawn(int boundMs)
{
    // A box that was never shown, or is hidden again, fails at once instead of using up the time.
    if (!isVisible())
        return false;
    // A new window can be drawn only once the window system has shown it, a moment after it was
    // asked to; what runs next on this thread may not let it draw for a while.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Clicks and keys stay queued, but other events are delivered, so handlers elsewhere in
        // the program may run during this wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (windowHandle() != nullptr && windowHandle()->isExposed())
            break;
        // Checked after the first pass, so even a bound of 0 gets one try.
        if (waited.elapsed() >= boundMs)
            return false;
        QThread::msleep(1);
    }
    // Paints now; update() would only queue a paint for an event loop the caller may not return to
    // soon.
    repaint();
    return true;
}

void CShowOnlyDlg::OnBnClickedOk() { done(IDOK); }
