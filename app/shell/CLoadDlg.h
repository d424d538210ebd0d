#pragma once
// The login window: the login picture with a strip of controls below it (user name, password,
// language, OK and Cancel). It checks name and password against the user table, allows five
// failed attempts, and leaves the result, the user's name, password and rights and the chosen
// language for the main window (the typed password is checked and then forgotten). Its texts come from the login lists
// of the UI-text table, since the table itself is loaded only after the login.
#include <QDialog>
#include <QSize>

#include <string>
#include <vector>

#include "records/Enums.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CDBOper;
class CPicDraw;
class QtTranslationLoader;

class CLoadDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxAttempts = 5;
    static constexpr int kStripHeight = 40;

    explicit CLoadDlg(QWidget* parent = nullptr);
    ~CLoadDlg() override;

    // Runs the dialog; the result is in m_bLoginOK.
    int DoModal();

    CPicDraw* m_pPicDraw = nullptr; // set by the caller
    CDBOper* m_pDBOper = nullptr;   // set by the caller
    QString m_strDefaultWord;       // pre-fills both boxes; set by the caller (empty: none)
    // Qt's own texts (the boxes' buttons) follow the language chosen here; set by the caller
    // (null: they stay as they are).
    QtTranslationLoader* m_pQtTexts = nullptr;

    bool m_bLoginOK = false;
    int m_nLoginCount = 0;
    int m_nLanguage = LANG_CHINESE;
    int m_nUserLimit = UL_USER;
    std::string m_strUserName;
    // The typed password is needed for the check only: it is wiped right after it, so this
    // stays empty.
    std::string m_strUserPwd;

    QLineEdit* UserNameEdit() const { return m_pUserName; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QRadioButton* EnglishButton() const { return m_pEnglish; }

    QRadioButton* ChineseButton() const { return m_pChinese; }
    QRadioButton* DefineButton() const { return m_pDefine; }
    QLabel* UserNameLabel() const { return m_pUserLabel; }
    QLabel* PasswordLabel() const { return m_pPasswordLabel; }

    void OnBnClickedOk();
    void OnBnClickedCancel();

    // The login picture's size as shown: widths below 500 become 500 and above 1000 become
    // 1000, the height following at the picture's own ratio.
    static QSize FitPicture(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void LayoutControls();
    void ChooseLanguage(int language);
    const std::vector<std::string>& ListOf(int language) const;
    // Entry index of a language's login list, or fallback where the list is shorter.
    QString Entry(int language, std::size_t index, const QString& fallback) const;

    QLabel* m_pUserLabel;
    QLabel* m_pPasswordLabel;
    QLineEdit* m_pUserName;
    QLineEdit* m_pPassword;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QRadioButton* m_pDefine;
    QRadioButton* m_pEnglish;
    QRadioButton* m_pChinese;
    std::vector<std::string> m_DefineList;
    std::vector<std::string> m_ChineseList;
    std::vector<std::string> m_EnglishList;
};
