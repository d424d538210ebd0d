// The search at connect, the identifying read and the device password against the simulated
// controller over a real pty, in real time.
#include "devicelink/CDeviceComm.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/SerialLine.h"
#include "tools/sim/SimController.h"
#include "tests/support/SimOnCom1.h"
#include "tests/support/SimulatorPace.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <optional>

namespace {

// One simulated controller and what the code must make of it. A case without a password skips the
// refusal steps of the test. engineType is the result expected for identifyingValue: 19999 gives 1
// and 20000 gives 2.
struct SimCase {
    const char* name;
    int kind;
    int address;
    std::optional<std::uint16_t> password;
    std::uint16_t identifyingValue;
    int engineType;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages; without it the parameter would be shown as raw bytes.
void PrintTo(const SimCase& c, std::ostream* os) { *os << c.name; }

class ProbeOnSimulator : public ::testing::TestWithParam<SimCase> {};

TEST_P(ProbeOnSimulator, FindsTheControllerReadsItsValueAndUnlocksIt)
{
    const SimCase& c = GetParam();
    platform::MessageBoxRecorder boxes;
    zuntsim::SimConfig config;
    config.kind = c.kind;
    config.stationAddress = static_cast<std::uint8_t>(c.address);
    config.modelDir = zuntsim::SimController::defaultModelDir();
    config.devicePassword = c.password;
    config.identifyingValue = c.identifyingValue;
    zuntsim::SimController sim(config);
    // A fatal failure inside a helper only leaves the helper, so this wrapper is what stops the
    // test when the simulator cannot start.
    ASSERT_NO_FATAL_FAILURE(testsupport::startOnCom1(sim));
    const testsupport::SimulatorPacing pacing(sim);

    CDeviceComm comm;
    ASSERT_TRUE(comm.OpenComm(0, 0));
    int kind = 0;
    int address = 0;
    ASSERT_TRUE(comm.SearchDevice(kind, address));
    // A controller configured as kind 4 is expected to be reported as kind 2; other kinds come
    // back as configured.
    EXPECT_EQ(kind, c.kind == 4 ? 2 : c.kind);
    EXPECT_EQ(address, c.address);

    int value = -1;
    if (c.password) {
        EXPECT_EQ(comm.ProbeDevice(CDeviceComm::kProbeModeIdentify, address, kind, value),
                  CDeviceComm::kProbeDeviceError);
        // XOR with a non-zero constant can never give the stored password back: 1234 becomes
        // 20871. The refusal has to be tested first, since the right password on the next line
        // unlocks the controller.
        EXPECT_EQ(comm.SendPassword(kind, address, *c.password ^ 0x5555), CDeviceComm::kProbeDeviceError);
        EXPECT_EQ(comm.SendPassword(kind, address, *c.password), CDeviceComm::kProbeFound);
    }
    // Drops the search, the refused read and the password frames from the log, so the count below
    // covers the identifying read alone.
    sim.clearLog();
    ASSERT_EQ(comm.ProbeDevice(CDeviceComm::kProbeModeIdentify, address, kind, value), CDeviceComm::kProbeFound);
    EXPECT_EQ(value, c.identifyingValue);
    EXPECT_EQ(CDeviceComm::EngineTypeFromValue(kind, value), c.engineType);
    EXPECT_EQ(sim.requestLog().size(), 1u) << "the read after the password takes one frame";

    comm.ClosePort();
    platform::resetSerialDevicePaths();
    EXPECT_TRUE(boxes.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(RegisterKinds, ProbeOnSimulator,
                         ::testing::Values(SimCase{"kind1_locked", 1, 1, 1234, 19999, 1},
                                           SimCase{"kind2_at_3", 2, 3, std::nullopt, 20000, 2},
                                           SimCase{"kind2_locked_at_5", 2, 5, 42, 19999, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A kind-1 controller away from address 1 answers the kind-2 probe with its 10-byte reply and
// the kind-3 probe with its error reply: it is taken for neither.
TEST(ProbeSearchOnSimulator, Kind1AwayFromAddress1IsNotFound)
{
    platform::MessageBoxRecorder boxes;
    zuntsim::SimConfig config;
    config.kind = 1;
    config.stationAddress = 3;
    zuntsim::SimController sim(config);
    ASSERT_NO_FATAL_FAILURE(testsupport::startOnCom1(sim));
    const testsupport::SimulatorPacing pacing(sim);

    CDeviceComm comm;
    ASSERT_TRUE(comm.OpenComm(0, 0));
    int kind = 0;
    int address = 0;
    EXPECT_FALSE(comm.SearchDevice(kind, address));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(address, 0);

    // Unanswered requests are left out, so the map counts replies per function code: five to 0x03
    // and one to 0x80. The search therefore did get answers and still had to reject them.
    std::map<int, int> answeredAt3;
    for (const zuntsim::LoggedRequest& entry : sim.requestLog())
        if (!entry.reply.empty())
            ++answeredAt3[entry.function()];
    EXPECT_EQ(answeredAt3, (std::map<int, int>{{0x03, 5}, {0x80, 1}}));

    comm.ClosePort();
    platform::resetSerialDevicePaths();
}

} // namespace
