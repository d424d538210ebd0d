/*
 * Shows a tree of fault codes beside the name and details of the selected fault, with radios that
 * choose the family whose table is listed. The constructor builds the page without data; the first
 * LoadFaultInfo reads both fault tables into members, ticks the radio matching the connected model
 * and fills the tree. Each fill records which table is shown, and the tree's selection handler
 * looks the chosen code up in that table and writes the two edits. The database pointer, language
 * and device model must therefore be set before that first call.
 */
#include "pages/CErrHelpDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

#include "datastore/CDBOper.h"
#include "widgets/DialogFonts.h"
#include "widgets/UiText.h"
#include "pages/controls/CEditX.h"
#include "records/DeviceModels.h"

namespace {

constexpr int kItemHeight = 16;
constexpr int kAboutTexts = 6;
const char* const kLineBreak = "\r\n";

// The page's geometry; the tree and the details reach down to the page's bottom margin.
constexpr int kMargin = 10;
// The zero height is a placeholder, as in kDetailsTop: LayoutControls works out the real one from
// the page height.
const QRect kTreeTop(10, 10, 250, 0);
const QRect kDeviceLabel(280, 14, 52, 20);
const QRect kRadioModel[3] = {{335, 12, 105, 24}, {445, 12, 105, 24}, {555, 12, 105, 24}};
const QRect kNameLabel(280, 52, 300, 18);
const QRect kNameEdit(280, 72, 440, 26);
const QRect kDetailsLabel(280, 110, 300, 18);
const QRect kDetailsTop(280, 130, 440, 0);
const QRect kAboutGroup(735, 10, 250, 230);
const QRect kAboutFirstText(12, 26, 226, 30); // the next ones follow 32 pixels lower
// The sixth text starts at 26 + 5 * 32 = 186 and ends at 216, inside the group's height of 230.
constexpr int kAboutTextStep = 32;

// The line feeds of a stored text as the edit's line breaks.
std::string WithLineBreaks(const std::string& text)
{
    std::string out;
    // A guess at one line break per 16 characters, since each adds one character; a text with more
    // of them just makes the string grow.
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += kLineBreak;
        else
            out += c;
    }
    return out;
}

// A radio's caption: the family's table word.
QString TableWordText(int kind)
{
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    const std::string_view word = models::TableWord(kind);
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

} // namespace

CErrHelpDlg::CErrHelpDlg(QWidget* parent)
    : TabPage(parent), m_treeFault(new QTreeWidget(this)), m_editName(new CEditX(this)),
      m_editDetails(new CEditX(this)), m_lblName(new QLabel(this)), m_lblDetails(new QLabel(this)),
      m_lblDevice(new QLabel(this)), m_radModel1(new QRadioButton(TableWordText(DM_ZUNT0408), this)),
      m_radModel2(new QRadioButton(TableWordText(DM_ZUNT0612), this)),
      m_radModel3(new QRadioButton(TableWordText(DM_ZUNT0920), this)), m_grpAbout(new QGroupBox(this))
{
    setFont(ShellDlgFont());
    for (int i = 0; i < kAboutTexts; ++i) {
        auto* about = new QLabel(m_grpAbout);
        about->setWordWrap(true);
        m_lblAbout.push_back(about);
    }
    // clicked comes from the user's action and not from setChecked, so TickRadio can change the
    // radios without starting a second fill of the tree.
    connect(m_radModel1, &QRadioButton::clicked, this, &CErrHelpDlg::OnBnClickedRadioModel1);
    connect(m_radModel2, &QRadioButton::clicked, this, &CErrHelpDlg::OnBnClickedRadioModel2);
    connect(m_radModel3, &QRadioButton::clicked, this, &CErrHelpDlg::OnBnClickedRadioModel3);
    // The guard matters because FillFaultTree deletes the items while m_pRoot still points to the
    // old root.
    connect(m_treeFault, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_bFillingTree)
            OnTvnSelchangedTreeFault(item);
    });
    // Has to come last: it sets captions and positions on the about labels created in the loop
    // above.
    OnInitDialog();
}

CErrHelpDlg::~CErrHelpDlg() = default;

void CErrHelpDlg::OnInitDialog()
{
    m_treeFault->setHeaderHidden(true);
    m_treeFault->setRootIsDecorated(true);
    m_treeFault->setUniformRowHeights(true);
    m_treeFault->setStyleSheet(QStringLiteral("QTreeView { background: white; color: black; }"
                                              "QTreeView::item { height: %1px; }")
                                   .arg(kItemHeight));
    m_treeFault->setSelectionMode(QAbstractItemView::SingleSelection);
    // SetCaptions writes the root's text, so the root must exist before it is called below.
    m_pRoot = new QTreeWidgetItem(m_treeFault);
    m_pRoot->setExpanded(true);

    m_editName->SetSingleLine();
    m_editDetails->setReadOnly(true);
    // The user cannot pick this radio, but LoadFaultInfo can still tick it from code.
    m_radModel3->setEnabled(false);
    m_radModel2->setChecked(true);
    SetCaptions();
    LayoutControls();
}

void CErrHelpDlg::SetCaptions()
{
    m_pRoot->setText(0, QtUiText(m_pSoftLanguage, kUiFaultCodes));
    m_lblDevice->setText(QtUiText(m_pSoftLanguage, kUiDeviceLabel));
    m_lblName->setText(QtUiText(m_pSoftLanguage, kUiFaultName));
    m_lblDetails->setText(QtUiText(m_pSoftLanguage, kUiFaultDetails));
    // Relies on the six about texts having consecutive numbers from kUiAboutTitle on.
    for (int i = 0; i < kAboutTexts; ++i)
        m_lblAbout[static_cast<std::size_t>(i)]->setText(QtUiText(m_pSoftLanguage, kUiAboutTitle + i));
}

void CErrHelpDlg::LayoutControls()
{
    // On a very low page the bottom stays at 130 + 16 = 146, so no height turns negative. With a
    // page height of 600 the bottom is 590, the tree 580 high and the details 460.
    const int bottom = std::max(height() - kMargin, kDetailsTop.top() + kItemHeight);
    m_treeFault->setGeometry(kTreeTop.left(), kTreeTop.top(), kTreeTop.width(), bottom - kTreeTop.top());
    m_lblDevice->setGeometry(kDeviceLabel);
    m_radModel1->setGeometry(kRadioModel[0]);
    m_radModel2->setGeometry(kRadioModel[1]);
    m_radModel3->setGeometry(kRadioModel[2]);
    m_lblName->setGeometry(kNameLabel);
    m_editName->setGeometry(kNameEdit);
    m_lblDetails->setGeometry(kDetailsLabel);
    m_editDetails->setGeometry(kDetailsTop.left(), kDetailsTop.top(), kDetailsTop.width(), bottom - kDetailsTop.top());
    m_grpAbout->setGeometry(kAboutGroup);
    for (int i = 0; i < kAboutTexts; ++i)
        m_lblAbout[static_cast<std::size_t>(i)]->setGeometry(kAboutFirstText.translated(0, i * kAboutTextStep));
}

void CErrHelpDlg::resizeEvent(QResizeEvent* event)
{
    TabPage::resizeEvent(event);
    LayoutControls();
}

QRadioButton* CErrHelpDlg::ModelRadio(int kind) const
{
    // One radio per family, named by the family's own kind.
    if (!models::IsFamilyHead(kind))
        return nullptr;
    if (models::InZunt0408Family(kind))
        return m_radModel1;
    if (models::InZunt0612Family(kind))
        return m_radModel2;
    return models::UsesExtendedProtocol(kind) ? m_radModel3 : nullptr;
}

// ---- loading --------------------------------------------------------------------------------------

void CErrHelpDlg::LoadFaultInfo()
{
    // The texts come with the login; the page was built before it.
    SetCaptions();
    // Later calls renew only the captions, so the table and fault the user has chosen stay as they
    // are.
    if (m_bLoaded)
        return;
    ReadFaultTables();
    m_bLoaded = true;
    if (models::InZunt0408Family(m_nDeviceModel)) {
        TickRadio(m_radModel1);
        FillFaultTree(&m_pFaults1);
    } else if (models::UsesExtendedProtocol(m_nDeviceModel)) {
        // The tables of this model are not kept: the tree keeps its root only.
        TickRadio(m_radModel3);
    } else { // ZUNT0612, its 40-floor variant, or no connection yet
        TickRadio(m_radModel2);
        FillFaultTree(&m_pFaults2);
    }
}

void CErrHelpDlg::ReadFaultTables()
{
    // Without a database both tables keep what they hold.
    if (m_pDBOper == nullptr)
        return;
    const struct {
        int kind;
        std::vector<strErrDealRec>* entries;
    } tables[] = {{DM_ZUNT0408, &m_pFaults1}, {DM_ZUNT0612, &m_pFaults2}};
    for (const auto& t : tables) {
        // The count is asked for first because the read takes it as an argument. Rows go into a
        // local vector and replace the member only after a successful read, so a failure in one
        // table affects neither its old content nor the other table.
        const int count = m_pDBOper->GetErrDealCount(t.kind);
        std::vector<strErrDealRec> read;
        if (count > 0 && m_pDBOper->ReadErrDealTable(t.kind, m_nLanguage, count, read))
            *t.entries = std::move(read);
    }
}

void CErrHelpDlg::TickRadio(QRadioButton* radio)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so going from the first
    // radio to the second, the first setChecked(false) does nothing; checking the second then
    // clears the first.
    for (QRadioButton* r : {m_radModel1, m_radModel2, m_radModel3})
        r->setChecked(r == radio);
}

void CErrHelpDlg::OnBnClickedRadioModel1()
{
    TickRadio(m_radModel1);
    FillFaultTree(&m_pFaults1);
}

void CErrHelpDlg::OnBnClickedRadioModel2()
{
    TickRadio(m_radModel2);
    FillFaultTree(&m_pFaults2);
}

void CErrHelpDlg::OnBnClickedRadioModel3() { TickRadio(m_radModel3); }

// ---- the tree and the shown fault ------------------------------------------------------------------

void CErrHelpDlg::FillFaultTree(const std::vector<strErrDealRec>* entries)
{
    // Keeps the pointer to the entries, not a copy, so the vector must outlive its display; the
    // callers pass member vectors. An empty table leaves the root alone in the tree with nothing
    // selected.
    m_treeFault->setUpdatesEnabled(false);
    m_bFillingTree = true;
    m_treeFault->clear();
    m_pRoot = new QTreeWidgetItem(m_treeFault);
    m_pRoot->setText(0, QtUiText(m_pSoftLanguage, kUiFaultCodes));
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(entries->size()));
    // The items are built without a parent and handed over in one call, which spares the tree an
    // insertion per fault; the root owns them from then on.
    for (const strErrDealRec& entry : *entries)
        children.append(new QTreeWidgetItem(QStringList{QString::fromStdString(entry.ErrCount)}));
    m_pRoot->addChildren(children);
    m_pRoot->setExpanded(true);
    // Must be set, and the filling flag cleared, before setCurrentItem below: that call runs the
    // selection handler, which shows the first fault from this table.
    m_pShownFaults = entries;
    m_bFillingTree = false;
    m_treeFault->setUpdatesEnabled(true);
    if (m_pRoot->childCount() > 0)
        m_treeFault->setCurrentItem(m_pRoot->child(0));
}

void CErrHelpDlg::OnTvnSelchangedTreeFault(QTreeWidgetItem* item)
{
    // The item is null when the tree loses its current item, and the root is a heading without a
    // fault; in both cases the edits keep their text.
    if (item != nullptr && item != m_pRoot)
        ShowFault(item->text(0));
}

void CErrHelpDlg::ShowFault(const QString& code)
{
    // Null until the first fill.
    if (m_pShownFaults == nullptr)
        return;
    const std::string wanted = code.toStdString();
    // The code's text is the key, so if a table holds the same code twice, the first entry is
    // shown for both.
    const auto entry = std::find_if(m_pShownFaults->begin(), m_pShownFaults->end(),
                                    [&wanted](const strErrDealRec& e) { return e.ErrCount == wanted; });
    if (entry == m_pShownFaults->end())
        return;
    m_editDetails->SetText(QString::fromStdString(FaultDetailsText(m_pSoftLanguage, *entry)));
    m_editName->SetText(QString::fromStdString(entry->ErrName));
}

std::string CErrHelpDlg::FaultDetailsText(const UiTextTable* texts, const strErrDealRec& entry)
{
    std::string details = UiText(texts, kUiFaultLevel) + " : " + std::to_string(entry.ErrLevel);
    // Three breaks end the line and leave two empty ones between sections. The std::string is
    // needed because two character pointers cannot be added.
    details += std::string(kLineBreak) + kLineBreak + kLineBreak;
    details += UiText(texts, kUiFaultCauses) + " : " + kLineBreak + WithLineBreaks(entry.ErrCause);
    details += std::string(kLineBreak) + kLineBreak + kLineBreak;
    // Unlike the two headings above, this one gets no " : " here.
    details += UiText(texts, kUiFaultRemedy) + kLineBreak + WithLineBreaks(entry.ErrDeal);
    return details;
}
