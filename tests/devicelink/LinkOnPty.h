#pragma once
// Opens a protocol object's port COM1 on the test end of a pty, with the given UI texts.
#include "PtyPair.h"
#include "devicelink/CDeviceComm.h"
#include "platform/SerialLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Use under ASSERT_NO_FATAL_FAILURE: a pty or port that fails stops the test.
inline void openOnPty(CDeviceComm& comm, PtyPair& pty, std::vector<std::string>& texts)
{
    ASSERT_TRUE(pty.ok());
    platform::resetSerialDevicePaths();
    platform::setSerialDevicePath("COM1", pty.slavePath());
    comm.m_pSoftLanguage = &texts;
    ASSERT_TRUE(comm.OpenComm(0, 0));
}

} // namespace testsupport
