// User accounts: login check, list, add, change password, delete.
#include "CDBOper.h"

#include "datastore/PaddedText.h"
#include "datastore/PasswordHash.h"
#include "platform/ado/AdoError.h"

using platform::ado::Value;

namespace {

std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The rights of a user row. Anything but 0, 1 or 2 (a NULL, a stray text) gives the fewest
// rights, never the most: a damaged row must not make a super user.
int rightsOf(const Value& cell)
{
    std::int64_t rights = -1;
    if (cell.type() == Value::Type::Integer) {
        rights = cell.toInt64();
    } else if (cell.type() == Value::Type::Text) {
        const std::string text = cell.toString();
        if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
            rights = text[0] - '0';
    }
    return rights >= UL_SUPER && rights <= UL_USER ? static_cast<int>(rights) : UL_USER;
}

// The rights text a caller passes to InsertUser: exactly one of the digits 0, 1, 2.
bool parseRights(const std::string& text, int& rights)
{
    if (text.size() != 1 || text[0] < '0' || text[0] > '2')
        return false;
    rights = text[0] - '0';
    return true;
}

// The rows of rights 0, as the login reads them: the number 0 or the text "0".
constexpr const char* kSuperUserRow = "UserLimit IN (0, '0')";

} // namespace

int CDBOper::CheckUser(const std::string& name, const std::string& password, int& limit)
{
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset("SELECT UserName, UserPwd, UserLimit, rowid FROM ZUNT_UserInf ORDER BY rowid");
    if (!rows)
        return LOGIN_NO_USER;
    for (; !rows->IsEOF(); rows->MoveNext()) {
        if (WithoutBlanksAndLineFeeds(rows->GetString(0)) != name)
            continue;
        const std::string stored = rows->GetString(1);
        if (!PasswordHash::Matches(stored, password))
            return LOGIN_BAD_PASSWORD;
        limit = rightsOf(rows->Field(2));
        if (!PasswordHash::IsHashed(stored))
            storeHashed(rows->Field(3).toInt64(), stored, password);
        return LOGIN_OK;
    }
    return LOGIN_NO_USER;
}

void CDBOper::storeHashed(std::int64_t row, const std::string& plain, const std::string& password)
{
    // The typed password is the stored one without its blanks and line feeds, so its hash
    // lets in exactly who the plain row let in. A failed write leaves the row as it was (the
    // connection object has said why); the login itself has succeeded.
    const std::string hashed = PasswordHash::Make(password);
    if (hashed.empty())
        return;
    m_pAdoConn->ExecuteSql("UPDATE ZUNT_UserInf SET UserPwd = ? WHERE rowid = ? AND UserPwd = ?",
                           {hashed, static_cast<long long>(row), plain});
}

RecordsetPtr CDBOper::GetUserRecordset()
{
    return m_pAdoConn->GetRecordset("SELECT UserName, UserLimit FROM ZUNT_UserInf ORDER BY UserLimit, rowid");
}

int CDBOper::InsertUser(const std::string& name, const std::string& password, const std::string& limit)
{
    int rights = UL_USER;
    if (!parseRights(limit, rights))
        return 0;
    // One identity per name whatever its letter case: "ADMIN" must not stand beside "admin".
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT UserName FROM ZUNT_UserInf");
    if (!rows)
        return 0;
    const std::string wanted = asciiLower(WithoutBlanksAndLineFeeds(name));
    for (; !rows->IsEOF(); rows->MoveNext())
        if (asciiLower(WithoutBlanksAndLineFeeds(rows->GetString(0))) == wanted)
            return 0;
    const std::string stored = PasswordHash::Make(password);
    if (stored.empty())
        return 0;
    return m_pAdoConn->ExecuteSql("INSERT INTO ZUNT_UserInf (UserName, UserPwd, UserLimit) VALUES (?, ?, ?)",
                                  {name, stored, rights});
}

std::int64_t CDBOper::findUserRow(const std::string& name)
{
    const RecordsetPtr rows = m_pAdoConn->GetRecordset("SELECT rowid, UserName FROM ZUNT_UserInf ORDER BY rowid");
    if (!rows)
        return -1;
    for (; !rows->IsEOF(); rows->MoveNext())
        if (WithoutBlanksAndLineFeeds(rows->GetString(1)) == name)
            return rows->Field(0).toInt64();
    return -1;
}

int CDBOper::UpdateUserPwd(const std::string& name, const std::string& password)
{
    const std::int64_t row = findUserRow(name);
    if (row < 0)
        return 0;
    const std::string stored = PasswordHash::Make(password);
    if (stored.empty())
        return 0;
    std::int64_t changed = 0;
    const int ran = m_pAdoConn->ExecuteSql("UPDATE ZUNT_UserInf SET UserPwd = ? WHERE rowid = ?",
                                           {stored, static_cast<long long>(row)}, &changed);
    return ran && changed == 1 ? 1 : 0;
}

int CDBOper::DeleteUser(const std::string& name)
{
    const std::int64_t row = findUserRow(name);
    if (row < 0)
        return 0;
    // One statement, so that another program on the same database cannot delete the other
    // super user between the count and the deletion.
    std::int64_t changed = 0;
    const int ran =
        m_pAdoConn->ExecuteSql(std::string("DELETE FROM ZUNT_UserInf WHERE rowid = ? AND (NOT ") + kSuperUserRow
                                   + " OR (SELECT COUNT(*) FROM ZUNT_UserInf WHERE " + kSuperUserRow + ") > 1)",
                               {static_cast<long long>(row)}, &changed);
    return ran && changed == 1 ? 1 : 0;
}

int CDBOper::CountSuperUsers()
{
    const RecordsetPtr rows =
        m_pAdoConn->GetRecordset(std::string("SELECT COUNT(*) FROM ZUNT_UserInf WHERE ") + kSuperUserRow);
    if (!rows || rows->IsEOF())
        return -1;
    return static_cast<int>(rows->Field(0).toInt64());
}
