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

#include <optional>
#include <string>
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
        if (CCommThread* worker = CDeviceComm::GetThread())
            worker->ResumeThread();
        CDeviceComm::StopWorkerAndDropData();
        CDeviceComm::SetNotifyWnd(platform::kNoTarget);
        comm.ClosePort();
        platform::resetSerialDevicePaths();
        player.reset();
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
};

} // namespace testsupport
