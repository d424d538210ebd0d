/*
 * Edits the 16 bits of a stored record's value as check boxes. Each showing takes the value apart
 * into m_abBits, names and enables the boxes the record has texts for, and then sets the ticks. OK
 * goes the other way: it builds a word from the boxes and stores it in the record before the
 * dialog closes, while Cancel leaves the record alone.
 */
#include "pages/editors/CBitDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"

namespace {

// The boxes' control numbers, bit n at entry n (bits 0 to 7 in the left column).
constexpr std::array<int, edit::kWordBits> kBoxIds = {1051, 1106, 1108, 1110, 1112, 1113, 1114, 1115,
                                                      1057, 1117, 1118, 1119, 1120, 1121, 1122, 1123};

QString templateCaption(int bit) { return QStringLiteral("Bit%1").arg(bit); }

} // namespace

CBitDlg::CBitDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Passes), m_pHeading(new QLabel(this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)), m_pCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setFont(ShellDlgFont());
    m_pHeading->setObjectName(QStringLiteral("1056"));
    // Plain text keeps characters such as < in the heading from being read as markup.
    m_pHeading->setTextFormat(Qt::PlainText);
    m_pHeading->setWordWrap(true);
    m_pHeading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int n = 0; n < edit::kWordBits; ++n) {
        auto* box = new QCheckBox(templateCaption(n), this);
        box->setObjectName(QString::number(kBoxIds[static_cast<std::size_t>(n)]));
        m_apBoxes[static_cast<std::size_t>(n)] = box;
    }
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CBitDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    LayoutControls();
}

CBitDlg::~CBitDlg() = default;

void CBitDlg::LayoutControls()
{
    const DialogUnits& du = kShellDlg8Units;
    SetClientSize(du.size(310, 182));
    m_pHeading->setGeometry(ClientToWindow(du.rect(10, 6, 290, 26)));
    for (int n = 0; n < edit::kWordBits; ++n) {
        // Eight boxes per column: bit 10 falls in column 1, row 2, at x 162 and y 66 in dialog
        // units.
        const int column = n / 8;
        const int row = n % 8;
        m_apBoxes[static_cast<std::size_t>(n)]->setGeometry(
            ClientToWindow(du.rect(14 + column * 148, 38 + row * 14, 142, 12)));
    }
    m_pOk->setGeometry(ClientToWindow(du.rect(80, 158, 60, 16)));
    m_pCancel->setGeometry(ClientToWindow(du.rect(170, 158, 60, 16)));
}

// The boxes are filled on showing, not in the constructor, because the caller sets the record and
// heading in between.
void CBitDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    CaptionedDialog::showEvent(event);
}

void CBitDlg::OnInitDialog()
{
    // SetupBits() only ever enables boxes, so those left from an earlier record have to be
    // disabled first.
    for (QCheckBox* box : m_apBoxes)
        box->setEnabled(false);
    SetupBits();
    SyncBitsFromValue();
    m_pOk->setFocus();
}

void CBitDlg::SetupBits()
{
    // Without a record no box is named or enabled, and OK then ends like Cancel.
    const long long value = m_pParam != nullptr ? m_pParam->CurValue : -1;
    const edit::WordBits bits = edit::BitsOfWord(value);
    // The order is turned round here, and SyncBitsFromValue() turns it back: value 5, bits 0 and
    // 2, sets entries 15 and 13.
    for (int n = 0; n < edit::kWordBits; ++n)
        m_abBits[static_cast<std::size_t>(edit::kWordBits - 1 - n)] = bits[static_cast<std::size_t>(n)] ? 1 : 0;
    m_pHeading->setText(m_strHeading + QStringLiteral(": ") + QString::fromStdString(edit::BitListText(value)));

    // A box that no option text names keeps its template caption and stays disabled; a box
    // used before by another record gets its template caption back.
    const std::size_t named = m_pParam != nullptr ? edit::NamedBitCount(m_pParam->AreaTexts) : 0;
    for (std::size_t n = 0; n < m_apBoxes.size(); ++n) {
        QCheckBox* box = m_apBoxes[n];
        if (n < named) {
            box->setText(QString::fromStdString(m_pParam->AreaTexts[n]));
            box->setEnabled(true);
        } else {
            box->setText(templateCaption(static_cast<int>(n)));
        }
    }
}

void CBitDlg::SyncBitsFromValue()
{
    for (std::size_t n = 0; n < m_apBoxes.size(); ++n)
        m_apBoxes[n]->setChecked(m_abBits[edit::kWordBits - 1 - n] != 0);
}

// Disabled boxes count too. Their ticks came from the value at opening, so bits without a name
// survive the edit: with value 9 and only bits 0 to 2 named, clearing bit 0 gives 8.
int CBitDlg::SyncBitsToValue() const
{
    edit::WordBits bits{};
    for (std::size_t n = 0; n < m_apBoxes.size(); ++n)
        bits[n] = m_apBoxes[n]->isChecked();
    return edit::WordOfBits(bits);
}

void CBitDlg::OnBnClickedOk()
{
    if (m_pParam == nullptr) {
        done(IDCANCEL);
        return;
    }
    m_nValue = SyncBitsToValue();
    m_pParam->CurValue = m_nValue;
    done(IDOK);
}
