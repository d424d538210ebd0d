// The monitor page with its fields set as the main window sets them and the protocol objects'
// tables filled by hand as a monitor pass fills them: the floor grids per kind and floor range,
// the lamps, the current floor, the list, the door and car animation, commands while offline,
// and the stop that drops queued monitor messages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <functional>
#include <memory>

#include "widgets/CPicDraw.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CStateDlg.h"
#include "pages/monitor/CButShape.h"
#include "pages/monitor/CStaShape.h"
#include "pages/controls/ClistCtrlX.h"
#include "tests/doubles/FakeClock.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/Screenshots.h"

namespace {

// Drives a CStateDlg without a main window, worker thread or open port: the fixture owns the
// tables and both protocol objects, and the page and painter are pointed at them. A test calls
// Show to choose the controller kind and floor range, changes rows or call words in place, then
// hands the result to the page through Pass or OnMonitorDataEx. Show has to come before the first
// pass, since it lays out the buttons and picks the protocol object whose data the page accepts.
// Results are read back from the page's buttons, its value list and the painter's public fields.
constexpr std::size_t kFloorRow = 8;
constexpr std::size_t kStatusRow = 9;
constexpr std::size_t kFaultRow = 33;

// Holds what the page refers to but does not own. SetUp wires everything once per test; kind and
// floor range stay open until Show.
class MonitorPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Highest index in use is kFaultRow, 33, hence 34 rows. The tables are sized before the
        // wiring below because the page's counts are taken from their sizes.
        rows.resize(34);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].Name = "row " + std::to_string(i);
            rows[i].Value = 0;
        }
        rows[kFloorRow].UnitName = "F";
        rows[kStatusRow].Kind = 25;
        rows[kFaultRow].Kind = 2;
        statusTexts.RowNames = {"b0", "b1", "b2", "b3", "f1", "door", "b12", "b13"};
        // In the order of the door codes that the status word carries from bit 8 up: 0x0100 is
        // code 1, "opening", and 0x0200 is code 2, "open". Code 6 has no entry, which the door
        // test uses.
        statusTexts.Field2Texts = {"closed", "opening", "open", "closing", "d4", "d5"};
        // Floor 1 is row 0 and reads "B1", floor 2 reads "1", and so on. Text and floor number
        // differ on purpose, so a button labelled with its number instead of its table text fails
        // the grid test.
        for (int i = 0; i < 56; ++i)
            floors[static_cast<std::size_t>(i)].FloorText = i == 0 ? "B1" : std::to_string(i);
        extItems.resize(3);
        // The kind 3 test writes entries 4 and 5, so six are needed.
        sysItems.resize(6);

        page = std::make_unique<CStateDlg>();
        // Messages come out as numbered marks such as "<164>", which the command tests compare
        // with.
        page->m_pSoftLanguage = &testsupport::PlaceholderUiTexts();
        // The page in the client area of the 1000 x 730 main window (990 x 699 inside its frame).
        page->m_nWndWidth = 990;
        // The client height of 699 less the 76 above the page, the same y offset that Show passes
        // to setGeometry.
        page->m_nPageHeight = 623;
        page->m_nTabWidth = 165;
        page->m_pFloors = &floors;
        page->m_pRealTime = &rows;
        page->m_nRealTimeCount = static_cast<int>(rows.size());
        page->m_pStatusWordText = &statusTexts;
        page->m_pRealTimeExtra = &extra;
        page->m_pExtRealTime = &extItems;
        page->m_nExtRealTimeCount = static_cast<int>(extItems.size());
        page->m_pSysRecs = &sysItems;
        page->m_nSysCount = static_cast<int>(sysItems.size());
        // Tests overwrite these words after SetUp and expect the next pass to show the new bits,
        // so the page and both protocol objects must keep referring to the fixture's own arrays.
        page->m_pCarCallWords = carWords;
        page->m_pHallCallWords = hallWords;
        page->m_pPicDraw = &painter;
        page->m_pRegComm = &reg;
        page->m_pExtComm = &ext;
        painter.m_pFloors = &floors;
        painter.m_pRealTimeExtra = &extra;
        reg.m_RealTime = rows;
        reg.m_pRealTimeExtra = &extra;
        reg.m_CarCallWords = carWords;
        reg.m_HallCallWords = hallWords;
        ext.m_ExtRealTime = extItems;
        ext.m_SysRecs = sysItems;
        ext.m_CarCallWords = carWords;
        ext.m_HallCallWords = hallWords;
    }

    void Show(int kind, int bottom, int top)
    {
        // Kind and range are set before the layout calls, which depend on them. Show may be called
        // repeatedly on one page, as the grid test does, so it also has to undo the layout of an
        // earlier kind.
        page->m_nDeviceModel = kind;
        // The protocol object of the kind, as the main window hands it over at connect.
        page->m_pComm = kind == DM_ZUNT0920 ? static_cast<CDeviceComm*>(&ext) : &reg;
        page->m_nBottomFloor = bottom;
        page->m_nTopFloor = top;
        // Both ends count: 2 to 9 gives 8. An unread range of 0 to 0 gives 1, not 0, yet the grid
        // test expects no buttons for it.
        page->m_nFloorCount = top - bottom + 1;
        painter.m_nDeviceModel = kind;
        page->setGeometry(0, 76, 990, 623);
        // Qt reports isVisible() as false for children of a hidden window, so the visibility
        // checks need the page shown.
        page->show();
        // Hiding comes before the layout so that buttons of a larger, earlier range do not stay on
        // the page.
        page->HideFloorControls();
        page->LayoutFloorControls();
        page->SetupValueList();
        // Makes the next pass place the car at its position instead of animating it there.
        page->m_bFirstData = false;
    }

    // One pass of the kinds-2/4 worker; phase is the flag it leaves behind (0 after the monitor rows).
    void Pass(int phase, int floor, int statusWord = 0, int position = 100000)
    {
        // Floors are numbered from 1 here, while the buttons are indexed from 0: floor 5 marks
        // button 4.
        rows[kFloorRow].Value = floor;
        rows[kStatusRow].Value = statusWord;
        // Must be set before the handler runs: with 0 the list and door are updated, with 1 they
        // are left as they are.
        reg.m_byMonitorPhase = static_cast<std::uint8_t>(phase);
        reg.m_nCarPosition = position;
        // Calls the handler directly instead of posting a message, so the effects are there when
        // Pass returns. The parameter carries the protocol object's address, by which the page
        // tells its own data from another object's.
        page->OnMonitorData(0, reinterpret_cast<platform::LParam>(&reg));
    }

    // Column 1 holds value and unit joined by a space, "5 F"; without a unit the space remains, as
    // in "12.34 ". A row no pass has filled yet gives an empty string.
    std::string ListValue(int row) const { return page->ValueList()->GetItemText(row, 1); }

    int VisibleCarButtons() const
    {
        int n = 0;
        // Goes over all kFloors buttons, not just the range, so one left visible outside it is
        // counted too.
        for (int i = 0; i < CStateDlg::kFloors; ++i)
            n += page->CarCallButton(i)->isVisible() ? 1 : 0;
        return n;
    }

    platform::MessageBoxRecorder boxes;
    CPicDraw painter;
    CRegisterComm reg;
    CExtComm ext;
    std::vector<strRealTimeRec> rows;
    std::vector<strFloorRec> floors = std::vector<strFloorRec>(56);
    std::vector<strExtRealTimeRec> extItems;
    std::vector<strSysRec> sysItems;
    strStatusWordText statusTexts;
    strRealTimeExtra extra;
    // The kind 2 tests use eight floors per word: bit 7 of word 1 is 8 + 7 = 15, floor 16. The
    // kind 3 test finds the same floor in bit 15 of word 0.
    std::array<std::int32_t, 4> carWords{};
    // Two bits per floor, up before down, matching the hall button indexes: 2 * (floor - 1) for up
    // and one more for down.
    std::array<std::int32_t, 8> hallWords{};
    // Declared last so that it is destroyed first, while the tables, painter and protocol objects
    // it points to still exist.
    std::unique_ptr<CStateDlg> page;
};

TEST_F(MonitorPageTest, TheFloorGridsFollowKindAndFloorRange)
{
    // A kind with its floor range and the controls expected for it; lockFire tells whether the
    // lock and fire buttons show.
    struct Case {
        const char* name;
        int kind;
        int bottom;
        int top;
        int carButtons;
        bool lockFire;
    };
    // One cell per floor of the range: a range starting at floor 2 shows floors 2 to top.
    const Case cases[] = {
        {"kind 2, 20 floors", DM_ZUNT0612, 1, 20, 20, false},
        {"kind 4, 40 floors", DM_ZUNT0612_40FLOOR, 1, 40, 40, false},
        {"kind 2 after kind 4, 40 floors", DM_ZUNT0612, 1, 40, 40, false},
        {"kind 3, 16 floors", DM_ZUNT0920, 1, 16, 16, true},
        {"kind 1, bottom floor 2", DM_ZUNT0408, 2, 9, 8, false},
        {"floor range not read", DM_ZUNT0612, 0, 0, 0, false},
    };
    // All cases run on the same page, so their order matters: kind 2 with 40 floors follows kind 4
    // to show that the floors disabled there are enabled again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.kind, c.bottom, c.top);
        EXPECT_EQ(VisibleCarButtons(), c.carButtons);
        EXPECT_EQ(page->LockButton()->isVisible(), c.lockFire);
        EXPECT_EQ(page->FireButton()->isVisible(), c.lockFire);
        EXPECT_TRUE(page->FaultResetButton()->isVisible());
        // The groups of a 1000 x 730 main window.
        EXPECT_EQ(page->ListGroup()->geometry(), QRect(QPoint(177, 35), QPoint(456, 618)));
        EXPECT_EQ(page->CarGroup()->geometry(), QRect(QPoint(472, 10), QPoint(969, 205)));
        EXPECT_EQ(page->HallGroup()->geometry(), QRect(QPoint(472, 216), QPoint(969, 618)));
        // With a bottom floor of 0, first would be -1 and no button has that index.
        if (c.top == 0)
            continue;
        // Button indexes follow the floor number, not the place in the range: floors 2 to 9 use
        // buttons 1 to 8, although their texts start at table row 0.
        const int first = c.bottom - 1;
        const int last = first + c.carButtons - 1;
        EXPECT_FALSE(page->CarCallButton(last + 1)->isVisible());
        // Floor texts come from floor-table row 0 onwards, whatever the bottom floor.
        EXPECT_EQ(page->CarCallButton(first)->text().toStdString(), floors[0].FloorText);
        EXPECT_EQ(page->FloorLabel(first)->LabelText().toStdString(), floors[0].FloorText);
        EXPECT_TRUE(page->CarCallButton(first)->m_bCarCall);
        // Nobody calls down at floor 1 or up at the top floor.
        EXPECT_TRUE(page->HallCallButton(2 * first)->isVisible());
        // A range starting at floor 2 still has a floor below it, so its lowest floor keeps the
        // down button.
        EXPECT_EQ(page->HallCallButton(2 * first + 1)->isVisible(), c.bottom != 1);
        // In these ranges last equals top - 1 (20 floors: 19), so the up button of the top floor
        // has to be hidden.
        EXPECT_EQ(page->HallCallButton(2 * last)->isVisible(), last != c.top - 1);
        EXPECT_TRUE(page->HallCallButton(2 * last + 1)->isVisible());
        // The checks below use car buttons 30 and 31 and hall buttons 62 and 63, which shorter
        // ranges do not show.
        if (c.top < 32)
            continue;
        // The 40-floor kind takes no calls above floor 31.
        const bool fortyFloors = c.kind == DM_ZUNT0612_40FLOOR;
        EXPECT_TRUE(page->CarCallButton(30)->isEnabled());
        EXPECT_EQ(page->CarCallButton(31)->isEnabled(), !fortyFloors);
        EXPECT_EQ(page->HallCallButton(62)->isEnabled(), !fortyFloors);
        EXPECT_EQ(page->HallCallButton(63)->isEnabled(), !fortyFloors);
    }
}

TEST_F(MonitorPageTest, APassLightsTheCalledButtonsAndMarksTheCurrentFloor)
{
    Show(DM_ZUNT0612, 1, 20);
    carWords = {0x01, 0x80, 0, 0};           // floors 1 and 16
    hallWords = {0x04, 0, 0, 0, 0, 0, 0, 0}; // up call of floor 2
    Pass(0, 5);
    EXPECT_TRUE(page->CarCallButton(0)->m_bLit);
    EXPECT_TRUE(page->CarCallButton(15)->m_bLit);
    EXPECT_FALSE(page->CarCallButton(1)->m_bLit);
    EXPECT_TRUE(page->HallCallButton(2)->m_bCall);
    EXPECT_TRUE(page->HallCallButton(2)->m_bPressed);
    EXPECT_TRUE(page->CarCallButton(4)->m_bCurrentFloor);
    // The painter takes the floor number itself, not the button index.
    EXPECT_EQ(painter.m_nCurFloor, 5);
    EXPECT_EQ(ListValue(static_cast<int>(kFloorRow)), "5 F");

    // The controller served floor 1: its lamp goes out, the car moved on to floor 6.
    carWords = {0, 0x80, 0, 0};
    hallWords = {};
    Pass(0, 6);
    EXPECT_FALSE(page->CarCallButton(0)->m_bLit);
    EXPECT_FALSE(page->HallCallButton(2)->m_bCall);
    EXPECT_FALSE(page->CarCallButton(4)->m_bCurrentFloor);
    EXPECT_TRUE(page->CarCallButton(5)->m_bCurrentFloor);
}

TEST_F(MonitorPageTest, AClickedCallStaysLitUntilTheControllerReportsNone)
{
    Show(DM_ZUNT0612, 1, 20);
    page->CarCallButton(8)->m_bLit = true; // as a click leaves it
    // Word 1, bit 0 is 8 + 0 = 8, the clicked button: the controller now reports the call, so the
    // lamp must stay.
    carWords = {0, 0x01, 0, 0};
    Pass(0, 1);
    EXPECT_TRUE(page->CarCallButton(8)->m_bLit);
    carWords = {};
    // A short pass is enough to put the lamp out.
    Pass(1, 1);
    EXPECT_FALSE(page->CarCallButton(8)->m_bLit);
}

TEST_F(MonitorPageTest, TheShortPassOfKinds2And4LeavesListAndDoorAlone)
{
    Show(DM_ZUNT0612, 1, 20);
    Pass(0, 3, 0x0200); // doors open
    ASSERT_EQ(painter.m_nDoorState, 2);
    ASSERT_EQ(ListValue(static_cast<int>(kFloorRow)), "3 F");
    carWords = {0x10, 0, 0, 0};
    // In a full pass this status word would draw the door closed at frame 0; here it must have no
    // effect.
    Pass(1, 3, 0x0000);
    EXPECT_EQ(painter.m_nDoorState, 2);
    EXPECT_EQ(painter.m_nDoorFrame, 11);
    EXPECT_TRUE(page->CarCallButton(4)->m_bLit); // calls are read on every pass
}

TEST_F(MonitorPageTest, AFloorOutsideThePageMarksNothingAndKeepsThePicture)
{
    Show(DM_ZUNT0612, 1, 20);
    Pass(0, 4);
    ASSERT_TRUE(page->CarCallButton(3)->m_bCurrentFloor);
    // 0 lies just below the first floor, 57 just above the 56 the table holds, and -3 checks a
    // negative value. The old mark goes while the painter keeps floor 4.
    for (const int floor : {0, 57, -3}) {
        SCOPED_TRACE(floor);
        Pass(0, floor);
        EXPECT_EQ(painter.m_nCurFloor, 4);
        for (int i = 0; i < CStateDlg::kFloors; ++i)
            EXPECT_FALSE(page->CarCallButton(i)->m_bCurrentFloor) << i;
    }
    Pass(0, 7);
    EXPECT_TRUE(page->CarCallButton(6)->m_bCurrentFloor);
    EXPECT_EQ(painter.m_nCurFloor, 7);
}

TEST_F(MonitorPageTest, TheDoorFollowsTheStatusWord)
{
    Show(DM_ZUNT0612, 1, 20);
    // One status word and the picture expected after it: door state 0 is closed, 1 moving and 2
    // open; frames run from 0, closed, to 11, open.
    struct Step {
        const char* name;
        int statusWord;
        int doorState;
        int frame;
        bool doorTimer;
    };
    // The steps build on each other: "closing" starts at frame 11 because "open" has just set it.
    // No timer tick runs here, so a moving door keeps its starting frame. In the last step the two
    // values merge to 0x0600, code 6.
    const Step steps[] = {
        {"closed", 0x0000, 0, 0, false},
        {"opening", 0x0100, 1, 0, true},
        {"still opening: the timer runs on", 0x0100, 1, 0, true},
        {"open", 0x0200, 2, 11, false},
        {"closing", 0x0300, 1, 11, true},
        {"door code 4", 0x0400, 0, 0, false},
        {"door field 6: no door code, drawn closed", 0x0200 | 0x0600, 0, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Pass(0, 2, s.statusWord);
        EXPECT_EQ(painter.m_nDoorState, s.doorState);
        EXPECT_EQ(painter.m_nDoorFrame, s.frame);
        EXPECT_EQ(page->DoorTimerRunning(), s.doorTimer);
    }
}

TEST_F(MonitorPageTest, TheDoorFramesStepTowardsOpenOrClosed)
{
    Show(DM_ZUNT0612, 1, 20);
    Pass(0, 2, 0x0000);
    Pass(0, 2, 0x0100);
    // More ticks than there are frames, so this also checks that the door stops at 11 and does not
    // run past it. Timer 2 is the door's, timer 1 the car's.
    for (int tick = 0; tick < 14; ++tick)
        page->OnTimer(2);
    EXPECT_EQ(painter.m_nDoorFrame, 11);
    // Passing through "open" gives the closing movement its start at frame 11.
    Pass(0, 2, 0x0200);
    Pass(0, 2, 0x0300);
    page->OnTimer(2);
    EXPECT_EQ(painter.m_nDoorFrame, 11); // the frame shown, then one step towards closed
    page->OnTimer(2);
    EXPECT_EQ(painter.m_nDoorFrame, 10);
}

TEST_F(MonitorPageTest, TheCarMovesIn40MsStepsBetweenTwoPasses)
{
    platform::FakeClock clock;
    // Must be in place before the first pass, as the step count comes from the time between
    // passes. Declared after the clock, it is released before the clock is destroyed.
    platform::ScopedClock useClock(clock);
    Show(DM_ZUNT0612, 1, 20);
    Pass(0, 1, 0, 100000);
    EXPECT_EQ(painter.m_nCarPosition, 100000); // the first pass places the car
    EXPECT_FALSE(page->CarTimerRunning());

    clock.advance(std::chrono::milliseconds(200)); // five steps
    Pass(0, 1, 0, 100500);
    EXPECT_TRUE(page->CarTimerRunning());
    // 500 spread over five steps is 100 each. The first tick already shows 100200, two steps on,
    // so four ticks reach the target and the timer stops.
    for (const int expected : {100200, 100300, 100400, 100500}) {
        page->OnTimer(1);
        EXPECT_EQ(painter.m_nCarPosition, expected);
    }
    EXPECT_FALSE(page->CarTimerRunning());

    // Passes closer than one step: the car jumps to the target at the next tick.
    clock.advance(std::chrono::milliseconds(20));
    Pass(0, 1, 0, 100900);
    page->OnTimer(1);
    EXPECT_EQ(painter.m_nCarPosition, 100900);

    // Shown again: the next pass places the car without moving it.
    page->m_bFirstData = false;
    clock.advance(std::chrono::milliseconds(400));
    Pass(0, 1, 0, 120000);
    EXPECT_EQ(painter.m_nCarPosition, 120000);
    EXPECT_FALSE(page->CarTimerRunning());
}

TEST_F(MonitorPageTest, AKind3PassShowsStatusItemsLampsAndPosition)
{
    Show(DM_ZUNT0920, 1, 16);
    sysItems[4].Value = 1; // running up
    // Entry 5 is the current floor of kind 3, which for the other kinds comes from the value rows.
    sysItems[5].Value = 12;
    extItems[0].Value = 1234;
    // Two decimals: 1234 is listed as 12.34.
    extItems[0].MinUnit = 2;
    carWords = {0x8000, 0, 0, 0};           // floor 16
    hallWords = {0x0003, 0, 0, 0, 0, 0, 0}; // up and down at floor 1
    ext.m_nValue32 = 104321;
    page->OnMonitorDataEx(0, reinterpret_cast<platform::LParam>(&ext));
    EXPECT_EQ(page->CurrentFloor(), 12);
    EXPECT_EQ(painter.m_nCurFloor, 12);
    EXPECT_EQ(painter.m_nRunDirectionExt, 1);
    EXPECT_EQ(painter.m_nCarPosition, 104321);
    EXPECT_TRUE(page->CarCallButton(15)->m_bLit);
    EXPECT_TRUE(page->CarCallButton(11)->m_bCurrentFloor);
    EXPECT_TRUE(page->HallCallButton(0)->m_bCall);
    EXPECT_TRUE(page->HallCallButton(1)->m_bCall);
    EXPECT_EQ(ListValue(0), "12.34 ");
    EXPECT_EQ(painter.m_nDoorState, 0);
}

TEST_F(MonitorPageTest, DataOfAnotherObjectOrKindIsIgnored)
{
    Show(DM_ZUNT0612, 1, 20);
    CRegisterComm other;
    other.m_RealTime = rows;
    rows[kFloorRow].Value = 9;
    carWords = {0x01, 0, 0, 0};
    // Same kind of object with valid rows, but not the one in m_pComm, so its address has to be
    // rejected.
    page->OnMonitorData(0, reinterpret_cast<platform::LParam>(&other));
    // The page's kind is 2, so data arriving through the kind 3 message must be dropped as well.
    page->OnMonitorDataEx(0, reinterpret_cast<platform::LParam>(&ext));
    EXPECT_FALSE(page->CarCallButton(0)->m_bLit);
    EXPECT_EQ(page->CurrentFloor(), 0);
    EXPECT_EQ(ListValue(static_cast<int>(kFloorRow)), "");
}

TEST_F(MonitorPageTest, CommandsOfflineShowOnlyThatNoDeviceIsConnected)
{
    Show(DM_ZUNT0612, 1, 20);
    page->m_bOnline = false;
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"car call", [&] { page->OnCarCall(0, 3); }},
        {"hall call", [&] { page->OnHallCall(1, 5); }},
        {"fault reset", [&] { page->OnBnClickedFaultReset(); }},
        {"lock", [&] { page->OnBnClickedLock(); }},
        {"fire", [&] { page->OnBnClickedFire(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must produce exactly one box, so those of the case before are removed first.
        boxes.clear();
        c.run();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"<164>"});
    }
    // Nothing went out, so no lamp lights.
    EXPECT_FALSE(page->CarCallButton(2)->m_bLit);
    // Hall calls are numbered from 1: number 5 belongs to button 4, as floor 3 belongs to car
    // button 2.
    EXPECT_FALSE(page->HallCallButton(4)->m_bPressed);
}

// The darkest pixel of the value column's text, as drawn.
int DarkestValuePixel(ClistCtrlX& list)
{
    const QImage image = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.model()->index(0, 1));
    int darkest = 255;
    // The margin leaves out the cell's edges, whose lines could otherwise be taken for text.
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
        for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST_F(MonitorPageTest, ValuesOfALostLinkAreDrawnGreyUntilAFreshPass)
{
    Show(DM_ZUNT0612, 1, 20);
    rows[0].Value = 843;
    reg.m_RealTime = rows;
    Pass(0, 1);
    ClistCtrlX& list = *page->ValueList();
    ASSERT_FALSE(ListValue(0).empty());
    EXPECT_LT(DarkestValuePixel(list), 60) << "fresh values are black";

    // Only the drawing may change: the texts stay, and their darkest pixel must fall between 110
    // and 200, clearly apart from the under 60 of fresh values.
    page->OnCommLost(0, 0);
    EXPECT_FALSE(ListValue(0).empty()) << "the last values stay";
    const int stale = DarkestValuePixel(list);
    EXPECT_GT(stale, 110) << "and are drawn grey";
    EXPECT_LT(stale, 200) << "yet still readable";

    // The short pass of kinds 2 and 4 brings no values; the next full one does.
    Pass(1, 1);
    // A short pass must not make old values look current again, although it shows that the link is
    // back.
    EXPECT_GT(DarkestValuePixel(list), 110);
    Pass(0, 1);
    EXPECT_LT(DarkestValuePixel(list), 60);
}

TEST_F(MonitorPageTest, TheDisabledFloorsOfKind4AreDrawnDisabled)
{
    Show(DM_ZUNT0612_40FLOOR, 1, 40);
    QCoreApplication::processEvents();
    testsupport::SaveScreenshot(QStringLiteral("monitor-kind4-40-floors.png"), *page);
    // Near-black pixels are floor text drawn as enabled; the grey of a disabled one is paler.
    const auto textPixels = [](QWidget* button, int darkerThan) {
        const QImage image = button->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < darkerThan ? 1 : 0;
        return n;
    };
    // Floor 31 is the last that kind 4 takes calls for, and floor 32 the first disabled one.
    CButShape* enabled = page->CarCallButton(30);
    CButShape* disabled = page->CarCallButton(31);
    ASSERT_TRUE(enabled->isEnabled());
    ASSERT_FALSE(disabled->isEnabled());
    EXPECT_GT(textPixels(enabled, 60), 0);
    EXPECT_EQ(textPixels(disabled, 60), 0) << "floor 32's text is grey, not black";
    // The triangles of those floors are paler than the others.
    const QImage up31 = page->HallCallButton(60)->grab().toImage();
    const QImage up32 = page->HallCallButton(62)->grab().toImage();
    // An up triangle is wide near its base, so a point at half the width and three quarters of the
    // height lies inside its fill, clear of the edges.
    const QPoint middle(up31.width() / 2, up31.height() * 3 / 4);
    EXPECT_EQ(up31.pixelColor(middle), CButShape::kNormalColor);
    EXPECT_EQ(up32.pixelColor(middle), CButShape::kDisabledColor);
}

TEST_F(MonitorPageTest, CommandsWithoutACallWordSendNothing)
{
    // No port is open: anything written would fail and show its message. Lock and fire, which
    // the layout offers to kind 3, say that the controller does not take them.
    page->m_bOnline = true;
    const std::vector<std::string> none;
    const std::vector<std::string> notTaken{"<255>"};
    // A command, the kind it runs on and the boxes expected; shown refers to one of the two lists
    // above, which must outlive the cases.
    struct Case {
        const char* name;
        int kind;
        std::function<void()> run;
        const std::vector<std::string>& shown;
    };
    const Case cases[] = {
        {"kind 2 hall number above 64", DM_ZUNT0612, [&] { page->OnHallCall(1, 65); }, none},
        {"kind 1 car call whose bit would be above 15", DM_ZUNT0408, [&] { page->OnCarCall(0, 25); }, none},
        {"car call of floor 57", DM_ZUNT0612, [&] { page->OnCarCall(0, 57); }, none},
        {"hall call with an unknown direction on kind 3", DM_ZUNT0920, [&] { page->OnHallCall(7, 3); }, none},
        {"lock on kind 3", DM_ZUNT0920, [&] { page->LockButton()->click(); }, notTaken},
        {"fire on kind 3", DM_ZUNT0920, [&] { page->FireButton()->click(); }, notTaken},
        {"fire on kind 1", DM_ZUNT0408, [&] { page->OnBnClickedFire(); }, notTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Show is not called here: the kind alone decides how a command is handled, and the page
        // stays without a layout.
        page->m_nDeviceModel = c.kind;
        boxes.clear();
        c.run();
        EXPECT_EQ(boxes.texts(), c.shown);
        EXPECT_TRUE(page->m_bOnline);
    }
    // Button 64 is hall number 65, the first one refused for kind 2; a refused call must not light
    // it.
    EXPECT_FALSE(page->HallCallButton(64)->m_bPressed);
}

TEST_F(MonitorPageTest, StoppingDropsEveryQueuedMonitorMessageAndNothingElse)
{
    Show(DM_ZUNT0612, 1, 20);
    page->m_bOnline = true;
    // Floor 1's lamp is the witness: it would light if one of the queued data messages from reg
    // were handled.
    carWords = {0x01, 0, 0, 0};
    const auto self = reinterpret_cast<platform::LParam>(&reg);
    platform::postMessageTo(page->Handle(), platform::WM_MONITOR_DATA, 0, self);
    // Placed between two data messages, so that the stop has to pick messages by type and cannot
    // simply empty the queue.
    platform::postMessageTo(page->Handle(), platform::WM_COMM_LOST, 0, 0);
    platform::postMessageTo(page->Handle(), platform::WM_MONITOR_DATA, 0, self);
    platform::postMessageTo(page->Handle(), platform::WM_MONITOR_DATA_EXT, 0, reinterpret_cast<platform::LParam>(&ext));
    // Posted messages are delivered by processEvents, so the stop has to remove them before that
    // call.
    page->StopPollThread();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->m_bOnline);                // WM_COMM_LOST stayed and was handled
    EXPECT_FALSE(page->CarCallButton(0)->m_bLit); // no data message was
}

TEST_F(MonitorPageTest, TheNineteenRowsOfTheKind2MonitorListShowWhole)
{
    // The 19 rows a ZUNT0612 lists, in the list's place on the 1000 x 730 window.
    rows[kStatusRow].Kind = 0;
    // Row kind and count are set before Show, which builds the list from them.
    page->m_nRealTimeCount = 19;
    Show(DM_ZUNT0612, 1, 20);
    ClistCtrlX* list = page->ValueList();
    QCoreApplication::processEvents();
    ASSERT_EQ(list->GetItemCount(), 19);
    // A scroll range of 0 means that all rows fit into the viewport.
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "no scroll bar";
    const QRect last = list->visualRect(list->model()->index(18, 0));
    // QRect::bottom() is the last pixel inside the rectangle, so it is compared with the height
    // less one.
    EXPECT_LE(last.bottom(), list->viewport()->height() - 1) << "the last row is whole";
}

} // namespace
