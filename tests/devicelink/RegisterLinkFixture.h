#pragma once
// A register-protocol object on a pty whose far end a RegisterDevicePlayer plays, on the fake
// clock, with a message queue as the workers' notify window and a message-box recorder.
#include "RegisterDevicePlayer.h"
#include "devicelink/CCommThread.h"
#include "devicelink/CRegisterComm.h"
#include "platform/MessageBoxService.h"
#include "platform/MessageTargetRegistry.h"
#include "platform/QueuedMessageTarget.h"
#include "platform/SerialLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// UI texts with recognisable entries where the device link looks them up.
inline std::vector<std::string> registerUiTexts()
{
    std::vector<std::string> texts(200);
    for (int code = 0; code <= 8; ++code)
        texts[172 + code] = "<code" + std::to_string(code) + ">";
    texts[181] = "<no reply>";
    texts[182] = "<refused>";
    return texts;
}

// Holds a worker at one point until the test lets it go on.
class HoldPoint {
public:
    // Worker side: tells the test it is here, then waits to be released.
    void arriveAndWait()
    {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    // Test side. Real time, as a sanity bound only.
    bool waitArrived()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return arrived_; });
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool released_ = false;
};

class RegisterLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        platform::resetSerialDevicePaths();
        platform::setSerialDevicePath("COM1", pty.slavePath());
        comm.m_pSoftLanguage = &texts;
        ASSERT_TRUE(comm.OpenComm(0, 0));
        CDeviceComm::SetNotifyWnd(window.handle());
    }

    void TearDown() override
    {
        hold.release();
        if (CCommThread* worker = CDeviceComm::GetThread())
            worker->ResumeThread();
        CDeviceComm::StopWorkerAndDropData();
        CDeviceComm::SetNotifyWnd(platform::kNoTarget);
        comm.ClosePort();
        platform::resetSerialDevicePaths();
        player.reset();
    }

    // Waits (real time, a sanity bound only) until the player has seen `count` requests.
    bool waitForRequests(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (player->requests().size() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    RegisterDevicePlayer& play(RegisterDevicePlayer::WaitRule rule)
    {
        player.emplace(pty, clock, std::move(rule));
        return *player;
    }

    platform::MessageBoxRecorder boxes;
    platform::FakeClock clock;
    platform::ScopedClock useFakeClock{clock};
    PtyPair pty;
    std::vector<std::string> texts = registerUiTexts();
    CRegisterComm comm;
    platform::QueuedMessageTarget queue;
    platform::MessageTargetRegistration window{queue};
    std::optional<RegisterDevicePlayer> player;
    HoldPoint hold;
};

} // namespace testsupport
