// The data-management page over a database holding snapshots and recordings of several models,
// stored through the data store's own functions: the record list, opening a snapshot, the three
// ways of editing a value (each changes exactly one stored row, or nothing when refused), TXT and
// workbook export and import back into a new snapshot, failed imports, comments and deleting.
// Screenshots of the page in Chinese and English go to the build's screenshots folder.
#include <cerrno>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "platform/FileSave.h"
#include "fileexchange/CExcelDataIO.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/CChooseDlg.h"
#include "pages/CDateOperDlg.h"
#include "pages/editors/CBitDlg.h"
#include "pages/logic/param/ParamGroups.h"
#include "pages/label/CStaX.h"
#include "pages/controls/ClistCtrlX.h"
#include "platform/qt/QtMessageBoxService.h"
#include "tests/pages_data/DataPagesFixture.h"
#include "tests/pages_data/ScriptedDataPrompts.h"
#include "tests/pages_editors/EditorTestKit.h"
#include "tests/support/LocalTime.h"
#include "tests/support/ShownTexts.h"
#include "widgets/CShowSureDlg.h"
#include "widgets/UiText.h"

namespace {

using editortest::ModalScript;
using Rows = std::vector<std::vector<std::string>>;

using datapages::ScriptedDataPrompts;

class DataPageTest : public datapages::DataPagesTest {
protected:
    void SetUp() override
    {
        DataPagesTest::SetUp();
        excel.SetSoftLanguage(&texts);
        txt.m_pSoftLanguage = &texts;
    }
    void TearDown() override { page.reset(); }

    void Open()
    {
        page = std::make_unique<CDateOperDlg>();
        page->m_pDBOper = &db;
        page->m_pTxtIO = &txt;
        page->m_pExcelIO = &excel;
        page->m_pSoftLanguage = &texts;
        page->m_nLanguage = db.m_nLanguage;
        page->SetPrompts(&prompts);
        page->SetLocalTimeSource([] { return testsupport::LocalTime(2025, 2, 1, 9, 5); });
        page->setGeometry(0, 0, 994, 628);
        page->show();
        page->RefreshPage();
    }

    // The model's definitions as the data store gives them; for kind 4 ZUNT0612's with the
    // 40-floor rows' kinds laid over them, as a 40-floor connection has them.
    std::vector<strParamRec> Definitions(int kind)
    {
        const int table = kind == DM_ZUNT0612_40FLOOR ? DM_ZUNT0612 : kind;
        std::vector<strParamRec> params;
        std::vector<str40FloorParamRec> floor40;
        EXPECT_EQ(db.ReadModelParamTable(table, db.m_nLanguage, db.GetModelParamCount(table), params, floor40), 1);
        if (kind == DM_ZUNT0612_40FLOOR) {
            std::vector<strParamRec> unused;
            EXPECT_EQ(db.ReadModelParamTable(kind, db.m_nLanguage, db.GetModelParamCount(kind), unused, floor40), 1);
            for (const str40FloorParamRec& row : floor40)
                for (strParamRec& rec : params)
                    if (rec.FunCode == row.FunCode) {
                        rec.Kind = row.Kind;
                        break;
                    }
        }
        return params;
    }

    // Stores a snapshot whose record i holds (i + shift) % 5, through the data store.
    void StoreSnapshot(int kind, const std::string& name, const std::string& engine, const std::string& version,
                       const std::string& saveTime, int shift = 0)
    {
        std::vector<strParamRec> params = Definitions(kind);
        for (std::size_t i = 0; i < params.size(); ++i)
            params[i].CurValue = static_cast<int>((i + static_cast<std::size_t>(shift)) % 5);
        ASSERT_EQ(db.SaveParamValuesToDB(static_cast<int>(params.size()), kind, version, params, name, engine,
                                         "note " + name, saveTime),
                  1);
    }

    void StoreRecording(int kind, const std::string& name, const std::string& saveTime)
    {
        strWaveTiming timing;
        timing.TimeUnit = 100;
        timing.StartTime = 100;
        timing.EndTime = 200;
        WaveChannels channels;
        channels[0].bEnabled = 1;
        channels[0].Name = "speed";
        WaveSampleLists samples;
        samples[0] = {{100, 5, 5.0f}, {200, 6, 6.0f}};
        ASSERT_NE(db.SaveWaveToDB(kind, name, "wave " + name, saveTime, timing, channels, samples), 0);
    }

    // The database every test starts from: two ZUNT0408 snapshots (the later one without a
    // version), ZUNT0612 and 40-floor snapshots, a ZUNT0920 one and two recordings.
    void StoreMixedRecords()
    {
        StoreSnapshot(DM_ZUNT0612, "Lift2", "2", "V2.0", "2024_01_03__10_00_00", 1);
        StoreSnapshot(DM_ZUNT0408, "Lift1", "1", "V1.0", "2024_01_02__10_00_00");
        StoreSnapshot(DM_ZUNT0612_40FLOOR, "Tall", "1", "V2.0", "2024_01_01__10_00_00", 2);
        StoreSnapshot(DM_ZUNT0408, "NoVersion", "0", "", "2024_01_05__10_00_00", 3);
        std::vector<strParamRec> ext(2);
        ext[0].FunCode = "FA-00";
        ext[0].Id = 1;
        ext[0].CurValue = 4;
        ext[1].FunCode = "FA-01";
        ext[1].Id = 2;
        ext[1].CurValue = 8;
        ASSERT_EQ(db.SaveParamValuesToDB(2, DM_ZUNT0920, "V3.0", ext, "Ext", "0", "note Ext", "2024_01_04__10_00_00"),
                  1);
        StoreRecording(DM_ZUNT0612, "Run1", "2024_02_01__08_00_00");
        StoreRecording(DM_ZUNT0408, "Run0", "2024_02_02__08_00_00");
    }

    int RowOf(const std::string& table) const
    {
        const auto& rows = page->RecordRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].TableName == table)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row for " << table;
        return -1;
    }
    void Choose(const std::string& table) { ASSERT_TRUE(page->ChooseRecordRow(RowOf(table))); }

    // FunCode and ValueV of every row of a stored table.
    Rows StoredValues(const std::string& table)
    {
        return Query("SELECT FunCode, ValueV FROM \"" + table + "\" ORDER BY rowid");
    }
    // The rows whose code no other row has. A snapshot stores the records of both motor types;
    // their codes come twice, and the data store reads both rows into the same record.
    static Rows UniqueCodeRows(const Rows& rows)
    {
        std::map<std::string, int> count;
        for (const auto& row : rows)
            ++count[row[0]];
        Rows unique;
        for (const auto& row : rows)
            if (count[row[0]] == 1)
                unique.push_back(row);
        return unique;
    }
    // The rows of `after` that differ from `before` (same length, same order).
    static Rows Changed(const Rows& before, const Rows& after)
    {
        Rows changed;
        EXPECT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
            if (before[i] != after[i])
                changed.push_back(after[i]);
        return changed;
    }
    // Everything a failed command must leave alone: the tables and both catalogues.
    Rows DatabaseShape()
    {
        Rows shape = Query("SELECT type, name FROM sqlite_master ORDER BY name");
        for (auto& row : Query("SELECT * FROM ZUNT_ParamAmendSave ORDER BY rowid"))
            shape.push_back(row);
        for (auto& row : Query("SELECT * FROM ZUNT_Wave ORDER BY rowid"))
            shape.push_back(row);
        return shape;
    }

    // The value-list row of a code in the shown group; -1 when it is not shown.
    int ValueRowOf(const std::string& code) const
    {
        for (int r = 0; r < page->ValueList()->GetItemCount(); ++r)
            if (page->ValueList()->GetItemText(r, 0) == code)
                return r;
        return -1;
    }
    // Shows the group of the first record with this code and chooses its row.
    int ChooseValue(const std::string& code)
    {
        const auto& params = page->ShownParams();
        const auto rec =
            std::find_if(params.begin(), params.end(), [&](const strParamRec& r) { return r.FunCode == code; });
        EXPECT_NE(rec, params.end()) << code;
        if (rec == params.end())
            return -1;
        EXPECT_TRUE(page->SelectGroup(QString::fromStdString(rec->FunGroup)));
        const int row = ValueRowOf(code);
        EXPECT_GE(row, 0) << code;
        page->ChooseValueRow(row);
        return row;
    }
    // The first record of a kind in the shown table that is not read-only.
    std::string FirstCodeOfKind(int kind) const
    {
        for (const strParamRec& rec : page->ShownParams())
            if (rec.Kind == kind && rec.Operate != OP_READONLY)
                return rec.FunCode;
        ADD_FAILURE() << "no record of kind " << kind;
        return {};
    }
    std::string TempPath(const std::string& name) const { return (folder.path() / name).string(); }

    CTxtDataIO txt;
    CExcelDataIO excel;
    ScriptedDataPrompts prompts;
    std::unique_ptr<CDateOperDlg> page;
};

TEST_F(DataPageTest, TheListShowsEveryRecordWithItsTypeModelAndExactTable)
{
    StoreMixedRecords();
    Open();
    const std::string snapshot = UiText(&texts, kUiRecordTypeSnapshot);
    const std::string wave = UiText(&texts, kUiRecordTypeWave);
    const std::string async = "1:" + UiText(&texts, kUiMotorAsync);
    const std::string sync = "2:" + UiText(&texts, kUiMotorSync);
    const struct {
        int type;
        const char* table;
        std::array<std::string, 6> columns;
    } expected[] = {
        {1, "ZUNT0408Value_Lift1", {snapshot, "ZUNT0408", "V1.0", "2024_01_02__10_00_00", "Lift1", async}},
        {1, "ZUNT0408Value_NoVersion", {snapshot, "ZUNT0408", "", "2024_01_05__10_00_00", "NoVersion", ""}},
        {1, "ZUNT0612Value_Tall", {snapshot, "ZUNT0612_40Floor", "V2.0", "2024_01_01__10_00_00", "Tall", async}},
        {1, "ZUNT0612Value_Lift2", {snapshot, "ZUNT0612", "V2.0", "2024_01_03__10_00_00", "Lift2", sync}},
        {1, "ZUNT0920Value_Ext", {snapshot, "ZUNT0920", "V3.0", "2024_01_04__10_00_00", "Ext", "Null"}},
        {2, "ZUNT0408Wave_Run0", {wave, "ZUNT0408", "", "2024_02_02__08_00_00", "Run0", ""}},
        {2, "ZUNT0612Wave_Run1", {wave, "ZUNT0612", "", "2024_02_01__08_00_00", "Run1", ""}},
    };
    ASSERT_EQ(page->RecordList()->GetItemCount(), static_cast<int>(std::size(expected)));
    ASSERT_EQ(page->RecordRows().size(), std::size(expected));
    for (std::size_t r = 0; r < std::size(expected); ++r) {
        SCOPED_TRACE(expected[r].table);
        EXPECT_EQ(page->RecordRows()[r].Type, expected[r].type);
        EXPECT_EQ(page->RecordRows()[r].TableName, expected[r].table);
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(page->RecordList()->GetItemText(static_cast<int>(r), c),
                      expected[r].columns[static_cast<std::size_t>(c)])
                << c;
        // Each table the list names is there.
        EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE name = ?", {std::string(expected[r].table)}).size(), 1u);
    }

    // Choosing a row shows its comment; the snapshot without a version is a snapshot.
    Choose("ZUNT0408Value_NoVersion");
    EXPECT_EQ(page->CommentEdit()->toPlainText(), QStringLiteral("note NoVersion"));
    EXPECT_EQ(page->ShownSnapshotTable(), "ZUNT0408Value_NoVersion");
    EXPECT_GT(page->GroupTree()->topLevelItem(0)->childCount(), 0);
    Choose("ZUNT0612Wave_Run1");
    EXPECT_EQ(page->CommentEdit()->toPlainText(), QStringLiteral("wave Run1"));
    EXPECT_EQ(page->ChosenTable(), "ZUNT0612Wave_Run1");
    EXPECT_FALSE(page->GroupTree()->isEnabled());
    EXPECT_FALSE(page->ValueList()->isEnabled());
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

TEST_F(DataPageTest, WithoutSnapshotsTheValueViewIsDisabledEvenWithRecordings)
{
    StoreRecording(DM_ZUNT0612, "Run1", "2024_02_01__08_00_00");
    Open();
    EXPECT_EQ(page->RecordList()->GetItemCount(), 1);
    EXPECT_FALSE(page->GroupTree()->isEnabled());
    EXPECT_FALSE(page->ValueList()->isEnabled());
    EXPECT_FALSE(page->ExportButton()->isEnabled());
    EXPECT_FALSE(page->StoreButton()->isEnabled());
}

TEST_F(DataPageTest, OpeningASnapshotShowsItsGroupsAndStoredValues)
{
    StoreMixedRecords();
    Open();
    Choose("ZUNT0408Value_Lift1");
    EXPECT_EQ(page->ShownModel(), DM_ZUNT0408);
    EXPECT_EQ(page->ShownEngine(), ENGINE_ASYNC);
    // Every stored value is in the shown table. A code stored twice (the rows of the two motor
    // types) is left out: the data store matches both rows to the motor type's record.
    std::map<std::string, int> shown;
    for (const strParamRec& rec : page->ShownParams())
        shown.emplace(rec.FunCode, rec.CurValue);
    const Rows stored = UniqueCodeRows(StoredValues("ZUNT0408Value_Lift1"));
    ASSERT_GT(stored.size(), 100u);
    for (const auto& row : stored)
        EXPECT_EQ(std::to_string(shown.at(row[0])), row[1]) << row[0];

    // The tree lists the groups; the first is shown with its rows.
    QTreeWidgetItem* root = page->GroupTree()->topLevelItem(0);
    const auto groups = ParamGroups::TreeGroups(page->ShownParams());
    ASSERT_EQ(root->childCount(), static_cast<int>(groups.size()));
    for (std::size_t g = 0; g < groups.size(); ++g)
        EXPECT_EQ(root->child(static_cast<int>(g))->text(0).toStdString(), groups[g].Name);
    EXPECT_EQ(page->GroupTree()->currentItem(), root->child(0));
    ASSERT_GT(page->ValueList()->GetItemCount(), 0);

    // Cells of the demo model: a number with decimals and its unit, an option, the change mode.
    const struct {
        const char* code;
        std::string value;
        std::string factory;
    } cells[] = {
        // Record i was stored with i % 5.
        {"F0-01", "1:闭环矢量", "1:闭环矢量"},
        {"F0-03", "0.003m/s", "1.000m/s"},
        {"F0-05", "0kg", "800kg"},
    };
    for (const auto& c : cells) {
        const int row = ChooseValue(c.code);
        ASSERT_GE(row, 0);
        EXPECT_EQ(page->ValueList()->GetItemText(row, 3), c.value) << c.code;
        EXPECT_EQ(page->ValueList()->GetItemText(row, 4), c.factory) << c.code;
    }
    // Each group lists its records but the hidden ones and, with the asynchronous motor, the
    // synchronous-only ones.
    for (const auto& group : groups) {
        SCOPED_TRACE(group.Name);
        ASSERT_TRUE(page->SelectGroup(QString::fromStdString(group.Name)));
        Rows expected;
        for (const strParamRec& rec : page->ShownParams())
            if (rec.FunGroup == group.Name && rec.Kind != PK_HIDDEN && rec.Kind != PK_NUMBER_SYNC
                && rec.Kind != PK_OPTION_SYNC)
                expected.push_back({rec.FunCode, rec.Name, rec.Area});
        Rows listed;
        for (int r = 0; r < page->ValueList()->GetItemCount(); ++r)
            listed.push_back({page->ValueList()->GetItemText(r, 0), page->ValueList()->GetItemText(r, 1),
                              page->ValueList()->GetItemText(r, 2)});
        EXPECT_EQ(listed, expected);
    }
    EXPECT_TRUE(page->ExportButton()->isEnabled());
    EXPECT_FALSE(page->StoreButton()->isEnabled());
}

TEST_F(DataPageTest, ModelsSwitchTheirOwnDefinitionsAndZunt0920ShowsOnlyTheRoot)
{
    StoreMixedRecords();
    Open();
    const auto areaOf = [this](const std::string& code) {
        for (const strParamRec& rec : page->ShownParams())
            if (rec.FunCode == code)
                return rec.Area;
        return std::string("<none>");
    };
    Choose("ZUNT0612Value_Tall");
    EXPECT_EQ(page->ShownModel(), DM_ZUNT0612_40FLOOR);
    EXPECT_EQ(areaOf("F6-00"), "F6-01~40");
    Choose("ZUNT0612Value_Lift2");
    EXPECT_EQ(page->ShownModel(), DM_ZUNT0612);
    EXPECT_EQ(areaOf("F6-00"), "F6-01~31");

    // A recording keeps the last snapshot's values for an export.
    Choose("ZUNT0408Wave_Run0");
    EXPECT_EQ(page->ShownModel(), DM_ZUNT0612);
    EXPECT_TRUE(page->ExportButton()->isEnabled());

    Choose("ZUNT0920Value_Ext");
    EXPECT_EQ(page->ShownModel(), DM_ZUNT0920);
    EXPECT_TRUE(page->ShownParams().empty());
    EXPECT_EQ(page->GroupTree()->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(page->ValueList()->GetItemCount(), 0);
    EXPECT_FALSE(page->ExportButton()->isEnabled());
    EXPECT_FALSE(page->StoreButton()->isEnabled());
}

TEST_F(DataPageTest, AFailedSnapshotReadLeavesTheShownValuesButTheRowCanBeDeleted)
{
    StoreMixedRecords();
    Open();
    Choose("ZUNT0408Value_Lift1");
    const std::vector<strParamRec> before = page->ShownParams();
    Execute("DELETE FROM \"ZUNT0612Value_Lift2\"");
    Choose("ZUNT0612Value_Lift2");
    EXPECT_EQ(page->ShownModel(), DM_ZUNT0408);
    EXPECT_EQ(page->ShownSnapshotTable(), "ZUNT0408Value_Lift1");
    ASSERT_EQ(page->ShownParams().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(page->ShownParams()[i].CurValue, before[i].CurValue);
    // Delete acts on the chosen row, not on the shown values.
    EXPECT_EQ(page->ChosenTable(), "ZUNT0612Value_Lift2");
    page->OnBnClickedDeleteRecord();
    EXPECT_TRUE(Query("SELECT name FROM sqlite_master WHERE name = 'ZUNT0612Value_Lift2'").empty());
    EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE name = 'ZUNT0408Value_Lift1'").size(), 1u);
}

TEST_F(DataPageTest, EachEditChangesExactlyOneStoredRowAndARefusalChangesNothing)
{
    StoreMixedRecords();
    Open();
    const std::string table = "ZUNT0612Value_Lift2";
    Choose(table);
    const std::string optionCode = FirstCodeOfKind(PK_OPTION);
    const std::string bitsCode = FirstCodeOfKind(PK_INTEGER);

    // The drop-down: the second option of an option record.
    {
        Rows before = StoredValues(table);
        const int row = ChooseValue(optionCode);
        ASSERT_EQ(page->EditMode(), 1);
        ASSERT_TRUE(page->OptionCombo()->isVisible());
        EXPECT_FALSE(page->ValueEdit()->isVisible());
        page->OptionCombo()->setCurrentIndex(2);
        page->ApplyButton()->click();
        EXPECT_EQ(Changed(before, StoredValues(table)), (Rows{{optionCode, "2"}}));
        EXPECT_EQ(page->ValueList()->GetItemText(row, 3).substr(0, 2), "2:");
    }
    // The edit box: a number with decimals, typed in display units.
    {
        Rows before = StoredValues(table);
        ChooseValue("F0-03");
        ASSERT_EQ(page->EditMode(), 6);
        EXPECT_EQ(page->ValueEdit()->text(), QStringLiteral("0.004")); // record 3 of Lift2: (3 + 1) % 5
        EXPECT_EQ(page->UnitLabel()->text(), QStringLiteral("m/s"));
        page->ValueEdit()->setText(QStringLiteral("1.6"));
        page->ApplyButton()->click();
        EXPECT_EQ(Changed(before, StoredValues(table)), (Rows{{"F0-03", "1600"}}));
        EXPECT_EQ(page->ValueList()->Content().Colors().CellText(3, ValueRowOf("F0-03")), kMarkRed);
    }
    // The bit-row editor, through the list's double-click.
    {
        Rows before = StoredValues(table);
        const int row = ChooseValue(bitsCode);
        EXPECT_EQ(page->EditMode(), 0) << "bit words have no in-place editor";
        const int stored = std::stoi(before[static_cast<std::size_t>(
            std::find_if(before.begin(), before.end(), [&](const auto& r) { return r[0] == bitsCode; })
            - before.begin())][1]);
        ModalScript<CBitDlg> flipBit4([](CBitDlg& dialog) {
            dialog.BitBox(4)->click();
            dialog.OkButton()->click();
        });
        page->ValueList()->OnNMDblclk(row);
        ASSERT_EQ(flipBit4.runs(), 1);
        QCoreApplication::processEvents(); // the list posts WM_VALUE_EDITED
        EXPECT_EQ(Changed(before, StoredValues(table)), (Rows{{bitsCode, std::to_string(stored ^ 16)}}));
    }
    // Refused typed values: a message, and no row changes.
    {
        Rows before = StoredValues(table);
        const std::vector<strParamRec> shownBefore = page->ShownParams();
        for (const char* typed : {"-1", "1.2.3", "abc", "", ".", "0.05", "1e2", "65.536"}) {
            SCOPED_TRACE(typed);
            boxes.clear();
            ChooseValue("F0-03"); // range 0.100 ~ F0-04
            page->ValueEdit()->setText(QString::fromLatin1(typed));
            page->ApplyButton()->click();
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(&texts, kUiValueOutOfRange)});
        }
        EXPECT_EQ(StoredValues(table), before);
        for (std::size_t i = 0; i < shownBefore.size(); ++i)
            EXPECT_EQ(page->ShownParams()[i].CurValue, shownBefore[i].CurValue);
    }
    // A read-only row has no editor: Apply changes nothing.
    {
        Rows before = StoredValues(table);
        for (const strParamRec& rec : page->ShownParams()) {
            if (rec.Operate != OP_READONLY || rec.Kind == PK_HIDDEN)
                continue;
            ChooseValue(rec.FunCode);
            break;
        }
        EXPECT_EQ(page->EditMode(), 0);
        EXPECT_FALSE(page->OptionCombo()->isVisible());
        EXPECT_FALSE(page->ValueEdit()->isVisible());
        page->ApplyButton()->click();
        EXPECT_EQ(StoredValues(table), before);
    }
}

TEST_F(DataPageTest, ExportedDocumentsImportBackIntoANewSnapshotWithEveryValue)
{
    StoreMixedRecords();
    Open();
    const struct {
        const char* what;
        const char* source;
        bool excel;
        const char* file;
        const char* stored;
    } cases[] = {
        {"TXT, ZUNT0612", "ZUNT0612Value_Lift2", false, "lift2.txt", "ZUNT0612Value_BackTxt"},
        {"workbook, ZUNT0408", "ZUNT0408Value_Lift1", true, "lift1.xls", "ZUNT0408Value_BackXls"},
        {"TXT, 40 floors", "ZUNT0612Value_Tall", false, "tall.txt", "ZUNT0612Value_BackTall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(c.source);
        const int model = page->ShownModel();
        prompts.answers[CDateOperDlg::kSureDocumentType] = c.excel;
        prompts.savePath = QString::fromStdString(TempPath(c.file));
        boxes.clear();
        page->ExportButton()->click();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.excel ? UiText(&texts, kUiSaved) : std::string("OK")});

        prompts.openPath = prompts.savePath;
        boxes.clear();
        page->OnBnClickedImportDocument();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
        EXPECT_EQ(page->ShownModel(), model);
        EXPECT_TRUE(page->ShownSnapshotTable().empty()) << "imported values are not in the database yet";
        EXPECT_TRUE(page->StoreButton()->isEnabled());

        const std::string name = std::string(c.stored).substr(std::string(c.stored).find('_') + 1);
        ModalScript<CChooseDlg> store([&name](CChooseDlg& dialog) {
            dialog.NameEdit()->setText(QString::fromStdString(name));
            dialog.OkButton()->click();
        });
        boxes.clear();
        page->StoreButton()->click();
        ASSERT_EQ(store.runs(), 1);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"OK"});
        EXPECT_EQ(page->ChosenTable(), c.stored);
        // Every value the document carries comes back (see UniqueCodeRows for the codes stored twice).
        EXPECT_EQ(UniqueCodeRows(StoredValues(c.stored)), UniqueCodeRows(StoredValues(c.source)));
        EXPECT_GE(RowOf(c.stored), 0);
        EXPECT_EQ(Query("SELECT DevKind FROM ZUNT_ParamAmendSave WHERE TableName = ?", {std::string(c.stored)}),
                  (Rows{{std::to_string(model)}}));
    }
    // The proposed name carries the model and the local time.
    EXPECT_EQ(prompts.proposed, QStringLiteral("ZUNT0612(40Floor)-ParamDate-2025-2-1--9-5"));
}

// A document saved into a folder that is not there: one box in the session's language names the
// file and why, for either kind of document.
TEST_F(DataPageTest, AnExportThatCannotBeWrittenNamesTheFileAndWhy)
{
    StoreMixedRecords();
    Open();
    Choose("ZUNT0408Value_Lift1");
    for (const bool excel : {false, true}) {
        SCOPED_TRACE(excel ? "workbook" : "TXT");
        const std::string path = TempPath(excel ? "missing/values.xls" : "missing/values.txt");
        prompts.answers[CDateOperDlg::kSureDocumentType] = excel;
        prompts.savePath = QString::fromStdString(path);
        boxes.clear();
        page->ExportButton()->click();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(&texts, excel ? kUiWorkbookNotSaved : kUiFileNotSaved)
                                                          + ":\n" + path + ": " + UiText(&texts, kUiFolderNotWritable)
                                                          + " (" + platform::systemReason(ENOENT) + ")"});
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(DataPageTest, AFailedImportLeavesThePageAndTheDatabaseUnchanged)
{
    StoreMixedRecords();
    Open();
    Choose("ZUNT0408Value_Lift1");
    const std::string goodTxt = TempPath("good.txt");
    prompts.answers[CDateOperDlg::kSureDocumentType] = false;
    prompts.savePath = QString::fromStdString(goodTxt);
    page->ExportButton()->click();
    std::string good;
    {
        std::ifstream in(goodTxt, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto write = [this](const std::string& name, const std::string& content) {
        std::ofstream(TempPath(name), std::ios::binary) << content;
        return TempPath(name);
    };
    const auto folder = [this](const std::string& name) {
        std::filesystem::create_directory(TempPath(name));
        return TempPath(name);
    };
    const std::string kind3 = [&] {
        std::string text = good;
        const std::size_t at = text.find("ZUNT0408");
        return at == std::string::npos ? text : text.replace(at, 8, "ZUNT0920");
    }();
    ASSERT_NE(kind3, good);
    // A value no register holds, in place of the first record line's value.
    const std::size_t firstRecord = [&] {
        std::size_t at = 0;
        for (int line = 1; line < 11; ++line)
            at = good.find('\n', at) + 1;
        return at;
    }();
    const std::size_t valueAt = good.find(',', firstRecord) + 1;
    const std::string badValue = good.substr(0, valueAt) + "99999" + good.substr(good.find(',', valueAt));
    const std::string badLine = badValue.substr(firstRecord, badValue.find('\r', firstRecord) - firstRecord);
    const struct {
        const char* what;
        std::string path;
        std::string message;
        bool onlyBox = false; // the message is the one box shown
    } cases[] = {
        {"a file that is not there", TempPath("missing.txt"),
         UiText(&texts, kUiFileNotRead) + "\n" + TempPath("missing.txt") + ": "
             + UiText(&texts, kUiFileMissingOrUnreadable),
         true},
        {"a folder named .txt", folder("folder.txt"),
         UiText(&texts, kUiFileNotRead) + "\n" + TempPath("folder.txt") + ": "
             + UiText(&texts, kUiFileMissingOrUnreadable),
         true},
        {"another signature", write("other.txt", "Some other file\r\n" + good), ""},
        // A head the reader refuses is "Err" here, also one cut short.
        {"a head cut short", write("head.txt", good.substr(0, good.find("ZUNT0408") + 10)), "Err"},
        {"a body without its end", write("cut.txt", good.substr(0, good.size() / 2)),
         UiText(&texts, kUiParamFileCutShort)},
        {"a value no register holds", write("value.txt", badValue),
         UiText(&texts, kUiParamFileBadValue) + "\n" + UiText(&texts, kUiLineWord) + " 11: " + badLine},
        {"a ZUNT0920 document", write("ext.txt", kind3), UiText(&texts, kUiDocumentModelNotShown)},
        // One box in the session's language names the file.
        {"a workbook that is none", write("bad.xls", "not a workbook"),
         UiText(&texts, kUiWorkbookCannotOpen) + "\n" + TempPath("bad.xls") + ": " + UiText(&texts, kUiFileNoWorkbook),
         true},
        {"an empty workbook file", write("empty.xls", ""),
         UiText(&texts, kUiWorkbookCannotOpen) + "\n" + TempPath("empty.xls") + ": "
             + UiText(&texts, kUiFileNoWorkbook),
         true},
    };
    const Rows shape = DatabaseShape();
    const std::vector<strParamRec> shown = page->ShownParams();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        prompts.openPath = QString::fromStdString(c.path);
        page->OnBnClickedImportDocument();
        ASSERT_FALSE(boxes.texts().empty());
        if (!c.message.empty()) {
            EXPECT_EQ(boxes.texts().back(), c.message);
        }
        if (c.onlyBox) {
            EXPECT_EQ(boxes.texts().size(), 1u) << testing::PrintToString(boxes.texts());
        }
        EXPECT_NE(boxes.texts().back(), "OK");
        EXPECT_EQ(page->ShownModel(), DM_ZUNT0408);
        EXPECT_EQ(page->ShownSnapshotTable(), "ZUNT0408Value_Lift1");
        ASSERT_EQ(page->ShownParams().size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            ASSERT_EQ(page->ShownParams()[i].CurValue, shown[i].CurValue) << i;
    }
    EXPECT_EQ(DatabaseShape(), shape);
}

TEST_F(DataPageTest, CommentsAndDeletingActOnExactlyTheChosenRecord)
{
    StoreMixedRecords();
    Open();
    Choose("ZUNT0612Wave_Run1");
    page->CommentEdit()->setPlainText(QStringLiteral("new comment"));
    boxes.clear();
    page->OnBnClickedSaveComment();
    EXPECT_EQ(Query("SELECT Explan FROM ZUNT_Wave WHERE TableName = 'ZUNT0612Wave_Run1'"), (Rows{{"new comment"}}));
    EXPECT_EQ(Query("SELECT Explan FROM ZUNT_Wave WHERE TableName = 'ZUNT0408Wave_Run0'"), (Rows{{"wave Run0"}}));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(&texts, kUiCommentSaved)});

    // A cancelled delete keeps the record but forgets the choice.
    Choose("ZUNT0408Value_Lift1");
    const Rows shape = DatabaseShape();
    prompts.answers[CDateOperDlg::kSureDelete] = false;
    page->OnBnClickedDeleteRecord();
    EXPECT_EQ(DatabaseShape(), shape);
    EXPECT_TRUE(page->ChosenTable().empty());
    prompts.answers[CDateOperDlg::kSureDelete] = true;
    page->OnBnClickedDeleteRecord();
    EXPECT_EQ(DatabaseShape(), shape);

    Choose("ZUNT0408Value_Lift1");
    page->OnBnClickedDeleteRecord();
    ASSERT_FALSE(prompts.messages.empty());
    const QString question = prompts.messages.back();
    EXPECT_TRUE(question.startsWith(QtUiText(&texts, kUiConfirmDeleteRecord))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Lift1"))) << question.toStdString();
    EXPECT_TRUE(Query("SELECT * FROM ZUNT_ParamAmendSave WHERE TableName = 'ZUNT0408Value_Lift1'").empty());
    EXPECT_TRUE(Query("SELECT name FROM sqlite_master WHERE name = 'ZUNT0408Value_Lift1'").empty());
    EXPECT_EQ(Query("SELECT count(*) FROM ZUNT_ParamAmendSave"), (Rows{{"4"}}));
    EXPECT_EQ(page->RecordList()->GetItemCount(), 6);
    EXPECT_EQ(page->ValueList()->GetItemCount(), 0);
    // Edits of the deleted snapshot's values go nowhere.
    EXPECT_TRUE(page->ShownSnapshotTable().empty());
}

TEST_F(DataPageTest, TheDeleteQuestionNamesTheRecordAndACommentIsSavedOnlyWithARecordThatIsThere)
{
    StoreMixedRecords();
    StoreRecording(DM_ZUNT0612, "after edits F0-03 2.000", "2024_02_03__08_00_00");
    Open();
    const struct {
        const char* table;
        const char* name;
        UiTextId type;
        const char* model;
    } records[] = {
        {"ZUNT0408Value_Lift1", "Lift1", kUiRecordTypeSnapshot, "ZUNT0408"},
        {"ZUNT0612Value_Lift2", "Lift2", kUiRecordTypeSnapshot, "ZUNT0612"},
        {"ZUNT0612Wave_after edits F0-03 2.000", "after edits F0-03 2.000", kUiRecordTypeWave, "ZUNT0612"},
    };
    prompts.answers[CDateOperDlg::kSureDelete] = false;
    const Rows shape = DatabaseShape();
    for (const auto& r : records) {
        SCOPED_TRACE(r.table);
        Choose(r.table);
        prompts.messages.clear();
        page->OnBnClickedDeleteRecord();
        ASSERT_EQ(prompts.messages.size(), 1u);
        const QString question = prompts.messages.front();
        EXPECT_TRUE(question.startsWith(QtUiText(&texts, kUiConfirmDeleteRecord) + QLatin1Char('\n')))
            << question.toStdString();
        for (const QString& part : {QString::fromUtf8(r.name), QtUiText(&texts, r.type), QString::fromUtf8(r.model)})
            EXPECT_TRUE(question.contains(part)) << question.toStdString() << " lacks " << part.toStdString();
    }
    EXPECT_EQ(DatabaseShape(), shape);

    // Nothing chosen (a cancelled delete forgets the choice): no comment is said to be saved.
    page->CommentEdit()->setPlainText(QStringLiteral("nowhere"));
    boxes.clear();
    page->OnBnClickedSaveComment();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(&texts, kUiChooseRecordFirst)});
    EXPECT_EQ(DatabaseShape(), shape);

    // A record removed behind the page's back takes no comment.
    Choose("ZUNT0408Wave_Run0");
    Execute("DELETE FROM ZUNT_Wave WHERE TableName = 'ZUNT0408Wave_Run0'");
    page->CommentEdit()->setPlainText(QStringLiteral("too late"));
    boxes.clear();
    page->OnBnClickedSaveComment();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(&texts, kUiCommentNotChanged)});
}

// The page in each language as a person meets it with a snapshot open, first with a bit word
// chosen, then with a number in the edit box: the page's own texts in that language, the value
// and its unit, and every shown text whole. Pictures of both go to the screenshots folder.
TEST_F(DataPageTest, ItsTextsShowWholeInChineseAndEnglishWithASnapshotOpen)
{
    StoreMixedRecords();
    for (const int language : {LANG_CHINESE, LANG_ENGLISH}) {
        SCOPED_TRACE(language == LANG_CHINESE ? "Chinese" : "English");
        const QString suffix = language == LANG_CHINESE ? QStringLiteral("-zh.png") : QStringLiteral("-en.png");
        UseLanguage(language);
        Open();
        Choose("ZUNT0612Value_Lift2");
        ChooseValue(FirstCodeOfKind(PK_BITS_A));
        const std::vector<std::string> shown = testsupport::ShownTexts(*page);
        for (const int text : {kUiSavedRecords, kUiComment, kUiDeleteRecord, kUiSaveComment, kUiImportDocument,
                               kUiExportDocument, kUiStoreToDatabase})
            EXPECT_NE(std::find(shown.begin(), shown.end(), UiText(&texts, text)), shown.end()) << text;
        EXPECT_EQ(page->GroupTree()->topLevelItem(0)->text(0), QtUiText(&texts, kUiTabParam));
        EXPECT_EQ(testsupport::TextsCutOff(*page), std::vector<std::string>{});
        testsupport::SaveScreenshot(QStringLiteral("data-page") + suffix, *page);

        ChooseValue("F0-03");
        ASSERT_TRUE(page->ValueEdit()->isVisible());
        EXPECT_EQ(page->ValueEdit()->text(), QStringLiteral("0.004")); // record 3 of Lift2: (3 + 1) % 5
        EXPECT_EQ(page->UnitLabel()->text(), QStringLiteral("m/s"));
        EXPECT_EQ(page->ApplyButton()->text(), QtUiText(&texts, kUiApplyValue));
        EXPECT_TRUE(page->ApplyButton()->isVisible());
        EXPECT_EQ(testsupport::TextsCutOff(*page), std::vector<std::string>{});
        testsupport::SaveScreenshot(QStringLiteral("data-page-edit") + suffix, *page);
    }
}

// What a person sees of a comment typed into the chooser, of the question before a delete and of
// the box that says a comment was saved, in each language: the texts each shows, whole. Pictures
// of each go to the screenshots folder.
TEST_F(DataPageTest, ATypedCommentTheDeleteQuestionAndTheSavedCommentShowWholeInChineseAndEnglish)
{
    StoreMixedRecords();
    StoreRecording(DM_ZUNT0612, "after edits F0-03 2.000 on lift 3 of the north tower", "2024_02_03__08_00_00");
    for (const int language : {LANG_CHINESE, LANG_ENGLISH}) {
        SCOPED_TRACE(language == LANG_CHINESE ? "Chinese" : "English");
        UseLanguage(language);
        const QString suffix = language == LANG_CHINESE ? QStringLiteral("-zh.png") : QStringLiteral("-en.png");
        {
            // The chooser the store command opens, typed into key by key.
            CChooseDlg chooser;
            chooser.m_nMode = CChooseDlg::kStoreSnapshot;
            chooser.m_strTitle = UiText(&texts, kUiSaveToDatabase);
            chooser.m_pSoftLanguage = &texts;
            chooser.show();
            QTest::keyClicks(chooser.NameEdit(), QStringLiteral("Lift3"));
            QTest::keyClicks(chooser.CommentEdit(), QStringLiteral("after edits F0-03 2.000"));
            QTest::keyClick(chooser.CommentEdit(), Qt::Key_Return);
            QTest::keyClicks(chooser.CommentEdit(), QStringLiteral("checked by  two  blanks"));
            EXPECT_EQ(chooser.CommentEdit()->toPlainText(),
                      QStringLiteral("after edits F0-03 2.000\nchecked by  two  blanks"));
            testsupport::SaveScreenshot(QStringLiteral("chooser-typed-comment") + suffix, chooser);
        }
        Open();
        page->SetPrompts(nullptr); // the page's own question box
        // The question names the record as its row does: its name, then its type and model.
        const struct {
            const char* table;
            std::string record;
            const char* file;
        } deletes[] = {
            {"ZUNT0408Value_Lift1", "Lift1 (" + UiText(&texts, kUiRecordTypeSnapshot) + ", ZUNT0408)",
             "data-delete-question"},
            {"ZUNT0612Wave_after edits F0-03 2.000 on lift 3 of the north tower",
             "after edits F0-03 2.000 on lift 3 of the north tower (" + UiText(&texts, kUiRecordTypeWave)
                 + ", ZUNT0612)",
             "data-delete-question-long"},
        };
        const CShowSureDlg::KindTexts deleteTexts = CShowSureDlg::TextsOf(CDateOperDlg::kSureDelete, &texts);
        for (const auto& d : deletes) {
            SCOPED_TRACE(d.file);
            Choose(d.table);
            ModalScript<CShowSureDlg> question([&](CShowSureDlg& box) {
                EXPECT_EQ(box.MessageLabel()->text().toStdString(),
                          UiText(&texts, kUiConfirmDeleteRecord) + "\n" + d.record);
                EXPECT_EQ(box.Button1()->text(), deleteTexts.button1);
                EXPECT_EQ(box.Button2()->text(), deleteTexts.button2);
                EXPECT_TRUE(box.Button1()->isVisible());
                EXPECT_TRUE(box.Button2()->isVisible());
                EXPECT_EQ(testsupport::TextsCutOff(box), std::vector<std::string>{});
                testsupport::SaveScreenshot(QString::fromLatin1(d.file) + suffix, box);
                box.Button2()->click();
            });
            page->OnBnClickedDeleteRecord();
            EXPECT_EQ(question.runs(), 1);
        }
        Choose("ZUNT0612Value_Lift2");
        {
            const platform::qt::QtMessageBoxService shown;
            ModalScript<QMessageBox> saved([&](QMessageBox& box) {
                EXPECT_EQ(box.text().toStdString(), UiText(&texts, kUiCommentSaved));
                const std::vector<std::string> seen = testsupport::ShownTexts(box);
                EXPECT_NE(std::find(seen.begin(), seen.end(), UiText(&texts, kUiCommentSaved)), seen.end());
                QAbstractButton* ok = box.button(QMessageBox::Ok);
                EXPECT_TRUE(ok != nullptr && ok->isVisible());
                EXPECT_EQ(testsupport::TextsCutOff(box), std::vector<std::string>{});
                testsupport::SaveScreenshot(QStringLiteral("data-comment-saved") + suffix, box);
                if (ok != nullptr)
                    ok->click();
                else
                    box.reject();
            });
            page->OnBnClickedSaveComment();
            EXPECT_EQ(saved.runs(), 1);
        }
        platform::setMessageBoxService(&boxes);
    }
    EXPECT_EQ(Query("SELECT count(*) FROM ZUNT_Wave"), (Rows{{"3"}}));
}

} // namespace

// Two programs on one database: a record the other one deleted stays in this page's list until
// it is chosen or deleted here; then the page says it is no longer there, in the session's
// language, and takes it off the list, the values shown and the database as they were.
TEST_F(DataPageTest, ARecordAnotherProgramDeletedIsSaidToBeGoneAndLeavesTheList)
{
    StoreMixedRecords();
    Open();
    Choose("ZUNT0408Value_Lift1");
    // The other program deletes as the data store does: the catalogue row and the table.
    const auto deleteElsewhere = [&](const char* catalogue, const std::string& table) {
        Execute(std::string("DELETE FROM ") + catalogue + " WHERE TableName = '" + table + "'");
        Execute("DROP TABLE \"" + table + "\"");
    };
    struct Case {
        const char* what;
        const char* catalogue;
        std::string table;
        bool byDelete; // chosen before the other program deleted it, then deleted here
    };
    const Case cases[] = {
        {"a snapshot chosen", "ZUNT_ParamAmendSave", "ZUNT0612Value_Lift2", false},
        {"a recording chosen", "ZUNT_Wave", "ZUNT0612Wave_Run1", false},
        {"a snapshot deleted here as well", "ZUNT_ParamAmendSave", "ZUNT0408Value_NoVersion", true},
        {"a recording deleted here as well", "ZUNT_Wave", "ZUNT0408Wave_Run0", true},
    };
    prompts.answers[CDateOperDlg::kSureDelete] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int row = RowOf(c.table);
        ASSERT_GE(row, 0);
        if (c.byDelete)
            Choose(c.table);
        deleteElsewhere(c.catalogue, c.table);
        const Rows shape = DatabaseShape();
        const std::string shownTable = page->ShownSnapshotTable();
        const std::size_t shownCount = page->ShownParams().size();
        boxes.clear();
        prompts.messages.clear();
        if (c.byDelete)
            page->OnBnClickedDeleteRecord();
        else
            ASSERT_TRUE(page->ChooseRecordRow(row));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{UiText(&texts, kUiRecordGone)});
        EXPECT_TRUE(prompts.messages.empty()) << "nothing is asked of a record that is gone";
        for (const SavedRecordRow& listed : page->RecordRows())
            EXPECT_NE(listed.TableName, c.table);
        EXPECT_EQ(DatabaseShape(), shape);
        // Values read from the table that went stay for an export, but no longer name it.
        EXPECT_EQ(page->ShownSnapshotTable(), shownTable == c.table ? "" : shownTable);
        EXPECT_EQ(page->ShownParams().size(), shownCount);
    }
}
