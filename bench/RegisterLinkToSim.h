#pragma once
// Our register protocol's link to a simulated controller over COM1, for the benchmarks that
// time reads on the wire.
#include "bench/SimOnCom1.h"
#include "devicelink/CRegisterComm.h"
#include "tests/doubles/MessageBoxRecorder.h"

#include <string>
#include <vector>

namespace benchsupport {

class RegisterLinkToSim {
    // Declared first, so they outlive the link that points at them.
    platform::MessageBoxRecorder boxes_; // a failed read would otherwise wait for a user
    std::vector<std::string> texts_ = std::vector<std::string>(200);

public:
    explicit RegisterLinkToSim(zuntsim::SimConfig config = {}) : sim(std::move(config))
    {
        comm.m_pSoftLanguage = &texts_;
    }
    RegisterLinkToSim(const RegisterLinkToSim&) = delete;
    RegisterLinkToSim& operator=(const RegisterLinkToSim&) = delete;

    // Starts the controller and opens the link at `baudIndex`: empty when both worked, else
    // what failed.
    std::string Open(int baudIndex)
    {
        std::string error;
        if (!StartOnCom1(sim, error))
            return error;
        if (!comm.OpenComm(0, baudIndex))
            return "cannot open the pty";
        return {};
    }

    zuntsim::SimController sim;
    CRegisterComm comm;
};

} // namespace benchsupport
