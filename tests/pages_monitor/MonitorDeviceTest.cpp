// The monitor page in the main window against the simulated controller: a car call clicked on
// the page moves the simulated car and the page shows the new floor; the direction mark of a
// running car; a fault reset; a command whose link fails ends the monitoring. Screenshots of the
// page for kinds 2 and 3, and of the direction marks, go to the build's screenshots folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/admin/CAdminDlg.h"
#include "app/shell/CKVTDlg_2Dlg.h"
#include "app/shell/CLoadDlg.h"
#include "app/shell/ConnectPrompts.h"
#include "widgets/CButX.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/CRegisterComm.h"
#include "pages/CStateDlg.h"
#include "pages/monitor/CButShape.h"
#include "pages/controls/ClistCtrlX.h"
#include "platform/MessageBoxService.h"
#include "platform/SerialLine.h"
#include "tests/app_shell/LoggedInWindowTest.h"
#include "tests/app_shell/ShellFixture.h"
#include "tests/app_shell/ShellSession.h"
#include "tests/support/Screenshots.h"
#include "tools/sim/SimController.h"

namespace {

// A controller whose elevator moves only when the test advances its time.
class ManualController : public shelltest::SimulatedController {
public:
    ManualController(int kind, int address) : SimulatedController(ManualTime(kind, address)) {}
    zuntsim::ElevatorModel elevator()
    {
        return sim().registerDevice() != nullptr ? sim().registerDevice()->elevator()
                                                 : sim().extendedDevice()->elevator();
    }

private:
    static zuntsim::SimConfig ManualTime(int kind, int address)
    {
        zuntsim::SimConfig config = shelltest::SimulatedController::DemoConfig(kind, address);
        config.manualTime = true;
        return config;
    }
};

class MonitorDeviceTest : public shelltest::LoggedInWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoggedInWindowTest::SetUp());
        boxes.clear();
    }

    CStateDlg& page() const { return *window->StatePage(); }

    void Connect()
    {
        window->TabButton(CKVTDlg_2Dlg::kConnectButton)->click();
        ProcessEvents();
    }
    bool WaitFor(const std::function<bool()>& done, ManualController* controller = nullptr)
    {
        return shelltest::waitFor(done, [controller] {
            if (controller != nullptr)
                controller->sim().advance(std::chrono::milliseconds(100));
            ProcessEvents();
        });
    }
};

TEST_F(MonitorDeviceTest, ACarCallMovesTheCarAndThePageShowsTheNewFloor)
{
    struct Case {
        int kind;
        int address;
        const char* screenshot;
    };
    const Case cases[] = {{2, 1, "monitor-kind2.png"}, {3, 33, "monitor-kind3.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ManualController controller(c.kind, c.address);
        ASSERT_TRUE(controller.started());
        Connect();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        ASSERT_TRUE(page().isVisible());
        const int start = controller.elevator().currentFloor();
        ASSERT_TRUE(WaitFor([&] { return page().CurrentFloor() == start; }));
        ASSERT_TRUE(WaitFor([&] { return page().CarCallButton(start - 1)->m_bCurrentFloor; }));
        EXPECT_GT(page().ValueList()->GetItemCount(), 0);

        const int target = start + 4;
        CButShape* button = page().CarCallButton(target - 1);
        ASSERT_TRUE(button->isVisible());
        Click(button);
        EXPECT_TRUE(button->m_bLit); // once the call went out, before the controller reports it
        EXPECT_TRUE(controller.elevator().carCalls().contains(target));
        // The controller reports the call: the lamp stays lit while the car is on its way.
        ASSERT_TRUE(WaitFor([&] { return controller.elevator().running(); }, &controller));
        ASSERT_TRUE(WaitFor([&] { return page().CurrentFloor() == target; }, &controller));
        ASSERT_TRUE(WaitFor([&] { return page().CarCallButton(target - 1)->m_bCurrentFloor; }));
        EXPECT_FALSE(page().CarCallButton(start - 1)->m_bCurrentFloor);
        ASSERT_TRUE(WaitFor([&] { return !page().CarCallButton(target - 1)->m_bLit; }, &controller));
        // Let a few passes and animation steps paint the picture before it is taken.
        WaitFor([&] { return page().PicturesReady(); });
        for (int i = 0; i < 10; ++i) {
            controller.sim().advance(std::chrono::milliseconds(100));
            QTest::qWait(40);
        }
        testsupport::SaveScreenshot(QString::fromLatin1(c.screenshot), *window);
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());

        Connect(); // disconnect
        ASSERT_FALSE(window->m_bOnline);
    }
}

enum class Mark { Square, Up, Down, Unclear };

// The direction mark in the page's picture: the shaft picture stands at (10, 18) and its mark
// box at (15, 15) to (33, 33) inside it. A triangle is wide at its base and narrow at its tip;
// the square is wide at both ends.
Mark MarkOf(const QImage& picture)
{
    const auto redInRow = [&picture](int y) {
        int red = 0;
        for (int x = 10 + 15; x <= 10 + 33; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
        }
        return red;
    };
    const int top = redInRow(18 + 16);
    const int bottom = redInRow(18 + 31);
    if (top >= 12 && bottom >= 12)
        return Mark::Square;
    if (top <= 4 && bottom >= 12)
        return Mark::Up;
    if (top >= 12 && bottom <= 4)
        return Mark::Down;
    return Mark::Unclear;
}

const char* NameOf(Mark mark)
{
    switch (mark) {
    case Mark::Square:
        return "stopped";
    case Mark::Up:
        return "up";
    case Mark::Down:
        return "down";
    default:
        return "unclear";
    }
}

// While the car runs, the mark shows the direction the controller reports, kind 1 from its
// monitor rows and kind 2 from its extra word; standing, it shows the square.
TEST_F(MonitorDeviceTest, TheDirectionMarkFollowsTheRunningCar)
{
    struct Case {
        int kind;
        int address;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ManualController controller(c.kind, c.address);
        ASSERT_TRUE(controller.started());
        Connect();
        ASSERT_TRUE(window->m_bOnline) << testing::PrintToString(boxes.texts());
        const int start = controller.elevator().currentFloor();
        ASSERT_TRUE(WaitFor([&] { return page().CurrentFloor() == start && page().PicturesReady(); }));
        const auto shown = [this] { return MarkOf(page().grab().toImage()); };
        const auto keep = [&](Mark mark) {
            const QImage picture = page().grab().toImage().copy(0, 0, 140, 70);
            testsupport::SaveScreenshot(QStringLiteral("direction-kind%1-%2.png").arg(c.kind).arg(NameOf(mark)),
                                        picture.scaled(picture.size() * 4));
        };
        ASSERT_TRUE(WaitFor([&] { return shown() == Mark::Square; }, &controller));
        keep(Mark::Square);

        const std::pair<int, Mark> runs[] = {{start + 3, Mark::Up}, {start, Mark::Down}};
        for (const auto& [target, mark] : runs) {
            SCOPED_TRACE(NameOf(mark));
            Click(page().CarCallButton(target - 1));
            ASSERT_TRUE(WaitFor([&] { return controller.elevator().running(); }, &controller));
            EXPECT_TRUE(WaitFor([&] { return shown() == mark; }, &controller)) << "the mark shows " << NameOf(shown());
            keep(mark);
            ASSERT_TRUE(WaitFor([&] { return page().CurrentFloor() == target && !controller.elevator().running(); },
                                &controller));
            EXPECT_TRUE(WaitFor([&] { return shown() == Mark::Square; }, &controller));
        }
        EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
        Connect(); // disconnect
        ASSERT_FALSE(window->m_bOnline);
    }
}

TEST_F(MonitorDeviceTest, AFaultResetIsReportedAndTheMonitoringGoesOn)
{
    ManualController controller(2, 1);
    ASSERT_TRUE(controller.started());
    Connect();
    ASSERT_TRUE(window->m_bOnline);
    controller.sim().raiseFault(12);
    page().FaultResetButton()->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{text(kUiFaultResetDone)});
    EXPECT_EQ(controller.elevator().faultCode(), 0);
    EXPECT_TRUE(window->m_bOnline);
    EXPECT_TRUE(CDeviceComm::IsThreadRunning());

    // Refused: the device's error and the page's own notice, and the monitoring goes on.
    boxes.clear();
    controller.sim().injectFault(zuntsim::Fault::deviceError(4, 20).onlyFunction(0x06));
    page().FaultResetButton()->click();
    const std::vector<std::string> shown = boxes.texts();
    ASSERT_EQ(shown.size(), 2U) << testing::PrintToString(shown);
    EXPECT_NE(shown[0].find(text(kUiDeviceRefused)), std::string::npos);
    EXPECT_EQ(shown[1], text(kUiFaultResetRefused));
    EXPECT_TRUE(window->m_bOnline);
    EXPECT_TRUE(CDeviceComm::IsThreadRunning());
}

TEST_F(MonitorDeviceTest, ACallWhoseLinkFailsEndsTheMonitoring)
{
    ManualController controller(2, 1);
    ASSERT_TRUE(controller.started());
    Connect();
    ASSERT_TRUE(window->m_bOnline);
    ASSERT_TRUE(WaitFor([&] { return page().CurrentFloor() >= 1; }));

    controller.sim().injectFault(zuntsim::Fault::of(zuntsim::FaultKind::NoReply, 100).onlyFunction(0x06));
    Click(page().CarCallButton(2));
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{text(kUiNoReply), text(kUiLinkLost)}));
    EXPECT_FALSE(CDeviceComm::IsThreadRunning());
    EXPECT_FALSE(page().m_bOnline);
    EXPECT_FALSE(window->m_bOnline);
    EXPECT_FALSE(page().CarCallButton(2)->m_bLit) << "a call that did not go out lights nothing";
    // No pass of the stopped worker is handled afterwards.
    const int floor = page().CurrentFloor();
    ProcessEvents();
    EXPECT_EQ(page().CurrentFloor(), floor);
}

} // namespace
