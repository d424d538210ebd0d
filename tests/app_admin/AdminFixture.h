#pragma once
// What the administration tests share: the program's database built from the seed tables in a
// temporary folder (first user admin / Start123, a super user), opened through the data store,
// the UI texts loaded from it, message boxes recorded, and one administration dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTableWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/admin/CAdminDlg.h"
#include "datastore/CDBOper.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TempFolder.h"

namespace admintest {

namespace fs = std::filesystem;

using TempFolder = testsupport::TempFolder;

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override { Reseed(); }
    void TearDown() override { dialog.reset(); }

    // A fresh database: the seed tables and the first user only.
    void Reseed()
    {
        dialog.reset();
        db.InitDB();
        const std::string databasePath =
            testsupport::BuildShippedDatabase((folder.path() / "DB/DBServer.db").string(), true);
        db.InitDB();
        db.SetDBPath(databasePath);
        ASSERT_EQ(db.OpenDB("DBServer", DB_ACCESS), 1);
        LoadTexts(LANG_ENGLISH);
    }

    void LoadTexts(int language)
    {
        texts.clear();
        ASSERT_EQ(db.LoadSoftLanguage(language, texts), 1);
        ASSERT_GE(texts.size(), 331u);
    }
    QString Text(int index) const { return QString::fromStdString(texts.at(static_cast<std::size_t>(index))); }
    std::string TextStd(int index) const { return texts.at(static_cast<std::size_t>(index)); }

    // A user row as an older database holds it: the password in plain text.
    void AddPlainUser(const std::string& name, const std::string& password, int rights)
    {
        ASSERT_EQ(db.AdoConn()->ExecuteSql("INSERT INTO ZUNT_UserInf (UserName, UserPwd, UserLimit) VALUES (?, ?, ?)",
                                           {name, password, rights}),
                  1);
    }
    // Makes the database itself refuse to delete (or insert) one user, as a locked or damaged
    // file would.
    void RefuseDeleting(const std::string& name)
    {
        ASSERT_EQ(
            db.AdoConn()->ExecuteSql("CREATE TRIGGER refuse_delete BEFORE DELETE ON ZUNT_UserInf WHEN old.UserName = '"
                                     + name + "' BEGIN SELECT RAISE(ABORT, 'locked'); END"),
            1);
    }
    void RefuseInserting()
    {
        ASSERT_EQ(
            db.AdoConn()->ExecuteSql(
                "CREATE TRIGGER refuse_insert BEFORE INSERT ON ZUNT_UserInf BEGIN SELECT RAISE(ABORT, 'locked'); END"),
            1);
    }

    // Opens the dialog for a logged-in user, as the main window runs it (shown, not waited for).
    CAdminDlg& Open(int rights, const std::string& name = "admin")
    {
        dialog = std::make_unique<CAdminDlg>();
        strUserInfor user;
        user.nUserLimit = rights;
        user.UserName = name;
        dialog->SetLoginUser(user);
        dialog->m_pDBOper = &db;
        dialog->m_pSoftLanguage = &texts;
        dialog->show();
        boxes.clear();
        return *dialog;
    }
    QWidget* Control(int id) const { return dialog->Control(id); }

    // Names in the user list, top to bottom.
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        const QTableWidget* list = dialog->UserList();
        for (int row = 0; row < list->rowCount(); ++row)
            names.push_back(list->item(row, 0)->text().toStdString());
        return names;
    }
    void SelectUsers(const std::vector<std::string>& names)
    {
        QTableWidget* list = dialog->UserList();
        list->clearSelection();
        for (int row = 0; row < list->rowCount(); ++row)
            for (const std::string& name : names)
                if (list->item(row, 0)->text().toStdString() == name)
                    list->selectionModel()->select(list->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int Login(const std::string& name, const std::string& password)
    {
        int limit = -1;
        return db.CheckUser(name, password, limit);
    }

    platform::MessageBoxRecorder boxes;
    TempFolder folder;
    CDBOper db;
    std::vector<std::string> texts;
    std::unique_ptr<CAdminDlg> dialog;
};

} // namespace admintest
