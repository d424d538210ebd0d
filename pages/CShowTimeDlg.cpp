/*
 * Lets the user choose between real-time and cached recording and, for the cache, a start delay in
 * tenths of a second. The radio buttons set m_bCacheMode and switch the delay controls on or off.
 * Edits run through ReadDelay, which stores an accepted number in m_nDelay, and the seconds label
 * follows. OK checks the delay once more, but in cache mode alone. The two public fields are the
 * result, and DoModal resets them at every opening.
 */
#include "pages/CShowTimeDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"
#include "platform/MessageBoxService.h"
#include "platform/NumberText.h"

namespace {

// "Microsoft Sans Serif" 9 at 96 dots per inch.
constexpr DialogUnits kSansSerif9Units{6, 15};

QFont SansSerif9Font()
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels.
    font.setPixelSize(12);
    return font;
}

} // namespace

const char* const CShowTimeDlg::kRangeText = "Please enter an integer between 0 and 400.";

CShowTimeDlg::CShowTimeDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Swallowed), m_pRealTime(new QRadioButton(QString::fromUtf8("实时模式:"), this)),
      m_pCache(new QRadioButton(QString::fromUtf8("高速缓存模式:"), this)),
      m_pGroup(new QGroupBox(QString::fromUtf8("延时设定"), this)),
      m_pPrompt(new QLabel(QString::fromUtf8("请输入延时时间( 输入范围\"0 - 400\")"), this)),
      m_pDelay(new QLineEdit(this)), m_pTimes(new QLabel(QStringLiteral("*0.1 = "), this)),
      m_pSeconds(new QLabel(QStringLiteral("s"), this)), m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setFont(SansSerif9Font());
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_pRealTime);
    modes->addButton(m_pCache);
    // Sibling widgets stack in order of creation, so the frame has to go behind the radio buttons
    // made before it.
    m_pGroup->lower();
    m_pOk->setDefault(true);
    connect(m_pRealTime, &QRadioButton::clicked, this, &CShowTimeDlg::OnBnClickedRealTime);
    connect(m_pCache, &QRadioButton::clicked, this, &CShowTimeDlg::OnBnClickedCache);
    connect(m_pDelay, &QLineEdit::textEdited, this, &CShowTimeDlg::OnEnChangeDelay);
    connect(m_pOk, &QPushButton::clicked, this, &CShowTimeDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    LayoutControls();
    OnInitDialog();
}

CShowTimeDlg::~CShowTimeDlg() = default;

void CShowTimeDlg::LayoutControls()
{
    const DialogUnits& du = kSansSerif9Units;
    SetClientSize(du.size(193, 98));
    m_pRealTime->setGeometry(ClientToWindow(du.rect(14, 8, 80, 11)));
    m_pCache->setGeometry(ClientToWindow(du.rect(14, 22, 90, 11)));
    m_pGroup->setGeometry(ClientToWindow(du.rect(7, 37, 179, 38)));
    m_pPrompt->setGeometry(ClientToWindow(du.rect(13, 47, 170, 10)));
    m_pDelay->setGeometry(ClientToWindow(du.rect(13, 59, 40, 12)));
    m_pTimes->setGeometry(ClientToWindow(du.rect(57, 60, 26, 10)));
    m_pSeconds->setGeometry(ClientToWindow(du.rect(84, 60, 40, 10)));
    m_pOk->setGeometry(ClientToWindow(du.rect(38, 80, 50, 14)));
    m_pCancel->setGeometry(ClientToWindow(du.rect(105, 80, 50, 14)));
}

// The reset is repeated here, after the one in the constructor, so that a dialog object opened
// twice does not come up with its last choice.
int CShowTimeDlg::DoModal()
{
    OnInitDialog();
    return CaptionedDialog::DoModal();
}

void CShowTimeDlg::OnInitDialog()
{
    m_bCacheMode = false;
    m_nDelay = 0;
    m_bFilling = true;
    m_pDelay->setText(QStringLiteral("0"));
    m_bFilling = false;
    m_pSeconds->setText(QStringLiteral("s"));
    // setChecked emits no clicked signal, so the mode handler does not run and the delay controls
    // need the explicit call that follows.
    m_pRealTime->setChecked(true);
    EnableDelay(false);
}

void CShowTimeDlg::EnableDelay(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_pPrompt, m_pSeconds, m_pTimes, m_pDelay})
        control->setEnabled(enabled);
}

// m_nDelay keeps its last accepted value here, so it has a meaning only together with
// m_bCacheMode.
void CShowTimeDlg::OnBnClickedRealTime()
{
    m_bCacheMode = false;
    EnableDelay(false);
}

void CShowTimeDlg::OnBnClickedCache()
{
    m_bCacheMode = true;
    EnableDelay(true);
}

// The tiny addend lies far below the printed digit: a delay of 25 becomes 2.500005 and reads
// "2.5s".
QString CShowTimeDlg::DelaySecondsText(int delay)
{
    return QString::fromStdString(platform::formatFixed(delay / 10.0 + 0.000005, 1)) + QStringLiteral("s");
}

// m_nDelay changes only on success. Typing 4, 40 and 401 stores 4, then 40, and then shows the
// range box with 40 kept. Blanks around the number are ignored.
bool CShowTimeDlg::ReadDelay(bool finalCheck)
{
    int value = 0;
    const std::string text = m_pDelay->text().trimmed().toStdString();
    if (!platform::parseInt(text, value)) {
        // Half-typed text is no error yet; OK refuses it.
        if (finalCheck)
            platform::messageBoxes().show({kRangeText, platform::MsgCaption::None, platform::MsgButtons::Ok, this});
        return false;
    }
    if (value < 0 || value > kMaxDelay) {
        platform::messageBoxes().show({kRangeText, platform::MsgCaption::None, platform::MsgButtons::Ok, this});
        return false;
    }
    m_nDelay = value;
    return true;
}

void CShowTimeDlg::OnEnChangeDelay()
{
    if (m_bFilling || !ReadDelay(false))
        return;
    m_pSeconds->setText(DelaySecondsText(m_nDelay));
    m_pSeconds->repaint();
}

void CShowTimeDlg::OnOK()
{
    // Real time ignores the delay, whatever the edit holds.
    if (m_bCacheMode && !ReadDelay(true))
        return;
    done(IDOK);
}
