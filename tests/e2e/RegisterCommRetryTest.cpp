// The register protocol's retry wrappers against the simulated controller over a pty, in real
// time: the simulator's log shows how often a frame was sent and that no request went out while
// the previous exchange was still going on; the waits between the tries are timed on the thread
// that sends them. Each wait of the link ends only once the simulator has kept up with it, so a
// loaded machine cannot turn an answer in time into a missing one.
#include "devicelink/CRegisterComm.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tools/sim/SimController.h"
#include "tests/support/SimOnCom1.h"
#include "tests/support/SimulatorPace.h"
#include "tests/support/TimedSleeps.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using zuntsim::Fault;
using zuntsim::FaultKind;

namespace {

class RegisterCommRetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testsupport::startOnCom1(sim));
        sleeps.setHold(testsupport::holdUntilSimulatorKeptUp(sim));
        comm.m_pSoftLanguage = &texts;
        ASSERT_TRUE(comm.OpenComm(0, 0));
        for (int i = 0; i < 10; ++i) {
            params[i].AddrHi = 0xF0;
            params[i].AddrLo = i;
        }
    }
    void TearDown() override
    {
        comm.ClosePort();
        sleeps.setHold(nullptr);
        platform::resetSerialDevicePaths();
    }

    int readParams() { return comm.ReadRegisters(CRegisterComm::kReadParams, params, {}, {}, 1, 10); }

    // The least time between consecutive tries of a frame that waits `waitsPerTry` times before
    // the next try: from the start of a try's first wait to the end of its last one.
    std::vector<std::chrono::milliseconds> gaps(std::size_t tries, std::size_t waitsPerTry) const
    {
        std::vector<std::chrono::milliseconds> result;
        for (std::size_t i = 0; i + 1 < tries; ++i)
            result.push_back(sleeps.span(i * waitsPerTry, (i + 1) * waitsPerTry - 1));
        return result;
    }

    testsupport::TimedSleeps sleeps;
    platform::MessageBoxRecorder boxes;
    std::vector<std::string> texts = testsupport::PlaceholderUiTexts();
    zuntsim::SimController sim;
    CRegisterComm comm;
    std::vector<strParamRec> params = std::vector<strParamRec>(10);
};

} // namespace

TEST_F(RegisterCommRetry, ReadIsRepeatedAfterEachWaitAndPauseUntilTheDeviceAnswers)
{
    sim.injectFault(FaultKind::NoReply, 3);
    ASSERT_EQ(readParams(), 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(params[i].CurValue, 100 + i);
    EXPECT_TRUE(boxes.texts().empty());

    const auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 4u);
    for (const auto& entry : log)
        EXPECT_EQ(entry.request, log[0].request) << "every try sends the same frame";
    // Each repeat comes after the 80 ms reply wait and the 80 ms pause.
    for (const auto gap : gaps(log.size(), 2))
        EXPECT_GE(gap, 150ms);
    EXPECT_FALSE(zuntsim::RequestLog::firstOverlap(log, 80ms));
}

TEST_F(RegisterCommRetry, ReadThatKeepsDrawingDeviceErrorsEndsAfterElevenTriesWithTheDecodedError)
{
    sim.injectFault(Fault::deviceError(2, 11));
    EXPECT_EQ(readParams(), 0);
    EXPECT_EQ(sim.requestLog().size(), 11u);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"f0-0<code2> : <refused>"});
    EXPECT_FALSE(comm.IsOpen()) << "a read that finally fails closes the line";
}

TEST_F(RegisterCommRetry, WriteIsRepeatedOnceAfterOnePause)
{
    sim.injectFault(FaultKind::NoReply, 1);
    EXPECT_EQ(comm.WriteRegister(4321, 1, 0xF1, 0x05), FR_OK);
    EXPECT_EQ(sim.registers().get(0xF105), 4321);

    const auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 2u);
    // 40 + 80 ms of reply wait, then the one 80 ms pause.
    EXPECT_GE(gaps(log.size(), 3).at(0), 190ms);
    EXPECT_TRUE(comm.IsOpen());
    EXPECT_TRUE(boxes.texts().empty());
}
