#include "app/shell/CLoadDlg.h"

#include <QGuiApplication>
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

#include "app/widgets/CPicDraw.h"
#include "datastore/CDBOper.h"
#include "platform/MessageBoxService.h"

namespace {

// Entries of the login lists.
constexpr std::size_t kUserNameLabel = 0;
constexpr std::size_t kPasswordLabel = 1;
constexpr std::size_t kWrongPassword = 2;
constexpr std::size_t kLanguageName = 4;
constexpr std::size_t kNoSuchUser = 5;
constexpr std::size_t kTooManyAttempts = 6;

constexpr int kMinPictureWidth = 500;
constexpr int kMaxPictureWidth = 1000;

bool isSwallowedKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space;
}

void showOk(const QString& text, const QWidget* owner)
{
    platform::messageBoxes().show({text.toStdString(), {}, platform::MsgButtons::Ok, owner});
}

} // namespace

CLoadDlg::CLoadDlg(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_pUserLabel(new QLabel(QStringLiteral("用户名"), this)),
      m_pPasswordLabel(new QLabel(QStringLiteral("密码"), this)), m_pUserName(new QLineEdit(this)),
      m_pPassword(new QLineEdit(this)), m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cannel"), this)),
      m_pDefine(new QRadioButton(QStringLiteral("Define"), this)),
      m_pEnglish(new QRadioButton(QStringLiteral("English"), this)),
      m_pChinese(new QRadioButton(QStringLiteral("中文"), this))
{
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pOk->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    m_pOk->setFlat(true);
    m_pCancel->setFlat(true);
    QPalette red = m_pChinese->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_pChinese->setPalette(red);
    for (QWidget* control : {static_cast<QWidget*>(m_pUserName), static_cast<QWidget*>(m_pPassword),
                             static_cast<QWidget*>(m_pOk), static_cast<QWidget*>(m_pCancel),
                             static_cast<QWidget*>(m_pDefine), static_cast<QWidget*>(m_pEnglish),
                             static_cast<QWidget*>(m_pChinese)})
        control->installEventFilter(this);
    connect(m_pOk, &QPushButton::clicked, this, &CLoadDlg::OnBnClickedOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CLoadDlg::OnBnClickedCancel);
    connect(m_pDefine, &QRadioButton::clicked, this, [this] { ChooseLanguage(LANG_DEFINE); });
    connect(m_pEnglish, &QRadioButton::clicked, this, [this] { ChooseLanguage(LANG_ENGLISH); });
    connect(m_pChinese, &QRadioButton::clicked, this, [this] { ChooseLanguage(LANG_CHINESE); });
}

CLoadDlg::~CLoadDlg() = default;

int CLoadDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CLoadDlg::OnInitDialog()
{
    int width = CPicDraw::kDefaultPictureWidth;
    int height = CPicDraw::kDefaultPictureHeight;
    if (m_pPicDraw != nullptr)
        m_pPicDraw->GetPictureSize(*this, width, height);
    if (width > 0 && (width < kMinPictureWidth || width > kMaxPictureWidth)) {
        const float ratio = static_cast<float>(height) / static_cast<float>(width);
        width = width < kMinPictureWidth ? kMinPictureWidth : kMaxPictureWidth;
        height = static_cast<int>(static_cast<float>(width) * ratio);
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry((screen.width() - width) / 2, (screen.height() - height) / 2, width, height + kStripHeight);

    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width + 1, height + kStripHeight + 1), 15, 15);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    setWindowOpacity(250.0 / 255.0);

    LayoutControls();
    m_pUserName->setText(m_strDefaultWord);
    m_pPassword->setText(m_strDefaultWord);
    m_pDefine->hide();
    m_pChinese->setChecked(true);

    if (m_pDBOper != nullptr && m_pDBOper->LoadLoginLanguage(m_DefineList, m_ChineseList, m_EnglishList) == 1) {
        m_pDefine->setText(Entry(LANG_DEFINE, kLanguageName));
        m_pEnglish->setText(Entry(LANG_ENGLISH, kLanguageName));
        m_pChinese->setText(Entry(LANG_CHINESE, kLanguageName));
    } else {
        showOk(QStringLiteral("Read DB Language Failure"), this);
    }
    ChooseLanguage(LANG_CHINESE);
}

void CLoadDlg::LayoutControls()
{
    const int h = height();
    m_pUserLabel->setGeometry(QRect(QPoint(20, h - 38), QPoint(99, h - 26)));
    m_pPasswordLabel->setGeometry(QRect(QPoint(107, h - 38), QPoint(182, h - 26)));
    m_pUserName->setGeometry(QRect(QPoint(20, h - 23), QPoint(99, h - 6)));
    m_pPassword->setGeometry(QRect(QPoint(107, h - 23), QPoint(182, h - 6)));
    m_pOk->setGeometry(QRect(QPoint(190, h - 28), QPoint(259, h - 5)));
    m_pCancel->setGeometry(QRect(QPoint(265, h - 28), QPoint(334, h - 5)));
    m_pDefine->setGeometry(QRect(QPoint(350, h - 25), QPoint(434, h - 9)));
    m_pEnglish->setGeometry(QRect(QPoint(450, h - 25), QPoint(534, h - 9)));
    m_pChinese->setGeometry(QRect(QPoint(550, h - 25), QPoint(634, h - 9)));
}

const std::vector<std::string>& CLoadDlg::ListOf(int language) const
{
    if (language == LANG_DEFINE)
        return m_DefineList;
    if (language == LANG_ENGLISH)
        return m_EnglishList;
    return m_ChineseList;
}

QString CLoadDlg::Entry(int language, std::size_t index) const
{
    const std::vector<std::string>& list = ListOf(language);
    return index < list.size() ? QString::fromStdString(list[index]) : QString();
}

void CLoadDlg::ChooseLanguage(int language)
{
    m_nLanguage = language;
    if (!ListOf(language).empty()) {
        m_pUserLabel->setText(Entry(language, kUserNameLabel));
        m_pPasswordLabel->setText(Entry(language, kPasswordLabel));
    }
    update();
}

void CLoadDlg::OnBnClickedOk()
{
    m_strUserName = m_pUserName->text().toStdString();
    m_strUserPwd = m_pPassword->text().toStdString();
    const int result = m_pDBOper != nullptr ? m_pDBOper->CheckUser(m_strUserName, m_strUserPwd, m_nUserLimit)
                                            : LOGIN_NO_USER;
    if (result == LOGIN_OK) {
        m_bLoginOK = true;
        accept();
        return;
    }
    const QString failure = Entry(m_nLanguage, result == LOGIN_NO_USER ? kNoSuchUser : kWrongPassword);
    ++m_nLoginCount;
    if (m_nLoginCount < kMaxAttempts) {
        showOk(failure, this);
        return;
    }
    showOk(failure + QStringLiteral(",") + Entry(m_nLanguage, kTooManyAttempts), this);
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
    m_pPicDraw->DrawPicture(painter, 0, 0, width(), height() - kStripHeight, 1);
}

void CLoadDlg::mousePressEvent(QMouseEvent* event)
{
    if (windowHandle() != nullptr)
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(event);
}

void CLoadDlg::keyPressEvent(QKeyEvent* event)
{
    if (isSwallowedKey(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CLoadDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isSwallowedKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CLoadDlg::closeEvent(QCloseEvent* event)
{
    m_bLoginOK = false;
    QDialog::closeEvent(event);
}
