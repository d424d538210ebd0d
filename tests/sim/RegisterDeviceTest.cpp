// A kind-1, -2 or -4 controller built from the demo model tables, driven through its register
// protocol without a line: probes, identifying value, password, calls, the moving car, faults.
#include "SimTestFrames.h"

#include "tools/sim/RegisterDevice.h"
#include "tools/sim/RegisterModel.h"
#include "tools/sim/RegisterProtocolResponder.h"
#include "tools/sim/SimController.h"
#include "tests/support/WireFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zuntsim;
using namespace std::chrono_literals;
using zuntsim::test::hex;
using zuntsim::test::withCrc;

namespace {

using testsupport::wordAt;

// One controller of a kind from the demo tables, answering requests of station 1.
struct Controller {
    // A failed load is reported but does not stop the constructor, so the later checks of the test
    // then run on whatever the model holds. Registers must be filled before the device is built on
    // them.
    explicit Controller(int kind, std::optional<std::uint16_t> password = {}, std::uint16_t identifying = 15000)
    {
        RegisterModel model;
        std::string error;
        loaded = RegisterModel::load(SimController::defaultModelDir(), kind, identifying, model, error);
        EXPECT_TRUE(loaded) << error;
        registers.assign(model.registers);
        device = std::make_unique<RegisterDevice>(registers, model.layout, password);
        responder = std::make_unique<RegisterProtocolResponder>(registers, device.get());
    }

    // Goes through the whole protocol path with a valid CRC, so the reply is the full frame: 2N +
    // 6 bytes for N registers, with the data from byte 4.
    Bytes read(std::uint16_t first, std::uint8_t count)
    {
        return responder->respond(withCrc(
            {0x01, 0x03, static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first & 0xFF), 0x00, count}));
    }
    // An accepted write is answered in 8 bytes with the value word at byte 4; the password
    // register puts its own answer there.
    Bytes write(std::uint16_t address, std::uint16_t value)
    {
        return responder->respond(
            withCrc({0x01, 0x06, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
                     static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)}));
    }
    // Looks into the map directly, past the protocol and its lock. A register that does not exist
    // reads as 0xDEAD, so comparing it with an expected value fails instead of passing as 0.
    std::uint16_t value(std::uint16_t address) { return registers.get(address).value_or(0xDEAD); }
    // The high word comes first: 0x0001 and 0x86A0 give 65536 + 34464 = 100000.
    std::uint32_t position() { return static_cast<std::uint32_t>(value(0xF402)) << 16 | value(0xF403); }
    // Steps the device's time until the condition holds; false when it never does.
    template <typename Condition>
    bool runUntil(Condition condition, std::chrono::milliseconds limit = 120s)
    {
        // The condition is checked before each 100 ms step and once more after the last, so a
        // state that already holds costs no device time. The 120 s default is at most 1200 steps,
        // and none of it is real waiting.
        for (auto spent = 0ms; spent < limit; spent += 100ms) {
            if (condition())
                return true;
            device->advance(100ms);
        }
        return condition();
    }

    bool loaded = false;
    // Device and responder work on this one map, so a protocol write, a step of the device and a
    // direct look at a register all see the same values. It is declared first and so destroyed
    // last, after the two that use it.
    RegisterMap registers;
    std::unique_ptr<RegisterDevice> device;
    std::unique_ptr<RegisterProtocolResponder> responder;
};

// The length alone does not tell a refusal from data, as a one-register read also gives 2 + 6 = 8
// bytes. Bytes 2 and 3 decide: 0x80 0x01 here, but the byte count 0x00 0x02 in a data reply.
bool isErrorReply(const Bytes& reply, std::uint8_t code)
{
    return reply.size() == 8 && reply[2] == 0x80 && reply[3] == 0x01 && reply[5] == code && hasValidCrc(reply);
}

} // namespace

TEST(RegisterModel, LoadsTheDemoModelOfEachKind)
{
    struct Case {
        int kind;
        std::uint16_t runningStatus, stopped, topFloor;
        std::size_t carWords, hallWords;
        std::uint16_t faultReset;
        bool hasRegister1000;
    };
    // The call words need not match the top floor: kind 2 stops at floor 16 but has 4 car words,
    // which at 8 floors each reach floor 32. Kind 1 needs 2 car words for its 9 floors, and 3 hall
    // words, as a hall word covers 4 floors with an up and a down bit each.
    const Case cases[] = {
        {1, 0x1000, 0, 9, 2, 3, 0x1020, true},
        {2, 0x3000, 3, 16, 4, 8, 0x6000, false},
        {4, 0x3000, 3, 40, 4, 8, 0x6000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RegisterModel model;
        std::string error;
        ASSERT_TRUE(RegisterModel::load(SimController::defaultModelDir(), c.kind, 25000, model, error)) << error;
        const RegisterMap map(model.registers);
        EXPECT_EQ(model.layout.runningStatus, c.runningStatus);
        // The code for a standing car differs by kind: 0 on kind 1, 3 on kinds 2 and 4.
        EXPECT_EQ(map.get(c.runningStatus), c.stopped);
        EXPECT_EQ(map.get(0xF600), c.topFloor);
        EXPECT_EQ(map.get(0xF601), 1);
        // The identifying value is not taken from the tables; it is the one passed to load.
        EXPECT_EQ(map.get(0xFA04), 25000);
        EXPECT_EQ(map.get(0xF407), 3000) << "floor 1 height, low word, factory 3000 mm";
        // Each character takes two decimal digits: 19 for the blank and 01 for the 1 make 1901.
        EXPECT_EQ(map.get(0xFE01), 1901) << "floor 1 display: blank, 1";
        EXPECT_EQ(map.contains(0x1000), c.hasRegister1000);
        EXPECT_TRUE(map.contains(c.faultReset));
        EXPECT_TRUE(map.contains(0x4000));
        EXPECT_EQ(model.layout.carCallWords.size(), c.carWords);
        EXPECT_EQ(model.layout.hallCallWords.size(), c.hallWords);
        // A block read succeeds only when every register in it exists, so these lines prove that
        // the rows have no holes where they are read in one request.
        EXPECT_TRUE(map.readBlock(0x2010, 5)) << "five consecutive wave registers";
        EXPECT_TRUE(map.readBlock(0xF402, 2)) << "car position";
        EXPECT_TRUE(map.readBlock(0xF000, 10)) << "first block of group F0";
    }
}

TEST(RegisterModel, The40FloorRowsAndTheMotorTwinsFollowTheController)
{
    std::string error;
    RegisterModel standard, forty;
    ASSERT_TRUE(RegisterModel::load(SimController::defaultModelDir(), 2, 15000, standard, error)) << error;
    ASSERT_TRUE(RegisterModel::load(SimController::defaultModelDir(), 4, 15000, forty, error)) << error;
    // F4-67, floor 31's height: hidden on the standard controller, 3000 mm on the 40-floor one.
    EXPECT_EQ(forty.registers.at(0xF443), 3000);
    EXPECT_EQ(forty.registers.at(0xFD00), 302) << "FD-00: floor 32 shows 3, 2";

    // F1-00 exists once per motor type with the same register: each controller holds its own.
    RegisterModel synchronous;
    // The identifying value picks the motor type: 25000 loads the synchronous rows, 15000 the
    // asynchronous ones. Equal sizes show that neither set adds or loses a register.
    ASSERT_TRUE(RegisterModel::load(SimController::defaultModelDir(), 1, 25000, synchronous, error)) << error;
    RegisterModel asynchronous;
    ASSERT_TRUE(RegisterModel::load(SimController::defaultModelDir(), 1, 15000, asynchronous, error)) << error;
    EXPECT_TRUE(synchronous.registers.contains(0xF100));
    EXPECT_EQ(synchronous.registers.size(), asynchronous.registers.size());
}

TEST(RegisterModel, RefusesMissingOrShortTables)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zuntsim-short-model";
    // A folder left by an aborted run must go first, because copy_file fails when the target file
    // exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path source = SimController::defaultModelDir();
    for (const char* name : {"ZUNT0408_Param.tsv", "ZUNT0612_WaveInf.tsv"})
        std::filesystem::copy_file(source / name, dir / name);
    {
        // The monitor table without its last call-word rows.
        std::ifstream in(source / "ZUNT0408_RealTime.tsv");
        // Both streams close at the end of this block, so the shortened table is fully on disk
        // before load reads it.
        std::ofstream out(dir / "ZUNT0408_RealTime.tsv");
        std::string line;
        for (int n = 0; n < 21 && std::getline(in, line); ++n)
            out << line << '\n';
    }
    struct Case {
        const char* name;
        std::string dir;
        int kind;
        const char* errorPart;
    };
    // Each row fails at another point: no folder, a table that is present but too short, a table
    // missing for another kind, and a kind without any model. The error text must name that cause,
    // which is why a part of it is compared.
    const Case cases[] = {
        {"no such folder", "/nonexistent/tables", 1, "cannot read"},
        {"a monitor table too short for the call words", dir.string(), 1, "rows"},
        {"a model whose tables are not there", dir.string(), 2, "ZUNT0612_Param"},
        {"kind 3 has no register model", dir.string(), 3, "no register model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterModel model;
        // A marker entry: load must not touch the caller's model when it fails, so exactly this
        // one register has to be left afterwards.
        model.registers[0x0001] = 1;
        std::string error;
        EXPECT_FALSE(RegisterModel::load(c.dir, c.kind, 15000, model, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(model.registers.size(), 1u) << "nothing changed";
    }
    std::filesystem::remove_all(dir);
}

TEST(RegisterDevice, AnswersTheProbeOfItsKind)
{
    // The probe is a two-register read at 0x1000: a kind-1 device sends the 10-byte data reply,
    // a kind-2 device, which has no register 0x1000, the 8-byte error reply.
    Controller kind1(1), kind2(2), kind4(4);
    // Two registers give 2 * 2 + 6 = 10 bytes.
    const Bytes reply1 = kind1.read(0x1000, 2);
    EXPECT_EQ(reply1.size(), 10u);
    EXPECT_TRUE(hasValidCrc(reply1));
    EXPECT_EQ(wordAt(reply1, 4), 0) << "stopped";
    for (Controller* c : {&kind2, &kind4}) {
        const Bytes reply = c->read(0x1000, 2);
        EXPECT_EQ(reply.size(), 8u);
        EXPECT_TRUE(isErrorReply(reply, RegisterProtocolResponder::kUnknownRegister)) << hex(reply);
    }
    // This reply has 8 bytes like a refusal, but byte 4 then holds data; in an error reply the
    // same word would be the error code.
    EXPECT_EQ(wordAt(kind2.read(0xFA04, 1), 4), 15000) << "the identifying value as configured";
}

TEST(RegisterDevice, PasswordUnlocksTheIdentifyingValue)
{
    constexpr std::uint16_t kPassword = 2468;
    Controller c(2, kPassword);
    ASSERT_TRUE(c.device->locked());
    EXPECT_TRUE(isErrorReply(c.read(0xFA04, 1), RegisterDevice::kSystemLocked));
    // Registers 0xFA00 to 0xFA09 include 0xFA04, and one locked register refuses the whole block,
    // so the value cannot be read by asking for its neighbours.
    EXPECT_TRUE(isErrorReply(c.read(0xFA00, 10), RegisterDevice::kSystemLocked)) << "a block that holds it";
    // Ten registers: 2 * 10 + 6 = 26 bytes.
    EXPECT_EQ(c.read(0xF000, 10).size(), 26u) << "other reads are answered while locked";

    struct Try {
        const char* name;
        std::uint16_t password;
        bool accepted;
    };
    // The order matters, as all rows run on one controller: the refused passwords must come before
    // the right one, which unlocks it for the rest of the test. The acceptance word needs its own
    // row because a plain echo of it would look like an acceptance.
    const Try tries[] = {
        {"wrong password", 1357, false},
        {"the acceptance word itself is no password", kDevicePasswordWord, false},
        {"right password", kPassword, true},
        {"again once unlocked", kPassword, true},
    };
    for (const Try& t : tries) {
        SCOPED_TRACE(t.name);
        const Bytes reply = c.write(0x4000, t.password);
        ASSERT_EQ(reply.size(), 8u);
        // The answer is read from the value word of the reply: the acceptance word when unlocked,
        // anything else when refused.
        EXPECT_EQ(wordAt(reply, 4) == kDevicePasswordWord, t.accepted) << hex(reply);
        EXPECT_EQ(c.device->locked(), !t.accepted);
    }
    const Bytes identifying = c.read(0xFA04, 1);
    // Checked before the word at byte 4 is read from the reply.
    ASSERT_EQ(identifying.size(), 8u);
    EXPECT_FALSE(isErrorReply(identifying, RegisterDevice::kSystemLocked));
    EXPECT_EQ(wordAt(identifying, 4), 15000);

    Controller open(1);
    EXPECT_FALSE(open.device->locked()) << "no password configured: never locked";
    // Without a password any value is accepted, here 1, so a client can send its password without
    // knowing whether one is set.
    EXPECT_EQ(wordAt(open.write(0x4000, 1), 4), kDevicePasswordWord);
}

TEST(RegisterDevice, CallsMoveTheCarToTheCalledFloors)
{
    struct Case {
        const char* name;
        int kind;
        std::size_t rowOfWord; // index into the call words of the layout
        bool hall;
        std::uint16_t bits;
        int floor;
    };
    // Car words hold one bit per floor, 8 floors to a word: floor 9 is bit 0 of the second. The
    // last word of kind 4 goes on into its upper byte, so floor 33 is bit 33 - 25 = 8. Hall words
    // hold two bits per floor, up then down: floor 4 down is bit 3 * 2 + 1 = 7.
    const Case cases[] = {
        {"kind 2 car call floor 5: bit 4 of the first car word", 2, 0, false, 1 << 4, 5},
        {"kind 2 car call floor 9: bit 0 of the second car word", 2, 1, false, 1 << 0, 9},
        {"kind 2 hall up call floor 5: bit 0 of the second hall word", 2, 1, true, 1 << 0, 5},
        {"kind 1 hall down call floor 4: bit 7 of the first hall word", 1, 0, true, 1 << 7, 4},
        {"kind 1 car call floor 9: bit 0 of the second car word", 1, 1, false, 1 << 0, 9},
        {"kind 4 car call floor 33: bit 8 of the last car word", 4, 3, false, 1 << 8, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller controller(c.kind);
        const RegisterLayout& layout = controller.device->layout();
        // The addresses come from the layout, as they may differ by kind; at() throws if the row
        // does not exist.
        const std::uint16_t word = (c.hall ? layout.hallCallWords : layout.carCallWords).at(c.rowOfWord);
        const std::uint16_t stopped = c.kind == 1 ? 0 : 3;
        ASSERT_EQ(controller.value(layout.currentFloor), 1);
        EXPECT_EQ(controller.position(), 100000u);

        ASSERT_EQ(controller.write(word, c.bits).size(), 8u);
        // The write itself sets the bit; no device time has passed yet.
        EXPECT_EQ(controller.value(word), c.bits) << "the call shows in its word";

        ASSERT_TRUE(controller.runUntil([&] { return controller.value(layout.runningStatus) != stopped; }));
        EXPECT_EQ(controller.value(layout.runningStatus), 1) << "running up";
        // The status word packs several 4-bit fields: bits 4 to 7 hold the run state and bits 8 to
        // 11 the door state. A word of 0x0410 would give run state 1 and door state 4.
        EXPECT_EQ(controller.value(layout.statusWord) >> 4 & 0xF, 1) << "normal run";
        EXPECT_EQ(controller.value(layout.statusWord) >> 8 & 0xF, 4) << "doors locked while running";
        // The speed is in mm/s. The shortest trip here, floor 1 to 4, is 9 m long, and the car
        // must reach full speed even on that one.
        ASSERT_TRUE(controller.runUntil([&] { return controller.value(layout.runningSpeed) == 1500; }))
            << "reaches 1.5 m/s";
        EXPECT_GT(controller.value(layout.outputCurrent), 0);
        EXPECT_EQ(controller.value(layout.setSpeed), 1500);

        ASSERT_TRUE(controller.runUntil([&] { return controller.value(layout.runningStatus) == stopped; }));
        EXPECT_EQ(controller.value(layout.currentFloor), c.floor);
        // Floors are 3000 mm apart above the 100000 mm of floor 1. Floor 33 gives 100000 + 32 *
        // 3000 = 196000, so the high word of the position has to change on the way too.
        EXPECT_EQ(controller.position(), 100000u + 3000u * static_cast<unsigned>(c.floor - 1));
        EXPECT_EQ(controller.value(word), 0) << "the call is cleared when the car stops there";
        EXPECT_EQ(controller.value(layout.runningSpeed), 0);
        EXPECT_EQ(controller.value(layout.outputCurrent), 0);
        EXPECT_EQ(controller.value(layout.statusWord) >> 8 & 0xF, 1) << "doors opening";
        // The doors must pass through state 2 before they return to 0. The two waits have to stay
        // in this order, because device time only moves forward.
        ASSERT_TRUE(controller.runUntil([&] { return (controller.value(layout.statusWord) >> 8 & 0xF) == 2; }, 5s));
        ASSERT_TRUE(controller.runUntil([&] { return (controller.value(layout.statusWord) >> 8 & 0xF) == 0; }, 10s));
    }
}

TEST(RegisterDevice, ServesCallsInItsDirectionThenReturns)
{
    Controller c(2);
    const RegisterLayout& layout = c.device->layout();
    c.write(layout.carCallWords[0], 1 << 2); // floor 3
    // A second call is added to the word and does not replace the first.
    c.write(layout.carCallWords[0], 1 << 6); // floor 7: both show
    EXPECT_EQ(c.value(layout.carCallWords[0]), (1 << 2) | (1 << 6));
    std::vector<int> stops;
    // Starts as the standing code 3, so the car waiting at floor 1 is not counted as a stop.
    int lastDirection = 3;
    for (int step = 0; step < 2000 && stops.size() < 3; ++step) {
        c.device->advance(100ms);
        const int direction = c.value(layout.runningStatus);
        // A stop is the change from running to standing; counting every standing step would record
        // one stop many times while the doors work.
        if (direction == 3 && lastDirection != 3)
            stops.push_back(c.value(layout.currentFloor));
        // Looked at every 50 steps, or 5 s, after the first stop. The word must hold the floor 7
        // call alone, so the call for floor 2 goes in only once: afterwards the word is no longer
        // just bit 6.
        if (stops.size() == 1 && step % 50 == 0 && c.value(layout.carCallWords[0]) == (1 << 6))
            c.write(layout.carCallWords[0], 1 << 1); // floor 2, behind the car
        lastDirection = direction;
    }
    // Floor 2 is nearer than floor 7 when its call arrives, yet the car finishes its way up first.
    EXPECT_EQ(stops, (std::vector<int>{3, 7, 2}));
}

TEST(RegisterDevice, RaisedFaultStopsTheCarUntilReset)
{
    struct Case {
        int kind;
        std::uint16_t reset;
    };
    for (const Case& c : {Case{1, 0x1020}, Case{2, 0x6000}}) {
        SCOPED_TRACE(c.kind);
        Controller controller(c.kind);
        const RegisterLayout& layout = controller.device->layout();
        const std::uint16_t stopped = c.kind == 1 ? 0 : 3;
        controller.write(layout.carCallWords[0], 1 << 5);
        // The fault has to hit a moving car, so the test waits until it is clearly under way.
        ASSERT_TRUE(controller.runUntil([&] { return controller.value(layout.runningSpeed) > 500; }));

        controller.device->raiseFault(12);
        // The fault takes effect in the call itself, before any device time passes.
        EXPECT_EQ(controller.value(layout.faultCode), 12);
        EXPECT_EQ(controller.value(layout.runningStatus), stopped);
        EXPECT_EQ(controller.value(layout.statusWord) >> 4 & 0xF, 7) << "stopped by fault";
        // The position is kept to show that the car stands still for the next 10 s although its
        // call for floor 6 is still set.
        const std::uint32_t stoppedAt = controller.position();
        controller.device->advance(10s);
        EXPECT_EQ(controller.position(), stoppedAt) << "no run while the fault stands";

        controller.write(c.reset, 0);
        EXPECT_EQ(controller.value(layout.faultCode), 12) << "only the value 1 resets";
        controller.write(c.reset, 1);
        EXPECT_EQ(controller.value(layout.faultCode), 0);
        ASSERT_TRUE(controller.runUntil([&] {
            // Both parts are needed: the floor number alone would not show that the car has
            // stopped there.
            return controller.value(layout.currentFloor) == 6 && controller.value(layout.runningStatus) == stopped;
        })) << "the kept call is served after the reset";
    }
}
