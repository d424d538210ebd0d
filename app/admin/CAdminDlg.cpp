// The administration dialog: its controls, pages, layout, texts and rights. The user page's
// work is in CAdminDlgUsers.cpp.
#include "app/admin/CAdminDlg.h"
#include "app/admin/WrappingButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

#include "widgets/DialogFonts.h"
#include "widgets/DialogResult.h"
#include "widgets/UiText.h"
#include "datastore/CDBOper.h"
#include "platform/MessageBoxService.h"

namespace {

// UI texts of the controls, set when the dialog starts.
struct ControlText {
    int id;
    UiTextId uiText;
};
// IDC_USER_GROUP and IDC_EXPORT_LANGUAGE are missing here on purpose of order: their pages set
// those texts each time they are opened.
constexpr ControlText kInitialTexts[] = {
    {CAdminDlg::IDC_EXIT, kUiExit},
    {CAdminDlg::IDC_FUNCODE_PAGE, kUiFunCodePage},
    {CAdminDlg::IDC_USER_PAGE, kUiUserPage},
    {CAdminDlg::IDC_LANGUAGE_PAGE, kUiLanguagePage},
    {CAdminDlg::IDC_NEW_USER, kUiNewUser},
    {CAdminDlg::IDC_CHANGE_PWD, kUiChangePassword},
    {CAdminDlg::IDC_DELETE_USER, kUiDeleteUser},
    {CAdminDlg::IDC_NEW_NAME_LABEL, kUiUserName},
    {CAdminDlg::IDC_NEW_PWD_LABEL, kUiPassword},
    {CAdminDlg::IDC_NEW_PWD_REPEAT_LABEL, kUiRepeatPassword},
    {CAdminDlg::IDC_RIGHTS_LABEL, kUiRights},
    {CAdminDlg::IDC_RIGHTS_ADMIN, kUiAdministrator},
    {CAdminDlg::IDC_RIGHTS_USER, kUiUser},
    {CAdminDlg::IDC_PWD_NOTE, kUiOwnPasswordOnly},
    {CAdminDlg::IDC_OWN_PWD_LABEL, kUiNewPassword},
    {CAdminDlg::IDC_OWN_PWD_REPEAT_LABEL, kUiRepeatNewPassword},
    {CAdminDlg::IDC_LANGUAGE_GROUP, kUiChangeLanguage},
    {CAdminDlg::IDC_DEVICE_LABEL, kUiDevice},
    {CAdminDlg::IDC_SOFT_LANGUAGE, kUiSoftLanguage},
    {CAdminDlg::IDC_DEVICE_LANGUAGE, kUiDeviceLanguage},
    {CAdminDlg::IDC_IMPORT_LANGUAGE_LABEL, kUiImportLanguageLabel},
    {CAdminDlg::IDC_FUNCODE_GROUP, kUiFunCodeGroup},
    {CAdminDlg::IDC_EXPORT_FUNCODE_LABEL, kUiExportFunCodeLabel},
    {CAdminDlg::IDC_EXPORT_FUNCODE, kUiExport},
    {CAdminDlg::IDC_IMPORT_FUNCODE_LABEL, kUiImportFunCodeLabel},
};

// What a page shows besides the page row and the exit button.
constexpr int kUserPageControls[] = {CAdminDlg::IDC_USER_GROUP, CAdminDlg::IDC_USER_LIST, CAdminDlg::IDC_NEW_USER,
                                     CAdminDlg::IDC_CHANGE_PWD, CAdminDlg::IDC_DELETE_USER};

// Marks the controls that survive every page change. Both hiding functions skip them, so
// LayoutStartPage() alone decides which page buttons are visible.
bool isPageRowOrExit(int id)
{
    return id == CAdminDlg::IDC_EXIT || id == CAdminDlg::IDC_FUNCODE_PAGE || id == CAdminDlg::IDC_USER_PAGE
           || id == CAdminDlg::IDC_LANGUAGE_PAGE;
}

// Marks what HidePanels() leaves standing, so that the user list and its three buttons stay
// visible above the new-user and password panels.
bool isUserPageControl(int id)
{
    for (const int control : kUserPageControls)
        if (control == id)
            return true;
    return false;
}

// A cell of the current row as text; a column the table lacks reads as empty.
std::string textOf(const platform::ado::Recordset& rows, const char* column)
{
    // The field is looked up before it is read, so a table without the column gives an empty cell
    // and the rest of the row can still be shown.
    return rows.HasField(column) ? rows.GetString(column) : std::string();
}

void makeTransparentLabel(QLabel* label)
{
    // Plain text keeps Qt from guessing the format, so a caption that happens to contain markup
    // characters is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

// Registers a control under its number and hands it back with its own type, so the caller can also
// keep a typed pointer. The map holds plain pointers; the control belongs to its Qt parent.
// Numbers must be unique, as a second control under the same number would replace the first in the
// map and no longer be hidden or placed with its page.
template <typename T>
T* CAdminDlg::Add(int id, T* control)
{
    m_Controls[id] = control;
    // Children that are not explicitly hidden appear together with their parent, which would show
    // the controls of all pages at once.
    control->hide();
    return control;
}

// The order matters. The font is set before the controls exist because SetupList() derives row and
// header heights from it, and the handlers come last because ConnectHandlers() looks the controls
// up in the map that CreateControls() fills.
CAdminDlg::CAdminDlg(QWidget* parent) : CaptionedDialog(parent, EnterKey::Passes), m_pClient(new QWidget(this))
{
    setWindowTitle(QStringLiteral(" "));
    setFont(ShellDlgFont());
    CreateControls();
    ConnectHandlers();
}

CAdminDlg::~CAdminDlg()
{
    m_pDBOper = nullptr;
    m_pExcelDataIO = nullptr;
}

// To be called before DoModal(): the start page is laid out from m_nUserLimit while the dialog is
// being shown, and a later change does not lay out the page row again.
void CAdminDlg::SetLoginUser(const strUserInfor& user)
{
    m_nUserLimit = user.nUserLimit;
    m_strUserName = user.UserName;
}

int CAdminDlg::DoModal()
{
    // Clearing the flag makes the next show event initialise again, so a second run of the same
    // object starts on the start page with freshly read lists.
    m_bInitialised = false;
    return CaptionedDialog::DoModal();
}

QWidget* CAdminDlg::Control(int id) const
{
    // find() is used instead of the index operator, which would insert a null entry for an unknown
    // number; the loops over m_Controls call their entries without a null check.
    const auto found = m_Controls.find(id);
    return found != m_Controls.end() ? found->second : nullptr;
}

// The map is sorted by key, which gives the ascending order without a separate sort.
std::vector<int> CAdminDlg::ControlIds() const
{
    std::vector<int> ids;
    for (const auto& entry : m_Controls)
        ids.push_back(entry.first);
    return ids;
}

// Builds every control once, hidden and without a position; the page functions place and show them
// later. The captions given here last only until SetInitialTexts() or a page function replaces
// them. The member pointers kept here are second references to map entries, and all controls are
// children of m_pClient, which deletes them.
void CAdminDlg::CreateControls()
{
    // Group boxes first, so that the controls they frame lie above them.
    Add(IDC_USER_GROUP, new QGroupBox(QStringLiteral("用户管理"), m_pClient));
    Add(IDC_NEW_USER_GROUP, new QGroupBox(QStringLiteral("新建用户"), m_pClient));
    Add(IDC_PWD_GROUP, new QGroupBox(QStringLiteral("修改密码"), m_pClient));
    Add(IDC_LANGUAGE_GROUP, new QGroupBox(QStringLiteral("更改语言"), m_pClient));
    Add(IDC_FUNCODE_GROUP, new QGroupBox(QStringLiteral("功能码更改"), m_pClient));

    auto* exitButton = Add(IDC_EXIT, new QPushButton(QStringLiteral("跳过"), m_pClient));
    exitButton->setDefault(true);
    // The page buttons are multi-line: their English captions take two lines.
    Add(IDC_FUNCODE_PAGE, new WrappingButton(QStringLiteral("功能码信息管理"), m_pClient));
    Add(IDC_USER_PAGE, new WrappingButton(QStringLiteral("用户管理"), m_pClient));
    Add(IDC_LANGUAGE_PAGE, new WrappingButton(QStringLiteral("语言管理"), m_pClient));

    m_pUserList = Add(IDC_USER_LIST, new QTableWidget(m_pClient));
    Add(IDC_NEW_USER, new QPushButton(QStringLiteral("新建用户"), m_pClient));
    Add(IDC_CHANGE_PWD, new QPushButton(QStringLiteral("密码更改"), m_pClient));
    Add(IDC_DELETE_USER, new QPushButton(QStringLiteral("删除用户"), m_pClient));

    Add(IDC_NEW_NAME_LABEL, new QLabel(QStringLiteral("用户名"), m_pClient));
    m_pNewName = Add(IDC_NEW_NAME, new QLineEdit(m_pClient));
    Add(IDC_NEW_PWD_LABEL, new QLabel(QStringLiteral("输入密码"), m_pClient));
    m_pNewPwd = Add(IDC_NEW_PWD, new QLineEdit(m_pClient));
    Add(IDC_NEW_PWD_REPEAT_LABEL, new QLabel(QStringLiteral("再次输入密码"), m_pClient));
    m_pNewPwdRepeat = Add(IDC_NEW_PWD_REPEAT, new QLineEdit(m_pClient));
    Add(IDC_RIGHTS_LABEL, new QLabel(QStringLiteral("用户权限"), m_pClient));
    m_pAdminBox = Add(IDC_RIGHTS_ADMIN, new QCheckBox(QStringLiteral("管理员"), m_pClient));
    m_pUserBox = Add(IDC_RIGHTS_USER, new QCheckBox(QStringLiteral("用户"), m_pClient));
    Add(IDC_NEW_USER_OK, new QPushButton(QStringLiteral("确定"), m_pClient));

    auto* note = Add(IDC_PWD_NOTE, new QLabel(QStringLiteral("Only can amend own password"), m_pClient));
    // The palette is changed as a copy and then set back, so only this label turns red and the
    // other labels keep the inherited colour.
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    note->setPalette(red);
    Add(IDC_OWN_PWD_LABEL, new QLabel(QStringLiteral("输入新密码"), m_pClient));
    m_pOwnPwd = Add(IDC_OWN_PWD, new QLineEdit(m_pClient));
    Add(IDC_OWN_PWD_REPEAT_LABEL, new QLabel(QStringLiteral("再次输入新密码"), m_pClient));
    m_pOwnPwdRepeat = Add(IDC_OWN_PWD_REPEAT, new QLineEdit(m_pClient));
    Add(IDC_CHANGE_PWD_OK, new QPushButton(QStringLiteral("True"), m_pClient));

    Add(IDC_DEVICE_LABEL, new QLabel(QStringLiteral("设备信息"), m_pClient));
    m_pDeviceList = Add(IDC_DEVICE_LIST, new QTableWidget(m_pClient));
    Add(IDC_SOFT_LANGUAGE, new QRadioButton(QStringLiteral("Radio1"), m_pClient));
    Add(IDC_DEVICE_LANGUAGE, new QRadioButton(QStringLiteral("Radio1"), m_pClient));
    Add(IDC_EXPORT_LANGUAGE, new QPushButton(QStringLiteral("导出"), m_pClient));
    Add(IDC_IMPORT_LANGUAGE_LABEL, new QLabel(QStringLiteral("语言Excel模板导入"), m_pClient));
    Add(IDC_LANGUAGE_PATH, new QLineEdit(m_pClient));
    Add(IDC_BROWSE_LANGUAGE, new QPushButton(QStringLiteral("..."), m_pClient));
    Add(IDC_IMPORT_LANGUAGE_OK, new QPushButton(QStringLiteral("确定"), m_pClient));
    Add(IDC_EXPORT_FUNCODE_LABEL, new QLabel(QStringLiteral("功能码Excel表导出"), m_pClient));
    Add(IDC_EXPORT_FUNCODE, new QPushButton(QStringLiteral("导出"), m_pClient));
    Add(IDC_IMPORT_FUNCODE_LABEL, new QLabel(QStringLiteral("功能码Excel模板导入"), m_pClient));
    Add(IDC_FUNCODE_PATH, new QLineEdit(m_pClient));
    Add(IDC_BROWSE_FUNCODE, new QPushButton(QStringLiteral("..."), m_pClient));
    Add(IDC_IMPORT_FUNCODE_OK, new QPushButton(QStringLiteral("确定"), m_pClient));

    // A group box's title sits on its frame line, the frame spanning the box's whole rectangle.
    for (auto& [id, control] : m_Controls)
        if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #b4b4b4; border-radius: 2px;"
                                                " margin-top: 6px; padding-top: 6px; }"
                                                "QGroupBox::title { subcontrol-origin: margin; left: 7px;"
                                                " padding: 0px 2px; }"));
    for (QLineEdit* password : {m_pNewPwd, m_pNewPwdRepeat, m_pOwnPwd, m_pOwnPwdRepeat})
        password->setEchoMode(QLineEdit::Password);
    for (auto& [id, control] : m_Controls)
        if (auto* label = qobject_cast<QLabel*>(control))
            makeTransparentLabel(label);

    // The rights boxes are a pair that may both be clear, so they are not an exclusive group.
    m_pAdminBox->setAutoExclusive(false);
    m_pUserBox->setAutoExclusive(false);

    // The column widths add up to 380 pixels, while the user page makes the list 403 wide (22 to
    // 450 - 25 = 425). The remaining 23 pixels are left for the frame and a vertical scroll bar.
    // The device columns need 360 of the same width.
    SetupList(m_pUserList,
              {{QStringLiteral("Name"), 170}, {QStringLiteral("Limit"), 170}, {QStringLiteral("..."), 40}});
    SetupList(
        m_pDeviceList,
        {{QStringLiteral("Device"), 120}, {QStringLiteral("SoftVersion"), 120}, {QStringLiteral("AmendTime"), 120}});
}

// Gives both lists the same look: read-only, whole rows selectable, fixed column widths. Each pair
// holds a column's header and its width in pixels.
void CAdminDlg::SetupList(QTableWidget* list, const std::vector<std::pair<QString, int>>& columns)
{
    // The columns must exist before the headers are set, because Qt drops labels for columns
    // beyond the current count.
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const auto& column : columns)
        headers << column.first;
    list->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        list->setColumnWidth(c, columns[static_cast<std::size_t>(c)].second);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(false);
    // The header and row heights follow the font instead of being fixed: with a font height of 13
    // pixels the header gets 19 and each row 17.
    list->horizontalHeader()->setFixedHeight(list->fontMetrics().height() + 6);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ctrl and Shift can select several rows at once, so code working on the selection has to
    // expect more than one row.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->setFrameShape(QFrame::StyledPanel);
    list->setFrameShadow(QFrame::Sunken);
}

void CAdminDlg::ConnectHandlers()
{
    // The cast is unchecked, so only numbers of push buttons, check boxes and radio buttons may be
    // passed. The clicked signal is not emitted by setChecked(), so a handler can set or clear a
    // box from code without calling another handler.
    auto onClick = [this](int id, void (CAdminDlg::*handler)()) {
        connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this, handler);
    };
    onClick(IDC_EXIT, &CAdminDlg::OnBnClickedOk);
    onClick(IDC_FUNCODE_PAGE, &CAdminDlg::OnBnClickedFunCodeManage);
    onClick(IDC_USER_PAGE, &CAdminDlg::OnBnClickedUserManage);
    onClick(IDC_LANGUAGE_PAGE, &CAdminDlg::OnBnClickedLanguageManage);
    onClick(IDC_NEW_USER, &CAdminDlg::OnBnClickedNewUser);
    onClick(IDC_CHANGE_PWD, &CAdminDlg::OnBnClickedChangePwd);
    onClick(IDC_NEW_USER_OK, &CAdminDlg::OnBnClickedNewUserOk);
    onClick(IDC_CHANGE_PWD_OK, &CAdminDlg::OnBnClickedChangePwdOk);
    onClick(IDC_DELETE_USER, &CAdminDlg::OnBnClickedDeleteUser);
    onClick(IDC_RIGHTS_ADMIN, &CAdminDlg::OnBnClickedRadioAdmin);
    onClick(IDC_RIGHTS_USER, &CAdminDlg::OnBnClickedRadioUser);
    onClick(IDC_SOFT_LANGUAGE, &CAdminDlg::OnBnClickedRadioSoftLanguage);
    onClick(IDC_DEVICE_LANGUAGE, &CAdminDlg::OnBnClickedRadioDeviceLanguage);
    onClick(IDC_EXPORT_LANGUAGE, &CAdminDlg::OnBnClickedExportLanguage);
    onClick(IDC_BROWSE_LANGUAGE, &CAdminDlg::OnBnClickedBrowseLanguage);
    onClick(IDC_IMPORT_LANGUAGE_OK, &CAdminDlg::OnBnClickedImportLanguageOk);
    onClick(IDC_EXPORT_FUNCODE, &CAdminDlg::OnBnClickedExportFunCode);
    onClick(IDC_BROWSE_FUNCODE, &CAdminDlg::OnBnClickedBrowseFunCode);
    onClick(IDC_IMPORT_FUNCODE_OK, &CAdminDlg::OnBnClickedImportFunCodeOk);
    // Two signals are needed: cellClicked also comes when the clicked row is already selected,
    // while itemSelectionChanged also covers selection by keyboard.
    connect(m_pDeviceList, &QTableWidget::cellClicked, this, &CAdminDlg::OnNMClickListDevice);
    connect(m_pDeviceList, &QTableWidget::itemSelectionChanged, this, &CAdminDlg::OnLvnItemchangedListDevice);
}

void CAdminDlg::showEvent(QShowEvent* event)
{
    // A dialog can receive several show events in one run, for instance when it is restored after
    // being minimised. The flag limits the initialisation to the first, and it is set before the
    // call so that a show event arriving during the initialisation cannot start it again.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    CaptionedDialog::showEvent(event);
}

void CAdminDlg::resizeEvent(QResizeEvent* event)
{
    // Keeps the client area inside the painted title bar and frame whenever the window's size
    // changes.
    m_pClient->setGeometry(rect().marginsRemoved(kTitleBarMetrics.clientMargins()));
    CaptionedDialog::resizeEvent(event);
}

// The steps build on each other: PlaceDialog() centres with the screen size, m_rcDialog records
// the placed window, and LayoutStartPage() takes its width from that. The data and text pointers
// have to be set before this runs, as the lists and captions are filled from them.
void CAdminDlg::OnInitDialog()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    m_nScreenWidth = screen.width();
    m_nScreenHeight = screen.height();
    m_page = Page::Start;
    PlaceDialog(kStartHeight);
    // Taken once per run and not updated when a page changes the height. The page functions here
    // read only its width, which PlaceDialog() holds at kWidth, so the old height does no harm to
    // the layout.
    m_rcDialog = geometry();
    LayoutStartPage();
    FillDeviceList();
    FillUserList();
    SetInitialTexts();
}

void CAdminDlg::PlaceDialog(int height)
{
    setFixedSize(kWidth, height);
    // On a 1920 x 1080 screen the start page lands at (735, 455); the user page, 370 high, moves
    // up to (735, 355). The window therefore grows evenly upwards and downwards as pages change.
    move((m_nScreenWidth - kWidth) / 2, (m_nScreenHeight - height) / 2);
    // Qt may deliver the resize event only later, in particular while the dialog is still hidden.
    // Setting the client area here as well gives LayoutStartPage() its true width straight away.
    m_pClient->setGeometry(rect().marginsRemoved(kTitleBarMetrics.clientMargins()));
}

void CAdminDlg::Place(int id, int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive edges: the start page's exit button, 185 to 265 and 85 to
    // 115, becomes 80 x 30 pixels. An unknown number is ignored.
    if (QWidget* control = Control(id))
        control->setGeometry(left, top, right - left, bottom - top);
}

// Chooses the setter by the control's class; check boxes and radio buttons count as buttons. Line
// edits, tables and unknown numbers match no branch and are left as they are, since qobject_cast
// gives null for a null pointer too.
void CAdminDlg::SetText(int id, UiTextId uiText)
{
    const QString text = QtUiText(m_pSoftLanguage, uiText);
    QWidget* control = Control(id);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

void CAdminDlg::SetInitialTexts()
{
    for (const ControlText& entry : kInitialTexts)
        SetText(entry.id, entry.uiText);
}

// Arranges the page row for the user's rights: three buttons for super users, two for everyone
// else. The page functions never place the row again, which works because the width is the same on
// all pages.
void CAdminDlg::LayoutStartPage()
{
    HideEverything();
    const int w = m_rcDialog.width();
    // The right-hand page button keeps the row's left margin from the frame: the client area
    // here is narrower than the dialog's width by the painted frame on both sides.
    const int rowRight = m_pClient->width() - kPageRowMargin;
    if (m_nUserLimit == UL_SUPER) {
        // With w = 450, t is 150: the buttons span 8 to 145, 159 to 295, and 309 to 440 or
        // rowRight, whichever is smaller.
        const int t = w / 3;
        Place(IDC_FUNCODE_PAGE, kPageRowMargin, 20, t - 5, 60);
        Place(IDC_USER_PAGE, t + 9, 20, 2 * t - 5, 60);
        Place(IDC_LANGUAGE_PAGE, 2 * t + 9, 20, std::min(3 * t - 10, rowRight), 60);
        Control(IDC_FUNCODE_PAGE)->show();
    } else {
        // With w = 450, t is 225: the two buttons span 8 to 220, and 234 to 440 or rowRight,
        // whichever is smaller.
        const int t = w / 2;
        // HideEverything() skips the page row, so this button has to be hidden here in case an
        // earlier run of the dialog showed it to a super user.
        Control(IDC_FUNCODE_PAGE)->hide();
        Place(IDC_USER_PAGE, kPageRowMargin, 20, t - 5, 60);
        Place(IDC_LANGUAGE_PAGE, t + 9, 20, std::min(2 * t - 10, rowRight), 60);
    }
    Control(IDC_USER_PAGE)->show();
    Control(IDC_LANGUAGE_PAGE)->show();
    Place(IDC_EXIT, 185, 85, 265, 115);
    Control(IDC_EXIT)->show();
}

// Clears the area below the page row before another page is shown. Without it, controls of the
// previous page would remain, as the pages reuse the same pixels.
void CAdminDlg::HideEverything()
{
    for (auto& [id, control] : m_Controls)
        if (!isPageRowOrExit(id))
            control->hide();
}

// The milder form of HideEverything() for the two panels below the user list: it removes the panel
// that was open but keeps the list and its buttons.
void CAdminDlg::HidePanels()
{
    for (auto& [id, control] : m_Controls)
        if (!isPageRowOrExit(id) && !isUserPageControl(id))
            control->hide();
}

void CAdminDlg::ShowControls(std::initializer_list<int> ids)
{
    for (const int id : ids)
        if (QWidget* control = Control(id))
            control->show();
}

// The common last step of every page function. It records the open page for CurrentPage() and
// requests a repaint, since the window has changed its size.
void CAdminDlg::FinishPage(Page page)
{
    m_page = page;
    SetText(IDC_EXIT, kUiExit);
    update();
}

// Opens the user page, and also closes an open new-user or password panel, because
// HideEverything() hides those too and the window shrinks back to its height.
void CAdminDlg::OnBnClickedUserManage()
{
    const int w = m_rcDialog.width();
    const int t = w / 3;
    PlaceDialog(kUserPageHeight);
    HideEverything();
    ShowControls({IDC_NEW_USER, IDC_CHANGE_PWD, IDC_DELETE_USER, IDC_USER_GROUP, IDC_USER_LIST});
    Place(IDC_USER_LIST, 22, 110, w - 25, 240);
    // With t = 150 the three buttons span 20 to 130, 170 to 280 and 320 to 425, inside the group
    // frame that runs from 15 to 433.
    Place(IDC_NEW_USER, 20, 260, t - 20, 285);
    Place(IDC_CHANGE_PWD, t + 20, 260, 2 * t - 20, 285);
    Place(IDC_DELETE_USER, 2 * t + 20, 260, 3 * t - 25, 285);
    Place(IDC_USER_GROUP, 15, 85, w - 17, 295);
    Place(IDC_EXIT, t + 20, 305, 2 * t - 20, 330);
    SetText(IDC_USER_GROUP, kUiUserPage);
    FinishPage(Page::Users);
}

// Extends the user page downwards with the fields for a new user. It neither places the list nor
// shows the page's three buttons, so it relies on OnBnClickedUserManage() having laid them out
// first.
void CAdminDlg::OnBnClickedNewUser()
{
    const int w = m_rcDialog.width();
    HidePanels();
    ShowControls({IDC_USER_LIST, IDC_NEW_USER_GROUP, IDC_NEW_NAME_LABEL, IDC_NEW_NAME, IDC_NEW_PWD_LABEL, IDC_NEW_PWD,
                  IDC_NEW_PWD_REPEAT_LABEL, IDC_NEW_PWD_REPEAT, IDC_RIGHTS_LABEL, IDC_RIGHTS_ADMIN, IDC_RIGHTS_USER,
                  IDC_NEW_USER_OK});
    PlaceDialog(kNewUserHeight);
    // The panel starts at 310, below the user group that ends at 295, so both frames stay visible
    // together.
    Place(IDC_NEW_USER_GROUP, 15, 310, w - 17, 538);
    Place(IDC_NEW_NAME_LABEL, 37, 335, w - 30, 350);
    Place(IDC_NEW_NAME, 37, 350, 175, 370);
    Place(IDC_NEW_PWD_LABEL, 37, 380, w - 30, 395);
    Place(IDC_NEW_PWD, 37, 395, 175, 415);
    Place(IDC_NEW_PWD_REPEAT_LABEL, 37, 425, w - 30, 440);
    Place(IDC_NEW_PWD_REPEAT, 37, 440, 175, 460);
    Place(IDC_RIGHTS_LABEL, 37, 470, 100, 485);
    // The rights boxes are as wide as their captions need (the English "Administrator" is wider
    // than its place), the second one moving right to make room.
    const int adminRight = std::max(100, 37 + Control(IDC_RIGHTS_ADMIN)->sizeHint().width());
    // If the administrator box needs 95 pixels, adminRight is 132 and the user box starts at 140.
    // If it needs only 50, the minimums apply: adminRight is 100 and the user box starts at 120.
    // The user box gets at least 80 pixels in either case.
    const int userLeft = std::max(120, adminRight + 8);
    const int userRight = std::max(userLeft + 80, userLeft + Control(IDC_RIGHTS_USER)->sizeHint().width());
    Place(IDC_RIGHTS_ADMIN, 37, 485, adminRight, 505);
    Place(IDC_RIGHTS_USER, userLeft, 485, userRight, 505);
    Place(IDC_NEW_USER_OK, 37, 512, 100, 532);
    Place(IDC_EXIT, 195, 545, 265, 570);
    FinishPage(Page::NewUser);
}

// Opens the password panel in the place of the new-user panel. Both start at 310 and use the same
// column of fields, so HidePanels() must run first or they would overlap. Like the new-user panel,
// it expects the user page to be laid out already.
void CAdminDlg::OnBnClickedChangePwd()
{
    const int w = m_rcDialog.width();
    HidePanels();
    ShowControls({IDC_OWN_PWD_LABEL, IDC_OWN_PWD, IDC_OWN_PWD_REPEAT_LABEL, IDC_OWN_PWD_REPEAT, IDC_CHANGE_PWD_OK,
                  IDC_PWD_GROUP, IDC_PWD_NOTE});
    PlaceDialog(kChangePasswordHeight);
    Place(IDC_PWD_GROUP, 15, 310, w - 17, 475);
    Place(IDC_PWD_NOTE, 37, 330, 200, 345);
    Place(IDC_OWN_PWD_LABEL, 37, 350, w - 30, 365);
    Place(IDC_OWN_PWD, 37, 365, 175, 385);
    Place(IDC_OWN_PWD_REPEAT_LABEL, 37, 395, w - 30, 410);
    Place(IDC_OWN_PWD_REPEAT, 37, 410, 175, 430);
    Place(IDC_CHANGE_PWD_OK, 37, 443, 100, 465);
    Place(IDC_EXIT, 195, 485, 265, 510);
    FinishPage(Page::ChangePassword);
}

// Shows the device list with the language controls. The list and its label are shared with the
// function-code page, which puts them elsewhere, so both pages have to place them each time they
// open.
void CAdminDlg::OnBnClickedLanguageManage()
{
    const int w = m_rcDialog.width();
    HideEverything();
    ShowControls({IDC_DEVICE_LIST, IDC_SOFT_LANGUAGE, IDC_DEVICE_LANGUAGE, IDC_DEVICE_LABEL, IDC_LANGUAGE_GROUP,
                  IDC_EXPORT_LANGUAGE, IDC_IMPORT_LANGUAGE_LABEL, IDC_LANGUAGE_PATH, IDC_IMPORT_LANGUAGE_OK,
                  IDC_BROWSE_LANGUAGE});
    // The import button is disabled on every opening of the page, even when the path field still
    // shows a path from before.
    Control(IDC_IMPORT_LANGUAGE_OK)->setEnabled(false);
    PlaceDialog(kLanguagePageHeight);
    Place(IDC_LANGUAGE_GROUP, 10, 80, w - 15, 390);
    Place(IDC_DEVICE_LABEL, 30, 105, w - 30, 120);
    Place(IDC_DEVICE_LIST, 22, 120, w - 25, 260);
    Place(IDC_SOFT_LANGUAGE, 30, 270, 210, 300);
    Place(IDC_DEVICE_LANGUAGE, 220, 270, 420, 300);
    Place(IDC_EXPORT_LANGUAGE, 30, 303, 130, 324);
    Place(IDC_IMPORT_LANGUAGE_LABEL, 30, 333, 200, 349);
    Place(IDC_LANGUAGE_PATH, 30, 350, w - 100, 370);
    // The browse and import buttons stand one above the other at 370 to 420, to the right of the
    // path field, which ends at 350.
    Place(IDC_BROWSE_LANGUAGE, w - 80, 335, w - 30, 357);
    Place(IDC_IMPORT_LANGUAGE_OK, w - 80, 363, w - 30, 383);
    Place(IDC_EXIT, 170, 399, w - 180, 424);
    SetText(IDC_EXPORT_LANGUAGE, kUiExport);
    FinishPage(Page::Language);
}

void CAdminDlg::OnBnClickedFunCodeManage()
{
    // The button is hidden for everyone but super users; the page checks the rights itself.
    if (m_nUserLimit != UL_SUPER)
        return;
    // Reached by super users only; for others the function has already returned, before anything
    // was hidden or resized, so the open page stays intact.
    const int w = m_rcDialog.width();
    HideEverything();
    ShowControls({IDC_DEVICE_LIST, IDC_DEVICE_LABEL, IDC_EXPORT_FUNCODE, IDC_EXPORT_FUNCODE_LABEL, IDC_FUNCODE_GROUP,
                  IDC_FUNCODE_PATH, IDC_IMPORT_FUNCODE_OK, IDC_IMPORT_FUNCODE_LABEL, IDC_BROWSE_FUNCODE});
    // As on the language page, reopening the page disables the import button again.
    Control(IDC_IMPORT_FUNCODE_OK)->setEnabled(false);
    PlaceDialog(kFunCodePageHeight);
    // The group starts 20 pixels lower than on the language page, and the device label and list
    // move down by the same amount.
    Place(IDC_FUNCODE_GROUP, 10, 100, w - 15, 390);
    Place(IDC_DEVICE_LABEL, 30, 125, w - 30, 140);
    Place(IDC_DEVICE_LIST, 22, 140, w - 25, 280);
    Place(IDC_EXPORT_FUNCODE_LABEL, 30, 290, w - 30, 305);
    Place(IDC_EXPORT_FUNCODE, 30, 305, 130, 325);
    Place(IDC_IMPORT_FUNCODE_LABEL, 30, 335, w - 30, 350);
    Place(IDC_FUNCODE_PATH, 30, 350, w - 100, 370);
    Place(IDC_BROWSE_FUNCODE, w - 80, 335, w - 30, 357);
    Place(IDC_IMPORT_FUNCODE_OK, w - 80, 363, w - 30, 383);
    Place(IDC_EXIT, 170, 399, w - 180, 424);
    FinishPage(Page::FunCode);
}

void CAdminDlg::OnBnClickedOk() { done(IDOK); }

void CAdminDlg::ShowUiMessage(UiTextId uiText)
{
    platform::messageBoxes().show(
        {UiText(m_pSoftLanguage, uiText), platform::MsgCaption::Application, platform::MsgButtons::Ok, this});
}

// ---- device models ---------------------------------------------------------------------------

void CAdminDlg::FillDeviceList()
{
    // Emptying the table can itself emit itemSelectionChanged and run its handler. The mark is
    // therefore reset after this line, not before, so that nothing the handler stored there
    // survives.
    m_pDeviceList->setRowCount(0);
    m_nDeviceCount = 0;
    m_nSelectionMark = -1;
    // With the mark at -1 this clears the stored device texts, so no export or import can go on
    // using a device from the old list.
    ReadSelectedDevice();
    // Without a data store the result is null and the list simply stays empty.
    const RecordsetPtr rows = m_pDBOper != nullptr ? m_pDBOper->GetDeviceInfRecordset() : nullptr;
    // Stored before the early return, so that an empty or failed read also replaces the previous
    // rows.
    m_pListRows = rows;
    if (!rows || rows->RecordCount() == 0)
        return;
    m_nDeviceCount = static_cast<int>(rows->RecordCount());
    int row = 0;
    // Rows are added in the order of the recordset from its first record, so table row n shows
    // record n, counted from 0.
    for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext(), ++row) {
        m_pDeviceList->insertRow(row);
        // The order must match the headers given in CreateControls(): Version goes under
        // "SoftVersion". The texts are read here because the recordset exposes only its current
        // row.
        const std::string columns[] = {textOf(*rows, "Device"), textOf(*rows, "Version"), textOf(*rows, "AmendTime")};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(columns[c]));
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item. The row has to exist already, which is why
            // insertRow() comes first.
            m_pDeviceList->setItem(row, c, item);
        }
    }
}
