/*
 * Shows one record for editing and turns the entry into a raw value, leaving the rules for kinds
 * and ranges to the edit functions. Showing the window builds m_Form from the public fields, and
 * ApplyForm copies it onto the widgets. A choice in the first list updates the form through
 * OnFunctionChosen, and OK passes form and entries to EncodeParamEditor. The public fields must be
 * set before the window is shown, and m_nNewValue is set only when the result is IDOK.
 */
#include "pages/editors/CShowParamDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "pages/editors/EditorLook.h"
#include "pages/label/CStaX.h"
#include "platform/MessageBoxService.h"
#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/DialogUnits.h"
#include "widgets/UiText.h"

namespace {

constexpr int kDroppedWidth = 200;

// Caption rectangles in dialog units: beside their value fields, or (the captions carrying
// the values) over the value fields as well.
struct CaptionPlace {
    int x, y, w, wideW;
};
// One index picks the rectangle here, the label in m_apCaptions and the text in m_Form.captions,
// so the rows must keep the order of edit::Caption.
constexpr std::array<CaptionPlace, edit::kCaptionCount> kCaptionPlaces = {{
    {8, 8, 70, 160},    // group
    {176, 8, 70, 168},  // code
    {8, 22, 70, 336},   // name
    {8, 36, 70, 160},   // range
    {8, 50, 70, 336},   // factory
    {176, 36, 70, 168}, // modify mode
    {8, 80, 70, 70},    // current value
}};

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// Clearing, adding the first item and selecting can each emit currentIndexChanged, so callers hold
// m_bFilling meanwhile. A selected value of -1 leaves no item chosen.
void fillList(QComboBox* combo, const edit::ChoiceList& list)
{
    combo->clear();
    for (const std::string& text : list.texts)
        combo->addItem(fromStd(text));
    combo->setCurrentIndex(list.selected);
    combo->setEnabled(list.enabled);
    combo->setVisible(list.shown);
}

void showText(QLabel* label, const std::string& text)
{
    label->setText(fromStd(text));
    label->setVisible(!text.empty());
}

} // namespace

CShowParamDlg::CShowParamDlg(QWidget* parent)
    : CaptionedDialog(parent, EnterKey::Passes), m_pGroup(new QLabel(this)), m_pName(new QLabel(this)),
      m_pFactory(new QLabel(this)), m_pCode(new QLabel(this)), m_pRange(new QLabel(this)),
      m_pModifyMode(new QLabel(this)), m_pEdit1(new QLineEdit(this)), m_pEdit2(new QLineEdit(this)),
      m_pList1(new QComboBox(this)), m_pList2(new QComboBox(this)), m_pUnit1(new QLabel(QStringLiteral("单位1"), this)),
      m_pUnit2(new QLabel(QStringLiteral("单位2"), this)), m_pListLabel1(new QLabel(this)),
      m_pListLabel2(new QLabel(this)), m_pOk(new QPushButton(QStringLiteral("修改并下载"), this)),
      m_pCancel(new QPushButton(QStringLiteral("退出"), this))
{
    setFont(ShellDlgFont());
    for (CStaX*& caption : m_apCaptions)
        caption = MakeEditorCaption(this);
    // Plain text keeps Qt from guessing rich text, so markup characters in a value are shown as
    // they stand.
    for (QLabel* label : {m_pGroup, m_pName, m_pFactory, m_pCode, m_pRange, m_pModifyMode, m_pUnit1, m_pUnit2,
                          m_pListLabel1, m_pListLabel2})
        label->setTextFormat(Qt::PlainText);
    for (QComboBox* list : {m_pList1, m_pList2}) {
        list->setMaxVisibleItems(12);
        list->view()->setMinimumWidth(kDroppedWidth);
    }
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CShowParamDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(m_pList1, &QComboBox::currentIndexChanged, this, &CShowParamDlg::OnCbnSelchangeComboValue);
    LayoutControls();
}

CShowParamDlg::~CShowParamDlg() = default;

// In each column the edit field and the list start at the same point, and the list, 124 units
// wide, also reaches over the unit label. The form's shown flags decide what is visible.
void CShowParamDlg::LayoutControls()
{
    const DialogUnits& du = kShellDlg8Units;
    SetClientSize(du.size(352, 142));
    const auto place = [&du](QWidget* widget, int x, int y, int w, int h) {
        widget->setGeometry(ClientToWindow(du.rect(x, y, w, h)));
    };
    place(m_pGroup, 80, 8, 92, 10);
    place(m_pCode, 248, 8, 96, 10);
    place(m_pName, 80, 22, 264, 10);
    place(m_pRange, 80, 36, 92, 10);
    place(m_pModifyMode, 248, 36, 96, 10);
    place(m_pFactory, 80, 50, 264, 10);
    place(m_pListLabel1, 80, 66, 124, 10);
    place(m_pListLabel2, 212, 66, 124, 10);
    place(m_pEdit1, 80, 78, 60, 13);
    place(m_pUnit1, 144, 80, 64, 10);
    place(m_pEdit2, 212, 78, 60, 13);
    place(m_pUnit2, 276, 80, 68, 10);
    place(m_pList1, 80, 78, 124, 14);
    place(m_pList2, 212, 78, 124, 14);
    place(m_pOk, 92, 116, 76, 16);
    place(m_pCancel, 186, 116, 76, 16);
}

void CShowParamDlg::showEvent(QShowEvent* event)
{
    // Rebuilding the form before the base class handles the event replaces whatever was typed in
    // an earlier run.
    OnInitDialog();
    CaptionedDialog::showEvent(event);
}

// At most one of param and bit is set, chosen by m_bFromParam. The records and the bit table are
// borrowed, so they must outlive the dialog's run.
edit::ParamEditorInput CShowParamDlg::Input() const
{
    edit::ParamEditorInput input;
    input.deviceKind = m_nDeviceModel;
    input.param = m_bFromParam ? m_pParam : nullptr;
    input.bit = m_bFromParam ? nullptr : m_pBitParam;
    input.shownBits = m_BitTable;
    input.running = m_bRunning;
    input.engineKnown = m_bEngineKnown;
    input.factoryText = m_strFactory.toStdString();
    input.texts = m_pSoftLanguage;
    return input;
}

void CShowParamDlg::OnInitDialog()
{
    m_pOk->setText(QtUiText(m_pSoftLanguage, kUiModifyAndDownload));
    m_pCancel->setText(QtUiText(m_pSoftLanguage, kUiExit));
    m_Form = edit::BuildParamEditorForm(Input());
    m_bEditable = m_Form.editable;
    // A null record gives 0 for kind and operate.
    m_nKind =
        m_bFromParam ? (m_pParam != nullptr ? m_pParam->Kind : 0) : (m_pBitParam != nullptr ? m_pBitParam->Kind : 0);
    m_nOperate = m_bFromParam ? (m_pParam != nullptr ? m_pParam->Operate : 0)
                              : (m_pBitParam != nullptr ? m_pBitParam->Operate : 0);
    ApplyForm();
}

void CShowParamDlg::ApplyForm()
{
    const DialogUnits& du = kShellDlg8Units;
    // With valuesInCaptions the code caption grows from 70 to 168 units and spans 176 to 344,
    // covering the code field at 248 to 344. That is why the separate fields are hidden below.
    for (std::size_t c = 0; c < m_apCaptions.size(); ++c) {
        const CaptionPlace& at = kCaptionPlaces[c];
        m_apCaptions[c]->setGeometry(
            ClientToWindow(du.rect(at.x, at.y, m_Form.valuesInCaptions ? at.wideW : at.w, 10)));
        m_apCaptions[c]->setText(fromStd(m_Form.captions[c]));
    }
    m_pGroup->setText(fromStd(m_Form.group));
    m_pName->setText(fromStd(m_Form.name));
    m_pFactory->setText(fromStd(m_Form.factory));
    m_pCode->setText(fromStd(m_Form.code));
    m_pRange->setText(fromStd(m_Form.range));
    m_pModifyMode->setText(fromStd(m_Form.modifyMode));
    for (QLabel* field : {m_pGroup, m_pName, m_pFactory, m_pCode, m_pRange, m_pModifyMode})
        field->setVisible(!m_Form.valuesInCaptions);

    // Without this flag, refilling the first list would run OnCbnSelchangeComboValue, which
    // overwrites m_Form.list1.selected before fillList has read it.
    m_bFilling = true;
    m_pEdit1->setText(fromStd(m_Form.edit1.text));
    m_pEdit1->setVisible(m_Form.edit1.shown);
    m_pEdit2->setText(fromStd(m_Form.edit2.text));
    m_pEdit2->setVisible(m_Form.edit2.shown);
    fillList(m_pList1, m_Form.list1);
    fillList(m_pList2, m_Form.list2);
    m_bFilling = false;
    showText(m_pUnit1, m_Form.unit1);
    showText(m_pUnit2, m_Form.unit2);
    showText(m_pListLabel1, m_Form.listLabel1);
    showText(m_pListLabel2, m_Form.listLabel2);
    if (m_Form.edit1.shown)
        m_pEdit1->setFocus();
    else if (m_Form.list1.shown)
        m_pList1->setFocus();
    else
        m_pCancel->setFocus();
}

void CShowParamDlg::OnCbnSelchangeComboValue(int index)
{
    if (m_bFilling)
        return;
    // The choice is stored first because OnFunctionChosen works on the form, not the widget. Only
    // the second list's selection and enabled state are copied back; its items stay as ApplyForm
    // filled them.
    m_Form.list1.selected = index;
    edit::OnFunctionChosen(Input(), m_Form);
    m_bFilling = true;
    m_pList2->setCurrentIndex(m_Form.list2.selected);
    m_pList2->setEnabled(m_Form.list2.enabled);
    m_bFilling = false;
}

void CShowParamDlg::ShowText(int index)
{
    platform::messageBoxes().show({UiText(m_pSoftLanguage, index), platform::MsgCaption::Application,
                                   platform::MsgButtons::Ok, static_cast<QWidget*>(this)});
}

void CShowParamDlg::OnBnClickedOk()
{
    edit::EditorEntries entries;
    entries.chosen1 = m_Form.list1.shown ? m_pList1->currentIndex() : -1;
    // A hidden list reports -1. A disabled one cannot be changed by the user, so its entry comes
    // from the form.
    entries.chosen2 = !m_Form.list2.shown     ? -1
                      : m_pList2->isEnabled() ? m_pList2->currentIndex()
                                              : m_Form.list2.selected;
    entries.typed1 = m_pEdit1->text().toStdString();
    entries.typed2 = m_pEdit2->text().toStdString();
    const edit::OkResult result = edit::EncodeParamEditor(Input(), m_Form, entries);
    switch (result.outcome) {
    case edit::OkOutcome::NotEditable:
        ShowText(kUiNotEditableNow);
        done(IDCANCEL);
        return;
    case edit::OkOutcome::MotorTypeKnown:
        ShowText(kUiMotorTypeKnown);
        done(IDCANCEL);
        return;
    case edit::OkOutcome::Invalid:
        // The dialog stays open with the entries intact, so the user can correct them and press OK
        // again; the other outcomes close it.
        ShowText(kUiValueOutOfRange);
        return;
    case edit::OkOutcome::Encoded:
        m_nNewValue = result.raw;
        done(IDOK);
        return;
    }
}
