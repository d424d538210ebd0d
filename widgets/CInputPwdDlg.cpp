/*
 * Asks for the device password, checks the entry and sends it, keeping the dialog open while the
 * entry is invalid or the device refuses it. Each OK click runs TakeEntry(), which stores a valid
 * entry in m_nPassword, and then SendPassword(), which reads it from there. The owner therefore
 * sets the link, address, model and texts before the dialog is used.
 */
#include "CInputPwdDlg.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>

#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"
#include "widgets/UiText.h"
#include "devicelink/CDeviceComm.h"
#include "platform/MessageBoxService.h"

namespace {

constexpr int kMinPassword = 0;
constexpr int kMaxPassword = 65535;
// The one result of SendPassword() that does not close the dialog at once.
constexpr int kSendRefused = 2;

enum class EntryCheck { Ok, NotAnInteger, OutOfRange };

// A decimal integer, optionally signed, with blanks around it allowed.
EntryCheck parseEntry(const QString& entry, int& value)
{
    const std::string text = entry.trimmed().toStdString();
    if (text.empty())
        return EntryCheck::NotAnInteger;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
    if (*first == '+')
        ++first;
    long long parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    // A number too long for long long gets the range message, just as 70000 does.
    if (error == std::errc::result_out_of_range)
        return EntryCheck::OutOfRange;
    // Parsing has to reach the end of the text: "12x" stops at the x and is rejected.
    if (error != std::errc() || end != last || first == last)
        return EntryCheck::NotAnInteger;
    if (parsed < kMinPassword || parsed > kMaxPassword)
        return EntryCheck::OutOfRange;
    value = static_cast<int>(parsed);
    return EntryCheck::Ok;
}

} // namespace

CInputPwdDlg::CInputPwdDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Swallowed), m_pGroup(new QGroupBox(this)), m_pEdit(new QLineEdit(this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)), m_pCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setFont(ShellDlgFont());
    m_pEdit->setEchoMode(QLineEdit::Password);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CInputPwdDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CInputPwdDlg::OnBnClickedCancel);
    LayoutControls();
}

CInputPwdDlg::~CInputPwdDlg() = default;

void CInputPwdDlg::LayoutControls()
{
    // The rectangles are given in dialog units within the client area, then converted to window
    // positions for the child controls.
    const DialogUnits& du = kShellDlg8Units;
    SetClientSize(du.size(162, 90));
    m_pOk->setGeometry(ClientToWindow(du.rect(22, 71, 50, 14)));
    m_pCancel->setGeometry(ClientToWindow(du.rect(88, 71, 50, 14)));
    m_pGroup->setGeometry(ClientToWindow(du.rect(22, 19, 116, 40)));
    m_pEdit->setGeometry(ClientToWindow(du.rect(49, 38, 61, 14)));
}

void CInputPwdDlg::showEvent(QShowEvent* event)
{
    // Filled in on every show, so a reused dialog displays the current m_nPassword and language.
    OnInitDialog();
    CaptionedDialog::showEvent(event);
}

void CInputPwdDlg::OnInitDialog()
{
    m_pEdit->setText(QString::number(m_nPassword));
    m_pGroup->setTitle(QtUiText(m_pSoftLanguage, kUiPassword));
    m_pEdit->setFocus();
}

bool CInputPwdDlg::TakeEntry()
{
    int value = 0;
    const EntryCheck check = parseEntry(m_pEdit->text(), value);
    if (check == EntryCheck::Ok) {
        m_nPassword = value;
        return true;
    }
    const std::string text =
        check == EntryCheck::NotAnInteger
            ? std::string("Enter an integer.")
            : "Enter an integer between " + std::to_string(kMinPassword) + " and " + std::to_string(kMaxPassword) + ".";
    platform::messageBoxes().show(
        {text, platform::MsgCaption::Application, platform::MsgButtons::Ok, static_cast<QWidget*>(this)});
    // Focus and selection let the next keystroke replace the rejected text; m_nPassword still
    // holds the last valid entry.
    m_pEdit->setFocus();
    m_pEdit->selectAll();
    return false;
}

int CInputPwdDlg::SendPassword()
{
    if (m_pComm == nullptr)
        return CDeviceComm::kProbeNoAnswer;
    return m_pComm->SendPassword(m_nDeviceModel, m_nAddress, m_nPassword);
}

void CInputPwdDlg::OnBnClickedOk()
{
    if (!TakeEntry())
        return;
    if (SendPassword() != kSendRefused) {
        done(IDOK);
        return;
    }
    platform::messageBoxes().show({UiText(m_pSoftLanguage, kUiWrongDevicePassword), platform::MsgCaption::Application,
                                   platform::MsgButtons::Ok, static_cast<QWidget*>(this)});
    // With kMaxRejects at 5, the sixth refusal closes the dialog. The count outlives the run, so
    // after that a reopened dialog closes on its first refusal.
    ++m_nRejectCount;
    if (m_nRejectCount > kMaxRejects)
        done(IDCANCEL);
}

void CInputPwdDlg::OnBnClickedCancel() { done(IDCANCEL); }
