/*
 * Shows a parameter or a bit record as 16 check boxes with its describing fields, and builds a new
 * word from the boxes on OK. Each showing sets the captions in the current language, clears what
 * the previous record left, and fills the fields from a form built for whichever record
 * m_bFromParam selects. That form also decides whether OK is accepted. The record itself is only
 * read; the result stays in m_nNewValue for the caller.
 */
#include "pages/editors/CShowBitDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "pages/editors/EditorLook.h"
#include "pages/label/CStaX.h"
#include "platform/MessageBoxService.h"
#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"
#include "widgets/UiText.h"

namespace {

// These values index both kCaptionTexts and m_apCaptions, so the order here and in the table below
// has to stay the same.
enum CaptionIndex { kGroup, kCode, kModifyMode, kName, kFactory };
constexpr std::array<int, 5> kCaptionTexts = {kUiParamGroup, kUiColumnFunCode, kUiColumnChangeMode, kUiParamName,
                                              kUiColumnFactoryValue};

QString templateCaption(int bit)
{
    // The leading blank gives one-digit captions the same number of characters as two-digit ones.
    return bit < 10 ? QStringLiteral(" Bit%1: ").arg(bit) : QStringLiteral("Bit%1: ").arg(bit);
}

// A three-state box that clicks step from clear to ticked to undecided and back to clear, so one
// click on a clear box sets its bit (Qt's own order puts undecided, which counts as clear, first).
class ThreeStateBitBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this for a click, while setCheckState() from code bypasses it. From a ticked box it
    // takes two clicks to reach clear, but the first already makes the bit count as clear.
    void nextCheckState() override
    {
        switch (checkState()) {
        case Qt::Unchecked:
            setCheckState(Qt::Checked);
            break;
        case Qt::Checked:
            setCheckState(Qt::PartiallyChecked);
            break;
        case Qt::PartiallyChecked:
            setCheckState(Qt::Unchecked);
            break;
        }
    }
};

} // namespace

CShowBitDlg::CShowBitDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Passes), m_pGroup(new QLabel(this)), m_pCode(new QLabel(this)),
      m_pModifyMode(new QLabel(this)), m_pName(new QLabel(this)), m_pFactory(new QLabel(this)),
      m_pBitsBox(new QGroupBox(QStringLiteral("数据内容"), this)),
      m_pOk(new QPushButton(QStringLiteral("修改并下载"), this)),
      m_pCancel(new QPushButton(QStringLiteral("退出"), this))
{
    setFont(ShellDlgFont());
    SetTitle(QStringLiteral("Bits"));
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    for (CStaX*& caption : m_apCaptions)
        caption = MakeEditorCaption(this);
    // Record texts are shown as written, even when they contain characters that look like markup.
    for (QLabel* field : {m_pGroup, m_pCode, m_pModifyMode, m_pName, m_pFactory})
        field->setTextFormat(Qt::PlainText);
    m_pFactory->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int n = 0; n < edit::kWordBits; ++n) {
        auto* box = new ThreeStateBitBox(templateCaption(n), this);
        box->setTristate(true);
        m_apBoxes[static_cast<std::size_t>(n)] = box;
    }
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CShowBitDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    LayoutControls();
}

CShowBitDlg::~CShowBitDlg() = default;

void CShowBitDlg::LayoutControls()
{
    const DialogUnits& du = kShellDlg8Units;
    SetClientSize(du.size(406, 210));
    const auto place = [&du](QWidget* widget, int x, int y, int w, int h) {
        widget->setGeometry(ClientToWindow(du.rect(x, y, w, h)));
    };
    place(m_apCaptions[kGroup], 12, 8, 60, 10);
    place(m_pGroup, 74, 8, 120, 10);
    place(m_apCaptions[kCode], 206, 8, 60, 10);
    place(m_pCode, 268, 8, 126, 10);
    place(m_apCaptions[kName], 12, 22, 60, 10);
    place(m_pName, 74, 22, 320, 10);
    place(m_apCaptions[kModifyMode], 12, 36, 60, 10);
    place(m_pModifyMode, 74, 36, 120, 10);
    place(m_apCaptions[kFactory], 12, 50, 60, 10);
    place(m_pFactory, 74, 50, 320, 28);
    // The check boxes are siblings of this group box, not its children, so their positions count
    // from the dialog's corner. They are created after it and therefore lie on top.
    place(m_pBitsBox, 8, 80, 390, 102);
    // Bit 9 falls in column 1, row 1, at x 208 and y 102 in dialog units.
    for (int n = 0; n < edit::kWordBits; ++n)
        place(m_apBoxes[static_cast<std::size_t>(n)], 16 + (n / 8) * 192, 91 + (n % 8) * 11, 186, 10);
    place(m_pOk, 112, 188, 80, 16);
    place(m_pCancel, 214, 188, 80, 16);
}

// Refills the dialog before the base class handles the event, so the caller's members must be set
// before DoModal().
void CShowBitDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    CaptionedDialog::showEvent(event);
}

void CShowBitDlg::OnInitDialog()
{
    // Set on each showing, replacing the constructor's texts, because the language table arrives
    // only with the caller's members.
    m_pOk->setText(QtUiText(m_pSoftLanguage, kUiModifyAndDownload));
    m_pCancel->setText(QtUiText(m_pSoftLanguage, kUiExit));
    for (std::size_t i = 0; i < m_apCaptions.size(); ++i)
        m_apCaptions[i]->setText(QtUiText(m_pSoftLanguage, kCaptionTexts[i]) + QLatin1Char(':'));
    FillFromRecord();
    m_pOk->setFocus();
}

void CShowBitDlg::FillFromRecord()
{
    // The dialog is reused, so names, ticks and enabled boxes of the previous record are wiped
    // before anything else, including the early return below.
    for (int n = 0; n < edit::kWordBits; ++n) {
        QCheckBox* box = m_apBoxes[static_cast<std::size_t>(n)];
        box->setEnabled(false);
        box->setText(templateCaption(n));
        box->setCheckState(Qt::Unchecked);
    }
    m_abFactoryBits.fill(false);
    m_bEditable = false;
    // Only the pointer that m_bFromParam selects is tested and later followed. Without that record
    // the fields stay empty and m_bEditable stays false, so OK ends as a cancel.
    if (m_bFromParam ? m_pParam == nullptr : m_pBitParam == nullptr) {
        for (QLabel* field : {m_pGroup, m_pCode, m_pModifyMode, m_pName, m_pFactory})
            field->clear();
        return;
    }
    const edit::BitWordForm form = m_bFromParam ? edit::BuildBitWordForm(*m_pParam, m_bRunning, m_pSoftLanguage)
                                                : edit::BuildBitWordForm(*m_pBitParam, m_bRunning, m_pSoftLanguage);
    m_bEditable = form.editable;
    m_pGroup->setText(QString::fromStdString(form.group));
    m_pCode->setText(QString::fromStdString(form.code));
    m_pName->setText(QString::fromStdString(form.name));
    m_pModifyMode->setText(QString::fromStdString(form.modifyMode));
    m_pFactory->setText(QString::fromStdString(form.factoryText));
    const edit::WordBits factory = edit::BitsOfWord(form.factoryWord);
    // Stored highest bit first, unlike the boxes: bit 0 of the factory word goes to entry 15.
    for (int n = 0; n < edit::kWordBits; ++n)
        m_abFactoryBits[static_cast<std::size_t>(edit::kWordBits - 1 - n)] = factory[static_cast<std::size_t>(n)];
    // Names belong to bits by position, starting at bit 0, so the form may hold at most sixteen.
    // Boxes beyond the last name keep the template caption and stay disabled.
    for (std::size_t n = 0; n < form.bitNames.size(); ++n) {
        m_apBoxes[n]->setText(QString::fromStdString(form.bitNames[n]));
        m_apBoxes[n]->setEnabled(true);
    }
    // Ticks are set on the disabled boxes as well, so that OK carries the unnamed bits over
    // unchanged.
    const edit::WordBits current = edit::BitsOfWord(form.currentWord);
    for (std::size_t n = 0; n < m_apBoxes.size(); ++n)
        m_apBoxes[n]->setCheckState(current[n] ? Qt::Checked : Qt::Unchecked);
}

void CShowBitDlg::OnBnClickedOk()
{
    // Boxes are enabled by name alone, so the user can tick them even when the record may not be
    // changed; the refusal comes here, and the ticks are dropped.
    if (!m_bEditable) {
        platform::messageBoxes().show({UiText(m_pSoftLanguage, kUiNotEditableNow), platform::MsgCaption::Application,
                                       platform::MsgButtons::Ok, static_cast<QWidget*>(this)});
        done(IDCANCEL);
        return;
    }
    edit::WordBits bits{};
    // With a current word of 6, bits 1 and 2, ticking bit 0 gives 7; moving bit 2 to undecided as
    // well gives 3.
    for (std::size_t n = 0; n < m_apBoxes.size(); ++n)
        bits[n] = m_apBoxes[n]->checkState() == Qt::Checked; // an undecided box counts as clear
    m_nNewValue = edit::WordOfBits(bits);
    // The same word as decimal text.
    m_strNewValue = QString::number(m_nNewValue);
    done(IDOK);
}
