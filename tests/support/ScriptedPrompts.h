#pragma once
// Connect prompts that answer from a script, for tests and benchmarks that drive the main
// window: COM1 at 38400 baud, no device password, and a disconnect confirmed unless `confirm`
// is cleared.
#include "app/shell/ConnectPrompts.h"

namespace testsupport {

class ScriptedPrompts : public ConnectPrompts {
public:
    bool ChoosePort(int& port, int& baud) override
    {
        port = 0;
        baud = 2;
        return true;
    }
    bool AskDevicePassword(CDeviceComm&, int, int) override { return false; }
    bool ConfirmDisconnect() override { return confirm; }
    bool confirm = true;
};

} // namespace testsupport
