#pragma once
// The administration dialog, run once at start-up for super users and administrators. It opens
// small with a row of page buttons and the exit button; each page button resizes and re-centres
// it and shows one page below the row: user management (list, new user, own password, delete),
// language management and function-code management (super users only). Every control sits at a
// fixed pixel position in the client area. Its result carries no meaning.
#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "widgets/CaptionedDialog.h"
#include "datastore/CAdoConn.h"
#include "records/Records.h"
#include "records/UiTextCatalogue.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class AdminFileDialogs;
class CDBOper;
class CExcelDataIO;
class CFunCodeExcelExport;

class CAdminDlg : public CaptionedDialog {
    Q_OBJECT
public:
    // The dialog's controls by their numbers; 1 is the exit button on every page.
    enum ControlId : int {
        IDC_EXIT = 1,
        // page row
        IDC_FUNCODE_PAGE = 1093,
        IDC_USER_PAGE = 1107,
        IDC_LANGUAGE_PAGE = 1096,
        // user page
        IDC_USER_GROUP = 1112,
        IDC_USER_LIST = 1111,
        IDC_NEW_USER = 1094,
        IDC_CHANGE_PWD = 1095,
        IDC_DELETE_USER = 1110,
        // new-user panel
        IDC_NEW_USER_GROUP = 1106,
        IDC_NEW_NAME_LABEL = 1088,
        IDC_NEW_NAME = 1082,
        IDC_NEW_PWD_LABEL = 1077,
        IDC_NEW_PWD = 1084,
        IDC_NEW_PWD_REPEAT_LABEL = 1091,
        IDC_NEW_PWD_REPEAT = 1085,
        IDC_RIGHTS_LABEL = 1109,
        IDC_RIGHTS_ADMIN = 1163,
        IDC_RIGHTS_USER = 1164,
        IDC_NEW_USER_OK = 1083,
        // password panel
        IDC_PWD_GROUP = 1115,
        IDC_PWD_NOTE = 1116,
        IDC_OWN_PWD_LABEL = 1105,
        IDC_OWN_PWD = 1101,
        IDC_OWN_PWD_REPEAT_LABEL = 1104,
        IDC_OWN_PWD_REPEAT = 1103,
        IDC_CHANGE_PWD_OK = 1086,
        // language and function-code pages
        IDC_DEVICE_LABEL = 1120,
        IDC_DEVICE_LIST = 1119,
        IDC_LANGUAGE_GROUP = 1098,
        IDC_SOFT_LANGUAGE = 1018,
        IDC_DEVICE_LANGUAGE = 1020,
        IDC_EXPORT_LANGUAGE = 1100,
        IDC_IMPORT_LANGUAGE_LABEL = 1087,
        IDC_LANGUAGE_PATH = 1081,
        IDC_BROWSE_LANGUAGE = 1114,
        IDC_IMPORT_LANGUAGE_OK = 1079,
        IDC_FUNCODE_GROUP = 1097,
        IDC_EXPORT_FUNCODE_LABEL = 1118,
        IDC_EXPORT_FUNCODE = 1117,
        IDC_IMPORT_FUNCODE_LABEL = 1108,
        IDC_FUNCODE_PATH = 1080,
        IDC_BROWSE_FUNCODE = 1113,
        IDC_IMPORT_FUNCODE_OK = 1078,
    };

    enum class Page { Start, Users, NewUser, ChangePassword, Language, FunCode };

    static constexpr int kWidth = 450;
    static constexpr int kStartHeight = 170;
    static constexpr int kPageRowMargin = 8; // the page row's distance from the frame on either side
    static constexpr int kUserPageHeight = 370;
    static constexpr int kNewUserHeight = 620;
    static constexpr int kChangePasswordHeight = 550;
    static constexpr int kLanguagePageHeight = 465;
    static constexpr int kFunCodePageHeight = 465;

    explicit CAdminDlg(QWidget* parent = nullptr);
    ~CAdminDlg() override;

    // Copies the logged-in user's rights and name (the password is not kept).
    void SetLoginUser(const strUserInfor& user);
    // Runs the dialog modally; the initialisation runs as it is shown. IDOK or IDCANCEL.
    int DoModal();

    CDBOper* m_pDBOper = nullptr;                    // not owned
    CExcelDataIO* m_pExcelDataIO = nullptr;          // not owned
    CFunCodeExcelExport* m_pFunCodeExport = nullptr; // not owned
    const UiTextTable* m_pSoftLanguage = nullptr;    // not owned
    // How workbook paths are asked for (not owned); nullptr: Qt's file dialogs.
    AdminFileDialogs* m_pFileDialogs = nullptr;
    // The local time the proposed file names carry.
    std::function<QDateTime()> m_CurrentTime = [] { return QDateTime::currentDateTime(); };

    int m_nUserLimit = UL_USER;
    std::string m_strUserName;
    int m_nUserCount = 0;
    int m_nDeviceCount = 0;

    // Pages.
    void OnBnClickedFunCodeManage();
    void OnBnClickedUserManage();
    void OnBnClickedLanguageManage();
    void OnBnClickedNewUser();
    void OnBnClickedChangePwd();
    void OnBnClickedOk();
    Page CurrentPage() const { return m_page; }

    // Users.
    void FillUserList();
    // 1 when every character of text is accepted (mode 1 user names, 0 passwords), else
    // shows the mode's message and returns 0. An empty text returns 1.
    int CheckInputChars(const QString& text, int mode);
    void OnBnClickedNewUserOk();
    void OnBnClickedChangePwdOk();
    void OnBnClickedDeleteUser();
    void OnBnClickedRadioAdmin();
    void OnBnClickedRadioUser();

    // Device models.
    void FillDeviceList();
    // Copies Device, Version and AmendTime of the row last selected (empty texts when no row
    // was selected since the list was filled).
    void ReadSelectedDevice();
    void OnNMClickListDevice();
    void OnLvnItemchangedListDevice();
    const std::string& SelectedDevice() const { return m_strDevice; }

    // Language exchange: the export of the UI texts or the chosen model's texts for a translator,
    // and the import of a filled language workbook into the user-defined language.
    enum LanguageExportKind : int { LANGUAGE_EXPORT_NONE = 0, LANGUAGE_EXPORT_SOFT = 1, LANGUAGE_EXPORT_DEVICE = 2 };
    void OnBnClickedRadioSoftLanguage();
    void OnBnClickedRadioDeviceLanguage();
    void OnBnClickedExportLanguage();
    void OnBnClickedBrowseLanguage();
    void OnBnClickedImportLanguageOk();
    // Function codes (super users): the export of the chosen model's function-code workbook, and
    // the import of a function-code workbook as a new or replaced device model.
    void OnBnClickedExportFunCode();
    void OnBnClickedBrowseFunCode();
    void OnBnClickedImportFunCodeOk();
    int m_nLanguageKind = LANGUAGE_EXPORT_NONE;

    // A control by its number; null for a number the dialog does not have.
    QWidget* Control(int id) const;
    // The numbers of all controls, in ascending order.
    std::vector<int> ControlIds() const;
    // The client area, whose coordinates every position of the layout is given in.
    QWidget* ClientArea() const { return m_pClient; }
    QTableWidget* UserList() const { return m_pUserList; }
    QTableWidget* DeviceList() const { return m_pDeviceList; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // False, with a message, when the selected rows hold every user of rights 0 that the
    // logged-in user could delete: the deletion then changes nothing.
    bool KeepsASuperUser();
    void OnInitDialog();
    void CreateControls();
    void SetInitialTexts();
    void ConnectHandlers();
    // Resizes the window to kWidth x height and centres it on the screen size taken at start.
    void PlaceDialog(int height);
    void LayoutStartPage();
    void HideEverything();
    void HidePanels();
    void ShowControls(std::initializer_list<int> ids);
    // Places a control by its left, top, right and bottom client pixels.
    void Place(int id, int left, int top, int right, int bottom);
    void SetText(int id, UiTextId uiText);
    void FinishPage(Page page);
    void ShowUiMessage(UiTextId uiText);
    AdminFileDialogs& FileDialogs();
    // True when the device list holds a row of that device and version.
    bool IsListed(const std::string& device, const std::string& version) const;
    // Writes the lists of a read language workbook into the data store; true when it did.
    bool WriteImportedLanguage(int kind, const std::string& device, const std::string& version);
    static void SetupList(QTableWidget* list, const std::vector<std::pair<QString, int>>& columns);

    template <typename T>
    T* Add(int id, T* control);

    QWidget* m_pClient;
    std::map<int, QWidget*> m_Controls;
    QTableWidget* m_pUserList = nullptr;
    QTableWidget* m_pDeviceList = nullptr;
    QCheckBox* m_pAdminBox = nullptr;
    QCheckBox* m_pUserBox = nullptr;
    QLineEdit* m_pNewName = nullptr;
    QLineEdit* m_pNewPwd = nullptr;
    QLineEdit* m_pNewPwdRepeat = nullptr;
    QLineEdit* m_pOwnPwd = nullptr;
    QLineEdit* m_pOwnPwdRepeat = nullptr;

    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    QRect m_rcDialog;
    RecordsetPtr m_pListRows;
    int m_nSelectionMark = -1; // the device row last selected; -1 since the list was filled
    std::string m_strDevice;
    std::string m_strVersion;
    std::string m_strAmendTime;
    std::string m_strLanguagePath;
    std::string m_strFunCodePath;
    // One language exchange: keys, English texts, texts of the user-defined language.
    std::vector<std::string> m_saKeys;
    std::vector<std::string> m_saEnglish;
    std::vector<std::string> m_saTranslated;
    Page m_page = Page::Start;
    bool m_bInitialised = false;
};
