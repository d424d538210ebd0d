#pragma once
// What the shell's tests share: a database built from the shipped seed tables, a simulated
// controller behind a pty that COM1 opens, and the message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "datastore/CDBOper.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialLine.h"
#include "tools/sim/SimController.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/SimulatorPace.h"
#include "tests/support/TempFolder.h"

namespace shelltest {

namespace fs = std::filesystem;

using testsupport::kAdminPassword;

using TempFolder = testsupport::TempFolder;

// The program's database from res/, first user admin / Start123.
inline std::string buildDatabase(const TempFolder& folder)
{
    return testsupport::BuildShippedDatabase((folder.path() / "DB/DBServer.db").string());
}

// A simulated controller built from the demo models, reachable as COM1 while it runs. The link's
// waits are held until the simulator has kept up, so a loaded machine cannot turn its answer in
// time into a missing one.
class SimulatedController {
public:
    explicit SimulatedController(int kind, int address = 1, std::optional<std::uint16_t> password = {})
        : SimulatedController(DemoConfig(kind, address, password))
    {
    }
    // A controller of the configuration given, for a test that changes more than the above;
    // one not on COM1 is reached only through a device list that names its pty.
    explicit SimulatedController(const zuntsim::SimConfig& config, bool onCom1 = true) : onCom1_(onCom1)
    {
        sim_ = std::make_shared<zuntsim::SimController>(config);
        std::string error;
        started_ = sim_->start(&error);
        EXPECT_TRUE(started_) << error;
        if (onCom1_)
            platform::setSerialDevicePath("COM1", sim_->slavePath());
        pacing_ = std::make_unique<testsupport::SimulatorPacing>(sim_);
    }
    ~SimulatedController()
    {
        pacing_.reset();
        sim_->stop();
        if (onCom1_)
            platform::setSerialDevicePath("COM1", "");
    }
    zuntsim::SimController& sim() { return *sim_; }
    bool started() const { return started_; }

    // A controller of that kind and station address on the demo models.
    static zuntsim::SimConfig DemoConfig(int kind, int address = 1, std::optional<std::uint16_t> password = {})
    {
        zuntsim::SimConfig config;
        config.kind = kind;
        config.stationAddress = static_cast<std::uint8_t>(address);
        config.modelDir = zuntsim::SimController::defaultModelDir();
        config.devicePassword = password;
        return config;
    }

private:
    std::shared_ptr<zuntsim::SimController> sim_;
    std::unique_ptr<testsupport::SimulatorPacing> pacing_;
    bool started_ = false;
    bool onCom1_ = true;
};

// Waits, running `step` between looks, until `done` holds or the bound passes (a sanity bound,
// not a timing assertion).
inline bool waitFor(const std::function<bool()>& done, const std::function<void()>& step,
                    std::chrono::seconds bound = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace shelltest
