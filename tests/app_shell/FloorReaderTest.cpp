// Floor range, floor heights and display codes read from a kind-1 controller, and floor data
// that cannot be used: each is a failed read with a message and a closed line, never an index
// out of range.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell/DeviceConnector.h"
#include "app/shell/FloorReader.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "devicelink/WireFormat.h"
#include "tests/app_shell/ConnectorFixture.h"
#include "tests/app_shell/ShellFixture.h"

namespace {

// The top floor is in this register and the bottom floor in the one after it.
constexpr std::uint16_t kTopFloor = wire::kFloorRangeRegister;
constexpr std::uint16_t kBottomFloor = kTopFloor + 1;
// One display word for each floor, upwards from here, beginning with the bottom floor.
constexpr std::uint16_t kFirstDisplay = 0xFE01;

class FloorReaderTest : public shelltest::ConnectorOnShippedDatabase {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConnectorOnShippedDatabase::SetUp());
        // The link takes its message texts from this list, which lets a test compare a recorded
        // box with texts[kUiNoReply].
        reg.m_pSoftLanguage = &texts;
        ASSERT_TRUE(controller.started());
        connect();
    }

    // Kept apart from SetUp so that a test which has damaged its tables can load them anew.
    void connect()
    {
        shelltest::NoPassword prompt;
        DeviceConnector::Connection connection;
        ASSERT_EQ(connector.Connect(0, 2, LANG_CHINESE, prompt, connection), DeviceConnector::kConnected);
        tables = std::move(connection.tables);
        address = connection.address;
    }
    int readTable()
    {
        // ReadFloorTable wants a kind it can change. The local copy is dropped afterwards, and
        // each call starts from DM_ZUNT0408 again.
        int kind = DM_ZUNT0408;
        return reader.ReadFloorTable(kind, address, *tables, floors);
    }
    zuntsim::RegisterMap& registers() { return controller.sim().registers(); }

    shelltest::SimulatedController controller{1};
    // Built from the links of the base fixture, which exist before any member of this class.
    FloorReader reader{reg, ext};
    std::unique_ptr<DeviceTables> tables;
    FloorTable floors;
    int address = 1;
};

TEST(FloorCodeToText, EveryCodeAndTheCodesOutsideTheList)
{
    // Codes 20 to 22 give two characters and 19 is a blank. Codes outside the list, negative ones
    // included, give an empty text and not an error.
    const std::pair<int, const char*> cases[] = {{0, "0"},   {9, "9"},   {10, "A"},  {11, "B"}, {12, "G"}, {13, "H"},
                                                 {14, "L"},  {15, "M"},  {16, "P"},  {17, "R"}, {18, "-"}, {19, ""},
                                                 {20, "12"}, {21, "13"}, {22, "23"}, {23, ""},  {-1, ""},  {99, ""}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(FloorReader::FloorCodeToText(code), text) << "code " << code;
}

TEST_F(FloorReaderTest, DisplayWordsBecomeFloorTextsFromBottomToTop)
{
    // A word holds the left code times 100 plus the right code: 1101 splits into 11 and 1, which
    // are "B" and "1". In 1900 the left 19 is blank, and in 2223 the 22 alone gives "23".
    registers().set(kFirstDisplay, 1101);     // B1
    registers().set(kFirstDisplay + 1, 1900); // blank, 0
    registers().set(kFirstDisplay + 2, 2223); // "23" and an unknown code
    // The floor range comes first, because the display read fills in texts up to the top floor
    // found here.
    ASSERT_EQ(readTable(), 1);
    ASSERT_EQ(reader.ReadFloorDisplay(DM_ZUNT0408, address, *tables, floors), 1);
    EXPECT_EQ(floors.floors[0].FloorText, "B1");
    EXPECT_EQ(floors.floors[1].FloorText, "0");
    EXPECT_EQ(floors.floors[2].FloorText, "23");
    EXPECT_EQ(floors.floors[0].LeftCode, 11);
    EXPECT_EQ(floors.floors[0].RightCode, 1);
    // Floor 10 and 11 are read (11 display words), texts only up to the top floor (9).
    EXPECT_TRUE(floors.floors[9].FloorText.empty());
    // The codes of the tenth entry are stored although its text stays empty.
    EXPECT_EQ(floors.floors[9].LeftCode, 1);
}

TEST_F(FloorReaderTest, UnusableFloorDataIsAFailedReadWithAMessage)
{
    struct Case {
        const char* name;
        int top;
        int bottom;
        // Tells from which entry on the positions must be unread. A refused range leaves the whole
        // table at -1, while a single floor passes the range check and fails later.
        bool rangeRefused; // refused before any position is read
    };
    const Case cases[] = {
        {"top floor above 56", 57, 1, true},
        {"bottom floor 0", 9, 0, true},
        {"bottom above top", 3, 5, true},
        {"one floor only: no shaft height", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good read first, so that the table holds real positions which the failing read has to
        // clear.
        ASSERT_EQ(readTable(), 1);
        registers().set(kTopFloor, static_cast<std::uint16_t>(c.top));
        registers().set(kBottomFloor, static_cast<std::uint16_t>(c.bottom));
        boxes.clear();
        EXPECT_EQ(readTable(), 0);
        // Comparing the whole list also proves that the message came once and that no other box
        // followed it.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{FloorReader::kUnusableFloorsText});
        EXPECT_FALSE(reg.IsOpen());
        // The table keeps its fixed size after a failure, so code that indexes it stays inside.
        EXPECT_EQ(floors.floors.size(), static_cast<std::size_t>(FloorTable::kSize));
        // The table is cleared at the start of each read: nothing of the good read stays.
        const auto firstUnread = c.rangeRefused ? floors.floors.begin() : floors.floors.begin() + 10;
        EXPECT_TRUE(std::all_of(firstUnread, floors.floors.end(),
                                [](const strFloorRec& floor) { return floor.FloorPos == -1; }));
        EXPECT_EQ(floors.shaftHeight, 0);
        // Puts back the usable range and reopens the line that the failed read closed. The good
        // read at the top of the next case needs both.
        registers().set(kTopFloor, 9);
        registers().set(kBottomFloor, 1);
        reg.OpenComm(0, 2);
    }
}

TEST_F(FloorReaderTest, MissingAnchorRowsAreAFailedReadWithAMessage)
{
    // Refers to the tables loaded in SetUp. The later connect() replaces them, which is why the
    // last part goes through the tables member again.
    DeviceTables& t = *tables;
    const int baseRow = t.FindFunCode("F4-05");
    ASSERT_GE(baseRow, 0);
    // Renaming the row hides it from FindFunCode without moving the rows around it.
    t.params[static_cast<std::size_t>(baseRow)].FunCode = "F4-5";
    EXPECT_EQ(readTable(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{FloorReader::kUnusableFloorsText});
    EXPECT_FALSE(reg.IsOpen());

    // Rows that end before the position reads are done.
    t.params[static_cast<std::size_t>(baseRow)].FunCode = "F4-05";
    // Keeps the base row and the four rows after it. The anchor is found again, but the rows run
    // out during the position reads.
    t.params.resize(static_cast<std::size_t>(baseRow) + 5);
    reg.OpenComm(0, 2);
    boxes.clear();
    EXPECT_EQ(readTable(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{FloorReader::kUnusableFloorsText});

    // The display rows are gone: the display read fails the same way.
    reg.OpenComm(0, 2);
    // The cut table cannot be repaired in place, so the tables are loaded afresh by a new connect.
    connect();
    ASSERT_EQ(readTable(), 1);
    const int displayRow = tables->FindFunCode("FE-01", 30);
    ASSERT_GE(displayRow, 0);
    tables->params[static_cast<std::size_t>(displayRow)].FunCode = "FE-1";
    boxes.clear();
    EXPECT_EQ(reader.ReadFloorDisplay(DM_ZUNT0408, address, *tables, floors), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{FloorReader::kUnusableFloorsText});
}

TEST_F(FloorReaderTest, ANoReplyFloorReadClosesTheLineThroughTheRetryWrapper)
{
    // Eleven lost replies in a row use up the retries of the first read, so it is given up and not
    // rescued by a later answer.
    controller.sim().injectFault(zuntsim::FaultKind::NoReply, 11);
    EXPECT_EQ(readTable(), 0);
    // The lost reply is reported once, and no message about unusable floors is added to it.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{texts[kUiNoReply]});
    EXPECT_FALSE(reg.IsOpen());
}

} // namespace
