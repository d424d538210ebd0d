#pragma once
// The window while a connect runs its exchanges on the UI thread: the wait cursor, and between
// two exchanges the windows repaint (the port dialog's place is drawn again at once). Clicks
// and keys wait until the connect has ended. A prompt or message box in the middle of the
// connect shows the normal cursor while it is open.
#include "app/shell/DeviceConnector.h"
#include "platform/BetweenExchanges.h"
#include "platform/MessageBoxService.h"

class ConnectBusy {
public:
    ConnectBusy();
    ~ConnectBusy();
    ConnectBusy(const ConnectBusy&) = delete;
    ConnectBusy& operator=(const ConnectBusy&) = delete;

    // Lets the windows repaint now; what the exchanges do in between.
    static void Repaint();

    // The normal cursor for as long as it lives.
    class Lifted {
    public:
        Lifted();
        ~Lifted();
        Lifted(const Lifted&) = delete;
        Lifted& operator=(const Lifted&) = delete;
    };

    // Asks the device password through `prompt` with the normal cursor.
    class PasswordPrompt final : public DevicePasswordPrompt {
    public:
        explicit PasswordPrompt(DevicePasswordPrompt& prompt) : m_Prompt(prompt) {}
        bool AskDevicePassword(CDeviceComm& probingLink, int kind, int address) override;

    private:
        DevicePasswordPrompt& m_Prompt;
    };

private:
    // Shows each box through the service that was there before, with the normal cursor.
    class Boxes final : public platform::MessageBoxService {
    public:
        Boxes();
        ~Boxes() override;
        platform::MsgAnswer show(const platform::MessageRequest& request) override;

    private:
        platform::MessageBoxService& m_Previous;
    };

    platform::ScopedBetweenExchanges m_Repaint;
    Boxes m_Boxes;
};
