/*
 * Runs the login as a frameless modal window: a picture with a strip of controls under it. DoModal
 * prepares the window through OnInitDialog and then enters the event loop, which ends when a login
 * is accepted, cancelled or refused too often. The label and message texts come from three
 * per-language lists read from the database, and built-in texts stand in for missing entries. The
 * outcome stays in members such as m_bLoginOK and m_nUserLimit, so a caller can read it after the
 * loop has ended. The picture and database objects are borrowed and may be null.
 */
#include "app/shell/CLoadDlg.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include "app/shell/QtTranslationLoader.h"
#include "widgets/CPicDraw.h"
#include "widgets/DialogFonts.h"
#include "widgets/SwallowedKeys.h"
#include "widgets/UiText.h"
#include "datastore/CDBOper.h"
#include "platform/MessageBoxService.h"

namespace {

// Entries of the login lists.
constexpr std::size_t kUserNameLabel = 0;
// These are positions within a list as loaded from the database, so the numbering has to follow
// the stored order, including the entry 3 that this dialog does not read.
constexpr std::size_t kPasswordLabel = 1;
constexpr std::size_t kWrongPassword = 2;
constexpr std::size_t kLanguageName = 4;
constexpr std::size_t kNoSuchUser = 5;
constexpr std::size_t kTooManyAttempts = 6;

// What the window shows where a login list lacks an entry (a text table shorter than the
// program expects): the controls' own captions, and plain English messages.
const char* const kUserNameCaption = "用户名";
const char* const kPasswordCaption = "密码";
const char* const kNoSuchUserFallback = "This user does not exist";
const char* const kWrongPasswordFallback = "Password input error";
// The leading space is deliberate: the text is joined on after a comma, giving "Password input
// error, too many failed attempts".
const char* const kTooManyAttemptsFallback = " too many failed attempts";

constexpr int kMinPictureWidth = 500;
constexpr int kMaxPictureWidth = 1000;
constexpr int kCornerDiameter = 30;
constexpr double kOpacity = 250.0 / 255.0;

void showOk(const QString& text, const QWidget* owner)
{
    platform::messageBoxes().show({text.toStdString(), platform::MsgCaption::None, platform::MsgButtons::Ok, owner});
}

// Overwrites a password before letting it go, so that it does not linger in freed memory.
void forget(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

// Builds the controls with their fallback captions and wires them up; positions, texts and the
// language are left to OnInitDialog, since they depend on the picture and the database.
CLoadDlg::CLoadDlg(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog),
      m_pUserLabel(new QLabel(QString::fromUtf8(kUserNameCaption), this)),
      m_pPasswordLabel(new QLabel(QString::fromUtf8(kPasswordCaption), this)), m_pUserName(new QLineEdit(this)),
      m_pPassword(new QLineEdit(this)), m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cannel"), this)),
      m_pDefine(new QRadioButton(QStringLiteral("Define"), this)),
      m_pEnglish(new QRadioButton(QStringLiteral("English"), this)),
      m_pChinese(new QRadioButton(QStringLiteral("中文"), this))
{
    setFont(ShellDlgFont());
    // The strip below the picture shows the dialog's own white background.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_pPassword->setEchoMode(QLineEdit::Password);
    // QDialog gives its push buttons auto-default behaviour, which would let Enter press one of
    // them while another control has the focus.
    m_pOk->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    // Flat buttons: a one-pixel frame, no raised edge.
    for (QPushButton* button : {m_pOk, m_pCancel})
        button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #404040; background: white; }"
                                             "QPushButton:pressed { background: #d8d8d8; }"));
    QPalette red = m_pChinese->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_pChinese->setPalette(red);
    // Key presses reach the focused child before the dialog, so keyPressEvent alone would miss
    // those a child handles itself. The casts give the braced list a single element type, without
    // which it would not compile.
    for (QWidget* control :
         {static_cast<QWidget*>(m_pUserName), static_cast<QWidget*>(m_pPassword), static_cast<QWidget*>(m_pOk),
          static_cast<QWidget*>(m_pCancel), static_cast<QWidget*>(m_pDefine), static_cast<QWidget*>(m_pEnglish),
          static_cast<QWidget*>(m_pChinese)})
        control->installEventFilter(this);
    connect(m_pOk, &QPushButton::clicked, this, &CLoadDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CLoadDlg::OnBnClickedCancel);
    // clicked is emitted for a user's click but not for setChecked, which is why OnInitDialog
    // calls ChooseLanguage itself.
    connect(m_pDefine, &QRadioButton::clicked, this, [this] { ChooseLanguage(LANG_DEFINE); });
    connect(m_pEnglish, &QRadioButton::clicked, this, [this] { ChooseLanguage(LANG_ENGLISH); });
    connect(m_pChinese, &QRadioButton::clicked, this, [this] { ChooseLanguage(LANG_CHINESE); });
}

CLoadDlg::~CLoadDlg()
{
    // Both objects belong to someone else, so the pointers are dropped and not deleted. The
    // controls go with the dialog as its Qt children.
    m_pPicDraw = nullptr;
    m_pDBOper = nullptr;
    forget(m_strUserPwd);
}

int CLoadDlg::DoModal()
{
    OnInitDialog();
    const int result = exec();
    // Nothing of the typed password outlives the dialog.
    m_pPassword->clear();
    return result;
}

// Brings the width into 500 to 1000 pixels and scales the height by the same ratio, dropping
// fractions. For example 400 x 300 becomes 500 x 375, and 1600 x 900 becomes 1000 x 562. A zero or
// negative size is returned unchanged, which also avoids a division by zero.
QSize CLoadDlg::FitPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {width, height};
    if (width < kMinPictureWidth || width > kMaxPictureWidth) {
        const float ratio = static_cast<float>(height) / static_cast<float>(width);
        width = width < kMinPictureWidth ? kMinPictureWidth : kMaxPictureWidth;
        height = static_cast<int>(static_cast<float>(width) * ratio);
    }
    return {width, height};
}

// The order matters: the window gets its size before the mask and the controls are derived from
// it, and the lists are loaded before ChooseLanguage reads the labels from them.
void CLoadDlg::OnInitDialog()
{
    int pictureWidth = CPicDraw::kDefaultPictureWidth;
    int pictureHeight = CPicDraw::kDefaultPictureHeight;
    if (m_pPicDraw != nullptr)
        m_pPicDraw->GetPictureSize(*this, pictureWidth, pictureHeight);
    const QSize picture = FitPicture(pictureWidth, pictureHeight);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Only the picture's height is centred; the strip is added below it and so lies outside the
    // centring.
    setGeometry((screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2, picture.width(),
                picture.height() + kStripHeight);

    // Rounded corners over the client area, extended by one pixel to the right and below.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), kCornerDiameter / 2.0, kCornerDiameter / 2.0);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    setWindowOpacity(kOpacity);

    LayoutControls();
    m_pUserName->setText(m_strDefaultWord);
    m_pPassword->setText(m_strDefaultWord);
    m_pDefine->hide();
    m_pChinese->setChecked(true);

    // Emptied first so that entries from an earlier run cannot remain if the load is skipped or
    // fails; Entry then returns its fallbacks.
    m_DefineList.clear();
    m_ChineseList.clear();
    m_EnglishList.clear();
    if (m_pDBOper != nullptr && m_pDBOper->LoadLoginLanguage(m_DefineList, m_ChineseList, m_EnglishList) == 1) {
        m_pDefine->setText(Entry(LANG_DEFINE, kLanguageName, m_pDefine->text()));
        m_pEnglish->setText(Entry(LANG_ENGLISH, kLanguageName, m_pEnglish->text()));
        m_pChinese->setText(Entry(LANG_CHINESE, kLanguageName, m_pChinese->text()));
    } else {
        showOk(QStringLiteral("Read DB Language Failure"), this);
    }
    ChooseLanguage(LANG_CHINESE);
}

// Places the controls by their edges, with vertical positions measured up from the window's bottom
// so that they stay in the strip whatever the picture's height. The user name box, for instance,
// runs from h - 23 to h - 5 and is 18 pixels high.
void CLoadDlg::LayoutControls()
{
    const int h = height();
    auto place = [](QWidget* control, int left, int top, int right, int bottom) {
        control->setGeometry(left, top, right - left, bottom - top);
    };
    place(m_pUserLabel, 20, h - 38, 100, h - 25);
    place(m_pPasswordLabel, 107, h - 38, 183, h - 25);
    place(m_pUserName, 20, h - 23, 100, h - 5);
    place(m_pPassword, 107, h - 23, 183, h - 5);
    place(m_pOk, 190, h - 28, 260, h - 4);
    place(m_pCancel, 265, h - 28, 335, h - 4);
    place(m_pDefine, 350, h - 25, 435, h - 8);
    place(m_pEnglish, 450, h - 25, 535, h - 8);
    place(m_pChinese, 550, h - 25, 635, h - 8);
}

// Any number other than LANG_DEFINE and LANG_ENGLISH gets the Chinese list, so there is a valid
// list for every value.
const std::vector<std::string>& CLoadDlg::ListOf(int language) const
{
    if (language == LANG_DEFINE)
        return m_DefineList;
    if (language == LANG_ENGLISH)
        return m_EnglishList;
    return m_ChineseList;
}

QString CLoadDlg::Entry(int language, std::size_t index, const QString& fallback) const
{
    const std::vector<std::string>& list = ListOf(language);
    return index < list.size() ? QString::fromStdString(list[index]) : fallback;
}

// Remembers the language, so later login messages use it too, and relabels the two input boxes.
// The language buttons keep the captions set in OnInitDialog.
void CLoadDlg::ChooseLanguage(int language)
{
    m_nLanguage = language;
    if (m_pQtTexts != nullptr)
        m_pQtTexts->Load(language);
    m_pUserLabel->setText(Entry(language, kUserNameLabel, QString::fromUtf8(kUserNameCaption)));
    m_pPasswordLabel->setText(Entry(language, kPasswordLabel, QString::fromUtf8(kPasswordCaption)));
    // The labels are transparent: the picture behind them is drawn again at once.
    repaint();
}

// Checks the typed name and password, then either accepts the dialog, leaves it open for another
// try, or rejects it once the attempts are used up.
void CLoadDlg::OnBnClickedOk()
{
    m_strUserName = m_pUserName->text().toStdString();
    m_strUserPwd = m_pPassword->text().toStdString();
    // The check works on a copy, so a failed attempt leaves m_nUserLimit as it was.
    int limit = m_nUserLimit;
    // Without a database no name can be found: say that, not that the user does not exist.
    const bool databaseOpen = m_pDBOper != nullptr && m_pDBOper->IsDBOpen();
    const int result = databaseOpen ? m_pDBOper->CheckUser(m_strUserName, m_strUserPwd, limit) : LOGIN_NO_USER;
    // The password was needed for the check only.
    forget(m_strUserPwd);
    // Only "both match" lets the user in; any other answer is a failed attempt.
    if (result == LOGIN_OK) {
        m_nUserLimit = limit;
        m_bLoginOK = true;
        accept();
        return;
    }
    // With no database there is no text table either: the built-in English text.
    const QString failure = !databaseOpen ? QtUiText(nullptr, kUiLoginWithoutDatabase)
                            : result == LOGIN_NO_USER
                                ? Entry(m_nLanguage, kNoSuchUser, QString::fromLatin1(kNoSuchUserFallback))
                                : Entry(m_nLanguage, kWrongPassword, QString::fromLatin1(kWrongPasswordFallback));
    // A try without an open database counts as well. With a limit of 3, the first two failures
    // return to the dialog and the third closes it.
    ++m_nLoginCount;
    if (m_nLoginCount < kMaxAttempts) {
        showOk(failure, this);
        return;
    }
    showOk(failure + QStringLiteral(",")
               + Entry(m_nLanguage, kTooManyAttempts, QString::fromLatin1(kTooManyAttemptsFallback)),
           this);
    m_bLoginOK = false;
    reject();
}

void CLoadDlg::OnBnClickedCancel()
{
    m_bLoginOK = false;
    reject();
}

void CLoadDlg::paintEvent(QPaintEvent*)
{
    if (m_pPicDraw == nullptr)
        return;
    QPainter painter(this);
    // The picture stops above the strip, leaving the white background visible behind the controls
    // there.
    m_pPicDraw->DrawPicture(painter, 0, 0, width(), height() - kStripHeight, 1);
}

void CLoadDlg::mousePressEvent(QMouseEvent* event)
{
    // The window has no caption: any point of the picture or the strip drags it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && windowHandle() != nullptr) {
        // The window system carries out the move from here on, so no mouse-move handling is
        // needed. It needs the native window, hence the null check above.
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CLoadDlg::keyPressEvent(QKeyEvent* event)
{
    if (IsSwallowedKey(event->key(), EnterKey::Swallowed)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true stops the key before the watched control sees it; everything else takes the
// normal path.
bool CLoadDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsSwallowedKey(static_cast<QKeyEvent*>(event)->key(), EnterKey::Swallowed))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Closing through the window system counts as a cancelled login, just like the cancel button.
void CLoadDlg::closeEvent(QCloseEvent* event)
{
    m_bLoginOK = false;
    QDialog::closeEvent(event);
}
