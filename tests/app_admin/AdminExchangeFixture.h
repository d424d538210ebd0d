#pragma once
// The administration dialog with its workbook objects: the import-export object and the
// function-code exporter on the test database, file dialogs answered from a script, the desktop
// program recorded instead of started, and a fixed local time (9 March 2024, 14:05).
#include <QDateTime>
#include <QTableWidget>
#include <QTest>

#include <deque>
#include <string>
#include <vector>

#include "app/admin/AdminFileDialogs.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "tests/app_admin/AdminFixture.h"

namespace admintest {

// Records what was asked ("save: <title>: <proposed name>", "open: <title>") and answers with
// the scripted paths, then with cancel.
class ScriptedFileDialogs final : public AdminFileDialogs {
public:
    QString SaveWorkbook(QWidget*, const QString& title, const QString& proposedName) override
    {
        asked.push_back("save: " + title.toStdString() + ": " + proposedName.toStdString());
        return next();
    }
    QString OpenWorkbook(QWidget*, const QString& title) override
    {
        asked.push_back("open: " + title.toStdString());
        return next();
    }

    std::vector<std::string> asked;
    std::deque<QString> answers;

private:
    QString next()
    {
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class AdminExchangeTest : public AdminTest {
protected:
    using Table = std::vector<std::vector<std::string>>;

    CAdminDlg& OpenExchange(int rights)
    {
        CAdminDlg& opened = Open(rights);
        io.SetSoftLanguage(&texts);
        exporter.SetSoftLanguage(&texts);
        exporter.SetDBPath(db.DBPath());
        exporter.SetDesktopOpener([this](const std::string& path) {
            this->opened.push_back(path);
            return true;
        });
        opened.m_pExcelDataIO = &io;
        opened.m_pFunCodeExport = &exporter;
        opened.m_pFileDialogs = &fileDialogs;
        opened.m_CurrentTime = [] { return QDateTime(QDate(2024, 3, 9), QTime(14, 5)); };
        return opened;
    }
    void Click(int id) { static_cast<QAbstractButton*>(Control(id))->click(); }
    // Clicks the device's row in the list.
    void SelectDevice(const std::string& device)
    {
        QTableWidget* list = dialog->DeviceList();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->item(row, 0)->text().toStdString() != device)
                continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 0)).center());
            return;
        }
        ADD_FAILURE() << device << " is not in the device list";
    }
    // Every row of a query, each column as text.
    Table Rows(const std::string& sql) const
    {
        Table rows;
        const RecordsetPtr rs = db.AdoConn()->GetRecordset(sql);
        EXPECT_TRUE(rs) << sql;
        for (; rs && !rs->IsEOF(); rs->MoveNext()) {
            std::vector<std::string> row;
            for (int c = 0; c < rs->FieldCount(); ++c)
                row.push_back(rs->GetString(c));
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // The UI texts and every table a device-language import writes, as stored.
    std::vector<Table> DeviceAndUiTexts() const
    {
        std::vector<Table> tables;
        for (const char* table :
             {"ZUNT_SoftLanguage", "ZUNT0408_Language", "ZUNT0408_ErrInf", "ZUNT0408_RTLanguage", "ZUNT0408_ErrDeal",
              "ZUNT0612_Language", "ZUNT0612_40Floor", "ZUNT0612_WaveInf", "ZUNT0920_WaveInf"})
            tables.push_back(Rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid"));
        return tables;
    }

    CExcelDataIO io;
    CFunCodeExcelExport exporter;
    ScriptedFileDialogs fileDialogs;
    std::vector<std::string> opened;
};

} // namespace admintest
