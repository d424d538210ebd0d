// The parameter page's snapshot commands in the main window against the simulated
// controller: a snapshot stored after the upload and loaded back into a fresh connection,
// the TXT and workbook documents written and read back, and the refusals (unread values, a
// document of another model or motor type, a write that fails).
#include <cerrno>
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/FileSave.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/DeviceTables.h"
#include "datastore/CAdoConn.h"
#include "datastore/CDBOper.h"
#include "fileexchange/ParamRecordFilter.h"
#include "devicelink/CDeviceComm.h"
#include "pages/CChooseDlg.h"
#include "pages/CDateOperDlg.h"
#include "pages/CParamDlg.h"
#include "pages/PageStorageDialogs.h"
#include "pages/ParamPagePrompts.h"
#include "pages/logic/ParamListFiller.h"
#include "pages/logic/ValueFormat.h"
#include "pages/logic/param/ParamGroups.h"
#include "pages/logic/param/TransferPlan.h"
#include "pages/controls/ClistCtrlX.h"
#include "platform/MessageBoxService.h"
#include "platform/workbook/WorkbookReader.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/pages_data/ScriptedDataPrompts.h"
#include "tests/pages_editors/EditorTestKit.h"
#include "tests/pages_param/ScriptedParamPrompts.h"
#include "tests/support/ScriptedStorageDialogs.h"
#include "widgets/CButX.h"
#include "widgets/DialogResult.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

class ParamHistoryTest : public shelltest::LoggedInWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoggedInWindowTest::SetUp());
        page().SetPrompts(&answers);
        page().SetStorageDialogs(&storage);
    }
    void TearDown() override
    {
        if (window) {
            page().SetPrompts(nullptr);
            page().SetStorageDialogs(nullptr);
        }
        LoggedInWindowTest::TearDown();
    }

    CParamDlg& page() const { return *window->ParamPage(); }
    std::vector<strParamRec>& params() const { return const_cast<DeviceTables*>(window->Tables())->params; }

    // Connected to a controller of that kind with the parameter page shown (its upload done).
    void ConnectAndShowParams(int kind)
    {
        ConnectAndShowParams(shelltest::SimulatedController::DemoConfig(kind, kind == 3 ? 33 : 1));
    }
    void ConnectAndShowParams(const zuntsim::SimConfig& config)
    {
        controller = std::make_unique<shelltest::SimulatedController>(config);
        ASSERT_TRUE(controller->started());
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
        ProcessEvents();
        boxes.clear();
    }
    void Disconnect()
    {
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
        controller.reset();
    }
    std::vector<int> CurrentValues() const
    {
        const LinkTablesLock tables = HoldTables();
        std::vector<int> values;
        for (const strParamRec& record : params())
            values.push_back(record.CurValue);
        return values;
    }
    // How many values a download of `table` would send; each one it would refuse fails the test.
    static std::size_t ValuesTheDownloadSends(const std::vector<strParamRec>& table, int kind)
    {
        std::size_t sent = 0;
        if (kind == DM_ZUNT0920) {
            for (const TransferPlan::PairFrame& frame : TransferPlan::ExtDownload(table, kind)) {
                for (const int record : frame.Refused)
                    ADD_FAILURE() << table[static_cast<std::size_t>(record)].FunCode << " refused";
                sent += frame.Records.size();
            }
            return sent;
        }
        for (const TransferPlan::RegisterWrite& step : TransferPlan::RegisterDownload(table, true, kind)) {
            EXPECT_FALSE(step.Refused) << table[static_cast<std::size_t>(step.Record)].FunCode << " "
                                       << table[static_cast<std::size_t>(step.Record)].CurValue;
            sent += step.Write ? 1 : 0;
        }
        return sent;
    }
    bool AllValuesRead() const
    {
        const LinkTablesLock tables = HoldTables();
        return ParamGroups::AllValuesRead(params());
    }
    // Reading is back on and the page's worker runs again.
    void ExpectReadingResumed()
    {
        EXPECT_TRUE(page().ReadingEnabled());
        EXPECT_TRUE(CDeviceComm::IsThreadRunning());
    }

    paramtest::ScriptedParamPrompts answers;
    testsupport::ScriptedStorageDialogs storage;
    std::unique_ptr<shelltest::SimulatedController> controller;
};

} // namespace

TEST_F(ParamHistoryTest, SnapshotStoredAfterTheUploadComesBackIntoAFreshConnectionWithItsDifferencesMarked)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowParams(2));
    const std::vector<int> device = CurrentValues();
    storage.name = "Snap1";
    page().FunctionButton(CParamDlg::kFnUploadToDb)->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
    EXPECT_EQ(storage.chooserRuns, 1);
    ExpectReadingResumed();

    // The stored copy differs from the device in three values of the first group.
    CAdoConn& db = *window->DBOper()->AdoConn();
    const std::string firstGroup = params().front().FunGroup;
    std::vector<std::string> changed;
    for (const strParamRec& record : params())
        if (record.FunGroup == firstGroup && record.Kind != PK_HIDDEN && changed.size() < 3)
            changed.push_back(record.FunCode);
    ASSERT_EQ(changed.size(), 3u);
    for (const std::string& code : changed)
        ASSERT_EQ(db.ExecuteSql("UPDATE ZUNT0612Value_Snap1 SET ValueV = ValueV + 1 WHERE FunCode = ?", {code}), 1);

    Disconnect();
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowParams(2));
    ASSERT_EQ(CurrentValues(), device);
    storage.name.clear();
    storage.row = 0;
    page().FunctionButton(CParamDlg::kFnImportFromDb)->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
    EXPECT_FALSE(page().ReadingEnabled());
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    ASSERT_TRUE(page().SelectGroup(QString::fromStdString(firstGroup))); // reading off: no worker starts
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());

    const ClistCtrlX& list = *page().MainList();
    for (std::size_t i = 0; i < params().size(); ++i) {
        const strParamRec& record = params()[i];
        const bool differs = std::find(changed.begin(), changed.end(), record.FunCode) != changed.end();
        if (record.Kind == PK_HIDDEN)
            continue;
        EXPECT_EQ(record.CurValue, device[i] + (differs ? 1 : 0)) << record.FunCode;
        EXPECT_EQ(record.RefValue, device[i]) << record.FunCode;
    }
    // The first group's list shows the stored values, red where they differ from the device.
    int marked = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const std::string code = list.GetItemText(row, ParamListFiller::kColCode);
        const bool differs = std::find(changed.begin(), changed.end(), code) != changed.end();
        const std::optional<ColorRef> mark = list.Content().Colors().CellText(ParamListFiller::kColValue, row);
        if (differs) {
            EXPECT_EQ(mark, std::optional<ColorRef>(Rgb(255, 0, 0))) << code;
            ++marked;
        } else {
            EXPECT_NE(mark, std::optional<ColorRef>(Rgb(255, 0, 0))) << code;
        }
    }
    EXPECT_EQ(marked, 3);
}

TEST_F(ParamHistoryTest, DocumentsWrittenFromThePageReadBackEveryValue)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowParams(2));
    const std::vector<int> device = CurrentValues();
    struct Case {
        const char* file;
        bool excel; // the answer to "Excel or Txt"
        const char* doneText;
    } cases[] = {{"values.txt", false, "OK"}, {"values.xls", true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        storage.requests.clear();
        answers.answers[CParamDlg::kSureDocumentKind] = c.excel;
        storage.savePath = folder.file(c.file).string();
        page().FunctionButton(CParamDlg::kFnUploadToFile)->click();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.doneText != nullptr ? c.doneText : text(kUiSaved)});
        ASSERT_EQ(storage.requests.size(), 1u);
        EXPECT_EQ(storage.requests[0].proposedName.left(19), QStringLiteral("ZUNT0612-ParamDate-"));
        EXPECT_EQ(storage.requests[0].defaultSuffix, QString::fromLatin1(c.excel ? "xls" : "txt"));
        ExpectReadingResumed();

        // The page's values change (reading off, so that no worker reads them back), and the
        // document brings them back.
        page().OnBnClickedRealTime();
        ASSERT_FALSE(CDeviceComm::IsThreadRunning());
        for (strParamRec& record : params())
            if (record.Kind != PK_HIDDEN && record.CurValue > 0)
                record.CurValue = 0;
        boxes.clear();
        storage.openPath = storage.savePath;
        page().FunctionButton(CParamDlg::kFnImportFromFile)->click();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
        EXPECT_EQ(CurrentValues(), device);
        EXPECT_FALSE(page().ReadingEnabled());
        page().OnBnClickedRealTime(); // reading on again for the next case
    }
}

// What a controller saved comes back whole: its own TXT file and workbook load without a
// refusal, and the download's plan then sends every value as it was read and refuses none, on
// every model. (The download writes what its plan sends; a short table of it goes over the
// line in ParamPageDeviceTest.)
TEST_F(ParamHistoryTest, AControllersOwnDocumentsLoadBackAndDownloadUnchanged)
{
    for (const int kind : {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0920, DM_ZUNT0612_40FLOOR}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        ASSERT_NO_FATAL_FAILURE(ConnectAndShowParams(kind));
        ASSERT_EQ(window->m_nDeviceModel, kind);
        const std::vector<int> device = CurrentValues();
        for (const bool excel : {false, true}) {
            SCOPED_TRACE(excel ? "workbook" : "TXT");
            answers.answers = {{CParamDlg::kSureDocumentKind, excel}};
            storage.savePath =
                folder.file(std::string("own-") + std::to_string(kind) + (excel ? ".xls" : ".txt")).string();
            page().FunctionButton(CParamDlg::kFnUploadToFile)->click();
            page().OnBnClickedRealTime(); // reading off: nothing but the document changes the values
            ASSERT_FALSE(CDeviceComm::IsThreadRunning());
            for (strParamRec& record : params())
                if (record.CurValue > 0 && record.Operate != OP_READONLY
                    && IsWrittenForMotor(record, window->m_nEngineType))
                    record.CurValue = 0; // what both documents carry
            boxes.clear();
            storage.openPath = storage.savePath;
            page().FunctionButton(CParamDlg::kFnImportFromFile)->click();
            ASSERT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
            ASSERT_EQ(CurrentValues(), device);

            EXPECT_GT(ValuesTheDownloadSends(params(), kind), params().size() / 2);
            page().OnBnClickedRealTime(); // reading on again
        }
        Disconnect();
    }
}

namespace {

// A TXT file as its lines, without the two that carry the time it was written.
std::vector<std::string> LinesBesideTheTime(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Data: ", 0) != 0 && line.rfind("Time: ", 0) != 0)
            lines.push_back(line);
    return lines;
}

// Every cell of a workbook by sheet, row and column, without the Infor sheet's save time.
std::map<std::string, std::string> CellsBesideTheSaveTime(const std::string& path)
{
    const platform::WorkbookReadResult read = platform::readWorkbook(path);
    EXPECT_TRUE(read.ok()) << path << ": " << read.detail;
    std::map<std::string, std::string> cells;
    for (const platform::Sheet& sheet : read.workbook.sheets())
        for (const auto& [at, cell] : sheet.cells())
            if (!(sheet.name() == "Infor" && at.row == 1 && at.column == 4))
                cells[sheet.name() + "!" + std::to_string(at.row) + "," + std::to_string(at.column)] = cell.asText();
    return cells;
}

// A controller's own documents, of either motor type of every register model, pass through the
// data page whole: imported, they export again unchanged; stored as a snapshot there, they load
// on the parameter page with every value the controller gave, and the download sends them all.
class OwnDocumentsThroughTheDataPage : public ParamHistoryTest,
                                       public testing::WithParamInterface<std::tuple<int, int>> {};

// The cells that one of the two has and the other has not, or has with another text.
std::vector<std::string> CellsThatDiffer(const std::map<std::string, std::string>& written,
                                         const std::map<std::string, std::string>& expected)
{
    std::vector<std::string> differ;
    for (const auto& [at, text] : written)
        if (const auto other = expected.find(at); other == expected.end() || other->second != text)
            differ.push_back(at + " " + text + " (expected " + (other == expected.end() ? "none" : other->second)
                             + ")");
    for (const auto& [at, text] : expected)
        if (!written.contains(at))
            differ.push_back(at + " none (expected " + text + ")");
    return differ;
}

} // namespace

TEST_P(OwnDocumentsThroughTheDataPage, ImportExportAndStoreKeepEveryValue)
{
    const auto [kind, engine] = GetParam();
    zuntsim::SimConfig config = shelltest::SimulatedController::DemoConfig(kind);
    config.identifyingValue = engine == ENGINE_ASYNC ? 15000 : 25000;
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowParams(config));
    ASSERT_EQ(window->m_nDeviceModel, kind);
    ASSERT_EQ(window->m_nEngineType, engine);
    const std::vector<int> device = CurrentValues();
    ASSERT_TRUE(AllValuesRead());
    const std::string own[] = {folder.file("own.txt").string(), folder.file("own.xls").string()};
    for (const bool excel : {false, true}) {
        answers.answers = {{CParamDlg::kSureDocumentKind, excel}};
        storage.savePath = own[excel];
        page().FunctionButton(CParamDlg::kFnUploadToFile)->click();
    }

    window->TabButton(CKVTDlg_2Dlg::kTabData)->click();
    ProcessEvents();
    CDateOperDlg& data = *window->DataPage();
    datapages::ScriptedDataPrompts prompts;
    data.SetPrompts(&prompts);
    for (const bool excel : {false, true}) {
        SCOPED_TRACE(excel ? "workbook" : "TXT");
        boxes.clear();
        prompts.openPath = QString::fromStdString(own[excel]);
        data.OnBnClickedImportDocument();
        ASSERT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
        const std::string again = folder.file(excel ? "again.xls" : "again.txt").string();
        prompts.answers[CDateOperDlg::kSureDocumentType] = excel;
        prompts.savePath = QString::fromStdString(again);
        data.ExportButton()->click();
        if (excel)
            EXPECT_EQ(CellsThatDiffer(CellsBesideTheSaveTime(again), CellsBesideTheSaveTime(own[excel])),
                      std::vector<std::string>{});
        else
            EXPECT_EQ(LinesBesideTheTime(again), LinesBesideTheTime(own[excel]));
    }
    // The workbook, imported last, goes into the database.
    editortest::ModalScript<CChooseDlg> store([](CChooseDlg& dialog) {
        dialog.NameEdit()->setText(QStringLiteral("Own"));
        dialog.OkButton()->click();
    });
    boxes.clear();
    data.StoreButton()->click();
    ASSERT_EQ(store.runs(), 1);
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
    data.SetPrompts(nullptr);

    window->TabButton(CKVTDlg_2Dlg::kTabParam)->click();
    ProcessEvents();
    boxes.clear();
    storage.row = 0;
    page().FunctionButton(CParamDlg::kFnImportFromDb)->click();
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
    EXPECT_EQ(CurrentValues(), device);
    EXPECT_TRUE(AllValuesRead()) << "the download would refuse to start";
    std::vector<strParamRec> table;
    {
        const LinkTablesLock tables = HoldTables();
        table = params();
    }
    EXPECT_GT(ValuesTheDownloadSends(table, kind), table.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(RegisterModels, OwnDocumentsThroughTheDataPage,
                         testing::Combine(testing::Values(DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0612_40FLOOR),
                                          testing::Values(ENGINE_ASYNC, ENGINE_SYNC)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Kind" + std::to_string(std::get<0>(info.param))
                                    + (std::get<1>(info.param) == ENGINE_ASYNC ? "Asynchronous" : "Synchronous");
                         });

TEST_F(ParamHistoryTest, RefusedCommandsChangeNothingAndResumeReading)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndShowParams(2));
    const std::vector<int> device = CurrentValues();
    // Documents of another model and of another motor type.
    storage.savePath = folder.file("mine.txt").string();
    answers.answers[CParamDlg::kSureDocumentKind] = false;
    page().FunctionButton(CParamDlg::kFnUploadToFile)->click();
    std::ifstream written(storage.savePath, std::ios::binary);
    const std::string mine((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    const auto replaced = [&mine](const std::string& from, const std::string& to) {
        std::string text = mine;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string otherModel = replaced("ZUNT0612", "ZUNT0408");
    // The motor line is read by its first character.
    const std::string motorLine = "\r\n" + std::to_string(window->m_nEngineType) + ":";
    const std::string otherMotor =
        replaced(motorLine, "\r\n" + std::to_string(window->m_nEngineType == 1 ? 2 : 1) + ":");
    std::ofstream(folder.file("model.txt"), std::ios::binary) << otherModel;
    std::ofstream(folder.file("motor.text"), std::ios::binary) << otherMotor;
    std::ofstream(folder.file("values.doc"), std::ios::binary) << mine;
    // Files named .xls that are no workbook: one box in the session's language names the file
    // and what is wrong with it.
    std::ofstream(folder.file("bytes.xls"), std::ios::binary) << std::string("\x13\xfe\x00\x7frandom bytes", 16);
    std::ofstream(folder.file("empty.xls"), std::ios::binary).close();
    const auto noWorkbook = [&](const char* name) {
        return text(kUiWorkbookCannotOpen) + "\n" + folder.file(name).string() + ": " + text(kUiFileNoWorkbook);
    };
    // Cut short before its "End" line, and a rated load that no register holds.
    ASSERT_EQ(mine.substr(mine.size() - 5), "\r\nEnd");
    std::ofstream(folder.file("short.txt"), std::ios::binary) << mine.substr(0, mine.size() - 3);
    // Cut within its head: after the model word, and in the middle of the text line.
    const std::size_t textLineAt = mine.find("ZUNT0612\r\n") + 10;
    std::ofstream(folder.file("head.txt"), std::ios::binary) << mine.substr(0, textLineAt);
    std::ofstream(folder.file("head2.txt"), std::ios::binary) << mine.substr(0, textLineAt + 2);
    const std::size_t loadAt = mine.find("\r\nF0-05,") + 2;
    const std::string loadLine =
        "F0-05,99999" + mine.substr(mine.find(',', loadAt + 6), mine.find('\r', loadAt) - mine.find(',', loadAt + 6));
    const std::string badLoad = mine.substr(0, loadAt) + loadLine + mine.substr(mine.find('\r', loadAt));
    const auto loadLineNumber = std::count(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(loadAt), '\n') + 1;
    std::ofstream(folder.file("load.txt"), std::ios::binary) << badLoad;
    std::filesystem::create_directory(folder.file("folder.txt"));

    struct Case {
        const char* what;
        int function;
        std::string path;
        std::map<int, bool> answers;
        std::vector<std::string> shown;
        // clang-format off
    } cases[] = {
        {"TXT of another model", CParamDlg::kFnImportFromFile, folder.file("model.txt").string(), {}, {text(kUiFileOtherModel)}},
        {"TXT named .text of another motor", CParamDlg::kFnImportFromFile, folder.file("motor.text").string(), {},
         {text(kUiMotorTypeMismatch)}},
        {"a document of another ending", CParamDlg::kFnImportFromFile, folder.file("values.doc").string(), {}, {}},
        {"random bytes named .xls", CParamDlg::kFnImportFromFile, folder.file("bytes.xls").string(), {}, {noWorkbook("bytes.xls")}},
        {"an empty file named .xls", CParamDlg::kFnImportFromFile, folder.file("empty.xls").string(), {}, {noWorkbook("empty.xls")}},
        {"TXT cut short", CParamDlg::kFnImportFromFile, folder.file("short.txt").string(), {}, {text(kUiParamFileCutShort)}},
        {"TXT cut after its model word", CParamDlg::kFnImportFromFile, folder.file("head.txt").string(), {}, {text(kUiParamFileCutShort)}},
        {"TXT cut in its text line", CParamDlg::kFnImportFromFile, folder.file("head2.txt").string(), {}, {text(kUiParamFileCutShort)}},
        {"TXT with a value no register holds", CParamDlg::kFnImportFromFile, folder.file("load.txt").string(), {},
         {text(kUiParamFileBadValue) + "\n" + text(kUiLineWord) + " " + std::to_string(loadLineNumber) + ": " + loadLine}},
        {"open dialog cancelled", CParamDlg::kFnImportFromFile, "", {}, {}},
        {"TXT that cannot be opened", CParamDlg::kFnImportFromFile, folder.file("gone.txt").string(), {},
         {text(kUiFileNotRead) + "\n" + folder.file("gone.txt").string() + ": " + text(kUiFileMissingOrUnreadable)}},
        {"a folder named .txt", CParamDlg::kFnImportFromFile, folder.file("folder.txt").string(), {},
         {text(kUiFileNotRead) + "\n" + folder.file("folder.txt").string() + ": " + text(kUiFileMissingOrUnreadable)}},
        {"TXT write into a folder that cannot be made", CParamDlg::kFnUploadToFile,
         folder.file("mine.txt/inside.txt").string(), {{CParamDlg::kSureDocumentKind, false}},
         {text(kUiFileNotSaved) + ":\n" + folder.file("mine.txt/inside.txt").string() + ": " + text(kUiFolderNotWritable) + " (" + platform::systemReason(ENOTDIR) + ")"}},
        {"workbook write into a folder that cannot be made", CParamDlg::kFnUploadToFile,
         folder.file("mine.txt/inside.xls").string(), {{CParamDlg::kSureDocumentKind, true}},
         {text(kUiWorkbookNotSaved) + ":\n" + folder.file("mine.txt/inside.xls").string() + ": " + text(kUiFolderNotWritable) + " (" + platform::systemReason(ENOTDIR) + ")"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        answers.answers = c.answers;
        storage.openPath = storage.savePath = c.path;
        {
            const LinkTablesLock tables = HoldTables();
            for (strParamRec& record : params())
                record.CurValue = device[static_cast<std::size_t>(&record - params().data())];
        }
        page().FunctionButton(c.function)->click();
        EXPECT_EQ(boxes.texts(), c.shown);
        EXPECT_EQ(CurrentValues(), device);
        ExpectReadingResumed();
    }

    // Unread values: the question answered Cancel stores nothing. (Reading off first, so
    // that the worker does not read the value in the meantime.)
    page().OnBnClickedRealTime();
    ASSERT_FALSE(CDeviceComm::IsThreadRunning());
    const auto unread = std::find_if(params().begin(), params().end(), [](const strParamRec& record) {
        return record.Operate != OP_READONLY && record.Kind != PK_HIDDEN;
    });
    ASSERT_NE(unread, params().end());
    unread->CurValue = -1;
    answers.answers = {{CParamDlg::kSureUnreadUpload, false}};
    answers.asked.clear();
    boxes.clear();
    storage.chooserRuns = 0;
    page().FunctionButton(CParamDlg::kFnUploadToDb)->click();
    EXPECT_EQ(answers.asked, std::vector<int>{CParamDlg::kSureUnreadUpload});
    EXPECT_EQ(storage.chooserRuns, 0);
    EXPECT_TRUE(boxes.texts().empty());
    ExpectReadingResumed();
}

TEST_F(ParamHistoryTest, EachSnapshotButtonHighlightsItselfAndACancelledCommandChangesNothingOffline)
{
    for (const int function : {CParamDlg::kFnUploadToDb, CParamDlg::kFnImportFromDb, CParamDlg::kFnUploadToFile,
                               CParamDlg::kFnImportFromFile}) {
        SCOPED_TRACE(function);
        boxes.clear();
        storage.chooserRuns = 0;
        storage.requests.clear();
        page().FunctionButton(function)->click();
        // A load that ends without loading shows the current view anew, which highlights it.
        const bool load = function == CParamDlg::kFnImportFromDb || function == CParamDlg::kFnImportFromFile;
        const int highlighted = load ? CParamDlg::kFnShowParam : function;
        EXPECT_EQ(page().SelectedFunction(), highlighted);
        EXPECT_EQ(page().FunctionButton(highlighted)->m_crText, QColor(255, 0, 0));
        // Offline there is no table: no chooser, no document, nothing shown.
        EXPECT_EQ(storage.chooserRuns, 0);
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
        EXPECT_FALSE(page().ReadingEnabled());
    }
}
