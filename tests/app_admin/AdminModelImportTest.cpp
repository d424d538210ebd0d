// The function-code page's device-model import as a super user drives it: the workbook chosen,
// the model replaced once agreed, the device list refreshed and the button disabled; a refused
// workbook changes nothing and leaves the button enabled; other users cannot import.
#include <QAbstractButton>
#include <QLineEdit>

#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/app_admin/AdminExchangeFixture.h"
#include "tests/support/Screenshots.h"

namespace {

using admintest::AdminExchangeTest;
using Dlg = CAdminDlg;
using platform::MsgAnswer;

// Runs the device-model import through the dialog's own controls, with a workbook exported
// beforehand from the same database. Each test exports, opens the dialog with certain rights,
// queues answers for the file dialog and then clicks or calls the handlers. The result is judged
// by table snapshots taken before and after, and for super users also by the device list, so a
// stale list shows up as well as a wrong table. The export has to come first, because the
// snapshots and the dialog build on the database it reads.
class AdminModelImportTest : public AdminExchangeTest {
protected:
    // The ZUNT0612 workbook as the page's export writes it, the amend time in the workbook's
    // dotted form.
    std::string ExportZunt0612(const std::string& name)
    {
        exporter.SetSoftLanguage(&texts);
        exporter.SetDBPath(db.DBPath());
        // The opener given here just reports success, so exporting starts no program on the
        // machine that runs the tests.
        exporter.SetDesktopOpener([](const std::string&) { return true; });
        const std::string path = folder.file(name).string();
        // EXPECT and not ASSERT, since an ASSERT can't be used in a function that returns a value;
        // after a failed export the path is still returned.
        EXPECT_TRUE(exporter.ReadFunCodeTables(DM_ZUNT0612));
        EXPECT_TRUE(exporter.WriteFunCodeWorkbook(path, "V3.00", "2026.12.16", DM_ZUNT0612));
        return path;
    }
    std::vector<std::string> ListedDevices() const
    {
        std::vector<std::string> rows;
        const QTableWidget* list = dialog->DeviceList();
        for (int row = 0; row < list->rowCount(); ++row)
            rows.push_back(list->item(row, 0)->text().toStdString() + " " + list->item(row, 1)->text().toStdString()
                           + " " + list->item(row, 2)->text().toStdString());
        return rows;
    }
    // Ordered by rowid because SQL promises no order by itself, and two snapshots are compared row
    // by row.
    Table Models() const { return Rows("SELECT * FROM ZUNT_DeviceInf ORDER BY rowid"); }
};

TEST_F(AdminModelImportTest, SuperUserReplacesAModelFromItsWorkbook)
{
    const std::string workbook = ExportZunt0612("ZUNT0612.xls");
    OpenExchange(UL_SUPER);
    Click(Dlg::IDC_FUNCODE_PAGE);
    EXPECT_FALSE(Control(Dlg::IDC_IMPORT_FUNCODE_OK)->isEnabled()) << "nothing chosen yet";
    // Answers are used up in order, one for each browse click: the empty one acts as a cancelled
    // dialog, the second as the chosen file.
    fileDialogs.answers = {QString(), QString::fromStdString(workbook)};
    Click(Dlg::IDC_BROWSE_FUNCODE);
    EXPECT_FALSE(Control(Dlg::IDC_IMPORT_FUNCODE_OK)->isEnabled()) << "the choice was cancelled";
    Click(Dlg::IDC_BROWSE_FUNCODE);
    EXPECT_EQ(fileDialogs.asked, std::vector<std::string>(2, "open: " + TextStd(kUiChooseWorkbookTitle)));
    EXPECT_EQ(static_cast<QLineEdit*>(Control(Dlg::IDC_FUNCODE_PATH))->text().toStdString(), workbook);
    ASSERT_TRUE(Control(Dlg::IDC_IMPORT_FUNCODE_OK)->isEnabled());

    // Declined: nothing changes, the button stays for another try.
    const Table before = Models();
    boxes.scriptAnswer(MsgAnswer::Cancel);
    Click(Dlg::IDC_IMPORT_FUNCODE_OK);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{TextStd(kUiModelRegisteredReplace)});
    EXPECT_EQ(Models(), before);
    EXPECT_TRUE(Control(Dlg::IDC_IMPORT_FUNCODE_OK)->isEnabled());

    // Drops the question recorded by the declined try, so the next comparison sees the boxes of
    // this import alone.
    boxes.clear();
    boxes.scriptAnswer(MsgAnswer::Ok);
    Click(Dlg::IDC_IMPORT_FUNCODE_OK);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{TextStd(kUiModelRegisteredReplace), "OK"}));
    // The workbook's 2026.12.16 has to come out as 2026-12-16 00:00:00. The whole list is
    // compared, so the other two models must also keep their values and places.
    EXPECT_EQ(ListedDevices(),
              (std::vector<std::string>{"ZUNT0408 V1.06 2024-03-12 10:20:00", "ZUNT0920 V3.02 2024-06-17 09:05:00",
                                        "ZUNT0612 V3.00 2026-12-16 00:00:00"}));
    EXPECT_FALSE(Control(Dlg::IDC_IMPORT_FUNCODE_OK)->isEnabled());

    testsupport::SaveScreenshot(QStringLiteral("admin-model-imported.png"), *dialog);
}

TEST_F(AdminModelImportTest, RefusedWorkbookChangesNothingAndKeepsTheButton)
{
    platform::WorkbookReadResult read = platform::readWorkbook(ExportZunt0612("good.xls"));
    ASSERT_TRUE(read.ok());
    // Emptying one cell of an otherwise good export ties the refusal to that cell.
    read.workbook.findSheet("特殊部分-0612")->setText(4, 0, "");
    const std::string bad = folder.file("bad.xls").string();
    ASSERT_TRUE(platform::writeWorkbook(read.workbook, bad).ok());
    // Two of the model's own tables are kept beside the model list, so an import that replaced
    // part of the data before refusing would be noticed.
    const std::vector<Table> before{Models(), Rows("SELECT * FROM ZUNT0612_RealTime ORDER BY rowid"),
                                    Rows("SELECT * FROM ZUNT0612_Param ORDER BY rowid")};

    OpenExchange(UL_SUPER);
    Click(Dlg::IDC_FUNCODE_PAGE);
    const std::vector<std::string> listed = ListedDevices();
    fileDialogs.answers = {QString::fromStdString(bad)};
    Click(Dlg::IDC_BROWSE_FUNCODE);
    // No answer is scripted, so the recorder's default must let the import go past the question;
    // otherwise the second box would not appear.
    Click(Dlg::IDC_IMPORT_FUNCODE_OK);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], TextStd(kUiModelRegisteredReplace));
    EXPECT_NE(boxes.texts()[1].find(TextStd(kUiBadFunCode)), std::string::npos) << boxes.texts()[1];
    EXPECT_EQ((std::vector<Table>{Models(), Rows("SELECT * FROM ZUNT0612_RealTime ORDER BY rowid"),
                                  Rows("SELECT * FROM ZUNT0612_Param ORDER BY rowid")}),
              before);
    EXPECT_EQ(ListedDevices(), listed);
    EXPECT_TRUE(Control(Dlg::IDC_IMPORT_FUNCODE_OK)->isEnabled());
}

TEST_F(AdminModelImportTest, OnlySuperUsersImportModels)
{
    const std::string workbook = ExportZunt0612("ZUNT0612.xls");
    const Table before = Models();
    OpenExchange(UL_ADMIN);
    Click(Dlg::IDC_LANGUAGE_PAGE);
    // A usable workbook is ready, so a handler that did go ahead would have something to import
    // and the checks below would catch it.
    fileDialogs.answers = {QString::fromStdString(workbook)};
    // The page is not reached, and its handlers do nothing for other users.
    dialog->OnBnClickedFunCodeManage();
    EXPECT_EQ(dialog->CurrentPage(), Dlg::Page::Language);
    dialog->OnBnClickedBrowseFunCode();
    dialog->OnBnClickedImportFunCodeOk();
    EXPECT_TRUE(fileDialogs.asked.empty());
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(Models(), before);
}

} // namespace
