#pragma once
// A protocol object on a pty whose far end a device player plays on the fake clock, with a
// message queue as the workers' notify window and a message-box recorder. The protocol's own
// fixtures add the texts it looks up and how their player is started.
#include "HoldPoint.h"
#include "LinkOnPty.h"
#include "devicelink/CCommThread.h"
#include "devicelink/CDeviceComm.h"
#include "tests/doubles/FakeClock.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/MessageTargetRegistry.h"
#include "tests/doubles/QueuedMessageTarget.h"
#include "platform/SerialLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

template <class Comm, class Player>
class WorkerLinkTest : public ::testing::Test {
protected:
    explicit WorkerLinkTest(std::vector<std::string> uiTexts) : texts(std::move(uiTexts)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openOnPty(comm, pty, texts));
        CDeviceComm::SetNotifyWnd(window.handle());
    }

    void TearDown() override
    {
        // A test's request hook may capture the test's own locals, which are gone by now: no
        // request after the test's end may reach it.
        if (player)
            player->onRequest(nullptr);
        hold.release();
        if (CCommThread* worker = CDeviceComm::GetThread())
            worker->ResumeThread();
        CDeviceComm::StopWorkerAndDropData();
        CDeviceComm::SetNotifyWnd(platform::kNoTarget);
        comm.ClosePort();
        platform::resetSerialDevicePaths();
        player.reset();
    }

    platform::MessageBoxRecorder boxes;
    platform::FakeClock clock;
    platform::ScopedClock useFakeClock{clock};
    PtyPair pty;
    std::vector<std::string> texts;
    Comm comm;
    platform::QueuedMessageTarget queue;
    platform::MessageTargetRegistration window{queue};
    std::optional<Player> player;
    HoldPoint hold;
};

} // namespace testsupport
