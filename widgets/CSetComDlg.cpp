/*
 * Fills a port list and a baud rate list anew at every show and hands back the chosen rows.
 * showEvent runs OnInitDialog before the base class handles the event, so an earlier choice is
 * never kept. OK copies both current indexes into the public fields and then ends the dialog;
 * Cancel ends it without touching them. The language table is read while the lists and labels are
 * filled, so its pointer must be set before the dialog is shown.
 */
#include "CSetComDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"
#include "widgets/UiText.h"
#include "devicelink/PortTexts.h"
#include "platform/SerialDevices.h"

CSetComDlg::CSetComDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Passes), m_pGroup(new QGroupBox(this)), m_pPortLabel(new QLabel(this)),
      m_pPortList(new QComboBox(this)), m_pBaudLabel(new QLabel(this)), m_pBaudList(new QComboBox(this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)), m_pCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setFont(ShellDlgFont());
    SetTitle(QStringLiteral("ComSet"));
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CSetComDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CSetComDlg::OnBnClickedCancel);
    // The closed list tells what its chosen name stands for, the open list each of its names.
    connect(m_pPortList, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_pPortList->setToolTip(m_pPortList->itemData(index, Qt::ToolTipRole).toString()); });
    LayoutControls();
}

CSetComDlg::~CSetComDlg() = default;

void CSetComDlg::LayoutControls()
{
    // The rectangles are in dialog units of 6 by 13 pixels: the client width 151 becomes (151 * 6
    // + 2) / 4 = 227 pixels and the height 102 becomes (102 * 13 + 4) / 8 = 166.
    const DialogUnits& du = kShellDlg8Units;
    SetClientSize(du.size(151, 102));
    m_pOk->setGeometry(ClientToWindow(du.rect(21, 84, 50, 14)));
    m_pCancel->setGeometry(ClientToWindow(du.rect(86, 84, 50, 14)));
    m_pGroup->setGeometry(ClientToWindow(du.rect(15, 7, 119, 72)));
    m_pPortLabel->setGeometry(ClientToWindow(du.rect(33, 21, 82, 8)));
    // A drop-down list is as high as its edit field; the list's own height is the drop-down's.
    m_pPortList->setGeometry(ClientToWindow(du.rect(31, 31, 88, 14)));
    m_pPortList->setMaxVisibleItems(8);
    m_pBaudLabel->setGeometry(ClientToWindow(du.rect(34, 50, 82, 8)));
    m_pBaudList->setGeometry(ClientToWindow(du.rect(31, 59, 88, 14)));
}

void CSetComDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    CaptionedDialog::showEvent(event);
}

void CSetComDlg::OnInitDialog()
{
    // Rows from an earlier show must go first, because the loop below takes port - 1 as the row of
    // the name it has just added.
    m_pPortList->clear();
    for (int port = 1; port <= 8; ++port) {
        const QString name = QStringLiteral("COM%1").arg(port);
        m_pPortList->addItem(name);
        const std::string standsFor = PortTargetText(m_pSoftLanguage, platform::serialPortTarget(name.toStdString()));
        m_pPortList->setItemData(port - 1, QString::fromStdString(standsFor), Qt::ToolTipRole);
    }
    m_pPortList->setCurrentIndex(0);
    // The first name added became current before its tip was stored, and choosing row 0 again
    // signals no change, so the closed list's tip is set directly here.
    m_pPortList->setToolTip(m_pPortList->itemData(0, Qt::ToolTipRole).toString());
    m_pBaudList->clear();
    m_pBaudList->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
    m_pBaudList->setCurrentIndex(0);
    m_pPortLabel->setText(QtUiText(m_pSoftLanguage, kUiPortLabel));
    m_pBaudLabel->setText(QtUiText(m_pSoftLanguage, kUiBaudRateLabel));
}

void CSetComDlg::OnBnClickedOk()
{
    // The row is the result, not the port number: COM3 gives 2. Both fields are written before
    // done() so that they hold the choice when the modal run returns.
    m_nPort = m_pPortList->currentIndex();
    m_nBaud = m_pBaudList->currentIndex();
    done(IDOK);
}

void CSetComDlg::OnBnClickedCancel() { done(IDCANCEL); }
