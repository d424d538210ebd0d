// The device-password dialog against the simulated controller over a pty, in real time: the
// dialog sends through the real link and the device decides.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "widgets/CInputPwdDlg.h"
#include "widgets/DialogResult.h"
#include "devicelink/CDeviceComm.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/SerialLine.h"
#include "tools/sim/SimController.h"
#include "tests/support/SimOnCom1.h"
#include "tests/support/SimulatorPace.h"

// The device, not the dialog, judges the password here: 1111 is sent and refused against the
// configured 2468, then 2468 is accepted.
TEST(CInputPwdDlgOverLink, WrongPasswordIsRefusedByTheDeviceAndTheRightOneEndsWithOk)
{
    zuntsim::SimConfig config;
    config.kind = 1;
    config.modelDir = zuntsim::SimController::defaultModelDir();
    config.devicePassword = 2468;
    zuntsim::SimController sim(config);
    // A fatal failure in a helper only leaves the helper; this macro makes the test stop too
    // instead of going on without a device.
    ASSERT_NO_FATAL_FAILURE(testsupport::startOnCom1(sim));
    const testsupport::SimulatorPacing pacing(sim);

    CDeviceComm comm;
    ASSERT_TRUE(comm.OpenComm(0, 0));
    // The dialog takes its refusal text from entry 222, so the table must reach at least that far.
    std::vector<std::string> texts(331);
    texts[222] = "wrong password";
    platform::MessageBoxRecorder boxes;

    CInputPwdDlg dialog;
    dialog.m_pComm = &comm;
    dialog.m_nDeviceModel = 1;
    dialog.m_nAddress = 1;
    dialog.m_pSoftLanguage = &texts;
    dialog.setModal(true);
    dialog.show();
    QCoreApplication::processEvents();

    dialog.PasswordEdit()->setText(QStringLiteral("1111"));
    // The checks follow with no event processing between, so the click must return only after the
    // device has answered.
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.m_nRejectCount, 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"wrong password"});

    dialog.PasswordEdit()->setText(QStringLiteral("2468"));
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
    // Still the one box from the refusal: an accepted password shows none.
    EXPECT_EQ(boxes.texts().size(), 1u);

    comm.ClosePort();
    sim.stop();
    platform::resetSerialDevicePaths();
}
