// The connect sequence without windows, against the simulated controller and the program's
// database: search, identifying read, device password, tables, floors and the 40-floor switch.
#include <gtest/gtest.h>

#include <deque>

#include "app/shell/CaptionText.h"
#include "app/shell/DeviceConnector.h"
#include "app/shell/FloorReader.h"
#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "tests/app_shell/ConnectorFixture.h"
#include "tests/app_shell/ShellFixture.h"

namespace {

using shelltest::kBaud38400;
using shelltest::kCom1;
using shelltest::SimulatedController;

// Answers the password dialog from a script: each entry is a password sent the way the dialog
// sends it; a refusal goes on to the next entry, and the end of the script is Cancel.
class ScriptedPassword : public DevicePasswordPrompt {
public:
    // Given no script, the prompt cancels the first time it is asked, so a test that expects no
    // password also fails to connect if the device wants one.
    explicit ScriptedPassword(std::deque<int> passwords = {}) : passwords_(std::move(passwords)) {}
    bool AskDevicePassword(CDeviceComm& link, int kind, int address) override
    {
        // Counted before the loop, so a dialog that is cancelled without sending anything still
        // counts as asked.
        ++asked;
        while (!passwords_.empty()) {
            // The entry leaves the queue before it is sent, so a refused password is not tried
            // twice.
            const int password = passwords_.front();
            passwords_.pop_front();
            const int result = link.SendPassword(kind, address, password);
            ++sent;
            // kProbeDeviceError alone counts as a refusal and moves on to the next entry. Any
            // other result, a failed transfer included, closes the dialog with true.
            if (result != CDeviceComm::kProbeDeviceError)
                return true;
        }
        return false;
    }
    // Counts dialogs while sent counts passwords: the script {1111, 2222} against another password
    // gives asked 1 and sent 2.
    int asked = 0;
    int sent = 0;

private:
    // Used up from the front, so one prompt object plays its script once.
    std::deque<int> passwords_;
};

class DeviceConnectorTest : public shelltest::ConnectorOnShippedDatabase {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone. The wrapper
        // stops here too, before the links of a half-built fixture are touched.
        ASSERT_NO_FATAL_FAILURE(ConnectorOnShippedDatabase::SetUp());
        GiveAllLinksTheTexts();
    }
};

struct KindCase {
    // The simulator's own numbering, not a DM_ value: 2 and 4 are both found as DM_ZUNT0612.
    int simKind;
    int address;
    int foundKind;
    int connectedKind; // after the floors
    int topFloor;
    // Sum of the heights between neighbouring floors, so one less than the floors: 9 floors of
    // 3000 give 8 * 3000 = 24000.
    int shaftHeight;
    const char* caption;
};

TEST_F(DeviceConnectorTest, ConnectsEachKindReadsItsFloorsAndSwitchesToFortyFloors)
{
    // The third row is the one whose kind changes: the search finds DM_ZUNT0612, and reading the
    // floor range turns it into DM_ZUNT0612_40FLOOR.
    const KindCase cases[] = {
        {1, 1, DM_ZUNT0408, DM_ZUNT0408, 9, 8 * 3000, "VURN V1.11 ------ Device: ZUNT0408 ----- Engine: Asynchronous"},
        {2, 3, DM_ZUNT0612, DM_ZUNT0612, 16, 15 * 3000, "VURN V1.11 ------ Device: ZUNT0612 ----- Engine: Sync"},
        {4, 1, DM_ZUNT0612, DM_ZUNT0612_40FLOOR, 40, 39 * 3000,
         "VURN V1.11 ------ Device: ZUNT0612 ----- Engine: Sync ----- Nonstandard: 40 floors"},
        {3, 33, DM_ZUNT0920, DM_ZUNT0920, 20, 19 * 3200,
         "VURN V1.11 ------ Device: ZUNT0920 ----- Engine: Asynchronous"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE("simulated kind " + std::to_string(c.simKind));
        // Lives for one pass, while the connector and its links belong to the fixture and carry
        // over from kind to kind.
        SimulatedController controller(c.simKind, c.address);
        ASSERT_TRUE(controller.started());
        ScriptedPassword noPassword;
        DeviceConnector::Connection connection;
        ASSERT_EQ(connector.Connect(kCom1, kBaud38400, LANG_CHINESE, noPassword, connection),
                  DeviceConnector::kConnected)
            << testing::PrintToString(boxes.texts());
        EXPECT_EQ(connection.kind, c.foundKind);
        EXPECT_EQ(connection.address, c.address);
        EXPECT_FALSE(connection.version.empty());
        ASSERT_TRUE(connection.tables);
        // The tables are loaded for the kind the search found. For the 40-floor controller that is
        // still the plain DM_ZUNT0612.
        EXPECT_EQ(connection.tables->loadedKind, c.foundKind);
        EXPECT_FALSE(connection.tables->params.empty());
        EXPECT_EQ(noPassword.asked, 0);
        // The protocol object of the kind holds the line now.
        EXPECT_TRUE(connector.ProtocolFor(c.foundKind).IsOpen());

        FloorReader floors(reg, ext);
        FloorTable table;
        // ReadFloorTable takes the kind by reference and may change it. Working on a copy keeps
        // the found kind in connection.kind for the caption and the protocol lookup below.
        int kind = connection.kind;
        ASSERT_EQ(floors.ReadFloorTable(kind, connection.address, *connection.tables, table), 1)
            << testing::PrintToString(boxes.texts());
        EXPECT_EQ(kind, c.connectedKind);
        EXPECT_EQ(table.bottomFloor, 1);
        EXPECT_EQ(table.topFloor, c.topFloor);
        // The count equals the top floor because the bottom floor is 1 in each case: 9 - 1 + 1 =
        // 9.
        EXPECT_EQ(table.floorCount, c.topFloor);
        EXPECT_EQ(table.shaftHeight, c.shaftHeight);
        // Built from the found kind, which does not tell the 40-floor controller apart; its suffix
        // is added from the kind after the floor read.
        std::string text = caption::ForConnection(connection.kind, connection.engineType);
        if (kind == DM_ZUNT0612_40FLOOR)
            text += caption::k40FloorSuffix;
        EXPECT_EQ(text, c.caption);

        ASSERT_EQ(floors.ReadFloorDisplay(kind, connection.address, *connection.tables, table), 1);
        // Entries are counted from the bottom floor, so index 8 is the ninth floor. The smallest
        // case has 9 floors, which makes both fixed indexes valid for each kind.
        EXPECT_EQ(table.floors[0].FloorText, "1");
        EXPECT_EQ(table.floors[8].FloorText, "9");
        EXPECT_EQ(table.floors[static_cast<std::size_t>(c.topFloor - 1)].BottomFloor, 1);
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
        // Frees the serial line for the next kind, which may be served by another protocol object.
        connector.ProtocolFor(c.foundKind).ClosePort();
    }
}

TEST_F(DeviceConnectorTest, FortyFloorRowsReplaceTheTextsButKeepRegisterAndValues)
{
    SimulatedController controller(4);
    ASSERT_TRUE(controller.started());
    ScriptedPassword noPassword;
    DeviceConnector::Connection connection;
    ASSERT_EQ(connector.Connect(kCom1, kBaud38400, LANG_CHINESE, noPassword, connection), DeviceConnector::kConnected);
    // A reference, so that the rows ReadFloorTable rewrites in place are the ones checked below.
    DeviceTables& tables = *connection.tables;
    ASSERT_FALSE(tables.floor40Params.empty());
    const str40FloorParamRec& overlay = tables.floor40Params.front();
    const int row = tables.FindFunCode(overlay.FunCode.c_str());
    ASSERT_GE(row, 0);
    // This has to be a copy: the row is overwritten by the floor read, and a reference would
    // compare the new values with themselves.
    const strParamRec before = tables.params[static_cast<std::size_t>(row)];

    FloorReader floors(reg, ext);
    FloorTable table;
    int kind = connection.kind;
    ASSERT_EQ(floors.ReadFloorTable(kind, connection.address, tables, table), 1);
    const strParamRec& after = tables.params[static_cast<std::size_t>(row)];
    EXPECT_EQ(after.Name, overlay.Name);
    EXPECT_EQ(after.Area, overlay.Area);
    EXPECT_EQ(after.Kind, overlay.Kind);
    EXPECT_EQ(after.Operate, overlay.Operate);
    EXPECT_EQ(after.AreaTexts, overlay.AreaTexts);
    // The register address and the value stay those of the original row, so the parameter is still
    // read from and written to the same place after its texts change.
    EXPECT_EQ(after.AddrHi, before.AddrHi);
    EXPECT_EQ(after.AddrLo, before.AddrLo);
    EXPECT_EQ(after.ValueV, before.ValueV);
    // Floors 32 to 40 get their display codes from the 40-floor display rows.
    ASSERT_EQ(floors.ReadFloorDisplay(kind, connection.address, tables, table), 1);
    // Index 31 is floor 32, since the bottom floor 1 sits at index 0.
    EXPECT_EQ(table.floors[31].FloorText, "32");
    EXPECT_EQ(table.floors[39].FloorText, "40");
    // Every floor below the top one has its height.
    for (int entry = 0; entry < 39; ++entry)
        EXPECT_EQ(table.floors[static_cast<std::size_t>(entry)].FloorPos, 3000) << "entry " << entry;
}

struct PasswordCase {
    const char* name;
    std::deque<int> script;
    DeviceConnector::Outcome outcome;
    // Passwords that reach the device. A cancel sends nothing, and a correct second try makes two.
    int sent;
};

TEST_F(DeviceConnectorTest, DevicePasswordRefusedAcceptedOrCancelled)
{
    constexpr int kRight = 4321;
    const PasswordCase cases[] = {
        {"refused, then given up", {1111, 2222}, DeviceConnector::kAccessDenied, 2},
        {"refused, then accepted", {1111, kRight}, DeviceConnector::kConnected, 2},
        {"cancelled at once", {}, DeviceConnector::kAccessDenied, 0},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the password this controller demands. The two-argument controllers
        // of the other tests connect without the prompt being asked.
        SimulatedController controller(2, 1, kRight);
        ASSERT_TRUE(controller.started());
        ScriptedPassword prompt(c.script);
        DeviceConnector::Connection connection;
        EXPECT_EQ(connector.Connect(kCom1, kBaud38400, LANG_CHINESE, prompt, connection), c.outcome);
        // One dialog serves the whole exchange: after a refusal the prompt itself goes on to the
        // next password, and the connector does not open it again.
        EXPECT_EQ(prompt.asked, 1);
        EXPECT_EQ(prompt.sent, c.sent);
        EXPECT_EQ(connection.kind, DM_ZUNT0612); // what the search found stays
        // Tables and an open line go together with kConnected. A denied access leaves neither,
        // although the found kind is kept.
        EXPECT_EQ(static_cast<bool>(connection.tables), c.outcome == DeviceConnector::kConnected);
        EXPECT_EQ(reg.IsOpen(), c.outcome == DeviceConnector::kConnected);
        // The accepted case leaves the line open, and the next case needs it free.
        reg.ClosePort();
    }
}

TEST_F(DeviceConnectorTest, NoDeviceAndNoPortLeaveTheLineClosed)
{
    ScriptedPassword noPassword;
    DeviceConnector::Connection connection;
    // Filled in beforehand so that the checks at the end can tell an untouched connection from one
    // that was reset.
    connection.kind = DM_ZUNT0408;
    connection.address = 1;
    // COM8 points nowhere that exists.
    platform::setSerialDevicePath("COM8", "/nonexistent/tty");
    // The port argument counts from 0, so 7 is COM8.
    EXPECT_EQ(connector.Connect(7, kBaud38400, LANG_CHINESE, noPassword, connection), DeviceConnector::kPortNotOpened);
    platform::setSerialDevicePath("COM8", "");

    SimulatedController controller(1);
    ASSERT_TRUE(controller.started());
    // The fault has to last for the whole search. With a few lost replies a later request could
    // still find the device.
    controller.sim().injectFault(zuntsim::FaultKind::NoReply, 1000);
    EXPECT_EQ(connector.Connect(kCom1, kBaud38400, LANG_CHINESE, noPassword, connection), DeviceConnector::kNoDevice);
    EXPECT_FALSE(probe.IsOpen());
    // Still the value set at the start: a search without a result writes no kind.
    EXPECT_EQ(connection.kind, DM_ZUNT0408);
    EXPECT_FALSE(connection.tables);
}

TEST_F(DeviceConnectorTest, AFailedLoadKeepsTheDataStoreAsItWasAndClosesTheLine)
{
    // The data store is set up for a kind-1 connection; the kind-2 model's tables are gone.
    {
        // The inner block ends this controller and its connection before the kind-2 controller
        // starts on the same port.
        SimulatedController controller(1);
        ScriptedPassword noPassword;
        DeviceConnector::Connection first;
        ASSERT_EQ(connector.Connect(kCom1, kBaud38400, LANG_CHINESE, noPassword, first), DeviceConnector::kConnected);
        reg.ClosePort();
    }
    // Copies of what the first connection left in the data store, taken before the second attempt
    // can change it.
    const std::string prefix = db.m_strTablePrefix;
    const std::string version = db.m_strVersion;
    ASSERT_EQ(db.m_nDeviceKind, DM_ZUNT0408);
    // One missing table is enough: the device is still found and identified, and the connect fails
    // later, while loading.
    ASSERT_TRUE(db.AdoConn()->ExecuteSql("DROP TABLE \"ZUNT0612_RealTime\""));

    SimulatedController controller(2);
    ScriptedPassword noPassword;
    DeviceConnector::Connection connection;
    EXPECT_EQ(connector.Connect(kCom1, kBaud38400, LANG_CHINESE, noPassword, connection), DeviceConnector::kLoadFailed);
    EXPECT_FALSE(connection.tables);
    EXPECT_FALSE(reg.IsOpen());
    // Kind, prefix and version describe one model together. If one of them moved on alone, later
    // queries would mix two models.
    EXPECT_EQ(db.m_nDeviceKind, DM_ZUNT0408);
    EXPECT_EQ(db.m_strTablePrefix, prefix);
    EXPECT_EQ(db.m_strVersion, version);
}

} // namespace
