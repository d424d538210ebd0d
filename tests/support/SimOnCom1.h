#pragma once
// Starts the simulated controller and points the port name COM1 at its pty.
#include "platform/SerialLine.h"
#include "tools/sim/SimController.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Use under ASSERT_NO_FATAL_FAILURE: a simulator that does not start stops the test.
inline void startOnCom1(zuntsim::SimController& sim)
{
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    platform::resetSerialDevicePaths();
    platform::setSerialDevicePath("COM1", sim.slavePath());
}

} // namespace testsupport
