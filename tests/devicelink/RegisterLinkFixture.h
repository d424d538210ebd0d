#pragma once
// A register-protocol object on a pty whose far end a RegisterDevicePlayer plays, on the fake
// clock, with a message queue as the workers' notify window and a message-box recorder.
#include "RegisterDevicePlayer.h"
#include "WorkerLinkFixture.h"
#include "devicelink/CRegisterComm.h"
#include "tests/support/PlaceholderUiTexts.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class RegisterLinkTest : public WorkerLinkTest<CRegisterComm, RegisterDevicePlayer> {
protected:
    RegisterLinkTest() : WorkerLinkTest(PlaceholderUiTexts()) {}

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
};

} // namespace testsupport
