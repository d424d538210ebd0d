#pragma once
// The data store's one database object: every query and command of login, users, UI texts,
// device catalogue, fault help and saved records is a method of it. It owns the connection
// object, through which every database failure is reported; its methods answer with result
// codes and never let an exception out. UI thread only.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "datastore/CAdoConn.h"
#include "datastore/Enums.h"
#include "datastore/Records.h"

class CDBOper {
public:
    CDBOper();
    ~CDBOper();
    CDBOper(const CDBOper&) = delete;
    CDBOper& operator=(const CDBOper&) = delete;

    // --- the object, the database file ---------------------------------------------------
    // Sets the database path: <program folder>SoftResoure/DB/DBServer.db.
    void BuildDBPath();
    // A fresh database connection object, then BuildDBPath.
    void InitDB();
    // Opens the database at the stored path (name is not used: the path names the file).
    int OpenDB(const std::string& name, int kind);
    // For an installation or a test that keeps the database elsewhere; InitDB resets it.
    void SetDBPath(const std::string& path) { m_strDBPath = path; }
    const std::string& DBPath() const { return m_strDBPath; }
    // The connection object, lent to the device-model import; owned by this object.
    CAdoConn* AdoConn() const { return m_pAdoConn.get(); }
    // Hands the loaded UI-text table to this object and its connection object.
    void SetSoftLanguage(const std::vector<std::string>* texts);

    // --- fault help --------------------------------------------------------------------------
    // Rows of the kind's fault-help table; 0 when it has none or cannot be read.
    int GetErrDealCount(int kind);
    // Fills the first count records from the kind's fault-help table in stored order, in the
    // language's columns; records grows to count when it is shorter. 1, or 0 when the table
    // cannot be read (records unchanged).
    int ReadErrDealTable(int kind, int language, int count, std::vector<strErrDealRec>& records);

    // --- saved snapshots ---------------------------------------------------------------------
    // Writes the record's current value into the rows of a saved snapshot table whose FunCode
    // equals the record's. 1 when a row changed; 0 when none matched or the command failed.
    int UpdateParamValue(const std::string& tableName, const strParamRec& record);

    // --- languages of ZUNT0920 (nothing to import or export for that model) -------------------
    int WriteDeviceLanguageExt(const std::string& device, const std::string& version,
                               const std::vector<std::string>& keys, const std::vector<std::string>& texts);
    int ReadDeviceLanguageExt(const std::string& device, std::vector<std::string>& keys,
                              std::vector<std::string>& englishTexts, std::vector<std::string>& thirdList);

    // --- users ---------------------------------------------------------------------------------
    // LOGIN_NO_USER, LOGIN_BAD_PASSWORD or LOGIN_OK; on LOGIN_OK limit receives the rights.
    // A user's row is the first whose stored name, with every blank and line feed removed,
    // equals the typed name exactly.
    int CheckUser(const std::string& name, const std::string& password, int& limit);
    // UserName and UserLimit of every user, ordered by rights (passwords are not read).
    RecordsetPtr GetUserRecordset();
    // Adds a user with a hashed password; limit is "0", "1" or "2". Refused (0) when a user
    // of that name exists in any letter case.
    int InsertUser(const std::string& name, const std::string& password, const std::string& limit);
    // Change or delete exactly the row CheckUser would pick for name; 0 when there is none.
    int UpdateUserPwd(const std::string& name, const std::string& password);
    int DeleteUser(const std::string& name);

    // --- device catalogue ------------------------------------------------------------------
    // Sets the table prefix, Version and AmendTime from the catalogue row of m_nDeviceKind
    // and copies Version out. 1, or 0 for a kind that has no model word.
    int ReadDeviceInf(std::string& version);
    RecordsetPtr GetDeviceInfRecordset();
    // Appends the names of all tables beginning with "ZUNT" (any letter case), ordered by
    // name ignoring case. 0, with nothing appended, when the names cannot be read.
    int GetFamilyTableNames(std::vector<std::string>& names);

    // --- UI texts ---------------------------------------------------------------------------
    // Appends the language's column of every UI-text row in CountNum order. 1 when rows were
    // read, 0 when there are none or they cannot be read (nothing appended).
    int LoadSoftLanguage(int language, std::vector<std::string>& texts);
    // Appends the login dialog's seven texts per language. 1 or 0 as above.
    int LoadLoginLanguage(std::vector<std::string>& defineList, std::vector<std::string>& chineseList,
                          std::vector<std::string>& englishList);

    // The model word of a device kind ("ZUNT0408", "ZUNT0612", "ZUNT0920"); empty for others.
    static std::string ModelWord(int kind);

    // --- state the main window sets and the model-table methods read -----------------------------
    int m_nDeviceKind = DM_NONE;  // DeviceModel
    int m_nLanguage = LANG_DEFINE; // UiLanguage
    std::string m_strTablePrefix;
    std::string m_strVersion;
    std::string m_strAmendTime;
    std::vector<std::string> m_ExtLanguageTexts; // texts of ZUNT0920_Language, text n at n - 1

private:
    // UI text n, or nullptr when the table is missing or shorter.
    const std::string* uiText(int index) const;
    // An ownerless box with an empty caption showing UI text n (nothing before texts load).
    void showUiText(int index) const;
    // A recordset read that failed (a missing column): shown like a failed query.
    void showReadError(const std::exception& failure) const;
    // rowid of the row CheckUser would pick for name, or -1.
    std::int64_t findUserRow(const std::string& name);

    std::unique_ptr<CAdoConn> m_pAdoConn;
    std::string m_strDBPath;
    const std::vector<std::string>* m_pSoftLanguage = nullptr;
};
