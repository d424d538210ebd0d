#pragma once
// The connect sequence of the main window without its windows: open the port through the
// probing link, search for the controller, read its identifying value (asking for the device
// password when it refuses), hand the port to the protocol object of the kind found, and load
// the model's tables from the database into a new set. The caller shows the messages, hands
// the tables to the pages and reads the floors. UI thread, while no worker runs.
#include <memory>
#include <string>

#include "app/shell/DeviceTables.h"

class CDeviceComm;
class CRegisterComm;
class CExtComm;
class CDBOper;

// Asks the user for the device password and sends it through the probing link.
class DevicePasswordPrompt {
public:
    virtual ~DevicePasswordPrompt() = default;
    // True when the dialog ended with OK (the device did not refuse the password).
    virtual bool AskDevicePassword(CDeviceComm& probingLink, int kind, int address) = 0;
};

class DeviceConnector {
public:
    enum Outcome {
        kConnected,     // tables loaded, the protocol object of the kind holds the port
        kPortNotOpened, // nothing changed
        kNoDevice,      // nothing answered; port closed
        kAccessDenied,  // password dialog cancelled; port closed, link not lost
        kAccessLost,    // identifying read unanswered, or failed after the password; port closed
        kLoadFailed,    // the model's tables could not be loaded; port closed, data store as before
    };

    struct Connection {
        int kind = DM_NONE; // set once the search found a device, whatever follows
        int address = 0;
        int engineType = ENGINE_UNKNOWN;
        std::string version;
        std::unique_ptr<DeviceTables> tables; // the new tables, kConnected only
    };

    DeviceConnector(CDeviceComm& probingLink, CRegisterComm& registerComm, CExtComm& extComm, CDBOper& dbOper);

    Outcome Connect(int port, int baud, int language, DevicePasswordPrompt& prompt, Connection& connection);

    // The steps, for the caller's tests and for Connect.
    // 1 found (kind and address set), 0 none answered (port closed; kind and address kept).
    int ProbeDevice(int& kind, int& address);
    // 1 read (engineType set), 0 not (port closed; linkLost tells whether the link is lost).
    int CheckDeviceAccess(int kind, int address, int& engineType, DevicePasswordPrompt& prompt, bool& linkLost);
    // Fills `into` for the kind and motor type in the language: true only when every count
    // and every loader succeeded. The data store's kind and model state are set for the kind.
    bool LoadDeviceTables(int kind, int language, int engineType, DeviceTables& into, std::string& version);

    // The protocol object of a kind: the extended one for kind 3, the register one otherwise.
    CDeviceComm& ProtocolFor(int kind);

private:
    bool loadRegisterTables(int language, int engineType, DeviceTables& into);
    bool loadExtTables(DeviceTables& into);

    CDeviceComm& m_ProbingLink;
    CRegisterComm& m_RegisterComm;
    CExtComm& m_ExtComm;
    CDBOper& m_DBOper;
};
