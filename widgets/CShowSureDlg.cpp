/*
 * Looks up a message and two button captions by m_nKind and puts them on the controls at every
 * show. The kind and the language table must therefore be set before the box is shown, and one box
 * can serve several kinds in turn. The result depends on which button is pressed, not on its
 * caption: for kind 8 "Excel" ends with IDOK and "Txt" with IDCANCEL.
 */
#include "CShowSureDlg.h"

#include <QLabel>
#include <QPushButton>

#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"
#include "widgets/UiText.h"

namespace {

// The message goes through the language table, while the captions are fixed Latin-1 texts shown
// alike in every language.
struct KindRow {
    int kind;
    UiTextId text;
    bool question; // "?" appended
    const char* button1;
    const char* button2;
};

constexpr KindRow kKinds[] = {
    {1, kUiConfirmDownloadAll, true, "OK", "Cancel"},      {2, kUiConfirmFaultReset, true, "OK", "Cancel"},
    {3, kUiConfirmDeleteRecord, false, "OK", "Cancel"},    {4, kUiConfirmUnreadParams, false, "OK", "Cancel"},
    {5, kUiUnreadParamsNoDownload, false, "OK", "Cancel"}, {6, kUiConfirmDisconnect, false, "OK", "Cancel"},
    {7, kUiConfirmShaftLearning, false, "OK", "Cancel"},   {8, kUiChooseDocumentType, false, "Excel", "Txt"},
    {9, kUiConfirmF1Download, false, "Yes", "No"},         {10, kUiMotorTypeMismatch, false, "Yes", "No"},
    {11, kUiConfirmContinue, false, "Yes", "No"},          {12, kUiConfirmOperation, false, "Yes", "No"},
};

} // namespace

CShowSureDlg::CShowSureDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Passes), m_pMessage(new QLabel(this)),
      m_pButton1(new QPushButton(QStringLiteral("OK"), this)),
      m_pButton2(new QPushButton(QStringLiteral("Cancel"), this))
{
    setFont(ShellDlgFont());
    m_pMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMessage->setWordWrap(true);
    // Keeps characters in the message from being read as markup.
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pButton1->setDefault(true);
    connect(m_pButton1, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(m_pButton2, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    LayoutControls();
}

CShowSureDlg::~CShowSureDlg() = default;

void CShowSureDlg::LayoutControls()
{
    const DialogUnits& du = kShellDlg8Units;
    // 138 by 66 dialog units make a client area of 207 by 107 pixels.
    SetClientSize(du.size(138, 66));
    m_pButton1->setGeometry(ClientToWindow(du.rect(11, 46, 50, 14)));
    m_pButton2->setGeometry(ClientToWindow(du.rect(76, 46, 50, 14)));
    m_pMessage->setGeometry(ClientToWindow(du.rect(16, 13, 106, 29)));
}

CShowSureDlg::KindTexts CShowSureDlg::TextsOf(int kind, const UiTextTable* table)
{
    for (const KindRow& row : kKinds) {
        if (row.kind != kind)
            continue;
        QString message = QtUiText(table, row.text);
        if (row.question)
            message += QLatin1Char('?');
        return {message, QString::fromLatin1(row.button1), QString::fromLatin1(row.button2)};
    }
    // Reached when no row has the kind; the box then comes up with an empty message but working
    // buttons.
    return {QString(), QStringLiteral("OK"), QStringLiteral("Cancel")};
}

void CShowSureDlg::showEvent(QShowEvent* event)
{
    // Runs before the base class so that the texts are in place when the box appears.
    OnInitDialog();
    CaptionedDialog::showEvent(event);
}

void CShowSureDlg::OnInitDialog()
{
    const KindTexts texts = TextsOf(m_nKind, m_pSoftLanguage);
    m_pMessage->setText(texts.message);
    m_pButton1->setText(texts.button1);
    m_pButton2->setText(texts.button2);
    // A box used before may still have its focus on button 2, and Enter would then press that one.
    m_pButton1->setFocus();
}
