#pragma once
// The simulated controller in this process, with the port name COM1 pointed at its pty, and the
// time it took to answer.
#include "platform/SerialLine.h"
#include "tools/sim/SimController.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport {

// Starts `sim` and points COM1 at it; false (and `error` says why) when it did not start.
inline bool StartOnCom1(zuntsim::SimController& sim, std::string& error)
{
    if (!sim.start(&error))
        return false;
    platform::setSerialDevicePath("COM1", sim.slavePath());
    return true;
}

// A controller of `kind` built from the demo models, at the address its kind's search tries
// first, started on COM1; null (and `error` says why) when it did not start.
inline std::unique_ptr<zuntsim::SimController> StartModelOnCom1(int kind, std::string& error)
{
    zuntsim::SimConfig config;
    config.kind = kind;
    config.stationAddress = kind == 3 ? 33 : 1;
    config.modelDir = zuntsim::SimController::defaultModelDir();
    auto sim = std::make_unique<zuntsim::SimController>(config);
    if (!StartOnCom1(*sim, error))
        return nullptr;
    return sim;
}

// The mean time from a request's last byte to its reply's last byte over `log` (0 when empty).
inline double MeanDeviceMs(const std::vector<zuntsim::LoggedRequest>& log)
{
    double deviceMs = 0;
    for (const auto& entry : log)
        if (entry.replyWritten)
            deviceMs += std::chrono::duration<double, std::milli>(*entry.replyWritten - entry.received).count();
    return log.empty() ? 0.0 : deviceMs / static_cast<double>(log.size());
}

} // namespace benchsupport
