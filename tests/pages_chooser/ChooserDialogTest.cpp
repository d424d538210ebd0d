// The record chooser in its four modes against a database from the real schema: what each
// refusal shows and that it keeps the dialog open with nothing written, the lists and their
// filters, a snapshot read back into the parameter table, and a recording stored through the
// plot and loaded back whole. Screenshots of each mode go to the build's screenshots folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <vector>

#include "pages/CChooseDlg.h"
#include "pages/CWavePlot.h"
#include "platform/WindowMessages.h"
#include "platform/MessageTargetRegistry.h"
#include "tests/doubles/QueuedMessageTarget.h"
#include "tests/datastore/saved/SavedTestDatabase.h"
#include "tests/support/LocalTime.h"
#include "tests/support/Screenshots.h"
#include "widgets/DialogResult.h"

using namespace saveddb;

namespace {

// Runs the chooser without a modal loop: Open sets up a dialog and calls OnInitDialog, then the
// tests pick rows and press OK and read result(), the message boxes and the database. Params and
// SampleRecording make the input, Fill puts a recording into a plot, and StoreSnapshot or the
// plot's SaveToDb put records in the database before a chooser lists them. Unless a test overrides
// them, dialogs work on the fixture's params_, recording_ and plot_ through pointers, so a load
// shows up there. Plots get their storage before they save or load, and boxes_ is cleared before
// steps whose messages are compared.
constexpr int kNotEnded = 0; // QDialog's result until done() is called

// Four parameters of a register model; the hidden one is never stored.
std::vector<strParamRec> Params()
{
    // Current values run from 10 to 13 in table order. With the hidden F0-01 left out, a stored
    // snapshot has three rows: 10, 12 and 13.
    std::vector<strParamRec> params(4);
    const char* codes[] = {"F0-00", "F0-01", "F0-02", "F1-01"};
    const int kinds[] = {PK_OPTION, PK_HIDDEN, PK_NUMBER, PK_NUMBER};
    for (std::size_t i = 0; i < params.size(); ++i) {
        params[i].FunCode = codes[i];
        params[i].Kind = kinds[i];
        params[i].CurValue = 10 + static_cast<int>(i);
    }
    return params;
}

// Channels 1 and 2 enabled: speed with 2 decimals, a counter without decimals.
struct Recording {
    WaveChannels channels{};
    strWaveTiming timing;
    std::vector<std::array<std::int32_t, kWaveChannelCount>> raw;
};

// Makes samples that fit each channel's display range: raw speed runs from 100 to 399, which with
// 2 decimals is 1.00 to 3.99 under a top of 5, and the counter runs from 0 to 449 under a top of
// 500. The other two channels get zeros and are not set up.
Recording SampleRecording(std::size_t samples)
{
    Recording r;
    const auto channel = [&r](std::size_t c, std::uint8_t addLo, int decimals, float top, const char* name,
                              const char* unit) {
        strChannelRec& record = r.channels[c];
        record.bEnabled = 1;
        record.AddHi = 16;
        record.AddLo = addLo;
        record.MinUnit = decimals;
        record.ShowMax = top;
        record.Name = name;
        record.UnitName = unit;
    };
    channel(0, 18, 2, 5.0f, "Speed", "m/s");
    channel(1, 20, 0, 500.0f, "Count", "x");
    r.timing.TimeUnit = r.timing.PixelTime = 100;
    r.timing.StartTime = 100;
    r.timing.ViewStart = 100;
    r.timing.DivisionCount = 7;
    // Samples are 100 apart and the first is at 100, so the last is at 100 times their number: 3
    // samples end at 300, 1200 at 120000. The cast makes the product 64 bits wide.
    r.timing.ViewEnd = r.timing.EndTime = 100 * static_cast<std::int64_t>(samples);
    // The two channels wrap at different counts, so a pair of values first repeats after 900
    // samples. Sample 300 is 100 and 300, while sample 0 is 100 and 0.
    for (std::size_t k = 0; k < samples; ++k)
        r.raw.push_back({static_cast<std::int32_t>(100 + k % 300), static_cast<std::int32_t>(k % 450), 0, 0});
    return r;
}

// Hands the plot the addresses of the recording's channels and timing, so the recording has to
// live as long as the plot works with them. The records are set before the samples are added.
void Fill(CWavePlot& plot, Recording& r)
{
    plot.SetRecords(&r.channels, &r.timing);
    plot.ClearData();
    plot.ResetTimeAxis();
    for (const auto& raw : r.raw)
        plot.AddSample(0, raw);
}

} // namespace

class ChooserDialogTest : public SavedRecordsTest {
protected:
    // Drops what the base set-up may have shown, so a test starts with an empty message list.
    void SetUp() override
    {
        SavedRecordsTest::SetUp();
        boxes_.clear();
    }

    // A chooser of that mode for the test's tables, opened as when it is shown.
    std::unique_ptr<CChooseDlg> Open(int mode, const std::function<void(CChooseDlg&)>& more = {})
    {
        auto dialog = std::make_unique<CChooseDlg>();
        dialog->m_nMode = mode;
        dialog->m_strTitle = "Title";
        dialog->m_pSoftLanguage = &texts_;
        dialog->m_pDBOper = &oper_;
        dialog->m_nDeviceModel = DM_ZUNT0612;
        dialog->m_nEngineType = ENGINE_ASYNC;
        dialog->m_nParamCount = static_cast<int>(params_.size());
        dialog->m_pParams = &params_;
        dialog->m_strVersion = "V2";
        dialog->m_pWavePlot = &plot_;
        dialog->m_pChannels = &recording_.channels;
        dialog->m_pWaveTiming = &recording_.timing;
        // Stands in for the yes/no question: it notes which question was asked and answers with
        // confirm_, which is No unless a test sets it. It captures the fixture, so the dialog must
        // not outlive it.
        dialog->SetConfirmation([this](int kind) {
            asked_.push_back(kind);
            return confirm_;
        });
        // Overrides run before OnInitDialog because the lists are read there with the model and
        // motor type set by then. A field changed after Open returns no longer affects what was
        // listed, and some tests rely on this to make the motor types differ at OK.
        if (more)
            more(*dialog);
        dialog->OnInitDialog();
        return dialog;
    }
    // Saves a fresh Params() and not params_, so the stored values are known whatever the test has
    // put into params_. The assertion leaves only this helper when it fails; the calling test goes
    // on.
    void StoreSnapshot(int kind, const std::string& name, const char* engine, const std::string& time)
    {
        ASSERT_EQ(oper_.SaveParamValuesToDB(4, kind, "V", Params(), name, engine, "note " + name, time), 1);
    }
    void SaveScreenshot(QWidget& dialog, const QString& fileName)
    {
        // The dialog is shown and the events processed so that it is laid out before the picture
        // is taken. It is hidden again afterwards, and the test goes on with the same dialog.
        dialog.show();
        QCoreApplication::processEvents();
        testsupport::SaveScreenshot(fileName, dialog);
        dialog.hide();
    }

    std::vector<strParamRec> params_ = Params();
    Recording recording_ = SampleRecording(3);
    CWavePlot plot_;
    std::vector<int> asked_;
    bool confirm_ = false;
};

TEST_F(ChooserDialogTest, RefusalsShowTheirTextAndKeepTheDialogOpenWithNothingWritten)
{
    StoreSnapshot(DM_ZUNT0612, "Used", "1", "2024_01_01__00_00_00");
    // Written by hand to get a catalogue entry whose value table has no rows. Its kind 2 and
    // engine 1 match the dialog's defaults, so it is listed beside "Used", as row 1 in the cases
    // below.
    ASSERT_EQ(oper_.AdoConn()->ExecuteSql("INSERT INTO ZUNT_ParamAmendSave (DevKind, Version, SaveTime, TableName, "
                                          "Engine, Explan) VALUES ('2', 'V', '2024_02_01__00_00_00', "
                                          "'ZUNT0612Value_Empty', '1', 'e')"),
              1);
    // ExecuteSql is expected to give 1 here too, although creating a table changes no row.
    ASSERT_EQ(oper_.AdoConn()->ExecuteSql("CREATE TABLE ZUNT0612Value_Empty (FunCode text, Kind int, ValueV int)"), 1);
    plot_.SetStorage(nullptr, &oper_);
    Fill(plot_, recording_);
    ASSERT_EQ(plot_.SaveToDb(DM_ZUNT0612, "Taken", "", "2024_01_01__00_00_00"), true);
    oper_.m_nDeviceKind = DM_ZUNT0612;
    boxes_.clear();

    // One row for each refusal. The used snapshot name is typed as "used" against the stored
    // "Used", so upper and lower case count as the same name there. The blanks-only recording name
    // mixes spaces, a tab and the wide ideographic space, which must all count as blank.
    struct Case {
        const char* what;
        int mode;
        const char* typed; // store modes: the name edit
        int row;           // pick modes: the row clicked (-1 none)
        int engineAtOk;    // the caller's motor type when OK is pressed
        std::vector<std::string> shown;
        std::vector<int> asked;
    } cases[] = {
        {"snapshot name with an underscore", CChooseDlg::kStoreSnapshot, "a_b", -1, ENGINE_ASYNC, {"T322"}, {}},
        {"snapshot name with a blank", CChooseDlg::kStoreSnapshot, "a b", -1, ENGINE_ASYNC, {"T322"}, {}},
        {"snapshot name outside ASCII", CChooseDlg::kStoreSnapshot, "Caf\xC3\xA9", -1, ENGINE_ASYNC, {"T322"}, {}},
        {"empty snapshot name", CChooseDlg::kStoreSnapshot, "", -1, ENGINE_ASYNC, {"T60"}, {}},
        {"snapshot name already used", CChooseDlg::kStoreSnapshot, "used", -1, ENGINE_ASYNC, {"T82"}, {}},
        {"empty recording name", CChooseDlg::kStoreWave, "", -1, ENGINE_ASYNC, {"T60"}, {}},
        {"recording name of blanks alone", CChooseDlg::kStoreWave, " \t\xE3\x80\x80 ", -1, ENGINE_ASYNC, {"T60"}, {}},
        {"recording name already used", CChooseDlg::kStoreWave, "Taken", -1, ENGINE_ASYNC, {"T82", "T62"}, {}},
        {"snapshot pick without a row", CChooseDlg::kPickSnapshot, "", -1, ENGINE_ASYNC, {"T304"}, {}},
        {"recording pick without a row", CChooseDlg::kPickWave, "", -1, ENGINE_ASYNC, {"T304"}, {}},
        {"snapshot table without rows", CChooseDlg::kPickSnapshot, "", 1, ENGINE_ASYNC, {"T88"}, {}},
        {"other motor type answered No", CChooseDlg::kPickSnapshot, "", 0, ENGINE_SYNC, {}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.clear();
        asked_.clear();
        params_ = Params();
        // 999 differs from the stored 10, 12 and 13, so even a load that was broken off halfway
        // would show in the check at the end of the loop.
        for (strParamRec& record : params_)
            record.CurValue = 999;
        // Taken before the dialog opens, so a write made while opening would show up as well as
        // one made by OK.
        const auto shape = databaseShape();
        const auto dialog = Open(c.mode);
        // The typed texts are UTF-8 bytes; the one outside ASCII becomes four characters with an
        // accented last letter.
        dialog->NameEdit()->setText(QString::fromUtf8(c.typed));
        if (c.row >= 0) {
            // Stops the test if the list is shorter than expected, before a row that isn't there
            // is selected.
            ASSERT_LT(c.row, dialog->RecordList()->rowCount());
            dialog->SelectRow(c.row);
        }
        // Set after the list was read and the row selected. In the last case row 0 was stored for
        // engine 1 and listed for ENGINE_ASYNC; with ENGINE_SYNC at OK the dialog asks question
        // 10, gets No and stays open.
        dialog->m_nEngineType = c.engineAtOk;
        // Messages from opening the dialog or selecting the row don't count; what is compared
        // comes from OK alone.
        boxes_.clear();
        dialog->OnBnClickedOk();
        EXPECT_EQ(boxes_.texts(), c.shown);
        EXPECT_EQ(asked_, c.asked);
        EXPECT_EQ(dialog->result(), kNotEnded);
        EXPECT_EQ(databaseShape(), shape);
        for (const strParamRec& record : params_)
            EXPECT_EQ(record.CurValue, 999) << record.FunCode;
        // What was typed stays for the next try.
        EXPECT_EQ(dialog->NameEdit()->text(), QString::fromUtf8(c.typed));
    }
}

TEST_F(ChooserDialogTest, SpaceAndEnterTypeIntoTheEditsWhileEscAndSpaceOnTheButtonsDoNothing)
{
    plot_.SetStorage(nullptr, &oper_);
    Fill(plot_, recording_);
    const auto dialog = Open(CChooseDlg::kStoreWave);
    dialog->show();
    QCoreApplication::processEvents();
    QTest::keyClicks(dialog->NameEdit(), QStringLiteral("Run 1"));
    // In this mode the comment starts out with a summary of the recording, which would otherwise
    // stand before the typed text.
    dialog->CommentEdit()->clear();
    QTest::keyClicks(dialog->CommentEdit(), QStringLiteral("after edits F0-03 2.000"));
    QTest::keyClick(dialog->CommentEdit(), Qt::Key_Return);
    QTest::keyClicks(dialog->CommentEdit(), QStringLiteral("second  line"));
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("Run 1"));
    EXPECT_EQ(dialog->CommentEdit()->toPlainText(), QStringLiteral("after edits F0-03 2.000\nsecond  line"));

    // Esc goes to the dialog and to each control in turn, since the widget that has the focus gets
    // the key first. A plain QDialog would close on it.
    for (QWidget* target : std::initializer_list<QWidget*>{dialog.get(), dialog->NameEdit(), dialog->CommentEdit(),
                                                           dialog->OkButton(), dialog->CancelButton()})
        QTest::keyClick(target, Qt::Key_Escape);
    // Space normally clicks a focused push button, so without the chooser's own key handling these
    // two would store the recording or cancel.
    QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
    QTest::keyClick(dialog->CancelButton(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->result(), kNotEnded);
    // Needed beside the result check: QDialog's reject also leaves the result at 0, so only
    // visibility tells an open dialog from a rejected one.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(boxes_.texts().empty()) << testing::PrintToString(boxes_.texts());
    // Shows that nothing was stored so far, so the row found at the end comes from the Enter press
    // below.
    EXPECT_TRUE(query("SELECT TableName FROM ZUNT_Wave", {}).empty());

    // Enter in the name edit presses OK.
    QTest::keyClick(dialog->NameEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"T61"});
    EXPECT_EQ(query("SELECT TableName, Explan FROM ZUNT_Wave", {}),
              (std::vector<std::vector<std::string>>{{"ZUNT0612Wave_Run 1", "after edits F0-03 2.000\nsecond  line"}}));
}

TEST_F(ChooserDialogTest, StoredSnapshotIsTheTypedNameWithTheSaveTimeOfOpening)
{
    // A fixed time with one-digit month, day, hour, minute and second, so the expected
    // 2025_02_01__09_05_03 also proves the padding with zeros.
    const std::tm opened = testsupport::LocalTime(2025, 2, 1, 9, 5, 3);
    platform::QueuedMessageTarget owner;
    const platform::MessageTargetRegistration registration(owner);
    // The clock and the owner's handle have to be in place before OnInitDialog, so they are set in
    // the override and not after Open.
    const auto dialog = Open(CChooseDlg::kStoreSnapshot, [&](CChooseDlg& d) {
        d.SetLocalTimeSource([opened] { return opened; });
        d.m_hOwnerWnd = registration.handle();
    });
    SaveScreenshot(*dialog, QStringLiteral("chooser-store-snapshot.png"));
    dialog->NameEdit()->setText(QStringLiteral("Test1"));
    dialog->CommentEdit()->setPlainText(QStringLiteral("first\nsecond"));
    dialog->OnBnClickedOk();
    // Exactly one message reaches the owner, counted over opening and OK together.
    EXPECT_EQ(owner.sent(), (std::vector<platform::WindowMessage>{{platform::WM_CHOOSE_BEGIN, 0, 0}}));
    EXPECT_EQ(dialog->result(), IDOK);
    // Storing a snapshot ends without a message from the chooser, unlike a recording, which shows
    // T61.
    EXPECT_TRUE(boxes_.texts().empty()) << testing::PrintToString(boxes_.texts());
    EXPECT_EQ(dialog->m_strSaveTime, "2025_02_01__09_05_03");
    EXPECT_EQ(query("SELECT DevKind, Version, SaveTime, Engine, Explan FROM ZUNT_ParamAmendSave WHERE TableName = ?",
                    {"ZUNT0612Value_Test1"}),
              (std::vector<std::vector<std::string>>{{"2", "V2", "2025_02_01__09_05_03", "1", "first\nsecond"}}));
    // Three rows for four parameters, because the hidden one is skipped.
    EXPECT_EQ(cell("SELECT count(*) FROM ZUNT0612Value_Test1"), "3");
}

TEST_F(ChooserDialogTest, PickedSnapshotsComeBackIntoTheParameterTableAlsoForFortyFloors)
{
    StoreSnapshot(DM_ZUNT0612_40FLOOR, "Forty", "1", "2024_01_02__00_00_00");
    StoreSnapshot(DM_ZUNT0612_40FLOOR, "Other", "2", "2024_01_01__00_00_00"); // other motor: not listed
    StoreSnapshot(DM_ZUNT0612, "Plain", "1", "2024_01_01__00_00_00");         // other kind: not listed
    oper_.m_nDeviceKind = DM_ZUNT0612_40FLOOR;
    // No stored value is -1, so a parameter still at -1 after the load was not written.
    for (strParamRec& record : params_)
        record.CurValue = -1;
    const auto dialog = Open(CChooseDlg::kPickSnapshot, [](CChooseDlg& d) { d.m_nDeviceModel = DM_ZUNT0612_40FLOOR; });
    ASSERT_EQ(dialog->RecordList()->rowCount(), 1);
    EXPECT_EQ(dialog->RecordList()->item(0, 0)->text(), QStringLiteral("ZUNT0612_40Floor"));
    EXPECT_EQ(dialog->RecordList()->item(0, 3)->text(), QStringLiteral("Forty"));
    EXPECT_EQ(dialog->RecordList()->item(0, 4)->text(), QStringLiteral("1:T302"));
    dialog->SelectRow(0);
    // The forty-floor kind uses the same table prefix as the plain ZUNT0612 kind; what tells them
    // apart is the kind in the catalogue.
    EXPECT_EQ(dialog->m_strName, "ZUNT0612Value_Forty");
    EXPECT_EQ(dialog->CommentEdit()->toPlainText(), QStringLiteral("note Forty"));
    SaveScreenshot(*dialog, QStringLiteral("chooser-pick-snapshot.png"));
    dialog->OnBnClickedOk();
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->m_nChosenEngine, ENGINE_ASYNC);
    // The snapshot and the caller have the same motor type, so it loads without a question.
    EXPECT_TRUE(asked_.empty());
    // Expected values are 10, -1, 12 and 13: the hidden parameter was never stored, so its entry
    // in the caller's table stays as it was.
    const std::vector<strParamRec> stored = Params();
    for (std::size_t i = 0; i < params_.size(); ++i)
        EXPECT_EQ(params_[i].CurValue, stored[i].Kind == PK_HIDDEN ? -1 : stored[i].CurValue) << stored[i].FunCode;
}

TEST_F(ChooserDialogTest, OtherMotorTypeLoadsOnlyAfterYesAndAnUnknownCallerMotorNeverAsks)
{
    StoreSnapshot(DM_ZUNT0612, "Snap", "0", "2024_01_01__00_00_00");
    oper_.m_nDeviceKind = DM_ZUNT0612;
    confirm_ = true;
    // The snapshot is stored with engine 0, so the list has to be read with ENGINE_UNKNOWN for it
    // to appear at all.
    const auto asked = Open(CChooseDlg::kPickSnapshot, [](CChooseDlg& d) { d.m_nEngineType = ENGINE_UNKNOWN; });
    asked->SelectRow(0);
    asked->m_nEngineType = ENGINE_SYNC; // the list was read for motor type 0
    asked->OnBnClickedOk();
    EXPECT_EQ(asked_, std::vector<int>{CChooseDlg::kSureMotorMismatch});
    EXPECT_EQ(asked->result(), IDOK);

    // The question from the first half has to go, or the check that none was asked would fail.
    asked_.clear();
    const auto unknown = Open(CChooseDlg::kPickSnapshot, [](CChooseDlg& d) { d.m_nEngineType = ENGINE_UNKNOWN; });
    unknown->SelectRow(0);
    unknown->OnBnClickedOk();
    // confirm_ is still true, so the dialog would end with IDOK even if it had asked. This empty
    // list is what proves that no question came up.
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(unknown->result(), IDOK);
}

TEST_F(ChooserDialogTest, RecordingPickFromKindFourWithOnlyConnectedModelListsKindsTwoAndFour)
{
    plot_.SetStorage(nullptr, &oper_);
    Fill(plot_, recording_);
    // Indexed by device kind, which starts at 1, so the first entry is unused. Kind 2 is stored as
    // "Two" with the time 2024_01_02__00_00_00.
    const char* names[] = {"", "One", "Two", "Three", "Four"};
    for (int kind = DM_ZUNT0408; kind <= DM_ZUNT0612_40FLOOR; ++kind)
        ASSERT_TRUE(plot_.SaveToDb(kind, names[kind], "", "2024_01_0" + std::to_string(kind) + "__00_00_00"));
    // Joins the model column and the name column of each row, giving for example "ZUNT0612 Two".
    const auto listed = [](CChooseDlg& dialog) {
        std::vector<std::string> rows;
        for (int r = 0; r < dialog.RecordList()->rowCount(); ++r)
            rows.push_back(dialog.RecordList()->item(r, 0)->text().toStdString() + " "
                           + dialog.RecordList()->item(r, 3)->text().toStdString());
        return rows;
    };
    const auto family = Open(CChooseDlg::kPickWave, [](CChooseDlg& d) {
        d.m_nDeviceModel = DM_ZUNT0612_40FLOOR;
        d.m_bOnlyConnectedModel = true;
    });
    EXPECT_EQ(listed(*family), (std::vector<std::string>{"ZUNT0612 Two", "ZUNT0612_40Floor Four"}));
    // Same model but without m_bOnlyConnectedModel: the model alone doesn't filter recordings, and
    // all four are listed.
    const auto all = Open(CChooseDlg::kPickWave, [](CChooseDlg& d) { d.m_nDeviceModel = DM_ZUNT0612_40FLOOR; });
    EXPECT_EQ(listed(*all).size(), 4u);
    SaveScreenshot(*all, QStringLiteral("chooser-pick-wave.png"));
}

TEST_F(ChooserDialogTest, RecordingStoredAndLoadedHoldsEverySampleNameAndTimeSetting)
{
    // 1200 samples go past the point where both channels wrap, so lost or reordered rows are
    // likely to show in the comparison.
    Recording source = SampleRecording(1200);
    plot_.SetStorage(nullptr, &oper_);
    Fill(plot_, source);
    // Open points the dialog at recording_ by default, so the channels and timing have to be
    // switched to the recording that plot_ was filled with.
    const auto store = Open(CChooseDlg::kStoreWave, [&](CChooseDlg& d) {
        d.m_pChannels = &source.channels;
        d.m_pWaveTiming = &source.timing;
    });
    // The summary has a line for each enabled channel, numbered from 0, and then the time unit
    // with the first and last time. The text edit gives line breaks back as a single newline,
    // hence the replacement in the expected text.
    EXPECT_EQ(store->CommentEdit()->toPlainText(),
              QStringLiteral("0: Speed(m/s)\r\n1: Count(x)\r\n\r\n100ms:  100--120000").replace("\r\n", "\n"));
    SaveScreenshot(*store, QStringLiteral("chooser-store-wave.png"));
    store->NameEdit()->setText(QStringLiteral("Run 1"));
    store->OnBnClickedOk();
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"T61"});
    ASSERT_EQ(store->result(), IDOK);

    // A fresh page: its channels, timing and plot know nothing of the recording.
    WaveChannels channels{};
    strWaveTiming timing;
    CWavePlot loadedPlot;
    loadedPlot.SetStorage(nullptr, &oper_);
    platform::QueuedMessageTarget page;
    const platform::MessageTargetRegistration registration(page);
    // The plot reports a finished load to its owner, so it needs the handle before OK is pressed.
    loadedPlot.SetOwner(registration.handle());
    std::vector<strWaveInfRec> definitions(3);
    // Definitions are matched to a loaded channel by both address parts. Channel 0 at 16/18 fits
    // entries 0 and 2, and channel 1 at 16/20 fits none.
    const auto define = [&definitions](std::size_t i, int addLo, const char* name) {
        definitions[i].AddHi = 16;
        definitions[i].AddLo = addLo;
        definitions[i].Name = name;
    };
    define(0, 18, "Old speed");
    define(1, 19, "Voltage");
    define(2, 18, "Car speed"); // the last match names it
    const auto pick = Open(CChooseDlg::kPickWave, [&](CChooseDlg& d) {
        // Starts without a model so that the later check can show that the load took it from the
        // recording.
        d.m_nDeviceModel = DM_NONE;
        d.m_pWavePlot = &loadedPlot;
        d.m_pChannels = &channels;
        d.m_pWaveTiming = &timing;
        d.m_pWaveInf = &definitions;
        // Must equal the size of definitions, which is handed over as a separate pointer.
        d.m_nWaveInfCount = 3;
    });
    ASSERT_EQ(pick->RecordList()->rowCount(), 1);
    pick->SelectRow(0);
    EXPECT_EQ(pick->m_strName, "ZUNT0612Wave_Run 1");
    boxes_.clear();
    pick->OnBnClickedOk();
    ASSERT_EQ(pick->result(), IDOK) << testing::PrintToString(boxes_.texts());
    EXPECT_EQ(pick->m_nDeviceModel, DM_ZUNT0612);
    EXPECT_EQ(page.sent(), (std::vector<platform::WindowMessage>{{platform::WM_WAVE_LOADED, 0, 0}}));

    EXPECT_EQ(channels[0].Name, "Car speed");
    EXPECT_EQ(channels[1].Name, ""); // no definition at 16/20: keeps what the load gave it
    // The unit comes back from the stored recording, since the definitions here set none.
    EXPECT_EQ(channels[1].UnitName, "x");
    EXPECT_EQ(channels[2].bEnabled, 0);
    EXPECT_EQ(timing.TimeUnit, 100);
    EXPECT_EQ(timing.PixelTime, 100);
    EXPECT_EQ(timing.StartTime, 100);
    EXPECT_EQ(timing.EndTime, 120000);
    EXPECT_EQ(timing.ViewStart, 100);
    EXPECT_EQ(timing.ViewEnd, 120000);
    // Covers the two enabled channels, comparing what was loaded with what the first plot still
    // holds.
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const WaveSampleList& stored = plot_.Store().Samples(c);
        const WaveSampleList& loaded = loadedPlot.Store().Samples(c);
        // Must stop the test when the sizes differ, because the loop below indexes both lists up
        // to the stored size.
        ASSERT_EQ(loaded.size(), stored.size());
        for (std::size_t k = 0; k < stored.size(); ++k) {
            ASSERT_EQ(loaded[k].Time, stored[k].Time) << k;
            ASSERT_EQ(loaded[k].RawValue, stored[k].RawValue) << k;
            // Times and raw values must be identical; the scaled value is a float and may differ
            // by a few rounding steps.
            ASSERT_FLOAT_EQ(loaded[k].Value, stored[k].Value) << k;
        }
    }
}

TEST_F(ChooserDialogTest, FailedRecordingLoadChangesNothing)
{
    plot_.SetStorage(nullptr, &oper_);
    Fill(plot_, recording_);
    ASSERT_TRUE(plot_.SaveToDb(DM_ZUNT0612, "Gone", "", "2024_01_01__00_00_00"));
    // The catalogue row stays, so the recording is still listed and can be selected, but reading
    // its samples fails.
    ASSERT_EQ(oper_.AdoConn()->ExecuteSql("DROP TABLE \"ZUNT0612Wave_Gone\""), 1);
    // A copy, because the dialog works on recording_.channels itself and a partial load would
    // change them in place.
    const WaveChannels before = recording_.channels;
    const std::size_t samples = plot_.Store().Samples(0).size();
    // The model differs from the recording's ZUNT0612, so a load that took over the model before
    // it failed would be noticed.
    const auto pick = Open(CChooseDlg::kPickWave, [](CChooseDlg& d) { d.m_nDeviceModel = DM_ZUNT0408; });
    pick->SelectRow(0);
    boxes_.clear();
    pick->OnBnClickedOk();
    // Guards the back() call below, which needs at least one message.
    ASSERT_FALSE(boxes_.texts().empty());
    EXPECT_EQ(boxes_.texts().back(), "T91"); // after the failed query's own box
    EXPECT_EQ(pick->result(), kNotEnded);
    EXPECT_EQ(pick->m_nDeviceModel, DM_ZUNT0408);
    EXPECT_EQ(plot_.Store().Samples(0).size(), samples);
    for (std::size_t c = 0; c < before.size(); ++c) {
        EXPECT_EQ(recording_.channels[c].bEnabled, before[c].bEnabled);
        EXPECT_EQ(recording_.channels[c].AddLo, before[c].AddLo);
    }
}

// Two programs on one database: a snapshot or recording the other one deleted after this
// chooser listed it is said to be gone, in the session's language, when it is chosen or
// loaded, and leaves the list; nothing is read into the caller's tables.
TEST_F(ChooserDialogTest, ARecordAnotherProgramDeletedIsSaidToBeGoneAndLeavesTheList)
{
    StoreSnapshot(DM_ZUNT0612, "Kept", "1", "2024_01_02__00_00_00");
    StoreSnapshot(DM_ZUNT0612, "Gone", "1", "2024_01_01__00_00_00");
    plot_.SetStorage(nullptr, &oper_);
    Fill(plot_, recording_);
    ASSERT_TRUE(plot_.SaveToDb(DM_ZUNT0612, "Gone", "", "2024_01_01__00_00_00"));
    // Removes both the catalogue row and the record's own table behind the chooser's back. The
    // name is bound as a value in the DELETE but has to be part of the text in the DROP, as SQL
    // can't bind a table name.
    const auto deleteElsewhere = [&](const char* catalogue, const std::string& table) {
        ASSERT_EQ(
            oper_.AdoConn()->ExecuteSql(std::string("DELETE FROM ") + catalogue + " WHERE TableName = ?", {table}), 1);
        ASSERT_EQ(oper_.AdoConn()->ExecuteSql("DROP TABLE \"" + table + "\""), 1);
    };
    // Looks a record up by its name column and gives -1 when it isn't listed, so the tests don't
    // depend on the sort order.
    const auto rowOf = [](CChooseDlg& dialog, const char* name) {
        for (int r = 0; r < dialog.RecordList()->rowCount(); ++r)
            if (dialog.RecordList()->item(r, 3)->text() == QString::fromUtf8(name))
                return r;
        return -1;
    };
    // The first pass deletes before the row is selected, so selecting must notice it. The second
    // deletes after the selection, so OK must notice it.
    for (const bool whenLoaded : {false, true}) {
        SCOPED_TRACE(whenLoaded ? "chosen, then deleted elsewhere, then loaded" : "deleted elsewhere, then chosen");
        for (strParamRec& record : params_)
            record.CurValue = -1;
        const auto pick = Open(CChooseDlg::kPickSnapshot);
        const int row = rowOf(*pick, "Gone");
        ASSERT_GE(row, 0);
        if (whenLoaded)
            pick->SelectRow(row);
        deleteElsewhere("ZUNT_ParamAmendSave", "ZUNT0612Value_Gone");
        // Cleared after the deletion and right before the one call that should report it, so
        // exactly one message is expected.
        boxes_.clear();
        if (whenLoaded)
            pick->OnBnClickedOk();
        else
            pick->SelectRow(row);
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{UiText(&texts_, kUiRecordGone)});
        EXPECT_EQ(rowOf(*pick, "Gone"), -1);
        // The other record stays listed and is now the first row, so just the missing one was
        // taken out.
        EXPECT_EQ(rowOf(*pick, "Kept"), 0);
        EXPECT_EQ(pick->result(), kNotEnded);
        for (const strParamRec& record : params_)
            EXPECT_EQ(record.CurValue, -1) << record.FunCode;
        // The first pass removed the record, so it is stored again for the second.
        if (!whenLoaded)
            StoreSnapshot(DM_ZUNT0612, "Gone", "1", "2024_01_01__00_00_00");
    }

    // A recording, chosen and then deleted elsewhere: loading it says so and changes nothing.
    const std::size_t samples = plot_.Store().Samples(0).size();
    const auto pick = Open(CChooseDlg::kPickWave);
    ASSERT_EQ(pick->RecordList()->rowCount(), 1);
    pick->SelectRow(0);
    // The recording has the same name as the snapshot but its own catalogue and table prefix, so
    // the snapshot deletions above left it alone.
    deleteElsewhere("ZUNT_Wave", "ZUNT0612Wave_Gone");
    boxes_.clear();
    pick->OnBnClickedOk();
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{UiText(&texts_, kUiRecordGone)});
    EXPECT_EQ(pick->RecordList()->rowCount(), 0);
    EXPECT_EQ(pick->result(), kNotEnded);
    // plot_ is also the plot this chooser loads into, so an unchanged sample count shows that it
    // wasn't emptied before the missing recording was noticed.
    EXPECT_EQ(plot_.Store().Samples(0).size(), samples);
}
