// The user page of the administration dialog: the user list, new users, the logged-in user's
// own password, and deleting users of equal or lower rights.
#include "app/admin/CAdminDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

#include "app/admin/InputCharRules.h"
#include "widgets/UiText.h"
#include "datastore/CDBOper.h"

namespace {

constexpr int kNameColumn = 0;
constexpr int kRightsTextColumn = 1;
constexpr int kRightsColumn = 2;

// The rights of a user row. Anything but 0, 1 or 2 counts as an ordinary user, as the login
// check reads it: a damaged row must never look like a super user.
int rightsOf(const platform::ado::Value& cell)
{
    std::int64_t rights = -1;
    if (cell.type() == platform::ado::Value::Type::Integer) {
        rights = cell.toInt64();
    } else if (cell.type() == platform::ado::Value::Type::Text) {
        const std::string text = cell.toString();
        if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
            rights = text[0] - '0';
    }
    return rights >= UL_SUPER && rights <= UL_USER ? static_cast<int>(rights) : UL_USER;
}

// The name the login knows a stored user by: without blanks and line feeds.
QString loginNameOf(QString stored)
{
    stored.remove(QLatin1Char(' '));
    stored.remove(QLatin1Char('\n'));
    return stored;
}

QTableWidgetItem* centredItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString cellText(const QTableWidget& list, int row, int column)
{
    const QTableWidgetItem* item = list.item(row, column);
    return item != nullptr ? item->text() : QString();
}

} // namespace

void CAdminDlg::FillUserList()
{
    m_pUserList->setRowCount(0);
    m_nUserCount = 0;
    const RecordsetPtr rows = m_pDBOper != nullptr ? m_pDBOper->GetUserRecordset() : nullptr;
    m_pListRows = rows;
    if (!rows || !rows->HasField("UserName") || !rows->HasField("UserLimit"))
        return;
    m_nUserCount = static_cast<int>(rows->RecordCount());
    int row = 0;
    for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext(), ++row) {
        const int rights = rightsOf(rows->Field("UserLimit"));
        const UiTextId rightsText = rights == UL_SUPER   ? kUiSuperAdministrator
                                    : rights == UL_ADMIN ? kUiAdministrator
                                                         : kUiUser;
        m_pUserList->insertRow(row);
        m_pUserList->setItem(row, kNameColumn, centredItem(QString::fromStdString(rows->GetString("UserName"))));
        m_pUserList->setItem(row, kRightsTextColumn, centredItem(QtUiText(m_pSoftLanguage, rightsText)));
        m_pUserList->setItem(row, kRightsColumn, centredItem(QString::number(rights)));
    }
}

int CAdminDlg::CheckInputChars(const QString& text, int mode)
{
    const InputCharMode charMode = mode == 1 ? InputCharMode::UserName : InputCharMode::Password;
    if (InputCharRules::AcceptsAll(text, charMode))
        return 1;
    ShowUiMessage(charMode == InputCharMode::UserName ? kUiUserNameCharacterRefused : kUiPasswordCharacterRefused);
    return 0;
}

void CAdminDlg::OnBnClickedRadioAdmin()
{
    if (m_pAdminBox->isChecked())
        m_pUserBox->setChecked(false);
}

void CAdminDlg::OnBnClickedRadioUser()
{
    if (m_pUserBox->isChecked())
        m_pAdminBox->setChecked(false);
}

void CAdminDlg::OnBnClickedNewUserOk()
{
    const QString name = m_pNewName->text();
    if (!CheckInputChars(name, 1))
        return;
    if (name.isEmpty()) {
        ShowUiMessage(kUiUserNameCharacterRefused);
        return;
    }
    // A name is one identity whatever its letter case: "Admin" may not stand beside "admin".
    for (int row = 0; row < m_pUserList->rowCount(); ++row) {
        if (loginNameOf(cellText(*m_pUserList, row, kNameColumn)).compare(name, Qt::CaseInsensitive) == 0) {
            ShowUiMessage(kUiUserNameExists);
            return;
        }
    }
    const QString password = m_pNewPwd->text();
    if (!CheckInputChars(password, 0))
        return;
    if (password.isEmpty()) {
        ShowUiMessage(kUiPasswordCharacterRefused);
        return;
    }
    if (password != m_pNewPwdRepeat->text()) {
        ShowUiMessage(kUiPasswordInputError);
        return;
    }
    const std::string rights = m_pAdminBox->isChecked() ? "1" : "2";
    if (m_pDBOper == nullptr || m_pDBOper->InsertUser(name.toStdString(), password.toStdString(), rights) == 0) {
        ShowUiMessage(kUiUserNotCreated);
        return;
    }
    ShowUiMessage(kUiUserCreated);
    FillUserList();
}

void CAdminDlg::OnBnClickedChangePwdOk()
{
    const QString password = m_pOwnPwd->text();
    if (!CheckInputChars(password, 0))
        return;
    if (password.isEmpty()) {
        ShowUiMessage(kUiPasswordCharacterRefused);
        return;
    }
    if (password != m_pOwnPwdRepeat->text()) {
        ShowUiMessage(kUiPasswordInputError);
        return;
    }
    if (m_pDBOper == nullptr || m_pDBOper->UpdateUserPwd(m_strUserName, password.toStdString()) == 0) {
        ShowUiMessage(kUiPasswordNotChanged);
        return;
    }
    ShowUiMessage(kUiPasswordChanged);
}

bool CAdminDlg::KeepsASuperUser()
{
    // Rows of higher rights than the logged-in user's stop the walk before anything is deleted.
    if (m_nUserLimit > UL_SUPER)
        return true;
    int selectedSupers = 0;
    for (int row = 0; row < m_pUserList->rowCount(); ++row)
        if (m_pUserList->selectionModel()->isRowSelected(row, QModelIndex())
            && cellText(*m_pUserList, row, kRightsColumn) == QString::number(UL_SUPER))
            ++selectedSupers;
    if (selectedSupers == 0)
        return true;
    // The table, not the list, says how many there are: another program may have changed it.
    const int supers = m_pDBOper != nullptr ? m_pDBOper->CountSuperUsers() : -1;
    if (supers < 0) {
        ShowUiMessage(kUiUserNotDeleted);
        return false;
    }
    if (supers > selectedSupers)
        return true;
    ShowUiMessage(kUiLastSuperUser);
    return false;
}

void CAdminDlg::OnBnClickedDeleteUser()
{
    // Without a user of rights 0 nobody reaches the function-code administration again.
    if (!KeepsASuperUser())
        return;
    bool anySelected = false;
    int deleted = 0;
    for (int row = 0; row < m_pUserList->rowCount(); ++row) {
        if (!m_pUserList->selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        anySelected = true;
        bool isNumber = false;
        const int rights = cellText(*m_pUserList, row, kRightsColumn).toInt(&isNumber);
        // A smaller number is more rights: nobody deletes a user above himself.
        if (!isNumber || rights < m_nUserLimit) {
            ShowUiMessage(kUiHigherRightsUser);
            break;
        }
        const QString name = loginNameOf(cellText(*m_pUserList, row, kNameColumn));
        if (m_pDBOper == nullptr || m_pDBOper->DeleteUser(name.toStdString()) == 0) {
            ShowUiMessage(kUiUserNotDeleted);
            break;
        }
        ++deleted;
    }
    if (deleted > 0)
        FillUserList();
    if (!anySelected)
        ShowUiMessage(kUiNoUserSelected);
}
