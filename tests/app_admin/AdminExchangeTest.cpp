// The language page and the function-code page driven as a user drives them: the device chosen
// in the list, the exports with the names they propose and the workbooks they write, the import
// of a translated workbook and the workbooks it refuses without changing the database, and who
// may export function codes.
#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <set>

#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CFunCodeExcelExport.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "tests/app_admin/AdminExchangeFixture.h"
#include "tests/app_admin/AdminShownPages.h"
#include "tests/fileexchange/LanguageWorkbookFill.h"
#include "tests/support/Screenshots.h"

namespace {

using admintest::AdminExchangeTest;
using Dlg = CAdminDlg;
namespace fs = std::filesystem;

// Used twice in the import test: FillDefineColumn applies it to each English text, and the checks
// apply it again to the stored English text. "Language" becomes "译:Language", so a translation
// that landed in another row would not match. The leading character also shows that text beyond
// ASCII survives the workbook and the database.
std::string translated(const std::string& english) { return "译:" + english; }

std::vector<std::string> sheetNames(const std::string& path)
{
    std::vector<std::string> names;
    // The result needs a name of its own: the loop walks sheets that belong to it, and a temporary
    // could be gone before the first pass. The names are copied out, so they outlive the workbook.
    const auto read = platform::readWorkbook(path);
    for (const platform::Sheet& sheet : read.workbook.sheets())
        names.push_back(sheet.name());
    return names;
}

} // namespace

TEST_F(AdminExchangeTest, TheChosenDeviceIsTheRowLastSelected)
{
    // Has to come first: there is no dialog before it, and Click and SelectDevice both go through
    // the dialog.
    OpenExchange(UL_SUPER);
    Click(Dlg::IDC_LANGUAGE_PAGE);
    EXPECT_EQ(dialog->SelectedDevice(), "") << "nothing is chosen at first";
    SelectDevice("ZUNT0612");
    EXPECT_EQ(dialog->SelectedDevice(), "ZUNT0612");
    // A click beside the rows clears the selection but keeps the device.
    QTableWidget* list = dialog->DeviceList();
    // The point lies three pixels above the bottom edge of the viewport, so it misses the rows
    // only while they leave room below them. With enough models to fill the list it would hit a
    // row, and the next check would fail.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(dialog->SelectedDevice(), "ZUNT0612");
    SelectDevice("ZUNT0408");
    EXPECT_EQ(dialog->SelectedDevice(), "ZUNT0408");
    // Refilling drops the kept device too, unlike the click beside the rows, which emptied only
    // the selection of the list.
    dialog->FillDeviceList();
    EXPECT_EQ(dialog->SelectedDevice(), "") << "a refilled list has no row selected";
}

TEST_F(AdminExchangeTest, LanguageExportProposesItsNameAndWritesTheChosenKind)
{
    OpenExchange(UL_ADMIN);
    Click(Dlg::IDC_LANGUAGE_PAGE);

    // Nothing to export until a kind is chosen, and a device for its texts.
    Click(Dlg::IDC_EXPORT_LANGUAGE);
    // Comparing the whole vector checks the number of boxes as well as the text. The recorder
    // keeps adding to its list, so it is cleared before the next click whose boxes are checked.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{TextStd(299)});
    boxes.clear();
    Click(Dlg::IDC_DEVICE_LANGUAGE);
    Click(Dlg::IDC_EXPORT_LANGUAGE);
    // The kind is checked before the device: with neither chosen the message was text 299, and
    // with the kind chosen it is text 25. The file dialog is reached only after both checks pass.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{TextStd(25)});
    EXPECT_TRUE(fileDialogs.asked.empty());

    // An empty device marks the UI texts, which belong to no model. The proposed name has no
    // extension.
    struct Case {
        int radio;
        const char* device;
        std::string proposed;
        std::string sheet;
        std::size_t dataRows; // besides the titles
    };
    // The expected row counts are read from the database, so a change to the seed texts does not
    // break the cases below.
    std::vector<std::string> keys, english;
    ASSERT_EQ(db.ReadSoftLanguage(keys, english), 1);
    std::vector<std::string> deviceKeys, deviceEnglish;
    ASSERT_EQ(db.ReadDeviceLanguage("ZUNT0612", deviceKeys, deviceEnglish), 1);
    // Day, month, hour and minute are written without leading zeros: 9 March 2024, 14:05 becomes
    // 2024-3-9--14-5. The file name joins model and version with a dash, ZUNT0612-V2.14, while the
    // sheet name runs them together, ZUNT0612V2.14.
    const Case cases[] = {
        {Dlg::IDC_SOFT_LANGUAGE, "", "ZUNT-SoftWave-2024-3-9--14-5-Language", "SoftWave_Language", keys.size()},
        {Dlg::IDC_DEVICE_LANGUAGE, "ZUNT0612", "ZUNT0612-V2.14-2024-3-9--14-5-Language", "ZUNT0612V2.14",
         deviceKeys.size()},
        // A model without device texts: the closing row only.
        {Dlg::IDC_DEVICE_LANGUAGE, "ZUNT0920", "ZUNT0920-V3.02-2024-3-9--14-5-Language", "ZUNT0920V3.02", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        Click(c.radio);
        if (*c.device)
            SelectDevice(c.device);
        const std::string path = folder.file(c.proposed + ".xls").string();
        // The assignment replaces the whole queue, so no answer left from an earlier step can be
        // used up by this export.
        fileDialogs.answers = {QString::fromStdString(path)};
        fileDialogs.asked.clear();
        boxes.clear();
        Click(Dlg::IDC_EXPORT_LANGUAGE);
        // Stops the test here if the dialog was not asked, because the next line reads the first
        // entry.
        ASSERT_EQ(fileDialogs.asked.size(), 1u);
        EXPECT_EQ(fileDialogs.asked[0], "save: " + TextStd(18) + ": " + c.proposed);
        EXPECT_TRUE(boxes.texts().empty()) << "success shows nothing";
        const auto read = platform::readWorkbook(path);
        ASSERT_TRUE(read.ok());
        const platform::Sheet* sheet = read.workbook.findSheet(c.sheet);
        ASSERT_NE(sheet, nullptr);
        // The added row is the title row. For ZUNT0920 that gives two rows: the titles and the
        // closing row.
        EXPECT_EQ(sheet->rowCount(), c.dataRows + 1);
        // Rows and columns count from 0, so this is the second cell below the titles. It holds the
        // model in a device workbook and the save time in a UI-text workbook.
        EXPECT_EQ(read.workbook.findSheet("Infor")->cellText(1, 1).value_or(""),
                  *c.device ? c.device : "2024-3-9--14-5");
    }

    // Cancelling the save writes nothing.
    fileDialogs.answers = {QString()};
    // The kind and device of the last case are still chosen, so the click gets as far as the file
    // dialog and it is the cancel that stops it. The count covers direct entries of the folder
    // only, not the files inside the database folder.
    Click(Dlg::IDC_EXPORT_LANGUAGE);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 4)
        << "the database folder and the three workbooks";
}

TEST_F(AdminExchangeTest, ATranslatedWorkbookComesBackIntoTheUserDefinedTexts)
{
    OpenExchange(UL_ADMIN);
    Click(Dlg::IDC_LANGUAGE_PAGE);
    struct Case {
        const char* name;
        int radio;
        const char* device;
    };
    for (const Case& c :
         {Case{"UI texts", Dlg::IDC_SOFT_LANGUAGE, ""}, Case{"ZUNT0408", Dlg::IDC_DEVICE_LANGUAGE, "ZUNT0408"}}) {
        SCOPED_TRACE(c.name);
        Click(c.radio);
        if (*c.device)
            SelectDevice(c.device);
        // The file name deliberately differs from the proposed one and has neither version nor
        // time, so the import cannot depend on it.
        const std::string path = folder.file(std::string(c.name) + ".xls").string();
        fileDialogs.answers = {QString::fromStdString(path)};
        Click(Dlg::IDC_EXPORT_LANGUAGE);
        // Needs the workbook just exported: the translations go into the file the program wrote
        // itself, which makes this a full round trip.
        FillDefineColumn(path, translated);

        // The other radio button is chosen now: the workbook alone decides what it holds.
        Click(c.radio == Dlg::IDC_SOFT_LANGUAGE ? Dlg::IDC_DEVICE_LANGUAGE : Dlg::IDC_SOFT_LANGUAGE);
        // The export took the first answer off the queue, so browsing needs the path again.
        fileDialogs.answers = {QString::fromStdString(path)};
        Click(Dlg::IDC_BROWSE_LANGUAGE);
        EXPECT_EQ(fileDialogs.asked.back(), "open: " + TextStd(21));
        EXPECT_EQ(static_cast<QLineEdit*>(Control(Dlg::IDC_LANGUAGE_PATH))->text().toStdString(), path);
        // Clicking a disabled Qt button does nothing, so going on would only produce misleading
        // failures about the missing box.
        ASSERT_TRUE(Control(Dlg::IDC_IMPORT_LANGUAGE_OK)->isEnabled());
        boxes.clear();
        Click(Dlg::IDC_IMPORT_LANGUAGE_OK);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
        // A successful import uses up the picked workbook; another needs a new pick.
        EXPECT_FALSE(Control(Dlg::IDC_IMPORT_LANGUAGE_OK)->isEnabled());
        EXPECT_TRUE(db.AdoConn()->IsDbOpen()) << "the import keeps the data store's database open";
    }
    const auto soft = Rows("SELECT English, \"Define\" FROM ZUNT_SoftLanguage ORDER BY CountNum");
    // Without this guard an empty result would skip the loop and the test would pass without
    // comparing anything.
    ASSERT_FALSE(soft.empty());
    for (const auto& row : soft)
        EXPECT_EQ(row[1], translated(row[0]));
    // Rows of kind 40 are left out, so this check says nothing about their translations.
    const auto names = Rows("SELECT Name, NameDef FROM ZUNT0408_Language WHERE Kind <> 40 ORDER BY CountNum");
    ASSERT_FALSE(names.empty());
    for (const auto& row : names)
        EXPECT_EQ(row[1], translated(row[0]));
}

TEST_F(AdminExchangeTest, RefusedLanguageWorkbooksChangeNothing)
{
    OpenExchange(UL_ADMIN);
    Click(Dlg::IDC_LANGUAGE_PAGE);
    // One text row with its translation, then the End row that closes the sheet.
    const std::vector<std::vector<std::string>> rows{{"0", "Function code management", "功能码管理"},
                                                     {"End", "End", ""}};
    // Titles of the Infor sheet. The inforRow of each case lines up with them: sign, model,
    // version, save time. The time is just "t" throughout; the expected messages concern other
    // cells.
    const std::vector<std::string> deviceInfor{"Sign", "DeviceInf", "FunVersion", "SaveTime"};
    // The button stays enabled when the sign, the sheet or the cells of the workbook are wrong. It
    // goes off when the database has no texts for the model or does not know the version.
    struct Case {
        const char* name;
        std::vector<std::string> inforRow;
        std::string sheet;
        int columns;
        std::string message; // the last box
        bool importStaysEnabled;
    };
    // clang-format off
    const Case cases[] = {
        {"a parameter-value workbook", {CExcelDataIO::kParamValueSign, "ZUNT0408", "V1.06", "t"}, "ZUNT0408V1.06", 3,
         TextStd(127), true},
        {"the language sheet missing", {CExcelDataIO::kDeviceLanguageSign, "ZUNT0408", "V1.06", "t"}, "Other", 3,
         TextStd(388) + "\n" + TextStd(366) + " ZUNT0408V1.06", true},
        {"rows without their DefineLanguage cells", {CExcelDataIO::kDeviceLanguageSign, "ZUNT0408", "V1.06", "t"},
         "ZUNT0408V1.06", 2, TextStd(365) + "\n" + TextStd(366) + " ZUNT0408V1.06, " + TextStd(367) + " C: \"\" ("
         + TextStd(368) + " \"DefineLanguage\")", true},
        {"a model without device texts", {CExcelDataIO::kDeviceLanguageSign, "ZUNT0920", "V3.02", "t"}, "ZUNT0920V3.02",
         3, TextStd(335), false},
        {"a version that is not registered", {CExcelDataIO::kDeviceLanguageSign, "ZUNT0408", "V9.99", "t"},
         "ZUNT0408V9.99", 3, TextStd(336), false},
    };
    // clang-format on
    const auto before = DeviceAndUiTexts();
    // The tables were read once before the loop, so each case is compared with the untouched state
    // and a change made by an earlier case still shows up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".xls").string();
        std::vector<std::vector<std::string>> sheetRows = rows;
        // Cuts the third cell off instead of emptying it. With two columns, column C does not
        // exist at all, which is why the message names column C and quotes an empty text where
        // "DefineLanguage" belongs.
        if (c.columns < 3)
            for (auto& row : sheetRows)
                row.resize(2);
        WriteLanguageWorkbookFile(path, deviceInfor, c.inforRow, c.sheet, sheetRows, c.columns);
        fileDialogs.answers = {QString::fromStdString(path)};
        Click(Dlg::IDC_BROWSE_LANGUAGE);
        // Cleared after browsing, so the single box expected below comes from the import itself.
        boxes.clear();
        Click(Dlg::IDC_IMPORT_LANGUAGE_OK);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message}) << "one box";
        EXPECT_EQ(Control(Dlg::IDC_IMPORT_LANGUAGE_OK)->isEnabled(), c.importStaysEnabled);
        EXPECT_EQ(DeviceAndUiTexts(), before);
    }

    // A path typed into the box is not imported: only one chosen in the dialog is.
    Click(Dlg::IDC_LANGUAGE_PAGE);
    // The last case left the button disabled, so this shows that text in the box does not turn it
    // on.
    static_cast<QLineEdit*>(Control(Dlg::IDC_LANGUAGE_PATH))->setText(QStringLiteral("typed.xls"));
    EXPECT_FALSE(Control(Dlg::IDC_IMPORT_LANGUAGE_OK)->isEnabled());
}

TEST_F(AdminExchangeTest, FunctionCodesAreExportedForTheTwoModelsThatHaveThem)
{
    OpenExchange(UL_SUPER);
    Click(Dlg::IDC_FUNCODE_PAGE);
    Click(Dlg::IDC_EXPORT_FUNCODE);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{TextStd(25)});

    // A model without function-code tables of its own.
    SelectDevice("ZUNT0920");
    boxes.clear();
    Click(Dlg::IDC_EXPORT_FUNCODE);
    // The same model can be exported on the language page, where it yields a workbook with only
    // the closing row. Here it is refused before the file dialog opens.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{TextStd(334)});
    EXPECT_TRUE(fileDialogs.asked.empty());

    struct Case {
        const char* device;
        std::string proposed;
        std::size_t sheets;
    };
    // The date is padded here and follows the version directly, without a time: V2.14 and 20240309
    // give V2.1420240309. The sheet counts include the Infor sheet.
    for (const Case& c : {Case{"ZUNT0612", "ZUNT0612功能规范-V2.1420240309", 8},
                          Case{"ZUNT0408", "ZUNT0408功能规范-V1.0620240309", 7}}) {
        SCOPED_TRACE(c.device);
        SelectDevice(c.device);
        const std::string path = folder.file(c.proposed + ".xls").string();
        fileDialogs.answers = {QString::fromStdString(path)};
        boxes.clear();
        Click(Dlg::IDC_EXPORT_FUNCODE);
        ASSERT_FALSE(fileDialogs.asked.empty());
        // The list of questions is not cleared between the two models, so the latest entry is the
        // one to compare.
        EXPECT_EQ(fileDialogs.asked.back(), "save: " + TextStd(18) + ": " + c.proposed);
        EXPECT_TRUE(boxes.texts().empty());
        EXPECT_EQ(sheetNames(path).size(), c.sheets);
        const auto read = platform::readWorkbook(path);
        const platform::Sheet* infor = read.workbook.findSheet("Infor");
        ASSERT_NE(infor, nullptr);
        EXPECT_EQ(infor->cellText(1, 1).value_or(""), c.device);
        EXPECT_EQ(infor->cellText(1, 3).value_or(""), "20240309");
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), path) << "offered to the desktop's program";
    }

    // Cancelled: no workbook, nothing offered.
    const std::size_t offered = opened.size();
    // ZUNT0408 is still chosen, so only the cancel can prevent the export.
    fileDialogs.answers = {QString()};
    Click(Dlg::IDC_EXPORT_FUNCODE);
    EXPECT_EQ(opened.size(), offered);
}

TEST_F(AdminExchangeTest, OnlySuperUsersExportFunctionCodes)
{
    OpenExchange(UL_ADMIN);
    // The device is chosen on the language page because an administrator cannot reach the
    // function-code page; without a device, the export could stop for that reason instead of the
    // rights.
    Click(Dlg::IDC_LANGUAGE_PAGE);
    SelectDevice("ZUNT0612");
    // An answer is ready so that a missing rights check would really write codes.xls and be
    // noticed by the last line.
    fileDialogs.answers = {QString::fromStdString(folder.file("codes.xls").string())};
    // The handlers are called directly instead of through their buttons, so the test proves that
    // they check the rights themselves. The refusal is silent: the page stays and no box appears.
    dialog->OnBnClickedFunCodeManage();
    EXPECT_EQ(dialog->CurrentPage(), Dlg::Page::Language);
    dialog->OnBnClickedExportFunCode();
    EXPECT_TRUE(fileDialogs.asked.empty());
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(fs::exists(folder.file("codes.xls")));
}

// The language page with a device chosen, the device language chosen and a workbook picked, and
// the function-code page with another device chosen, in Chinese and English: the page's own texts
// whole inside the dialog, the list of registered models with the chosen row marked, the picked
// workbook in its box and its import button ready, the function-code import still waiting.
// Pictures of both go to the screenshots folder.
TEST_F(AdminExchangeTest, ThePagesInUseShowTheChosenDeviceAndWorkbookWhole)
{
    // Read once for both languages: changing the language loads other texts but leaves the
    // registered models alone. Row order counts, since the list is compared with it as a whole.
    const Table models = Rows("SELECT Device, Version, AmendTime FROM ZUNT_DeviceInf ORDER BY rowid");
    for (const auto& [language, suffix] : {std::pair{LANG_CHINESE, "zh"}, std::pair{LANG_ENGLISH, "en"}}) {
        SCOPED_TRACE(suffix);
        // Comes before the dialog is made, because the dialog gets a pointer to these texts and
        // the expected texts are built from them too. Each round makes a new dialog, so no choice
        // from the Chinese round carries over.
        LoadTexts(language);
        OpenExchange(UL_SUPER);
        Click(Dlg::IDC_LANGUAGE_PAGE);
        SelectDevice("ZUNT0612");
        Click(Dlg::IDC_DEVICE_LANGUAGE);
        // No such file is written: picking a workbook only puts its path into the box and enables
        // the import.
        const std::string chosen = folder.file("ZUNT0612-V2.14-2024-3-9--14-5-Language.xls").string();
        fileDialogs.answers = {QString::fromStdString(chosen)};
        fileDialogs.asked.clear();
        Click(Dlg::IDC_BROWSE_LANGUAGE);
        EXPECT_EQ(fileDialogs.asked, std::vector<std::string>{"open: " + TextStd(21)});
        EXPECT_EQ(dialog->CurrentPage(), Dlg::Page::Language);
        EXPECT_EQ(admintest::SortedShownTexts(*dialog),
                  admintest::ExpectedShownTexts(Dlg::Page::Language, UL_SUPER, texts));
        EXPECT_EQ(admintest::AllTextsCutOff(*dialog), std::vector<std::string>{});
        EXPECT_EQ(admintest::ListedRows(*dialog->DeviceList()), models);
        EXPECT_EQ(admintest::SelectedRows(*dialog->DeviceList()), std::vector<std::string>{"ZUNT0612"});
        EXPECT_EQ(dialog->SelectedDevice(), "ZUNT0612");
        EXPECT_TRUE(static_cast<QRadioButton*>(Control(Dlg::IDC_DEVICE_LANGUAGE))->isChecked());
        EXPECT_FALSE(static_cast<QRadioButton*>(Control(Dlg::IDC_SOFT_LANGUAGE))->isChecked());
        EXPECT_EQ(static_cast<QLineEdit*>(Control(Dlg::IDC_LANGUAGE_PATH))->text().toStdString(), chosen);
        EXPECT_EQ(admintest::DisabledControls(*dialog), std::set<int>{}) << "the import is ready";
        // The checks above do not end the test when they fail, so the picture is still taken and
        // shows what went wrong. The suffix keeps the two languages in separate files.
        testsupport::SaveScreenshot(QStringLiteral("admin-languages-in-use-%1.png").arg(QLatin1String(suffix)),
                                    *dialog);

        Click(Dlg::IDC_FUNCODE_PAGE);
        // Choosing another model than on the language page shows that the selection and the kept
        // device both follow the new click.
        SelectDevice("ZUNT0408");
        EXPECT_EQ(dialog->CurrentPage(), Dlg::Page::FunCode);
        EXPECT_EQ(admintest::SortedShownTexts(*dialog),
                  admintest::ExpectedShownTexts(Dlg::Page::FunCode, UL_SUPER, texts));
        EXPECT_EQ(admintest::AllTextsCutOff(*dialog), std::vector<std::string>{});
        EXPECT_EQ(admintest::ListedRows(*dialog->DeviceList()), models);
        EXPECT_EQ(admintest::SelectedRows(*dialog->DeviceList()), std::vector<std::string>{"ZUNT0408"});
        EXPECT_EQ(dialog->SelectedDevice(), "ZUNT0408");
        // The language workbook was picked for the other page: this page's import still waits.
        EXPECT_EQ(static_cast<QLineEdit*>(Control(Dlg::IDC_FUNCODE_PATH))->text(), QString());
        EXPECT_EQ(admintest::DisabledControls(*dialog), std::set<int>{Dlg::IDC_IMPORT_FUNCODE_OK});
        testsupport::SaveScreenshot(QStringLiteral("admin-function-codes-in-use-%1.png").arg(QLatin1String(suffix)),
                                    *dialog);
    }
}
